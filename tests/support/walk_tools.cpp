// The guard's weapons beyond the plain swing, used as a player uses them. The spin attack: the
// sword swung and held (the charge runs while it is held, and fills only from the third sword
// on), then let go when what he spins at is within the circle; the spin leaves him invincible
// while it turns and strikes all round, so it wins where the swing meets a soldier's weapon or
// one foe at his back while he faces another. An arrow, by the bow from the bags, at a foe on his
// line beyond the sword's reach. A bomb laid in front of a foe his swings do not move, and
// walked away from until it has gone off. And a bomb laid on the way of a soldier that charges
// at him: its weapon, before it, turns a swing from the front (the clash pushes it back, unhurt),
// but the blast strikes whatever it faces and hurts a soldier more than a swing; he steps back
// beyond the blast's reach of him and holds the sword out to the soldier, whose clashes keep it
// by the bomb until it goes off.

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

// The charge of the held sword, 0 when none is held; the spin starts when the sword is let go at
// this or more.
const std::string kCharge = "oTavin.SwordCharge";
constexpr double kFullCharge = 0.95;
// The hero's states: knocked back by a blow, swinging, spinning, poking (the held sword struck
// something), shooting the bow.
constexpr int kHit = 3, kSwinging = 12, kSpinning = 13, kPoking = 14, kShooting = 15;
// The item classes of the bow and of the arrows; arrows are counted by kind, the first kind the
// plain ones.
constexpr int kBow = 7, kArrowClass = 1;
const std::string kArrows = ItemAmount(kArrowClass) + "[0]";
// The lowest sword whose charge fills.
constexpr double kChargingSword = 2;
// The spin strikes within this of a point a little above his feet (22 pixels and one more for
// each sword after the first); a foe this much further off it is met as it comes on.
constexpr double kSpinBase = 22, kSpinLead = 6;
// Two foes this near are a crowd; a soldier this near, coming, is met with a charged sword: the
// charge takes some sixty steps, in which it runs onto the held blade or comes within the spin.
constexpr double kCrowd = 56, kSoldierSeen = 100, kSoldierClose = 28, kSoldierOnLine = 10;
// A soldier's state while it charges at him.
constexpr double kCharging = 4;
// An armed soldier this near runs into him before the charge has filled (it runs a pixel a step,
// the charge takes some sixty); on the last dungeon level, where its blow costs him two hearts and
// more, he charges no spin then that his invincibility does not cover throughout.
constexpr double kSoldierOnHim = 44;
constexpr int kChargeCovered = 72;
constexpr double kHardestSoldiersFrom = 12;
// An arrow flies along his line: a foe this near it, between these distances, it meets.
constexpr double kArrowLine = 6, kArrowFrom = 36, kArrowTo = 150;
// A laid bomb goes off about 110 steps later; he keeps this far from it until then.
constexpr double kBombClear = 48;
constexpr int kBombSteps = 130;
// A soldier charging at him this far off arrives well before the bomb laid on its way goes off.
// The bomb lies 14 pixels before him and its blast hurts him within 24 of it: he steps back
// this far from where he laid it, the soldier meeting his sword 20 to 26 pixels before him.
constexpr double kLureFrom = 36, kLureTo = 90, kLureBack = 30;
// The few bombs he carries he keeps for the soldiers of the deep levels, whose blows cost him
// from a heart and three quarters on.
constexpr double kHeavySoldiersFrom = 9;

int FaceKey(double dx, double dy) {
  return std::abs(dx) >= std::abs(dy) ? (dx < 0 ? kLeft : kRight) : (dy < 0 ? kUp : kDown);
}

bool InBags(const GameState& s, int itemClass) {
  for (const std::string& c : Parts(s.Text(kBagItems[0])))
    if (c != "none" && std::atoi(c.c_str()) == itemClass) return true;
  return false;
}

// The soldiers: the armed ones, and the mace soldier, which swings its weapon round itself.
bool Soldier(int kind) { return ArmedSoldier(kind) || kind == kMaceSoldier; }

