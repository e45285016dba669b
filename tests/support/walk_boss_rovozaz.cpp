// The walk's fight with level 7's boss, Rovozaz: three sand worms under the floor of the boss room.
// By turns a worm's dirt mound rumbles up somewhere inside the room, bursts with a ring of rocks
// flying out along the diagonals (and along the axes too for the last worm), and the worm's head
// flies out in an arc over the floor, its six body sections and its tail behind it on the same
// line, and dives back into the sand. Only the head can be struck; each worm takes a number of
// sword hits (its energy carries over from one surfacing to the next), and once all three have
// burst the heart crystal is left where the last head fell.

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

// The heads, where each stands on the ground and how high its arc has lifted it, how it moves over
// the ground and up, which worm it is and whether a blow may land; the body sections and tails the
// same way; the rocks in flight; the dirt mounds, the first (rumbling) and the last (about to burst).
const std::string kHeads = "oBoss_Rovozaz[x|y_base|z|vx|vy|vz|ID|Hit_Allowed]";
const std::string kBodies = "oBoss_Rovozaz_Body[x|y_base|z|vx|vy|vz]";
const std::string kTails = "oBoss_Rovozaz_Tail[x|y_base|z|vx|vy|vz]";
const std::string kRocks = "oBoss_Rovozaz_Rock[x|y|vx|vy]";
const std::string kFirstMounds = "oBoss_Rovozaz_Dirt1[x|y]";
const std::string kLastMounds = "oBoss_Rovozaz_Dirt2[x|y]";
const std::string kWormsLeft = "oBoss_Rovozaz_C.BossCount";


// A part of a worm or a rock as it is seen: its middle on the screen (its ground point lifted by
// its height), how that moves a step over the ground and how fast its climb changes, and half its
// size.
struct Threat {
  double x, y, vx, vy, climbChange, half;
  bool head;
  bool open;  // a head a blow may land on
  // Its middle on the screen `t` steps on: the climb of an arc changes smoothly.
  Point At(int t) const { return {x + vx * t, y + vy * t - climbChange * t * t / 2}; }
};

// `climbs`: each worm part's climb a step before, by its item and place in the item's list; read
// to tell how fast it changes, and set to this step's.
std::vector<Threat> Threats(const GameState& s, std::map<std::pair<std::string, size_t>, double>* climbs) {
  std::vector<Threat> threats;
  const auto worm = [&](const std::string& item, double half, bool head) {
    const std::vector<std::vector<double>> parts = Records(s, item);
    for (size_t i = 0; i < parts.size(); ++i) {
      const std::vector<double>& f = parts[i];
      if (f.size() < 6) continue;
      const auto before = climbs->find({item, i});
      const double change = before == climbs->end() ? 0 : std::clamp(f[5] - before->second, -0.05, 0.05);
      (*climbs)[{item, i}] = f[5];
      threats.push_back({f[0], f[1] - f[2], f[3], f[4] - f[5], change, half, head, head && f.size() >= 8 && f[7] != 0});
    }
  };
  worm(kHeads, 11, true);
  worm(kBodies, 9, false);
  worm(kTails, 7, false);
  for (const std::vector<double>& f : Records(s, kRocks))
    if (f.size() >= 4) threats.push_back({f[0], f[1], f[2], f[3], 0, 4, false, false});
  return threats;
}

// How many steps ahead the hero looks as he goes; how many a swing and the step aside after it
// hold him.
constexpr int kAhead = 16, kSwing = 30;

}  // namespace

std::vector<std::string> RovozazItems() {
  return {kHeads, kBodies, kTails, kRocks, kFirstMounds, kLastMounds, kWormsLeft, "oBoss_Rovozaz_C.Energy[*]"};
}

