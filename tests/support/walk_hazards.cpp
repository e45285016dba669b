#include "tests/support/walk_hazards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace bw::test::walk {

namespace {

// A block's speed along its track, pixels a step.
constexpr double kBlockSpeed = 2.5;
// The hero's walking speed on each axis (diagonals are not slowed).
constexpr double kHeroWalkSpeed = 1.5;
// How many steps ahead he reads the blocks, and how many pixels he keeps off the ground a block
// may take. Crossing a track takes him some 20 steps; the block covers 50 pixels in that time.
constexpr int kBlocksAhead = 28, kBlocksAheadAtMost = 80;
constexpr double kBlockSpare = 3;
// Standing where a block may come within this many steps, he deals with it first.
constexpr int kBlockComingSteps = 24;

// Where an edge moving at `v` from `p` is after `t` steps, turning at `low` and `high`.
double BlockEdgeBounced(double p, double v, int t, double low, double high) {
  if (high <= low) return low;
  const double span = high - low, period = 2 * span;
  double q = std::fmod(p - low + v * t, period);
  if (q < 0) q += period;
  return low + (q <= span ? q : period - q);
}

bool BoxesMeet(const Box& a, const Box& b) { return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom; }

// How the hero moves for the next `ahead` steps: from `hero` (his feet), each step `dx`, `dy` (-1,
// 0 or 1) times his speed, stopped by `walls` (fences for his feet). The danger of that move: for
// each step on which his box, `spare` pixels wider all round, meets where a block may be then, the
// steps left plus one, so that the nearer a meeting, the more it weighs.
double BlockDanger(const std::vector<MovingBlock>& blocks, int level, const Point& hero, const HeroBox& box,
                   const std::vector<Box>& walls, double dx, double dy, int ahead, double spare) {
  double danger = 0;
  Point at = hero;
  const auto free = [&](const Point& p) { return std::none_of(walls.begin(), walls.end(), [&](const Box& w) { return w.Holds(p); }); };
  // Past `ahead` he reads on while he would still stand on a track: a way that leaves him there
  // is only as safe as the steps until he is off it.
  for (int t = 1; t <= kBlocksAheadAtMost; ++t) {
    const Point step{at.x + dx * kHeroWalkSpeed, at.y + dy * kHeroWalkSpeed};
    if (free(step)) at = step;
    else if (free({step.x, at.y})) at.x = step.x;
    else if (free({at.x, step.y})) at.y = step.y;
    const Box body{at.x + box.left - spare, at.y + box.top - spare, at.x + box.right + spare, at.y + box.bottom + spare};
    bool onTrack = false;
    for (const MovingBlock& b : blocks) {
      if (b.level != level && b.level != 2) continue;
      if (BoxesMeet(body, b.BoxAfter(t))) danger += std::max(1, ahead + 1 - t);
      onTrack = onTrack || BoxesMeet(body, b.Track());
    }
    if (t >= ahead && !onTrack) break;
  }
  return danger;
}

}  // namespace

std::vector<std::string> HazardItems() { return {kMovingBlocks, kEnemyWalls}; }

double MovingBlock::EdgeAfter(int t) const {
  const double p = horizontal ? box.left : box.top;
  if (!moving) return p;
  const double lo = lowSure ? low : farLow, hi = highSure ? high : farHigh;
  return BlockEdgeBounced(p, v, t, std::min(lo, p), std::max(hi, p));
}

Box MovingBlock::BoxAfter(int t) const {
  if (!moving) return box;
  if (drifts) return {box.left + vx * t, box.top + vy * t, box.right + vx * t, box.bottom + vy * t};
  const double edge = EdgeAfter(t);
  if (horizontal) return {edge, box.top, edge + (box.right - box.left), box.bottom};
  return {box.left, edge, box.right, edge + (box.bottom - box.top)};
}

Box MovingBlock::Track() const {
  if (!moving || drifts) return box;
  const double lo = std::min(lowSure ? low : farLow, horizontal ? box.left : box.top);
  const double hi = std::max(highSure ? high : farHigh, horizontal ? box.left : box.top);
  if (horizontal) return {lo, box.top, hi + (box.right - box.left), box.bottom};
  return {box.left, lo, box.right, hi + (box.bottom - box.top)};
}

