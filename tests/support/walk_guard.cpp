// The walk's guard: what a careful player does about the enemies that come at him while he walks
// somewhere else. He holds his shield toward a shot it can turn aside, turns on an enemy that has
// come within the sword's reach wherever it stands (behind him too), lines up with one that closes
// in off his line, and backs off from one close by while a blow he took keeps him invincible, so
// that it meets his sword, not his body, when that ends. He keeps out of the way of a tektite in
// its leap, and steps no way that takes him out of the room by the doorway he stands in.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

// The shield's level (-1 none) and the lowest level that turns each kind of shot aside.
const std::string kShieldLevel = "global.Inventory.ItemData[41].Index";
const std::map<int, int> kShieldFor = {{21, 0}, {269, 0}, {265, 0}, {82, 1}, {17, 2}, {83, 2}};
// A foe this near, on his line, his swing reaches; nearer than `kChase` he deals with it first.
constexpr double kReach = 30, kLine = 10, kChase = 44;
// How far off his line the front-only guard swings at what comes within reach.
constexpr double kFrontLine = 14;
// Off his line and this near, a foe would meet him before his swing could: he steps back as he
// steps across. Unless a blow's invincibility covers him, he keeps further off: boxes meet some
// 22 pixels apart (a soldier's weapon held before it a little further), and a foe that comes on
// while he lines up is there before his swing has come round.
constexpr double kTooClose = 24, kTooCloseUncovered = 32;
// What touches him is a foe's body (some 16 pixels square about its point) against his own box (12
// wide, from 15 above his feet to 1 below): a foe above him within this of his feet, or below him
// within the other, meets him as soon as he steps under it; one to a side within the third, as
// soon as he steps level with it. The figures keep a few pixels spare.
constexpr double kTouchAbove = 27, kTouchBelow = 13, kTouchBeside = 18;
// Out of the way of a foe he must not meet he keeps this far from it.
constexpr double kKeepOff = 30;
// The tektite and its state in its leap: its body hurts all the way, wherever the leap takes it.
constexpr int kTektite = 122;
constexpr double kLeaping = 5;
// How much before a foe coming at him is within reach he swings, and how long at most he holds
// the sword out for it after the swing.
constexpr double kLead = 8;
constexpr int kHoldSteps = 50;
// The last steps of a blow's invincibility, in which he no longer counts on it.
constexpr int kLastSafeSteps = 20;
// A shot is met when it would pass this near his body within this many steps.
constexpr double kShotMiss = 14;
constexpr int kShotSteps = 24;

int Away(double from, double to, int less, int more) { return to < from ? more : less; }

// The last dungeon level, whose foes strike two hearts and more a blow: there he minds the pixels.
// Out of the way of an armed soldier near the end of his invincibility he keeps further off than
// from a body, as its weapon reaches before it. And he swings where he stands when he already
// faces the foe: each step with the arrow key held carries him a step and a half toward it, into
// a foe that stands just beyond touching.
constexpr double kHardestLevel = 12;
constexpr double kKeepOffArmed = 44;

bool OnHardestLevel(const GameState& s) { return s.Number("global.Level.Index") >= kHardestLevel; }

bool Facing(const GameState& s, int key) {
  const double facing = s.Number("oTavin.Facing");
  return facing == (key == kUp ? 1 : key == kDown ? 2 : key == kLeft ? 3 : 4);
}

// Whether a foe `dx`, `dy` from his feet touches his box (with the spare pixels of kTouchAbove and
// the others), and whether the step and a half a turn toward it along its line takes him into it.
bool BodyTouches(double dx, double dy) { return std::abs(dx) < kTouchBeside && dy > -kTouchAbove && dy < kTouchBelow; }

bool TurnTouches(double dx, double dy) {
  constexpr double kTurnStep = 1.5;
  const bool across = std::abs(dx) >= std::abs(dy);
  const double ax = across ? dx - std::copysign(kTurnStep, dx) : dx, ay = across ? dy : dy - std::copysign(kTurnStep, dy);
  return !BodyTouches(dx, dy) && BodyTouches(ax, ay);
}

