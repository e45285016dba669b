#pragma once
// The hand-made pixel font: every printable ASCII character drawn pixel by pixel in six rows of
// three or four columns. A rasterised face below about ten pixels merges its strokes (the stems
// of M run into one block, X reads as I, E as 6), so the sprite fonts whose frames are too small
// for the face take their glyphs from here, and the fake boxes write their labels with it.

#include <cstdint>

#include "runner/graphics/bitmap32.h"

namespace bw::datawin {

constexpr int32_t kPixelGlyphRows = 6;     // capitals and digits on rows 0-4, descenders on row 5
constexpr int32_t kPixelGlyphColumns = 4;  // the widest glyph

struct PixelGlyph {
  char c;
  const char* rows[kPixelGlyphRows];  // top to bottom, '#' inked, every row the glyph's width
};

// The glyph of c; null when the font has none (characters outside printable ASCII, and space).
const PixelGlyph* PixelFontGlyph(char32_t c);
int32_t PixelGlyphWidth(const PixelGlyph& g);
// Draws the glyph with its top-left corner at (x, y), each of its pixels a scale x scale square,
// clipped to p.
void DrawPixelGlyph(CBitmap32& p, int32_t x, int32_t y, const PixelGlyph& g, uint32_t colour, int32_t scale);

// A line of text in the font, its top-left corner at (x, y), one pixel between glyphs and three
// for a space or a character the font lacks; and the width it covers.
void DrawPixelText(CBitmap32& p, int32_t x, int32_t y, const char* text, uint32_t colour, int32_t scale = 1);
int32_t PixelTextWidth(const char* text, int32_t scale = 1);

// A w x h sprite-font frame with c's glyph in `colour` on clear (a space or a control character
// clear); false when the frame is smaller than the font's cell or the font has no glyph for c.
bool PixelGlyphFrame(int32_t w, int32_t h, char32_t c, uint32_t colour, CBitmap32* out);

}  // namespace bw::datawin
