// The walk's fight with level 3's boss, the six Zidov knights.

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

// The boss knights: where each stands on the ground, how high its hop has lifted it, where it
// walks (its velocity and the waypoint the fight gave it), its state, whether a blow may land, its
// angle on the turning circle and its place in the formations.
const std::string kKnights = "oBoss_Zidov[x|y_base|z|vx|vy|WaypointX|WaypointY|State|Hit_Allowed|CircleAngle|ID]";

}  // namespace

std::vector<std::string> KnightItems() {
  return {"oBoss_Zidov_C.RoomX",          "oBoss_Zidov_C.RoomY",        "oBoss_Zidov[Energy|State]", kKnights,
          "oBoss_Zidov_C.State",          "oBoss_Zidov_C.WaypointScriptIndex", "oBoss_Zidov_C.CircleRadius",
          "oBoss_Zidov_C.z",              "oBoss_Zidov_C.vz"};
}

// A knight as the state lines show it (kKnights).
struct Knight {
  double x, yBase, z, vx, vy, wx, wy;
  int state;
  bool open;
  double angle;
  int slot;
};

std::vector<Knight> Knights(const GameState& s) {
  std::vector<Knight> knights;
  for (const std::string& one : Parts(s.Text(kKnights))) {
    std::vector<double> f;
    std::istringstream in(one);
    for (std::string v; std::getline(in, v, ':');) f.push_back(Flag(v));
    if (f.size() == 11) knights.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], int(f[7]), f[8] != 0, f[9], int(f[10])});
  }
  return knights;
}

