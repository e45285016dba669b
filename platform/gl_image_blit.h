#pragma once
// A picture in a texture of the window's OpenGL context, drawn by a framebuffer blit (no shader
// program needed) with linear filtering.

#include <cstdint>

namespace bw {

// A picture of width x height RGBA pixels, top row first; 0 when the texture cannot be made (no
// context).
uint32_t GlImage_Upload(int32_t width, int32_t height, const uint8_t* rgba);
void GlImage_Free(uint32_t texture);
// Draws the whole texture (width by height pixels) over the rectangle of the back buffer whose
// top-left is (x0, y0) and bottom-right (x1, y1), in pixels from the top-left of a back buffer
// that is `targetHeight` pixels high.
void GlImage_Blit(uint32_t texture, int32_t width, int32_t height, int32_t x0, int32_t y0,
                  int32_t x1, int32_t y1, int32_t targetHeight);

}  // namespace bw
