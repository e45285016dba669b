#include "tools/datawin/cabinet_art.h"

#include <algorithm>

#include "tools/datawin/art_canvas.h"

namespace bw::datawin::art {

namespace {

constexpr uint32_t kBezel = Rgb(28, 26, 34);

// A rectangle of a w0 x h0 layout on a picture of another size.
void LaidBox(CBitmap32& p, int32_t w0, int32_t h0, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  const int32_t x0 = x * p.width / w0, y0 = y * p.height / h0;
  const int32_t x1 = (x + w) * p.width / w0, y1 = (y + h) * p.height / h0;
  Box(p, x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0), colour);
}

}  // namespace

void DrawArcadeCabinet(CBitmap32& p, uint32_t colour, int32_t frame) {
  const uint32_t dark = Shade(colour, 3, 5), light = Mix(colour, kWhite, 100);
  const auto box = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) { LaidBox(p, 24, 40, x, y, w, h, c); };
  // The sides and the top; the lit marquee with its stripe.
  box(0, 0, 24, 40, colour);
  box(0, 0, 2, 40, dark);
  box(22, 0, 2, 40, dark);
  box(2, 1, 20, 5, light);
  box(4, 3, 16, 1, Shade(colour, 2, 5));
  // The bezel round the small screen (its picture is drawn over it, 27 to 31 above the foot).
  box(4, 7, 16, 19, kBezel);
  // The control panel, sloping out, with its stick and two buttons; a coin door below.
  box(2, 26, 20, 5, light);
  box(2, 26, 20, 1, kWhite);
  box(6, 27, 1, 2, kInk);
  box(5, 27, 3, 1, Rgb(230, 50, 60));
  box(13, 28, 2, 2, (frame & 1) ? Rgb(250, 220, 80) : Rgb(70, 150, 235));
  box(17, 28, 2, 2, Rgb(90, 200, 110));
  box(2, 31, 20, 9, dark);
  box(9, 33, 6, 5, Shade(colour, 2, 5));
  box(11, 34, 2, 1, Rgb(250, 210, 80));
  Edge(p, 0, 0, p.width, p.height, kInk);
}

void DrawCabinetFront(CBitmap32& p, uint32_t colour, int32_t frame) {
  const uint32_t dark = Shade(colour, 3, 5);
  const auto box = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) { LaidBox(p, 24, 12, x, y, w, h, c); };
  box(2, 0, 20, 12, dark);
  // Each frame its own decal on the coin door.
  const uint32_t decal = Hue(frame * 70 + 20, 200, 230);
  box(6, 2, 12, 8, Shade(colour, 2, 5));
  switch (frame % 5) {
    case 0: box(8, 4, 8, 2, decal); break;
    case 1: box(11, 3, 2, 6, decal); break;
    case 2: box(8, 3, 3, 3, decal), box(13, 6, 3, 3, decal); break;
    case 3: box(8, 7, 8, 1, decal), box(8, 3, 8, 1, decal); break;
    default: box(10, 4, 4, 4, decal); break;
  }
  Edge(p, 2, 0, p.width * 20 / 24, p.height, kInk);
}

void DrawTelevision(CBitmap32& p, uint32_t colour, int32_t frame) {
  const uint32_t dark = Shade(colour, 3, 5), light = Mix(colour, kWhite, 90);
  const auto box = [&](int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) { LaidBox(p, 30, 32, x, y, w, h, c); };
  // The set on its legs; the bezel round the picture drawn over it; the knobs and the speaker.
  box(1, 0, 28, 27, colour);
  box(1, 0, 28, 2, light);
  box(6, 2, 18, 14, kBezel);
  box(25, 4, 2, 2, (frame & 1) ? Rgb(250, 220, 80) : kInk);
  box(25, 8, 2, 2, kInk);
  for (int32_t k = 0; k < 3; ++k) box(7 + k * 6, 19, 4, 1, dark);
  box(7, 22, 16, 1, dark);
  box(4, 27, 2, 5, dark);
  box(24, 27, 2, 5, dark);
  Outline(p);
}

}  // namespace bw::datawin::art
