/*
 * Copies texels between device textures and memory, draws a region of one texture into another,
 * and writes pixels to a PNG file. Draws wait in a batch, so the texture functions call FlushBatch
 * before they touch the device; otherwise a queued draw would land after the read or write it
 * should precede. ReadTextureRegion and WriteTextureRegion accept rectangles that reach outside
 * the texture and cut them with ClipRect, while Graphics_ReadTextureRegionInto refuses them.
 */
#include "runner/graphics/surface_readback.h"

#include <algorithm>
#include <cstring>

#include "platform/gl_texture.h"
#include "runner/graphics/device_rects.h"
#include "runner/graphics/depth_order.h"
#include "runner/graphics/frame_no_raster.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/image_decode.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/target_mirror.h"
#include "runner/graphics/textured_quads.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/io/buffer.h"
#include "runner/io/file_handles.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

// The part of a rectangle that lies on a texture: its corner there and its size. When empty is
// set, cw or ch may be zero or negative and must not be used as a size.
struct Clip {
  int32_t x0, y0, cw, ch;
  bool empty;
};

// For a texture 5 wide, x = -3 and w = 10 leave 7 texels from column 0, cut to 5; x = 4 leaves 1.
// The sum x + w is formed only for a negative x, so a positive w cannot make it overflow.
Clip ClipRect(const GPUTexture& t, int32_t x, int32_t y, int32_t w, int32_t h) {
  Clip c;
  c.x0 = std::max(x, 0);
  c.y0 = std::max(y, 0);
  c.cw = std::min(x < 0 ? x + w : w, t.width - c.x0);
  c.ch = std::min(y < 0 ? y + h : h, t.height - c.y0);
  c.empty = c.cw <= 0 || c.ch <= 0;
  return c;
}

// Must return true before a caller uses t->resources->texture, since this is where both the
// pointer and the name are checked.
bool Unpacked(GPUTexture* t) {
  // A picture waiting for its target is put in before its texels are read or written.
  bw::Graphics_GpuTextureNeedTexels(t);
  Graphics::EnsureDeviceTexture(t, true, -1, nullptr, 0, 0);
  return t->resources != nullptr && t->resources->texture != 0;
}

// The sink given to the PNG writer; handle is the LoadSaveFile that write_png_file opened.
void PngToFile(void* handle, const uint8_t* data, size_t length) {
  LoadSave_fwrite(data, 1, static_cast<int32_t>(length), static_cast<LoadSaveFile*>(handle));
}

}  // namespace
}  // namespace bw

