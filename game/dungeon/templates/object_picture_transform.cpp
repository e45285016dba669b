// GetTransformedObjGID: a tile object's picture is drawn for one orientation; each picture that
// has one belongs to a set of siblings (one per side, corner, group of sides or direction), and a
// transformed template names the sibling that shows the transformed orientation.

#include "game/core/routine.h"

namespace bw::game::object_picture_transform {

namespace {

// Sides as bits, and their images under each code (Left, Right, Top, Bottom as in the door sides).
constexpr int kU = 1, kD = 2, kL = 4, kR = 8;
int MapSides(int sides, int code) {
  // Image of U, D, L, R under each code.
  static constexpr int kImage[8][4] = {
      {kU, kD, kL, kR}, {kU, kD, kR, kL}, {kD, kU, kL, kR}, {kD, kU, kR, kL},
      {kR, kL, kU, kD}, {kL, kR, kD, kU}, {kR, kL, kD, kU}, {kL, kR, kU, kD},
  };
  int out = 0;
  if (sides & kU) out |= kImage[code][0];
  if (sides & kD) out |= kImage[code][1];
  if (sides & kL) out |= kImage[code][2];
  if (sides & kR) out |= kImage[code][3];
  return out;
}

struct PictureSet {
  int first;       // gids first .. first + 3
  int sides[4];    // the orientation of each member
};
constexpr PictureSet kSets[] = {
    // Sides: bottom, left, right, top.
    {1, {kD, kL, kR, kU}},
    {25, {kD, kL, kR, kU}},
    {29, {kD, kL, kR, kU}},
    {48, {kD, kL, kR, kU}},
    {302, {kD, kL, kR, kU}},
    // Corners: bottom-left, bottom-right, top-left, top-right.
    {9, {kD | kL, kD | kR, kU | kL, kU | kR}},
    {13, {kD | kL, kD | kR, kU | kL, kU | kR}},
    {17, {kD | kL, kD | kR, kU | kL, kU | kR}},
    {21, {kD | kL, kD | kR, kU | kL, kU | kR}},
    {306, {kD | kL, kD | kR, kU | kL, kU | kR}},
    {310, {kD | kL, kD | kR, kU | kL, kU | kR}},
    // Carpet junction corners: top-left, top-right, bottom-left, bottom-right.
    {240, {kU | kL, kU | kR, kD | kL, kD | kR}},
    // Carpet junctions open on three sides.
    {244, {kU | kL | kR, kD | kL | kR, kU | kD | kL, kU | kD | kR}},
};

}  // namespace

// (gid, code)
BW_SCRIPT(GetTransformedObjGID) {
  const Value gid = Arg(0), code = Arg(1);
  int k = -1;
  for (int c = 1; c < 8 && k < 0; ++c)
    if (code == c) k = c;
  if (k < 0) {
    Return(gid);
    return;
  }
  for (const PictureSet& set : kSets) {
    for (int m = 0; m < 4; ++m) {
      if (!(gid == set.first + m)) continue;
      const int image = MapSides(set.sides[m], k);
      for (int n = 0; n < 4; ++n) {
        if (set.sides[n] == image) {
          Return(set.first + n);
          return;
        }
      }
    }
  }
  // Pairs: the stairs follow the vertical mirrors; the rolling spikes and the carpet strips swap
  // under the quarter turns and the diagonal reflections.
  const bool vertical = k == 2 || k == 3, turned = k >= 4;
  if (vertical && gid == 5) return Return(8);
  if (vertical && gid == 8) return Return(5);
  if (turned && gid == 218) return Return(219);
  if (turned && gid == 219) return Return(218);
  if (turned && gid == 238) return Return(239);
  if (turned && gid == 239) return Return(238);
  Return(gid);
}

}  // namespace bw::game::object_picture_transform
