// The walk's last level: the crystal scene before the gate of level 13, and the fight with the
// final boss behind it.

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

// The boss: where it stands, its state (2 standing, 6 charging, 7 attacking, 8 vanishing, 0 carried
// as a ball, 1 reappearing, 10 knocked back, 19 defeated), its energy and whether its
// introduction still runs.
const std::string kBoss = "oBoss_Sorvane[x|y|State|Energy|Intro]";
// The bombs it drops: where each lies, how high it is, its state (4 falling, 0 or 6 on the
// floor, 2 carried, 3 and 4 thrown, 5 going off) and its fuse (alarm 0 lights it, alarm 1 burns).
const std::string kDroppedBombs = "oBomb[x|y|z|State|alarm[0]|alarm[1]]";
// Its balls in flight: where each is and how it moves.
const std::string kBalls = "oSorvane_EnergyBall[x|y|vx|vy]";
const std::string kBlueBalls = "oSorvane_NewBlueBall[x|y|vx|vy]";

std::vector<std::vector<double>> Rows(const GameState& s, const std::string& item) {
  std::vector<std::vector<double>> rows;
  for (const std::string& one : Parts(s.Text(item))) {
    std::vector<double> f;
    std::istringstream in(one);
    for (std::string v; std::getline(in, v, ':');) f.push_back(v == "none" || v == "undefined" ? NAN : Flag(v));
    rows.push_back(f);
  }
  return rows;
}

struct Boss {
  double x = NAN, y = NAN;
  int state = -1;
  double energy = NAN;
  bool intro = true;
};
Boss TheBoss(const GameState& s) {
  const auto rows = Rows(s, kBoss);
  Boss b;
  if (rows.empty() || rows[0].size() != 5) return b;
  b = {rows[0][0], rows[0][1], int(rows[0][2]), rows[0][3], rows[0][4] != 0};
  return b;
}

}  // namespace

std::vector<std::string> FinalBossItems() {
  return {kBoss, kDroppedBombs, kBalls, kBlueBalls, "#oSorvane_GravityBall", "oSorvane_GravityBall[x|y]", "#oCrystalEnd",
          "oFinalBossGate.ShowBeam", "#oSorvane_End", "oSorvane_End.AllowExit", "oTavin.Facing"};
}

// Room 0 of the last level: the hero walks up to the gate; the crystal scene holds him while the
// crystals break its beam, and he waits until he is free again. True at once when there is no
// scene (the gate is open).
bool PlayFinalGate(Walk& w) {
  if (w.State().Number("#oCrystalEnd") == 0) return true;
  const auto over = [](const GameState& s) { return s.Number("#oCrystalEnd") == 0; };
  const auto held = [&](const GameState& s) { return over(s) || s.Number("oTavin.State") == 0; };
  const double x = w.State().Number("global.CurrentRoomX") + 128, y = w.State().Number("global.CurrentRoomY") + 120;
  w.WalkTo(x, y, 3, 1500, held);
  if (!w.WaitUntil(3000, over)) {
    w.Note("the crystal scene before the gate did not end");
    return false;
  }
  w.Reached("the crystal scene over, the gate open (beam " + w.State().Text("oFinalBossGate.ShowBeam") + ")");
  return true;
}

