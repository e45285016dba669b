#include "runner/graphics/gpu_texture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/gl_device.h"
#include "platform/gl_no_raster.h"
#include "platform/gl_texture.h"
#include "platform/sdl_window.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/dds_image.h"
#include "runner/graphics/depth_order.h"
#include "runner/graphics/device_state.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/device_record.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/qoif_image.h"
#include "runner/graphics/surface_readback.h"
#include "runner/graphics/texture_decode_ahead.h"
#include "runner/graphics/batch_hooks.h"
#include "runner/io/buffer.h"
#include "runner/desktop/dialogs.h"
#include "runner/base/game_data_state.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// The files above that follow the textures and the targets (Graphics_GpuTextureHooks).
void GpuTextureDeviceCopyChanged(const GPUTexture* t, bool made) {
  if (Graphics_GpuTextureHooks().deviceCopyChanged != nullptr) Graphics_GpuTextureHooks().deviceCopyChanged(t, made);
}
void FrameTargetMade() {
  if (Graphics_GpuTextureHooks().frameTargetMade != nullptr) Graphics_GpuTextureHooks().frameTargetMade();
}
const void* MovedFrameDepthIdentity() {
  return Graphics_GpuTextureHooks().movedFrameDepthIdentity != nullptr ? Graphics_GpuTextureHooks().movedFrameDepthIdentity()
                                                               : nullptr;
}
void PortTargetBound(const GPUTexture* colour) {
  if (Graphics_GpuTextureHooks().portTargetBound != nullptr) Graphics_GpuTextureHooks().portTargetBound(colour);
}

constexpr int32_t kLevels = 8;
constexpr int32_t kGpuTextureStages = 8;
constexpr int32_t kMaxDimension = 16384;

struct TargetLevel {
  GPUTexture* colour[4] = {};
  GPUTexture* depth = nullptr;
};

struct GpuTextureState {
  GPUTexture* first = nullptr;
  // The textures on the list, for telling a live texture from a freed one at once: a game frees
  // and makes hundreds a frame when it builds sprites, with thousands alive.
  std::unordered_set<const GPUTexture*> live;
  TargetLevel levels[kLevels];
  int32_t level = 0;
  GPUTexture* stage[kGpuTextureStages] = {};
  GPUTexture* defaultTexture = nullptr;
  GPUTexture* frameTarget = nullptr;
  // The bound level's depth texture, bound without storage until a draw needs it.
  GPUTexture* waitingDepth = nullptr;
  // The frame's depth buffer now bound (the frame target's, or the back buffer's while the frame
  // is drawn there), named as the depth order names it; null while another target is bound.
  const void* frameDepth = nullptr;
  // A full clear of a frame's depth buffer kept until a draw needs its depth: most frames clear
  // a depth buffer the size of the window that nothing then tests. One per buffer the frame may
  // be drawn with (its target's and the back buffer's).
  struct FrameDepthWait {
    const void* depth = nullptr;
    uint32_t flags = 0;  // 2 depth, 4 stencil
    float value = 1.0f;
    int32_t stencil = 0;
  };
  FrameDepthWait frameDepthWaits[2];
  // The frame target is bound without its own depth buffer, which is made when a draw or a clear
  // first needs it: a frame moved onto the window (the title's, every frame) never draws with it,
  // and it is megabytes the driver zeroes as it makes them.
  bool frameDepthUnmade = false;
  bool depthOnDemand = true;
  // The window's back buffer is drawn as the frame target (see CreateFrameTarget).
  bool frameOnWindow = false;
  // The samples asked for (the display's antialiasing) when the frame target was made.
  int32_t frameTargetSamples = 0;
  int32_t maxTextureSize = 2048;
  int32_t mipMode = 0;
  int32_t swaps = 0;
};
const bw::GlAttachment kNoAttachments[4] = {};
GpuTextureState& S() {
  static GpuTextureState s;
  return s;
}

// A new frame target: its depth buffer (or the back buffer's) holds nothing a clear gave it.
void ForgetFrameDepthWaits() {
  for (GpuTextureState::FrameDepthWait& w : S().frameDepthWaits) w = {};
  S().frameDepth = nullptr;
}

// The frame target's resources while it is bound with its depth buffer still to be made.
GPUTextureResources* BoundFrameDepthUnmade() {
  const GpuTextureState& s = S();
  GPUTexture* frame = s.frameTarget;
  if (!s.frameDepthUnmade || frame == nullptr || frame->resources == nullptr || s.frameDepth != frame->resources ||
      frame->resources->depthBuffer != 0)
    return nullptr;
  return frame->resources;
}

// The wait kept for the bound frame depth buffer, null when none is kept (or no frame is bound).
GpuTextureState::FrameDepthWait* BoundFrameDepthWait() {
  GpuTextureState& s = S();
  if (s.frameDepth == nullptr) return nullptr;
  for (GpuTextureState::FrameDepthWait& w : s.frameDepthWaits)
    if (w.depth == s.frameDepth && w.flags != 0) return &w;
  return nullptr;
}

int32_t BytesPerPixel(int32_t format) { return Surface_FormatBytesPerPixel(format); }
bool IsBlock(int32_t format) { return (format >= 1 && format <= 5) || format == 16; }

