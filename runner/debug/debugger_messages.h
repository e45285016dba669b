#pragma once
// The two outgoing text streams for the IDE: categorised debug messages (1 general, 2 game
// flow, 4 graphics resources) and the capture of console output. Both are emptied by the
// frame-status read.

#include <cstdint>
#include <string>
#include <vector>

namespace bw {

class DebugReply;

constexpr size_t kDebugMessageLimit = 4096;
constexpr size_t kDebugMessageTextLimit = 511;
constexpr size_t kOutputCaptureBytes = 32768;

struct DebugMessage {
  uint16_t category;
  std::string text;
};

// Formats and queues one message (at most 511 characters); dropped, with the overflow flag set,
// once 4096 are queued.
void Debug_QueueMessage(int32_t category, const char* format, ...) __attribute__((format(printf, 2, 3)));
const std::vector<DebugMessage>& Debug_Messages();
bool Debug_MessagesOverflowed();
// Writes u16 count, then per message u16 category and its text; empties the queue.
void Debug_WriteMessages(DebugReply& reply);
void Debug_ClearQueuedMessages();
std::vector<std::string> Debug_QueuedMessages();  // the texts alone, for tests

// Appends console text to the capture; a text that would not fit is dropped whole.
void Debug_CaptureOutput(const char* text);
// Writes the captured text (the empty text when nothing was captured) and empties the capture.
void Debug_WriteOutputText(DebugReply& reply);
size_t Debug_CaptureCapacity();

}  // namespace bw
