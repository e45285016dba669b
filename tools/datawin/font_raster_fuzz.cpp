// libFuzzer target: font files as the art build reads them through FreeType. Whatever the bytes,
// loading them, asking for glyphs, rasterising frames and writing text may not crash or read
// outside the face.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/datawin/font_raster.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bw::datawin::FontRaster font;
  std::string error;
  if (!font.Load(std::vector<uint8_t>(data, data + size), &error)) return 0;
  for (char32_t c : {U'A', U'g', U'0', U' ', U'\x88', U'\xFFFF'}) {
    font.HasGlyph(c);
    font.GlyphFrame(7, 11, c, 0xFFFFFFFFu);
    font.GlyphFrame(1, 1, c, 0xFFFFFFFFu);
  }
  CBitmap32 p(64, 16);
  font.DrawText(p, -3, -2, "Ag0 \xC2\x88", 9, 0xFFFFFFFFu);
  font.TextWidth("Ag0", 12);
  return 0;
}
