#pragma once
// The texture layer of the device: a GPUTexture keeps its pixel source (image file data still to
// be decoded, a CPU copy of its pixels, or nothing for a render target) and makes its device
// texture lazily, when something first draws with it, binds it or draws into it. Also the
// render-target stack, the sampler-stage bindings and the default texture.

#include <cstdint>

// The device side of an unpacked texture.
struct GPUTextureResources {
  uint32_t texture = 0;  // device texture name
  int32_t width = 0, height = 0, levels = 1;
  int32_t deviceFormat = 0;
  // 0x1 needs resolve (the multisampled side holds newer pixels), 0x2 multisampled,
  // 0x4 mip-capable, 0x8 mip levels uploaded, 0x10 every texel opaque (alpha 255)
  uint32_t flags = 0;
  uint32_t multisampled = 0;  // renderbuffer drawn into when multisampled
  uint32_t depthBuffer = 0;   // the frame target's own depth buffer
};

struct GPUTexture {
  GPUTexture(int32_t width, int32_t height, int32_t mipLevels);

  int32_t format = 0;  // surface format code
  int32_t width = 0, height = 0;
  int32_t mipLevels = 0;
  int32_t textureIndex = -1;  // the texture-table entry that owns it
  int32_t sampleCount = 1;
  // 0x2 keep full size, 0x10 marked for mips, 0x20 has mips, 0x80 unpacked, 0x100 keep,
  // 0x200 depth texture, 0x400 stored mip chain, 0x800 the frame target (single-sampled, it is
  // kept in the window's byte order).
  uint32_t flags = 0;
  GPUTextureResources* resources = nullptr;
  uint8_t* pixelBlock = nullptr;  // CPU copy, width * height * bytes per pixel (owned)
  const uint8_t* sourceData = nullptr;  // image file data to decode when unpacked
  uint32_t sourceSize = 0;
  // Whether the source data is freed with the texture: decided when the data is handed over, so
  // that data inside the game data file or the built-in image table is never freed, whichever
  // of them is released first.
  bool ownsSource = false;
  // The source data was tried and could not be decoded: it is not tried again, and the texture
  // is drawn as the default texture from then on.
  bool sourceUndecodable = false;
  // A depth texture whose device storage is not made yet holds what a clear gave it meanwhile:
  // 2 depth, 4 stencil (0: what a fresh texture holds).
  uint32_t pendingClear = 0;
  float pendingDepth = 1.0f;
  int32_t pendingStencil = 0;
  GPUTexture* next = nullptr;  // every texture, newest first
  GPUTexture* previous = nullptr;
};

struct TextureInfo {
  int32_t width = 0, height = 0;
  int32_t bitsPerPixel = 0;
  int32_t mipLevels = 0;
  int32_t format = 0;
};

namespace bw::Graphics {

// Creation flags: 0x2 render target, 0x4 depth, 0x8 with a depth buffer, 0x20 marked for mips,
// 0x40 keep.
GPUTexture* CreateTexture(int32_t width, int32_t height, int32_t mipLevels, uint32_t flags,
                          int32_t format);
GPUTexture* CreateTextureFromPixels(const void* pixels, int32_t size, int32_t width,
                                    int32_t height, TextureInfo* info, int32_t format);
// Keeps `data` (not copied; owned from now on unless it lies inside the game data file: the
// built-in image table's images are made by EmbeddedImage_CreateTexture, which leaves them the
// table's) and reads only the size; null when the data is not a known image.
GPUTexture* CreateTextureFromFileData(const uint8_t* data, uint32_t size, TextureInfo* info,
                                      bool allowDownscale);
bool CopySurface(GPUTexture* texture, int32_t width, int32_t height, const void* pixels,
                 int32_t size, int32_t format);
bool UpdateTextureRegion(GPUTexture* texture, int32_t x, int32_t y, int32_t width,
                         int32_t height);
void EnsureDeviceTexture(GPUTexture* texture, bool resolve, int32_t mipMode, const void* pixels,
                         int32_t width, int32_t height);
void PrepareTexture(GPUTexture* texture);
void PrepareTextureFromPixels(GPUTexture* texture, const void* pixels, int32_t width,
                              int32_t height);
void ReleaseDeviceResources(GPUTexture* texture);
void FlushTexture(GPUTexture* texture);
void FreeTexture(GPUTexture* texture);

bool PushRenderTarget();
bool PopRenderTarget();
bool SetRenderTarget(int32_t slot, GPUTexture* texture, GPUTexture* depth);
void ApplyRenderTargets();
void SetTexture(int32_t stage, GPUTexture* texture);
void BindStageTexture(int32_t stage, GPUTexture* texture, bool force);
void RebindStageTextures();
void CreateDefaultTexture();
void FreeDefaultTextures();
void RecreateDefaultTextures();
// The largest texture side from the device (at most 16384; 2048 without a device).
void SetMaxTextureSize();
// The render target the frame is drawn into, the size of the window's back buffer (at least
// 1 x 1), kept by flushes that do not ask for all.
void CreateFrameTarget();
void RecreateFrameTarget();

int32_t FormatToDXGI(int32_t format);

}  // namespace bw::Graphics

