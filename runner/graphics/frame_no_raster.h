#pragma once
// The device's side of runs that drop the frame's drawing (platform/gl_no_raster.h): which of its
// targets are the frame, and the refusal of reading the frame's pixels back. The frame is the
// frame target and the application surface; surfaces the game makes are drawn as always, since
// the game makes sprites and masks of what it draws on them.

#include <cstdint>

struct GPUTexture;

namespace bw {

// Whether the texture is the frame target or the application surface's colour or depth texture,
// or a surface that stands in for the frame.
bool Graphics_FrameNoRasterIsFrame(const GPUTexture* texture);
// A surface of the runner's own that stands in for the frame (`on`) while a pass draws through
// it on the way back to the frame, or no longer (`on` false): a filter's temporary copy of the
// frame, or the layer it composites onto the frame. Nothing else reads it, so it is drawn and
// dropped with the frame, and a read of it is refused as one of the frame is.
void Graphics_FrameNoRasterSetStandIn(int32_t surface, bool on);
// Whether the surface (-1: the window's back buffer) is the frame or stands in for it.
bool Graphics_FrameNoRasterIsFrameSurface(int32_t surface);
// After a target of the device's own is bound: tells the adapter whether its first colour
// texture (or, without one, its depth texture) is the frame.
void Graphics_FrameNoRasterTargetBound(const GPUTexture* colour, const GPUTexture* depth);
// True (and the refusal said) when the frame is not drawn in this run and `texture` is the
// frame: its pixels are not there to read.
bool Graphics_FrameNoRasterRefusesRead(const GPUTexture* texture, const char* what);

}  // namespace bw
