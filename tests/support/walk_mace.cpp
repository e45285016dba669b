// Test support: a mace soldier's ball and chain as a careful player reads it. Once the soldier
// stands to swing, the ball circles its hand close in for a while (16 pixels out), then the chain
// lets out a pixel a step to 52 pixels, draws back in a pixel a step, and hangs still a moment
// before the soldier walks on or swings again. He sees how far out the ball is and whether the
// chain is letting out or drawing in, and keeps that far off, and a little more: while the ball
// circles close in, he may walk past the soldier; while it is far out, he keeps away until it has
// drawn in again.

#include <cmath>
#include <cstdlib>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

namespace {

// How far the chain lets out at most.
constexpr double kChainAtMost = 52;
// From the soldier's feet to the edge of his box the ball can strike: the hand stands up to 18
// pixels from the soldier's feet and the ball is 12 across; his box reaches 15 up from his
// feet and 6 to either side. The chain's reach plus this is as near as the ball comes.
constexpr double kBeyondChain = 24;
// What he keeps over that: the chain may start letting out on any step.
constexpr double kMaceSpare = 4;
// How far out the ball circles while the soldier winds up.
constexpr double kWindUp = 16;
// Through a doorway beside which a mace soldier swings he goes once its ball has drawn in this
// near its hand; he waits for that no longer than a whole swing takes (60 steps of winding up, 36
// letting out, 52 drawing in, 24 hanging still).
constexpr double kEnterBelow = 12;
constexpr int kMaceWaitSteps = 200;

}  // namespace

std::vector<std::string> MaceItems() { return {kMaces}; }

double MaceReach(double out, bool lettingOut) { return (lettingOut ? kChainAtMost : out) + kBeyondChain + kMaceSpare; }

double MaceKeepOff(const GameState& s, const Point& soldier) {
  double keep = kMaceKeepOff, nearest = 1e18;
  for (const std::vector<double>& f : Records(s, kMaces, NAN)) {
    if (f.size() < 5 || std::isnan(f[0]) || std::isnan(f[1]) || std::isnan(f[2])) continue;
    // Its own ball is the one nearest the soldier, no further from him than the chain is out.
    const double d = std::hypot(f[0] - soldier.x, f[1] - soldier.y);
    if (d > f[2] + kBeyondChain || d >= nearest) continue;
    nearest = d;
    keep = MaceReach(f[2], f[3] != 0 && !std::isnan(f[3]));
  }
  return keep;
}

Box RoomToPass(const std::string& kindFields, const Point& at) {
  const std::vector<std::string> f = Fields(kindFields);
  if (f.size() < 2 || std::atoi(f[0].c_str()) != kMaceSoldier) return {at.x - 24, at.y - 20, at.x + 24, at.y + 28};
  // One that does not swing yet swings once he comes near: his way passes beyond the ball's reach
  // while it circles close in. (A ball further out the guard keeps him from; ground that wide
  // would close most ways past, and a way round nothing leaves him no ground to keep clear of any
  // other enemy.)
  const double keep = MaceReach(kWindUp, false);
  return {at.x - keep, at.y - keep, at.x + keep, at.y + keep};
}

bool MaceSwingsBeyond(const GameState& s, const Point& inside) {
  const std::vector<std::string> all = Parts(s.Text(kEnemyLevels)), kinds = Parts(s.Text(kEnemyKinds));
  for (size_t i = 0; i < all.size() && i < kinds.size(); ++i) {
    const std::vector<std::string> f = Fields(kinds[i]);
    const std::vector<Point> at = Points(all[i]);
    if (at.empty() || f.size() < 2 || std::atoi(f[0].c_str()) != kMaceSoldier || std::atof(f[1].c_str()) != kMaceSwinging) continue;
    if (std::hypot(at[0].x - inside.x, at[0].y - inside.y) >= kMaceKeepOff) continue;
    // Its ball drawn in near its hand (or hanging still) he goes in by: he is past before it swings
    // out again.
    for (const std::vector<double>& m : Records(s, kMaces, NAN)) {
      if (m.size() < 5 || std::isnan(m[2]) || std::hypot(m[0] - at[0].x, m[1] - at[0].y) > m[2] + kBeyondChain) continue;
      const bool drawingIn = m[4] != 0 && !std::isnan(m[4]);
      if (!(m[2] == 0 || (drawingIn && m[2] <= kEnterBelow))) return true;
    }
  }
  return false;
}

bool WaitForMaceBeyond(Walk& w, const Point& inside, const std::function<bool(const GameState&)>& until) {
  const int from = w.State().step;
  while (w.Driver().Running() && !until(w.State()) && w.State().step - from < kMaceWaitSteps && MaceSwingsBeyond(w.State(), inside)) {
    if (w.wary && w.Guarding() && w.Guard(inside.x, inside.y, false)) continue;
    if (!w.Driver().Step({})) return false;
  }
  return true;
}

}  // namespace bw::test::walk
