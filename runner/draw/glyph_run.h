#pragma once
// Glyph runs on a font record: measuring a run of character codes (text wrapping measures words
// with it) and the one ordering of glyph records by character code that every glyph table is
// sorted by, so runs can look their glyphs up by bisection.

#include <cstdint>

class CFontBw;
struct FontGlyph;

struct CFontGM {
  // The width of the codes up to count or a zero code: each glyph's advance times the font's
  // horizontal scale, plus the spacing between two measured codes (not after the last). A code
  // the font lacks measures as U+25AF, or 0 when that is missing too.
  static float MeasureGlyphRun(const CFontBw* font, const uint32_t* codes, int32_t count,
                               float spacing);
  // Sort comparator of two glyph records: the first's 16-bit character code minus the second's.
  static int CompareGlyphCodes(const void* a, const void* b);
};