// The two steps of a swing toward `key`: turned to it, then the sword key.
void TurnAndSwing(PlaythroughDriver& d, int key) {
  if (!OnHardestLevel(d.State())) {
    d.Step({key});
    d.Step({key, kControl});
    return;
  }
  // (Facing it, a step with no key: the sword key is pressed afresh.)
  d.Step(Facing(d.State(), key) ? std::vector<int>{} : std::vector<int>{key});
  d.Step({kControl});
}

// A gibdo from level 7 on strikes two hearts and more a blow and walks straight at him in bursts,
// slower than he walks. One alone he fences with as with any foe; with two about him the one he
// did not turn to walks into him while he swings at the other, so he meets the nearer only with
// the blade already out on its way. A swing's first two frames strike nothing, and the blade held
// up or down stands a few pixels to his side of his feet and held to a side a few pixels up; so he
// lines up with it to within kGibdoLine of where the held blade stands, stepping back along its
// line while he does, and holds the sword out at it, which it runs onto some ten pixels before it
// would touch him. The turn and the swing's dead frames take four steps: one on his line nearer
// than its body's reach and kGibdoLead more he steps back from first. One that stands between its
// bursts, or walks elsewhere, he goes up to and swings at from within kGibdoSwing beyond that, as
// far as the blade reaches.
constexpr int kGibdo = 86;
constexpr double kStrongGibdoLevel = 7, kGibdoLine = 3, kGibdoSideBlade = -4, kGibdoRoom = 38, kGibdoLead = 5,
                 kGibdoSwing = 8, kGibdosAbout = 88;

bool StrongGibdos(const GameState& s, int kind) {
  if (kind != kGibdo || !(s.Number("global.Level.Index") >= kStrongGibdoLevel)) return false;
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  int near = 0;
  for (const FoeSeen& f : FoesAbout(s)) near += f.kind == kGibdo && std::hypot(f.at.x - hx, f.at.y - hy) <= kGibdosAbout;
  return near >= 2;
}

GuardMove MeetGibdo(const Point& e, double dx, double dy, bool coming) {
  const bool across = std::abs(dx) >= std::abs(dy);
  const int face = across ? (dx < 0 ? kLeft : kRight) : (dy < 0 ? kUp : kDown);
  const int away = across ? (dx < 0 ? kRight : kLeft) : (dy < 0 ? kDown : kUp);
  const double off = across ? dy - kGibdoSideBlade : dx, along = across ? std::abs(dx) : std::abs(dy);
  if (std::abs(off) <= kGibdoLine) {
    const double touch = across ? kTouchBeside : dy < 0 ? kTouchAbove : kTouchBelow;
    if (along < touch + kGibdoLead) return {GuardMove::kStep, {away}, e};
    if (coming) return {GuardMove::kHold, {face}, e};
    if (along <= touch + kGibdoLead + kGibdoSwing) return {GuardMove::kSwing, {face}, e};
    return {GuardMove::kStep, {face}, e};
  }
  GuardMove m{GuardMove::kStep, {across ? (off < 0 ? kUp : kDown) : (off < 0 ? kLeft : kRight)}, e};
  if (along < kGibdoRoom) m.keys.push_back(away);
  return m;
}

// On the last dungeon level the zaravs throw red bombs, whose blast strikes up to four hearts
// within 24 pixels of it (and of his box, some 8 pixels round his body), and whose fuse burns some
// fifty steps after the bomb lands: a bomb lying near him he walks away from before he minds
// anything else, as a player does, unless a blow's invincibility covers him until it has gone
// off. A bomb in its flight he minds as well, by where it is over the floor: it comes down near
// where he walks, and its fuse may burn down as it lands. He takes the way that leaves him
// furthest from it a few steps on, and none that would take him out of the room by a doorway; a wall that would stop him on a way cuts it
// short.
const std::string kBombsLying = "oBomb[x|y|z|State]";
constexpr double kBombBerth = 44, kBombLifted = 1, kBombCarried = 2;
constexpr int kBombCovered = 60, kBombLook = 12;
constexpr double kHeroSpeed = 1.5;

