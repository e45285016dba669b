#pragma once
// The drawing depth: the z of emitted vertices, always within [-16000, 16000].

namespace bw {
void Draw_SetDepth(float value);

float Base_DrawGetDepth();

// The refresh rate of the current display mode in Hz, 0 when it cannot be read.
int Display_GetRefreshRate();
}  // namespace bw