// The knights' fight. Six knights hop in step through a fixed cycle of formations, walking from
// place to place; each takes ten sword hits, and the last one, its energy full again, jumps at the
// hero and stamps down where he stood. The hero reads where each knight stands and where it walks
// to, and plays it as a careful player does: every step he goes the way that keeps his body clear
// of the knights' bodies (their hops lift them, so a knight is dangerous over the whole height of
// its hop) for the next steps, toward a place beside or below a knight he may strike; there, with
// the knight low in its hop and nothing else coming at him for the length of a swing, he swings.
// A hit knocks the knight away from him. Just after a blow he is invulnerable for a while and
// presses on. True when none is left.
bool FightKnights(Walk& w, int limit) {
  const double roomX = w.State().Number("oBoss_Zidov_C.RoomX"), roomY = w.State().Number("oBoss_Zidov_C.RoomY");
  if (std::isnan(roomX) || std::isnan(roomY)) return FightRoom(w, "the boss room", limit);
  const size_t found = Knights(w.State()).size();
  const auto dead = [](const GameState& s) { return s.Number(ItemAmount(kHealth)) <= 0 || s.Number("#oIntro") > 0; };
  // The hero's contact box spans 12 pixels across his feet and 12 up from them; a knight's body is
  // 20 pixels square about its middle, which its hop lifts from its ground point by up to 21.
  constexpr double kHalfWidths = 16, kAboveFeet = 21, kBelowFeet = 11, kHop = 21, kSpeed = 1.5;
  // The floor he can stand on, and how far ahead he looks.
  const double left = roomX + 46, right = roomX + 210, top = roomY + 52, bottom = roomY + 215;
  // He walks looking 14 steps ahead; a swing holds him still for some 20 steps, so before one he
  // looks 24 ahead. The blade sweeps from about the third step after the key to the sixth.
  constexpr int kAhead = 14, kSwingAhead = 24;
  constexpr int kBladeOut[2] = {3, 6};
  constexpr double kMargin = 2;  // pixels of room he keeps between his body and theirs
  // Whether his feet at (px, py) touch, give or take `margin`, knight `k` at ground (kx, ky) whose
  // height may be anything from z0 to z1.
  const auto touches = [&](double px, double py, double kx, double ky, double z0, double z1, double margin) {
    if (std::abs(px - kx) >= kHalfWidths + margin) return false;
    return ky - z0 > py - kAboveFeet - margin && ky - z1 < py + kBelowFeet + margin;
  };
  // The formations' places of the six knights, by formation and place, and how many steps each
  // formation lasts: the still circle, the turning circle (which starts where the still one
  // stands), the row at the top and the row at the bottom, all held within the arena.
  constexpr double kWalk = 1.25, kDegree = 3.14159265358979 / 180;
  constexpr int kFormationSteps[4] = {130, 460, 170, 120};
  const double kStartAngles[6] = {-120, -60, 0, -180, -240, -300};
  const auto place = [&](int formation, int slot) -> Point {
    double px, py;
    if (formation <= 1) {
      px = std::round(128 + 75 * std::cos(kStartAngles[slot] * kDegree)), py = std::round(128 + 75 * std::sin(kStartAngles[slot] * kDegree));
    } else {
      px = 53 + 30 * slot, py = formation == 2 ? 64 : 216;
    }
    return {roomX + std::clamp(px, 56.0, 200.0), roomY + std::clamp(py, 64.0, 208.0)};
  };
  // Where each knight will stand on each of the next steps, as the fight moves it: it walks at its
  // speed toward its waypoint and stops on it; on the turning circle its waypoint goes round with
  // the circle; when the formation changes, it walks to its place in the next. The last knight in
  // the air comes down on its waypoint. A knight knocked back can hurt nobody until its knock-back
  // ends. `formationLeft` is how many steps the formation has to run, or -1 when unknown.
  using Paths = std::vector<std::vector<Point>>;
  const auto foresee = [&](const GameState& s, const std::vector<Knight>& ks, bool lastPhase, int formationLeft) {
    const int formationNow = int(s.Number("oBoss_Zidov_C.WaypointScriptIndex"));
    const double radius = s.Number("oBoss_Zidov_C.CircleRadius");
    const bool fighting = s.Number("oBoss_Zidov_C.State") == 5 && formationNow >= 0 && formationNow < 4 && !std::isnan(radius);
    Paths paths;
    for (const Knight& k : ks) {
      std::vector<Point> path(kSwingAhead + 1);
      double x = k.x, y = k.yBase, vx = k.vx, vy = k.vy, angle = k.angle, wx = k.wx, wy = k.wy;
      int formation = formationNow;
      for (int t = 0; t <= kSwingAhead; ++t) {
        if (lastPhase && k.z > 0) {
          path[t] = {k.wx, k.wy};
          continue;
        }
        if (k.state == 10) {
          path[t] = t <= 8 ? Point{-1e6, -1e6} : Point{k.x + k.vx * 8, k.yBase + k.vy * 8};
          continue;
        }
        path[t] = {x, y};
        if (!fighting || k.state != 5 || k.slot < 0 || k.slot > 5) {
          x += vx, y += vy;
          continue;
        }
        if (t == formationLeft) {
          formation = (formation + 1) % 4;
          angle = kStartAngles[k.slot];
          const Point to = place(formation, k.slot);
          wx = to.x, wy = to.y;
          const double d = std::hypot(wx - x, wy - y);
          vx = d > 0 ? kWalk * (wx - x) / d : 0, vy = d > 0 ? kWalk * (wy - y) / d : 0;
        }
        if (formation == 1) {
          angle -= kWalk + (75 - radius) / 40 * 0.4;
          wx = roomX + 128 + radius * std::cos(angle * kDegree), wy = roomY + 128 + radius * std::sin(angle * kDegree);
          const double d = std::hypot(wx - x, wy - y);
          if (d > 0) vx = kWalk * (wx - x) / d, vy = kWalk * (wy - y) / d;
        }
        const auto walk = [](double& p, double& v, double to) {
          if (v != 0 && ((v > 0 && p + v >= to) || (v < 0 && p + v <= to))) p = to, v = 0;
          else p += v;
        };
        walk(x, vx, wx);
        walk(y, vy, wy);
      }
      paths.push_back(path);
    }
    return paths;
  };
  const auto current = [&]() -> const GameState& { return w.State(); };
  const auto clampX = [&](double v) { return std::clamp(v, left, right); };
  const auto clampY = [&](double v) { return std::clamp(v, top, bottom); };
  // How bad it is to go (dx, dy) a step for the next `ahead` steps from (px, py), knight `skip`
  // left out; the first `safeSteps` steps count for nothing (he cannot be hurt then). Touching a
  // knight always counts; `soft` adds the lesser ills: a knight close by, a wall at his back, and
  // standing inside the turning circle.
  const auto danger = [&](const std::vector<Knight>& ks, const Paths& paths, bool lastPhase, double px, double py,
                          double dx, double dy, int skip, int safeSteps, int ahead, bool soft) {
    double bad = 0;
    // The turning circle shrinks onto its middle: inside it he is shut in.
    const bool turning = current().Number("oBoss_Zidov_C.State") == 5 &&
                         current().Number("oBoss_Zidov_C.WaypointScriptIndex") == 1;
    const double ring = current().Number("oBoss_Zidov_C.CircleRadius");
    for (int t = 1; t <= ahead; ++t) {
      const double hx = clampX(px + dx * kSpeed * t), hy = clampY(py + dy * kSpeed * t);
      for (size_t i = 0; i < ks.size(); ++i) {
        if (int(i) == skip) continue;
        const Knight& k = ks[i];
        const Point at = paths[i][t];
        if (t > safeSteps && touches(hx, hy, at.x, at.y, 0, lastPhase ? 0 : kHop, kMargin)) bad += 100.0 * (ahead + 1 - t);
        if (t > safeSteps && lastPhase && k.z < 10 && t <= 8 && touches(hx, hy, k.x, k.yBase, 0, k.z, kMargin))
          bad += 50.0 * (ahead + 1 - t);
        const double d = std::hypot(at.x - hx, at.y - 6 - hy);
        if (soft && d < 36) bad += (36 - d) * 0.3;
      }
      if (!soft) continue;
      if (turning && !std::isnan(ring)) {
        const double fromMiddle = std::hypot(hx - (roomX + 128), hy - (roomY + 128));
        if (fromMiddle < ring + 14) bad += 0.5 * (ring + 14 - fromMiddle);
      }
      // Cornered against the walls he has nowhere to go.
      if (hx <= left + 6 || hx >= right - 6) bad += 2;
      if (hy <= top + 6 || hy >= bottom - 6) bad += 2;
    }
    return bad;
  };
  // Where he and the knights stand, told with each blow he takes, so that a lost fight says what
  // felled him.
  const auto where = [&](const GameState& now) {
    std::ostringstream told;
    told << "at (" << now.Number("oTavin.x") - roomX << ", " << now.Number("oTavin.y") - roomY << ") in the arena in state "
         << now.Text("oTavin.State") << ", formation " << now.Text("oBoss_Zidov_C.WaypointScriptIndex");
    for (const Knight& k : Knights(now))
      told << "; a knight at (" << k.x - roomX << ", " << k.yBase - roomY << ") up " << k.z << " in state " << k.state;
    return told.str();
  };
  int lastHealthStep = -1000;
  // His last steps, told when he falls: where he was and the keys he held (s a swing).
  std::vector<std::string> lately;
  const auto note = [&](const GameState& now, const std::vector<int>& keys, bool swing) {
    std::ostringstream one;
    one << now.step << ":" << int(now.Number("oTavin.x") - roomX) << "," << int(now.Number("oTavin.y") - roomY) << ":" << (swing ? "s" : "");
    for (int k : keys) one << (k == kUp ? "u" : k == kDown ? "d" : k == kLeft ? "l" : "r");
    lately.push_back(one.str());
    if (lately.size() > 30) lately.erase(lately.begin());
  };
  double lastHealth = w.State().Number(ItemAmount(kHealth));
  w.Reached("the knights' fight begins, health " + w.State().Text(ItemAmount(kHealth)));
  int hits = 0, formationSeen = -1, formationSince = -1;
  bool foughtBefore = false;
  for (int steps = 0; steps < limit; ++steps) {
    const GameState& now = w.State();
    if (dead(now)) {
      w.Note("the hero died fighting the knights (" + std::to_string(Knights(now).size()) + " left, " +
             std::to_string(hits) + " swings) " + where(now) + "; lately" + [&] {
               std::string all;
               for (const std::string& one : lately) all += " " + one;
               return all;
             }());
      return false;
    }
    if (!w.Driver().Running()) return false;
    // Low on hearts he heals from his bags (the inventory screen pauses the fight).
    if (LowOnHearts(w.State()) && HealWhenHurt(w, true)) continue;
    const std::vector<Knight> ks = Knights(now);
    if (ks.empty()) {
      w.Reached("the boss room: " + std::to_string(found) + " knights fought, health " + now.Text(ItemAmount(kHealth)));
      return true;
    }
    const double health = now.Number(ItemAmount(kHealth));
    if (health < lastHealth) {
      lastHealthStep = now.step;
      w.Reached("the hero hurt fighting the knights, health " + std::to_string(lastHealth) + " to " + std::to_string(health) + " " +
                where(now));
    }
    lastHealth = health;
    // A blow leaves him invulnerable for 80 steps, the first of them knocked back.
    const int safeSteps = std::max(0, lastHealthStep + 70 - now.step);
    const bool lastPhase = now.Number("oBoss_Zidov_C.State") == 7;
    const double px = now.Number("oTavin.x"), py = now.Number("oTavin.y");
    // The formation's start, told by its number changing (the first by the fight beginning).
    const int formation = int(now.Number("oBoss_Zidov_C.WaypointScriptIndex"));
    const bool fighting = now.Number("oBoss_Zidov_C.State") == 5;
    if (fighting && (formation != formationSeen || !foughtBefore)) formationSince = now.step, formationSeen = formation;
    foughtBefore = fighting;
    const int formationLeft = fighting && formationSince >= 0 && formation >= 0 && formation < 4
                                  ? std::max(1, kFormationSteps[formation] - (now.step - formationSince))
                                  : -1;
    const Paths paths = foresee(now, ks, lastPhase, formationLeft);
    // The knights' shared height on the coming steps: each hop starts at 3 pixels a step and
    // loses 0.2 a step until it lands, when the next one starts.
    const double hopZ = now.Number("oBoss_Zidov_C.z"), hopVz = now.Number("oBoss_Zidov_C.vz");
    const auto HopAt = [&](int t) {
      double z = std::isnan(hopZ) ? 0 : hopZ, vz = std::isnan(hopVz) ? 0 : hopVz;
      for (int n = 0; n < t; ++n) {
        vz -= 0.2, z += vz;
        if (z <= 0) z = 0, vz = 3;
      }
      return z;
    };
    // Knocked back, he has no say.
    if (now.Number("oTavin.State") != 2 && now.Number("oTavin.State") != 1) {
      w.Driver().Step({});
      continue;
    }
    // A knight within the swing's reach that a blow may land on, and nothing else coming at him
    // while he swings: he turns to it and swings.
    int strike = -1, face = 0;
    for (size_t i = 0; i < ks.size() && strike < 0; ++i) {
      const Knight& k = ks[i];
      if (!k.open || (k.state != 5 && k.state != 7)) continue;
      // The swing's reach from his feet, for a knight's middle: 24 to 42 pixels above them and
      // within 8 across, or 17 to 28 to a side near his waist; below him only for the last
      // knight. The knight must be in reach where its walk and its hop take it while the blade
      // sweeps, not merely where it stands now.
      int faces[2] = {0, 0};
      for (int n = 0; n < 2; ++n) {
        const int t = kBladeOut[n];
        const Point at = paths[i][t];
        const double dx = at.x - px, kyd = at.y - (lastPhase ? k.z : HopAt(t));
        if (std::abs(dx) <= 8 && kyd >= py - 42 && kyd <= py - 24) faces[n] = kUp;
        else if (lastPhase && std::abs(dx) <= 8 && kyd >= py + 12 && kyd <= py + 24) faces[n] = kDown;
        else if (std::abs(kyd - (py - 5)) <= 9 && std::abs(dx) >= 17 && std::abs(dx) <= 28) faces[n] = dx < 0 ? kLeft : kRight;
      }
      if (faces[0] == 0 || faces[0] != faces[1]) continue;
      face = faces[0];
      if (danger(ks, paths, lastPhase, px, py, 0, 0, int(i), safeSteps, kSwingAhead, false) < 100) strike = int(i);
    }
    if (strike >= 0) {
      note(now, {face}, true);
      ++hits;
      w.Driver().Step({face});
      w.Driver().Step({face, kControl});
      w.Driver().HoldUntil({}, 24, [&](const GameState& s) { return dead(s) || s.Number("oTavin.State") != 12; });
      steps += 4;
      continue;
    }
    // The place to strike from: beside or below a knight that may be struck (the last knight on
    // the spot it will land on), the one he gets to soonest and most safely.
    double bestScore = 1e18;
    Point goal{clampX(roomX + 128), clampY(roomY + 136)};
    for (size_t i = 0; i < ks.size(); ++i) {
      const Knight& k = ks[i];
      const bool airborne = lastPhase && k.z > 0;
      if (!(k.state == 5 || k.state == 7) || (!k.open && !airborne && !lastPhase)) continue;
      const Point at = paths[i][10];
      for (const Point& s : {Point{at.x, at.y + 25}, Point{at.x - 21, at.y + 5}, Point{at.x + 21, at.y + 5}}) {
        if (s.x < left || s.x > right || s.y < top || s.y > bottom) continue;
        const double d = std::hypot(s.x - px, s.y - py);
        const double score = d / kSpeed + danger(ks, paths, lastPhase, s.x, s.y, 0, 0, airborne ? -1 : int(i), 0, kAhead, true) * 2;
        if (score < bestScore) bestScore = score, goal = s;
      }
    }
    // The step that keeps him clear and brings him nearest the goal.
    const std::vector<int> held = SafestStep(
        {px, py}, goal, kSpeed, [&](double dx, double dy) { return danger(ks, paths, lastPhase, px, py, dx, dy, -1, safeSteps, kAhead, true); },
        [&](Point p) { return Point{clampX(p.x), clampY(p.y)}; });
    note(now, held, false);
    w.Driver().Step(held);
  }
  w.Note(std::to_string(Knights(w.State()).size()) + " of " + std::to_string(found) + " knights are left (health " +
         w.State().Text(ItemAmount(kHealth)) + ", " + std::to_string(hits) + " swings)");
  return false;
}

}  // namespace bw::test::walk
