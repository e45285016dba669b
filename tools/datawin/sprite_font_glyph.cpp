#include "tools/datawin/sprite_font_glyph.h"

#include <cstdio>

#include "tools/datawin/font_raster.h"
#include "tools/datawin/pixel_font.h"

namespace bw::datawin {

bool SpriteFontGlyph(int32_t w, int32_t h, char32_t c, CBitmap32* out, std::string* error) {
  FontRaster* face = GlyphFontRaster(error);
  if (face == nullptr) return false;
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
