#pragma once
// Pixels between device textures and memory: rectangles read back and written (clipped to the
// texture, the rest of a read block left 0), depth values as floats 0..1, PNG files written, and
// the topmost message box of fatal errors.

#include <cstdint>
#include <vector>

struct GPUTexture;

namespace bw::Graphics {
// Draws the source's rectangle (left, top, width, height) at (x, y) of the current render target
// (destination), opaque white, then puts back the view, projection and world matrices and the
// last viewport, which also becomes the scissor rectangle.
void DrawCopyRegion(GPUTexture* destination, float x, float y, GPUTexture* source, float left,
                        float top, float width, float height);
// width x height pixels in the texture's own format; empty when nothing of the rectangle lies on
// the texture, a side of it is longer than the largest texture side, or the texture has no
// device texture.
std::vector<uint8_t> ReadTextureRegion(GPUTexture* texture, int32_t x, int32_t y, int32_t width,
                                       int32_t height);
std::vector<uint8_t> ReadTextureRect(GPUTexture* texture, int32_t x, int32_t y, int32_t width,
                                     int32_t height);
std::vector<float> ReadDepthTexture(GPUTexture* texture);
bool WriteDepthTexture(const float* depths, GPUTexture* texture);
void WriteTextureRegion(const void* pixels, GPUTexture* texture, int32_t x, int32_t y,
                        int32_t width, int32_t height);
}  // namespace bw::Graphics

namespace bw {
// The same rectangle read into out (width x height pixels in the texture's format), without a
// block of its own; false unless the rectangle lies wholly on the texture and the read succeeds.
bool Graphics_ReadTextureRegionInto(GPUTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                           void* out);

// 8-bit RGBA PNG in the save area (its folder made); 1 on success, 0 on failure.
int write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height);
}  // namespace bw