namespace bw::Graphics {

// The destination only supplies the size of the 2D view, so that x and y count its pixels; it is
// not bound here and must already be the current target. The first flush draws what was queued
// under the old matrices.
void DrawCopyRegion(GPUTexture* destination, float x, float y, GPUTexture* source, float left,
                        float top, float width, float height) {
  if (destination == nullptr || source == nullptr || source->width <= 0 || source->height <= 0)
    return;
  FlushBatch();
  Matrix4 view, projection, world;
  GetMatrix(kMatrixView, &view);
  GetMatrix(kMatrixProjection, &projection);
  GetMatrix(kMatrixWorld, &world);
  GR_SetView2D(0, 0, static_cast<float>(destination->width),
                     static_cast<float>(destination->height), 0);
  const float sw = static_cast<float>(source->width), sh = static_cast<float>(source->height);
  // Texture coordinates are fractions of the source: left = 32 in a source 128 wide gives 0.25.
  // The size check at the top keeps these divisions from dividing by zero.
  GR_Texture_DrawQuad(source, x, y, x + width, y, x + width, y + height, x, y + height, left / sw,
                           top / sh, (left + width) / sw, (top + height) / sh, 0xFFFFFFFFu, 0xFFFFFFFFu,
                           0xFFFFFFFFu, 0xFFFFFFFFu);
  // The quad must be drawn while the 2D view is still set, so the flush comes before the matrices
  // are put back.
  FlushBatch();
  SetMatrix(kMatrixView, &view);
  SetMatrix(kMatrixProjection, &projection);
  SetMatrix(kMatrixWorld, &world);
  const bw::DeviceRect r = bw::Graphics_LastViewport();
  bw::Graphics_DeviceSetViewport(r.x, r.y, r.w, r.h, 0.0f, 1.0f);
  Graphics_SetScissor(r.x, r.y, r.w, r.h);
}


// Returns w * h texels without gaps between rows, zero where the rectangle lies off the texture,
// or an empty vector when nothing could be read.
std::vector<uint8_t> ReadTextureRegion(GPUTexture* t, int32_t x, int32_t y, int32_t w, int32_t h) {
  FlushBatch();
  // A script's rectangle may be any size; one wider or taller than any texture could be is not
  // read (its block alone could exhaust memory).
  const int32_t largest = bw::Graphics_MaxTextureSize();
  if (t == nullptr || w <= 0 || h <= 0 || w > largest || h > largest) return {};
  if (bw::Graphics_FrameNoRasterRefusesRead(t, "the frame")) return {};
  const bw::Clip c = bw::ClipRect(*t, x, y, w, h);
  if (c.empty || !bw::Unpacked(t)) return {};
  const size_t b = static_cast<size_t>(bw::Surface_FormatBytesPerPixel(t->format));
  if (c.x0 == x && c.y0 == y && c.cw == w && c.ch == h) {
    // Wholly on the texture (the usual request): read straight into the block.
    std::vector<uint8_t> block(static_cast<size_t>(w) * h * b);
    if (!bw::GlTexture_Read(t->resources->texture, t->format, x, y, w, h, block.data())) return {};
    return block;
  }
  std::vector<uint8_t> inside(static_cast<size_t>(c.cw) * c.ch * b);
  if (!bw::GlTexture_Read(t->resources->texture, t->format, c.x0, c.y0, c.cw, c.ch, inside.data()))
    return {};
  std::vector<uint8_t> block(static_cast<size_t>(w) * h * b, 0);
  // With x = -2 and y = -1, the first row read goes to row 1 of the block, starting 2 texels in.
  const size_t dx = static_cast<size_t>(x < 0 ? -x : 0), dy = static_cast<size_t>(y < 0 ? -y : 0);
  for (int32_t i = 0; i < c.ch; ++i)
    std::memcpy(block.data() + ((i + dy) * static_cast<size_t>(w) + dx) * b,
                inside.data() + static_cast<size_t>(i) * c.cw * b, static_cast<size_t>(c.cw) * b);
  return block;
}

std::vector<uint8_t> ReadTextureRect(GPUTexture* t, int32_t x, int32_t y, int32_t w, int32_t h) {
  return ReadTextureRegion(t, x, y, w, h);
}

// Gives one float from 0 to 1 per texel, or an empty vector on failure; a multisampled texture
// counts as one.
std::vector<float> ReadDepthTexture(GPUTexture* t) {
  if (t == nullptr || t->sampleCount > 1) return {};
  if (bw::Graphics_FrameNoRasterRefusesRead(t, "the frame's depth")) return {};
  FlushBatch();
  bw::Graphics_DepthOrderSettle();
  if (!bw::Unpacked(t)) return {};
  std::vector<uint32_t> words(static_cast<size_t>(t->width) * t->height);
  if (!bw::GlTexture_Read(t->resources->texture, 8, 0, 0, t->width, t->height, words.data()))
    return {};
  // The low 24 bits of a word are the depth and the top 8 the stencil, which is masked off.
  // 0xFFFFFF becomes exactly 1.0.
  std::vector<float> out(words.size());
  for (size_t i = 0; i < words.size(); ++i)
    out[i] = static_cast<float>((words[i] & 0xFFFFFFu) / 16777215.0);
  return out;
}

bool WriteDepthTexture(const float* depths, GPUTexture* t) {
  if (depths == nullptr || t == nullptr || t->sampleCount > 1) return false;
  FlushBatch();
  bw::Graphics_DepthOrderDepthMade();
  if (!bw::Unpacked(t)) return false;
  std::vector<uint32_t> words(static_cast<size_t>(t->width) * t->height);
  // The stencil byte keeps what the texture holds now.
  if (!bw::GlTexture_Read(t->resources->texture, 8, 0, 0, t->width, t->height, words.data()))
    return false;
  for (size_t i = 0; i < words.size(); ++i) {
    // Clamped because a depth above 1 would spill into the stencil byte: 1.5 * 16777215 needs more
    // than 24 bits.
    const float d = std::clamp(depths[i], 0.0f, 1.0f);
    words[i] = (words[i] & 0xFF000000u) | static_cast<uint32_t>(d * 16777215.0);
  }
  bw::GlTexture_WriteDepth(t->resources->texture, t->width, t->height, words.data());
  return true;
}

// The source must hold all w * h texels, packed row after row, even when part of the rectangle is
// off the texture; that part is skipped.
void WriteTextureRegion(const void* pixels, GPUTexture* t, int32_t x, int32_t y, int32_t w,
                        int32_t h) {
  FlushBatch();
  if (pixels == nullptr || t == nullptr || w <= 0 || h <= 0) return;
  const bw::Clip c = bw::ClipRect(*t, x, y, w, h);
  if (c.empty || !bw::Unpacked(t)) return;
  const size_t b = static_cast<size_t>(bw::Surface_FormatBytesPerPixel(t->format));
  const auto* src = static_cast<const uint8_t*>(pixels);
  const uint32_t name = t->resources->texture;
  if (x >= 0 && y >= 0 && c.cw == w && c.ch == h) {
    bw::GlTexture_Upload(name, t->format, 0, x, y, w, h, src, static_cast<int32_t>(w * h * b));
    return;
  }
  const size_t dx = static_cast<size_t>(x < 0 ? -x : 0), dy = static_cast<size_t>(y < 0 ? -y : 0);
  // Source rows are w texels apart but only cw of them are wanted, so the rows go up one at a
  // time. With x = -2 and y = -1 the first starts at texel w + 2.
  for (int32_t r = c.y0; r < c.y0 + c.ch; ++r)
    bw::GlTexture_Upload(name, t->format, 0, c.x0, r, c.cw, 1,
                         src + ((static_cast<size_t>(r - c.y0) + dy) * w + dx) * b,
                         static_cast<int32_t>(c.cw * b));
}

}  // namespace bw::Graphics