std::vector<Point> BombsNear(const GameState& s) {
  std::vector<Point> near;
  if (s.Number("global.Level.Index") != kHardestLevel) return near;
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y") - 6;
  for (const std::vector<double>& b : Records(s, kBombsLying, NAN)) {
    if (b.size() != 4 || std::isnan(b[0]) || std::isnan(b[1]) || b[3] == kBombLifted || b[3] == kBombCarried) continue;
    if (std::hypot(b[0] - hx, b[1] - hy) < kBombBerth) near.push_back({b[0], b[1]});
  }
  return near;
}

// The last level's magicians stand unseen, show themselves facing him (the nearer way of the four
// to him) and, some thirty steps later, fire a beam that way from a few pixels above their feet,
// which strikes him anywhere on its line across the room: while one shows itself, or casts, with
// him on its line, he steps off it, away from its feet, until his box is clear of the beam.
constexpr int kMagician = 124;
constexpr double kMagicianShowing = 1, kMagicianCasting = 7, kBeamReach = 220, kBeamClearAcross = 14, kBeamClearAlong = 12;

GuardMove OffBeamLine(const GameState& s) {
  if (s.Number("global.Level.Index") != kHardestLevel) return {};
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  // (The sword cannot touch one, so the guard's foes leave it out: the enemies are read here.)
  const std::vector<std::string> all = Parts(s.Text(kEnemyLevels)), kinds = Parts(s.Text(kEnemyKinds));
  const std::string level = s.Text("oTavin.FloorLevel");
  for (size_t i = 0; i < all.size() && i < kinds.size(); ++i) {
    const std::vector<Point> at = Points(all[i]);
    const std::vector<std::string> k = Fields(kinds[i]);
    if (at.empty() || k.size() < 2 || std::atoi(k[0].c_str()) != kMagician || all[i].substr(all[i].rfind(':') + 1) != level) continue;
    const double state = std::atof(k[1].c_str());
    if (state != kMagicianShowing && state != kMagicianCasting) continue;
    const FoeSeen f{at[0], kMagician, state};
    const double dx = f.at.x - hx, dy = f.at.y - hy;
    if (std::hypot(dx, dy) > kBeamReach) continue;
    if (std::abs(dx) >= std::abs(dy) && std::abs(dy) < kBeamClearAcross) return {GuardMove::kStep, {dy > 0 ? kUp : kDown}, f.at};
    if (std::abs(dx) < std::abs(dy) && std::abs(dx) < kBeamClearAlong) return {GuardMove::kStep, {dx > 0 ? kLeft : kRight}, f.at};
  }
  return {};
}

}  // namespace

bool BombLiesAt(const GameState& s, const Point& p) {
  for (const Point& b : BombsNear(s))
    if (b.x == p.x && b.y == p.y) return true;
  return false;
}

GuardMove AwayFromBombs(const GameState& s, int invincibleFor) {
  const double state = s.Number("oTavin.State");
  if ((state != kStanding && state != kWalking) || (Flag(s.Text("oTavin.Invincible")) != 0 && invincibleFor > kBombCovered)) return {};
  const std::vector<Point> bombs = BombsNear(s);
  if (bombs.empty()) return {};
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
  const double rw = s.Number("global.CurrentRoomW"), rh = s.Number("global.CurrentRoomH");
  const bool shown = !std::isnan(rx + ry + rw + rh);
  const std::vector<FoeSeen> foes = FoesAbout(s);
  const std::vector<Box> walls = WallFences(s, int(s.Number("oTavin.FloorLevel")));
  constexpr double kNearDoorway = 48;
  const std::vector<std::vector<int>> ways = {{kLeft}, {kRight}, {kUp}, {kDown}, {kLeft, kUp}, {kLeft, kDown}, {kRight, kUp}, {kRight, kDown}};
  std::vector<int> best;
  double bestRoom = -1e18;
  for (const std::vector<int>& way : ways) {
    double dx = 0, dy = 0;
    for (int k : way) dx += k == kLeft ? -1 : k == kRight ? 1 : 0, dy += k == kUp ? -1 : k == kDown ? 1 : 0;
    if (shown && ((dx < 0 && hx - rx < kNearDoorway) || (dx > 0 && rx + rw - hx < kNearDoorway) || (dy < 0 && hy - ry < kNearDoorway) ||
                 (dy > 0 && ry + rh - hy < kNearDoorway)))
      continue;
    // A wall that stops him on the way ends it there.
    const double n = std::hypot(dx, dy);
    double px = hx, py = hy;
    for (int step = 1; step <= kBombLook; ++step) {
      const Point next{hx + dx / n * kHeroSpeed * step, hy + dy / n * kHeroSpeed * step};
      if (std::any_of(walls.begin(), walls.end(), [&](const Box& w) { return w.Holds(next); })) break;
      px = next.x, py = next.y;
    }
    double room = 1e18;
    for (const Point& b : bombs) room = std::min(room, std::hypot(b.x - px, b.y - (py - 6)));
    // (Nor does he walk into a foe on his way from it.)
    for (const FoeSeen& f : foes) room -= std::max(0.0, kKeepOff - std::hypot(f.at.x - px, f.at.y - py));
    if (room > bestRoom) bestRoom = room, best = way;
  }
  if (best.empty()) return {};
  const Point* closest = &bombs[0];
  for (const Point& b : bombs)
    if (std::hypot(b.x - hx, b.y - hy) < std::hypot(closest->x - hx, closest->y - hy)) closest = &b;
  return {GuardMove::kStep, best, *closest};
}