// The worms' fight, as a careful player fights it. Every step he reads where each part of every
// worm and every rock is and how it moves, and looks a few steps ahead: he goes the way that keeps
// his body clear of them all, and off the lines along which a mound's rocks will fly and off the
// mound itself, toward a place beside or below a flying head from which his sword reaches it. There,
// with nothing coming at him for the length of a swing, he turns to the head and swings. With no
// head out he waits where no mound can reach him. True once no worm is left.
bool FightRovozaz(Walk& w, int limit) {
  const GameState& first = w.State();
  if (std::isnan(first.Number(kWormsLeft))) return FightRoom(w, "the boss room", limit);
  const double roomX = first.Number("global.CurrentRoomX"), roomY = first.Number("global.CurrentRoomY");
  const double roomW = first.Number("global.CurrentRoomW"), roomH = first.Number("global.CurrentRoomH");
  // The floor he can stand on, inside the room's walls.
  const double left = roomX + 40, right = roomX + roomW - 40, top = roomY + 52, bottom = roomY + roomH - 40;
  const auto clampX = [&](double v) { return std::clamp(v, left, right); };
  const auto clampY = [&](double v) { return std::clamp(v, top, bottom); };
  // The hero's contact box spans 12 pixels across his feet and 12 up from them; he walks 1.5 pixels
  // a step and looks 16 steps ahead; a swing keeps him standing for about as long.
  constexpr double kSpeed = 1.5, kMargin = 3;
  const auto touches = [&](double px, double py, const Threat& t, int steps) {
    const Point at = t.At(steps);
    const double tx = at.x, ty = at.y;
    return std::abs(px - tx) < 6 + t.half + kMargin && ty - t.half < py + 1 + kMargin && ty + t.half > py - 11 - kMargin;
  };
  // How bad a place is with the mounds about: on one, or on a line its rocks will fly along.
  const auto mounds = [&](const GameState& s, double px, double py) {
    double bad = 0;
    const bool last = s.Number(kWormsLeft) <= 1;
    for (const std::string& item : {kFirstMounds, kLastMounds}) {
      for (const std::vector<double>& m : Records(s, item)) {
        if (m.size() < 2) continue;
        const double dx = px - m[0], dy = py - 5 - m[1], d = std::hypot(dx, dy);
        // The head breaks out of the mound: the nearer, the worse.
        if (d < 64) bad += (64 - d) * 10;
        // The rocks fly from the last mound: off their lines, the better.
        if (item != kLastMounds) continue;
        const double off = std::abs(std::abs(dx) - std::abs(dy)) / std::sqrt(2.0);
        if (off < 20) bad += (20 - off) * 15;
        const double axis = std::min(std::abs(dx), std::abs(dy));
        if (last && axis < 20) bad += (20 - axis) * 15;
      }
    }
    return bad;
  };
  // How bad it is to go (dx, dy) a step for the next steps from (px, py); the first `safeSteps`
  // steps count for nothing (just after a blow he cannot be hurt).
  const auto danger = [&](const GameState& s, const std::vector<Threat>& ts, double px, double py, double dx, double dy,
                          int safeSteps, int ahead = kAhead) {
    double bad = 0;
    for (int t = 1; t <= ahead; ++t) {
      const double hx = clampX(px + dx * kSpeed * t), hy = clampY(py + dy * kSpeed * t);
      if (t > safeSteps)
        for (const Threat& th : ts)
          if (touches(hx, hy, th, t)) bad += 100.0 * std::max(1, kAhead + 1 - t);
      if (hx <= left + 4 || hx >= right - 4) bad += 2;
      if (hy <= top + 4 || hy >= bottom - 4) bad += 2;
    }
    return bad + mounds(s, clampX(px + dx * kSpeed * 4), clampY(py + dy * kSpeed * 4));
  };
  std::map<std::pair<std::string, size_t>, double> climbs;
  int lastHealthStep = -1000, swings = 0;
  double lastHealth = first.Number(ItemAmount(kHealth));
  for (int steps = 0; steps < limit; ++steps) {
    const GameState& now = w.State();
    if (Dead(now)) {
      w.Note("the hero died fighting the worms (" + now.Text(kWormsLeft) + " left, energies " +
             now.Text("oBoss_Rovozaz_C.Energy[*]") + ", " + std::to_string(swings) + " swings)");
      return false;
    }
    if (!w.Driver().Running()) return false;
    // Low on hearts he heals from his bags (the inventory screen pauses the fight).
    if (LowOnHearts(w.State()) && HealWhenHurt(w, true)) continue;
    if (now.Text(kWormsLeft) == "none" || now.Number(kWormsLeft) <= 0) {
      // The last worm bursts section by section before its crystal comes.
      w.Reached("the boss room: the three worms fought, health " + now.Text(ItemAmount(kHealth)) + ", " +
                std::to_string(swings) + " swings");
      return true;
    }
    const double health = now.Number(ItemAmount(kHealth));
    if (health < lastHealth) lastHealthStep = now.step;
    lastHealth = health;
    const int safeSteps = std::max(0, lastHealthStep + 70 - now.step);
    // Knocked back, he has no say.
    if (now.Number("oTavin.State") != 2 && now.Number("oTavin.State") != 1) {
      w.Driver().Step({});
      continue;
    }
    const double px = now.Number("oTavin.x"), py = now.Number("oTavin.y");
    const std::vector<Threat> ts = Threats(now, &climbs);
    // A head within the swing's reach that a blow may land on, and nothing coming at him while he
    // swings: he turns to it and swings. The swing reaches up to 36 pixels above his feet, 22 to
    // either side, a little below; he strikes from no nearer than the head's body allows.
    int face = 0;
    for (const Threat& t : ts) {
      if (!t.head || !t.open) continue;
      const Point at = t.At(3);
      const double dx = at.x - px, dy = at.y - py;
      if (std::abs(dx) <= 10 && dy >= -46 && dy <= -28) face = kUp;
      else if (std::abs(dx) <= 10 && dy >= 17 && dy <= 30) face = kDown;
      else if (std::abs(dy + 5) <= 12 && std::abs(dx) >= 22 && std::abs(dx) <= 34) face = dx < 0 ? kLeft : kRight;
      else continue;
      // The swing holds him some 20 steps, and he needs a few more to step aside after it; the
      // blow that just struck him may leave him unhurt for a while, but not for all of that.
      if (danger(now, ts, px, py, 0, 0, 0, kSwing) < 100) break;
      face = 0;
    }
    if (face != 0) {
      ++swings;
      w.Driver().Step({face});
      w.Driver().Step({face, kControl});
      w.Driver().HoldUntil({}, 24, [](const GameState& s) { return Dead(s) || s.Number("oTavin.State") != 12; });
      steps += 4;
      continue;
    }
    // The place to strike from: below or beside a head that may be struck, where it will be in a
    // few steps, the one he gets to soonest and most safely; with none, the safest place near him.
    double bestScore = 1e18;
    Point goal{px, py};
    for (const Threat& t : ts) {
      if (!t.head) continue;
      const Point at = t.At(10);
      const double hx = at.x, hy = at.y;
      for (const Point& s : {Point{hx, hy + 37}, Point{hx - 28, hy + 5}, Point{hx + 28, hy + 5}}) {
        if (s.x < left || s.x > right || s.y < top || s.y > bottom) continue;
        const double score = std::hypot(s.x - px, s.y - py) / kSpeed + danger(now, ts, s.x, s.y, 0, 0, 0) * 2;
        if (score < bestScore) bestScore = score, goal = s;
      }
    }
    if (bestScore >= 1e18) {
      for (double gx = left; gx <= right; gx += 16)
        for (double gy = top; gy <= bottom; gy += 16) {
          const double score = std::hypot(gx - px, gy - py) * 0.2 + danger(now, ts, gx, gy, 0, 0, 0) +
                               std::hypot(gx - (left + right) / 2, gy - (top + bottom) / 2) * 0.1;
          if (score < bestScore) bestScore = score, goal = {gx, gy};
        }
    }
    // The step that keeps him clear and brings him nearest the goal.
    const std::vector<int> held = SafestStep(
        {px, py}, goal, kSpeed, [&](double dx, double dy) { return danger(now, ts, px, py, dx, dy, safeSteps); },
        [&](Point p) { return Point{clampX(p.x), clampY(p.y)}; });
    w.Driver().Step(held);
  }
  w.Note(w.State().Text(kWormsLeft) + " worms are left (energies " + w.State().Text("oBoss_Rovozaz_C.Energy[*]") +
         ", health " + w.State().Text(ItemAmount(kHealth)) + ", " + std::to_string(swings) + " swings)");
  return false;
}

}  // namespace bw::test::walk
