#pragma once
// The encoding of one script value for the IDE: the kind word, then the payload its kind calls
// for.

struct RValue;

namespace bw {
class DebugReply;
void Debug_WriteValue(DebugReply& reply, const RValue* value);
}  // namespace bw
