// Measuring with a font: advances, line widths, run widths and the line height. Measuring never
// renders a glyph; it reads the glyph records only.
#include <cmath>

#include "runner/draw/fonts.h"

int32_t CFontBw::GetCharAdvance(uint32_t character) const {
  const FontGlyph* glyph = GetGlyph(character);
  return glyph != nullptr ? glyph->shift : 0;
}

// The total is truncated after every step, so a line measures the same whether it is measured
// whole or grown character by character (the centring of lines relies on whole pixels).
int32_t CFontBw::MeasureLine(const uint32_t* text, float spacing) const {
  if (text == nullptr) return 0;
  int32_t total = 0;
  for (const uint32_t* c = text; *c != 0; ++c) {
    const float shift = static_cast<float>(GetCharAdvance(*c));
    total = static_cast<int32_t>(shift * scaleX + static_cast<float>(total));
    if (c[1] != 0) total = static_cast<int32_t>(static_cast<float>(total) + spacing);
  }
  return total;
}

int32_t CFontBw::GetLineHeight(const char*) const {
  return static_cast<int32_t>(static_cast<float>(lineHeight) * scaleY);
}

// Unlike the glyph-run measure, the spacing after the last code of the run is added when the
// text goes on past the run: a word measured inside a line keeps the gap that follows it.
float CFontBw::MeasureRun(const uint32_t* codes, int32_t count, float spacing) const {
  if (codes == nullptr || count <= 0) return 0.0f;
  float width = 0.0f;
  for (int32_t i = 0; i < count && codes[i] != 0; ++i) {
    width += static_cast<float>(GetCharAdvance(codes[i])) * scaleX;
    if (codes[i + 1] != 0) width += spacing;
  }
  return width;
}
