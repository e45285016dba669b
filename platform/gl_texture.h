#pragma once
// Device textures on the window's OpenGL context: made, filled, bound to a stage, attached as
// render targets and read back. Formats are the runner's surface format codes (6 RGBA8, 8 depth
// with stencil, 9 R16F, 10 R32F, 11 BGRA4, 12 R8, 13 RG8, 14 RGBA16F, 15 RGBA32F; 1-5 and 16
// block-compressed). Rows are stored top row first, so texture row 0 is the image's top row.

#include <cstdint>

namespace bw {

// True when an OpenGL context is current on this thread.
bool GlContext_Current();

// The largest texture side the context takes; 0 without a context.
int32_t GlTexture_MaxSize();

// A texture of `levels` mip levels (storage left undefined); 0 when it cannot be made.
uint32_t GlTexture_Create(int32_t format, int32_t width, int32_t height, int32_t levels);
// A window-ordered texture (below) of at least kGlTextureSpareLeastPixels is kept, not deleted,
// for one of its size made before the end of the next frame shown, which takes it cleared to zero;
// any other goes at once.
void GlTexture_Delete(uint32_t texture);
// A window's order of size (512x256 and up): fresh storage that large is megabytes the driver
// zeroes, dearer than the clear of a kept one. Below it a fresh texture costs
// little, while a kept one's clear is queued on the device ahead of its first write, and on a
// software device an upload into it then waits for everything drawn so far to be rasterised.
constexpr int64_t kGlTextureSpareLeastPixels = 128 * 1024;
// A frame was shown (or dropped unshown): the window-ordered textures kept since before the last
// one go.
void GlTexture_FrameShown();
// The window-ordered textures kept for reuse (test support).
int32_t GlTexture_SpareCount();
// An RGBA8 colour texture (format 6, one level) kept in the byte order of the window's back
// buffer, for the frame target: a software device then copies it to the window as plain rows,
// where an RGBA-ordered one costs a compiled pipeline at the first present and a full-window
// draw every frame. Sampled, drawn into and read back like any format-6 texture; a device that
// would keep it at another depth gets an ordinary format-6 texture. 0 when it cannot be made.
uint32_t GlTexture_CreateWindowOrdered(int32_t width, int32_t height);
// The same, named now and given its storage (width x height x 4 bytes of the driver's memory) only
// at its first use: a bind to sample it, an upload, a read, a copy or resolve into or out of it,
// or a draw or a read of pixels while a framebuffer of ours holding it is bound. A whole clear of
// such a framebuffer only is kept for then (GlTexture_FillBoundUnmade), so a target that a run
// only ever clears costs nothing. The storage holds what a fresh one holds, or that clear. Where
// a texture of its size was given up lately, that one is taken, storage and all.
uint32_t GlTexture_CreateWindowOrderedOnDemand(int32_t width, int32_t height);
// Whether the texture has its storage (test support; false for 0).
bool GlTexture_HasStorage(uint32_t texture);
// Gives a texture made on demand its storage now (no effect on any other).
void GlTexture_MakeStorage(uint32_t texture);
// Gives its storage to each texture made on demand that the bound draw or read framebuffer
// holds, ahead of a command that draws, clears or reads through it.
void GlTexture_MakeBoundStorage();
// A framebuffer was bound by its name, not through GlRenderTargets_Apply (0: the back buffer).
void GlTexture_FramebufferBound(uint32_t framebuffer);
// A whole clear of the bound draw framebuffer's colour to `rgba`, kept for when the storage is
// made, where every attachment of it is a texture still without storage: true then (nothing is
// sent to the device), false where the clear is to be sent as it is. Null: a clear of depth or
// stencil alone, which such a framebuffer has nothing to take (true then too).
bool GlTexture_FillBoundUnmade(const float rgba[4]);
// Fills a rectangle of one level; for block formats `bytes` is the level's compressed size and
// the rectangle the whole level.
void GlTexture_Upload(uint32_t texture, int32_t format, int32_t level, int32_t x, int32_t y,
                      int32_t width, int32_t height, const void* pixels, int32_t bytes);
// Binds the texture (0 for none) to a sampler stage; linear filtering, mip filtering when the
// texture has more than one level.
void GlTexture_Bind(int32_t stage, uint32_t texture, int32_t levels);
// Reads a rectangle of level 0 into `out`, rows tightly packed, in the format's own layout
// (depth: 32-bit words, depth in the low 24 bits and stencil on top). False when the read fails.
bool GlTexture_Read(uint32_t texture, int32_t format, int32_t x, int32_t y, int32_t width,
                    int32_t height, void* out);
// Writes 32-bit depth-stencil words (depth in the low 24 bits) over a whole depth texture.
void GlTexture_WriteDepth(uint32_t texture, int32_t width, int32_t height, const uint32_t* words);
// Clears a whole depth texture's depth (flags 2) and stencil (4); the bound framebuffer is kept.
// The depth and stencil write masks are left open.
void GlTexture_ClearDepth(uint32_t texture, uint32_t flags, float depth, int32_t stencil);

// Renderbuffers: the storage a target draws into when nothing samples it directly (the
// multisampled side of a target, a frame's own depth buffer). Format 6 colour, 8 depth with
// stencil; samples 1 for a single-sample buffer. 0 when it cannot be made.
uint32_t GlRenderbuffer_Create(int32_t format, int32_t width, int32_t height, int32_t samples);
void GlRenderbuffer_Delete(uint32_t renderbuffer);
// Whether the device keeps exactly `samples` samples per pixel for a renderbuffer of the format.
bool GlRenderbuffer_SupportsSamples(int32_t format, int32_t samples);
// Resolves a multisampled renderbuffer into a texture of the same size (colour, or depth with
// stencil when `depth`); the bound framebuffer is kept.
void GlRenderbuffer_Resolve(uint32_t renderbuffer, uint32_t texture, bool depth, int32_t width,
                            int32_t height);

// One attachment of a target: a texture or a renderbuffer name (0: none).
struct GlAttachment {
  uint32_t name = 0;
  bool renderbuffer = false;
};
// Draws into up to four colour attachments and a depth attachment through a framebuffer of our
// own, one kept per set of attachments; with no attachment at all, into the window's back buffer.
void GlRenderTargets_Apply(const GlAttachment colour[4], GlAttachment depth);
// Copies a colour texture (row 0 at the top) over the whole back buffer of the window, scaled
// to its size; the bound framebuffer is kept. Scaling filters linearly.
void GlTexture_BlitToWindow(uint32_t texture, int32_t width, int32_t height, int32_t windowWidth,
                            int32_t windowHeight);
// A rectangle of whole pixels, counted from the top left.
struct GlPixelRect {
  int32_t x = 0, y = 0, w = 0, h = 0;
};
// Copies rectangles between a colour texture (row 0 at the top) and the window's back buffer
// (its bottom row first) of the same size, `height` rows high: each rectangle lands in the same
// place, upright, onto the window when `toWindow` and back into the texture otherwise. Nothing
// is scaled; the bound framebuffer is kept.
void GlTexture_CopyWindowRects(uint32_t texture, int32_t height, const GlPixelRect* rects, int32_t count,
                               bool toWindow);
// Deletes the framebuffers of our own (before the context goes away).
void GlRenderTargets_Release();
// The window's context is being deleted (with every object in it): the names kept of its
// framebuffers are forgotten. The next context may be given the deleted one's address, and would
// otherwise bind those names (or another object's that took them) as its own.
void GlRenderTargets_ForgetContext();
// The framebuffer names kept for the current context (test support).
int32_t GlRenderTargets_Kept();

}  // namespace bw