// The final boss takes the hero's items, sword blows only shock him, and only a bomb's blast
// hurts it: four of its 24 points each. Twice in each round of its attacks it stands at the top
// middle and rains five red bombs on the bottom row, which burn on even when carried. The hero
// waits in the middle of the room, stepping out of the way of the balls it fires and away from
// its gravity ball; when a bomb has landed while the boss stands at the top middle he picks it
// up from below, carries it to below the boss, throws it up at the boss, and steps back from the
// blast. Any bomb about to go off he keeps away from.
bool FightFinalBoss(Walk& w, int limit) {
  const double rx = w.State().Number("global.CurrentRoomX"), ry = w.State().Number("global.CurrentRoomY");
  const auto dead = [](const GameState& s) { return Dead(s); };
  const auto beaten = [](const GameState& s) {
    const Boss b = TheBoss(s);
    return b.state == 19 || (!std::isnan(b.energy) && b.energy <= 0);
  };
  // Where he waits: the middle of the arena, clear of the bottom row where the bombs fall.
  const Point rest{rx + 128, ry + 130};
  constexpr double kThrowFrom = 36;  // how far below the boss he throws from
  int hits = 0;
  double lastEnergy = TheBoss(w.State()).energy;
  for (int steps = 0; steps < limit; ++steps) {
    const GameState& s = w.State();
    if (dead(s)) {
      w.Note("the hero died fighting the final boss (its energy " + std::to_string(TheBoss(s).energy) + ")");
      return false;
    }
    if (beaten(s)) {
      w.Reached("the final boss beaten, health " + s.Text(ItemAmount(kHealth)));
      return true;
    }
    if (!w.Driver().Running()) return false;
    const Boss boss = TheBoss(s);
    if (boss.energy < lastEnergy) {
      ++hits;
      w.Reached("the final boss hit by a blast (" + std::to_string(hits) + "), its energy " + std::to_string(boss.energy) +
                ", health " + s.Text(ItemAmount(kHealth)));
    }
    lastEnergy = boss.energy;
    // Its messages are read and closed with the action key.
    if (s.Number("#oDialogueBox") > 0) {
      w.Driver().Step({steps % 2 == 0 ? kAlt : 0});
      continue;
    }
    const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
    if (boss.intro || std::isnan(boss.x)) {
      w.Driver().Step({});
      continue;
    }
    const bool carrying = s.Number("oTavin.State") == 9;
    // A ball coming at him: a step across its way, to the side he is on.
    int dodge = 0;
    for (const std::string& item : {kBalls, kBlueBalls})
      for (const auto& b : Rows(s, item)) {
        if (b.size() != 4 || std::isnan(b[2]) || (b[2] == 0 && b[3] == 0)) continue;
        const double speed = std::hypot(b[2], b[3]);
        const double ux = b[2] / speed, uy = b[3] / speed;
        const double ax = hx - b[0], ay = (hy - 6) - b[1];
        const double along = ax * ux + ay * uy, across = ax * -uy + ay * ux;
        if (along < -4 || along > 90 || std::abs(across) > 16) continue;
        // Across its way: perpendicular (-uy, ux), on his side of it.
        const double side = across >= 0 ? 1 : -1;
        const double px = -uy * side, py = ux * side;
        dodge = std::abs(px) >= std::abs(py) ? (px < 0 ? kLeft : kRight) : (py < 0 ? kUp : kDown);
      }
    if (dodge != 0) {
      w.Driver().Step({dodge});
      continue;
    }
    // The gravity ball draws him in: he walks away from it.
    if (s.Number("#oSorvane_GravityBall") > 0) {
      const std::vector<Point> ball = Points(s.Text("oSorvane_GravityBall[x|y]"));
      if (!ball.empty()) {
        std::vector<int> keys;
        if (std::abs(hx - ball[0].x) > 4) keys.push_back(hx < ball[0].x ? kLeft : kRight);
        keys.push_back(hy < ball[0].y ? kUp : kDown);
        w.Driver().Step(keys);
        continue;
      }
    }
    // Bombs: the one to take (on the floor, its fuse with time left), and the ones about to blow.
    const bool bossAtTop = std::abs(boss.x - (rx + 128)) < 6 && std::abs(boss.y - (ry + 58)) < 6 &&
                           (boss.state == 2 || boss.state == 7);
    Point take{NAN, NAN}, danger{NAN, NAN};
    double nearest = 1e9;
    for (const auto& b : Rows(s, kDroppedBombs)) {
      if (b.size() != 6) continue;
      const int state = int(b[3]);
      const double left = (!std::isnan(b[4]) && b[4] > 0 ? b[4] + 60 : 0) + (!std::isnan(b[5]) && b[5] > 0 ? b[5] : 0);
      if (state != 2 && left < 30 && std::hypot(b[0] - hx, b[1] - hy) < 40) danger = Point{b[0], b[1]};
      if ((state == 0 || state == 6 || (state == 4 && b[2] <= 2)) && left > 70) {
        const double d = std::hypot(b[0] - hx, b[1] - hy);
        if (d < nearest) nearest = d, take = Point{b[0], b[1]};
      }
    }
    if (!std::isnan(danger.x) && !carrying) {
      // Away from the bomb about to go off.
      std::vector<int> keys;
      keys.push_back(hx < danger.x ? kLeft : kRight);
      keys.push_back(hy < danger.y ? kUp : kDown);
      w.Driver().Step(keys);
      continue;
    }
    if (carrying) {
      // Below the boss, facing up, he throws it; then he steps back down out of the blast.
      const Point at{boss.x, boss.y + kThrowFrom};
      if (std::hypot(at.x - hx, at.y - hy) > 3) {
        std::vector<int> keys;
        if (std::abs(at.x - hx) > 2) keys.push_back(at.x < hx ? kLeft : kRight);
        if (std::abs(at.y - hy) > 2) keys.push_back(at.y < hy ? kUp : kDown);
        w.Driver().Step(keys);
        continue;
      }
      w.Driver().Step({kUp});
      w.Driver().Step({kUp, kAlt});
      w.Driver().HoldUntil({}, 12, dead);
      w.Driver().HoldUntil({kDown}, 30, dead);
      continue;
    }
    if (bossAtTop && !std::isnan(take.x)) {
      // Below the bomb, facing up, the action key lifts it.
      const Point at{take.x, take.y + 12};
      if (std::hypot(at.x - hx, at.y - hy) > 2) {
        std::vector<int> keys;
        if (std::abs(at.x - hx) > 1.5) keys.push_back(at.x < hx ? kLeft : kRight);
        if (std::abs(at.y - hy) > 1.5) keys.push_back(at.y < hy ? kUp : kDown);
        w.Driver().Step(keys);
        continue;
      }
      w.Driver().Step({kUp});
      w.Driver().Step({kUp, kAlt});
      w.Driver().HoldUntil({}, 16, [](const GameState& t) { return t.Number("oTavin.State") == 9; });
      continue;
    }
    // Otherwise he waits at his place.
    std::vector<int> keys;
    if (std::abs(rest.x - hx) > 3) keys.push_back(rest.x < hx ? kLeft : kRight);
    if (std::abs(rest.y - hy) > 3) keys.push_back(rest.y < hy ? kUp : kDown);
    w.Driver().Step(keys);
  }
  w.Note("the final boss still stands after " + std::to_string(limit) + " steps (its energy " +
         std::to_string(TheBoss(w.State()).energy) + ", " + std::to_string(hits) + " blasts)");
  return false;
}

}  // namespace bw::test::walk
