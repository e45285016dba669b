// The walk's fight with level 11's boss, the great worm Dozazid.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <sstream>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

// The head: where it is, its state, its energy, its speed (0 or 1), its heading and how it turns;
// its body sections and its tail.
const std::string kHead = "oBoss_Dozazid[x|y|State|Energy|SpeedIndex|Dir|DirV]";
const std::string kTail = "oBoss_Dozazid_Tail[x|y]";
const std::string kLarge = "oBoss_Dozazid_BodyL[x|y]";
const std::string kSmall = "oBoss_Dozazid_BodyS[x|y]";

}  // namespace

std::vector<std::string> DozazidItems() { return {kHead, kTail, kLarge, kSmall}; }

// The worm's fight. The head crawls about the room, turning now and then and bouncing off the
// walls, and lays its two large body sections, its small one and its tail on the points of its
// own track 16, 29, 40 and 48 steps behind it (10, 19, 26 and 31 once it crawls faster, nearly
// beaten). The head and the sections hurt the hero who touches them; only the tail, struck while
// the head crawls and when no large part lies over it, costs the worm energy, one a blow, and
// stops it for a while, the chain drawn in under the head, until it crawls on toward the hero.
// The hero keeps the head's track as he sees it, so he knows where each section will be for the
// next steps, and the head's heading and turn tell him where it goes. He plays it as a careful
// player does: every step he goes the way that keeps his body clear of the head and the sections,
// toward a place beside the tail; there, with nothing else coming at him for the length of a
// swing, he strikes the tail. While the worm is stopped he keeps away from the head. True when
// no part of the worm is left.
bool FightDozazid(Walk& w, int limit) {
  const GameState& first = w.State();
  const double rx = first.Number("global.CurrentRoomX"), ry = first.Number("global.CurrentRoomY");
  const double rw = first.Number("global.CurrentRoomW"), rh = first.Number("global.CurrentRoomH");
  if (std::isnan(rx) || Parts(first.Text(kHead)).empty()) return FightRoom(w, "the boss room", limit);
  // The floor he can stand on, and how far ahead he looks.
  const double left = rx + 46, right = rx + rw - 46, top = ry + 52, bottom = ry + rh - 41;
  // The head's middle keeps within these, bouncing off the walls.
  const double headLeft = rx + 55, headRight = rx + rw - 56, headTop = ry + 55, headBottom = ry + rh - 56;
  constexpr double kDegree = 3.14159265358979 / 180;
  constexpr int kAhead = 14;
  constexpr double kSpeed = 1.5, kMargin = 3;
  constexpr int kCrawling = 3, kBeaten = 19;
  // The half sizes of the head's box and of the large and small sections' boxes about their
  // middles; the hero's box is 12 pixels wide and 15 high, from 13 above his feet to 2 below.
  constexpr double kHeadHalf = 16, kLargeHalf = 14, kSmallHalf = 10, kTailHalf = 10, kHeroHalf = 6, kHeroHalfHigh = 7.5,
                   kHeroMiddle = 5.5;
  // How many steps of the track lie behind each section, at each speed.
  constexpr int kLag[2][4] = {{16, 29, 40, 48}, {10, 19, 26, 31}};
  std::deque<Point> track;  // the head's positions, the newest first
  const auto touches = [&](double hx, double hy, const Point& p, double half, double margin) {
    return std::abs(hx - p.x) < half + kHeroHalf + margin && std::abs(hy - kHeroMiddle - p.y) < half + kHeroHalfHigh + margin;
  };
  const auto clampX = [&](double v) { return std::clamp(v, left, right); };
  const auto clampY = [&](double v) { return std::clamp(v, top, bottom); };
  int lastHealthStep = -1000, swings = 0;
  double lastHealth = w.State().Number(ItemAmount(kHealth));
  const double energyAtStart = Numbers(Parts(first.Text(kHead))[0]).size() > 3 ? Numbers(Parts(first.Text(kHead))[0])[3] : 0;
  // With BW_WALK_TRACE each step of the fight is told: where he is and goes, and the worm.
  static const bool trace = std::getenv("BW_WALK_TRACE") != nullptr;
  for (int steps = 0; steps < limit; ++steps) {
    const GameState& now = w.State();
    if (Dead(now)) {
      w.Note("the hero died fighting Dozazid (its energy " + now.Text(kHead) + ", " + std::to_string(swings) + " swings)");
      return false;
    }
    if (!w.Driver().Running()) return false;
    // Low on hearts he heals from his bags (the inventory screen pauses the fight).
    if (LowOnHearts(w.State()) && HealWhenHurt(w, true)) continue;
    const std::vector<std::string> heads = Parts(now.Text(kHead));
    const std::vector<double> head = heads.empty() ? std::vector<double>{} : Numbers(heads[0]);
    if (head.size() != 7) {
      w.Reached("the boss room: Dozazid fought (energy " + std::to_string(int(energyAtStart)) + ", " +
                std::to_string(swings) + " swings), health " + now.Text(ItemAmount(kHealth)));
      return true;
    }
    const Point at{head[0], head[1]};
    const int state = int(head[2]), fast = head[4] > 0 ? 1 : 0;
    track.push_front(at);
    if (track.size() > 64) track.pop_back();
    const double health = now.Number(ItemAmount(kHealth));
    if (health < lastHealth) lastHealthStep = now.step;
    lastHealth = health;
    // A blow leaves him invulnerable for a while, the first of it knocked back; a loss of health
    // that does not (the game's own drain) leaves him as open as before.
    const bool invincible = Flag(now.Text("oTavin.Invincible")) != 0;
    const int safeSteps = invincible ? std::max(0, lastHealthStep + 70 - now.step) : 0;
    const double px = now.Number("oTavin.x"), py = now.Number("oTavin.y");
    // The head's way for the next steps: on along its heading as it turns, bouncing off the walls
    // that bound it, or where it stands.
    const double speed = fast ? 2.2 : 1.6;
    std::vector<Point> headPath(kAhead + 1);
    {
      double x = at.x, y = at.y, vx = std::cos(head[5] * kDegree), vy = -std::sin(head[5] * kDegree);
      const double turn = head[6] * 5 * kDegree;
      for (int t = 0; t <= kAhead; ++t) {
        headPath[t] = {x, y};
        if (state != kCrawling) continue;
        x += speed * vx, y += speed * vy;
        if (x < headLeft || x > headRight) vx = -vx, x = std::clamp(x, headLeft, headRight);
        if (y < headTop || y > headBottom) vy = -vy, y = std::clamp(y, headTop, headBottom);
        const double c = std::cos(turn), sn = std::sin(turn);
        const double nvx = vx * c + vy * sn, nvy = -vx * sn + vy * c;
        vx = nvx, vy = nvy;
      }
    }
    // Where section i (0, 1 large, 2 small, 3 the tail) will be t steps on: on its track point then,
    // the track it will have reached once it runs past what the hero has seen yet.
    const std::vector<Point> larges = Points(now.Text(kLarge)), smalls = Points(now.Text(kSmall)), tails = Points(now.Text(kTail));
    const auto section = [&](int i, int t) -> Point {
      if (state == kBeaten) {
        const std::vector<Point>& seen = i < 2 ? larges : i == 2 ? smalls : tails;
        const size_t k = i < 2 ? size_t(i) : 0;
        return k < seen.size() ? seen[k] : at;
      }
      const int back = kLag[fast][i] - t;
      if (back < 0) return headPath[std::min(-back, kAhead)];
      return size_t(back) < track.size() ? track[back] : track.back();
    };
    // How bad it is to go (dx, dy) a step for the next steps from (sx, sy).
    const auto danger = [&](double sx, double sy, double dx, double dy) {
      double bad = 0;
      for (int t = 1; t <= kAhead; ++t) {
        const double hx = clampX(sx + dx * kSpeed * t), hy = clampY(sy + dy * kSpeed * t);
        if (t <= safeSteps || state == kBeaten) continue;
        const double weight = 100.0 * (kAhead + 1 - t);
        if (touches(hx, hy, headPath[t], kHeadHalf, kMargin)) bad += weight;
        for (int i = 0; i < 3; ++i)
          if (touches(hx, hy, section(i, t), i < 2 ? kLargeHalf : kSmallHalf, kMargin)) bad += weight;
        const double d = std::hypot(headPath[t].x - hx, headPath[t].y - (hy - 5));
        if (d < 48) bad += (48 - d) * 0.3;
      }
      // Against the walls, and worse in a corner, he has nowhere to go.
      const double ex = sx + dx * kSpeed * kAhead, ey = sy + dy * kSpeed * kAhead;
      const double walls = (ex <= left + 12 || ex >= right - 12 ? 1 : 0) + (ey <= top + 12 || ey >= bottom - 12 ? 1 : 0);
      bad += walls * walls * 6;
      return bad;
    };
    // Knocked back, he has no say.
    if (now.Number("oTavin.State") != 2 && now.Number("oTavin.State") != 1) {
      w.Driver().Step({});
      continue;
    }
    // The tail may be struck while the head crawls and neither the head nor a large section lies
    // over it.
    const Point tail = tails.empty() ? at : tails[0];
    const auto overlap = [](const Point& a, const Point& b, double halves) {
      return std::abs(a.x - b.x) < halves && std::abs(a.y - b.y) < halves;
    };
    bool open = state == kCrawling && !tails.empty() && !overlap(tail, at, kHeadHalf + kTailHalf);
    for (const Point& l : larges)
      if (overlap(tail, l, kLargeHalf + kTailHalf)) open = false;
    // The tail within the swing's reach, and nothing else coming at him while he swings: he turns
    // to it and swings.
    if (open) {
      const double dx = tail.x - px, dy = tail.y - (py - 5);
      int face = 0;
      if (std::abs(dy) <= 10 && std::abs(dx) >= 10 && std::abs(dx) <= 26) face = dx < 0 ? kLeft : kRight;
      else if (std::abs(dx) <= 10 && dy <= -8 && dy >= -30) face = kUp;
      else if (std::abs(dx) <= 10 && dy >= 8 && dy <= 26) face = kDown;
      if (face != 0 && danger(px, py, 0, 0) < 100) {
        ++swings;
        w.Driver().Step({face});
        w.Driver().Step({face, kControl});
        for (int t = 0; t < 14; ++t) {
          w.Driver().Step({});
          const std::vector<std::string> again = Parts(w.State().Text(kHead));
          if (!again.empty()) track.push_front(Points(again[0]).empty() ? at : Points(again[0])[0]);
        }
        steps += 16;
        continue;
      }
    }
    // The place to strike from: beside, below or above the tail where it will be, the one he gets
    // to soonest and most safely; while it may not be struck, a place well away from the head.
    Point goal{clampX(rx + rw / 2), clampY(ry + rh / 2)};
    double bestScore = 1e18;
    if (open) {
      const Point t10 = section(3, 8);
      for (const Point& s : {Point{t10.x - 20, t10.y + 5}, Point{t10.x + 20, t10.y + 5}, Point{t10.x, t10.y + 24},
                             Point{t10.x, t10.y - 12}}) {
        if (s.x < left || s.x > right || s.y < top || s.y > bottom) continue;
        const double score = std::hypot(s.x - px, s.y - py) / kSpeed + danger(s.x, s.y, 0, 0) * 2;
        if (score < bestScore) bestScore = score, goal = s;
      }
    } else {
      for (double gx = left + 20; gx <= right - 20; gx += 16)
        for (double gy = top + 20; gy <= bottom - 20; gy += 16) {
          const double far = std::min(80.0, std::hypot(gx - headPath[kAhead].x, gy - 5 - headPath[kAhead].y));
          const double score = danger(gx, gy, 0, 0) * 2 + std::hypot(gx - px, gy - py) * 0.3 - far * 2;
          if (score < bestScore) bestScore = score, goal = {gx, gy};
        }
    }
    // The step that keeps him clear and brings him nearest the goal.
    const std::vector<int> keys = BestStep([&](double dx, double dy) {
      const double nx = clampX(px + dx * kSpeed * 4), ny = clampY(py + dy * kSpeed * 4);
      return danger(px, py, dx, dy) + std::hypot(goal.x - nx, goal.y - ny);
    });
    if (trace) {
      double hdx = 0, hdy = 0;
      Heading(keys, &hdx, &hdy);
      std::printf("TRACE worm step %d hero %.0f,%.0f goal %.0f,%.0f keys %+.0f,%+.0f danger %.0f head %s large %s small %s tail %s\n",
                  now.step, px, py, goal.x, goal.y, hdx, hdy, danger(px, py, hdx, hdy), now.Text(kHead).c_str(),
                  now.Text(kLarge).c_str(), now.Text(kSmall).c_str(), now.Text(kTail).c_str());
    }
    w.Driver().Step(keys);
  }
  w.Note("Dozazid is left after " + std::to_string(limit) + " steps (" + w.State().Text(kHead) + ", health " +
         w.State().Text(ItemAmount(kHealth)) + ", " + std::to_string(swings) + " swings)");
  return false;
}

}  // namespace bw::test::walk
