#pragma once
// The drawing depth: the z of emitted vertices, always within [-16000, 16000].

float Depth_Clamp(float value);
void Draw_SetDepth(float value);

namespace bw {
float Base_DrawGetDepth();
}  // namespace bw

// The refresh rate of the current display mode in Hz, 0 when it cannot be read.
int Display_GetRefreshRate();
