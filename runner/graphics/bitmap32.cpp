/*
 * Works on 32-bit images held as one word per pixel: it copies, crops, scales, fills, masks and
 * cleans them, and converts them to and from the general TBitmap. The loaders all lead to one
 * reader, which copies the pixels out under a lock and then runs the background removal on its own
 * copy. A bitmap with no pixels stands for failure or absence, so callers test Empty on the
 * result. Row does no range check, which leaves each loop here to keep its coordinates inside the
 * image.
 */
#include "runner/graphics/bitmap32.h"

#include <cstring>

#include "runner/graphics/general_bitmap.h"

CBitmap32::~CBitmap32() = default;

// An empty source gives width and height 0 as well, even if the source had, say, width 5 and
// height 0.
CBitmap32 CBitmap32::CreateCopy(const CBitmap32& other) {
  if (other.Empty()) return CBitmap32();
  return other;
}

int32_t CBitmap32::GetWidth() const { return width; }

// The result has the requested size even where it leaves the image, because it starts zero-filled
// and uncovered pixels are skipped. With x = -1 and w = 3, column 0 stays transparent and columns
// 1 and 2 take source columns 0 and 1.
CBitmap32 CBitmap32::Crop(int32_t x, int32_t y, int32_t w, int32_t h) const {
  // Negative sides become 0 first, since the constructor turns them into an unsigned pixel count.
  CBitmap32 out(w > 0 ? w : 0, h > 0 ? h : 0);
  for (int32_t row = 0; row < out.height; ++row) {
    const int32_t sy = y + row;
    if (sy < 0 || sy >= height) continue;
    for (int32_t col = 0; col < out.width; ++col) {
      const int32_t sx = x + col;
      if (sx >= 0 && sx < width) out.Row(row)[col] = Row(sy)[sx];
    }
  }
  return out;
}

CBitmap32 CBitmap32::Resized(int32_t w, int32_t h) const {
  if (w == width && h == height) return *this;
  CBitmap32 out(w > 0 ? w : 0, h > 0 ? h : 0);
  // A source without area has nothing to sample, so the result is a transparent image of the new
  // size.
  if (width <= 0 || height <= 0) return out;
  for (int32_t row = 0; row < out.height; ++row) {
    // The product is taken in 64 bits so that large sides cannot overflow, and dividing rounds
    // down. Going from 2 rows to 4, rows 0 to 3 read source rows 0, 0, 1, 1.
    const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(row) * height / out.height);
    for (int32_t col = 0; col < out.width; ++col)
      out.Row(row)[col] = Row(sy)[static_cast<int64_t>(col) * width / out.width];
  }
  return out;
}

CBitmap32 CBitmap32::CreateFilled(int32_t w, int32_t h, uint32_t colour) {
  // A script colour is already the word's low three bytes (0xBBGGRR); only alpha is added.
  const uint32_t word = 0xFF000000u | (colour & 0x00FFFFFFu);
  // A colour of 0x0000FF becomes the word 0xFF0000FF, opaque red; a high byte in the colour is
  // dropped.
  return CBitmap32(w < 1 ? 1 : w, h < 1 ? 1 : h, word);
}

CBitmap32 CBitmap32::CreateSubRect(const CBitmap32& source, int32_t x, int32_t y, int32_t w,
                                   int32_t h) {
  // The sums are made in 64 bits, so a huge x plus w cannot wrap round to a small number and pass
  // the test.
  if (source.Empty() || x < 0 || y < 0 || w < 0 || h < 0 || int64_t{x} + w > source.width ||
      int64_t{y} + h > source.height)
    return CBitmap32();
  return source.Crop(x, y, w, h);
}

// The bounds are inclusive: a lone visible pixel at (3, 2) gives 3, 2, 3, 2, so the width is right
// - left + 1.
void CBitmap32::GetOpaqueBounds(const CBitmap32& b, float rect[4]) {
  rect[0] = rect[1] = rect[2] = rect[3] = 0;
  if (b.Empty() || b.width == 0 || b.height == 0) return;
  // Each bound starts at the far side, so the first visible pixel can pull it in.
  int32_t l = b.width - 1, t = b.height - 1, r = 0, bottom = 0;
  bool any = false;
  for (int32_t y = 0; y < b.height; ++y)
    for (int32_t x = 0; x < b.width; ++x)
      if ((b.Row(y)[x] >> 24) != 0) {
        any = true;
        if (x < l) l = x;
        if (y < t) t = y;
        if (x > r) r = x;
        if (y > bottom) bottom = y;
      }
  if (!any) return;
  rect[0] = static_cast<float>(l);
  rect[1] = static_cast<float>(t);
  rect[2] = static_cast<float>(r);
  rect[3] = static_cast<float>(bottom);
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32* source) {
  if (Empty() || source == nullptr || source->Empty()) return;
  const int32_t w = width < source->width ? width : source->width;
  const int32_t h = height < source->height ? height : source->height;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const uint32_t s = source->Row(y)[x];
      // The source's own alpha plays no part. Pure red gives 255 / 3 = 85, so an alpha of 255
      // drops to 85 while an alpha of 40 stays 40.
      const uint32_t brightness = ((s & 0xFF) + (s >> 8 & 0xFF) + (s >> 16 & 0xFF)) / 3;
      uint32_t& p = Row(y)[x];
      const uint32_t alpha = p >> 24;
      p = (p & 0x00FFFFFFu) | (alpha < brightness ? alpha : brightness) << 24;
    }
}