uint32_t GpuTextureWord(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The source data's pixels decoded now (empty when the data is unknown or damaged).
// A decoded picture keeps the decoder's own pixel words rather than a copy of them as bytes.
struct Decoded {
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  bool ok = false;
  const uint8_t* Data() const {
    return pixels.empty() ? bytes.data() : reinterpret_cast<const uint8_t*>(pixels.data());
  }
  size_t Size() const { return pixels.empty() ? bytes.size() : pixels.size() * 4; }
};

Decoded DecodeSource(const GPUTexture& t) {
  Decoded d;
  const uint8_t* data = t.sourceData;
  const uint32_t size = t.sourceSize;
  if (data == nullptr || size < 4) return d;
  if (std::memcmp(data, "RAW ", 4) == 0) {
    if (size < 16) return d;
    const int32_t w = static_cast<int32_t>(GpuTextureWord(data + 4)), h = static_cast<int32_t>(GpuTextureWord(data + 8));
    const uint64_t need = uint64_t(uint32_t(w)) * uint32_t(h) * (GpuTextureWord(data + 12) == 1 ? 2 : 4);
    if (w <= 0 || h <= 0 || need > size - 16) return d;
    d.bytes.assign(data + 16, data + 16 + need);
    d.width = w;
    d.height = h;
    d.ok = true;
    return d;
  }
  if (std::memcmp(data, "DDS ", 4) == 0) {
    d.bytes = DDS_ExtractData(data, size);
    d.width = t.width;
    d.height = t.height;
    d.ok = !d.bytes.empty();
    return d;
  }
  CBitmap32 bmp;
  if (Graphics_ImageDetectFormat(data, size) == ImageFormat::Gif) {
    // Transparent texels take their neighbours' colour, so filtering keeps shapes' edges clean.
    bmp.pixels = Graphics_ReadGIF(data, size, &bmp.width, &bmp.height, true);
    if (bmp.pixels.empty()) return d;
  } else {
    bool ok = false;
    if (!Graphics_TextureDecodeAheadTake(data, size, &bmp, &ok)) ok = Graphics_ImageDecode(data, size, &bmp);
    if (!ok) return d;
  }
  d.width = bmp.width;
  d.height = bmp.height;
  d.pixels = std::move(bmp.pixels);
  d.ok = true;
  return d;
}

// Bytes a level of a block format takes.
int32_t BlockBytes(int32_t w, int32_t h) { return ((w + 3) / 4) * 16 * ((h + 3) / 4); }

// The next level of a generated chain: pairs on a 1-pixel-wide or -high level, else 2 x 2 blocks,
// each byte channel averaged with the remainder dropped.
void HalveLevel(const uint8_t* src, int32_t w, int32_t h, uint8_t* dst, int32_t nw, int32_t nh) {
  for (int32_t y = 0; y < nh; ++y) {
    for (int32_t x = 0; x < nw; ++x) {
      for (int c = 0; c < 4; ++c) {
        uint32_t sum;
        if (w == 1 || h == 1) {
          const int32_t i = (w == 1 ? y : x) * 2;
          sum = uint32_t{src[i * 4 + c]} + src[(i + 1) * 4 + c];
          dst[(y * nw + x) * 4 + c] = static_cast<uint8_t>(sum / 2);
        } else {
          const uint8_t* p = src + ((2 * y) * w + 2 * x) * 4 + c;
          sum = uint32_t{p[0]} + p[4] + p[w * 4] + p[w * 4 + 4];
          dst[(y * nw + x) * 4 + c] = static_cast<uint8_t>(sum / 4);
        }
      }
    }
  }
}

// Whether every texel of an 8-bit RGBA image has alpha 255 (stops at the first that has not).
bool AllOpaque(const uint8_t* rgba, int32_t w, int32_t h) {
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (size_t i = 0; i < n; ++i)
    if (rgba[i * 4 + 3] != 0xff) return false;
  return true;
}

bool InList(const GPUTexture* t) { return S().live.count(t) != 0; }

void ForgetTarget(GPUTexture* t, bool colourToo) {
  GpuTextureState& s = S();
  for (int32_t l = 0; l <= s.level; ++l) {
    if (colourToo)
      for (GPUTexture*& c : s.levels[l].colour)
        if (c == t) c = nullptr;
    if (s.levels[l].depth == t) s.levels[l].depth = nullptr;
  }
}

// A waiting target whose device texture goes has no texels left to wait for.
void ForgetWaitingPicture(const GPUTexture* t) {
  if (t == Graphics_GpuTextureWaitingTarget() && Graphics_GpuTextureHooks().waitingTargetNeeded != nullptr)
    Graphics_GpuTextureHooks().waitingTargetNeeded(true);
}

void ReleaseResources(GPUTexture* t) {
  ForgetWaitingPicture(t);
  if (t->resources == nullptr) return;
  if ((t->flags & 0x80u) != 0) {
    t->flags &= ~0x80u;
    GpuTextureDeviceCopyChanged(t, false);
  }
  GlTexture_Delete(t->resources->texture);
  GlRenderbuffer_Delete(t->resources->multisampled);
  GlRenderbuffer_Delete(t->resources->depthBuffer);
  delete t->resources;
  t->resources = nullptr;
}

}  // namespace
}  // namespace bw

GPUTexture::GPUTexture(int32_t w, int32_t h, int32_t mips) : width(w), height(h), mipLevels(mips) {
  bw::GpuTextureState& s = bw::S();
  next = s.first;
  if (next != nullptr) next->previous = this;
  s.first = this;
  s.live.insert(this);
}

