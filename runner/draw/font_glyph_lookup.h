#pragma once
// The glyph look-up every kind of font shares: the bisection of a font's glyph table, kept in
// the one order of CFontGM::CompareGlyphCodes (glyph_run.h), with the font's hints for the
// characters below 256. CFontBw::GetGlyph (fonts.h) answers through it, U+25AF standing in for
// a character the font lacks.

#include <cstdint>

class CFontBw;
struct FontGlyph;

namespace bw {
// The font's glyph of a character by bisection of its sorted table, or null.
const FontGlyph* Draw_FontFindGlyph(const CFontBw* font, uint32_t character);
}  // namespace bw
