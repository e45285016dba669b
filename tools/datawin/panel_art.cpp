/*
 * Paints small interface pictures into a bitmap the caller has already sized, picking one drawing
 * recipe per panel style. DrawPanel is the entry point; it lays a background first and then edges,
 * details and text over it, so the order of calls within a style decides what stays visible. Sizes
 * are taken from the bitmap, and inner details are often dropped when it is too small. The HUD
 * item box style calls back into DrawPanel for its slot and then places icons from a shared
 * position table.
 */
#include "tools/datawin/panel_art.h"

#include <algorithm>
#include <iterator>

#include "tools/datawin/art_canvas.h"
#include "tools/datawin/font_raster.h"
#include "tools/datawin/icon_art.h"
#include "tools/datawin/pixel_font.h"

namespace bw::datawin::art {

// The table is indexed by the enum's value, so its order must follow the enum. A value past the
// end gives "?", and so does a negative one, which the cast to size_t turns into a huge index.
const char* PanelStyleName(PanelStyle style) {
  static const char* const kNames[] = {"window", "dialogue", "banner", "slot",    "cursor", "meter", "board",
                                       "screen", "scene",    "table",  "palette", "bars",   "marker",
                                       "bag",    "bag palette", "hud item box"};
  return static_cast<size_t>(style) < std::size(kNames) ? kNames[static_cast<size_t>(style)] : "?";
}

namespace {

// The text as large as fits (up to `most` pixels high), centred.
void CentredText(CBitmap32& p, FontRaster* font, const std::string& text, uint32_t colour, int32_t most) {
  if (font == nullptr || text.empty()) return;
  // Tries sizes downwards and stops at the first that leaves four spare pixels across. In a bitmap
  // 16 high with `most` 12 the search starts at 12; if even size 5 is too wide, or the height is
  // under 7, nothing is drawn.
  for (int32_t size = std::min(most, p.height - 2); size >= 5; --size) {
    const int32_t width = font->TextWidth(text, size);
    if (width + 4 > p.width) continue;
    const int32_t x = (p.width - width) / 2, y = (p.height - size) / 2;
    // The black copy goes first, one pixel right and down, so the coloured text covers it and only
    // a shadow shows.
    font->DrawText(p, x + 1, y + 1, text, size, Rgb(0, 0, 0));
    font->DrawText(p, x, y, text, size, colour);
    return;
  }
}

// Fills the whole bitmap, so it has to run before any text. The outer line is half the colour's
// strength and the inner one full; the inner line and the light row under it need more than 4
// pixels each way.
void Bevel(CBitmap32& p, uint32_t colour, uint32_t fill) {
  const int32_t w = p.width, h = p.height;
  Box(p, 0, 0, w, h, fill);
  Edge(p, 0, 0, w, h, Shade(colour, 1, 2));
  if (w > 4 && h > 4) {
    Edge(p, 1, 1, w - 2, h - 2, colour);
    Box(p, 2, 2, w - 4, 1, Mix(fill, kWhite, 40));
  }
}

}  // namespace

uint32_t BagFill(int32_t bag) {
  // Mid tones of nearly one brightness (luminance 146 to 156 of 255), each bag a hue of its own.
  static constexpr uint32_t kFills[kBagColours] = {Rgb(176, 150, 110), Rgb(120, 168, 120), Rgb(128, 152, 196),
                                                   Rgb(190, 136, 140), Rgb(164, 140, 190), Rgb(168, 152, 128)};
  // The double remainder keeps the index in range for negative numbers too: -1 % n is -1, adding n
  // gives n - 1, the last entry. Numbers past the end wrap round to the first.
  return kFills[((bag % kBagColours) + kBagColours) % kBagColours];
}
// Each entry is the top left corner of an 8 by 8 icon and its counter's name; "keys" at 51, 29
// covers columns 51 to 58 and rows 29 to 36. HudItemBox pairs these entries with its icons by
// index, so both tables must keep one order.
const HudCounterPicture kHudCounterPictures[6] = {{29, 3, "attack"}, {50, 3, "defence"}, {28, 16, "rupees"},
                                                   {0, 29, "arrows"}, {26, 29, "bombs"},  {51, 29, "keys"}};

namespace {

void HudItemBox(CBitmap32& p, uint32_t colour) {
  // DrawPanel paints a whole bitmap, so the slot is made in one of its own and copied to column
  // kHudItemBoxLeft. Pixels of `p` outside the box and the icons keep what they held.
  CBitmap32 box(kHudItemBoxSize, kHudItemBoxSize);
  DrawPanel(box, PanelStyle::Slot, colour, "", nullptr, 0, 1);
  for (int32_t y = 0; y < box.height; ++y)
    for (int32_t x = 0; x < box.width; ++x) Put(p, kHudItemBoxLeft + x, y, At(box, x, y));
  static const struct {
    Icon icon;
    uint32_t colour;
  } kPictures[6] = {{Icon::Sword, Rgb(210, 215, 230)}, {Icon::Shield, Rgb(60, 110, 200)}, {Icon::Gem, Rgb(60, 200, 110)},
                    {Icon::Arrow, Rgb(200, 170, 120)}, {Icon::Bomb, Rgb(90, 90, 120)},   {Icon::Key, Rgb(240, 200, 60)}};
  for (int32_t k = 0; k < 6; ++k) {
    CBitmap32 icon(8, 8);
    DrawIcon(icon, kPictures[k].icon, kPictures[k].colour, 0, 1);
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 8; ++x) {
        const uint32_t c = At(icon, x, y);
        // The top byte is alpha: clear icon pixels are skipped so the panel shows through around
        // the picture.
        if ((c >> 24) != 0) Put(p, kHudCounterPictures[k].x + x, kHudCounterPictures[k].y + y, c);
      }
  }
}

}  // namespace

