#include "runner/graphics/embedded_images.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runner/graphics/debug_text_font.h"
#include "runner/graphics/bitmap32.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/image_decode.h"
#include "runner/base/game_data_view.h"

namespace bw {
namespace {

struct EmbeddedImagesState {
  std::vector<EmbeddedImage> list;
  const uint8_t* table = nullptr;
  size_t span = 0;
  // The built-in table stands registered but is made at its first use.
  bool builtinPending = false;
};
EmbeddedImagesState& S() {
  static EmbeddedImagesState s;
  return s;
}

uint32_t EmbeddedImagesWord(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void EmbeddedImagesPut(std::vector<uint8_t>& out, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  out.insert(out.end(), b, b + 4);
}

// Alpha of image n at (x, y) of a 64 x 64 image: white shapes the particle system tints.
// Images 1 to 14 are the particle shapes 0 to 13 (pixel, disk, square, line, star, circle, ring,
// sphere, flare, spark, explosion, cloud, smoke, snow).
uint8_t ShapeAlpha(int n, int x, int y) {
  const double dx = x - 31.5, dy = y - 31.5, r = std::sqrt(dx * dx + dy * dy);
  // The angle only where a shape turns with it: the table is built at every start.
  auto angle = [&] { return std::atan2(dy, dx); };
  auto clamp = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 1 ? 255 : v * 255); };
  auto both = [](uint8_t p, uint8_t q) { return p > q ? p : q; };
  const double falloff = r < 32.0 ? 1.0 - r / 32.0 : 0.0;
  switch (n) {
    case 0:
    case 1: return (x >= 30 && x < 34 && y >= 30 && y < 34) ? 255 : 0;   // pixel
    case 2: return clamp((32.0 - r) / 2.0);                              // disk
    case 3: return 255;                                                  // square
    case 4: return clamp(1.0 - std::fabs(dy) / 2.0);                     // line
    case 5: return clamp((8.0 + 22.0 * std::pow(std::fabs(std::cos(2.5 * angle())), 4.0) - r) / 2.0);  // star
    case 6: return clamp(1.0 - std::fabs(r - 29.0) / 2.0);               // circle
    case 7: return clamp(1.0 - std::fabs(r - 22.0) / 8.0);               // ring
    case 8: return clamp(1.0 - (r / 32.0) * (r / 32.0));                 // sphere
    case 9: return clamp(falloff * falloff * (1.2 + std::cos(8.0 * angle())));  // flare
    case 10: return both(clamp(1.0 - std::fabs(dy) / 2.0 - r / 32.0), clamp(1.0 - std::fabs(dx) / 2.0 - r / 32.0));  // spark
    case 11: return clamp((1.0 - r / (22.0 + 8.0 * std::sin(7.0 * angle()))) * 1.5);  // explosion
    case 12: {                                                           // cloud: soft puffs
      const double puffs[4][3] = {{22, 36, 13}, {40, 32, 15}, {31, 22, 12}, {32, 42, 11}};
      double v = 0;
      for (const auto& p : puffs) {
        const double d = std::hypot(x - p[0], y - p[1]) / p[2];
        v = std::max(v, 1.0 - d * d);
      }
      return clamp(v * 0.9);
    }
    case 13: return clamp(0.6 * (1.0 - r / 32.0) * (0.7 + 0.3 * std::sin(3.0 * angle() + r * 0.3)));  // smoke
    case 14: {                                                           // snow: six arms
      const double arm = std::fabs(std::sin(3.0 * angle())) * r;
      return r < 30.0 ? clamp(1.0 - arm / 2.0) : 0;
    }
    default: return clamp(1.0 - r / 20.0);
  }
}

std::vector<uint8_t> RawBlock(int32_t w, int32_t h, int shape) {
  std::vector<uint8_t> out;
  out.reserve(16 + 4 * static_cast<size_t>(w) * static_cast<size_t>(h));
  for (const char c : {'R', 'A', 'W', ' '}) out.push_back(static_cast<uint8_t>(c));
  EmbeddedImagesPut(out, static_cast<uint32_t>(w));
  EmbeddedImagesPut(out, static_cast<uint32_t>(h));
  EmbeddedImagesPut(out, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      // Shape -1 is the debug-text font's image.
      const uint32_t px = shape < 0 ? Graphics_DebugTextFontGet().pixels[y * kDebugTextImageWidth + x]
                                    : (0x00FFFFFFu | uint32_t{ShapeAlpha(shape, x, y)} << 24);
      EmbeddedImagesPut(out, px);
    }
  return out;
}

std::vector<uint8_t> BuildTable() {
  std::vector<std::vector<uint8_t>> images;
  for (int i = 0; i < 15; ++i) images.push_back(RawBlock(64, 64, i));
  images.push_back(RawBlock(kDebugTextImageWidth, kDebugTextImageHeight, -1));
  CBitmap32 png(64, 64);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) png.Row(y)[x] = 0x00FFFFFFu | uint32_t{ShapeAlpha(15, x, y)} << 24;
  std::vector<uint8_t> bytes;
  Graphics_ImageEncodePng(png, &bytes);
  images.push_back(std::move(bytes));
  std::vector<uint8_t> table;
  EmbeddedImagesPut(table, static_cast<uint32_t>(images.size()));
  uint32_t offset = 4 + 8 * static_cast<uint32_t>(images.size());
  for (const auto& img : images) {
    EmbeddedImagesPut(table, static_cast<uint32_t>(img.size()));
    EmbeddedImagesPut(table, offset);
    offset += static_cast<uint32_t>(img.size());
  }
  for (const auto& img : images) table.insert(table.end(), img.begin(), img.end());
  return table;
}

}  // namespace