void bw::Graphics_SetupD3DTexture(GPUTexture* t, int32_t mipMode, const void* pixels, int32_t pw, int32_t ph) {
  if (t == nullptr) return;
  // 1. The pixel source.
  bw::Decoded decoded;
  const uint8_t* data = nullptr;
  int32_t w = t->width, h = t->height;
  int32_t format = t->format;
  if (t->sourceData != nullptr) {
    if (pixels != nullptr) {
      data = static_cast<const uint8_t*>(pixels);
      w = pw;
      h = ph;
    } else if (!t->sourceUndecodable) {
      decoded = bw::DecodeSource(*t);
      if (decoded.ok) {
        data = decoded.Data();
        w = decoded.width;
        h = decoded.height;
      }
    }
    if (data == nullptr) {
      // Unknown or damaged data: no device texture, the stage shows the default. The data is
      // tried once: each bind would otherwise decode it all again, every frame it is drawn.
      if (!t->sourceUndecodable) {
        t->sourceUndecodable = true;
        bw::Value_MainConsolePrintf("an error occured\n");
        if (bw::Graphics_GpuTextureHooks().sourceUndecodable != nullptr) bw::Graphics_GpuTextureHooks().sourceUndecodable(t);
      }
      return;
    }
  } else if (t->pixelBlock != nullptr) {
    data = t->pixelBlock;
  }
  // 2. Sizes no device takes.
  if (w > bw::kMaxDimension || h > bw::kMaxDimension) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "Attempting to create a texture of size %d x %d in SetupD3DTexture, this is "
                  "bigger than the maximum allowable dimension (%d)\n",
                  t->width, t->height, bw::kMaxDimension);
    bw::Desktop_ShowMessageBox(text);
    return;
  }
  if (w <= 0 || h <= 0) return;
  auto* res = new GPUTextureResources();
  res->width = w;
  res->height = h;
  res->deviceFormat = Graphics::FormatToDXGI((t->flags & 0x200u) ? 8 : format);
  if (format == 6 && data != nullptr) res->flags |= 0x4;
  // 5. Mip levels.
  int32_t levels = 1;
  if ((res->flags & 0x4) && (mipMode == 1 || (mipMode == 2 && (t->flags & 0x10u)))) {
    levels = 1;
    for (int32_t m = std::max(w, h); m > 1; m /= 2) ++levels;
    if (t->mipLevels > 0) levels = std::min(levels, t->mipLevels + 1);
    t->flags |= 0x20u;
  }
  if (t->flags & 0x400u) {
    levels = std::max(t->mipLevels, 1);
    t->flags |= 0x20u;
  }
  const int32_t deviceCode = (t->flags & 0x200u) ? 8 : format;
  res->levels = levels;
  const int32_t samples = bw::Graphics_DisplayGetState().antialias;
  // A target drawn into is kept in the window's byte order, the frame target and every surface
  // alike: a software device copies and scales an upright quad of such texels onto a target of
  // the same order by rows (a share of the cost of shading each pixel), but one of the other
  // order pixel by pixel through the shader. A multisampled target resolves into its texture,
  // which needs the renderbuffer's own format: only a single-sampled one takes that order.
  const bool windowOrdered = data == nullptr && deviceCode == 6 && levels == 1 && samples <= 1;
  // The frame target is given its storage at its first use: frames that move onto the window
  // (see frame_on_window.h) never draw into it, nor does a frame drawn on the back buffer. So is
  // a target made in a frame never shown: what that frame draws on the frame is dropped, and the
  // display's reset frees the target before another frame is drawn.
  const bool onDemand = (t->flags & 0x800u) || bw::GlNoRaster_FrameUnshown();
  res->texture = !windowOrdered ? bw::GlTexture_Create(deviceCode, w, h, levels)
                 : onDemand     ? bw::GlTexture_CreateWindowOrderedOnDemand(w, h)
                                : bw::GlTexture_CreateWindowOrdered(w, h);
  // 6. Targets drawn with antialiasing draw into a multisampled buffer resolved into the texture.
  t->sampleCount = 1;
  if (data == nullptr && samples > 1 && res->texture != 0 &&
      bw::GlRenderbuffer_SupportsSamples(deviceCode, samples)) {
    res->multisampled = bw::GlRenderbuffer_Create(deviceCode, w, h, samples);
    if (res->multisampled != 0) {
      res->flags |= 0x2u;
      t->sampleCount = samples;
    }
  }
  if (data != nullptr && res->texture != 0 && format == 6 && bw::AllOpaque(data, w, h)) res->flags |= 0x10u;
  if (data != nullptr && res->texture != 0 && !(t->flags & 0x200u)) {
    const int32_t b = bw::BytesPerPixel(format);
    const bool block = bw::IsBlock(format);
    bw::GlTexture_Upload(res->texture, format, 0, 0, 0, w, h, data,
                         block ? bw::BlockBytes(w, h) : w * h * b);
    if (levels > 1 && (t->flags & 0x400u)) {
      const uint8_t* p = data;
      int32_t lw = w, lh = h;
      size_t offset = 0;
      const size_t available = decoded.Size() == 0 ? static_cast<size_t>(-1) : decoded.Size();
      for (int32_t l = 1; l < levels; ++l) {
        offset += static_cast<size_t>(bw::BlockBytes(lw, lh));
        lw = std::max(1, (lw + 1) / 2);
        lh = std::max(1, (lh + 1) / 2);
        const size_t bytes = static_cast<size_t>(bw::BlockBytes(lw, lh));
        if (offset + bytes > available) break;  // a short chain uploads what it has
        bw::GlTexture_Upload(res->texture, format, l, 0, 0, lw, lh, p + offset,
                             static_cast<int32_t>(bytes));
      }
      res->flags |= 0x8;
    } else if (levels > 1) {
      std::vector<uint8_t> a(static_cast<size_t>(std::max(w / 2, 1)) * std::max(h / 2, 1) * 4);
      std::vector<uint8_t> c(a.size());
      const uint8_t* src = data;
      int32_t lw = w, lh = h;
      for (int32_t l = 1; l < levels && (lw > 1 || lh > 1); ++l) {
        const int32_t nw = std::max(lw / 2, 1), nh = std::max(lh / 2, 1);
        uint8_t* dst = (l & 1) ? a.data() : c.data();
        bw::HalveLevel(src, lw, lh, dst, nw, nh);
        bw::GlTexture_Upload(res->texture, format, l, 0, 0, nw, nh, dst, nw * nh * 4);
        src = dst;
        lw = nw;
        lh = nh;
      }
      res->flags |= 0x8;
    }
  }
  t->resources = res;
  if ((t->flags & 0x200u) && t->pendingClear != 0 && res->texture != 0) {
    // Made outside drawing (sampled or read): it gets the clear it was given while waiting.
    bw::GlTexture_ClearDepth(res->texture, t->pendingClear, t->pendingDepth, t->pendingStencil);
    bw::Graphics_DirtyFlags() |= kDirtyDepthStencil;
  }
  t->pendingClear = 0;
  if (!(t->flags & 0x80u)) {
    t->flags |= 0x80u;
    bw::GpuTextureDeviceCopyChanged(t, true);
  }
}

namespace bw::Graphics {

int32_t FormatToDXGI(int32_t format) {
  static const int32_t table[17] = {0, 71, 71, 74, 74, 77, 28, 0, 44, 54, 41, 115, 61, 49, 10, 2, 98};
  return format >= 0 && format <= 16 ? table[format] : 0;
}

GPUTexture* CreateTexture(int32_t width, int32_t height, int32_t mipLevels, uint32_t flags,
                          int32_t format) {
  if (width == 0 || height == 0) {
    auto* t = new GPUTexture(0, 0, 0);
    t->format = format;
    return t;
  }
  if (!(flags & 0x6u)) {
    const int32_t max = bw::S().maxTextureSize;
    width = std::min(width, max);
    height = std::min(height, max);
  } else {
    mipLevels = 0;
  }
  auto* t = new GPUTexture(width, height, mipLevels);
  t->format = format;
  if (!(flags & 0x2u)) {
    if (flags & 0x4u) {
      t->flags |= 0x200u;
    } else {
      const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) *
                           static_cast<size_t>(bw::BytesPerPixel(format));
      t->pixelBlock = static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    }
  }
  if (flags & 0x20u) t->flags |= 0x10u;
  if (flags & 0x40u) t->flags |= 0x100u;
  return t;
}

GPUTexture* CreateTextureFromPixels(const void* pixels, int32_t size, int32_t width,
                                    int32_t height, TextureInfo* info, int32_t format) {
  const int32_t max = bw::S().maxTextureSize;
  if (info != nullptr) {
    info->width = std::min(width, max);
    info->height = std::min(height, max);
    info->bitsPerPixel = bw::BytesPerPixel(format) * 8;
    info->mipLevels = 0;
    info->format = format;
  }
  GPUTexture* t = CreateTexture(width, height, 0, 0, format);
  CopySurface(t, width, height, pixels, size, format);
  return t;
}

