/*
 * Writes shapes into a bitmap's pixel array, stored row by row, and does arithmetic on colour
 * words. Box and Put clip to the picture themselves, and the other shapes draw through them, so
 * callers may pass positions partly or wholly outside. Drawing replaces the old pixel, alpha
 * included, and never blends.
 */
#include "tools/datawin/art_canvas.h"

#include <algorithm>
#include <cstdlib>

namespace bw::datawin::art {

// 200 at 4/5 gives 160, and at 3/2 the 300 is capped to 255. den must not be zero.
uint32_t Shade(uint32_t colour, uint32_t num, uint32_t den) {
  auto ch = [&](int s) { return std::min<uint32_t>(255, ((colour >> s) & 0xFF) * num / den); };
  return ch(0) | (ch(8) << 8) | (ch(16) << 16) | (colour & 0xFF000000u);
}

// At t = 256 the colour channels are exactly those of `to`, but the alpha is still that of `from`.
// A larger t would wrap 256 - t round, as it is unsigned.
uint32_t Mix(uint32_t from, uint32_t to, uint32_t t) {
  auto ch = [&](int s) { return (((from >> s) & 0xFF) * (256 - t) + ((to >> s) & 0xFF) * t) >> 8; };
  return ch(0) | (ch(8) << 8) | (ch(16) << 16) | (from & 0xFF000000u);
}

uint32_t Hue(int32_t hue, uint32_t saturation, uint32_t value) {
  // Brings any hue into 0 to 359, negative ones too: -30 becomes 330. Callers pass sums that go
  // past 360.
  hue = ((hue % 360) + 360) % 360;
  const uint32_t region = static_cast<uint32_t>(hue) / 60, rem = (static_cast<uint32_t>(hue) % 60) * 255 / 60;
  const uint32_t p = value * (255 - saturation) / 255, q = value * (255 - saturation * rem / 255) / 255,
                 t = value * (255 - saturation * (255 - rem) / 255) / 255;
  switch (region) {
    case 0: return Rgb(value, t, p);
    case 1: return Rgb(q, value, p);
    case 2: return Rgb(p, value, t);
    case 3: return Rgb(p, q, value);
    case 4: return Rgb(t, p, value);
    default: return Rgb(value, p, q);
  }
}

void Put(CBitmap32& p, int32_t x, int32_t y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.pixels[static_cast<size_t>(y) * p.width + x] = colour;
}

uint32_t At(const CBitmap32& p, int32_t x, int32_t y) {
  // Outside counts as clear, which lets Outline look at neighbours beyond the border without
  // checks.
  if (x < 0 || y < 0 || x >= p.width || y >= p.height) return 0;
  return p.pixels[static_cast<size_t>(y) * p.width + x];
}

void Box(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  // An empty or negative size leaves no rows or columns to fill.
  const int32_t x0 = std::max(0, x), y0 = std::max(0, y), x1 = std::min(p.width, x + w), y1 = std::min(p.height, y + h);
  for (int32_t j = y0; j < y1; ++j)
    for (int32_t i = x0; i < x1; ++i) p.pixels[static_cast<size_t>(j) * p.width + i] = colour;
}

void Edge(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  Box(p, x, y, w, 1, colour);
  Box(p, x, y + h - 1, w, 1, colour);
  Box(p, x, y, 1, h, colour);
  Box(p, x + w - 1, y, 1, h, colour);
}

void Disc(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  if (w <= 0 || h <= 0) return;
  // Twice the coordinates keep the centre on half pixels for even sizes.
  const int64_t cx = 2 * x + w, cy = 2 * y + h, rx = w, ry = h;
  for (int32_t j = y; j < y + h; ++j)
    for (int32_t i = x; i < x + w; ++i) {
      const int64_t dx = 2 * i + 1 - cx, dy = 2 * j + 1 - cy;
      // The ellipse equation multiplied out to avoid division; the products need 64 bits. In an 8
      // x 8 disc the corner has dx = dy = 7 in size, giving 6272 against 4096, so it stays
      // unpainted.
      if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) Put(p, i, j, colour);
    }
}

// Bresenham's algorithm with a square brush. Both ends are painted, and an even thickness reaches
// one pixel further right and down.
void Line(CBitmap32& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, int32_t thick) {
  const int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int32_t err = dx + dy;
  for (;;) {
    Box(p, x0 - (thick - 1) / 2, y0 - (thick - 1) / 2, thick, thick, colour);
    if (x0 == x1 && y0 == y1) break;
    const int32_t e2 = 2 * err;
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void Outline(CBitmap32& p, uint32_t colour) {
  // Neighbours are read from a copy; otherwise each new outline pixel would count as opaque and
  // the outline would spread across the picture.
  const CBitmap32 src = p;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      if ((At(src, x, y) >> 24) != 0) continue;
      if ((At(src, x - 1, y) >> 24) || (At(src, x + 1, y) >> 24) || (At(src, x, y - 1) >> 24) || (At(src, x, y + 1) >> 24))
        Put(p, x, y, colour);
    }
}

CBitmap32 Mirrored(const CBitmap32& p) {
  CBitmap32 m(p.width, p.height);
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) m.pixels[static_cast<size_t>(y) * p.width + x] = At(p, p.width - 1 - x, y);
  return m;
}

// Unsigned overflow wraps by definition, so the same inputs give the same value on every platform.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

// The 32-bit FNV-1a hash. Sprite colours and body plans are derived from it, so altering it
// changes how they look. The cast keeps bytes above 127 from being sign-extended.
uint32_t HashText(const char* s) {
  uint32_t h = 2166136261u;
  for (; *s != 0; ++s) h = (h ^ static_cast<unsigned char>(*s)) * 16777619u;
  return h;
}

}  // namespace bw::datawin::art
