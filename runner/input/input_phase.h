#pragma once
// The frame's input phase: the input update, then the pause latch, then the room position of the
// mouse that the script variables read.

namespace bw {
void Input_Phase();
}  // namespace bw
