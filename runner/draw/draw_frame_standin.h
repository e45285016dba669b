#pragma once
// Stand-in until runner/draw builds the draw pass: the draw frame counter, which the frame resets
// and the saved game state carries.

#include <cstdint>

namespace bw {
int32_t& Draw_FrameCounter();
}  // namespace bw
