/*
 * Adds up the advances of a code run and orders glyph records by character code.
 */
#include "runner/draw/glyph_run.h"

#include "runner/draw/fonts.h"

float CFontGM::MeasureGlyphRun(const CFontBw* font, const uint32_t* codes, int32_t count,
                               float spacing) {
  if (font == nullptr || codes == nullptr || count <= 0) return 0.0f;
  float width = 0.0f;
  for (int32_t i = 0; i < count && codes[i] != 0; ++i) {
    const FontGlyph* glyph = font->GetGlyph(codes[i]);
    if (glyph != nullptr) width += static_cast<float>(glyph->shift) * font->scaleX;
    // Looking ahead keeps spacing from following the last code before a zero.
    if (i + 1 < count && codes[i + 1] != 0) width += spacing;
  }
  return width;
}

int CFontGM::CompareGlyphCodes(const void* a, const void* b) {
  // Both codes are 16 bits wide, so the difference cannot overflow an int.
  return static_cast<int>(static_cast<const FontGlyph*>(a)->character) -
         static_cast<int>(static_cast<const FontGlyph*>(b)->character);
}
