// The walk's last level: the crystal scene before the gate of level 13, and the fight with the
// final boss behind it.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <tuple>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

// The boss: where it stands, its state (2 standing, 6 charging, 7 attacking, 8 vanishing, 0 carried
// as a ball, 1 reappearing, 10 knocked back, 19 defeated), its energy and whether its
// introduction still runs, and how far its charge has come (0 to 1) and comes each step.
const std::string kBoss = "oBoss_Sorvane[x|y|State|Energy|Intro|Charge_PosIndex|Charge_Speed]";
// The columns and rows of the places it moves between, 3 by 3 over its arena.
const std::string kGridX = "oBoss_Sorvane.MovePosX[*]", kGridY = "oBoss_Sorvane.MovePosY[*]";
// The bombs it drops: where each lies, how high it is and its state (4 falling, 0 or 6 on the
// floor, 2 carried, 3 and 4 thrown, 5 going off).
const std::string kDroppedBombs = "oBomb[x|y|z|State]";
// Its balls in flight: where each is and how it moves (a charge ball in its hand does not move).
const std::string kBalls = "oSorvane_EnergyBall[x|y|vx|vy]";
const std::string kBlueBalls = "oSorvane_NewBlueBall[x|y|vx|vy]";
// The ball that carries the boss from place to place: where it is and where the boss will stand.
const std::string kMorphBall = "oSorvane_MorphBall[x|y|MoveX|MoveY]";

std::vector<std::vector<double>> Rows(const GameState& s, const std::string& item) { return Records(s, item, NAN); }

struct Boss {
  double x = NAN, y = NAN;
  int state = -1;
  double energy = NAN;
  bool intro = true;
  double charged = 0, chargeSpeed = 0;
};
Boss TheBoss(const GameState& s) {
  const auto rows = Rows(s, kBoss);
  Boss b;
  if (rows.empty() || rows[0].size() != 7) return b;
  b = {rows[0][0], rows[0][1], int(rows[0][2]), rows[0][3], rows[0][4] != 0, rows[0][5], rows[0][6]};
  return b;
}

}  // namespace

double ShotRoom(const Point& hand, int fireIn, const Point& hero, const Point& heading, const Box& floor) {
  constexpr double kSpeed = 1.5, kShotSpeed = 6.5, kShotMiss = 22;
  constexpr int kShotLook = 30, kShotFlight = 40;
  if (fireIn < 0 || fireIn > kShotLook) return 1e9;
  // His body (6 pixels above his feet) t steps on, walking on as he does.
  const auto body = [&](int t) {
    return Point{std::clamp(hero.x + heading.x * kSpeed * t, floor.left, floor.right),
                 std::clamp(hero.y + heading.y * kSpeed * t, floor.top, floor.bottom) - 6};
  };
  const Point aim = body(fireIn);
  const double ax = aim.x - hand.x, ay = aim.y - hand.y, reach = std::max(std::hypot(ax, ay), 1.0);
  double least = 1e9;
  for (int t = fireIn + 1; t <= fireIn + kShotFlight; ++t) {
    const double flown = kShotSpeed * (t - fireIn);
    const Point b = body(t);
    least = std::min(least, std::hypot(hand.x + ax / reach * flown - b.x, hand.y + ay / reach * flown - b.y) - kShotMiss);
    if (flown > reach + 40) break;
  }
  return least;
}

std::vector<std::string> FinalBossItems() {
  return {kBoss,           kGridX,        kGridY,           kDroppedBombs,       kBalls,
          kBlueBalls,      kMorphBall,    "oSorvane_GravityBall[x|y]", "#oCrystalEnd", "#oSorvane_End",
          "oSorvane_End.AllowExit", "oTavin.ItemHolding", "global.GameBeaten", "oBombExplosion[x|y]"};
}

bool GameWon(const GameState& s) { return Flag(s.Text("global.GameBeaten")) == 1; }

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
  w.Reached("the crystal scene over, the gate broken");
  return true;
}

