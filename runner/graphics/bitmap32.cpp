#include "runner/graphics/bitmap32.h"

CBitmap32 CBitmap32::Crop(int32_t x, int32_t y, int32_t w, int32_t h) const {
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
  if (width <= 0 || height <= 0) return out;
  for (int32_t row = 0; row < out.height; ++row) {
    const int32_t sy = static_cast<int32_t>(static_cast<int64_t>(row) * height / out.height);
    for (int32_t col = 0; col < out.width; ++col)
      out.Row(row)[col] = Row(sy)[static_cast<int64_t>(col) * width / out.width];
  }
  return out;
}