GPUTexture* CreateTextureFromFileData(const uint8_t* data, uint32_t size, TextureInfo* info,
                                      bool allowDownscale) {
  if (data == nullptr || size < 4) return nullptr;
  int32_t w = 1, h = 1, format = 0, mips = 0, bits = 16;
  bool stored = false;
  const bool raw = std::memcmp(data, "RAW ", 4) == 0;
  const bool dds = std::memcmp(data, "DDS ", 4) == 0;
  const bw::ImageFormat kind = bw::Graphics_ImageDetectFormat(data, size);
  if (!raw && !dds && kind == bw::ImageFormat::Unknown) return nullptr;
  if (raw) {
    if (size < 16) return nullptr;
    w = static_cast<int32_t>(bw::GpuTextureWord(data + 4));
    h = static_cast<int32_t>(bw::GpuTextureWord(data + 8));
    const bool sixteen = bw::GpuTextureWord(data + 12) == 1;
    format = sixteen ? 11 : 6;
    bits = sixteen ? 16 : 32;
  } else if (dds) {
    int32_t dw = 0, dh = 0, dm = 0, df = 6;
    if (DDS_CheckHeader(data, size, &dw, &dh, &dm, &df, nullptr, nullptr)) {
      w = dw;
      h = dh;
      format = df;
      if (dm > 1) {
        mips = dm;
        stored = true;
      }
    }
  } else {
    bool ok = false;
    int32_t sw = -1, sh = -1;
    switch (kind) {
      case bw::ImageFormat::Png: ok = PNG_GetSize(data, size, &sw, &sh); break;
      case bw::ImageFormat::Jpeg: ok = JPEG_GetSize(data, size, &sw, &sh); break;
      case bw::ImageFormat::Gif: ok = GIF_GetSize(data, size, &sw, &sh); break;
      case bw::ImageFormat::Qoif: ok = Qoif_GetSize(data, size, &sw, &sh); break;
      case bw::ImageFormat::Unknown: break;
    }
    if (ok) {
      w = sw;
      h = sh;
      format = 6;
    } else {
      bw::Value_MainConsolePrintf("an error occured\n");
    }
  }
  auto* t = new GPUTexture(w, h, mips);
  t->format = format;
  t->sourceData = data;
  t->sourceSize = size;
  t->ownsSource = !bw::Wad_Contains(data);
  if (!raw && !dds && !allowDownscale) t->flags |= 0x2u;
  if (stored) t->flags |= 0x400u;
  if (!raw) bits = format == 6 ? 32 : 16;
  if (info != nullptr) *info = TextureInfo{w, h, bits, mips, format};
  return t;
}

bool CopySurface(GPUTexture* t, int32_t w, int32_t h, const void* pixels, int32_t size,
                 int32_t format) {
  if (t == nullptr) return false;
  bw::Graphics_GpuTextureNeedTexels(t);
  const int32_t tw = t->width, th = t->height;
  if (tw == 0 || th == 0 || w == 0 || h == 0) return true;
  if (format != t->format) {
    bw::Value_MainConsolePrintf(
        "Graphics::CopySurface - source buffer does not match format of destination texture\n");
    return false;
  }
  const int32_t b = bw::BytesPerPixel(format);
  const int32_t cw = std::min(w, tw), rows = std::min(h, th);
  // The last row read is only cw pixels wide, but every row before it is w pixels apart.
  if (pixels == nullptr || int64_t{rows} * b * w > size) {
    bw::Value_MainConsolePrintf(
        "Graphics::CopySurface - source buffer does not have enough data for specified "
        "width/height\n");
    return false;
  }
  if (t->pixelBlock == nullptr) return false;  // a render target has no CPU copy to fill
  const auto* src = static_cast<const uint8_t*>(pixels);
  uint8_t* dst = t->pixelBlock;
  const size_t sb = static_cast<size_t>(b);
  for (int32_t r = 0; r < rows; ++r)
    std::memcpy(dst + static_cast<size_t>(r) * tw * sb, src + static_cast<size_t>(r) * w * sb,
                static_cast<size_t>(cw) * sb);
  // Edge padding: the column and row just past the image repeat its last ones, so filtering at
  // the image's edge does not pull in undefined texels.
  if (w < tw)
    for (int32_t r = 0; r < rows; ++r)
      std::memcpy(dst + (static_cast<size_t>(r) * tw + w) * sb,
                  src + (static_cast<size_t>(r) * w + w - 1) * sb, sb);
  if (h < th)
    std::memcpy(dst + static_cast<size_t>(h) * tw * sb,
                src + static_cast<size_t>(h - 1) * w * sb, static_cast<size_t>(cw) * sb);
  if (w < tw && h < th)
    std::memcpy(dst + (static_cast<size_t>(h) * tw + w) * sb,
                src + (static_cast<size_t>(h - 1) * w + w - 1) * sb, sb);
  if (t->resources != nullptr) {
    t->resources->flags &= ~0x10u;  // the new pixels were not looked at
    bw::GlTexture_Upload(t->resources->texture, t->format, 0, 0, 0, tw, th, dst, tw * th * b);
  }
  return true;
}

bool UpdateTextureRegion(GPUTexture* t, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (t == nullptr || t->pixelBlock == nullptr) return false;
  bw::Graphics_GpuTextureNeedTexels(t);
  if (t->resources == nullptr) return true;
  t->resources->flags &= ~0x10u;
  const int32_t x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int32_t x1 = std::min(x + width, t->width), y1 = std::min(y + height, t->height);
  if (x1 <= x0 || y1 <= y0) return true;
  const size_t b = static_cast<size_t>(bw::BytesPerPixel(t->format));
  const size_t row = static_cast<size_t>(x1 - x0) * b;
  std::vector<uint8_t> block(row * static_cast<size_t>(y1 - y0));
  for (int32_t r = y0; r < y1; ++r)
    std::memcpy(block.data() + static_cast<size_t>(r - y0) * row,
                t->pixelBlock + (static_cast<size_t>(r) * t->width + x0) * b, row);
  bw::GlTexture_Upload(t->resources->texture, t->format, 0, x0, y0, x1 - x0, y1 - y0,
                       block.data(), static_cast<int32_t>(block.size()));
  return true;
}

void EnsureDeviceTexture(GPUTexture* t, bool resolve, int32_t mipMode, const void* pixels, int32_t width,
                         int32_t height) {
  if (t == nullptr) return;
  if (resolve) bw::Graphics_GpuTextureResolve(t);
  bool rebuild = t->resources == nullptr;
  if (mipMode == 0 && (t->flags & 0x20u)) rebuild = true;
  if (mipMode == 2 && ((t->flags & 0x30u) == 0x10u ||
                       (!(t->flags & 0x10u) && !(t->flags & 0x400u) && (t->flags & 0x20u))))
    rebuild = true;
  if (!rebuild) return;
  bw::ReleaseResources(t);
  if (mipMode == 0 || mipMode == 2) t->flags &= ~0x20u;
  Graphics_SetupD3DTexture(t, mipMode, pixels, width, height);
}

