// The bitmaps that come inside vector data become textures: JPEG (with shared tables, or with a
// zlib-packed alpha plane), PNG, GIF, colour-mapped and raw pixels. A bitmap that cannot be
// decoded, or whose blocks are too short for its size, makes no texture; the fills that use it
// are then skipped by the drawing.

#include <cstring>
#include <vector>

#include "runner/graphics/image_decode.h"
#include "runner/graphics/texture_table.h"
#include "runner/io/byte_stream.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/vector_sprite.h"

namespace bw::vector_fill_texture {

// The texture format number of 8-bit RGBA; the largest bitmap taken, the image decoder's
// 16,384-pixel side squared, so a damaged size cannot ask for more.
constexpr int32_t kRgba8 = 6;
constexpr int64_t kMaxPixels = int64_t{16384} * 16384;

bool SizeFits(int32_t w, int32_t h) {
  return w > 0 && h > 0 && int64_t{w} * h <= kMaxPixels;
}

// Byte i of the inflated alpha plane becomes the alpha of pixel i.
void ApplyAlpha(std::vector<uint32_t>* pixels, const uint8_t* alpha, uint32_t alphaLength) {
  ByteStream packed(int64_t{alphaLength} + 4);
  packed.WriteInt32(static_cast<int32_t>(alphaLength));
  if (alphaLength > 0) packed.Write(alpha, alphaLength);
  packed.Seek(0, 0);
  ByteStream* plane = ByteStream_ZDecompress(&packed);
  if (plane == nullptr) return;
  const size_t n = std::min(pixels->size(), static_cast<size_t>(plane->GetSize()));
  for (size_t i = 0; i < n; ++i)
    (*pixels)[i] = ((*pixels)[i] & 0x00ffffffu) | (uint32_t{plane->m_pBytes[i]} << 24);
  delete plane;
}

// One palette index a pixel, rows padded to 4 bytes; entries (p0, p1, p2, p3) become
// (p2, p1, p0, p3).
bool ColourMapped(int32_t w, int32_t h, const uint8_t* image, uint32_t imageLength,
                  const uint8_t* palette, uint32_t paletteLength, std::vector<uint32_t>* out) {
  if (!SizeFits(w, h)) return false;
  const uint64_t stride = (uint64_t(w) + 3) & ~uint64_t{3};
  if (stride * uint64_t(h - 1) + uint64_t(w) > imageLength) return false;
  const uint32_t entries = paletteLength / 4;
  out->resize(size_t(w) * size_t(h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t index = image[stride * uint64_t(y) + uint64_t(x)];
      if (index >= entries) return false;
      const uint8_t* p = palette + index * 4;
      (*out)[size_t(y) * size_t(w) + size_t(x)] =
          uint32_t{p[2]} | uint32_t{p[1]} << 8 | uint32_t{p[0]} << 16 | uint32_t{p[3]} << 24;
    }
  return true;
}

// Pixels (b0, b1, b2, b3) become (b2, b1, b0, b3).
bool Raw(int32_t w, int32_t h, const uint8_t* image, uint32_t imageLength,
         std::vector<uint32_t>* out) {
  if (!SizeFits(w, h) || uint64_t(w) * uint64_t(h) > imageLength / 4) return false;
  out->resize(size_t(w) * size_t(h));
  for (size_t i = 0; i < out->size(); ++i) {
    const uint8_t* b = image + i * 4;
    (*out)[i] = uint32_t{b[2]} | uint32_t{b[1]} << 8 | uint32_t{b[0]} << 16 | uint32_t{b[3]} << 24;
  }
  return true;
}

}  // namespace bw::vector_fill_texture

void CSprite::CreateFillTexture(VectorBitmapItem* item, int32_t format, int32_t width,
                                int32_t height, uint32_t imageLength, uint32_t alphaLength,
                                uint32_t paletteLength, const uint8_t* image, const uint8_t* alpha,
                                const uint8_t* palette, const uint8_t* tables,
                                uint32_t tablesLength) {
  namespace f = bw::vector_fill_texture;
  if (item == nullptr) return;
  std::vector<uint32_t> pixels;
  int32_t w = -1, h = -1;
  bool ok = false;
  // Bitmap formats of the data: 0 JPEG whose tables are shared by the block (joined in front),
  // 1 JPEG, 2 JPEG with a zlib-packed alpha plane, 3 PNG, 4 GIF, 5 and 8 colour-mapped, 6, 7 and
  // 9 raw pixels; any other number makes no texture.
  switch (format) {
    case 0: {
      std::vector<uint8_t> joined(size_t{tablesLength} + imageLength);
      if (tablesLength > 0) std::memcpy(joined.data(), tables, tablesLength);
      if (imageLength > 0) std::memcpy(joined.data() + tablesLength, image, imageLength);
      pixels = bw::Graphics_ReadJPEG(joined.data(), joined.size(), &w, &h);
      ok = !pixels.empty();
      break;
    }
    case 1:
    case 2:
      pixels = bw::Graphics_ReadJPEG(image, imageLength, &w, &h);
      ok = !pixels.empty();
      if (ok && format == 2) f::ApplyAlpha(&pixels, alpha, alphaLength);
      break;
    case 3:
      pixels = bw::PNG_Decode(image, imageLength, &w, &h, false);
      ok = !pixels.empty();
      break;
    case 4:
      pixels = bw::Graphics_ReadGIF(image, imageLength, &w, &h, false);
      ok = !pixels.empty();
      break;
    case 5:
    case 8:
      w = width, h = height;
      ok = f::ColourMapped(w, h, image, imageLength, palette, paletteLength, &pixels);
      break;
    case 6:
    case 7:
    case 9:
      w = width, h = height;
      ok = f::Raw(w, h, image, imageLength, &pixels);
      break;
    default:
      break;
  }
  if (!ok || w <= 0 || h <= 0 || pixels.size() < size_t(w) * size_t(h)) {
    if (format == 3) bw::PNG_FreeDecoded(&pixels);
    return;
  }
  item->texture = bw::GR_Texture_CreateFromData(w, h, reinterpret_cast<const uint8_t*>(pixels.data()),
                                                     static_cast<uint32_t>(size_t(w) * size_t(h) * 4),
                                                     f::kRgba8);
  if (TextureEntry* e = bw::GR_Texture_Get(item->texture, false, false, false, true)) {
    item->gpuTexture = e->texture;
  }
  item->width = w;
  item->height = h;
  if (format == 3) bw::PNG_FreeDecoded(&pixels);
}
