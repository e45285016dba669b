// Moves the hero makes by himself: falling into holes (no floor, or a rim tile with its slide),
// the corner assist past a wall corner he catches on, conveyors and gravity balls.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures/game/hero/hero_test_world.h"

namespace bw::game::hero_walking_aids_test {

using test::CallsOf;

// Runs each walking-aid script on a freshly placed hero and checks the fields it leaves behind.
// The fixture gives every rim global its own tile id, places the hero with a known mask and keeps
// track of spawned walls. The tests are tables: each row sets all the inputs it depends on, runs
// one script and compares state, speed or direction. Instances and tiles outlive a row, so they
// are removed or overwritten before the next one.
BW_BUILTIN_VAR(mask_index);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(FloorLevel);
BW_VAR(RoomIndex);
BW_VAR(House_Leaving);
BW_VAR(FallOverEdgeDelay);
BW_VAR(ItemHolding);
BW_VAR(MoveAssist);
BW_VAR(MoveAssistDir);
BW_VAR(keyUp);
BW_VAR(keyDown);
BW_VAR(keyLeft);
BW_VAR(keyRight);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(DirX);
BW_VAR(DirY);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(HoleTileID_TL);
BW_VAR(HoleTileID_TM);
BW_VAR(HoleTileID_TR);
BW_VAR(HoleTileID_ML);
BW_VAR(HoleTileID_MR);
BW_VAR(HoleTileID_BL);
BW_VAR(HoleTileID_BM);
BW_VAR(HoleTileID_BR);
BW_VAR(HoleTileID_ITL);
BW_VAR(HoleTileID_ITR);
BW_VAR(HoleTileID_IBL);
BW_VAR(HoleTileID_IBR);

// Ties the hero, the walls around him and the rim tile ids together, so that a row can be written
// as plain numbers.
class HeroWalkingAids : public test::HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    // The rims of level 1 (tile rows 8 and 9), each its own tile.
    VariableName* const rims[] = {&HoleTileID_TL, &HoleTileID_TM, &HoleTileID_TR, &HoleTileID_ML,
                                  &HoleTileID_MR, &HoleTileID_BL, &HoleTileID_BM, &HoleTileID_BR,
                                  &HoleTileID_ITL, &HoleTileID_ITR, &HoleTileID_IBL, &HoleTileID_IBR};
    // Gives the ids 1350 to 1361 in the order of the array. They must differ, since CheckHoles
    // takes the first rim that equals the tile.
    for (int i = 0; i < 12; ++i) Glob(*rims[i]) = 8 * 156 + 102 + i;
  }
  // Puts a new hero at the given point. The recorded calls are cleared last, so CallsOf counts
  // just what the tested script calls and not what creating him caused.
  void Place(double px, double py) {
    CreateHero();
    Var(hero_, mask_index) = Value::Asset(ASSET_SPRITE, kFeetBox);
    Var(hero_, x) = px;
    Var(hero_, y) = py;
    test::RecordedCalls().clear();
  }
  // The wall is remembered in walls_ so that ClearWalls can remove it after the row.
  CInstance* Wall(double wx, double wy, int floor, bool blocks, bool blocksCarry = false) {
    CInstance* w = Spawn(asset::oWall, float(wx), float(wy), layers_[0]);
    Var(w, FloorLevel) = floor;
    Var(w, BlockTavin) = blocks;
    Var(w, BlockTavinCarry) = blocksCarry;
    walls_.push_back(w);
    return w;
  }
  // Destroys by id through the runner and then empties the vector, so that no pointer to a
  // destroyed wall is used again.
  void ClearWalls() {
    for (CInstance* w : walls_) CallScript("instance_destroy", {w->id});
    walls_.clear();
  }
  // Reads a box edge of the current hero, so Place has to come first.
  double Edge(VariableName& v) { return Var(hero_, v).Real(); }

  std::vector<CInstance*> walls_;
};