bool StepOntoLineTouches(double dx, double dy) {
  if (std::abs(dx) >= std::abs(dy)) return std::abs(dx) < kTouchBeside;
  return dy < 0 ? -dy < kTouchAbove : dy < kTouchBelow;
}

std::vector<std::string> GuardItems() { return {kShots, kShieldLevel, "oTavin.Invincible", "oTavin.Facing", kBombsLying}; }

std::vector<FoeSeen> FoesAbout(const GameState& s) {
  const std::vector<std::string> all = Parts(s.Text(kEnemyLevels)), kinds = Parts(s.Text(kEnemyKinds));
  const std::string level = s.Text("oTavin.FloorLevel");
  const double sword = s.Number(kSwordLevel);
  const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
  const Box room{rx, ry, rx + s.Number("global.CurrentRoomW"), ry + s.Number("global.CurrentRoomH")};
  std::vector<FoeSeen> foes;
  for (size_t i = 0; i < all.size(); ++i) {
    const std::vector<Point> at = Points(all[i]);
    const std::string on = all[i].substr(all[i].rfind(':') + 1);
    if (at.empty() || (on != level && on != "2") || LeftBe(s, at[0])) continue;
    if (!std::isnan(room.right) && !room.Holds(at[0])) continue;
    if (i < kinds.size() && SwordProof(kinds[i], sword)) continue;
    const std::vector<std::string> f = i < kinds.size() ? Fields(kinds[i]) : std::vector<std::string>{};
    foes.push_back({at[0], f.empty() ? -1 : std::atoi(f[0].c_str()), f.size() >= 2 ? std::atof(f[1].c_str()) : -1});
  }
  return foes;
}