void BlockWatch::See(const GameState& s) {
  const std::string room = s.Text("global.Level.Index") + ":" + s.Text("global.CurrentRoomIndex");
  const bool next = room == room_ && s.step == lastStep_ + 1;
  if (s.Text("global.Level.Index") != room_.substr(0, room_.find(':'))) tracks_.clear();
  lastStep_ = s.step;
  room_ = room;
  std::vector<MovingBlock> seen;
  for (const std::vector<double>& f : Records(s, kMovingBlocks, NAN)) {
    if (f.size() != 5 || std::isnan(f[0]) || std::isnan(f[1])) continue;
    MovingBlock b;
    b.box = {f[0], f[1], f[2], f[3]};
    b.level = std::isnan(f[4]) ? 0 : int(f[4]);
    // The same block a step before: the nearest one on the same line across.
    const MovingBlock* before = nullptr;
    for (const MovingBlock& o : blocks_) {
      if (o.drifts) continue;
      const double dx = o.box.left - b.box.left, dy = o.box.top - b.box.top;
      if ((dx != 0 && dy != 0) || std::hypot(dx, dy) > 2 * kBlockSpeed + 1) continue;
      if (before == nullptr || std::hypot(dx, dy) < std::hypot(before->box.left - b.box.left, before->box.top - b.box.top))
        before = &o;
    }
    bool turned = false;
    if (next && before != nullptr) {
      const double dx = b.box.left - before->box.left, dy = b.box.top - before->box.top;
      if (dx != 0 || dy != 0) {
        b.horizontal = dx != 0;
        b.v = dx != 0 ? dx : dy;
        b.moving = true;
        turned = before->moving && b.horizontal == before->horizontal && (b.v > 0) != (before->v > 0);
      } else {
        b.horizontal = before->horizontal, b.v = before->v, b.moving = before->moving;
      }
    }
    if (b.moving) {
      const double p = b.horizontal ? b.box.left : b.box.top;
      const auto key = std::make_tuple(room, b.horizontal, int(std::lround(b.horizontal ? b.box.top : b.box.left)));
      auto found = tracks_.find(key);
      if (found == tracks_.end()) found = tracks_.emplace(key, Track{p, p, false, false}).first;
      Track& t = found->second;
      t.low = std::min(t.low, p), t.high = std::max(t.high, p);
      // A turn shows as its motion reversed: the end it came from is sure.
      if (turned) {
        const double was = b.horizontal ? before->box.left : before->box.top;
        if (b.v > 0) t.low = std::min(p, was), t.lowSure = true;
        else t.high = std::max(p, was), t.highSure = true;
      }
      b.low = t.low, b.high = t.high, b.lowSure = t.lowSure, b.highSure = t.highSure;
      // The walls that turn it back on its level, across its line, nearest on either side; the
      // room's edge where none stands.
      const double rx = s.Number("global.CurrentRoomX"), ry = s.Number("global.CurrentRoomY");
      const double size = b.horizontal ? b.box.right - b.box.left : b.box.bottom - b.box.top;
      b.farLow = (b.horizontal ? rx : ry) + 16;
      b.farHigh = (b.horizontal ? rx + s.Number("global.CurrentRoomW") : ry + s.Number("global.CurrentRoomH")) - 16 - size;
      for (const std::vector<double>& w : Records(s, kEnemyWalls, NAN)) {
        if (w.size() != 6 || w[5] == 0 || (w[4] != b.level && w[4] != 2)) continue;
        const bool across = b.horizontal ? w[1] <= b.box.bottom && w[3] >= b.box.top : w[0] <= b.box.right && w[2] >= b.box.left;
        if (!across) continue;
        const double wLow = b.horizontal ? w[0] : w[1], wHigh = b.horizontal ? w[2] : w[3];
        if (wHigh < p) b.farLow = std::max(b.farLow, wHigh + 1);
        if (wLow > p + size) b.farHigh = std::min(b.farHigh, wLow - 1 - size);
      }
      b.farLow = std::min(b.farLow, b.low), b.farHigh = std::max(b.farHigh, b.high);
    }
    seen.push_back(b);
  }
  if (s.Number("global.Level.Index") == kHardBubbleLevel) SeeBubbles(s, next, &seen);
  blocks_ = seen;
}