void PrepareTexture(GPUTexture* t) { EnsureDeviceTexture(t, true, bw::S().mipMode, nullptr, 0, 0); }

void PrepareTextureFromPixels(GPUTexture* t, const void* pixels, int32_t width, int32_t height) {
  if (t != nullptr && pixels != nullptr)
    EnsureDeviceTexture(t, true, bw::S().mipMode, pixels, width, height);
}

void ReleaseDeviceResources(GPUTexture* t) {
  if (t != nullptr) bw::ReleaseResources(t);
}

void FlushTexture(GPUTexture* t) {
  if (t == nullptr) return;
  bw::Graphics_BatchFlushTexture(t);
  bw::ForgetTarget(t, true);
  // A stage still naming it would take the next bind of the same texture for one already made
  // and sample the released device texture: the stage goes back to the default texture instead.
  bw::GpuTextureState& s = bw::S();
  for (int32_t stage = 0; stage < bw::kGpuTextureStages; ++stage)
    if (s.stage[stage] == t) BindStageTexture(stage, nullptr, false);
  bw::ReleaseResources(t);
}

void FreeTexture(GPUTexture* t) {
  if (t == nullptr || !bw::InList(t)) return;
  bw::Graphics_BatchFlushTexture(t);
  bw::GpuTextureState& s = bw::S();
  for (int32_t l = 0; l <= s.level && t != s.frameTarget; ++l)
    for (GPUTexture* c : s.levels[l].colour)
      if (c == t) {
        bw::Runtime_ReportError(
            "Cannot free this surface - call surface_reset_target before calling surface_free\n");
        return;
      }
  bw::ForgetTarget(t, true);
  for (int32_t stage = 0; stage < bw::kGpuTextureStages; ++stage)
    if (s.stage[stage] == t) BindStageTexture(stage, nullptr, false);
  bw::Graphics_RenderStates().ForgetTexture(t);
  bw::ReleaseResources(t);
  if (t->sourceData != nullptr && t->ownsSource)
    std::free(const_cast<uint8_t*>(t->sourceData));
  std::free(t->pixelBlock);
  (t->previous != nullptr ? t->previous->next : s.first) = t->next;
  if (t->next != nullptr) t->next->previous = t->previous;
  s.live.erase(t);
  if (s.defaultTexture == t) s.defaultTexture = nullptr;
  if (s.frameTarget == t) s.frameTarget = nullptr;
  if (s.waitingDepth == t) s.waitingDepth = nullptr;
  delete t;
}

bool PushRenderTarget() {
  bw::GpuTextureState& s = bw::S();
  if (s.level >= bw::kLevels - 1) return false;
  s.levels[s.level + 1] = s.levels[s.level];
  ++s.level;
  return true;
}

bool PopRenderTarget() {
  bw::Graphics_BatchFlush();
  bw::GpuTextureState& s = bw::S();
  if (s.level > 0) {
    s.levels[s.level] = bw::TargetLevel{};
    --s.level;
  }
  ApplyRenderTargets();
  return true;
}

bool SetRenderTarget(int32_t slot, GPUTexture* texture, GPUTexture* depth) {
  if (slot < 0 || slot > 3) return false;
  bw::Graphics_BatchFlush();
  bw::TargetLevel& l = bw::S().levels[bw::S().level];
  l.colour[slot] = texture;
  if (slot == 0) l.depth = depth;
  ApplyRenderTargets();
  return true;
}

}  // namespace bw::Graphics

namespace bw {
namespace {
void MakeFrameDepthBeforeWrite();

// Attaches the bound level's colour targets and its depth (or none while its depth waits);
// whether any target is offscreen.
bool BindLevelAttachments() {
  GpuTextureState& s = S();
  TargetLevel& l = s.levels[s.level];
  s.waitingDepth = nullptr;
  s.frameDepth = nullptr;
  s.frameDepthUnmade = false;
  bw::GlAttachment colour[4];
  bool any = false;
  for (int i = 0; i < 4; ++i) {
    GPUTexture* t = l.colour[i];
    if (t == nullptr) continue;
    if (t->resources == nullptr) Graphics_SetupD3DTexture(t, -1, nullptr, 0, 0);
    if (GPUTextureResources* r = t->resources) {
      if (r->flags & 0x2u) {
        colour[i] = {r->multisampled, true};
        r->flags |= 0x1u;
      } else {
        colour[i] = {r->texture, false};
      }
      any = any || colour[i].name != 0;
    }
    for (int32_t stage = 0; stage < kGpuTextureStages; ++stage)
      if (s.stage[stage] == t) Graphics::BindStageTexture(stage, nullptr, true);
  }
  bw::GlAttachment depth;
  const void* depthIdentity = nullptr;
  bool depthSeen = false;
  if (GPUTexture* d = l.depth; d != nullptr && d->resources == nullptr && s.depthOnDemand && l.colour[0] != nullptr) {
    s.waitingDepth = d;
  } else if (GPUTexture* d = l.depth) {
    if (d->resources == nullptr) {
      Graphics_SetupD3DTexture(d, -1, nullptr, 0, 0);
      Graphics_DepthOrderDepthMade();
    }
    if (GPUTextureResources* r = d->resources) {
      depthIdentity = r;
      depthSeen = true;
      if (r->flags & 0x2u) {
        depth = {r->multisampled, true};
        r->flags |= 0x1u;
      } else {
        depth = {r->texture, false};
      }
    }
  } else if (GPUTexture* c = l.colour[0]; c != nullptr && c == s.frameTarget && c->resources != nullptr) {
    // The frame is drawn with a depth buffer of its own, with the frame's samples.
    GPUTextureResources* r = c->resources;
    if (r->depthBuffer == 0 && s.depthOnDemand) {
      // Named by its target already, so that the clears kept for it and the depth order know
      // it as the buffer it becomes (see Graphics_MakeBoundDepth).
      s.frameDepthUnmade = true;
      depthIdentity = r;
    } else {
      if (r->depthBuffer == 0) {
        r->depthBuffer = bw::GlRenderbuffer_Create(8, r->width, r->height, c->sampleCount);
        Graphics_DepthOrderDepthMade();
      }
      depth = {r->depthBuffer, true};
      if (depth.name != 0) depthIdentity = r;
    }
    s.frameDepth = depthIdentity;
  }
  Graphics_DepthOrderBeforeBinding(depthIdentity);
  bw::GlRenderTargets_Apply(colour, depth);
  Graphics_DepthOrderDepthBound(depthIdentity, depthSeen);
  // The software device fills a quad into a target without depth by another path, whose linear
  // filtering rounds otherwise: every pixel of the frame is drawn with its depth buffer attached.
  bw::GlDevice_SetBeforeWriteAttach(s.frameDepthUnmade ? &MakeFrameDepthBeforeWrite : nullptr);
  return any || depth.name != 0;
}
}  // namespace
}  // namespace bw