namespace {

GuardMove GuardChoice(const GameState& s, const Point& goal, bool makingWay, const std::vector<Point>& before,
                      int invincibleFor) {
  const double state = s.Number("oTavin.State");
  if (state != kStanding && state != kWalking) return {};
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  const std::string level = s.Text("oTavin.FloorLevel");
  const bool invincible = Flag(s.Text("oTavin.Invincible")) != 0;
  // A shot his shield turns aside that comes at his body: he faces it and stands. While
  // invincible he need not (and the shield blocks nothing then).
  const double shield = s.Number(kShieldLevel);
  if (!invincible && shield >= 0) {
    for (const std::vector<double>& f : Records(s, kShots, NAN)) {
      if (f.size() != 7 || f[5] != 1 || std::isnan(f[3]) || std::isnan(f[4])) continue;
      const auto need = kShieldFor.find(int(f[0]));
      if (need == kShieldFor.end() || need->second > shield) continue;
      if (!std::isnan(f[6]) && std::to_string(int(f[6])) != level && f[6] != 2) continue;
      const double rx = hx - f[1], ry = hy - 6 - f[2], v2 = f[3] * f[3] + f[4] * f[4];
      if (v2 < 0.01) continue;
      const double t = (rx * f[3] + ry * f[4]) / v2;
      if (t <= 0 || t > kShotSteps || std::hypot(rx - f[3] * t, ry - f[4] * t) > kShotMiss) continue;
      const bool across = std::abs(rx) >= std::abs(ry);
      return {GuardMove::kShield, {across ? (f[1] < hx ? kLeft : kRight) : (f[2] < hy ? kUp : kDown)}, {f[1], f[2]}};
    }
  }
  // The nearest foe on his floor level, and its state.
  double best = 1e18, foeState = -1;
  int foeKind = -1;
  Point e{0, 0};
  for (const FoeSeen& f : FoesAbout(s)) {
    const double d = std::hypot(f.at.x - hx, f.at.y - hy);
    if (d >= best) continue;
    best = d, e = f.at, foeState = f.state, foeKind = f.kind;
  }
  const bool mace = foeKind == kMaceSoldier && foeState == kMaceSwinging;
  if (best > (mace ? kMaceKeepOff : kChase)) return {};
  const double dx = e.x - hx, dy = e.y - hy, d = best;
  const bool across = std::abs(dx) >= std::abs(dy);
  const double off = across ? std::abs(dy) : std::abs(dx);
  const int face = across ? (dx < 0 ? kLeft : kRight) : (dy < 0 ? kUp : kDown);
  const auto back = [&] {
    GuardMove m{GuardMove::kStep, {}, e};
    if (std::abs(dx) > 2) m.keys.push_back(Away(hx, e.x, kLeft, kRight));
    if (std::abs(dy) > 2) m.keys.push_back(Away(hy, e.y, kUp, kDown));
    if (m.keys.empty()) m.keys.push_back(Away(hy, goal.y, kUp, kDown));
    return m;
  };
  // A step across onto its line, with a step toward it (`closer`) or back from it when it is
  // already close (nearer than `tooClose`) or, unless a blow's invincibility covers him, when the
  // step would carry him into its body.
  const auto onto = [&](bool closer, double tooClose) {
    GuardMove m{GuardMove::kStep, {across ? (dy < 0 ? kUp : kDown) : (dx < 0 ? kLeft : kRight)}, e};
    if (closer) m.keys = {face};
    else if (d < tooClose || (!invincible && StepOntoLineTouches(dx, dy)))
      m.keys.push_back(across ? Away(hx, e.x, kLeft, kRight) : Away(hy, e.y, kUp, kDown));
    return m;
  };
  // The ball and chain of a mace soldier that swings it strikes all round: he keeps out of its
  // reach until the swing ends.
  if (mace) return back();
  // A tektite in its leap he keeps out of the way of until it has landed, as a player waits for
  // a hopper to come down; standing, it is struck like any other.
  if (foeKind == kTektite && foeState == kLeaping && !(invincible && invincibleFor > kLastSafeSteps)) return back();
  // One his blow knocked back cannot be struck again until that ends: he steps out of its way.
  if (foeState == kKnockedBack || foeState == kPushedBack) return d < kKeepOff ? back() : GuardMove{};
  // While a blow's invincibility has some steps left no foe can hurt him: he goes at it.
  if (invincible && invincibleFor > kLastSafeSteps) {
    if (off <= kLine && d <= kReach) return {GuardMove::kSwing, {face}, e};
    return onto(off <= kLine, kTooClose);
  }
  // Near its end he keeps out of reach.
  if (invincible) return d < (ArmedSoldier(foeKind) && OnHardestLevel(s) ? kKeepOffArmed : kKeepOff) ? back() : GuardMove{};
  bool coming = false;
  for (const Point& b : before)
    if (std::hypot(b.x - e.x, b.y - e.y) < 4 && (e.x - b.x) * -dx + (e.y - b.y) * -dy > 0) coming = true;
  if (StrongGibdos(s, foeKind)) return MeetGibdo(e, dx, dy, coming);
  // Beyond his reach he deals only with one that is coming at him: one that stands, or goes
  // elsewhere, his way goes round (PlanWay); so does one ahead on his way. One coming at him he
  // swings at a little before it is within reach, so that the blade is in front as it arrives.
  const double reach = coming ? kReach + kLead : kReach;
  if (d > reach && (!coming || (makingWay && dx * (goal.x - hx) + dy * (goal.y - hy) > 0))) return {};
  if (off <= kLine) {
    // On the last level, turned away from one so near that his turn would carry him into it, he
    // steps back first and turns where it cannot meet him.
    if (d <= reach && OnHardestLevel(s) && !Facing(s, face) && TurnTouches(dx, dy)) return back();
    // One coming at him he meets with his sword held out after the swing: it runs onto its point.
    if (d <= reach) return {coming ? GuardMove::kHold : GuardMove::kSwing, {face}, e};
    // On his line, not yet within reach: he faces it and lets it come.
    return {GuardMove::kStep, Facing(s, face) ? std::vector<int>{} : std::vector<int>{face}, e};
  }
  // Off his line: a step across onto it, and back from it when it is already close.
  return onto(false, kTooCloseUncovered);
}

// A step toward a wall of the room this near his feet goes nowhere but, in a doorway, out of the
// room by it (the walls are 40 pixels thick): he does not take it, and with no other way left he
// turns on the foe within his reach, or walks on. From the swing of a mace soldier, whose ball
// reaches round it, the doorway is the way out, and he takes it.
constexpr double kNearWall = 48;

bool MaceSwingingNear(const GameState& s) {
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  for (const FoeSeen& f : FoesAbout(s))
    if (f.kind == kMaceSoldier && f.state == kMaceSwinging && std::hypot(f.at.x - hx, f.at.y - hy) <= kMaceKeepOff) return true;
  return false;
}

GuardMove KeptInRoom(const GameState& s, GuardMove m) {
  const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
  const double rw = s.Number("global.CurrentRoomW"), rh = s.Number("global.CurrentRoomH");
  if (m.kind != GuardMove::kStep || std::isnan(rx + ry + rw + rh) || MaceSwingingNear(s)) return m;
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  std::vector<int> kept;
  for (int k : m.keys)
    if (!((k == kLeft && hx - rx < kNearWall) || (k == kRight && rx + rw - hx < kNearWall) || (k == kUp && hy - ry < kNearWall) ||
          (k == kDown && ry + rh - hy < kNearWall)))
      kept.push_back(k);
  if (kept.empty() && !m.keys.empty()) {
    const double dx = m.foe.x - hx, dy = m.foe.y - hy;
    if (std::hypot(dx, dy) > kReach) return {};
    return {GuardMove::kSwing, {std::abs(dx) >= std::abs(dy) ? (dx < 0 ? kLeft : kRight) : (dy < 0 ? kUp : kDown)}, m.foe};
  }
  m.keys = kept;
  return m;
}

}  // namespace

