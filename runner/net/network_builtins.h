#pragma once
// The seventeen network built-ins. Registration clears the socket table and makes the frame's
// update run the network poll.

namespace bw {
void Net_RegisterBuiltins();
}  // namespace bw