// An armed soldier within kSoldierOnHim of him.
bool ArmedSoldierOnHim(const std::vector<FoeSeen>& foes, double hx, double hy) {
  for (const FoeSeen& f : foes)
    if (ArmedSoldier(f.kind) && std::hypot(f.at.x - hx, f.at.y - hy) < kSoldierOnHim) return true;
  return false;
}

}  // namespace

std::vector<std::string> ToolItems() { return {kCharge, kArrows, kInDoorway, "#oBombExplosion"}; }

ToolMove ToolDecision(const GameState& s, const std::vector<Point>& before, int invincibleFor, const Point* unmoved) {
  const double state = s.Number("oTavin.State");
  if (state != kStanding && state != kWalking) return {};
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  // Near a hazard bar he minds the bar.
  for (const Point& bar : Points(s.Text(kGuruBars)))
    if (std::hypot(bar.x - hx, bar.y - hy) < 110) return {};
  const std::vector<FoeSeen> foes = FoesAbout(s);
  const FoeSeen* nearest = nullptr;
  double best = 1e18;
  int crowd = 0;
  for (const FoeSeen& f : foes) {
    const double d = std::hypot(f.at.x - hx, f.at.y - hy);
    if (d <= kCrowd) ++crowd;
    if (d < best) best = d, nearest = &f;
  }
  const bool doorway = Flag(s.Text(kInDoorway)) != 0;
  // A foe his swings did not move: a bomb before it, when he carries one.
  if (unmoved != nullptr && !doorway && Bombs(s) > 0 && InBags(s, kBombs))
    return {ToolMove::kBomb, FaceKey(unmoved->x - hx, unmoved->y - hy), *unmoved};
  if (nearest == nullptr || nearest->state == kKnockedBack || nearest->state == kPushedBack) return {};
  const double dx = nearest->at.x - hx, dy = nearest->at.y - hy;
  const int face = FaceKey(dx, dy);
  bool coming = false;
  for (const Point& b : before)
    if (std::hypot(b.x - nearest->at.x, b.y - nearest->at.y) < 4 && (nearest->at.x - b.x) * -dx + (nearest->at.y - b.y) * -dy > 0)
      coming = true;
  // The spin, when the sword charges: on a crowd about him, or on a soldier that comes at him
  // while it is still far enough off for the charge to fill (or while a blow's invincibility
  // covers the charge).
  if (s.Number(kSwordLevel) >= kChargingSword && (invincibleFor > kChargeCovered || s.Number("global.Level.Index") < kHardestSoldiersFrom ||
                                                    !ArmedSoldierOnHim(foes, hx, hy))) {
    const bool covered = invincibleFor > 60;
    // (A soldier that comes at him on a slant passes the held blade by and meets his body before
    // the charge has filled: only one on his line runs onto it.)
    const bool onLine = (std::abs(dx) >= std::abs(dy) ? std::abs(dy) : std::abs(dx)) <= kSoldierOnLine;
    if (crowd >= 2 || (Soldier(nearest->kind) && best <= kSoldierSeen && (coming || covered) && (best > kSoldierClose || covered) &&
                       (onLine || covered)))
      return {ToolMove::kSpin, face, nearest->at};
  }
  // A bomb on the way of a soldier charging at him.
  if (Soldier(nearest->kind) && (nearest->state == kCharging || coming) && best >= kLureFrom && best <= kLureTo && !doorway &&
      s.Number("global.Level.Index") >= kHeavySoldiersFrom && Bombs(s) > 0 && InBags(s, kBombs))
    return {ToolMove::kLure, face, nearest->at};
  // An arrow at a foe on his line beyond the sword's reach.
  const double off = std::abs(dx) >= std::abs(dy) ? std::abs(dy) : std::abs(dx);
  if (off <= kArrowLine && best >= kArrowFrom && best <= kArrowTo && !doorway && s.Number(kArrows) > 0 && InBags(s, kBow))
    return {ToolMove::kArrow, face, nearest->at};
  return {};
}