// The bubbles of the room, each matched to the nearest one of the last step within its drift.
void BlockWatch::SeeBubbles(const GameState& s, bool next, std::vector<MovingBlock>* seen) const {
  constexpr double kBubbleHalf = 8, kBubbleDrift = 1.25;
  const std::vector<std::string> kinds = Parts(s.Text(kEnemyKinds));
  const std::vector<std::vector<double>> at = Records(s, kEnemyLevels, NAN);
  for (size_t i = 0; i < at.size() && i < kinds.size(); ++i) {
    if (at[i].size() != 3 || std::isnan(at[i][0]) || std::isnan(at[i][1]) || std::atoi(kinds[i].c_str()) != kBubbleKind) continue;
    MovingBlock b;
    b.drifts = true;
    b.box = {at[i][0] - kBubbleHalf, at[i][1] - kBubbleHalf, at[i][0] + kBubbleHalf - 1, at[i][1] + kBubbleHalf - 1};
    b.level = std::isnan(at[i][2]) ? 0 : int(at[i][2]);
    const MovingBlock* before = nullptr;
    double nearest = 2 * kBubbleDrift + 1;
    for (const MovingBlock& o : blocks_) {
      const double d = std::hypot(o.box.left - b.box.left, o.box.top - b.box.top);
      if (o.drifts && d <= nearest) before = &o, nearest = d;
    }
    if (next && before != nullptr) {
      b.vx = b.box.left - before->box.left, b.vy = b.box.top - before->box.top;
      b.moving = b.vx != 0 || b.vy != 0;
      if (!b.moving) b.vx = before->vx, b.vy = before->vy, b.moving = before->moving;
    }
    seen->push_back(b);
  }
}

HeroBox HeroBoxOf(const GameState& s) {
  const std::vector<double> b = Numbers(s.Text(kHeroBox), NAN);
  const double hx = s.Number("oTavin.x"), hy = s.Number("oTavin.y");
  if (b.size() != 4 || std::isnan(b[0]) || std::isnan(hx)) return {};
  return {b[0] - hx, b[1] - hy, b[2] - hx, b[3] - hy};
}

std::shared_ptr<BlockWatch> NewBlockWatch() { return std::make_shared<BlockWatch>(); }

void SeeBlocks(BlockWatch& watch, const GameState& s) { watch.See(s); }

// He holds the keys toward his goal unless the steps they take him in meet a block's coming path;
// then he takes the way of the nine whose steps meet the fewest, and soonest none, nearest his
// goal: beside a track that is standing still until the block has passed, and crossing behind it.
std::vector<int> ClearOfBlocks(const GameState& s, const BlockWatch& watch, const std::vector<int>& held, double x, double y) {
  const std::vector<MovingBlock>& blocks = watch.Blocks();
  const Point goal{x, y};
  if (blocks.empty()) return held;
  const int level = int(s.Number("oTavin.FloorLevel"));
  const Point hero{s.Number("oTavin.x"), s.Number("oTavin.y")};
  const HeroBox box = HeroBoxOf(s);
  const std::vector<Box> walls = WallFences(s, level);
  double hx, hy;
  Heading(held, &hx, &hy);
  if (BlockDanger(blocks, level, hero, box, walls, hx, hy, kBlocksAhead, kBlockSpare) == 0) return held;
  const std::vector<int> keys = BestStep([&](double dx, double dy) {
    const double danger = BlockDanger(blocks, level, hero, box, walls, dx, dy, kBlocksAhead, kBlockSpare);
    return danger * 100 + std::hypot(goal.x - (hero.x + dx * kHeroWalkSpeed * 4), goal.y - (hero.y + dy * kHeroWalkSpeed * 4));
  });
  // With BW_WALK_TRACE, each step he gives way to a block: where he is and the blocks' boxes.
  static const bool trace = std::getenv("BW_WALK_TRACE") != nullptr;
  if (trace) {
    std::string keyList;
    for (int k : keys) keyList += " " + std::to_string(k);
    std::printf("TRACE blocks step %d at %.0f,%.0f keys%s for %s\n", s.step, hero.x, hero.y, keyList.c_str(), s.Text(kMovingBlocks).c_str());
  }
  return keys;
}

bool BlockComing(const GameState& s, const BlockWatch& watch) {
  const std::vector<MovingBlock>& blocks = watch.Blocks();
  if (blocks.empty()) return false;
  const int level = int(s.Number("oTavin.FloorLevel"));
  return BlockDanger(blocks, level, {s.Number("oTavin.x"), s.Number("oTavin.y")}, HeroBoxOf(s), {}, 0, 0, kBlockComingSteps, kBlockSpare) > 0;
}

bool DodgeBlocks(Walk& w) {
  if (!BlockComing(w.State(), w.Blocks())) return false;
  const double hx = w.State().Number("oTavin.x"), hy = w.State().Number("oTavin.y");
  return w.Driver().Step(ClearOfBlocks(w.State(), w.Blocks(), {}, hx, hy));
}

}  // namespace bw::test::walk
