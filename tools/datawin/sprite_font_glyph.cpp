#include "tools/datawin/sprite_font_glyph.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tools/datawin/font_raster.h"
#include "tools/datawin/pixel_font.h"

namespace bw::datawin {

namespace {

// The rows a frame inks, top and bottom; false for a blank frame.
bool InkedRows(const CBitmap32& p, int32_t* top, int32_t* bottom) {
  *top = p.height, *bottom = -1;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x)
      if ((p.pixels[static_cast<size_t>(y) * p.width + x] >> 24) != 0) *top = std::min(*top, y), *bottom = y;
  return *bottom >= 0;
}

// The answer cursor's frame: a triangle pointing right, centred on the rows the capital E inks
// and at most three columns wide, so that it fits the gap before the first answer of a prompt.
void CursorMarkFrame(const CBitmap32& capital, CBitmap32* out) {
  *out = CBitmap32(capital.width, capital.height);
  int32_t top = 0, bottom = 0;
  if (!InkedRows(capital, &top, &bottom)) top = 0, bottom = capital.height - 1;
  const int32_t middle = top + (bottom - top) / 2, half = std::min((bottom - top) / 2, 2);
  for (int32_t y = middle - half; y <= middle + half; ++y) {
    const int32_t reach = half - std::abs(y - middle);
    for (int32_t x = 0; x <= reach && x < out->width; ++x) out->pixels[static_cast<size_t>(y) * out->width + x] = 0xFFFFFFFFu;
  }
}

}  // namespace

bool SpriteFontGlyph(int32_t w, int32_t h, char32_t c, CBitmap32* out, std::string* error) {
  FontRaster* face = GlyphFontRaster(error);
  if (face == nullptr) return false;
  if (c == kAnswerCursorMark) {
    CBitmap32 capital;
    if (!SpriteFontGlyph(w, h, U'E', &capital, error)) return false;
    CursorMarkFrame(capital, out);
    return true;
  }
  if (face->FrameSize(w, h) >= kSmallestRasterisedGlyphSize) {
    *out = face->GlyphFrame(w, h, c, 0xFFFFFFFFu);
    return true;
  }
  if (PixelGlyphFrame(w, h, c, 0xFFFFFFFFu, out)) return true;
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  if (w < kPixelGlyphColumns || h < kPixelGlyphRows)
    *error = "a glyph frame of " + std::to_string(w) + "x" + std::to_string(h) + " is too small for a legible glyph (" +
             std::to_string(kPixelGlyphColumns) + "x" + std::to_string(kPixelGlyphRows) + " at least)";
  else
    *error = std::string("the pixel font of the small glyph frames has no glyph for ") + code;
  return false;
}

}  // namespace bw::datawin
