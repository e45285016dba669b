// Stand-in until runner/draw builds the draw state (see draw_colour_standin.h).
#include "runner/draw/draw_colour_standin.h"

namespace bw {
void GameData_SetDrawColour(uint32_t) {}
}  // namespace bw

float Draw_GetAlpha() { return 255.0f / 255.0f; }
