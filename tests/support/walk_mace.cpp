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
// pixels from the soldier's feet and the ball is some 10 across; his box reaches 15 up from his
// feet and 6 to either side. The chain's reach plus this is as near as the ball comes.
constexpr double kBeyondChain = 24;
// What he keeps over that: the chain may start letting out on any step.
constexpr double kMaceSpare = 4;
// How far out the ball circles while the soldier winds up.
constexpr double kWindUp = 16;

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

Box RoomToPass(const GameState& s, const std::string& kindFields, const Point& at) {
  const std::vector<std::string> f = Fields(kindFields);
  if (f.size() < 2 || std::atoi(f[0].c_str()) != kMaceSoldier) return {at.x - 24, at.y - 20, at.x + 24, at.y + 28};
  // One that does not swing yet swings once he comes near: he passes beyond the ball's reach
  // while it circles close in.
  const double keep = std::atof(f[1].c_str()) == kMaceSwinging ? MaceKeepOff(s, at) : MaceReach(kWindUp, false);
  return {at.x - keep, at.y - keep, at.x + keep, at.y + keep};
}

}  // namespace bw::test::walk
