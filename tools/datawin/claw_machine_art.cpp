#include "tools/datawin/claw_machine_art.h"

#include <algorithm>

#include "tools/datawin/art_canvas.h"

namespace bw::datawin::art {

namespace {

constexpr uint32_t kSteel = Rgb(200, 210, 225), kSteelDark = Rgb(110, 120, 140);
// The glass: dark and half see-through, so what lies inside shows, dimmed.
constexpr uint32_t kGlass = Rgb(20, 30, 60, 120), kGlassShine = Rgb(220, 235, 255, 110);
constexpr uint32_t kBallColours[] = {Rgb(230, 60, 70), Rgb(70, 150, 235), Rgb(250, 200, 60), Rgb(90, 200, 110),
                                     Rgb(200, 100, 220)};

// A rectangle of the 32 x 48 layout on a picture of another size.
void ScaledBox(CBitmap32& p, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
  const int32_t x0 = x * p.width / 32, y0 = y * p.height / 48;
  const int32_t x1 = (x + w) * p.width / 32, y1 = (y + h) * p.height / 48;
  Box(p, x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0), colour);
}
void Glass(CBitmap32& p, const ClawGlass& g) {
  ScaledBox(p, g.left, g.top, g.right - g.left + 1, g.bottom - g.top + 1, kGlass);
}

// A ball w wide at (x, y): its top half coloured, its bottom half white, a dark rim.
void Ball(CBitmap32& p, int32_t x, int32_t y, int32_t w, uint32_t colour) {
  Disc(p, x, y, w, w, kInk);
  const double r = w / 2.0 - 1;
  for (int32_t j = 1; j < w - 1; ++j)
    for (int32_t i = 1; i < w - 1; ++i) {
      const double dx = i + 0.5 - w / 2.0, dy = j + 0.5 - w / 2.0;
      if (dx * dx + dy * dy <= r * r + 0.5) Put(p, x + i, y + j, j < w / 2 ? colour : kWhite);
    }
  Put(p, x + w / 3, y + w / 3, Mix(kWhite, colour, 60));
}

}  // namespace

void DrawClawCabinet(CBitmap32& p, uint32_t colour, int32_t frame) {
  const uint32_t dark = Shade(colour, 3, 5), light = Mix(colour, kWhite, 90);
  ScaledBox(p, 0, 0, 32, 48, colour);
  // The sign over the glass, its bulbs chasing with the frames.
  ScaledBox(p, 1, 1, 30, 9, dark);
  ScaledBox(p, 3, 3, 26, 5, Rgb(250, 210, 80));
  for (int32_t k = 0; k < 7; ++k)
    ScaledBox(p, 4 + k * 4, 5, 2, 1, (k + frame) % 3 == 0 ? Rgb(230, 50, 60) : Rgb(120, 40, 60));
  // The glass in its steel frame; a streak of shine across it.
  ScaledBox(p, kClawWindow.left - 1, kClawWindow.top - 1, kClawWindow.right - kClawWindow.left + 3,
            kClawWindow.bottom - kClawWindow.top + 3, kSteelDark);
  Glass(p, kClawWindow);
  for (int32_t k = 0; k < 5; ++k) ScaledBox(p, kClawWindow.right - 6 + k, kClawWindow.top + 1 + k, 1, 1, kGlassShine);
  // Below it the chute, glass too, with the prize door at its foot; the stick and the button.
  ScaledBox(p, kClawChute.left - 1, kClawChute.top, kClawChute.right - kClawChute.left + 3,
            kClawChute.bottom - kClawChute.top + 2, kSteelDark);
  Glass(p, kClawChute);
  ScaledBox(p, kClawChute.left, kClawChute.bottom + 1, kClawChute.right - kClawChute.left + 1, 2, kInk);
  ScaledBox(p, 14, 30, 16, 7, light);
  ScaledBox(p, 17, 31, 2, 4, kInk);
  ScaledBox(p, 16, 30, 4, 2, Rgb(230, 50, 60));
  ScaledBox(p, 24, 32, 4, 3, Rgb(70, 150, 235));
  // The base, darker, with the coin slot.
  ScaledBox(p, 0, 41, 32, 7, dark);
  ScaledBox(p, 20, 43, 4, 2, kInk);
  Edge(p, 0, 0, p.width, p.height, kInk);
}

void DrawClaw(CBitmap32& p, int32_t frame) {
  const int32_t w = p.width, h = p.height, cx = w / 2, head = h / 2 - 1;
  const bool open = (frame & 1) != 0;
  // The cable from the top, the head, and two prongs: bent in to meet when shut, spread when open.
  Line(p, cx, 0, cx, head - 1, kSteelDark);
  Box(p, cx - 2, head, 5, 2, kSteel);
  for (int32_t y = head + 2; y < h; ++y) {
    const int32_t down = y - head - 2, last = h - 1 - head - 2;
    const int32_t out = open ? down + 1 : (down < last ? 0 : -1);
    Put(p, cx - 2 - out, y, kSteel);
    Put(p, cx + 2 + out, y, kSteel);
  }
}

void DrawPrizeBall(CBitmap32& p) { Ball(p, 0, 0, std::min(p.width, p.height), kBallColours[0]); }

void DrawPrizePile(CBitmap32& p, int32_t frame) {
  const int32_t balls = std::clamp(5 - frame, 0, 5);
  const int32_t d = std::max(3, std::min(p.height / 2, p.width / 5));
  // Four on the floor of the glass, the fifth on top of them; the top one goes first.
  const int32_t spots[5][2] = {{0, p.height - d},     {d + 1, p.height - d},     {2 * (d + 1), p.height - d},
                               {3 * (d + 1), p.height - d}, {d / 2 + d + 1, p.height - 2 * d + 1}};
  for (int32_t k = 0; k < balls; ++k) Ball(p, spots[k][0], spots[k][1], d, kBallColours[k]);
}

}  // namespace bw::datawin::art
