#pragma once
// Writing the IDE's two text streams (runner/base/debug_messages.h) into the frame-status reply,
// which empties them.

#include "runner/base/debug_messages.h"

namespace bw {

class DebugReply;

// Writes u16 count, then per message u16 category and its text; empties the queue.
void Debug_WriteMessages(DebugReply& reply);
// Writes the captured text (the empty text when nothing was captured) and empties the capture.
void Debug_WriteOutputText(DebugReply& reply);

}  // namespace bw