bool Graphics_EmbeddedTexturesLoadChunk(const bw::ChunkView& c) {
  if (c.BodyU32(0) != 1) return false;
  const uint32_t n = c.BodyU32(4);
  c.NeedInBody(8, uint64_t{n} * 8, "the embedded image list");
  std::vector<EmbeddedImage> list(n);
  for (uint32_t i = 0; i < n; ++i) {
    list[i].name = c.String(c.BodyU32(8 + 8 * i));
    const uint32_t entry = c.Record(c.BodyU32(12 + 8 * i), 22);
    list[i].entry = entry != 0 ? reinterpret_cast<const TexturePageEntry*>(c.Image() + entry) : nullptr;
  }
  S().list = std::move(list);
  return true;
}

}  // namespace bw

const EmbeddedImage* bw::EmbeddedTexture_Find(const char* name, bool substring) {
  if (name == nullptr) return nullptr;
  for (const EmbeddedImage& image : bw::S().list) {
    if (image.name == nullptr) continue;
    if (substring ? std::strstr(image.name, name) != nullptr : std::strcmp(image.name, name) == 0)
      return &image;
  }
  return nullptr;
}

void bw::EmbeddedImages_Register(const uint8_t* table) {
  bw::EmbeddedImagesState& s = bw::S();
  s.table = table;
  s.span = 0;
  s.builtinPending = false;
  if (table == nullptr) return;
  const uint32_t n = bw::EmbeddedImagesWord(table);
  s.span = 4 + 8 * size_t{n};
  for (uint32_t i = 0; i < n; ++i) s.span += bw::EmbeddedImagesWord(table + 4 + 8 * i);
}

namespace bw {

void Graphics_EmbeddedImagesRegisterBuiltin() {
  EmbeddedImages_Register(nullptr);
  S().builtinPending = true;
}

}  // namespace bw

GPUTexture* bw::EmbeddedImage_CreateTexture(int32_t image) {
  if (bw::S().builtinPending) EmbeddedImages_Register(bw::Graphics_BuiltinImagesTable());
  const uint8_t* table = bw::S().table;
  if (table == nullptr || image < 0 || static_cast<uint32_t>(image) >= bw::EmbeddedImagesWord(table)) return nullptr;
  const uint32_t size = bw::EmbeddedImagesWord(table + 4 + 8 * image);
  const uint32_t offset = bw::EmbeddedImagesWord(table + 8 + 8 * image);
  TextureInfo info;
  GPUTexture* t = Graphics::CreateTextureFromFileData(table + offset, size, &info, true);
  // The image's bytes stay the table's, whichever of the two is released first.
  if (t != nullptr) t->ownsSource = false;
  return t;
}

bool bw::EmbeddedImages_Contains(const void* address) {
  const bw::EmbeddedImagesState& s = bw::S();
  const auto* p = static_cast<const uint8_t*>(address);
  return s.table != nullptr && p >= s.table && p < s.table + s.span;
}

namespace bw {
const uint8_t* Graphics_BuiltinImagesTable() {
  static const std::vector<uint8_t> table = BuildTable();
  return table.data();
}
void Graphics_EmbeddedTexturesClear() { S().list.clear(); }
}  // namespace bw
