#include "runner/draw/glyph_run.h"

#include "runner/draw/fonts.h"

namespace bw {

const FontGlyph* Draw_FontFindGlyph(const CFontBw* font, uint32_t character) {
  if (font == nullptr || character > 0xFFFF) return nullptr;
  const bool hinted = character < 256;
  if (hinted) {
    const size_t hint = font->glyphHints[character];
    if (hint < font->glyphs.size() && font->glyphs[hint].character == character) return &font->glyphs[hint];
  }
  size_t low = 0, high = font->glyphs.size();
  while (low < high) {
    const size_t mid = low + (high - low) / 2;
    const uint16_t code = font->glyphs[mid].character;
    if (code == character) {
      if (hinted && mid <= 0xFFFF) font->glyphHints[character] = static_cast<uint16_t>(mid);
      return &font->glyphs[mid];
    }
    if (code < character) low = mid + 1;
    else high = mid;
  }
  return nullptr;
}

}  // namespace bw

float CFontGM::MeasureGlyphRun(const CFontBw* font, const uint32_t* codes, int32_t count,
                               float spacing) {
  if (font == nullptr || codes == nullptr || count <= 0) return 0.0f;
  float width = 0.0f;
  for (int32_t i = 0; i < count && codes[i] != 0; ++i) {
    const FontGlyph* glyph = font->GetGlyph(codes[i]);
    if (glyph != nullptr) width += static_cast<float>(glyph->shift) * font->scaleX;
    if (i + 1 < count && codes[i + 1] != 0) width += spacing;
  }
  return width;
}

int CFontGM::CompareGlyphCodes(const void* a, const void* b) {
  return static_cast<int>(static_cast<const FontGlyph*>(a)->character) -
         static_cast<int>(static_cast<const FontGlyph*>(b)->character);
}