namespace {

bool Never(const GameState&) { return false; }

bool Blast(const GameState& s) { return s.Number("#oBombExplosion") > 0; }

// A move that holds him among foes for longer than his invincibility lasts (the wait for a bomb)
// lets a second blow land before it ends: a blow that leaves him low he heals from at once (the
// inventory screen pauses the game), as the next may fell him. True when he healed.
bool HealIfLowAfterBlow(Walk& w, double& health) {
  const double now = w.State().Number(ItemAmount(kHealth));
  const bool hurt = now < health;
  health = now;
  if (!hurt || !LowOnHearts(w.State()) || !HealWhenHurt(w, true)) return false;
  health = w.State().Number(ItemAmount(kHealth));
  return true;
}

// Held still until the bomb goes off (or `steps`), healing between as above.
void WaitForBlast(Walk& w, int steps) {
  double health = w.State().Number(ItemAmount(kHealth));
  const int from = w.State().step;
  while (w.Driver().Running() && !Blast(w.State()) && w.State().step - from < steps) {
    if (HealIfLowAfterBlow(w, health)) continue;
    const double before = health;
    w.Driver().HoldUntil({}, steps - (w.State().step - from), [&](const GameState& s) {
      return Blast(s) || s.Number(ItemAmount(kHealth)) < before;
    });
  }
}

// The spin: the swing, the sword held until the charge is full, then held on until a foe is within
// the circle (or a while), and let go; the spin waited out. A blow, or the held sword striking
// something (a poke), ends the charge: he goes on as the guard says.
bool Spin(Walk& w, const ToolMove& m) {
  w.Driver().Step({m.face});
  w.Driver().Step({m.face, kControl});
  const auto broken = [](const GameState& s) {
    const double state = s.Number("oTavin.State");
    return state == kHit || state == kPoking || (state != kSwinging && !(s.Number(kCharge) > 0));
  };
  w.Driver().HoldUntil({kControl}, 90, [&](const GameState& s) { return broken(s) || s.Number(kCharge) >= kFullCharge; });
  if (broken(w.State()) || !(w.State().Number(kCharge) >= kFullCharge)) return true;
  const double radius = kSpinBase + w.State().Number(kSwordLevel) + kSpinLead;
  const auto within = [&](const GameState& s) {
    const double cx = s.Number("oTavin.x") - 1, cy = s.Number("oTavin.y") - 8;
    for (const FoeSeen& f : FoesAbout(s))
      if (std::hypot(f.at.x - cx, f.at.y - cy) <= radius) return true;
    return false;
  };
  w.Driver().HoldUntil({kControl}, 60, [&](const GameState& s) { return broken(s) || within(s); });
  if (broken(w.State())) return true;
  w.Driver().Step({});
  w.Driver().HoldUntil({}, 60, [](const GameState& s) { return s.Number("oTavin.State") != kSpinning; });
  return true;
}

// An arrow: the bow equipped by the inventory screen (which pauses the game), the hero turned to
// the foe, the item key, and the shot waited out.
bool Shoot(Walk& w, const ToolMove& m) {
  if (!Equip(w, kBow)) return false;
  w.Driver().Step({m.face});
  const double arrows = w.State().Number(kArrows);
  w.PressUntil(kZ, [&](const GameState& s) { return s.Number(kArrows) < arrows || s.Number("oTavin.State") == kShooting; }, 2, 10);
  w.Driver().HoldUntil({}, 30, [](const GameState& s) { return s.Number("oTavin.State") != kShooting; });
  return true;
}

// A bomb equipped and laid before him, facing the foe, and the hero stepped back from it until
// `back` pixels from where he laid it (or the blast): the way he faces, or, where a wall stops
// him, back and to one side, then the other; false when none was laid.
bool LayBomb(Walk& w, const ToolMove& m, double back) {
  if (!Equip(w, kBombs)) return false;
  w.Driver().Step({m.face});
  const double bombs = Bombs(w.State());
  if (!w.PressUntil(kZ, [&](const GameState& s) { return Bombs(s) < bombs; }, 2, 10)) return false;
  const double bx = w.State().Number("oTavin.x"), by = w.State().Number("oTavin.y");
  const bool across = m.face == kLeft || m.face == kRight;
  const int away = m.face == kLeft ? kRight : m.face == kRight ? kLeft : m.face == kUp ? kDown : kUp;
  const int side = across ? kUp : kLeft, other = across ? kDown : kRight;
  const auto clear = [&](const GameState& s) {
    return Blast(s) || std::hypot(s.Number("oTavin.x") - bx, s.Number("oTavin.y") - by) >= back;
  };
  for (const std::vector<int>& keys : {std::vector<int>{away}, {away, side}, {away, other}, {side}, {other}})
    if (w.Driver().HoldUntil(keys, 30, clear) || clear(w.State())) break;
  return true;
}

// A bomb before a foe his swings do not move, walked away from until it has gone off.
bool Bomb(Walk& w, const ToolMove& m) {
  if (LayBomb(w, m, kBombClear)) {
    WaitForBlast(w, kBombSteps);
    w.Driver().HoldUntil({}, 20, Never);
  }
  return true;
}

// A bomb on a charging soldier's way: laid before him, he steps back from it and stands his ground
// until the blast, facing the nearest foe with the sword held out (the held charge pokes what
// comes at its point), and swinging again whenever a clash or a blow has ended the hold.
bool Lure(Walk& w, const ToolMove& m) {
  if (!LayBomb(w, m, kLureBack)) return true;
  const int from = w.State().step;
  double health = w.State().Number(ItemAmount(kHealth));
  while (w.Driver().Running() && !Blast(w.State()) && w.State().step - from < kBombSteps) {
    if (HealIfLowAfterBlow(w, health)) continue;
    const GameState& s = w.State();
    const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y"), state = s.Number("oTavin.State");
    int face = m.face;
    double best = 1e18;
    const FoeSeen* nearest = nullptr;
    const std::vector<FoeSeen> foes = FoesAbout(s);
    for (const FoeSeen& f : foes)
      if (const double d = std::hypot(f.at.x - hx, f.at.y - hy); d < best)
        best = d, face = FaceKey(f.at.x - hx, f.at.y - hy), nearest = &f;
    // A mace soldier that has come up swinging he keeps off, and lets the bomb have it.
    if (nearest != nullptr && nearest->kind == kMaceSoldier && nearest->state == kMaceSwinging && best < kMaceKeepOff) {
      std::vector<int> away;
      if (std::abs(nearest->at.x - hx) > 2) away.push_back(nearest->at.x < hx ? kRight : kLeft);
      if (std::abs(nearest->at.y - hy) > 2) away.push_back(nearest->at.y < hy ? kDown : kUp);
      w.Driver().Step(away);
    } else if ((state == kStanding || state == kWalking) && !(s.Number(kCharge) > 0)) {
      w.Driver().Step({face});
      w.Driver().Step({face, kControl});
    } else {
      w.Driver().Step({kControl});
    }
  }
  w.Driver().Step({});
  return true;
}

}  // namespace

bool UseTool(Walk& w, const ToolMove& m) {
  // Low on hearts he heals before he takes on what the move is for: a blow taken before it
  // leaves the walk no other moment to.
  if (m.kind != ToolMove::kNone && LowOnHearts(w.State())) HealWhenHurt(w, true);
  switch (m.kind) {
    case ToolMove::kSpin:
      return Spin(w, m);
    case ToolMove::kArrow:
      return Shoot(w, m);
    case ToolMove::kBomb:
      return Bomb(w, m);
    case ToolMove::kLure:
      return Lure(w, m);
    default:
      return false;
  }
}

}  // namespace bw::test::walk
