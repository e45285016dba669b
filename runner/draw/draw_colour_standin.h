#pragma once
// Stand-in until runner/draw builds the draw state: the draw colour the options chunk sets,
// which nothing keeps yet.

#include <cstdint>

namespace bw {
void GameData_SetDrawColour(uint32_t colour);
}  // namespace bw
