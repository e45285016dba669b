#pragma once
// The runner's small bitmap font for debug text: a 256 x 128 image of white glyphs on a clear
// ground and, per character code, where its glyph lies in the image. Baked once from the GUI
// library's built-in fixed-width font, so every glyph is one 7 x 13 cell.

#include <cstdint>

struct DebugTextGlyph {
  uint8_t x, y, width, height;
};

namespace bw {
constexpr int32_t kDebugTextImageWidth = 256;
constexpr int32_t kDebugTextImageHeight = 128;

struct DebugTextFont {
  uint32_t pixels[kDebugTextImageWidth * kDebugTextImageHeight];  // 0xAABBGGRR
  DebugTextGlyph glyphs[256];
};
const DebugTextFont& Graphics_DebugTextFontGet();
}  // namespace bw
