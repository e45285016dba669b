#pragma once
// The two outgoing text streams for the IDE, as code on every floor fills them: categorised
// debug messages (1 general, 2 game flow, 4 graphics resources) and the capture of console
// output. The debugger link writes them out and empties them (runner/debug/debugger/debugger_messages.h).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bw {

constexpr size_t kDebugMessageLimit = 4096;
constexpr size_t kDebugMessageTextLimit = 511;
constexpr size_t kOutputCaptureBytes = 32768;

struct DebugMessage {
  uint16_t category;
  std::string text;
};

// Whether the game data file's header turns off everything queued for the IDE debugger.
bool Base_DebugMessagesOff();

// Formats and queues one message (at most 511 characters); dropped, with the overflow flag set,
// once 4096 are queued.
void Debug_QueueMessage(int32_t category, const char* format, ...) __attribute__((format(printf, 2, 3)));
const std::vector<DebugMessage>& Base_DebugMessages();
bool Base_DebugMessagesOverflowed();
void Base_DebugClearQueuedMessages();
std::vector<std::string> Base_DebugQueuedMessages();  // the texts alone, for tests

// Appends console text to the capture; a text that would not fit is dropped whole.
void Debug_CaptureOutput(const char* text);
// The captured text, for the debugger link to write out and empty.
std::string& Base_DebugCapturedText();
size_t Base_DebugCaptureCapacity();

}  // namespace bw