GuardMove GuardDecision(const GameState& s, const Point& goal, bool makingWay, const std::vector<Point>& before,
                        int invincibleFor) {
  // In a channel of level 11 he spends a blow's invincibility on his way (game_walk.cpp).
  if (PressesOnInvincible(s, invincibleFor)) return {};
  if (GuardMove away = AwayFromBombs(s, invincibleFor); away.kind == GuardMove::kStep) return away;
  const double state = s.Number("oTavin.State");
  if (GuardMove off = OffBeamLine(s); off.kind == GuardMove::kStep && (state == kStanding || state == kWalking) &&
                                       !(Flag(s.Text("oTavin.Invincible")) != 0 && invincibleFor > kLastSafeSteps))
    return KeptInRoom(s, off);
  GuardMove m = KeptInRoom(s, GuardChoice(s, goal, makingWay, before, invincibleFor));
  // Near a hazard bar he minds the bar: he takes no step his way does not (it may lead into the
  // bar's sweep) and does not stand holding his sword out, but he still swings at what comes at
  // him, or faces his shield to it, where he stands.
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  for (const Point& bar : Points(s.Text(kGuruBars))) {
    if (std::hypot(bar.x - hx, bar.y - hy) >= 110) continue;
    if (m.kind == GuardMove::kStep) return {};
    if (m.kind == GuardMove::kHold) m.kind = GuardMove::kSwing;
  }
  return m;
}

