#pragma once
// Drawing on a generated picture: pixels, boxes, discs, lines and colour arithmetic, every shape
// clipped to the picture. Colours are pixel words (red lowest byte, alpha on top).

#include <cstdint>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin::art {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16) | ((a & 0xFF) << 24);
}
// The colour with each channel times num / den (capped at 255), alpha kept.
uint32_t Shade(uint32_t colour, uint32_t num, uint32_t den);
// The colour a fraction t (0 to 256) of the way to `to`.
uint32_t Mix(uint32_t from, uint32_t to, uint32_t t);
// A bright colour of the hue circle: hue 0 to 359, value and saturation 0 to 255.
uint32_t Hue(int32_t hue, uint32_t saturation = 200, uint32_t value = 230);

constexpr uint32_t kClear = 0;
constexpr uint32_t kInk = Rgb(24, 20, 28);      // outlines and eyes
constexpr uint32_t kWhite = Rgb(250, 250, 245);

void Put(CBitmap32& p, int32_t x, int32_t y, uint32_t colour);
uint32_t At(const CBitmap32& p, int32_t x, int32_t y);
// Filled box of w x h at x, y.
void Box(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
// A box's one-pixel edge.
void Edge(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
// A filled ellipse inside the box x, y, w, h.
void Disc(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour);
// A line from (x0, y0) to (x1, y1), `thick` pixels wide.
void Line(CBitmap32& p, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, int32_t thick = 1);
// A one-pixel dark outline round every opaque shape: clear pixels next to opaque ones.
void Outline(CBitmap32& p, uint32_t colour = kInk);
// The picture mirrored left to right.
CBitmap32 Mirrored(const CBitmap32& p);
// A small deterministic hash, for patterns that look irregular and never change between builds.
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
uint32_t HashText(const char* s);

}  // namespace bw::datawin::art
