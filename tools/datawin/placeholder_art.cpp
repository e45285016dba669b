#include "tools/datawin/placeholder_art.h"

#include "tools/datawin/pixel_font.h"

namespace bw::datawin {

namespace {

// A label character the pixel font lacks shows as a filled block.
constexpr PixelGlyph kBlock{'?', {"###", "###", "###", "###", "###", "..."}};

// Never null, so callers can draw the result untested; a space has no glyph in the font and comes
// out as the block too.
const PixelGlyph& GlyphOf(char32_t c) {
  const PixelGlyph* g = PixelFontGlyph(c);
  return g != nullptr ? *g : kBlock;
}

uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
  return r | (g << 8) | (b << 16) | (a << 24);
}
// Multiplies before dividing, so 230 at 1/3 gives 76. The result is opaque whatever alpha came in,
// and num must not exceed den or a channel could spill into the next.
uint32_t Scale(uint32_t colour, uint32_t num, uint32_t den) {
  return Rgba((colour & 0xFF) * num / den, ((colour >> 8) & 0xFF) * num / den,
              ((colour >> 16) & 0xFF) * num / den);
}

void Put(CBitmap32& p, int32_t x, int32_t y, uint32_t colour) {
  if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.pixels[static_cast<size_t>(y) * p.width + x] = colour;
}
void Frame(CBitmap32& p, int32_t x0, int32_t y0, int32_t w, int32_t h, uint32_t edge, uint32_t fill) {
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      Put(p, x0 + x, y0 + y, x == 0 || y == 0 || x == w - 1 || y == h - 1 ? edge : fill);
}

}  // namespace

uint32_t PlaceholderColour(int32_t seed) {
  // Spread neighbouring seeds over the hue circle; keep every colour bright enough to read.
  static const uint32_t kBase[] = {Rgba(230, 90, 80), Rgba(240, 170, 60), Rgba(220, 220, 80),
                                   Rgba(110, 210, 90), Rgba(70, 200, 200), Rgba(90, 140, 240),
                                   Rgba(170, 110, 230), Rgba(230, 110, 190)};
  const uint32_t n = static_cast<uint32_t>(seed < 0 ? -seed : seed);
  // 5 and 8 share no factor, so eight seeds in a row take eight different colours: 0, 1, 2, 3 pick
  // entries 0, 5, 2, 7.
  return kBase[(n * 5u) % 8u];
}

CBitmap32 PlaceholderBox(int32_t w, int32_t h, uint32_t colour, const std::string& label, int32_t frame,
                       int32_t frames) {
  CBitmap32 p(w, h);
  Frame(p, 0, 0, w, h, colour, Scale(colour, 1, 3));
  // Four pixels per character less the last gap: "123" is 11 wide and needs a box of 15. Height 9
  // leaves glyph rows 2-7 clear of the bottom frame.
  const int32_t labelW = static_cast<int32_t>(label.size()) * 4 - 1;
  if (labelW + 4 <= w && h >= 9) {
    for (size_t i = 0; i < label.size(); ++i)
      DrawPixelGlyph(p, 2 + static_cast<int32_t>(i) * 4, 2, GlyphOf(static_cast<unsigned char>(label[i])), colour, 1);
  }
  if (frames > 1 && w > 2 && h > 3) {
    // Stays between the side frames: with w 18 and 4 frames the tick stands at 1, 5, 9, 13.
    const int32_t x = 1 + frame * (w - 2) / frames;
    Put(p, x, h - 2, Rgba(255, 255, 255));
  }
  return p;
}

CBitmap32 TilesetPicture(int32_t columns, int32_t rows, int32_t tileW, int32_t tileH) {
  CBitmap32 p(columns * tileW, rows * tileH);
  for (int32_t r = 0; r < rows; ++r) {
    const uint32_t colour = PlaceholderColour(r);
    for (int32_t c = 0; c < columns; ++c) {
      if (r == 0 && c == 0) continue;
      Frame(p, c * tileW, r * tileH, tileW, tileH, Scale(colour, 2, 3), Scale(colour, (c % 4) + 3, 8));
    }
  }
  return p;
}

namespace {

// One cell of a CellSheet: its pixels as the header describes, its frame and number inked.
void Cell(CBitmap32& p, int32_t x0, int32_t y0, int32_t w, int32_t h, int32_t number, int32_t seed) {
  // The factor 7 is odd, so 16 consecutive numbers get 16 different shades; with seed 13, cells 0
  // and 1 get 7 and 14.
  const uint32_t shade = static_cast<uint32_t>((number * 7 + seed * 3) & 15) << 4;
  const uint32_t which = static_cast<uint32_t>(seed & 7) << 1;
  // Takes picture coordinates, not cell ones: y 265 gives green 9 and blue bit 0 set.
  auto pixel = [&](int32_t x, int32_t y, bool ink) {
    return Rgba((static_cast<uint32_t>(x) & 0x7F) | (ink ? 0x80u : 0u), static_cast<uint32_t>(y) & 0xFF,
                ((static_cast<uint32_t>(y) >> 8) & 1) | which | shade);
  };
  for (int32_t y = y0; y < y0 + h; ++y)
    for (int32_t x = x0; x < x0 + w; ++x)
      Put(p, x, y, pixel(x, y, x == x0 || y == y0 || x == x0 + w - 1 || y == y0 + h - 1));
  const std::string label = std::to_string(number);
  const int32_t labelW = static_cast<int32_t>(label.size()) * 4 - 1;
  if (labelW + 4 > w || h < 9) return;
  for (size_t i = 0; i < label.size(); ++i) {
    const PixelGlyph& g = GlyphOf(static_cast<unsigned char>(label[i]));
    const int32_t cx = x0 + 2 + static_cast<int32_t>(i) * 4;
    // Digits are inked through the same formula, as a flat colour would erase the position from
    // those pixels.
    for (int32_t r = 0; r < kPixelGlyphRows; ++r)
      for (int32_t k = 0; k < PixelGlyphWidth(g); ++k)
        if (g.rows[r][k] == '#') Put(p, cx + k, y0 + 2 + r, pixel(cx + k, y0 + 2 + r, true));
  }
}

}  // namespace

CBitmap32 CellSheet(int32_t w, int32_t h, int32_t grid, const std::vector<std::array<int32_t, 4>>& pieces,
                    int32_t seed) {
  CBitmap32 p(w, h);
  int32_t number = 0;
  // Needs a positive grid to advance. A 40 x 32 sheet at 16 has cells 0-5, the third column cut
  // off, and its first piece is number 6.
  for (int32_t y = 0; y < h; y += grid)
    for (int32_t x = 0; x < w; x += grid) Cell(p, x, y, grid, grid, number++, seed);
  for (const std::array<int32_t, 4>& piece : pieces) Cell(p, piece[0], piece[1], piece[2], piece[3], number++, seed);
  return p;
}

}  // namespace bw::datawin