bool Walk::GuardInFront(double x, double y, bool makingWay) {
  const double hx = State().Number("oTavin.x"), hy = State().Number("oTavin.y");
  // Near a hazard bar he minds the bar, not his sword.
  for (const Point& bar : Points(State().Text(kGuruBars)))
    if (std::hypot(bar.x - hx, bar.y - hy) < 110) return false;
  const std::string level = State().Text("oTavin.FloorLevel");
  for (const std::string& one : FoesWithLevels(State())) {
    const std::vector<Point> at = Points(one);
    const std::string on = one.substr(one.rfind(':') + 1);
    if (at.empty() || (on != level && on != "2") || LeftBe(State(), at[0])) continue;
    const Point e = at[0];
    const double dx = e.x - hx, dy = e.y - hy;
    const bool across = std::abs(dx) >= std::abs(dy);
    const double off = across ? std::abs(dy) : std::abs(dx);
    if (std::hypot(dx, dy) > kReach || off > kFrontLine || (makingWay && dx * (x - hx) + dy * (y - hy) < 0)) continue;
    if (++struck_[{int(std::lround(e.x)), int(std::lround(e.y))}] > 3) continue;
    const int face = across ? (dx < 0 ? kLeft : kRight) : (dy < 0 ? kUp : kDown);
    // He turns to it and swings, and lets the swing end.
    driver_->Step({face});
    driver_->Step({face, kControl});
    driver_->HoldUntil({}, 14, [](const GameState&) { return false; });
    return true;
  }
  return false;
}