namespace bw {

// Needs room for w * h texels at out. The bounds are tested as w > width - x, since x + w could
// overflow for a huge w. The mirror is asked first, and the device texture is read when it does
// not answer.
bool Graphics_ReadTextureRegionInto(GPUTexture* t, int32_t x, int32_t y, int32_t w, int32_t h, void* out) {
  Graphics::FlushBatch();
  if (t == nullptr || out == nullptr || w <= 0 || h <= 0 || x < 0 || y < 0 || w > t->width - x ||
      h > t->height - y || !Unpacked(t))
    return false;
  if (Graphics_FrameNoRasterRefusesRead(t, "the frame")) return false;
  if (Graphics_TargetMirrorRead(t, x, y, w, h, out)) return true;
  return bw::GlTexture_Read(t->resources->texture, t->format, x, y, w, h, out);
}

}  // namespace bw

// Returns 1 on success and 0 otherwise. The resolved path serves to create the parent directory,
// which opening a file for writing does not do; the open itself is given the name.
int bw::write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height) {
  if (name == nullptr || pixels == nullptr || width <= 0 || height <= 0) return 0;
  char path[2048];
  if (bw::LoadSave_ResolveSavePath(path, sizeof path, name) != 0 || path[0] == '\0') return 0;
  bw::File_CreateParentDirectory(path);
  LoadSaveFile* handle = bw::LoadSave_fopen(name, "wb");
  if (handle == nullptr) return 0;
  int stage = 0;
  int ok = bw::Graphics_PngWriteRgba(pixels, width, height, false, bw::PngToFile, handle, &stage) ? 1 : 0;
  if (ok == 0) {
    static const char* const kStages[] = {
        "[write_png_file] Error during init_io\n", "[write_png_file] Error during init_io\n",
        "[write_png_file] Error during writing header\n", "[write_png_file] Error during writing bytes",
        "[write_png_file] Error during end of write"};
    // The two named codes are handled first; any other value of stage is used as an index into the
    // five texts.
    if (stage == bw::kPngNotMade) bw::Value_MainConsolePrintf("[write_png_file] png_create_write_struct failed\n");
    else if (stage == bw::kPngInfoNotMade) bw::Value_MainConsolePrintf("[write_png_file] png_create_info_struct failed\n");
    else bw::Value_MainConsolePrintf("%s", kStages[stage]);
  }
  // The file is closed after a failed write too. A failed close also counts as failure, since
  // buffered bytes may reach the disk only then.
  if (!bw::LoadSave_fclose(handle)) ok = 0;
  return ok;
}