uint32_t BagRim() { return Rgb(46, 34, 26); }
uint32_t BagEdge() { return Rgb(226, 212, 186); }

// `text` and `font` matter only to the styles that letter themselves, and a null font leaves the
// lettering out except on a low banner, which uses the pixel font. `frame` and `frames` change
// only the cursor, screen and bars styles.
void DrawPanel(CBitmap32& p, PanelStyle style, uint32_t colour, const std::string& text, FontRaster* font,
               int32_t frame, int32_t frames) {
  const int32_t w = p.width, h = p.height;
  switch (style) {
    case PanelStyle::Window:
      Bevel(p, colour, Mix(Shade(colour, 1, 5), Rgb(10, 12, 40), 128));
      CentredText(p, font, text, kWhite, 12);
      break;
    case PanelStyle::Dialogue:
      Bevel(p, kWhite, Rgb(16, 18, 48));
      if (w > 8 && h > 8) Edge(p, 3, 3, w - 6, h - 6, Shade(colour, 2, 3));
      CentredText(p, font, text, kWhite, 12);
      break;
    case PanelStyle::Banner: {
      if (h < 12) {
        // Too low for the face's letters to part: a dark strip in the banner's colour with the
        // hand-made pixel letters in light ink, a shadow under them, so the word reads at once.
        Box(p, 0, 0, w, h, Shade(colour, 1, 4));
        Edge(p, 0, 0, w, h, colour);
        // The pixel letters have one fixed size, so there is no search for a fit; the 5 centres
        // their rows, and a banner 9 high starts them at row 2.
        const int32_t tw = PixelTextWidth(text.c_str()), x = (w - tw) / 2, y = (h - 5) / 2;
        DrawPixelText(p, x + 1, y + 1, text.c_str(), Rgb(0, 0, 0));
        DrawPixelText(p, x, y, text.c_str(), Rgb(255, 240, 210));
        break;
      }
      // One line per row blends from a third of the colour towards two thirds: with h 24 the
      // weight is 0 at the top, 128 at row 12 and 245 at the last row.
      for (int32_t y = 0; y < h; ++y) Box(p, 0, y, w, 1, Mix(Shade(colour, 1, 3), Shade(colour, 2, 3), static_cast<uint32_t>(y * 256 / std::max(1, h))));
      Edge(p, 0, 0, w, h, colour);
      if (w > 4 && h > 4) Edge(p, 2, 2, w - 4, h - 4, Mix(colour, kWhite, 120));
      CentredText(p, font, text, Rgb(255, 230, 120), h * 2 / 3);
      break;
    }
    case PanelStyle::Slot:
      Box(p, 0, 0, w, h, Rgb(20, 22, 40));
      Edge(p, 0, 0, w, h, colour);
      Box(p, 1, h - 2, w - 2, 1, Shade(colour, 1, 2));
      CentredText(p, font, text, kWhite, 10);
      break;
    case PanelStyle::Cursor: {
      // Corner brackets, clear in the middle, stepping in on the second frame.
      const int32_t in = frames > 1 && (frame & 1) ? 1 : 0, arm = std::max(2, std::min(w, h) / 3);
      for (int32_t k = 0; k < arm; ++k) {
        Put(p, in + k, in, colour), Put(p, in, in + k, colour);
        Put(p, w - 1 - in - k, in, colour), Put(p, w - 1 - in, in + k, colour);
        Put(p, in + k, h - 1 - in, colour), Put(p, in, h - 1 - in - k, colour);
        Put(p, w - 1 - in - k, h - 1 - in, colour), Put(p, w - 1 - in, h - 1 - in - k, colour);
      }
      break;
    }
    case PanelStyle::Meter:
      Box(p, 0, 0, w, h, Rgb(10, 10, 16));
      Edge(p, 0, 0, w, h, colour);
      if (h > 4) Edge(p, 1, 1, w - 2, h - 2, Shade(colour, 1, 2));
      // The text may take all but two rows, so a meter lower than 7 shows none.
      CentredText(p, font, text, kWhite, h - 2);
      break;
    case PanelStyle::Board: {
      const int32_t border = std::max(1, (w % 8) / 2 + 1), cell = std::max(1, (w - 2 * border) / 8);
      Box(p, 0, 0, w, h, Rgb(90, 60, 35));
      for (int32_t j = 0; j < 8; ++j)
        for (int32_t i = 0; i < 8; ++i)
          Box(p, border + i * cell, border + j * cell, cell, cell, ((i + j) & 1) ? Rgb(120, 85, 55) : Rgb(235, 215, 175));
      break;
    }
    case PanelStyle::Screen: {
      // A cabinet's screen: dark glass with the game's colour in a shape that moves per frame.
      Box(p, 0, 0, w, h, Rgb(12, 14, 24));
      for (int32_t y = 1; y < h; y += 2) Box(p, 0, y, w, 1, Rgb(20, 24, 36));
      // The remainder keeps the two pixel wide shape between the side edges: with w 20, x runs
      // from 1 to 17, and frame 6 wraps to 1 + 18 % 17 = 2.
      const int32_t x = 1 + (frame * 3) % std::max(1, w - 3);
      Box(p, x, h / 3, 2, h / 3, colour);
      Box(p, w / 4, h - 3, w / 2, 1, Mix(colour, kWhite, 100));
      Edge(p, 0, 0, w, h, Rgb(60, 60, 80));
      break;
    }
    case PanelStyle::Scene: {
      // A side-on jungle: sky, tree trunks, a ground strip and a pit line.
      Box(p, 0, 0, w, h, Rgb(40, 110, 60));
      // Painted back to front. With h 60 the canopy fills rows 0 to 19, trunks stand in rows 20 to
      // 39 at columns 10, 47, 84 and so on, the ground starts at 40 and the pit line is row 50.
      Box(p, 0, 0, w, h / 3, Rgb(30, 80, 40));
      for (int32_t x = 10; x < w; x += 37) Box(p, x, h / 3, 4, h / 3, Rgb(100, 70, 40));
      Box(p, 0, h * 2 / 3, w, h / 3, Rgb(170, 150, 60));
      Box(p, 0, h * 2 / 3, w, 2, Rgb(210, 190, 90));
      Box(p, 0, h - h / 6, w, 1, Rgb(90, 70, 40));
      break;
    }
    case PanelStyle::Table: {
      Box(p, 0, 0, w, h, Rgb(110, 70, 40));
      Box(p, 3, 3, w - 6, h - 6, Rgb(30, 120, 60));
      // Six pockets, three along the top and three along the bottom; a table 40 wide has them at x
      // 2, 19 and 35. They come after the cloth so they lie over it and the rim.
      for (const auto& [px, py] : {std::pair{2, 2}, std::pair{w / 2 - 1, 2}, std::pair{w - 5, 2}, std::pair{2, h - 5},
                                   std::pair{w / 2 - 1, h - 5}, std::pair{w - 5, h - 5}})
        Disc(p, px, py, 3, 3, kInk);
      break;
    }
    case PanelStyle::Palette:
      // Colour rows from dark to light in the panel's hue, one shade per row.
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
          Put(p, x, y, Mix(Shade(colour, 1, 4), Hue(static_cast<int32_t>(Hash(static_cast<uint32_t>(x)) % 360)), static_cast<uint32_t>(y * 255 / std::max(1, h - 1))));
      break;
    case PanelStyle::Bars: {
      // A level meter: frame i lights i bars.
      Box(p, 0, 0, w, h, Rgb(20, 20, 30));
      // Height grows evenly from nothing on frame 0 to full on the last: with h 16 and 5 frames,
      // frame 2 lights 2 * 16 / 4 = 8 rows. A single frame is drawn full, which also avoids
      // dividing by zero. `frame` must stay below `frames`, or the top would pass above the
      // bitmap.
      const int32_t lit = frames > 1 ? (frame * h) / (frames - 1) : h;
      Box(p, 1, h - lit, w - 2, lit, colour);
      Edge(p, 0, 0, w, h, Shade(colour, 1, 2));
      break;
    }
    case PanelStyle::Bag:
      Box(p, 0, 0, w, h, BagFill(0));
      Edge(p, 0, 0, w, h, BagRim());
      if (w > 4 && h > 4) Edge(p, 1, 1, w - 2, h - 2, BagEdge());
      break;
    case PanelStyle::BagPalette:
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) Put(p, x, y, BagFill(x));
      break;
    case PanelStyle::HudItemBox:
      HudItemBox(p, colour);
      break;
    case PanelStyle::Marker:
    case PanelStyle::Count:
      Box(p, 0, 0, w, h, colour);
      if (w > 2 && h > 2) Edge(p, 0, 0, w, h, kInk);
      break;
  }
}

}  // namespace bw::datawin::art