TEST_F(HeroWalkingAids, WithoutFloorHeFallsAndOnARimTileHeSlidesTowardsTheHole) {
  constexpr int kFloor = 1;  // a plain floor tile
  // A row gives the tile on each floor layer and what exempts him from falling, then the expected
  // result. State 1 means that he was left as he was.
  const struct {
    const char* name;
    int floor;
    int64_t upper, lower;
    bool leavingHouse, keeper;
    int roomIndex, level;
    bool falls;
    int state;
  } cases[] = {
      {"no floor", 1, 0, 0, false, false, 0, 1, true, 22},
      {"no floor leaving a house", 1, 0, 0, true, false, 0, 1, false, 1},
      {"no floor, upper floor kept", 1, 0, 0, false, true, 0, 1, false, 1},
      {"no floor, the keeper only holds the upper floor", 0, 0, 0, false, true, 0, 1, true, 22},
      {"floor", 1, kFloor, 0, false, false, 0, 1, false, 1},
      {"the lower floor's rim under an upper hero", 1, kFloor, 8 * 156 + 102, false, false, 0, 1, false, 1},
      {"outside every room", 1, 0, 0, false, false, -1, 1, false, 1},
      {"outside every room on the last level", 1, 0, 0, false, false, -1, 13, true, 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Place(300, 300);
    Var(hero_, FloorLevel) = c.floor;
    Var(hero_, House_Leaving) = c.leavingHouse;
    Var(hero_, RoomIndex) = c.roomIndex;
    Field(Glob(Level).Get(), Index) = c.level;
    // Both layers are written in every row, as a tile set by the row before would otherwise
    // remain.
    SetTile("TMID_Floor_Upper", 300, 300, c.upper);
    SetTile("TMID_Floor_Lower", 300, 300, c.lower);
    CInstance* keeper = nullptr;
    if (c.keeper) {
      // Spawned slightly up and left of him, with a mask meant to cover the point (300, 300) that
      // CheckHoles probes.
      keeper = Spawn(kUpperFloorKeeper, 296, 296, layers_[0]);
      Var(keeper, mask_index) = Value::Asset(ASSET_SPRITE, kHeroBox);
    }
    EXPECT_EQ(Hero("CheckHoles").Truthy(), c.falls);
    EXPECT_EQ(Num(State), c.state);
    // A keeper left standing would hold up an upper hero in the rows that follow.
    if (keeper != nullptr) CallScript("instance_destroy", {keeper->id});
  }

  // Each rim tile slides him 8 pixels towards the hole over 10 steps; inner corners as outer ones.
  const double d = 0.565685;
  // On a diagonal the 0.8 pixels a step split into 0.8 * cos 45 = 0.565685 on each axis. Positive
  // vy is down, so a top rim has a positive vy and a bottom rim a negative one.
  const struct {
    int rim;  // order of the globals above: TL TM TR ML MR BL BM BR ITL ITR IBL IBR
    double vx, vy;
  } rims[] = {{0, d, d},   {8, d, d},   {1, 0, 0.8},  {2, -d, d},  {9, -d, d},  {3, 0.8, 0},
              {4, -0.8, 0}, {5, d, -d}, {10, d, -d}, {6, 0, -0.8}, {7, -d, -d}, {11, -d, -d}};
  for (const auto& r : rims) {
    SCOPED_TRACE(r.rim);
    Place(300, 300);
    Field(Glob(Level).Get(), Index) = 1;
    // On floor 0 the lower layer is the one searched for rims, which is where the rim tile is put.
    Var(hero_, FloorLevel) = 0;
    // The upper layer is empty here, which also shows that one empty layer is not yet a missing
    // floor.
    SetTile("TMID_Floor_Upper", 300, 300, 0);
    SetTile("TMID_Floor_Lower", 300, 300, 8 * 156 + 102 + r.rim);
    EXPECT_TRUE(Hero("CheckHoles").Truthy());
    EXPECT_EQ(Num(State), 23);
    // The tolerance covers the rounding of d to six digits.
    EXPECT_NEAR(Num(vx), r.vx, 1e-5);
    EXPECT_NEAR(Num(vy), r.vy, 1e-5);
    EXPECT_EQ(Num(FallOverEdgeDelay), 10);
    EXPECT_EQ(CallsOf("TavinThrow").size(), 1u) << "what he carries goes first";
  }
  // Past the tilemaps (-1) counts as floor, and is no rim.
  Place(1100, 300);
  // The hero stands at x = 1100, past the map, where neither the empty-floor test nor a rim
  // matches.
  EXPECT_FALSE(Hero("CheckHoles").Truthy());
  EXPECT_EQ(Num(State), 1);
}

TEST_F(HeroWalkingAids, TheCornerAssistSlidesHimAwayFromTheCornerThatHoldsHim) {
  Place(200, 200);
  // The edges are measured from the real mask, so the walls below stay right if the feet box
  // changes size.
  const double left = Edge(bbox_left), right = Edge(bbox_right), top = Edge(bbox_top), bottom = Edge(bbox_bottom);
  // His x has to lie strictly between the edges, or the head-on probe would meet the same wall as
  // a corner probe.
  ASSERT_LT(left, 200);
  ASSERT_GT(right, 200);
  // Powers of two, so a row can hold several keys at once, as in kUp | kLeft.
  enum Keys { kUp = 1, kDown = 2, kLeft = 4, kRight = 8 };
  struct WallAt {
    double wx, wy;
    int floor;
    bool blocks, blocksCarry;
  };
  // Walls are 8 x 8. Above the box: one over the left corner only, one over the right corner only,
  // one over the middle (and the right corner). Left of the box: over the bottom or top corner only.
  const WallAt aboveLeft{left, top - 8, 1, true, false}, aboveRight{right - 6, top - 8, 1, true, false},
      aboveMiddle{200, top - 8, 1, true, false}, leftBottom{left - 8, bottom - 2, 1, true, false},
      leftTop{left - 8, top - 6, 1, true, false};
  // Takes the wall by value, so each variant leaves the shared wall it starts from unchanged.
  auto with = [](WallAt w, int floor, bool blocks, bool carry) {
    w.floor = floor;
    w.blocks = blocks;
    w.blocksCarry = carry;
    return w;
  };
  // The last number is the expected MoveAssistDir: 4 or 3 for a caught left or right corner, 1 or
  // 2 for bottom or top, and 0 for no assist.
  const struct {
    const char* name;
    std::vector<WallAt> walls;
    int keys;
    double vx, vy;
    bool carrying;
    int dir;
  } cases[] = {
      {"left corner going up", {aboveLeft}, kUp, 0, 0, false, 4},
      {"right corner going up", {aboveRight}, kUp, 0, 0, false, 3},
      {"both corners: the left is tried first", {aboveLeft, aboveRight}, kUp, 0, 0, false, 4},
      {"head on", {aboveMiddle, aboveLeft}, kUp, 0, 0, false, 0},
      {"a wall of the other floor", {with(aboveLeft, 0, true, false)}, kUp, 0, 0, false, 0},
      {"a wall of both floors", {with(aboveLeft, 2, true, false)}, kUp, 0, 0, false, 4},
      {"a carry wall ahead, empty-handed", {with(aboveMiddle, 1, false, true), aboveLeft}, kUp, 0, 0, false, 4},
      {"a carry wall ahead, carrying", {with(aboveMiddle, 1, false, true), aboveLeft}, kUp, 0, 0, true, 0},
      {"a carry wall at the corner", {with(aboveLeft, 1, false, true)}, kUp, 0, 0, true, 0},
      {"diagonal keys", {aboveLeft}, kUp | kLeft, 0, 0, false, 0},
      {"still moving up", {aboveLeft}, kUp, 0, -1, false, 0},
      {"bottom corner going left", {leftBottom}, kLeft, 0, 0, false, 1},
      {"top corner going left", {leftTop}, kLeft, 0, 0, false, 2},
      {"both corners going left: the bottom wins", {leftBottom, leftTop}, kLeft, 0, 0, false, 1},
      {"up and down held: each probe its own point", {aboveLeft}, kUp | kDown, 0, 0, false, 4},
  };
  // Gives ItemHolding a real instance id for the carrying rows. It lies at the room's origin, away
  // from the probes.
  CInstance* pot = Spawn(kLiftable, 0, 0, layers_[0]);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Place(200, 200);
    for (const WallAt& w : c.walls) Wall(w.wx, w.wy, w.floor, w.blocks, w.blocksCarry);
    // Set again for each row, because the script uses up the request.
    Var(hero_, MoveAssist) = true;
    Var(hero_, keyUp) = (c.keys & kUp) != 0;
    Var(hero_, keyDown) = (c.keys & kDown) != 0;
    Var(hero_, keyLeft) = (c.keys & kLeft) != 0;
    Var(hero_, keyRight) = (c.keys & kRight) != 0;
    Var(hero_, vx) = c.vx;
    Var(hero_, vy) = c.vy;
    Var(hero_, ItemHolding) = c.carrying ? Value(pot->id) : Value(-4);
    ASSERT_EQ(HeroReporting("CheckMoveAssist"), "");
    EXPECT_EQ(Num(MoveAssistDir), c.dir);
    // The request must be gone even when no slide was found, as in the head-on row.
    EXPECT_FALSE(Var(hero_, MoveAssist).Truthy());
    // Otherwise the walls of this row would block or catch the hero of the next.
    ClearWalls();
  }
  // Without a wall stop this step the assist ends.
  Place(200, 200);
  // A direction left over from an earlier step, with no new request, must go back to 0.
  Var(hero_, MoveAssistDir) = 3;
  ASSERT_EQ(HeroReporting("CheckMoveAssist"), "");
  EXPECT_EQ(Num(MoveAssistDir), 0);
}

