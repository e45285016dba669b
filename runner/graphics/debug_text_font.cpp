#include "runner/graphics/debug_text_font.h"

#include <imgui.h>

#include <memory>

namespace bw {
namespace {

constexpr int32_t kCellWidth = 7;
constexpr int32_t kCellHeight = 13;
constexpr int32_t kRowPitch = kCellHeight + 2;

// Characters without a glyph of their own (controls, 127 and up) share a blank cell, so they
// still advance by a cell as a space does.
std::unique_ptr<DebugTextFont> Bake() {
  auto font = std::make_unique<DebugTextFont>();
  for (uint32_t& p : font->pixels) p = 0x00FFFFFFu;
  ImFontAtlas atlas;
  ImFont* source = atlas.AddFontDefault();
  unsigned char* alpha = nullptr;
  int aw = 0, ah = 0;
  atlas.GetTexDataAsAlpha8(&alpha, &aw, &ah);
  const int32_t perRow = kDebugTextImageWidth / kCellWidth;
  // Cell 0 is the blank one; printable codes follow in order.
  const DebugTextGlyph blank{0, 0, kCellWidth, kCellHeight};
  for (DebugTextGlyph& g : font->glyphs) g = blank;
  int32_t cell = 1;
  for (int32_t code = 33; code < 127; ++code, ++cell) {
    const int32_t cx = (cell % perRow) * kCellWidth, cy = (cell / perRow) * kRowPitch;
    font->glyphs[code] = DebugTextGlyph{uint8_t(cx), uint8_t(cy), kCellWidth, kCellHeight};
    const ImFontGlyph* g = source->FindGlyphNoFallback(static_cast<ImWchar>(code));
    if (g == nullptr) continue;
    const int32_t u0 = int32_t(g->U0 * float(aw) + 0.5f), v0 = int32_t(g->V0 * float(ah) + 0.5f);
    const int32_t gw = int32_t(g->X1 - g->X0), gh = int32_t(g->Y1 - g->Y0);
    const int32_t ox = cx + int32_t(g->X0), oy = cy + int32_t(g->Y0);
    for (int32_t y = 0; y < gh; ++y)
      for (int32_t x = 0; x < gw; ++x) {
        const int32_t dx = ox + x, dy = oy + y;
        if (dx < cx || dx >= cx + kCellWidth || dy < cy || dy >= cy + kCellHeight) continue;
        const uint32_t a = alpha[(v0 + y) * aw + u0 + x];
        font->pixels[dy * kDebugTextImageWidth + dx] = 0x00FFFFFFu | (a << 24);
      }
  }
  return font;
}

}  // namespace
const DebugTextFont& Graphics_DebugTextFontGet() {
  static const std::unique_ptr<DebugTextFont> font = Bake();
  return *font;
}
}  // namespace bw