bool Walk::Guard(double x, double y, bool makingWay) {
  if (!wary) return GuardInFront(x, y, makingWay);
  const int invincibleFor = std::max(0, lastBlowStep_ + kInvincibleSteps - State().step);
  if (OnHardestLevel(State()))
    for (const FoeSeen& f : FoesAbout(State()))
      if (f.state == kKnockedBack) knockedBackAt_.insert({int(std::lround(f.at.x)), int(std::lround(f.at.y))});
  GuardMove m = GuardDecision(State(), {x, y}, makingWay, guardBefore_, invincibleFor);
  const ToolMove tool = ToolDecision(State(), guardBefore_, invincibleFor);
  guardBefore_ = Foes(State());
  const std::string room = State().Text("global.Level.Index") + ":" + State().Text("global.CurrentRoomIndex");
  if (room != guardRoom_) guardRoom_ = room, guardSteps_ = 0;
  // One that charges at him from behind, slower than he walks, he outwalks (walk_chargers.cpp).
  // A bomb lying by him he walks away from first, whatever else is about, and past the guard's
  // share of the room's steps too.
  const bool bomb = m.kind == GuardMove::kStep && BombLiesAt(State(), m.foe);
  if (m.kind != GuardMove::kShield && !bomb && OutpacesCharger(State(), {x, y}, invincibleFor)) return false;
  static const bool trace = std::getenv("BW_WALK_TRACE") != nullptr;
  // The spin, an arrow or a bomb where they serve better than the swing, within the guard's share
  // of the room's steps; a shot his shield turns aside comes first.
  const auto use = [&](const ToolMove& t) {
    if (trace)
      std::printf("TRACE tool step %d kind %d face %d at %s,%s foe %.0f,%.0f\n", State().step, int(t.kind), t.face,
                  State().Text("oTavin.x").c_str(), State().Text("oTavin.y").c_str(), t.foe.x, t.foe.y);
    const int from = State().step;
    const bool used = UseTool(*this, t);
    guardSteps_ += State().step - from;
    return used;
  };
  if (tool.kind != ToolMove::kNone && m.kind != GuardMove::kShield && !bomb && guardSteps_ < kGuardSteps && use(tool)) return true;
  if (m.kind == GuardMove::kWalkOn) return false;
  // The guard has its share of each room's steps; past that he walks on and only swings.
  // (One coming at him he still meets then, with the swing alone.)
  if (m.kind == GuardMove::kHold && guardSteps_ >= kGuardSteps) m.kind = GuardMove::kSwing;
  if (m.kind != GuardMove::kSwing && !bomb && guardSteps_ >= kGuardSteps) return false;
  if (trace) {
    std::string keys;
    for (int k : m.keys) keys += " " + std::to_string(k);
    // The foe's kind too, to tell which kinds his swings and holds fail against.
    int foeKind = -1;
    for (const FoeSeen& f : FoesAbout(State()))
      if (f.at.x == m.foe.x && f.at.y == m.foe.y) foeKind = f.kind;
    std::printf("TRACE guard step %d kind %d keys%s at %s,%s foe %.0f,%.0f (kind %d) state %s\n", State().step, int(m.kind),
                keys.c_str(), State().Text("oTavin.x").c_str(), State().Text("oTavin.y").c_str(), m.foe.x, m.foe.y, foeKind,
                State().Text("oTavin.State").c_str());
  }
  switch (m.kind) {
    case GuardMove::kSwing:
    case GuardMove::kHold: {
      // A thing that stands where it stood through three of his swings his blows do not harm: a
      // bomb, once, when he carries one. (On the last level a zarav his blows knock back against
      // a wall or into a doorway stands where it stood too, though they harm it: one he has seen
      // knocked back there he goes on fencing with, rather than walk on into its body.)
      const std::pair<int, int> spot{int(std::lround(m.foe.x)), int(std::lround(m.foe.y))};
      if (const int swings = ++struck_[spot]; swings > 3 && !knockedBackAt_.count(spot)) {
        const ToolMove bomb = ToolDecision(State(), {}, invincibleFor, &m.foe);
        return swings == 4 && bomb.kind == ToolMove::kBomb && use(bomb);
      }
      TurnAndSwing(*driver_, m.keys[0]);
      if (m.kind == GuardMove::kSwing) {
        driver_->HoldUntil({}, 14, [](const GameState&) { return false; });
        guardSteps_ += 16;
        return true;
      }
      // The sword held out until what came at him is knocked back, he is hurt, or it keeps away.
      const double health = State().Number(ItemAmount(kHealth));
      const int from = State().step;
      std::vector<Point> before = Foes(State());
      driver_->HoldUntil({kControl}, kHoldSteps, [&](const GameState& s) {
        const GuardMove now = GuardDecision(s, {x, y}, false, before);
        before = Foes(s);
        if (s.Number(ItemAmount(kHealth)) < health || s.step - from < 14) return s.Number(ItemAmount(kHealth)) < health;
        return now.kind != GuardMove::kHold && now.kind != GuardMove::kSwing;
      });
      driver_->Step({});
      guardSteps_ += State().step - from + 3;
      return true;
    }
    case GuardMove::kShield: {
      // He turns to it, then stands behind the shield until it has struck or passed.
      const int key = m.keys[0];
      if (!Facing(State(), key)) driver_->Step({key});
      const std::string shots = State().Text(kShots);
      driver_->HoldUntil({}, 6, [&](const GameState& s) { return s.Text(kShots) != shots; });
      guardSteps_ += 7;
      return true;
    }
    default: {
      // Stepping back against a wall he goes nowhere: he turns on it instead.
      const double hx = State().Number("oTavin.x"), hy = State().Number("oTavin.y");
      if (guardStill_ >= 3 && !bomb && !m.keys.empty() && std::hypot(m.foe.x - hx, m.foe.y - hy) <= kReach) {
        guardStill_ = 0;
        const double dx = m.foe.x - hx, dy = m.foe.y - hy;
        const int face = std::abs(dx) >= std::abs(dy) ? (dx < 0 ? kLeft : kRight) : (dy < 0 ? kUp : kDown);
        TurnAndSwing(*driver_, face);
        driver_->HoldUntil({}, 14, [](const GameState&) { return false; });
        guardSteps_ += 16;
        return true;
      }
      driver_->Step(m.keys);
      const bool moved = State().Number("oTavin.x") != hx || State().Number("oTavin.y") != hy;
      guardStill_ = moved || m.keys.empty() ? 0 : guardStill_ + 1;
      ++guardSteps_;
      return true;
    }
  }
}

}  // namespace bw::test::walk