namespace bw {
// After a change of the display (full screen, a window style): the frame target is made anew
// only when it no longer fits, its size not the back buffer's or its samples not the ones asked
// for. A change that leaves the window's size (full screen over a display the size of the
// window) keeps it with its depth buffer: each is megabytes the driver zeroes as it makes them.
// True when it was kept.
bool Graphics_FitFrameTarget();
// A surface's depth buffer is made when a draw first needs it, not when the surface is bound:
// most surfaces are never drawn with depth, and each buffer is megabytes the driver clears as
// it makes them. Until then the target is bound without one, and a clear of its depth is kept
// to be put in the buffer when it is made. The frame target's own depth buffer is made the same
// way, when a draw or a clear sent to it first needs it (a frame moved onto the window draws with
// the back buffer's), and a full clear of the frame's depth and stencil (its target's, or the back
// buffer's while the frame is drawn there) is kept until a draw needs them. Before a draw that
// tests depth or stencil (or orders its quads by depth), call Graphics_MakeBoundDepth: the bound
// target's depth is made, attached and given the value it was cleared to. True when the bound
// target has its depth buffer now.
bool Graphics_MakeBoundDepth();
// Whether the bound target's depth buffer waits to be made.
bool Graphics_BoundDepthWaits();
// Whether it waits cleared to the far end, where ordered quads may use it.
bool Graphics_WaitingDepthTakesOrders();
// A full clear of the bound target's waiting depth buffer, or of both depth and stencil of the
// frame's: kept, not drawn. The flags left for
// the device.
uint32_t Graphics_KeepWaitingDepthClear(uint32_t flags, float depth, int32_t stencil);
// Test support: off, depth buffers are made as their target is bound.
bool& Graphics_DepthOnDemand();
// Trades the device storage of two colour textures of one size and kind, so each holds the
// pixels the other had: what a copy of one drawn over the whole of the other, and back, would
// leave, without drawing a pixel. The target bound now and the stages are pointed at the traded
// storage. False, and nothing changed, when either has no device storage yet, a copy of its pixels
// on the processor or a picture's data, samples, mips or a depth buffer of its own, is the frame
// target or a depth texture, or the two differ in size or format.
bool Graphics_TradeStorage(GPUTexture* a, GPUTexture* b);
// The script constant naming a surface format, "surface_unknown" for codes without one.
const char* Graphics_FormatName(int32_t format);

// Makes the device resources now (mip mode -1: none; 0 off; 1 on; 2 only when marked).
void Graphics_SetupD3DTexture(GPUTexture* texture, int32_t mipMode, const void* pixels, int32_t width,
                              int32_t height);
// Releases every texture's device resources; without `all`, textures marked keep stay.
void GR_Texture_FlushAll(bool all);
bool GR_Surface_FormatSupported(int32_t format);

// The largest texture side (2048 until a device is made).
int32_t& Graphics_MaxTextureSize();
// The mip mode textures are unpacked with (the pending mip setting of stage 0).
int32_t& Graphics_MipMode();
// The render-target stack's current level, and what a level holds (test support and read-back).
int32_t Graphics_RenderTargetLevel();
GPUTexture* Graphics_RenderTargetColour(int32_t level, int32_t slot);
GPUTexture* Graphics_StageTexture(int32_t stage);
// Calls `visit` with every texture there is (not freed), in no order.
void Graphics_ForEachTexture(void (*visit)(const GPUTexture& texture, void* context), void* context);
// Whether the bound target has a depth buffer attached now (not one waiting to be made).
bool Graphics_RenderTargetDepthAttached();
GPUTexture* Graphics_DefaultTexture();
GPUTexture* Graphics_FrameTarget();
// The frame target is drawn on the window's back buffer itself (nothing to copy at the present):
// for good where the back buffer keeps its picture, else while a frame moved there is drawn
// (frame_on_window.h).
bool Graphics_FrameOnWindow();
// The bound level draws into the frame target alone (no other colour target, no depth surface).
bool Graphics_RenderTargetFrameAlone();
// Whether a new frame target may be drawn on the back buffer (test support: off, the frame
// target is a texture of its own, as where the back buffer cannot hold it).
bool& Graphics_FrameOnWindowAllowed();
// Copies a multisampled target's samples into its texture when they are newer.
void Graphics_GpuTextureResolve(GPUTexture* texture);
// Device texture swaps counted since start (one per device bind).
int32_t Graphics_TextureSwaps();
// The texture list's head (newest first).
GPUTexture* Graphics_GPUTextureFirst();

// The files above the textures that follow them: the texture table (texture_table.cpp) follows
// each texture's device copy; the frame's move onto the window (frame_on_window.cpp), the frame's
// no-raster mode (frame_no_raster.cpp) and the view's pixel target (view_pixel_target.cpp)
// follow the frame target and the bound targets. Each fills its entries when the program starts;
// a null entry does nothing and answers as its file would before anything ran.
struct GpuTextureHooks {
  // The texture's device copy was made (unpacked) or let go (flushed).
  void (*deviceCopyChanged)(const GPUTexture* texture, bool made) = nullptr;
  void (*frameTargetMade)() = nullptr;                 // a frame target was made or freed
  bool (*frameMoved)() = nullptr;                      // a frame moved to the window is drawn
  const void* (*movedFrameDepthIdentity)() = nullptr;  // the depth a moved frame draws with
  // A draw or clear needs the bound target's depth and stencil: a frame moved onto a back buffer
  // without them goes back to its own target first (frame_on_window.h).
  void (*boundDepthNeeded)() = nullptr;
  // Whether that would happen now: the moved frame is bound on a back buffer without them.
  bool (*boundDepthMissing)() = nullptr;
  // A full clear of the moved frame's depth or stencil (flags 2 and 4) on a back buffer without
  // them: kept for its own target (true), or to be sent as any other.
  bool (*keepMovedFrameDepthClear)(uint32_t flags, float depth, int32_t stencil) = nullptr;
  void (*noRasterTargetBound)(const GPUTexture* colour, const GPUTexture* depth) = nullptr;
  void (*portTargetBound)(const GPUTexture* colour) = nullptr;
  // A full clear of the frame's colour: kept back (true) or to be sent now (frame_on_window.h).
  bool (*keepFrameColourClear)(uint32_t colour) = nullptr;
  // The waiting target's texels are needed now (port_pictures.h): put in, or forgotten when
  // `replaced` (a clear of all of its colour, or its textures let go).
  void (*waitingTargetNeeded)(bool replaced) = nullptr;
  // The texture's source data was found undecodable, once per texture (texture_decode_failure.h
  // names it).
  void (*sourceUndecodable)(const GPUTexture* texture) = nullptr;
};
GpuTextureHooks& Graphics_GpuTextureHooks();

// The target whose picture waits to be drawn (port_pictures.h), null when none. Whatever samples
// it, draws on it while it is bound, reads it back, uploads into it or lets it go asks for its
// texels first through the entry above.
const GPUTexture*& Graphics_GpuTextureWaitingTarget();
// Before `texture` is sampled, read or written.
inline void Graphics_GpuTextureNeedTexels(const GPUTexture* texture) {
  if (texture != nullptr && texture == Graphics_GpuTextureWaitingTarget() && Graphics_GpuTextureHooks().waitingTargetNeeded != nullptr)
    Graphics_GpuTextureHooks().waitingTargetNeeded(false);
}
// Before a draw on, or a read of, the bound target.
void Graphics_GpuTextureNeedBoundTexels();
}  // namespace bw
