#pragma once
// The device's side of runs that drop the frame's drawing (platform/gl_no_raster.h): which of its
// targets are the frame, and the refusal of reading the frame's pixels back. The frame is the
// frame target and the application surface; surfaces the game makes are drawn as always, since
// the game makes sprites and masks of what it draws on them.

struct GPUTexture;

namespace bw {

// Whether the texture is the frame target or the application surface's colour or depth texture.
bool FrameNoRaster_IsFrame(const GPUTexture* texture);
// After a target of the device's own is bound: tells the adapter whether its first colour
// texture (or, without one, its depth texture) is the frame.
void FrameNoRaster_TargetBound(const GPUTexture* colour, const GPUTexture* depth);
// True (and the refusal said) when the frame is not drawn in this run and `texture` is the
// frame: its pixels are not there to read.
bool FrameNoRaster_RefusesRead(const GPUTexture* texture, const char* what);

}  // namespace bw
