// The walk's way with the foes that charge at the hero with a guard before them: the armed soldier
// running at him with its weapon held out, and the helmasaur with its armoured head. A swing from
// the front meets the weapon or the armour and only pushes it back, unhurt, and it comes again at
// once; but it runs at one pixel a step, slower than he walks. So a careful player does not stop
// to fence with one that comes from behind him: he walks on, and it falls behind. Nor does he
// spend a blow's invincibility on it: that is the time to get on. One ahead of him on his way,
// or one already on him, the guard meets as any other.

#include <cmath>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

constexpr int kChargingSoldierKind = 118, kHelmasaurKind = 91;
// The soldier's states while it has seen him and stands, and while it runs at him; the
// helmasaur runs at him whenever it walks.
constexpr double kSoldierAlerted = 9, kSoldierCharging = 4, kHelmasaurCharging = 3;
// Nearer than this its guard is on him: he turns to meet it.
constexpr double kChargerOnHim = 28;
// Beyond this it is no concern of his yet (the spin and the swing wait for it too).
constexpr double kChargerSeen = 100;
// Invincibility that has fewer steps left than this no longer covers walking past it.
constexpr int kChargerCovered = 20;

bool ChargesWithGuard(const FoeSeen& f) {
  return (f.kind == kChargingSoldierKind && (f.state == kSoldierCharging || f.state == kSoldierAlerted)) ||
         (f.kind == kHelmasaurKind && f.state == kHelmasaurCharging);
}

// From the soldiers of level 9 on a charger already on him at a wall stays on him, blow after
// blow, while he fences with it or backs along the wall: at an open door this near him he goes
// through it instead, as a player runs from a crowd, and leaves them behind in the room.
constexpr double kDashLevel = 9, kDashToDoor = 48;
// The exit door he runs through too on the last dungeon level, whose soldiers strike three hearts
// and more with a charge: fenced with by the door, one such soldier fells him in two charges, and
// once he is through, the stairs leave it behind.
constexpr double kExitDashLevel = 12;

}  // namespace

bool RunsForDoor(const GameState& s, const Point& doorway, bool exit) {
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  if (!(s.Number("global.Level.Index") >= (exit ? kExitDashLevel : kDashLevel)) ||
      std::hypot(doorway.x - hx, doorway.y - hy) > kDashToDoor)
    return false;
  const FoeSeen* nearest = nullptr;
  double best = 1e18;
  const std::vector<FoeSeen> foes = FoesAbout(s);
  for (const FoeSeen& f : foes)
    if (const double d = std::hypot(f.at.x - hx, f.at.y - hy); d < best) best = d, nearest = &f;
  return nearest != nullptr && nearest->kind == kChargingSoldierKind && ChargesWithGuard(*nearest) && best <= kChargerOnHim;
}

bool OutpacesCharger(const GameState& s, const Point& goal, int invincibleFor) {
  const double state = s.Number("oTavin.State");
  if (state != kStanding && state != kWalking) return false;
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  const FoeSeen* nearest = nullptr;
  double best = 1e18;
  const std::vector<FoeSeen> foes = FoesAbout(s);
  for (const FoeSeen& f : foes)
    if (const double d = std::hypot(f.at.x - hx, f.at.y - hy); d < best) best = d, nearest = &f;
  if (nearest == nullptr || !ChargesWithGuard(*nearest) || best > kChargerSeen) return false;
  if (invincibleFor > kChargerCovered && Flag(s.Text("oTavin.Invincible")) != 0) return true;
  // Behind him: not on the side of his way.
  const double wx = goal.x - hx, wy = goal.y - hy;
  if (std::hypot(wx, wy) < 4) return false;
  const bool behind = (nearest->at.x - hx) * wx + (nearest->at.y - hy) * wy <= 0;
  return behind && best > kChargerOnHim;
}

}  // namespace bw::test::walk