// The final boss takes the hero's items, sword blows only shock him, and only a bomb's blast
// hurts it: four of its 24 points each. Twice in each round of its attacks it stands at the top
// middle and rains five red bombs on the bottom row; each goes off some 115 steps after it was
// dropped, carried or not. The rest of the time it fires balls aimed at him and travels the room.
// The hero waits far from it, between its places, walking to and fro, and walks away from its
// gravity ball; when a bomb falls while the boss stands at the top middle and he can bring it to
// the boss before its fuse is out, he waits below where it lands, picks it up, carries it to below
// the boss and throws it up at it. Every step he looks ahead: where a ball in flight, the boss
// (or the place it is about to come out at), its gravity ball (or the place it is about to hang
// at) or a bomb about to go off would reach him on his way, or where his steps would leave him
// near the boss it fires from, he takes the step that keeps him clearest of them instead; near
// every danger, the one that leaves him most room at its end, one that keeps him moving while
// the boss charges, and none that a wall has just stopped.
bool FightFinalBoss(Walk& w, int limit) {
  const auto dead = [](const GameState& s) { return Dead(s); };
  const auto beaten = [](const GameState& s) {
    const Boss b = TheBoss(s);
    return b.state == 19 || (!std::isnan(b.energy) && b.energy <= 0);
  };
  const auto grid = [&](const std::string& item) {
    std::vector<double> at;
    for (const std::string& one : Parts(w.State().Text(item))) at.push_back(std::atof(one.c_str()));
    return at;
  };
  const std::vector<double> columns = grid(kGridX), rows = grid(kGridY);
  if (columns.size() != 3 || rows.size() != 3) {
    w.Note("the final boss shows no places to move between (" + w.State().Text(kGridX) + ", " + w.State().Text(kGridY) + ")");
    return false;
  }
  // The floor between the walls.
  const double wallLeft = columns[0] - 18, wallRight = columns[2] + 18, wallTop = rows[0] - 7, wallBottom = rows[2] + 39;
  // Where he waits for the boss's attacks: between its places, in the middle of the floor and by
  // the walls, and how far to either side he walks there.
  const std::vector<Point> waits = {
      {(columns[0] + columns[1]) / 2, (rows[0] + rows[1]) / 2 + 16}, {(columns[1] + columns[2]) / 2, (rows[0] + rows[1]) / 2 + 16},
      {(columns[0] + columns[1]) / 2, (rows[1] + rows[2]) / 2 + 16}, {(columns[1] + columns[2]) / 2, (rows[1] + rows[2]) / 2 + 16},
      {(columns[0] + columns[1]) / 2, wallTop + 4},                 {(columns[1] + columns[2]) / 2, wallTop + 4},
      {(columns[0] + columns[1]) / 2, wallBottom - 4},              {(columns[1] + columns[2]) / 2, wallBottom - 4},
      {wallLeft + 4, (rows[0] + rows[1]) / 2 + 16},                 {wallLeft + 4, (rows[1] + rows[2]) / 2 + 16},
      {wallRight - 4, (rows[0] + rows[1]) / 2 + 16},                {wallRight - 4, (rows[1] + rows[2]) / 2 + 16}};
  constexpr double kToAndFro = 14;
  constexpr double kThrowFrom = 36;  // how far below the boss he throws from
  constexpr int kLands = 36, kLift = 12, kThrowBy = 100, kBlows = 115;  // steps after its drop
  // How near a ball's middle, the boss's feet or a blast's middle may come to him, and how many
  // steps he looks ahead.
  constexpr double kBallClear = 26, kBossClear = 32, kBlastClear = 46, kGravityClear = 38, kShotClear = 64,
                   kSpeed = 1.5;
  constexpr int kAhead = 16;
  struct Tracked {
    Point at;
    int born;
  };
  std::vector<Tracked> bombs;  // the bombs seen, each with the step it was first seen in
  int hits = 0, across = 1;
  // The steps that took him nowhere lately (a door's post or a wall the floor's outline does not
  // show), each with the step until which he does not count on it, and where he was last step.
  std::vector<std::pair<std::vector<int>, int>> blocked;
  std::vector<int> lastKeys;
  Point lastAt{NAN, NAN};
  std::vector<std::string> lately;  // his last steps: where he was, what he meant, the keys, the boss's state
  std::vector<int> aside;  // the step he last took aside from a danger
  double lastEnergy = TheBoss(w.State()).energy, lastHealth = w.State().Number(ItemAmount(kHealth));
  std::string lastNear;
  w.Reached("the final boss's fight begins, health " + w.State().Text(ItemAmount(kHealth)));
  // The way the arrow keys `keys` walk him, each of x and y -1, 0 or 1.
  const auto heading = [](const std::vector<int>& keys) {
    Point v{0, 0};
    for (int k : keys) v.x += k == kLeft ? -1 : k == kRight ? 1 : 0, v.y += k == kUp ? -1 : k == kDown ? 1 : 0;
    return v;
  };
  const auto keysToward = [](double dx, double dy, double dead) {
    std::vector<int> keys;
    if (dx < -dead) keys.push_back(kLeft);
    if (dx > dead) keys.push_back(kRight);
    if (dy < -dead) keys.push_back(kUp);
    if (dy > dead) keys.push_back(kDown);
    return keys;
  };
  for (int steps = 0; steps < limit; ++steps) {
    const GameState& s = w.State();
    const Boss boss = TheBoss(s);
    // Each blow he takes is told with what stood near him the step before, so that a lost fight
    // says what felled him (a ball that hits him is gone in the step it hits).
    std::ostringstream near;
    near << "at (" << s.Number("oTavin.x") << ", " << s.Number("oTavin.y") << ") in state " << s.Text("oTavin.State")
         << "; the boss at (" << boss.x << ", " << boss.y << ") in state " << boss.state;
    for (const auto& b : Rows(s, kBalls))
      if (b.size() == 4 && (b[2] != 0 || b[3] != 0)) near << "; a ball at (" << b[0] << ", " << b[1] << ") moving (" << b[2] << ", " << b[3] << ")";
    for (const auto& b : Rows(s, kBlueBalls))
      if (b.size() == 4) near << "; a blue ball at (" << b[0] << ", " << b[1] << ") moving (" << b[2] << ", " << b[3] << ")";
    for (const auto& b : Rows(s, kDroppedBombs))
      if (b.size() == 4) near << "; a bomb at (" << b[0] << ", " << b[1] << ") state " << b[3];
    for (const Point& g : Points(s.Text("oSorvane_GravityBall[x|y]"))) near << "; the gravity ball at (" << g.x << ", " << g.y << ")";
    for (const Point& e : Points(s.Text("oBombExplosion[x|y]"))) near << "; a blast at (" << e.x << ", " << e.y << ")";
    if (const double health = s.Number(ItemAmount(kHealth)); health < lastHealth)
      w.Reached("the hero hurt fighting the final boss, health " + std::to_string(lastHealth) + " to " + std::to_string(health) +
                ", the step before " + lastNear + "; now " + near.str() + "; lately " + [&] {
                  std::string all;
                  for (const std::string& one : lately) all += one + " ";
                  return all;
                }());
    lastNear = near.str();
    if (dead(s)) {
      w.Note("the hero died fighting the final boss (its energy " + std::to_string(TheBoss(s).energy) + ", " +
             std::to_string(hits) + " blasts)");
      return false;
    }
    if (beaten(s)) {
      w.Reached("the final boss beaten, health " + s.Text(ItemAmount(kHealth)));
      return true;
    }
    if (!w.Driver().Running()) return false;
    if (boss.energy < lastEnergy) {
      ++hits;
      w.Reached("the final boss hit by a blast (" + std::to_string(hits) + "), its energy " + std::to_string(boss.energy) +
                ", health " + s.Text(ItemAmount(kHealth)));
    }
    lastEnergy = boss.energy;
    lastHealth = s.Number(ItemAmount(kHealth));
    // Each bomb seen, by the point it lands on, is one seen last time, the nearest pairs first, or
    // a new one: a falling bomb keeps that point, one lying or carried moves little between two
    // looks.
    const std::vector<std::vector<double>> lying = Rows(s, kDroppedBombs);
    std::vector<Tracked> now;
    for (const auto& b : lying)
      now.push_back({{b.size() >= 2 ? b[0] : NAN, b.size() >= 3 ? b[1] + (std::isnan(b[2]) ? 0 : b[2]) : NAN}, s.step});
    {
      std::vector<std::tuple<double, size_t, size_t>> pairs;
      for (size_t i = 0; i < now.size(); ++i)
        for (size_t j = 0; j < bombs.size(); ++j) {
          const double d = std::hypot(now[i].at.x - bombs[j].at.x, now[i].at.y - bombs[j].at.y);
          if (d < 24) pairs.emplace_back(d, i, j);
        }
      std::sort(pairs.begin(), pairs.end());
      std::vector<bool> paired(now.size(), false), used(bombs.size(), false);
      for (const auto& [d, i, j] : pairs)
        if (!paired[i] && !used[j]) paired[i] = used[j] = true, now[i].born = bombs[j].born;
      // A bomb just dropped appears high above the floor; one first seen low is one he lost sight
      // of (thrown while he looked away): he takes it for one about to go off.
      for (size_t i = 0; i < now.size(); ++i)
        if (!paired[i] && (lying[i].size() < 3 || !(lying[i][2] > 40))) now[i].born = s.step - (kBlows - 12);
    }
    bombs = now;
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
    // (What he holds prints as an instance, -4 when nothing.)
    const std::string holding = s.Text("oTavin.ItemHolding");
    const bool carrying = holding != "-4" && holding != "none" && holding != "undefined";
    // The bombs: where each lands, the one to take (falling or on the floor, with time left on its
    // fuse), and how long ago the one he carries was dropped.
    const bool bossAtTop = std::abs(boss.x - columns[1]) < 6 && std::abs(boss.y - (rows[0] + 16)) < 6 &&
                           (boss.state == 2 || boss.state == 7);  // (its feet are 16 below the place)
    struct Blast {
      Point at;
      int in;  // steps until it goes off
    };
    std::vector<Blast> blasts;
    Point take{NAN, NAN};
    bool landed = false;
    int carriedAge = 0;
    double cheapest = 1e9;
    for (size_t i = 0; i < lying.size() && i < bombs.size(); ++i) {
      const auto& b = lying[i];
      if (b.size() < 4) continue;
      const int state = int(b[3]), age = s.step - bombs[i].born;
      // A falling or thrown bomb is drawn its height above the point it lands on.
      const Point ground{b[0], b[1] + (std::isnan(b[2]) ? 0 : b[2])};
      // (One still lying past the time he reckoned for it is about to go off.)
      if (state == 2) carriedAge = age;
      else blasts.push_back({ground, std::max(kBlows - age, 1)});
      if (state == 0 || state == 6 || state == 4) {
        // The one he can carry to the boss soonest, if he gets there before its fuse is out:
        // walking to where it lands, lifting it once it is down, and carrying it.
        // (He walks each way at his speed, both at once on a slant.)
        const auto walk = [](double dx, double dy) { return std::max(std::abs(dx), std::abs(dy)) / kSpeed; };
        const double reach = walk(ground.x - hx, ground.y + 12 - hy);
        const double carry = walk(boss.x - ground.x, boss.y + kThrowFrom - (ground.y + 12));
        const double thrown = std::max(age + reach, double(kLands)) + kLift + carry;
        // (Beside an older bomb on the floor the action key might lift that one instead.)
        bool crowded = false;
        for (size_t j = 0; j < lying.size() && j < bombs.size(); ++j)
          if (j != i && lying[j].size() >= 4 && (lying[j][3] == 0 || lying[j][3] == 6) && bombs[j].born < bombs[i].born &&
              std::hypot(lying[j][0] - ground.x, lying[j][1] - ground.y) < 28)
            crowded = true;
        // (Nor does he wait where another bomb goes off before he has left with this one.)
        for (size_t j = 0; j < lying.size() && j < bombs.size(); ++j)
          if (j != i && lying[j].size() >= 4 && lying[j][3] != 2 && kBlows - (s.step - bombs[j].born) < thrown - age + 10 &&
              std::hypot(lying[j][0] - ground.x, lying[j][1] + (std::isnan(lying[j][2]) ? 0 : lying[j][2]) - ground.y - 12) <
                  kBlastClear + 6)
            crowded = true;
        if (!crowded && thrown < kThrowBy && thrown < cheapest) cheapest = thrown, take = ground, landed = state != 4 || b[2] <= 2;
      }
    }
    std::vector<std::vector<double>> balls = Rows(s, kBalls);
    for (const auto& b : Rows(s, kBlueBalls)) balls.push_back(b);
    // Where the boss will stand again when a ball carries it (its feet 16 below the place).
    std::vector<Point> arriving;
    for (const auto& m : Rows(s, kMorphBall))
      if (m.size() == 4 && !std::isnan(m[2])) arriving.push_back({m[2], m[3] + 16});
    const std::vector<Point> burning = Points(s.Text("oBombExplosion[x|y]"));
    const std::vector<Point> gravity = Points(s.Text("oSorvane_GravityBall[x|y]"));
    std::vector<Point> gravityAt = gravity;
    if (boss.state == 6 && std::abs(boss.x - columns[1]) < 6 && std::abs(boss.y - (rows[2] + 16)) < 6)
      gravityAt.push_back({boss.x, boss.y - 54});
    // A charge ends in a shot from the ball in the boss's hand at where he stands then, some
    // steps on: he reckons when it comes (the charge's progress and pace) and from where.
    int fireIn = -1;
    Point hand{boss.x, boss.y - 16};
    if (boss.state == 6 && boss.chargeSpeed > 0) {
      fireIn = int(std::ceil((1 - boss.charged) / boss.chargeSpeed)) + 1;
      for (const auto& b : Rows(s, kBalls))
        if (b.size() == 4 && b[2] == 0 && b[3] == 0) {
          hand = {b[0], b[1]};
          break;
        }
    }
    // How clear of every danger he stays over the next steps walking with `keys`: the least room
    // left, by the danger's own reach.
    // (Going for a bomb or carrying one he goes up to the boss as it stands.)
    const bool toBoss = carrying || (bossAtTop && !std::isnan(take.x));
    // `last`, when given, gets the room he has at the end of those steps.
    const auto clearance = [&](const std::vector<int>& keys, double* last = nullptr) {
      const auto [vx, vy] = heading(keys);
      double least = 1e9;
      for (int t = 1; t <= kAhead; ++t) {
        const double before = least;
        least = 1e9;
        const double px = std::clamp(hx + vx * kSpeed * t, wallLeft, wallRight);
        const double py = std::clamp(hy + vy * kSpeed * t, wallTop, wallBottom);
        for (const auto& b : balls)
          if (b.size() == 4 && !std::isnan(b[2]))
            least = std::min(least, std::hypot(b[0] + b[2] * t - px, b[1] + b[3] * t - (py - 6)) - kBallClear);
        // (The boss's body stands some 12 pixels above its feet, his own 6 above his.)
        if (boss.state != 0 && !toBoss) least = std::min(least, std::hypot(boss.x - px, boss.y - 12 - (py - 6)) - kBossClear);
        // The gravity ball hurts him where it hangs, and where it is about to come: above the
        // boss charging at the bottom middle.
        for (const Point& g : gravityAt) least = std::min(least, std::hypot(g.x - px, g.y - (py - 6)) - kGravityClear);
        // (The boss comes out of its ball some steps after the ball arrives.)
        if (t >= kAhead / 2)
          for (const Point& a : arriving) least = std::min(least, std::hypot(a.x - px, a.y - 12 - (py - 6)) - kBossClear);
        for (const Blast& b : blasts)
          if (t >= b.in - 3 && t <= b.in + 10) least = std::min(least, std::hypot(b.at.x - px, b.at.y - py) - kBlastClear);
        // (A blast that has begun still hurts for some steps.)
        if (t <= 8)
          for (const Point& e : burning) least = std::min(least, std::hypot(e.x - px, e.y - py) - kBlastClear);
        // Where his steps end he stands well away from the boss, which fires at him from where it
        // stands (or is about to): near it, a ball comes too fast to be walked away from.
        if (t == kAhead && !toBoss) {
          if (boss.state == 1 || boss.state == 2 || boss.state == 6 || boss.state == 7)
            least = std::min(least, std::hypot(boss.x - px, boss.y - 12 - (py - 6)) - kShotClear);
          for (const Point& a : arriving) least = std::min(least, std::hypot(a.x - px, a.y - 12 - (py - 6)) - kShotClear);
        }
        if (t == kAhead && last != nullptr) *last = least;
        least = std::min(least, before);
      }
      return std::min(least, ShotRoom(hand, fireIn, {hx, hy}, heading(keys), {wallLeft, wallTop, wallRight, wallBottom}));
    };
    // What he means to do this step: keys to walk by, where they take him, and whether the action
    // key ends the step.
    std::vector<int> plan;
    Point goal{NAN, NAN};
    bool act = false;
    char mode = 'w';
    if (!gravity.empty()) {
      // The gravity ball pushes him away from it: he walks away from it too, and from the boss
      // below it.
      mode = 'g';
      const double gx = hx - gravity[0].x, gy = hy - gravity[0].y, g = std::max(std::hypot(gx, gy), 1.0);
      const double bx = hx - boss.x, by = hy - boss.y, d = std::max(std::hypot(bx, by), 1.0);
      plan = keysToward(gx / g + bx / d, gy / g + by / d, 0.38);
    } else if (carrying) {
      // Below the boss, facing up, he throws it (where he is, if its fuse is nearly out).
      mode = 'c';
      goal = {boss.x, boss.y + kThrowFrom};
      if (std::hypot(goal.x - hx, goal.y - hy) > 3 && carriedAge < kThrowBy) plan = keysToward(goal.x - hx, goal.y - hy, 2);
      else plan = {kUp}, act = true;
    } else if (bossAtTop && !std::isnan(take.x)) {
      // Below where the bomb lies or will land, facing up; once it is down, the action key lifts it.
      mode = 'b';
      goal = {take.x, take.y + 12};
      if (std::hypot(goal.x - hx, goal.y - hy) > 2) plan = keysToward(goal.x - hx, goal.y - hy, 1.5);
      else if (landed) plan = {kUp}, act = true;
    } else {
      // He waits at the place farthest from where the boss stands (or is about to), among the
      // places between its own, and there walks to and fro across the line from it to him, so
      // that a ball aimed at him misses. A place by a bomb that is still to go off is no place
      // to wait while another will do.
      const Point from = arriving.empty() ? Point{boss.x, boss.y} : arriving[0];
      const auto byBomb = [&](const Point& p) {
        return std::any_of(blasts.begin(), blasts.end(),
                           [&](const Blast& b) { return std::hypot(b.at.x - p.x, b.at.y - p.y) < kBlastClear + kToAndFro + 8; });
      };
      const Point* wait = nullptr;
      for (const Point& p : waits)
        if (wait == nullptr || (byBomb(*wait) && !byBomb(p)) ||
            (byBomb(*wait) == byBomb(p) &&
             std::hypot(p.x - from.x, p.y - from.y) > std::hypot(wait->x - from.x, wait->y - from.y)))
          wait = &p;
      const double dx = hx - from.x, dy = hy - from.y, d = std::max(std::hypot(dx, dy), 1.0);
      const double ax = -dy / d, ay = dx / d;  // across the line
      const double off = (hx - wait->x) * ax + (hy - wait->y) * ay;
      if (off * across > kToAndFro) across = -across;
      goal = {wait->x + ax * across * (kToAndFro + 4), wait->y + ay * across * (kToAndFro + 4)};
      plan = keysToward(goal.x - hx, goal.y - hy, 1);
    }
    if (!lastKeys.empty() && s.Number("oTavin.State") == 2 && std::hypot(hx - lastAt.x, hy - lastAt.y) < 0.1)
      blocked.push_back({lastKeys, s.step + 30});
    std::erase_if(blocked, [&](const auto& b) { return b.second < s.step; });
    const auto isBlocked = [&](const std::vector<int>& m) {
      return std::any_of(blocked.begin(), blocked.end(), [&](const auto& b) { return b.first == m; });
    };
    // A danger on the way, or a way that is shut: the clearest step instead (his plan first among
    // equals). The action key is not put off: a bomb's fuse burns on.
    std::vector<int> chosen = plan;
    if (!act && (clearance(plan) < 0 || isBlocked(plan))) {
      mode = char(std::toupper(mode));
      const std::vector<std::vector<int>> moves = {plan,           {},       {kUp},    {kDown},         {kLeft},
                                                   {kRight},       {kUp, kLeft}, {kUp, kRight}, {kDown, kLeft}, {kDown, kRight}};
      // Where every step comes near a danger, the room he has at the end counts too: out of a
      // corner by the boss he gets only past it. While the boss charges or its ball flies, a step
      // that leaves him where he stands (into a wall or a corner) is one he is hit in. The step he
      // took aside last time stays his choice while it is about as good: turning back and forth
      // between two he would get nowhere.
      bool flying = false;
      for (const auto& b : balls) flying = flying || (b.size() == 4 && (b[2] != 0 || b[3] != 0));
      const auto room = [&](const std::vector<int>& m) {
        double last = 0;
        const double least = clearance(m, &last);
        const auto [vx, vy] = heading(m);
        const double moved = std::hypot(std::clamp(hx + vx * kSpeed * kAhead, wallLeft, wallRight) - hx,
                                        std::clamp(hy + vy * kSpeed * kAhead, wallTop, wallBottom) - hy);
        const bool stays = moved < 20 || isBlocked(m);
        const double still = (boss.state == 6 || flying) && stays ? 20 : isBlocked(m) ? 10 : 0;
        return (least < 0 ? least + 0.5 * std::min(last, 40.0) : least) - still;
      };
      double most = room(plan);
      for (const auto& m : moves)
        if (const double c = room(m); c > most + 0.5) most = c, chosen = m;
      if (!aside.empty() && chosen != aside && room(aside) > most - 4) chosen = aside;
    }
    aside = chosen == plan ? std::vector<int>{} : chosen;
    // What he did lately, told with the blows he takes.
    {
      std::ostringstream one;
      one << s.step << ":" << int(hx) << "," << int(hy) << ":" << mode;
      for (int k : chosen) one << (k == kUp ? "u" : k == kDown ? "d" : k == kLeft ? "l" : "r");
      one << ":" << boss.state;
      lately.push_back(one.str());
      if (lately.size() > 40) lately.erase(lately.begin());
    }
    lastKeys = act ? std::vector<int>{} : chosen, lastAt = {hx, hy};
    if (!act && chosen != plan) {
      w.Driver().Step(chosen);
      continue;
    }
    if (!act) {
      w.Driver().Step(plan);
      continue;
    }
    // The action key, facing up: it lifts the bomb before him or throws the one he carries.
    w.Driver().Step({kUp});
    w.Driver().Step({kUp, kAlt});
    if (carrying)
      w.Driver().HoldUntil({}, 12, dead);
    else
      w.Driver().HoldUntil({}, 16, [](const GameState& t) { return t.Number("oTavin.State") == 6 || t.Number("oTavin.State") == 9; });
  }
  w.Note("the final boss still stands after " + std::to_string(limit) + " steps (its energy " +
         std::to_string(TheBoss(w.State()).energy) + ", " + std::to_string(hits) + " blasts)");
  return false;
}

}  // namespace bw::test::walk
