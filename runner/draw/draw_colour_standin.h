#pragma once
// Stand-in until runner/draw builds the draw state: the draw colour the options chunk sets,
// which nothing keeps yet, and the draw alpha, which keeps its start value (opaque).

#include <cstdint>

namespace bw {
void GameData_SetDrawColour(uint32_t colour);
}  // namespace bw

// The current draw alpha as 0..1 (the draw state's alpha byte / 255).
float Draw_GetAlpha();
