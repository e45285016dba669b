#pragma once
// Collision masks: one bit per pixel over a sprite's bounding box, rows top to bottom, each row a
// whole number of bytes, the leftmost pixel of a byte in its top bit; a set bit is solid. A mask
// covers the box, not the image, so a pixel's bit sits at its offset from the box's top-left.
//
// MaskView is what the pixel tests read: the bits with the box turned into whole-pixel limits
// once, so that a sample costs two compares and one byte load.

#include <cmath>
#include <cstdint>

// One mask made at run time.
struct SpriteMask {
  int32_t byteSize = 0;
  uint8_t* bits = nullptr;
};

namespace bw {

// Rows and bytes per row of a mask over the box (left, top, right, bottom; right and bottom
// being the last covered pixel). A box too large or not a number gives no rows.
struct MaskLayout {
  int32_t rows = 0;
  uint32_t bytesPerRow = 0;
  uint64_t ByteSize() const { return uint64_t(uint32_t(rows)) * bytesPerRow; }
};

inline int32_t Sprite_MaskTruncate(double v) {
  if (!(v > -1073741824.0 && v < 1073741824.0)) return 0;
  return static_cast<int32_t>(v);
}

inline MaskLayout Sprite_MaskLayoutForBox(const float box[4]) {
  MaskLayout m;
  const int32_t rows = Sprite_MaskTruncate(double(box[3]) - double(box[1]) + 1.0);
  const int32_t cols = Sprite_MaskTruncate(double(box[2]) - double(box[0]) + 1.0);
  if (rows <= 0 || cols <= 0) return m;
  m.rows = rows;
  m.bytesPerRow = (uint32_t(cols) + 7u) >> 3;
  return m;
}

// The mask of one frame as the tests read it. `bits` null means no mask: every pixel is solid.
// Pixel (x, y) lies in the box when minX <= x <= maxX and minY <= y <= maxY (the box's edges,
// compared as floats, turned into whole pixels); its bit is at (x - originX, y - originY) from
// the mask's start. The limits never reach past the bytes the mask has.
struct MaskView {
  const uint8_t* bits = nullptr;
  int32_t minX = 0, minY = 0, maxX = -1, maxY = -1;
  int32_t baseX = 0, baseY = 0;
  uint32_t stride = 0;

  // A view of `bits` (byteSize bytes) laid out for `box`.
  static MaskView Make(const uint8_t* bits, uint64_t byteSize, const float box[4]) {
    MaskView v;
    v.bits = bits;
    if (bits == nullptr) return v;
    const MaskLayout layout = Sprite_MaskLayoutForBox(box);
    if (layout.rows <= 0) return v.Empty();
    v.stride = layout.bytesPerRow;
    v.baseX = Sprite_MaskTruncate(box[0]);
    v.baseY = Sprite_MaskTruncate(box[1]);
    // Whole pixels x with left <= x <= right.
    const double l = std::ceil(double(box[0])), t = std::ceil(double(box[1]));
    const double r = std::floor(double(box[2])), b = std::floor(double(box[3]));
    if (!(l <= r && t <= b) || l < -1073741824.0 || t < -1073741824.0 || r > 1073741824.0 ||
        b > 1073741824.0)
      return v.Empty();
    v.minX = int32_t(l);
    v.minY = int32_t(t);
    v.maxX = int32_t(r);
    v.maxY = int32_t(b);
    // Never past the last whole byte of a row, nor past the last whole row the bytes hold.
    const int64_t lastColumn = int64_t(v.baseX) + int64_t(v.stride) * 8 - 1;
    if (v.maxX > lastColumn) v.maxX = int32_t(lastColumn);
    const uint64_t wholeRows = byteSize / v.stride;
    const int64_t lastRow = int64_t(v.baseY) + int64_t(wholeRows) - 1;
    if (v.maxY > lastRow) v.maxY = int32_t(lastRow < INT32_MIN ? INT32_MIN : lastRow);
    if (v.minX < v.baseX) v.minX = v.baseX;
    if (v.minY < v.baseY) v.minY = v.baseY;
    return v;
  }

  bool Solid() const { return bits == nullptr; }

  // The bit of whole pixel (x, y): false outside the box; true for no mask.
  bool Bit(int64_t x, int64_t y) const {
    if (bits == nullptr) return true;
    if (x < minX || x > maxX || y < minY || y > maxY) return false;
    const uint32_t dx = uint32_t(x - baseX), dy = uint32_t(y - baseY);
    return (bits[(dx >> 3) + size_t(dy) * stride] & (0x80u >> (dx & 7))) != 0;
  }

 private:
  MaskView Empty() const {
    MaskView v;
    v.bits = bits;
    return v;  // minX > maxX: nothing is inside
  }
};

// Conversions of sample coordinates to whole pixels; values that are not numbers or lie far
// outside any image become a pixel no box holds.
constexpr int32_t kMaskNowhere = INT32_MIN;
inline int32_t Sprite_MaskTrunc(float v) {
  if (!(v > -1073741824.0f && v < 1073741824.0f)) return kMaskNowhere;
  return static_cast<int32_t>(v);
}
inline int32_t Sprite_MaskFloor(float v) {
  if (!(v > -1073741824.0f && v < 1073741824.0f)) return kMaskNowhere;
  const int32_t i = static_cast<int32_t>(v);
  return (static_cast<float>(i) > v) ? i - 1 : i;
}

}  // namespace bw