TEST_F(HeroWalkingAids, ConveyorsCarryHimAtHalfTheirPushAndGravityBallsPushHimAway) {
  // Offset by ten pixels from the hero's point, with a mask meant to reach it.
  CInstance* conveyor = Spawn(kMovingFloor, 290, 290, layers_[0]);
  Var(conveyor, mask_index) = Value::Asset(ASSET_SPRITE, kHeroBox);
  Var(conveyor, DirX) = 2;
  Var(conveyor, DirY) = -1;
  // The first row is the plain case: 2 * 0.5 = 1 and -1 * 0.5 = -0.5. The others each have one
  // reason not to carry him: state 5, state 17 or a running assist.
  const struct {
    int state, assist;
    double vx, vy;
  } cases[] = {{2, 0, 1, -0.5}, {5, 0, 0, 0}, {17, 0, 0, 0}, {2, 3, 0, 0}};
  for (const auto& c : cases) {
    Place(300, 300);
    Var(hero_, State) = c.state;
    Var(hero_, MoveAssistDir) = c.assist;
    ASSERT_EQ(HeroReporting("CheckMovingFloor"), "");
    // Exact comparison works here because halves have an exact binary form.
    EXPECT_EQ(Num(vx), c.vx) << c.state << " " << c.assist;
    EXPECT_EQ(Num(vy), c.vy) << c.state << " " << c.assist;
  }
  Place(600, 600);
  ASSERT_EQ(HeroReporting("CheckMovingFloor"), "");
  EXPECT_EQ(Num(vx), 0) << "off the conveyor";

  Place(300, 300);
  // Without a ball in the room the script reports false and leaves his speed alone.
  EXPECT_FALSE(Hero("CheckGravityBall").Truthy());
  EXPECT_EQ(Num(vx), 0);
  Spawn(kGravityBall, 290, 300, layers_[0]);  // to his left: pushes right
  Spawn(kGravityBall, 300, 310, layers_[0]);  // below him: pushes up
  // One call handles both balls. Each pushes along a single axis, so the sum shows both pushes at
  // full strength.
  EXPECT_TRUE(Hero("CheckGravityBall").Truthy());
  EXPECT_NEAR(Num(vx), 1.75, 1e-5);
  EXPECT_NEAR(Num(vy), -1.75, 1e-5);
}

}  // namespace bw::game::hero_walking_aids_test
