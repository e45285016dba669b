// The hero's state handlers: how an automatic walk ends (standing again, or idle behind a door
// that closes with the rolling spikes turned his way, or never for an open-ended walk), where the
// walk into the next room stops on each floor, and putting an item object down (back to an item,
// or through a hole), and a warp carrying him to its target room once the mosaic has covered the
// screen.

#include "tests/fixtures/game/hero/hero_object_test_world.h"

namespace bw::game::tavin_states_test {
namespace {

using namespace hero_test;

BW_VAR(AutoMoveFrames);
BW_VAR(AutoMoveSpeed);
BW_VAR(AutoMoveDirX);
BW_VAR(GoingThruClosedDoor);
BW_VAR(LastDoorID);
BW_VAR(Close);
BW_VAR(Facing);
BW_VAR(vx);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(From);
BW_VAR(Amount);
BW_VAR(Setup);
BW_VAR(z);
BW_BUILTIN_VAR(image_index);
BW_VAR(Warp_Engage);
BW_VAR(Warp_RoomIndex_From);
BW_VAR(Warp_RoomIndex_To);
BW_VAR(WarpDest_X);
BW_VAR(WarpDest_Y);
BW_VAR(Visited);
BW_VAR(Mosaic_SizeDir);
BW_VAR(SetToRoomIndex);
BW_VAR(HitBox);
BW_VAR(FallSpawnX);
BW_VAR(FallSpawnY);
BW_VAR(LampDim);
FunctionName setRoomMethod{"oCamera_SetToRoomIndex"};

class HeroStateHandlers : public HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    hero_ = MakeHero(300, 300);
  }
  void Step() {
    Calls().clear();
    CallArgs().clear();
    ASSERT_EQ(RunEvent("bws_Object_oTavin_Step_0", hero_), "");
  }
  bool Called(const std::string& name) { return std::find(Calls().begin(), Calls().end(), name) != Calls().end(); }
  CInstance* hero_ = nullptr;
};

