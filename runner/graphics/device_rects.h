#pragma once
// The device rectangles the drawing code sets (viewport, scissor) and reads back, the back
// buffer's pixels, and which surface formats the device can draw to.

#include <cstdint>

// Flushes the pending vertex batch and reads a rectangle of the back buffer; false (with null
// pixels) when the device cannot read it. The caller frees the pixels with BW_FREE.
bool Screen_ReadRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t** pixels,
                     int32_t* format);
bool Surface_IsFormatSupported(int32_t surfaceFormat);
void Graphics_SetScissor(int32_t x, int32_t y, int32_t w, int32_t h);
void Graphics_SetViewport(int32_t x, int32_t y, int32_t w, int32_t h);

namespace bw {

struct DeviceRect {
  int32_t x, y, w, h;
};
// The last viewport and scissor rectangle set, read back by the GPU state code.
DeviceRect Graphics_LastViewport();
DeviceRect Graphics_LastScissor();

}  // namespace bw