namespace bw::Graphics {

void ApplyRenderTargets() {
  bw::GpuTextureState& s = bw::S();
  bw::TargetLevel& l = s.levels[s.level];
  s.waitingDepth = nullptr;
  if (bw::Graphics_FrameOnWindow() && bw::Graphics_RenderTargetFrameAlone()) {
    // The frame alone, on the back buffer, whose depth buffer stands for the frame's own (or,
    // for a frame moved there, is one of its own).
    const void* depthIdentity = s.frameOnWindow ? static_cast<const void*>(s.frameTarget->resources)
                                                : bw::MovedFrameDepthIdentity();
    bw::Graphics_DepthOrderBeforeBinding(depthIdentity);
    bw::GlRenderTargets_Apply(bw::kNoAttachments, {});
    bw::Graphics_DepthOrderDepthBound(depthIdentity, false);
    s.frameDepth = depthIdentity;
    s.frameDepthUnmade = false;
    bw::GlDevice_SetBeforeWriteAttach(nullptr);
    bw::Graphics_DeviceTargetChanged(false, true, s.frameTarget->width, s.frameTarget->height);
    bw::PortTargetBound(nullptr);
    return;
  }
  const bool offscreen = bw::BindLevelAttachments();
  if (bw::Graphics_GpuTextureHooks().noRasterTargetBound != nullptr)
    bw::Graphics_GpuTextureHooks().noRasterTargetBound(l.colour[0], l.depth);
  // Drawing, viewport and scissor follow the target's row order and size.
  const GPUTexture* sized = l.colour[0] != nullptr ? l.colour[0] : l.depth;
  bw::Graphics_DeviceTargetChanged(offscreen, bw::Graphics_FrameOnWindow(), sized != nullptr ? sized->width : 0,
                           sized != nullptr ? sized->height : 0);
  bw::PortTargetBound(l.colour[0]);
}

void SetTexture(int32_t stage, GPUTexture* texture) { BindStageTexture(stage, texture, false); }

void BindStageTexture(int32_t stage, GPUTexture* texture, bool force) {
  bw::GpuTextureState& s = bw::S();
  if (stage < 0 || stage >= bw::kGpuTextureStages) return;
  bw::Graphics_GpuTextureNeedTexels(texture);
  if (!force) {
    if (s.stage[stage] == texture && texture != nullptr) return;
    if (s.level > 0 && texture != nullptr) {
      const bw::TargetLevel& l = s.levels[s.level];
      if (l.depth == texture) {
        bw::Value_MainConsolePrintf("Trying to set texture that is also bound as depth buffer - bailing...\n");
        return;
      }
      for (const GPUTexture* c : l.colour)
        if (c == texture) {
          bw::Value_MainConsolePrintf("Trying to set texture that is also bound as surface - bailing...\n");
          return;
        }
    }
  }
  // The state stack keeps the stage's texture whether or not a device is there to bind it.
  bw::Graphics_RenderStates().SetStageTexture(stage, texture);
  if (!bw::GlContext_Current()) return;
  if (texture != nullptr) {
    s.stage[stage] = texture;
    // Textures are built with the mip setting the stage is about to sample with.
    s.mipMode = bw::Graphics_RenderStates().GetSamplerState(stage, kSsMipEnable);
    EnsureDeviceTexture(texture, true, s.mipMode, nullptr, 0, 0);
    if (texture->resources != nullptr) {
      bw::GlTexture_Bind(stage, texture->resources->texture, texture->resources->levels);
      bw::Graphics_SetStageMipmapped(stage, texture->resources->levels > 1);
    } else {
      s.stage[stage] = nullptr;
      texture = nullptr;
    }
  }
  if (texture == nullptr) {
    s.stage[stage] = nullptr;
    GPUTexture* d = s.defaultTexture;
    if (d != nullptr) EnsureDeviceTexture(d, true, -1, nullptr, 0, 0);
    bw::GlTexture_Bind(stage, d != nullptr && d->resources ? d->resources->texture : 0, 1);
    bw::Graphics_SetStageMipmapped(stage, false);
  }
  bw::Graphics_SetStageBound(stage, texture != nullptr);
  ++s.swaps;
}

void RebindStageTextures() {
  if (!bw::GlContext_Current()) return;
  for (int32_t stage = 0; stage < bw::kGpuTextureStages; ++stage) BindStageTexture(stage, nullptr, true);
}

void CreateDefaultTexture() {
  const int32_t n = std::min(bw::S().maxTextureSize, 16);
  GPUTexture* t = CreateTexture(n, n, 0, 0, 6);
  std::vector<uint8_t> white(16 * 16 * 4, 0xFF);
  CopySurface(t, 16, 16, white.data(), static_cast<int32_t>(white.size()), 6);
  bw::S().defaultTexture = t;
}

void FreeDefaultTextures() {
  if (GPUTexture* t = bw::S().defaultTexture) FreeTexture(t);
  if (GPUTexture* t = bw::S().frameTarget) FreeTexture(t);
  bw::S().defaultTexture = nullptr;
  bw::S().frameTarget = nullptr;
  bw::S().frameOnWindow = false;
  bw::ForgetFrameDepthWaits();
  bw::FrameTargetMade();
}

void RecreateDefaultTextures() {
  FreeDefaultTextures();
  CreateDefaultTexture();
  CreateFrameTarget();
}

void SetMaxTextureSize() {
  const int32_t size = bw::GlTexture_MaxSize();
  bw::S().maxTextureSize = size <= 0 ? 2048 : std::min(size, bw::kMaxDimension);
}

namespace {

// Where the back buffer is what the frame target would be (same bits, a picture kept from swap
// to swap) and the frame has no samples to resolve, the frame is drawn there: the present then
// has nothing to copy. The frame's pixels and what reads them are the same either way.
bool FrameGoesOnWindow(const GPUTexture* t) {
  return t->resources != nullptr && (t->resources->flags & 0x2u) == 0 && bw::Graphics_FrameOnWindowAllowed() &&
         bw::GlDevice_CanTurnWindowOrigin() && bw::Window_BackBufferHoldsFrames();
}

void DrawableSize(int32_t* w, int32_t* h) {
  *w = *h = 0;
  bw::PlatformWindow_GetDrawableSize(w, h);
  *w = std::max(*w, 1);
  *h = std::max(*h, 1);
}

}  // namespace

void CreateFrameTarget() {
  int32_t w = 0, h = 0;
  DrawableSize(&w, &h);
  GPUTexture* t = CreateTexture(w, h, 1, 0x46, 6);
  t->flags |= 0x800u;
  Graphics_SetupD3DTexture(t, -1, nullptr, 0, 0);
  bw::S().frameTarget = t;
  bw::S().frameTargetSamples = bw::Graphics_DisplayGetState().antialias;
  bw::S().frameOnWindow = FrameGoesOnWindow(t);
  if (bw::S().frameOnWindow) bw::Graphics_DepthOrderDepthMade();
  bw::ForgetFrameDepthWaits();
  bw::FrameTargetMade();
}

void RecreateFrameTarget() {
  if (GPUTexture* t = bw::S().frameTarget) FreeTexture(t);
  bw::S().frameTarget = nullptr;
  CreateFrameTarget();
}

}  // namespace bw::Graphics