void CBitmap32::Resize(int32_t w, int32_t h) {
  // The empty test matters because Resized would turn an empty bitmap into a transparent one of
  // the new size.
  if (Empty() || (w == width && h == height)) return;
  *this = Resized(w, h);
}

void CBitmap32::RemoveBackground(bool smooth) {
  if (Empty()) return;
  // Alpha is left out of the comparison, and matching pixels are cleared wherever they lie, not
  // just where they touch the border.
  const uint32_t key = Row(height - 1)[0] & 0x00FFFFFFu;
  for (uint32_t& p : pixels)
    if ((p & 0x00FFFFFFu) == key) p &= 0x00FFFFFFu;
  // Transparent pixels take an opaque neighbour's colour (left, right, above, below), so that
  // filtering at the edge does not pull in the key colour; colours spread one pixel only.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t& p = Row(y)[x];
      if ((p >> 24) != 0) continue;
      const uint32_t* n = nullptr;
      if (x > 0 && (Row(y)[x - 1] >> 24) != 0) n = &Row(y)[x - 1];
      else if (x < width - 1 && (Row(y)[x + 1] >> 24) != 0) n = &Row(y)[x + 1];
      else if (y > 0 && (Row(y - 1)[x] >> 24) != 0) n = &Row(y - 1)[x];
      else if (y < height - 1 && (Row(y + 1)[x] >> 24) != 0) n = &Row(y + 1)[x];
      // Alpha stays 0, so pixels visited later do not take this one for an opaque neighbour.
      if (n != nullptr) p = *n & 0x00FFFFFFu;
    }
  if (!smooth) return;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      // Each transparent pixel takes 32 off the alpha of the pixels around it. One with three
      // transparent neighbours goes from 255 to 159.
      if ((Row(y)[x] >> 24) != 0) continue;
      for (int32_t ny = y - 1; ny <= y + 1; ++ny)
        for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          uint32_t& q = Row(ny)[nx];
          // The test keeps the subtraction from borrowing, so the colour bytes stay unchanged.
          // Alphas below 32 are left alone, and 255 can fall no lower than 31.
          if (q >= 0x20000000u) q -= 0x20000000u;
        }
    }
}

namespace bw {
namespace {
// Reads a 24- or 32-bit general bitmap; keepAlpha copies the fourth byte, else alpha is 255.
CBitmap32 Bitmap32Read(TBitmap* b, bool keepAlpha, bool removeBackground, bool smooth) {
  if (b == nullptr) return CBitmap32();
  const int32_t format = b->GetFormat();
  // Keeping alpha needs format 7, read at four bytes a pixel; format 6 has three and no alpha to
  // keep.
  if ((keepAlpha && format != 7) || (format != 6 && format != 7)) return CBitmap32();
  const int32_t w = b->GetWidth(), h = b->GetHeight();
  if (w <= 0 || h <= 0) return CBitmap32();
  CBitmap32 out(w, h);
  uint8_t* row = nullptr;
  int32_t stride = 0;
  if (b->Lock(0, &row, &stride) == nullptr) return CBitmap32();
  const int32_t bytes = format == 7 ? 4 : 3;
  // Rows advance by the stride the lock reported, which may differ from the width times the pixel
  // size.
  for (int32_t y = 0; y < h; ++y, row += stride)
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* p = row + x * bytes;
      // Building the word from single bytes puts the first byte lowest whatever the machine's byte
      // order.
      uint32_t word = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
      word |= keepAlpha ? uint32_t{p[3]} << 24 : 0xFF000000u;
      out.Row(y)[x] = word;
    }
  b->Unlock(0);
  if (removeBackground) out.RemoveBackground(smooth);
  return out;
}
}  // namespace
}  // namespace bw

CBitmap32 CBitmap32::CreateOpaqueFromBitmap(TBitmap* bitmap, bool removeBackground, bool smooth) {
  return bw::Bitmap32Read(bitmap, false, removeBackground, smooth);
}
CBitmap32 CBitmap32::CreateFromBitmap(TBitmap* bitmap, bool removeBackground, bool smooth) {
  return bw::Bitmap32Read(bitmap, false, removeBackground, smooth);
}
CBitmap32 CBitmap32::CreateFrom32BitBitmap(TBitmap* bitmap, bool removeBackground, bool smooth) {
  return bw::Bitmap32Read(bitmap, true, removeBackground, smooth);
}
// With keepAlpha, a 24-bit bitmap gives an empty result and is not read as opaque.
CBitmap32 CBitmap32::CreateFromBitmapWithAlpha(TBitmap* bitmap, bool removeBackground,
                                               bool smooth, bool keepAlpha) {
  return keepAlpha ? CreateFrom32BitBitmap(bitmap, removeBackground, smooth)
                   : CreateFromBitmap(bitmap, removeBackground, smooth);
}

// The caller owns the returned bitmap.
TBitmap* CBitmap32::ToTBitmap() const {
  if (Empty()) return nullptr;
  auto* b = new TBitmap();
  b->SetFormat(7);
  b->SetWidth(width);
  b->SetHeight(height);
  uint8_t* row = nullptr;
  int32_t stride = 0;
  b->Lock(0, &row, &stride);
  for (int32_t y = 0; y < height; ++y, row += stride) std::memcpy(row, Row(y), static_cast<size_t>(width) * 4);
  b->Unlock(0);
  return b;
}
