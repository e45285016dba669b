/*
 * Paints small pictures in code, with shapes sized from the bitmap's own width and height so that
 * one recipe serves many box sizes. DrawIcon picks a recipe by icon, then runs two shared
 * finishing passes, a moving glint and an outline, which a recipe can switch off. DrawFood gives
 * some foods their own picture and hands the rest to DrawIcon, while DrawDungeonMark and DrawSword
 * work alone. No state is kept between calls: the arguments and the pixels already in the bitmap
 * decide the result. The glint and the heart meter test which pixels are opaque, so callers should
 * pass a clear bitmap.
 */
#include "tools/datawin/icon_art.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "tools/datawin/art_canvas.h"
#include "tools/datawin/cabinet_art.h"
#include "tools/datawin/claw_machine_art.h"

namespace bw::datawin::art {

// The table is indexed by the enum's value, so its order must follow the enum's and a new icon
// needs its name at the same position. The bounds test turns a value past the end into "?"; a
// negative one becomes a huge size_t and ends there too.
const char* IconName(Icon icon) {
  static const char* const kNames[] = {
      "sword", "bow",   "bomb",  "gem",    "coin",   "heart", "key",    "potion", "shield", "ring",
      "food",  "lamp",  "rod",   "star",   "orb",    "glove", "tunic",  "bag",    "book",   "chest",
      "pot",   "bush",  "rock",  "arrow",  "boomerang", "flame", "beam", "hook",  "sparkle", "burst",
      "leaf",  "shadow", "drop", "switch", "block",  "sign",  "cart",   "door",   "bone",   "shard",
      "ticket", "bottle", "pendant", "chess", "tent", "machine", "crate", "cracked wall", "rupee", "no item",
      "claw cabinet", "claw", "prize ball", "prize pile", "arcade cabinet", "cabinet front", "television",
      "spike block", "mace head"};
  return static_cast<size_t>(icon) < std::size(kNames) ? kNames[static_cast<size_t>(icon)] : "?";
}

namespace {

// Fixed material colours. Parts painted with these stay the same whatever colour the caller
// passes.
constexpr uint32_t kSteel = Rgb(200, 210, 225), kWood = Rgb(150, 100, 55), kGold = Rgb(245, 200, 60);

// A glint that runs across the icon with the frames, so that frames of an icon differ.
void Glint(CBitmap32& p, int32_t frame, int32_t frames) {
  // A still icon gets no glint, and this return also keeps the divisions below from dividing by
  // zero.
  if (frames < 2) return;
  // The spot moves down the diagonal in equal steps: a 16 by 16 icon of 4 frames has it at 1, 4, 8
  // and 11 in both axes.
  const int32_t x = 1 + frame * std::max(1, p.width - 2) / frames, y = 1 + frame * std::max(1, p.height - 2) / frames;
  // Only opaque pixels are lit, so the glint never spills outside the shape; a frame whose spot
  // falls on a clear pixel shows none there.
  if ((At(p, x, y) >> 24) != 0) Put(p, x, y, kWhite);
  if ((At(p, x + 1, y) >> 24) != 0) Put(p, x + 1, y, Mix(kWhite, At(p, x + 1, y), 128));
}

// A heart of five frames is a meter read in quarters: frame k shows k quarters filled, frame 0
// the empty heart and frame 4 the full one. The quarters fill clockwise from the bottom left, and
// the ones not filled keep the heart's shape in a dark shade.
constexpr int32_t kHeartMeterFrames = 5;
// Works on a heart already painted in full and darkens the quarters that are not filled, so it
// must run after the heart's discs and highlight and before the outline, which it would otherwise
// recolour.
void HeartQuarters(CBitmap32& p, int32_t filled, uint32_t empty) {
  const int32_t cx = p.width / 2, cy = p.height / 2;
  for (int32_t y = 0; y < p.height; ++y)
    for (int32_t x = 0; x < p.width; ++x) {
      // Clear pixels are skipped, or the dark shade would fill the whole box instead of the heart.
      if ((At(p, x, y) >> 24) == 0) continue;
      const bool left = x < cx, top = y < cy;
      // Quarters are numbered in filling order: 0 bottom left, 1 top left, 2 top right, 3 bottom
      // right. With filled at 2, quarters 0 and 1 keep their colour, so the left half shows full;
      // with 4 nothing is darkened.
      const int32_t quarter = left ? (top ? 1 : 0) : (top ? 2 : 3);
      if (quarter >= filled) Put(p, x, y, empty);
    }
}

}  // namespace

// Each case paints its shape over what the bitmap holds, later shapes covering earlier ones, so
// the order of calls within a case matters. Holes are made by painting kClear over a finished
// shape. Many cases ignore the frame and differ between frames only by the glint.
void DrawIcon(CBitmap32& p, Icon icon, uint32_t colour, int32_t frame, int32_t frames) {
  const int32_t w = p.width, h = p.height, s = std::min(w, h), cx = w / 2, cy = h / 2;
  const uint32_t dark = Shade(colour, 3, 5), light = Mix(colour, kWhite, 110);
  // Wraps the frame into the strip, so frame 7 of 5 draws frame 2; a count of zero or less draws
  // frame 0.
  const int32_t f = frames > 0 ? frame % std::max(1, frames) : 0;
  // Both finishing passes are on unless a case turns them off, as those do whose frames already
  // differ by shape or whose edge must stay soft or reach the box's sides.
  bool outline = true, glint = true;
  switch (icon) {
    case Icon::Sword:
      Line(p, w / 5, h - 1 - h / 5, w - 2, 1, kSteel, std::max(1, s / 8));
      Line(p, w / 8, h * 3 / 5, w * 2 / 5, h - 2, colour, std::max(1, s / 8));
      Line(p, 1, h - 2, w / 6, h - 1 - h / 6, kWood, std::max(1, s / 8));
      break;
    case Icon::Bow:
      // Twelve points from -1.2 to 1.2 radians make an arc bulging right, each two pixels wide to
      // close gaps between points.
      for (int32_t k = 0; k < 12; ++k) {
        const double a = -1.2 + 2.4 * k / 11;
        Put(p, static_cast<int32_t>(cx - s / 4 + std::cos(a) * s * 0.45), static_cast<int32_t>(cy + std::sin(a) * s * 0.45), colour);
        Put(p, static_cast<int32_t>(cx - s / 4 + std::cos(a) * s * 0.45) + 1, static_cast<int32_t>(cy + std::sin(a) * s * 0.45), colour);
      }
      // The string is upright and uses the same angle of 1.2 as the arc's ends, so changing one
      // means changing the other. In a 16 pixel box it stands in column 6 from row 2 to row 14.
      Line(p, cx - s / 4 + static_cast<int32_t>(std::cos(1.2) * s * 0.45), cy - static_cast<int32_t>(std::sin(1.2) * s * 0.45),
           cx - s / 4 + static_cast<int32_t>(std::cos(1.2) * s * 0.45), cy + static_cast<int32_t>(std::sin(1.2) * s * 0.45), kWhite);
      break;
    case Icon::Bomb:
      Disc(p, 1, h / 4, w - 2, h - h / 4 - 1, Rgb(50, 55, 80));
      Disc(p, w / 4, h / 3, s / 4, s / 4, Rgb(120, 130, 170));
      Box(p, cx - 1, h / 4 - 2, 2, 3, Rgb(120, 110, 100));
      // The fuse's spark steps one column and changes colour on odd frames, which makes it
      // flicker.
      Put(p, cx + (f & 1), h / 4 - 3, (f & 1) ? Rgb(255, 230, 80) : Rgb(255, 120, 40));
      break;
    case Icon::Gem:
      for (int32_t j = 0; j < h - 2; ++j) {
        // Half the width of the row. In a 16 by 16 box the top five rows widen from 2 to 6, row 5
        // is the widest at 7, and the rows below narrow to 0. The extra 1 in the upper part gives
        // the gem a flat top rather than a point.
        const int32_t half = j < h / 3 ? (w / 2 - 1) * (j + 1) / (h / 3 + 1) + 1 : (w / 2 - 1) * (h - 2 - j) / (h - 2 - h / 3);
        Box(p, cx - half, 1 + j, 2 * half, 1, j < h / 3 ? light : colour);
      }
      Box(p, cx - 1, 2, 1, h / 2, kWhite);
      break;
    case Icon::Rupee: {
      // A tall six-sided crystal, pointed at both ends, narrower than a gem and with a long
      // middle facet: the money, told apart from the gems at a glance.
      const int32_t half = std::max(2, w * 3 / 10), tip = std::max(2, h / 4);
      for (int32_t j = 0; j < h - 2; ++j) {
        const int32_t row = 1 + j;
        // Both ends use the same slope, counted from opposite sides, so the crystal is
        // symmetrical. At 16 by 16, half is 4 and tip is 4: the reach goes from 1 up to 4, holds 4
        // through the middle and returns to 1.
        const int32_t reach = j < tip ? half * (j + 1) / (tip + 1) + 1 : j >= h - 2 - tip ? half * (h - 2 - j) / (tip + 1) + 1 : half;
        Box(p, cx - reach, row, 2 * reach, 1, colour);
      }
      Box(p, cx - std::max(1, half / 2), 1 + tip, std::max(2, half), std::max(1, h - 4 - 2 * tip), light);
      Box(p, cx - std::max(1, half / 2), 1 + tip, 1, std::max(1, h - 4 - 2 * tip), kWhite);
      break;
    }
    case Icon::NoItem: {
      // Nothing chosen: an empty ring struck through, in the colour given.
      Disc(p, 1, 1, w - 2, h - 2, colour);
      // The hole comes before the stroke, as clearing it afterwards would wipe out most of the
      // stroke.
      Disc(p, 3, 3, w - 6, h - 6, kClear);
      Line(p, w - 4, 3, 3, h - 4, colour, std::max(1, s / 8));
      glint = false;
      break;
    }
    case Icon::Coin:
      Disc(p, 1, 1, w - 2, h - 2, kGold);
      Disc(p, w / 4, h / 4, w / 2, h / 2, Rgb(210, 160, 40));
      Box(p, cx, h / 3, 1, h / 3, kGold);
      break;
    case Icon::Heart:
      Disc(p, 0, h / 8, w / 2 + 1, h / 2, colour);
      Disc(p, w / 2 - 1, h / 8, w - w / 2 + 1, h / 2, colour);
      // The point of the heart, narrowing under the two round lobes. At 16 by 16 half is 8 in row
      // 6, where it meets the lobes at full width, and 0 in row 14.
      for (int32_t j = h * 3 / 8; j < h - 1; ++j) {
        const int32_t half = (w / 2) * (h - 1 - j) / (h - 1 - h * 3 / 8);
        Box(p, cx - half, j, 2 * half, 1, colour);
      }
      Put(p, w / 4, h / 4, kWhite);
      // Exactly five frames selects the meter; any other count draws a full heart. The glint is
      // turned off because a white pixel crossing the heart would blur the reading.
      if (frames == kHeartMeterFrames) {
        HeartQuarters(p, f, Shade(colour, 1, 3));
        glint = false;
      }
      break;
    case Icon::Key:
      Disc(p, 1, 1, s / 2, s / 2, colour);
      // Clears the hole in the key's grip; the shaft follows so that its start is not cut away.
      Disc(p, 1 + s / 6, 1 + s / 6, s / 6 + 1, s / 6 + 1, kClear);
      Line(p, s / 3, s / 3, w - 2, h - 2, colour, std::max(1, s / 8));
      Box(p, w - 2 - s / 4, h - 2 - s / 8, 2, s / 5, colour);
      Box(p, w - 2 - s / 2, h - 2 - s / 3, 2, s / 5, colour);
      break;
    case Icon::Potion:
      Disc(p, 1, h / 3, w - 2, h - h / 3 - 1, colour);
      Box(p, cx - s / 8, 1, s / 4, h / 3 + 1, Rgb(210, 220, 230));
      Box(p, cx - s / 8, 0, s / 4, 2, kWood);
      Box(p, w / 4, h * 2 / 3, 2, 2, light);
      break;
    case Icon::Shield:
      // The box squares off the upper half of the disc drawn next, giving a flat top and a rounded
      // foot.
      Box(p, 1, 1, w - 2, h / 2, colour);
      Disc(p, 1, 1, w - 2, h - 2, colour);
      Edge(p, 1, 1, w - 2, h / 2, kSteel);
      Box(p, cx - 1, 2, 2, h - 4, kGold);
      Box(p, 3, h / 3, w - 6, 2, kGold);
      break;
    case Icon::Ring:
      Disc(p, 1, h / 4, w - 2, h * 3 / 4 - 1, kGold);
      // The hole must be cut before the stone is set, or it could bite into the stone.
      Disc(p, w / 4, h / 4 + h / 6, w / 2, h / 2 - h / 6, kClear);
      Disc(p, cx - s / 6, 0, s / 3, s / 3, colour);
      break;
    case Icon::Food:
      Disc(p, 1, h / 4, w - 2, h * 3 / 4 - 1, colour);
      Box(p, cx, 1, 1, h / 4, kWood);
      Disc(p, cx, 1, w / 3, h / 6 + 1, Rgb(80, 180, 70));
      Put(p, w / 4, h / 2, light);
      break;
    case Icon::Lamp:
      Box(p, w / 4, h / 3, w / 2, h / 2, colour);
      // The light inside swaps between two yellows on odd and even frames, leaving the frame of
      // the lamp untouched.
      Box(p, w / 4 + 1, h / 3 + 1, w / 2 - 2, h / 2 - 2, (f & 1) ? Rgb(255, 230, 120) : Rgb(255, 190, 70));
      Box(p, w / 3, h / 6, w / 3, h / 6 + 1, colour);
      Box(p, w / 5, h - h / 6, w * 3 / 5, h / 6, colour);
      break;
    case Icon::Rod:
      Line(p, 2, h - 2, w - 1 - s / 4, s / 4, kWood, std::max(1, s / 8));
      Disc(p, w - 1 - s / 3, 0, s / 3, s / 3, colour);
      break;
    case Icon::Star:
      for (int32_t k = 0; k < 5; ++k) {
        // The first arm points straight up, since y grows downward, and the others follow 72
        // degrees apart. Each frame turns the whole star by 0.2 radians, about 11 degrees.
        // Rounding with lround rather than cutting off keeps opposite arms equally long.
        const double a = -M_PI / 2 + k * 2 * M_PI / 5 + f * 0.2;
        Line(p, cx, cy, cx + static_cast<int32_t>(std::lround(std::cos(a) * s * 0.45)),
             cy + static_cast<int32_t>(std::lround(std::sin(a) * s * 0.45)), colour, std::max(1, s / 6));
      }
      Disc(p, cx - s / 5, cy - s / 5, s * 2 / 5, s * 2 / 5, light);
      break;
    case Icon::Orb:
      Disc(p, 1, 1, w - 2, h - 2, colour);
      Disc(p, w / 4, h / 4, s / 4, s / 4, light);
      break;
    case Icon::Glove:
      Box(p, w / 4, h / 3, w / 2, h / 2, colour);
      // Three fingers side by side. The product k * w is divided as a whole, which spreads the
      // rounding: at 16 wide they start at columns 4, 6 and 9.
      for (int32_t k = 0; k < 3; ++k) Box(p, w / 4 + k * w / 6, h / 8, std::max(1, w / 8), h / 4, colour);
      Box(p, w / 8, h / 2, w / 8 + 1, h / 5, colour);
      Box(p, w / 4, h - h / 6, w / 2, h / 6, dark);
      break;
    case Icon::Tunic:
      Box(p, w / 4, h / 5, w / 2, h * 3 / 4, colour);
      Box(p, 1, h / 5, w - 2, h / 4, colour);
      Box(p, cx - 1, h / 5, 2, h / 6, dark);
      Box(p, w / 4, h / 2, w / 2, 1, kGold);
      break;
    case Icon::Bag:
      Disc(p, 1, h / 4, w - 2, h * 3 / 4 - 1, colour);
      Box(p, cx - s / 6, h / 8, s / 3, h / 5, Shade(colour, 4, 5));
      Box(p, cx - s / 6, h / 4, s / 3, 1, Mix(colour, kWhite, 120));
      break;
    case Icon::Book:
      Box(p, 1, 1, w - 2, h - 2, colour);
      Box(p, 3, 1, 1, h - 2, dark);
      Box(p, w - 3, 2, 1, h - 4, kWhite);
      Box(p, w / 3, h / 3, w / 3, 1, kGold);
      break;
    case Icon::Chest: {
      // Frame 0 is closed and every later frame is open: the lid rises from a quarter to an eighth
      // of the height, and a bright strip shows under it.
      const bool open = frames > 1 && f > 0;
      Box(p, 1, h / 3, w - 2, h - h / 3 - 1, kWood);
      Box(p, 1, open ? h / 8 : h / 4, w - 2, h / 5, Shade(kWood, 5, 4));
      Box(p, 1, h / 2, w - 2, 1, kGold);
      Box(p, cx - 1, h / 2 - 1, 2, 3, kGold);
      if (open) Box(p, 2, h / 3, w - 4, 2, Rgb(255, 240, 150));
      glint = false;
      break;
    }
    case Icon::Pot:
      Disc(p, 1, h / 4, w - 2, h * 3 / 4 - 1, Rgb(170, 110, 70));
      Box(p, w / 4, h / 6, w / 2, h / 5, Rgb(140, 90, 55));
      Box(p, 2, h / 2, w - 4, 1, Rgb(110, 70, 40));
      break;
    case Icon::Bush:
      Disc(p, 0, h / 4, w / 2 + 2, h * 3 / 4, Rgb(60, 150, 60));
      Disc(p, w / 2 - 2, h / 4, w / 2 + 2, h * 3 / 4, Rgb(60, 150, 60));
      Disc(p, w / 4, 1, w / 2, h * 2 / 3, Rgb(80, 180, 75));
      Put(p, w / 3, h / 3, Rgb(140, 220, 120));
      Put(p, w * 2 / 3, h / 2, Rgb(140, 220, 120));
      break;
    case Icon::Rock:
      Disc(p, 1, h / 4, w - 2, h * 3 / 4 - 1, Rgb(130, 125, 120));
      Disc(p, w / 4, h / 3, w / 3, h / 4, Rgb(170, 165, 160));
      Put(p, w * 2 / 3, h * 2 / 3, Rgb(90, 85, 80));
      break;
    case Icon::Arrow:
      // The box's shape chooses the direction: a wide or square one gives an arrow pointing right,
      // a tall one an arrow pointing up.
      if (w >= h) {
        Line(p, 1, cy, w - 2, cy, kWood, std::max(1, h / 6));
        Line(p, w - 1 - h / 2, cy - h / 3, w - 1, cy, kSteel);
        Line(p, w - 1 - h / 2, cy + h / 3, w - 1, cy, kSteel);
        Box(p, 0, cy - h / 4, 2, h / 2, Rgb(230, 230, 230));
      } else {
        Line(p, cx, h - 2, cx, 1, kWood, std::max(1, w / 6));
        Line(p, cx - w / 3, w / 2, cx, 0, kSteel);
        Line(p, cx + w / 3, w / 2, cx, 0, kSteel);
      }
      break;
    case Icon::Boomerang: {
      // The boomerang turns with its frames.
      const int32_t k = f % 4;
      // The first arm's corner for each quarter turn: top left, top right, bottom right, bottom
      // left for k from 0 to 3.
      const int32_t ax = k == 0 || k == 3 ? 0 : w - 1, ay = k < 2 ? 0 : h - 1;
      Line(p, ax, ay, cx, cy, kWood, std::max(1, s / 4));
      // The second arm ends at the next corner clockwise. For k at 1 the first arm goes to the top
      // right and this works out as the bottom right. The max calls guard against dividing by zero
      // in a box one pixel wide or high.
      Line(p, cx, cy, w - 1 - ay * (w - 1) / std::max(1, h - 1), ax * (h - 1) / std::max(1, w - 1), kWood, std::max(1, s / 4));
      break;
    }
    case Icon::Flame: {
      // Sways the tips by -1, 0 or 1 pixel in a cycle of three frames; the round base stays put.
      const int32_t lick = (f % 3) - 1;
      Disc(p, 1, h / 3, w - 2, h * 2 / 3 - 1, Rgb(240, 90, 30));
      Line(p, cx, 1, w / 4 + lick, h / 2, Rgb(240, 90, 30), std::max(2, s / 4));
      Line(p, cx + lick, 2, w * 3 / 4, h / 2, Rgb(250, 150, 40), std::max(1, s / 5));
      Disc(p, w / 3, h / 2, w / 3, h / 3, Rgb(255, 230, 110));
      outline = false;
      break;
    }
    case Icon::Beam:
      Disc(p, 0, 0, w, h, colour);
      Disc(p, w / 4, h / 4, w / 2, h / 2, kWhite);
      // Odd frames lose their outermost ring of pixels, so the beam pulses.
      if (f & 1) Edge(p, 0, 0, w, h, kClear);
      outline = false;
      break;
    case Icon::Hook:
      Line(p, cx, h - 1, cx, h / 4, kSteel, 2);
      Line(p, cx, h / 4, 1, h / 2, kSteel);
      Line(p, cx, h / 4, w - 2, h / 2, kSteel);
      Put(p, cx, 0, kSteel);
      break;
    case Icon::Sparkle: {
      // The arms grow over three frames and start again; in a 16 pixel box r is 2, 5 and 8.
      const int32_t r = std::max(1, (s / 2) * (1 + (f % 3)) / 3);
      Line(p, cx - r, cy, cx + r, cy, kWhite);
      Line(p, cx, cy - r, cx, cy + r, kWhite);
      Put(p, cx, cy, colour);
      outline = false;
      glint = false;
      break;
    }
    case Icon::Burst: {
      // Grows and breaks up over its frames.
      const int32_t n = std::max(1, frames), r = std::max(1, s / 2 * (f + 1) / n);
      Disc(p, cx - r, cy - r, 2 * r, 2 * r, Rgb(255, 200, 80));
      // The core is white until the last frame, when it is cleared and leaves only a ring. Very
      // small bursts keep a solid middle.
      if (r > 2) Disc(p, cx - r / 2, cy - r / 2, r, r, f + 1 == n ? kClear : kWhite);
      for (int32_t k = 0; k < 8; ++k)
        if ((Hash(static_cast<uint32_t>(k), static_cast<uint32_t>(f)) & 3) == 0) {
          const double a = k * M_PI / 4;
          Put(p, cx + static_cast<int32_t>(std::cos(a) * r), cy + static_cast<int32_t>(std::sin(a) * r), Rgb(240, 90, 40));
        }
      outline = false;
      glint = false;
      break;
    }
    case Icon::Leaf:
      Disc(p, 1, h / 4, w - 2, h / 2, Rgb(90, 170, 60));
      Line(p, 1, cy, w - 2, cy, Rgb(60, 120, 40));
      break;
    case Icon::Shadow:
      // The shadow is partly transparent, and an outline or a white glint would show as hard marks
      // on it, so both are off.
      Disc(p, 0, 0, w, h, Rgb(0, 0, 0, 110));
      outline = false;
      glint = false;
      break;
    case Icon::Drop:
      // A wide box shows a splash, two strokes that spread with the frames; a square or tall one
      // shows a falling drop whose shape does not change.
      if (w > h) {
        const int32_t r = std::max(1, (w / 2) * (f + 1) / std::max(1, frames));
        Line(p, cx - r, h - 1, cx - r / 2, 0, Rgb(150, 190, 255));
        Line(p, cx + r, h - 1, cx + r / 2, 0, Rgb(150, 190, 255));
      } else {
        Disc(p, 0, h / 3, w, h * 2 / 3, Rgb(120, 170, 250));
        Line(p, cx, 0, cx, h / 2, Rgb(120, 170, 250), std::max(1, w / 2));
      }
      outline = false;
      break;
    case Icon::Switch: {
      const bool down = frames > 1 && f > 0;
      Box(p, 1, 1, w - 2, h - 2, Rgb(110, 110, 120));
      // When pressed, the top moves down two pixels and the height loses the same two, so the
      // bottom edge stays where it was.
      Box(p, w / 4, h / 4 + (down ? 2 : 0), w / 2, h / 2 - (down ? 2 : 0), down ? dark : colour);
      glint = false;
      break;
    }
    case Icon::MaceHead: {
      // An iron ball with eight spikes round it, lit on its upper left.
      for (int32_t k = 0; k < 8; ++k) {
        const double a = k * 3.14159265358979 / 4;
        // The spikes run from the centre to one pixel short of the box's half size: 7 straight and
        // 5 each way on the diagonals at 16 pixels. The ball painted after them hides their inner
        // ends. It is placed from s alone, so the two share a centre only when the box is square.
        Line(p, cx, cy, cx + static_cast<int32_t>(std::lround(std::cos(a) * (s / 2 - 1))),
             cy + static_cast<int32_t>(std::lround(std::sin(a) * (s / 2 - 1))), light);
      }
      Disc(p, s / 5, s / 5, s - 2 * (s / 5), s - 2 * (s / 5), colour);
      Disc(p, s / 3, s / 3, std::max(1, s / 5), std::max(1, s / 5), light);
      break;
    }
    case Icon::SpikeBlock: {
      // A steel block studded with a grid of pyramid spikes, each lit on its upper left.
      Box(p, 0, 0, w, h, Shade(colour, 1, 2));
      Box(p, 1, 1, w - 2, h - 2, colour);
      // At least 4, so that the loops below move forward and each spike has room for its shading.
      // A box 16 wide gets a step of 5 and spikes at 1, 6 and 11.
      const int32_t step = std::max(4, w / 3);
      for (int32_t sy = 1; sy + step <= h; sy += step)
        for (int32_t sx = 1; sx + step <= w; sx += step) {
          // Rows close in from the top and the bottom of each spike. With a step of 5, j of 0
          // paints rows 0 and 4 at width 5 and j of 1 paints rows 1 and 3 at width 3, leaving the
          // middle row for the white peak.
          for (int32_t j = 0; j < step / 2; ++j) {
            Box(p, sx + j, sy + j, step - 2 * j, 1, j == 0 ? dark : light);
            Box(p, sx + j, sy + step - 1 - j, step - 2 * j, 1, dark);
          }
          Put(p, sx + step / 2, sy + step / 2, kWhite);
        }
      outline = false;
      glint = false;
      break;
    }
    case Icon::Block: {
      // A block that rises or sinks with its frames: the later the frame, the lower its top.
      const int32_t sink = frames > 1 ? (h / 2) * f / (frames - 1) : 0;
      Box(p, 0, 0, w, h, Shade(colour, 1, 3));
      Box(p, 1, 1 + sink, w - 2, h - 2 - sink, colour);
      Box(p, 1, 1 + sink, w - 2, 2, light);
      Box(p, 1, h - 3, w - 2, 2, dark);
      outline = false;
      glint = false;
      break;
    }
    case Icon::Sign:
      Box(p, 1, 1, w - 2, h * 2 / 3, kWood);
      Box(p, cx - 1, h * 2 / 3, 2, h / 3, Shade(kWood, 3, 4));
      for (int32_t k = 0; k < 2; ++k) Box(p, 3, 3 + k * 3, w - 6, 1, Rgb(70, 45, 25));
      break;
    case Icon::Cart:
      Box(p, 1, h / 4, w - 2, h / 2, Rgb(120, 120, 130));
      Edge(p, 1, h / 4, w - 2, h / 2, Rgb(80, 80, 90));
      Disc(p, 2, h * 3 / 4 - 2, s / 3, s / 3, kInk);
      Disc(p, w - 2 - s / 3, h * 3 / 4 - 2, s / 3, s / 3, kInk);
      // The pale dot in the left wheel shifts one pixel on odd frames, which reads as rolling.
      Put(p, 2 + s / 6 + (f & 1), h * 3 / 4 - 2 + s / 6, kSteel);
      break;
    case Icon::Door: {
      // How much each leaf has lost: 0, 4 and 8 for three frames at 16 wide. The leaves then
      // measure 6, 2 and 0, the max calls stopping the width from going negative.
      const int32_t open = frames > 1 ? w / 2 * f / (frames - 1) : 0;
      Box(p, 0, 0, w, h, Rgb(90, 80, 75));
      Box(p, 2, 2, w - 4, h - 2, Rgb(20, 15, 20));
      Box(p, 2 + open, 2, std::max(0, w / 2 - 2 - open), h - 2, kWood);
      Box(p, w / 2, 2, std::max(0, w / 2 - 2 - open), h - 2, Shade(kWood, 4, 5));
      // The knob is drawn only while the left leaf still covers its column, so it never hangs over
      // the dark opening.
      if (open < w / 2 - 3) Box(p, w / 2 - 2, h / 2, 1, 2, kGold);
      outline = false;
      glint = false;
      break;
    }
    case Icon::CrackedWall: {
      // A doorway walled up with stones, a crack running through them: what a bomb opens. Its
      // later frames are the doorway blown open, dark, the stones' rubble at its sides.
      const uint32_t stone = Rgb(120, 115, 125), mortar = Rgb(70, 66, 78), crack = Rgb(25, 22, 30);
      Box(p, 0, 0, w, h, mortar);
      if (frames > 1 && f > 0) {
        Box(p, 2, 2, w - 4, h - 2, Rgb(12, 10, 18));
        for (int32_t k = 0; k < 4; ++k) {
          Box(p, 1 + k % 2, h - 3 - k, 3, 2, stone);
          Box(p, w - 4 - k % 2, h - 3 - k, 3, 2, stone);
        }
      } else {
        // The lower bounds keep both loops moving in tiny boxes and leave room for a mortar line
        // around each stone.
        const int32_t rowH = std::max(3, h / 5), brickW = std::max(4, w / 4);
        for (int32_t y = 0, row = 0; y < h; y += rowH, ++row)
          for (int32_t x = (row & 1) ? -brickW / 2 : 0; x < w; x += brickW)
            Box(p, x + 1, y + 1, brickW - 1, rowH - 1, Shade(stone, 9 + static_cast<uint32_t>((x + y) & 1), 10));
        // The crack, zig-zagging down the middle.
        int32_t x = w / 2;
        for (int32_t y = 1; y < h - 1; ++y) {
          // Two steps right and two left in every four rows, so the crack swings without drifting:
          // at 16 wide it stays between columns 7 and 9.
          x += (y % 4 < 2) ? 1 : -1;
          Put(p, x, y, crack);
          Put(p, x + 1, y, crack);
        }
      }
      outline = false;
      glint = false;
      break;
    }
    case Icon::Bone:
      Line(p, 2, h - 3, w - 3, 2, Rgb(235, 230, 215), std::max(1, s / 5));
      Disc(p, 0, h - 4, 4, 4, Rgb(235, 230, 215));
      Disc(p, w - 4, 0, 4, 4, Rgb(235, 230, 215));
      break;
    case Icon::Shard:
      Line(p, cx, 0, 0, h - 1, Rgb(170, 220, 255), std::max(1, s / 3));
      Line(p, cx, 0, w - 1, h - 1, Rgb(200, 235, 255), std::max(1, s / 3));
      break;
    case Icon::Ticket:
      Box(p, 1, h / 4, w - 2, h / 2, colour);
      for (int32_t k = 2; k < w - 2; k += 3) Put(p, k, h / 4 + 1, kWhite);
      Box(p, w / 3, h / 2, w / 3, 1, dark);
      break;
    case Icon::Bottle:
      Box(p, w / 4, h / 3, w / 2, h * 2 / 3 - 1, colour);
      Box(p, w / 3 + 1, 1, w / 3 - 2, h / 3, Shade(colour, 4, 5));
      Box(p, w / 4 + 1, h / 2, w / 2 - 2, h / 5, kWhite);
      break;
    case Icon::Pendant:
      Line(p, 1, 0, cx, h / 2, kGold);
      Line(p, w - 2, 0, cx, h / 2, kGold);
      Disc(p, cx - s / 4, h / 2 - 1, s / 2, s / 2, colour);
      break;
    case Icon::Chess: {
      // The board draws a square's code c as frame c + 6: the player's pieces 1 to 6 (pawn, rook,
      // knight, bishop, queen, king) light at frames 7 to 12, the engine's -1 to -6 dark at frames
      // 5 down to 0, and frame 6, the empty square, blank.
      const int32_t code = f - 6;
      if (code == 0) {
        glint = false;
        break;
      }
      const uint32_t c = code > 0 ? Rgb(240, 235, 220) : Rgb(50, 45, 55);
      // Foot and body are shared by all six pieces; the tests below add only the head that tells
      // them apart.
      Box(p, w / 5, h - h / 5, w * 3 / 5, h / 5 - 1, c);
      Box(p, w / 3, h / 3, w / 3, h / 2, c);
      const int32_t piece = code > 0 ? code : -code;
      if (piece == 1) Disc(p, cx - s / 6, h / 6, s / 3, s / 3, c);
      if (piece == 2) for (int32_t k = 0; k < 3; ++k) Box(p, w / 4 + k * w / 5, h / 6, w / 8 + 1, h / 5, c);
      if (piece == 3) {
        // The knight: a horse's head turned left, its muzzle out over the base, an ear on top
        // and a mane down the back of the neck.
        Box(p, w / 3, h / 6, w / 3 + 1, h / 2, c);
        Box(p, w / 6, h / 4, w / 3, h / 6, c);
        Box(p, w / 2, h / 10, w / 8 + 1, h / 8, c);
        Box(p, w * 2 / 3, h / 5, w / 8, h / 3, code > 0 ? Rgb(190, 180, 160) : Rgb(90, 80, 95));
        Put(p, w / 2, h / 4, code > 0 ? kInk : Rgb(200, 190, 180));
      }
      if (piece == 4) Disc(p, cx - s / 6, 1, s / 3, h / 2, c);
      if (piece == 5) for (int32_t k = 0; k < 5; ++k) Put(p, w / 4 + k * w / 8, h / 6, c);
      // The comma keeps both strokes of the cross under the one test; as two statements the second
      // would be drawn on every piece.
      if (piece == 6) Box(p, cx - 1, 1, 2, h / 3, c), Box(p, cx - 3, h / 8, 6, 2, c);
      glint = false;
      break;
    }
    case Icon::Tent: {
      // The save tent stands solid from a fifth of its box down: its cloth starts there too, so
      // the hero, drawn over it while his feet are above that line, never shows over the cloth.
      const int32_t top = h / 5, tall = h - top;
      // At 16 by 16 the cloth starts at row 3 with width 0 and reaches half of 7 in row 14,
      // leaving the bottom row free for the outline.
      for (int32_t j = 0; j < tall - 1; ++j) {
        const int32_t half = (w / 2) * (j + 1) / tall;
        Box(p, cx - half, top + j, 2 * half, 1, colour);
      }
      Box(p, cx - w / 8, top + tall / 2, w / 4, tall / 2 - 1, kInk);
      break;
    }
    case Icon::Machine:
      Box(p, 0, 0, w, h, Rgb(90, 60, 120));
      Box(p, w / 6, h / 8, w * 2 / 3, h / 3, Rgb(20, 30, 40));
      // A bright line steps down the screen with the frames. The remainder keeps it inside: at 16
      // high it visits rows 3, 4 and 5 of a screen spanning rows 2 to 6.
      Box(p, w / 6 + 1, h / 8 + 1 + (f % std::max(1, h / 3 - 2)), w * 2 / 3 - 2, 1, Rgb(90, 230, 140));
      Box(p, w / 4, h * 3 / 5, w / 8 + 1, h / 8 + 1, Rgb(230, 60, 60));
      Box(p, w / 2, h * 3 / 5, w / 8 + 1, h / 8 + 1, Rgb(60, 160, 230));
      outline = false;
      glint = false;
      break;
    case Icon::ClawCabinet:
      // This and the next six cases hand over to drawers of their own, with f already wrapped, and
      // turn both passes off so that nothing is added to what those paint.
      DrawClawCabinet(p, colour, f);
      outline = glint = false;
      break;
    case Icon::Claw:
      DrawClaw(p, f);
      outline = glint = false;
      break;
    case Icon::PrizeBall:
      DrawPrizeBall(p);
      outline = glint = false;
      break;
    case Icon::PrizePile:
      DrawPrizePile(p, f);
      outline = glint = false;
      break;
    case Icon::ArcadeCabinet:
      DrawArcadeCabinet(p, colour, f);
      outline = glint = false;
      break;
    case Icon::CabinetFront:
      DrawCabinetFront(p, colour, f);
      outline = glint = false;
      break;
    case Icon::Television:
      DrawTelevision(p, colour, f);
      outline = glint = false;
      break;
    case Icon::Crate:
    // Count is the enum's end marker, not a picture, and shares the crate so that the switch names
    // it. With no default label, a compiler that checks enum switches can point out a new icon
    // that has no case.
    case Icon::Count:
      Box(p, 1, 1, w - 2, h - 2, colour);
      Edge(p, 1, 1, w - 2, h - 2, dark);
      Line(p, 1, 1, w - 2, h - 2, dark);
      Line(p, w - 2, 1, 1, h - 2, dark);
      break;
  }
  // The glint goes first because it lights any opaque pixel: after the outline it could land on
  // the dark rim and break it.
  if (glint) Glint(p, f, frames);
  if (outline) Outline(p);
}

// Chooses by the food's number. The caller's colour matters only for foods without their own
// picture, since the others use fixed colours.
void DrawFood(CBitmap32& p, int32_t food, uint32_t colour) {
  const int32_t w = p.width, h = p.height, cx = w / 2;
  constexpr int32_t kEgg = 18, kMilk = 20, kChocolateMilk = 21, kCheese = 24, kDrumstick = 25, kHam = 47,
                    kChicken = 50, kGoldenEgg = 51;
  const uint32_t bone = Rgb(240, 235, 220);
  switch (food) {
    case kCheese: {
      // A wedge: the rind along the slope and the back, holes in the cut face.
      const uint32_t cheese = Rgb(250, 215, 80), rind = Rgb(225, 160, 40);
      const int32_t top = h / 4, bottom = h - 2;
      for (int32_t y = top; y <= bottom; ++y) {
        // The left end of each row, which makes the slope. At 16 by 16 it runs from column 9 in
        // the top row to column 1 at the bottom; the rind pixel then goes over the first pixel of
        // cheese.
        const int32_t from = 1 + (w - 3) * (bottom - y) / std::max(1, bottom - top) * 2 / 3;
        Box(p, from, y, w - 1 - from, 1, cheese);
        Put(p, from, y, rind);
      }
      Box(p, 1, bottom, w - 2, 1, rind);
      Box(p, w - 2, top, 1, bottom - top + 1, rind);
      Disc(p, w / 2, h * 3 / 5, std::max(2, w / 6), std::max(2, h / 6), Rgb(205, 160, 40));
      Disc(p, w * 3 / 4 - 1, h * 2 / 5, std::max(2, w / 8), std::max(2, h / 8), Rgb(205, 160, 40));
      Put(p, w / 3, h - 4, Rgb(205, 160, 40));
      break;
    }
    case kHam: {
      // A ham on the bone: the pink meat with its fat rim, the bone's knuckle sticking out.
      const uint32_t meat = Rgb(230, 120, 130), fat = Rgb(250, 215, 200), crust = Rgb(170, 80, 60);
      Disc(p, 1, h / 4, w * 3 / 4, h * 3 / 4 - 1, crust);
      // The meat is set inside the crust so that a thin rim shows. The next two discs repeat the
      // trick: fat first, then meat one pixel in, leaving a ring of fat.
      Disc(p, 2, h / 4 + 1, w * 3 / 4 - 2, h * 3 / 4 - 3, meat);
      Disc(p, w / 6, h / 3 + 1, w / 3, h / 3, fat);
      Disc(p, w / 6 + 1, h / 3 + 2, w / 3 - 2, h / 3 - 2, meat);
      Line(p, w * 3 / 5, h / 2, w - 3, h / 5, bone, std::max(2, w / 8));
      Disc(p, w - 5, 1, 4, 4, bone);
      break;
    }
    case kDrumstick:
    case kChicken: {
      // A roast leg: the brown meat round at one end, the bone out of the other.
      const uint32_t roast = food == kChicken ? Rgb(205, 130, 50) : Rgb(180, 100, 45);
      Disc(p, 1, h / 3, w * 2 / 3, h * 2 / 3 - 1, roast);
      Disc(p, 3, h / 3 + 2, w / 4, h / 5, Rgb(235, 170, 90));
      Line(p, w / 2, h / 2, w - 3, 3, bone, std::max(2, w / 8));
      Disc(p, w - 5, 0, 4, 4, bone);
      Disc(p, w - 3, 2, 3, 3, bone);
      break;
    }
    case kEgg:
    case kGoldenEgg: {
      const uint32_t shell = food == kGoldenEgg ? Rgb(250, 205, 60) : Rgb(245, 240, 225);
      // The same margin is taken off both sides, so the egg stays centred whatever the width
      // rounds to.
      Disc(p, w / 5, 1, w - 2 * (w / 5), h - 2, shell);
      Disc(p, w / 3, h / 5, std::max(2, w / 6), std::max(2, h / 5), kWhite);
      break;
    }
    case kMilk:
    case kChocolateMilk: {
      // A bottle with its cap: white milk or brown.
      const uint32_t milk = food == kMilk ? Rgb(250, 250, 245) : Rgb(150, 95, 55);
      Box(p, w / 4, h / 3, w / 2, h * 2 / 3 - 1, milk);
      Box(p, cx - w / 8, h / 8, w / 4, h / 4 + 1, Rgb(215, 225, 235));
      Box(p, cx - w / 8, 1, w / 4, h / 8, Rgb(60, 120, 220));
      Box(p, w / 4 + 1, h / 2, w / 2 - 2, h / 6, Rgb(60, 120, 220));
      break;
    }
    default:
      // Asks for frame 0 of 1, which rules out a glint. DrawIcon has already outlined the picture,
      // so this returns before the outline below would run a second time.
      DrawIcon(p, Icon::Food, colour, 0, 1);
      return;
  }
  Outline(p);
}

void DrawDungeonMark(CBitmap32& p, int32_t frame) {
  // The mark is laid out in the top nine rows at most, however tall the bitmap is, and centred
  // across its width. With nine rows cy is 4.
  const int32_t w = p.width, band = std::min(p.height, 9), cx = w / 2, cy = band / 2;
  switch (frame) {
    case 0:  // a boss dungeon still to beat: a star
      for (int32_t k = 0; k < 5; ++k) {
        const double a = -M_PI / 2 + k * 2 * M_PI / 5;
        // The 3.6 rounds to 4 for the arm pointing up, which reaches row 0 exactly when the band
        // is nine rows high.
        Line(p, cx, cy, cx + static_cast<int32_t>(std::lround(std::cos(a) * 3.6)),
             cy + static_cast<int32_t>(std::lround(std::sin(a) * 3.6)), Rgb(250, 220, 70), 2);
      }
      Box(p, cx - 1, cy - 1, 2, 2, Rgb(255, 245, 180));
      break;
    case 1:
    case 2: {  // the two dungeons without a boss: a gate, the second in another stone
      const uint32_t stone = frame == 1 ? Rgb(150, 170, 210) : Rgb(200, 150, 110);
      Box(p, cx - 4, 1, 8, band - 2, stone);
      // The flat disc lies one row above the box and rounds off the top of the gate.
      Disc(p, cx - 4, 0, 8, 4, stone);
      Box(p, cx - 2, 3, 4, band - 4, Rgb(20, 18, 30));
      break;
    }
    // Any frame other than 0, 1 and 2 ends here, negative ones included.
    default: {  // a save level: a tent
      const uint32_t cloth = Rgb(200, 170, 110);
      for (int32_t y = 1; y < band - 1; ++y) {
        // The tent widens evenly from a reach of 1 in row 1 to 5 in row 7 when the band is nine
        // rows; the max avoids dividing by zero in a very low bitmap.
        const int32_t reach = 1 + (y - 1) * 4 / std::max(1, band - 3);
        Box(p, cx - reach, y, 2 * reach, 1, cloth);
      }
      Box(p, cx - 1, band / 2, 2, band / 2 - 1, Rgb(70, 50, 40));
      break;
    }
  }
  Outline(p);
}

// Works from the bottom up: the last four rows belong to the guard, grip and pommel, and the blade
// takes the rest. It lays its own dark rim in the loop and runs no outline pass.
void DrawSword(CBitmap32& p, uint32_t blade, int32_t frame, int32_t frames) {
  const int32_t w = p.width, h = p.height;
  // Every frame is the whole sword pointing up, its grip on the bottom middle of the box (where
  // the sprite's origin holds it in the hand): the poses turn and place it, so each swing shows
  // the blade's full reach. The frames differ only in a glint that runs up the blade.
  const int32_t cx = w / 2 - 1;                          // the blade's two columns: cx and cx + 1
  // With a height of 16 this is row 12, so the blade fills rows 0 to 11, the grip rows 13 and 14,
  // and the pommel row 15.
  const int32_t guard = std::max(2, h - 4);              // the crossguard's row
  const uint32_t edge = Shade(blade, 1, 2), steel = blade, light = Mix(blade, kWhite, 150);
  // The blade: a light left column, its shaded right column, a point of one pixel, a dark rim.
  for (int32_t y = 1; y < guard; ++y) {
    // Each row takes four columns, from cx - 1 to cx + 2, so the bitmap must be at least four wide
    // to show both rims.
    Put(p, cx, y, steel);
    Put(p, cx + 1, y, edge);
    Put(p, cx - 1, y, Rgb(20, 20, 34));
    Put(p, cx + 2, y, Rgb(20, 20, 34));
  }
  Put(p, cx, 0, light);
  Put(p, cx + 1, 0, Rgb(20, 20, 34));
  const int32_t n = std::max(1, frames);
  // The double remainder brings a negative frame into range: -1 of 4 becomes 3. At 16 high with
  // four frames the glint sits in rows 1, 3, 5 and 7, moving from the point towards the guard.
  const int32_t glint = 1 + (guard - 3) * ((frame % n + n) % n) / std::max(1, n);
  Put(p, cx, glint, kWhite);
  Put(p, cx, glint + 1, light);
  // The crossguard, the grip and the pommel.
  Box(p, std::max(0, cx - 3), guard, std::min(w, 8), 1, Rgb(200, 160, 60));
  Box(p, cx, guard + 1, 2, std::max(1, h - guard - 2), Rgb(120, 75, 40));
  Box(p, cx, h - 1, 2, 1, Rgb(220, 180, 70));
}

}  // namespace bw::datawin::art
