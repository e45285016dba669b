#pragma once
// Test support: the moving spike blocks as a careful player reads them. A block slides to and fro
// along a straight track, 2.5 pixels a step, turning where a wall that stops enemies stands; it
// hurts the hero whose box meets its own. He sees where each block is on every step, which way it
// went since the last one, and, from the walls, where it will turn; from these he tells where it
// will be over the next steps, and never puts his box where a block is coming.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/game_walk.h"

namespace bw::test::walk {

// The moving spike blocks: each one's box and floor level.
inline const std::string kMovingBlocks = "oEnemy_MovingSpikeBlock[bbox_left|bbox_top|bbox_right|bbox_bottom|FloorLevel]";
// The walls that turn enemies back: each one's box, its floor level (2 both) and whether it does.
inline const std::string kEnemyWalls = "oWall[bbox_left|bbox_top|bbox_right|bbox_bottom|FloorLevel|BlockEnemies]";
std::vector<std::string> HazardItems();
// A moving block's kind, as the enemies' kinds list it.
constexpr int kMovingBlockKind = 105;
// The bubble, which the sword below its fourth level cannot harm, and the level from which it
// drifts faster and hits for two hearts: there he reads it as he reads a block.
constexpr int kBubbleKind = 73;
constexpr double kHardBubbleLevel = 11;

// One block as the hero has watched it: its box now (the right and bottom edges inside it, as the
// state lines give them), its floor level, its motion along its track since the last step (none
// while not yet seen moving), and where its box's left (or top) edge turns at either end of the
// track: where the walls that stop enemies, or the room's edge, stop it, or, once he has seen it
// turn there, where it did.
struct MovingBlock {
  Box box{0, 0, 0, 0};
  int level = 0;
  double v = 0;
  bool horizontal = true, moving = false;
  double low = 0, high = 0;        // the farthest it was seen to go, or where it was seen to turn
  double farLow = 0, farHigh = 0;  // the walls' ends
  bool lowSure = false, highSure = false;
  // A bubble drifts on a slant instead, `vx` and `vy` a step, as it was seen to move since the
  // last step; he reads it on straight, its next bounce not yet known to him.
  bool drifts = false;
  double vx = 0, vy = 0;
  // The box's left (or top) edge `t` steps on.
  double EdgeAfter(int t) const;
  // Its box `t` steps on.
  Box BoxAfter(int t) const;
  // The ground its box sweeps from one end of its track to the other.
  Box Track() const;
};

// The blocks of the room he is in, watched from step to step. Tracks he has learnt stay known by
// room while he is on the level (a block is made again on its track when he comes back).
class BlockWatch {
 public:
  void See(const GameState& s);
  // The blocks of the room as the last line showed them.
  const std::vector<MovingBlock>& Blocks() const { return blocks_; }

 private:
  void SeeBubbles(const GameState& s, bool next, std::vector<MovingBlock>* seen) const;
  std::vector<MovingBlock> blocks_;
  std::string room_;  // "level:room" of the last line seen
  int lastStep_ = -1;
  // Per room and track (its axis and the box's cross edge): the ends learnt.
  struct Track {
    double low, high;
    bool lowSure, highSure;
  };
  std::map<std::tuple<std::string, bool, int>, Track> tracks_;
};

// The hero's box about his feet (left, top, right, bottom offsets), as the state line shows it.
struct HeroBox {
  double left = -6, top = -14, right = 6, bottom = 1;
};
HeroBox HeroBoxOf(const GameState& s);

}  // namespace bw::test::walk
