#pragma once
// The seventeen network built-ins. Registration clears the socket table and makes the frame's
// update run the network poll.

namespace bw {
void Network_RegisterBuiltins();
}  // namespace bw