namespace bw {

bool Graphics_FitFrameTarget() {
  GpuTextureState& s = S();
  GPUTexture* t = s.frameTarget;
  int32_t w = 0, h = 0;
  Graphics::DrawableSize(&w, &h);
  if (t == nullptr || t->resources == nullptr || t->width != w || t->height != h ||
      s.frameTargetSamples != Graphics_DisplayGetState().antialias || Graphics::FrameGoesOnWindow(t) != s.frameOnWindow) {
    Graphics::RecreateFrameTarget();
    return false;
  }
  // The same target: whether a frame may move onto the window is known anew, as after a new one.
  FrameTargetMade();
  return true;
}

const char* Graphics_FormatName(int32_t format) {
  switch (format) {
    case 6: return "surface_rgba8unorm";
    case 9: return "surface_r16float";
    case 10: return "surface_r32float";
    case 11: return "surface_rgba4unorm";
    case 12: return "surface_r8unorm";
    case 13: return "surface_rg8unorm";
    case 14: return "surface_rgba16float";
    case 15: return "surface_rgba32float";
    default: return "surface_unknown";
  }
}

// The clear a depth buffer waited for, made on the one now bound (the colour left alone).
static void ClearBoundDepth(uint32_t cleared, float depth, int32_t stencil) {
  const float none[4] = {0, 0, 0, 0};
  D3DState_Save();
  bw::GlDevice_Clear(cleared, none, depth, stencil);
  D3DState_Restore();
  bw::Graphics_DirtyFlags() |= kDirtyDepthStencil;
  if (cleared & 2) Graphics_DepthOrderDepthCleared(depth);
}

// The bound frame target's own depth buffer made and attached in place, as its bind would have
// made it; false when it was made already or is not the one bound.
static bool MakeBoundFrameDepth() {
  GPUTextureResources* r = BoundFrameDepthUnmade();
  if (r == nullptr) return false;
  r->depthBuffer = bw::GlRenderbuffer_Create(8, r->width, r->height, S().frameTarget->sampleCount);
  Graphics_DepthOrderDepthMade();
  // Attached in place. The clear of the frame's colour kept until its first write (see
  // frame_on_window.h) waits on the framebuffer the target is bound through, which this changes.
  bw::GlDevice_RebindKeepingBeforeWrite([] { BindLevelAttachments(); });
  return r->depthBuffer != 0;
}


namespace {
// Ahead of the first draw through the frame target bound without its depth buffer (or through a
// framebuffer of that name since): the buffer is made, once.
void MakeFrameDepthBeforeWrite() {
  bw::GlDevice_SetBeforeWriteAttach(nullptr);
  MakeBoundFrameDepth();
}
}  // namespace

bool Graphics_MakeBoundDepth() {
  if (Graphics_GpuTextureHooks().boundDepthNeeded != nullptr) Graphics_GpuTextureHooks().boundDepthNeeded();
  GpuTextureState& s = S();
  const bool frameDepthMade = MakeBoundFrameDepth();
  if (GpuTextureState::FrameDepthWait* w = BoundFrameDepthWait()) {
    const uint32_t cleared = w->flags;
    w->flags = 0;
    ClearBoundDepth(cleared, w->value, w->stencil);
    return true;
  }
  if (frameDepthMade) return true;
  GPUTexture* d = s.waitingDepth;
  if (d == nullptr) return false;
  const uint32_t cleared = d->pendingClear;
  d->pendingClear = 0;
  Graphics_SetupD3DTexture(d, -1, nullptr, 0, 0);
  Graphics_DepthOrderDepthMade();
  // Attached in place: the target stays the one bound, of the same size, mid-draw.
  BindLevelAttachments();
  if (d->resources == nullptr) return false;
  if (cleared != 0) ClearBoundDepth(cleared, d->pendingDepth, d->pendingStencil);
  return true;
}

bool Graphics_BoundDepthWaits() {
  return S().waitingDepth != nullptr || BoundFrameDepthWait() != nullptr || BoundFrameDepthUnmade() != nullptr;
}

bool Graphics_WaitingDepthTakesOrders() {
  if (const GpuTextureState::FrameDepthWait* w = BoundFrameDepthWait())
    return Graphics_DepthOrderEnabled() && (w->flags & 2u) && w->value >= 1.0f;
  const GPUTexture* d = S().waitingDepth;
  return d != nullptr && Graphics_DepthOrderEnabled() && (d->pendingClear & 2u) && d->pendingDepth >= 1.0f;
}

uint32_t Graphics_KeepWaitingDepthClear(uint32_t flags, float depth, int32_t stencil) {
  GpuTextureState& s = S();
  if (bool (*keep)(uint32_t, float, int32_t) = Graphics_GpuTextureHooks().keepMovedFrameDepthClear;
      (flags & 6u) != 0 && keep != nullptr && keep(flags, depth, stencil))
    flags &= ~6u;
  if ((flags & 6u) != 0 && s.frameDepth != nullptr) {
    // A wait already kept takes every later clear (one sent now would be undone by it).
    GpuTextureState::FrameDepthWait* w = BoundFrameDepthWait();
    for (GpuTextureState::FrameDepthWait& free : s.frameDepthWaits)
      if (w == nullptr && s.depthOnDemand && free.flags == 0) w = &free;
    if (w != nullptr) {
      // A clear of one of depth and stencil alone leaves the other as it was: kept only when
      // the other is kept too, or the buffer's whole content is then known.
      const bool known = w->flags != 0 ? (((w->flags | flags) & 6u) == 6u) : ((flags & 6u) == 6u);
      if (known) {
        w->depth = s.frameDepth;
        w->flags = 6u;
        if (flags & 2u) w->value = depth;
        if (flags & 4u) w->stencil = stencil;
        return flags & ~6u;
      }
    }
  }
  // A clear that is sent needs the frame's buffer there to land in.
  if ((flags & 6u) != 0) MakeBoundFrameDepth();
  GPUTexture* d = s.waitingDepth;
  if (d == nullptr || (flags & 6u) == 0) return flags;
  d->pendingClear |= flags & 6u;
  if (flags & 2u) d->pendingDepth = depth;
  if (flags & 4u) d->pendingStencil = stencil;
  return flags & ~6u;
}

bool& Graphics_DepthOnDemand() { return S().depthOnDemand; }

}  // namespace bw

