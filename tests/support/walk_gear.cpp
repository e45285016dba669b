// What the hero fights with and wears, as the state lines show it: whether he owns a bow and how
// many plain arrows he has for it, and his attack and defence points from the levels of his sword,
// gloves, shield and tunic (a class not owned stands at level -1). The shop ranks gear by what it
// adds to these; the fight code asks whether an arrow is there to shoot.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

const std::string kClassLevels = "global.Inventory.ItemData[*].Index";
// Arrows are counted by kind; the first kind is the plain one the bow shoots.
const std::string kPlainArrows = ItemAmount(kArrowsClass) + "[0]";

}  // namespace

std::vector<std::string> GearItems() { return {kClassLevels, kPlainArrows}; }

double GearLevel(const GameState& s, int itemClass) {
  const std::vector<std::string> levels = Parts(s.Text(kClassLevels));
  if (size_t(itemClass) >= levels.size() || levels[itemClass] == "none") return -1;
  const double level = Flag(levels[itemClass]);
  return std::isnan(level) ? -1 : level;
}

bool HasBow(const GameState& s) { return GearLevel(s, kBowClass) >= 0; }

double ArrowsLeft(const GameState& s) {
  const double n = s.Number(kPlainArrows);
  return std::isnan(n) ? 0 : n;
}

double AttackPoints(const GameState& s) {
  return GearLevel(s, kSwordClass) + 1 + std::max(GearLevel(s, kGlovesClass), 0.0);
}

double DefencePoints(const GameState& s) {
  return (GearLevel(s, kGlovesClass) >= 0 ? 1 : 0) + GearLevel(s, kShieldClass) + 1 + std::max(GearLevel(s, kTunicClass), 0.0);
}

}  // namespace bw::test::walk
