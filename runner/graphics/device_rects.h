#pragma once
// The device rectangles the drawing code sets (viewport, scissor) and reads back, and which
// surface formats the device can draw to.

#include <cstdint>

namespace bw {
bool Surface_IsFormatSupported(int32_t surfaceFormat);
void Graphics_SetScissor(int32_t x, int32_t y, int32_t w, int32_t h);
void Graphics_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h);
// With a device: sends the batch, then sets the viewport and the scissor with it.
void GR_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);


struct DeviceRect {
  int32_t x, y, w, h;
};
// The last viewport and scissor rectangle set, read back by the GPU state code.
DeviceRect Graphics_LastViewport();
DeviceRect Graphics_LastScissor();

}  // namespace bw
