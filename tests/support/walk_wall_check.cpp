// Test support: the walk's watch over the walls. After every step of a run the hero's box is laid
// against the box of every wall of his room that stops him (its BlockTavin set) on his floor level
// (or on both); a box that overlaps one is a place where he stands inside a wall. The walls a
// door's passage cuts and the doorway's own blocker let him through (their BlockTavin is clear),
// so a doorway counts as open. A hero outside the room the view shows, while no scroll between
// rooms runs and he walks by the keys (not by himself, as he walks in from beyond the first
// room's edge), has gone through a wall that did not stop him. While the game is paused it may set
// him where a scene wants him (asleep in the save tent), and he walks nowhere: those steps are not
// looked at, nor those of his way down a level's stairs, where the game sets him on whole pixels
// for the descent (a hero whose box stood half a pixel clear of the doorway's side then reaches a
// pixel into it) and he has no control until the next level. The same watch looks for enemies outside the room shown: the room's walls keep its
// enemies in, all but the Zuda Vododo, which hunts the hero from room to room, and the Poe, a ghost
// that floats through walls on a looping figure that a knock-back shifts by as far as it was
// pushed, so that the figure may carry it out of its room (the camera puts it back at its start
// at the next room change).

#include <cmath>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

// Whether the hero's box from `from` to `to` along one axis reaches into a wall's from `wallFrom`
// to `wallTo` as the game's collision test of his mask sees it: the middle of one of his pixels
// lies inside the wall. A box that overlaps a wall by half a pixel, its edge between two pixel
// middles, still stands clear of it.
bool Reaches(double from, double to, double wallFrom, double wallTo) {
  double middle = from + 0.5;
  if (middle < wallFrom) middle += std::ceil(wallFrom - middle);
  return middle < to && middle < wallTo;
}

}  // namespace

std::string WallOverlap(const GameState& s) {
  constexpr double kDescending = 24;
  if (s.Number("#oTavin") != 1 || Flag(s.Text("global.Paused")) == 1 || s.Number("oTavin.State") == kDescending)
    return "";
  const std::vector<double> hero = Numbers(s.Text(kHeroBox), -1);
  if (hero.size() != 4) return "";
  const double level = s.Number("oTavin.FloorLevel");
  std::string found;
  char text[200];
  for (const std::vector<double>& w : Records(s, kWalls, -1)) {
    if (w.size() != 6 || w[5] != 1 || (w[4] != level && w[4] != 2)) continue;
    if (Reaches(hero[0], hero[2], w[0], w[2]) && Reaches(hero[1], hero[3], w[1], w[3])) {
      std::snprintf(text, sizeof text, "wall %g,%g..%g,%g (floor %g)", w[0], w[1], w[2], w[3], w[4]);
      found += (found.empty() ? "" : ", ") + std::string(text);
    }
  }
  const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
  const double rw = s.Number("global.CurrentRoomW"), rh = s.Number("global.CurrentRoomH");
  const double x = s.Number("oTavin.x"), y = s.Number("oTavin.y");
  constexpr double kAutoMove = 5;
  if (s.Number("oCamera.RoomTransition") == 0 && s.Number("oTavin.State") != kAutoMove && (x < rx || x > rx + rw || y < ry || y > ry + rh)) {
    std::snprintf(text, sizeof text, "outside the room shown, %g,%g..%g,%g", rx, ry, rx + rw, ry + rh);
    found += (found.empty() ? "" : ", ") + std::string(text);
  }
  if (found.empty()) return "";
  std::snprintf(text, sizeof text, "step %d: the hero's box %g,%g..%g,%g (floor %g, state %s) ", s.step, hero[0], hero[1],
                hero[2], hero[3], level, s.Text("oTavin.State").c_str());
  return text + found;
}

std::string EnemyAstray(const GameState& s) {
  constexpr double kZudaVododo = 123, kPoe = 110;
  if (s.Number("oCamera.RoomTransition") != 0 || Flag(s.Text("global.Paused")) == 1) return "";
  const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
  const double rw = s.Number("global.CurrentRoomW"), rh = s.Number("global.CurrentRoomH");
  const std::vector<std::vector<double>> at = Records(s, kEnemyLevels, -1), kinds = Records(s, kEnemyKinds, -1);
  const std::vector<std::vector<double>> heights = Records(s, kEnemyHeights, 0);
  std::string found;
  for (size_t i = 0; i < at.size() && i < kinds.size(); ++i) {
    if (at[i].size() < 3 || kinds[i].empty() || kinds[i][0] == kZudaVododo || kinds[i][0] == kPoe) continue;
    // A flier is kept in the room by the ground below it; it is drawn as high above that as it flies.
    const double z = i < heights.size() && !heights[i].empty() ? heights[i][0] : 0;
    const double x = at[i][0], y = at[i][1] + z;
    if (x >= rx && x <= rx + rw && y >= ry && y <= ry + rh) continue;
    char text[256];
    std::snprintf(text, sizeof text, "step %d: enemy object %g (floor %g) at %g,%g outside the room shown, %g,%g..%g,%g",
                  s.step, kinds[i][0], at[i][2], x, y, rx, ry, rx + rw, ry + rh);
    found += (found.empty() ? "" : "; ") + std::string(text);
  }
  return found;
}

}  // namespace bw::test::walk
