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
// Invincibility that has fewer steps left than this no longer covers walking past it, or the
// spin's charge.
constexpr int kChargerCovered = 20, kSpinCovered = 60;
// He outwalks one behind him only on a way at least this long.
constexpr double kOutwalkWay = 24;
// A charger this near his line, ahead of him, runs onto the blade he holds out.
constexpr double kBladeLine = 10;

bool ChargesWithGuard(const FoeSeen& f) {
  return (f.kind == kChargingSoldierKind && (f.state == kSoldierCharging || f.state == kSoldierAlerted)) ||
         (f.kind == kHelmasaurKind && f.state == kHelmasaurCharging);
}

}  // namespace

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
  // A way that ends a few steps on does not carry him past it or away from it: there he would
  // stand with it on him.
  const double wx = goal.x - hx, wy = goal.y - hy;
  if (std::hypot(wx, wy) < kOutwalkWay) return false;
  if (invincibleFor > kChargerCovered && Flag(s.Text("oTavin.Invincible")) != 0) return true;
  // Behind him: not on the side of his way.
  const bool behind = (nearest->at.x - hx) * wx + (nearest->at.y - hy) * wy <= 0;
  return behind && best > kChargerOnHim;
}

// The spin's charge holds him still with his blade out one way for some sixty steps. A soldier
// that charges at him off that line (or from behind) passes the blade by and strikes his body
// long before the charge fills, and re-aims at him as it comes: he does not stand and charge
// then, unless a blow's invincibility covers the charge.
bool ChargerComesOffTheBlade(const GameState& s, int face, int invincibleFor) {
  if (invincibleFor > kSpinCovered && Flag(s.Text("oTavin.Invincible")) != 0) return false;
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  const bool across = face == kLeft || face == kRight;
  const double ahead = face == kLeft || face == kUp ? -1 : 1;
  for (const FoeSeen& f : FoesAbout(s)) {
    const double dx = f.at.x - hx, dy = f.at.y - hy;
    if (!ChargesWithGuard(f) || std::hypot(dx, dy) > kChargerSeen) continue;
    const double along = (across ? dx : dy) * ahead, off = std::abs(across ? dy : dx);
    if (along <= 0 || off > kBladeLine) return true;
  }
  return false;
}

}  // namespace bw::test::walk