void bw::GR_Texture_FlushAll(bool all) {
  for (GPUTexture* t = bw::S().first; t != nullptr; t = t->next)
    if (all || !(t->flags & 0x100u)) Graphics::FlushTexture(t);
}

bool bw::GR_Surface_FormatSupported(int32_t format) {
  if (!bw::GlContext_Current()) {
    return format == 6 || format == 9 || format == 10 || format == 12 || format == 13 ||
           format == 14 || format == 15;
  }
  // Every colour format the table maps is renderable and blendable on an OpenGL 3.3 device.
  return format == 6 || (format >= 9 && format <= 15);
}

namespace bw {
int32_t& Graphics_MaxTextureSize() { return S().maxTextureSize; }
int32_t& Graphics_MipMode() { return S().mipMode; }
int32_t Graphics_RenderTargetLevel() { return S().level; }
GPUTexture* Graphics_RenderTargetColour(int32_t level, int32_t slot) {
  if (level < 0 || level >= kLevels || slot < 0 || slot > 3) return nullptr;
  return S().levels[level].colour[slot];
}
GPUTexture* Graphics_StageTexture(int32_t stage) {
  return stage >= 0 && stage < kGpuTextureStages ? S().stage[stage] : nullptr;
}
void Graphics_ForEachTexture(void (*visit)(const GPUTexture& texture, void* context), void* context) {
  for (const GPUTexture* t : S().live) visit(*t, context);
}
bool Graphics_RenderTargetDepthAttached() {
  const GpuTextureState& s = S();
  if (s.frameDepth != nullptr) return true;
  const GPUTexture* d = s.levels[s.level].depth;
  return d != nullptr && d->resources != nullptr && s.waitingDepth != d;
}
GPUTexture* Graphics_DefaultTexture() { return S().defaultTexture; }
GPUTexture* Graphics_FrameTarget() { return S().frameTarget; }
bool Graphics_FrameOnWindow() {
  return S().frameOnWindow || (Graphics_GpuTextureHooks().frameMoved != nullptr && Graphics_GpuTextureHooks().frameMoved());
}

GpuTextureHooks& Graphics_GpuTextureHooks() {
  static GpuTextureHooks hooks;
  return hooks;
}
const GPUTexture*& Graphics_GpuTextureWaitingTarget() {
  static const GPUTexture* waiting = nullptr;
  return waiting;
}
void Graphics_GpuTextureNeedBoundTexels() {
  const GPUTexture* waiting = Graphics_GpuTextureWaitingTarget();
  if (waiting == nullptr || Graphics_GpuTextureHooks().waitingTargetNeeded == nullptr) return;
  const GpuTextureState& s = S();
  for (const GPUTexture* c : s.levels[s.level].colour)
    if (c == waiting) return Graphics_GpuTextureHooks().waitingTargetNeeded(false);
}
bool Graphics_RenderTargetFrameAlone() {
  const GpuTextureState& s = S();
  const TargetLevel& l = s.levels[s.level];
  return l.colour[0] != nullptr && l.colour[0] == s.frameTarget && l.colour[1] == nullptr && l.colour[2] == nullptr &&
         l.colour[3] == nullptr && l.depth == nullptr;
}
bool& Graphics_FrameOnWindowAllowed() {
  static bool allowed = true;
  return allowed;
}

void Graphics_GpuTextureResolve(GPUTexture* t) {
  if (t == nullptr || t->resources == nullptr) return;
  GPUTextureResources* r = t->resources;
  if ((r->flags & 0x3u) != 0x3u) return;
  bw::Graphics_BatchFlush();
  GlRenderbuffer_Resolve(r->multisampled, r->texture, (t->flags & 0x200u) != 0, r->width, r->height);
  // A target still bound keeps gathering samples: it is resolved again when next read.
  const TargetLevel& l = S().levels[S().level];
  bool bound = l.depth == t;
  for (const GPUTexture* c : l.colour) bound = bound || c == t;
  if (!bound) r->flags &= ~0x1u;
}
int32_t Graphics_TextureSwaps() { return S().swaps; }
GPUTexture* Graphics_GPUTextureFirst() { return S().first; }

namespace {
// A pop of the render states binds its stage textures here (render_state_manager.h).
[[maybe_unused]] const bool g_renderStateHooksFilled = [] {
  Graphics_RenderStateHooks().bindTexture = &Graphics::SetTexture;
  return true;
}();
}  // namespace

namespace {

// A colour texture whose pixels are its device storage's alone.
bool StorageAlone(const GPUTexture* t) {
  const GPUTextureResources* r = t != nullptr ? t->resources : nullptr;
  return r != nullptr && r->texture != 0 && (r->flags & 0x3u) == 0 && r->multisampled == 0 && r->depthBuffer == 0 &&
         r->levels == 1 && t->mipLevels <= 1 && t->sampleCount == 1 && (t->flags & 0xA20u) == 0 &&
         t->pixelBlock == nullptr && t->sourceData == nullptr;
}

}  // namespace

bool Graphics_TradeStorage(GPUTexture* a, GPUTexture* b) {
  if (a == b || !StorageAlone(a) || !StorageAlone(b)) return false;
  const GPUTextureResources& ra = *a->resources;
  const GPUTextureResources& rb = *b->resources;
  if (a->format != b->format || a->width != b->width || a->height != b->height || ra.width != rb.width ||
      ra.height != rb.height || ra.deviceFormat != rb.deviceFormat)
    return false;
  // Batches drawn with either go out with the storage they were drawn with.
  bw::Graphics_BatchFlush();
  std::swap(a->resources, b->resources);
  GpuTextureState& s = S();
  // A stage showing either would keep sampling the other's pixels.
  for (int32_t stage = 0; stage < kGpuTextureStages; ++stage)
    if (s.stage[stage] == a || s.stage[stage] == b) Graphics::BindStageTexture(stage, nullptr, true);
  const TargetLevel& l = s.levels[s.level];
  for (const GPUTexture* c : l.colour)
    if (c != nullptr && (c == a || c == b)) {
      Graphics::ApplyRenderTargets();
      break;
    }
  return true;
}

}  // namespace bw