TEST_F(HeroStateHandlers, AnAutomaticWalkEndsStandingOrIdleBehindAClosingDoor) {
  struct Case {
    const char* what;
    int frames;
    bool closingDoor;
    int facing;
    double spikeVx;  // the rolling spike's vx before, -2 after a right-facing hero is not turned
    const char* end;
    double spikeAfter;
  };
  const Case cases[] = {
      {"the walk's last step", 1, false, 3, 1, "UpdateState 1", 1},
      {"through a closing door, facing left", 1, true, 3, 1, "UpdateState 0", -1},
      {"through a closing door, facing right", 1, true, 4, -1, "UpdateState 0", 1},
      {"a spike already going his way stays", 1, true, 3, -1, "UpdateState 0", -1},
      {"an open-ended walk goes on", -1, false, 3, 1, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Var(hero_, State) = 5;
    Var(hero_, AutoMoveFrames) = c.frames;
    Var(hero_, AutoMoveSpeed) = 0;
    Var(hero_, Facing) = c.facing;
    Var(hero_, GoingThruClosedDoor) = c.closingDoor;
    CInstance* door = Spawn(oDoor, 0, 0, upper_);
    Var(door, Close) = false;
    Var(hero_, LastDoorID) = door->id;
    CInstance* spike = Spawn(oRollingSpike, 0, 0, upper_);
    Var(spike, vx) = c.spikeVx;
    Glob(Paused) = true;
    Step();
    EXPECT_EQ(Called("UpdateState 1"), std::string(c.end) == "UpdateState 1");
    EXPECT_EQ(Called("UpdateState 0"), std::string(c.end) == "UpdateState 0");
    EXPECT_EQ(Var(door, Close).Truthy(), c.closingDoor);
    EXPECT_FALSE(Var(hero_, GoingThruClosedDoor).Truthy());
    EXPECT_EQ(Var(spike, vx).Real(), c.spikeAfter);
    // Only a plain end unpauses the game; the door returns him to Standing itself.
    EXPECT_EQ(Value(Glob(Paused)).Truthy(), std::string(c.end) != "UpdateState 1");
    if (c.frames == -1) { EXPECT_EQ(Var(hero_, AutoMoveFrames).Real(), -1); }
    CallScript("instance_destroy", {oDoor});
    CallScript("instance_destroy", {oRollingSpike});
  }
}

TEST_F(HeroStateHandlers, TheWalkIntoTheNextRoomStopsEarlierOnTheUpperFloor) {
  // The room the camera shows: (256, 256), 256 x 256.
  Value room = Struct();
  Field(room, x) = 256;
  Field(room, y) = 256;
  Field(room, width) = 256;
  Field(room, height) = 256;
  Glob(CurrentRoom) = room;
  struct Case {
    int scroll, floor;
    double hx, hy;
    bool stops;
  };
  for (const Case& c : {Case{3, 0, 216, 300, true}, Case{3, 0, 217, 300, false}, Case{3, 1, 240, 300, true},
                        Case{4, 0, 552, 300, true}, Case{4, 0, 551, 300, false}, Case{4, 1, 528, 300, true},
                        Case{1, 1, 300, 252, true}, Case{1, 0, 300, 229, false}, Case{2, 0, 300, 557, true},
                        Case{2, 1, 300, 532, false}, Case{0, 0, 0, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.scroll) + " floor " + std::to_string(c.floor));
    Var(camera_, RoomTransition) = c.scroll;
    Var(hero_, State) = 5;
    Var(hero_, AutoMoveFrames) = -1;
    Var(hero_, AutoMoveSpeed) = 0;
    Var(hero_, FloorLevel) = c.floor;
    Var(hero_, x) = c.hx;
    Var(hero_, y) = c.hy;
    Step();
    EXPECT_EQ(Called("UpdateState 0"), c.stops);
  }
}

TEST_F(HeroStateHandlers, PuttingDownGivesTheItemBackUnlessItFallsThroughAHole) {
  for (bool overHole : {false, true}) {
    SCOPED_TRACE(overHole ? "over a hole" : "on the floor");
    CInstance* held = Spawn(oOrb, 300, 280, upper_);
    Var(held, FloorLevel) = 1;
    Var(held, Index) = 2;
    Var(held, z) = 0;  // a lifted object keeps its height
    Var(hero_, ItemHolding) = held->id;
    Var(hero_, State) = 7;
    Var(hero_, Facing) = 2;
    Var(hero_, image_index) = 0;  // the backwards animation has reached its first frame
    Answers()["Item_OverHole"] = overHole;
    Answers()["ItemFromObj"] = oItem;
    Step();
    EXPECT_EQ(Count(oOrb), 0);
    EXPECT_EQ(Var(hero_, ItemHolding).Real(), -4);
    EXPECT_TRUE(Called("UpdateState 1"));
    EXPECT_EQ(Called("Item_FallInHole"), overHole);
    ASSERT_EQ(Count(oItem), overHole ? 0 : 1);
    if (!overHole) {
      CInstance* item = First(oItem);
      EXPECT_EQ(item->x, 300);
      EXPECT_EQ(item->y, 316);  // 16 pixels in front of him, facing down
      EXPECT_EQ(Var(item, From).Real(), 20);
      EXPECT_EQ(Var(item, FloorLevel).Real(), 1);
      EXPECT_EQ(Var(item, Amount).Real(), 1);
      EXPECT_FALSE(Var(item, tavin_states_test::Setup).Truthy());
      EXPECT_TRUE(Called("Item_SetIndex"));
      CallScript("instance_destroy", {oItem});
    }
  }
}

TEST_F(HeroStateHandlers, AWarpArrivesOnceTheMosaicHasCoveredTheScreen) {
  Value target = Struct();
  Field(target, WarpDest_X) = 700;
  Field(target, WarpDest_Y) = 420;
  Field(target, Visited) = false;
  Field(Value(Glob(Level)), Rooms) = Array({LevelRoom(), target});
  Var(camera_, SetToRoomIndex) = RoutineFrame::FunctionValue(setRoomMethod);
  CInstance* render = First(oRender);
  Var(hero_, State) = 25;
  Var(hero_, Warp_Engage) = false;
  Var(hero_, Warp_RoomIndex_From) = 0;
  Var(hero_, Warp_RoomIndex_To) = 1;
  Answers()["GetFloorLevelID"] = 0;
  // Before the mosaic covers the screen he waits, frozen.
  Var(render, Mosaic_SizeDir) = 1;
  Step();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Var(hero_, x).Real(), 300);
  Var(render, Mosaic_SizeDir) = -1;
  Step();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"UpdateCarryItem", "oCamera_SetToRoomIndex", "Enemy_Reset",
                                               "Lighting_UpdateTavinLight", "Map_UpdateExploredRooms",
                                               "Dungeon_RoomDeActivate"}));
  EXPECT_EQ(Var(hero_, x).Real(), 700);
  EXPECT_EQ(Var(hero_, y).Real(), 420);
  CInstance* box = Base_InstanceIdMapFind(Var(hero_, HitBox).Int());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->x, 700);
  EXPECT_EQ(box->y, 420);
  EXPECT_EQ(Var(hero_, FallSpawnX).Real(), 700);
  EXPECT_EQ(Var(hero_, FallSpawnY).Real(), 420);
  EXPECT_EQ(Var(hero_, FloorLevel).Real(), 0);
  EXPECT_EQ(Var(hero_, LampDim).Real(), 0);
  EXPECT_TRUE(Field(target, Visited).Truthy());
  const std::vector<Value>& camera = CallArgs()[1];
  EXPECT_EQ((std::vector<double>{camera[0].Real(), camera[3].Real(), camera[4].Real()}),
            (std::vector<double>{1, 572, 292}));
  EXPECT_EQ(CallArgs()[2][0].Real(), 1);  // the target room's enemies start afresh
  EXPECT_EQ(CallArgs()[5][0].Real(), 0);  // the room left behind is deactivated
  // Once engaged he stays frozen until the End Step ends the warp.
  Step();
  EXPECT_TRUE(Calls().empty());
}

}  // namespace
}  // namespace bw::game::tavin_states_test
