// The hero at the start of a game and of each level: his starting gear by the challenge options
// and the chosen gear, and his place at the entrance with what a level start resets (lamp, HUD,
// explored map, hole rims, the active room, the opening walk, the continue spot, the hunter).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/hero/hero_test_world.h"

namespace bw::game::hero_level_start_test {

using test::CallsOf;

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(StartingGear);
BW_VAR(MaxRodCharge);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Entrance);
BW_VAR(RoomCount);
BW_VAR(StartDir);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(Doors);
BW_VAR(Status);
BW_VAR(Position);
BW_VAR(Visited);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(RoomSizeIndex);
BW_VAR(DoorCoordinates);
BW_VAR(CurrentRoomIndex);
BW_VAR(TransitionRoom);
BW_VAR(TransitionRoomIndex);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(SaveLevel);
BW_VAR(Continue);
BW_VAR(InWaterSprite);
BW_VAR(Facing);
BW_VAR(FloorLevel);
BW_VAR(HitBox);
BW_VAR(LampDim);
BW_VAR(LampLightR);
BW_VAR(LampLightG);
BW_VAR(LampLightB);
BW_VAR(ItemHolding);
BW_VAR(MoveAssistDir);
BW_VAR(RoomIndex);
BW_VAR(FallSpawnX);
BW_VAR(FallSpawnY);
BW_VAR(FallSpawnFloorLevel);
BW_VAR(FallSpawnFacing);
BW_VAR(DungeonTavinY);
BW_VAR(ShowLevelName);
BW_VAR(UpdateStatus);
BW_VAR(SectionID);
BW_VAR(Dir_Init);
BW_VAR(HoleTileID_TL);
BW_VAR(HoleTileID_TM);
BW_VAR(HoleTileID_MR);
BW_VAR(HoleTileID_IBR);

// Must equal the object index that Tavin_SetStartingPos creates, or the counts below would look
// for the wrong object.
constexpr int32_t kZudaVododo = 123;
constexpr int32_t kHitBox = 217;

// SetUp prepares the globals shared by all tests, and MakeLevel then builds a fresh level and hero
// for each case. Script calls are checked through the recorder, state through the globals and
// instance variables.
class HeroLevelStart : public test::HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    AddObject(kZudaVododo, "oEnemy_ZudaVododo");
    AddObject(kHitBox, "oTavinHitBox");
    Glob(ChallengeOptions) = Zeros(5);
    Glob(Challenges) = Array({false, false, false});
    Glob(StartingGear) = 0;
    // The first entry differs from the rest, so the 7 expected in the gear 5 case proves that
    // entry 0 was the one read.
    Glob(MaxRodCharge) = Array({7, 5, 5, 5, 5, 5});
    // Size class 1 (rooms of 1 x 1 cells); door positions 2 and 6 at their offsets in such a room.
    Glob(RoomSizeIndex) = Array({Array({0, 0}), Array({0, 1})});
    // The two positions have different offsets on both axes, so a hero placed by the wrong door
    // lands at visibly wrong coordinates.
    Value position2 = Struct(), position6 = Struct();
    VariableRef::OfTarget(position2, x) = 112;
    VariableRef::OfTarget(position2, y) = 0;
    VariableRef::OfTarget(position6, x) = 0;
    VariableRef::OfTarget(position6, y) = 104;
    Value positions = Zeros(8);
    positions.Set(2, position2);
    positions.Set(6, position6);
    Glob(DoorCoordinates) = Array({Zeros(8), positions});
    Glob(LayerID_Objs_Upper) = CallScript("layer_get_id", {"Objs_Upper"});
    Glob(LayerID_Objs_Lower) = CallScript("layer_get_id", {"Objs_Lower"});
    Glob(SaveLevel) = false;
    Glob(Continue) = false;
    // Starts at (0, 0), away from every entrance used here, so the position checks fail if the
    // script forgets to move it.
    hitBox_ = Spawn(kHitBox, 0, 0, layers_[0]);
    Var(Spawn(asset::oHUD, 0, 0, layers_[6]), DungeonTavinY) = 0;
    // The HUD variable starts at 0 and the recorder answers 37, so finding 37 there shows that the
    // call's result was stored.
    test::RecorderResults()["HUD_DungeonTavinY"] = 37;
  }
  // A level of three rooms whose entrance is room 1 at (256, 512), with the doors given.
  void MakeLevel(int index, std::vector<std::pair<int, int>> doors, int startDir = 1) {
    Value level = Struct();
    Field(level, Index) = index;
    Field(level, RoomIndex_Entrance) = 1;
    Field(level, RoomCount) = 3;
    Field(level, StartDir) = startDir;
    Value rooms;
    for (int r = 2; r >= 0; --r) {
      Value room = Struct();
      // Room r stands at x = 256 * r, which puts the entrance room 1 at 256 and makes a mix-up of
      // rooms show in the hero's x.
      VariableRef::OfTarget(room, x) = 256 * r;
      VariableRef::OfTarget(room, y) = 512;
      Field(room, GridW) = 1;
      Field(room, GridH) = 1;
      Field(room, Visited) = false;
      Field(room, TemplateClass) = 0;
      Field(room, TemplateSubClass) = 0;
      Value records = Array({});
      int n = 0;
      for (auto [status, position] : doors) {
        Value d = Struct();
        Field(d, Status) = status;
        Field(d, Position) = position;
        records.Set(n++, d);
      }
      Field(room, Doors) = records;
      rooms.Set(r, room);
    }
    Field(level, Rooms) = rooms;
    Glob(Level) = level;
    Glob(CurrentRoomIndex) = 1;  // as the camera's SetCurrentRoom leaves it
    CreateHero();
    // His lamp at full white, as a lit room leaves it.
    for (VariableName* channel : {&LampLightR, &LampLightG, &LampLightB}) Var(hero_, *channel) = 1;
    Var(hero_, HitBox) = hitBox_->id;
    // Both values differ from what a level start must leave (-4 and 0), so the checks on them
    // cannot pass without the reset.
    Var(hero_, ItemHolding) = 55;
    Var(hero_, MoveAssistDir) = 3;
    // Drops whatever was recorded while building the level, so a test sees only the calls of the
    // script it runs.
    test::RecordedCalls().clear();
  }
  double Item(int itemClass) { return Value(Field(Value(Field(Glob(Inventory), ItemData))[itemClass], Amount)).Real(); }

  CInstance* hitBox_ = nullptr;
};

// Covers each gear value from 0 to 8 except 3 with no change to health, plus gear 3, the one that
// raises it.
TEST_F(HeroLevelStart, TheStartingGearFollowsTheChallengesAndTheChosenGear) {
  const std::vector<std::string> basics = {"Item_Get(44, 0)", "Item_Get(46, 0)", "Item_Get(24, 0)"};
  const struct {
    // The first two go to challenge options 0 and 4, the third to StartingGear.
    int hearts, slots, gear;
    double maxHealth, rupees;
    // Expected as 5 - slots but never below zero: 6 slots in the gear 1 case still means no gift.
    int slotGifts;
    std::vector<std::string> extra;  // the calls after the sword, tunic and candle
  } cases[] = {
      {0, 0, 0, 4, 0, 5, {}},
      {3, 5, 0, 1, 0, 0, {}},
      {3, 5, 3, 2, 0, 0, {}},
      {0, 6, 1, 4, 100, 0, {}},
      {1, 4, 2, 3, 0, 1, {"Item_Get(2)"}},
      {0, 5, 4, 4, 0, 0, {"Item_Get(41, 0)"}},
      {0, 5, 5, 4, 0, 0, {"Item_Get(39, 0, 7)"}},
      {0, 5, 6, 4, 0, 0, {"Item_Get(33, 0, 10)"}},
      {0, 5, 7, 4, 0, 0, {"Item_Get(36, 3, 1)"}},
      {0, 5, 8, 4, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("hearts " + std::to_string(c.hearts) + " slots " + std::to_string(c.slots) + " gear " +
                 std::to_string(c.gear));
    // Items 40 and 26 begin with amounts 55 and 9, so the later checks prove that the script
    // overwrites them rather than adding to them.
    SetInventory({{40, -1, 55}, {26, -1, 9}});
    Value options = Zeros(5);
    options.Set(0, c.hearts);
    options.Set(4, c.slots);
    Glob(ChallengeOptions) = options;
    Glob(StartingGear) = c.gear;
    // The recorder is shared by all cases, so it is emptied before each run to keep earlier calls
    // out of the comparison.
    test::RecordedCalls().clear();
    ASSERT_EQ(CallReporting("Tavin_SetStartingItems"), "");
    // Slot gifts come before the basics and the chosen gear after them. With slots 4 and gear 2
    // the list is Item_Get(2), the three basics, Item_Get(2) again, then Inventory_Update().
    std::vector<std::string> expected(size_t(c.slotGifts), "Item_Get(2)");
    expected.insert(expected.end(), basics.begin(), basics.end());
    expected.insert(expected.end(), c.extra.begin(), c.extra.end());
    expected.push_back("Inventory_Update()");
    // Comparing the whole list checks order and number of calls at once, including that
    // Inventory_Update comes last and only once.
    EXPECT_EQ(test::RecordedCalls(), expected);
    // For hearts 3 and gear 3 this is 4 - 3 + 1 = 2.
    EXPECT_EQ(Item(18), c.maxHealth);
    EXPECT_EQ(Item(17), c.maxHealth) << "full health, after any extra heart";
    EXPECT_EQ(Item(40), c.rupees);
    EXPECT_EQ(Item(26), 0);
  }
}

TEST_F(HeroLevelStart, TheHeroStandsAtTheEntranceDoorOnItsFloor) {
  // The entrance door is the first door of status 3; without one, position 6.
  const struct {
    std::vector<std::pair<int, int>> doors;
    // Floor at the door point; the hero's own point gets the opposite one.
    bool upperAtDoor;
    double hx, hy;
    int floor;
  } cases[] = {
      {{{0, 6}, {3, 2}, {3, 6}}, true, 256 + 112 + 16, 512 + 16, 1},
      {{{0, 2}}, false, 256 + 16, 512 + 104 + 16, 0},
      {{}, true, 256 + 16, 512 + 104 + 16, 1},
  };
  for (const auto& c : cases) {
    // Level index 0 makes the script return early, but the placement checked here is finished
    // before that return.
    MakeLevel(0, c.doors, 3);
    // The floor is sampled at the door point, not at the hero 16 pixels further in.
    for (auto [px, py] : {std::pair{256 + 112, 512}, {256, 512 + 104}})
      SetTile("TMID_Floor_Upper", px, py, c.upperAtDoor ? 1 : 0);
    // With opposite floors at the two points, sampling under the hero instead of the door would
    // give the wrong FloorLevel in every case.
    SetTile("TMID_Floor_Upper", c.hx, c.hy, c.upperAtDoor ? 0 : 1);
    ASSERT_EQ(CallReporting("Tavin_SetStartingPos"), "");
    EXPECT_EQ(hero_->x, c.hx);
    EXPECT_EQ(hero_->y, c.hy);
    EXPECT_EQ(hitBox_->x, c.hx);
    EXPECT_EQ(hitBox_->y, c.hy);
    EXPECT_EQ(Num(Facing), 3);
    EXPECT_EQ(Num(FloorLevel), c.floor);
    // The layer has to follow the floor: level 1 belongs on the upper object layer, level 0 on the
    // lower one.
    EXPECT_EQ(Num(layer), Value(Glob(c.floor == 1 ? LayerID_Objs_Upper : LayerID_Objs_Lower)).Real());
    EXPECT_EQ(Num(LampDim), c.floor);
    EXPECT_EQ(Num(ItemHolding), -4);
    EXPECT_EQ(Num(MoveAssistDir), 0);
    EXPECT_EQ(Value(Glob(TransitionRoomIndex)).Real(), -1);
    EXPECT_TRUE(Field(Value(Field(Glob(Level), Rooms))[1], Visited).Truthy());
    // On level index 0 Tavin_GetInWaterSprite returns the same sprite whether or not its room
    // template test succeeds.
    EXPECT_TRUE(Value(Glob(InWaterSprite)) == Value::Asset(ASSET_SPRITE, asset::sInWater));
  }
}

TEST_F(HeroLevelStart, ALevelStartResetsWhatBelongsToTheLevelAndLevelZeroStopsAfterTheMap) {
  const struct {
    int level;
    bool save, hunter, lamp;
    // Follows 4 + (level - 1) * 6 + 4, so level 3 gives 4 + 12 + 4 = 20. Level 13 uses its own
    // base of 70 and gives 74.
    int rimRow;  // the first rim row; 0 on level 0, where the rims are left alone
    // True only if the challenge is on, the level is not a save level and its index is not 0, 6,
    // 10 or 13.
    bool hunts;
  } cases[] = {
      {0, false, true, true, 0, false},  {1, false, true, false, 8, true}, {2, false, true, true, 14, true},
      {6, false, true, true, 38, false}, {10, false, true, true, 62, false}, {13, false, true, true, 74, false},
      {3, true, true, true, 20, false},  {4, false, false, true, 26, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.save ? " save" : ""));
    // One entrance door at position 2 puts the hero at (384, 528) in every case, facing down.
    MakeLevel(c.level, {{3, 2}}, 2);
    Glob(SaveLevel) = c.save;
    Glob(Challenges) = Array({false, false, c.hunter});
    // Index 1 gives a lamp level of 1 + 0.5 * 1 = 1.5, while -1 stands for no lamp and gives 0.
    SetInventory({{24, c.lamp ? 1 : -1, 0}});
    // A marker no tile id would equal, so level 0 can be shown to leave the rim globals untouched.
    Glob(HoleTileID_TL) = -9;
    // Instances outlive a case, so hunters and dust from the one before must go or the counts
    // below would add up.
    CallScript("instance_destroy", {kZudaVododo});
    CallScript("instance_destroy", {kDust});
    Var(hero_, RoomIndex) = 1;
    CInstance* hud = Inst(CallScript("instance_find", {asset::oHUD, 0}));
    // The script never switches this off itself, so without the reset a save level would inherit
    // true from an earlier case.
    Var(hud, ShowLevelName) = false;
    ASSERT_EQ(CallReporting("Tavin_SetStartingPos"), "");
    const std::vector<std::string> lamp = CallsOf("Lighting_UpdateTavinLight");
    EXPECT_EQ(lamp, (std::vector<std::string>{"Lighting_UpdateTavinLight([384, 528], " +
                                              std::string(c.lamp ? "1.500000" : "0") + ", [1, 1, 1])"}));
    EXPECT_EQ(Num(hud, DungeonTavinY), 37);
    EXPECT_EQ(Var(hud, ShowLevelName).Get().Truthy(), !c.save);
    EXPECT_EQ(CallsOf("Map_UpdateExploredRooms").size(), 1u);
    // On level 0 the later steps must not have happened, and the rest of the loop body checks only
    // those steps.
    if (c.level == 0) {
      EXPECT_EQ(Value(Glob(HoleTileID_TL)).Real(), -9);
      EXPECT_TRUE(CallsOf("Dungeon_RoomDeActivate").empty());
      EXPECT_TRUE(CallsOf("HeroTest_CameraMethod").size() == 1u) << "only SetCurrentRoom";
      EXPECT_EQ(Count(kZudaVododo), 0);
      continue;
    }
    EXPECT_EQ(Num(FallSpawnX), hero_->x);
    EXPECT_EQ(Num(FallSpawnY), hero_->y);
    EXPECT_EQ(Num(FallSpawnFloorLevel), Num(FloorLevel));
    EXPECT_EQ(Num(FallSpawnFacing), 2);
    // The expected tile id is row * 156 + column. For level 1 that is 8 * 156 + 102 = 1350 for TL,
    // and 9 * 156 + 107 = 1511 for IBR.
    EXPECT_EQ(Value(Glob(HoleTileID_TL)).Real(), c.rimRow * 156 + 102);
    EXPECT_EQ(Value(Glob(HoleTileID_TM)).Real(), c.rimRow * 156 + 104);
    EXPECT_EQ(Value(Glob(HoleTileID_MR)).Real(), c.rimRow * 156 + 105);
    EXPECT_EQ(Value(Glob(HoleTileID_IBR)).Real(), (c.rimRow + 1) * 156 + 107);
    // Room 1 is in this list too, although it is the current room, and is activated again by the
    // single call checked next.
    EXPECT_EQ(CallsOf("Dungeon_RoomDeActivate"),
              (std::vector<std::string>{"Dungeon_RoomDeActivate(0)", "Dungeon_RoomDeActivate(1)",
                                        "Dungeon_RoomDeActivate(2)"}));
    EXPECT_EQ(CallsOf("Dungeon_RoomActivate"), (std::vector<std::string>{"Dungeon_RoomActivate(1)"}));
    EXPECT_EQ(CallsOf("HeroTest_CameraMethod").size(), 2u) << "SetCurrentRoom, then Cam_UpdatePos";
    EXPECT_EQ(Count(kZudaVododo), c.hunts ? 1 : 0);
    if (c.hunts) {
      CInstance* hunter = Inst(CallScript("instance_find", {kZudaVododo, 0}));
      EXPECT_EQ(hunter->x, hero_->x);
      // The hero is at y 528, so the hunter is expected at 512.
      EXPECT_EQ(hunter->y, hero_->y - 16) << "behind a hero facing down";
      EXPECT_EQ(Num(hunter, FloorLevel), 2);
      EXPECT_EQ(Num(hunter, ItemHolding), -1);
      EXPECT_EQ(Num(hunter, SectionID), 0);
      EXPECT_EQ(Num(hunter, RoomIndex), 1);
      EXPECT_EQ(Num(hunter, Dir_Init), 270);
    }
    // Only the first level opens with a walk out of the entrance, kicking up 6 or 7 dust puffs.
    const std::vector<std::string> walk = CallsOf("Tavin_SetAutoMove");
    EXPECT_EQ(walk, c.level == 1 ? std::vector<std::string>{"Tavin_SetAutoMove(0, 1, 0.500000, 28)"}
                                 : std::vector<std::string>{});
    // The number is random, so either allowed count passes on level 1, and any dust at all fails
    // elsewhere.
    const int dust = Count(kDust);
    if (c.level == 1) {
      EXPECT_TRUE(dust == 6 || dust == 7) << dust;
    } else {
      EXPECT_EQ(dust, 0);
    }
  }
}

TEST_F(HeroLevelStart, AContinuedGameStartsAtTheFixedSpotWithItsEntranceShut) {
  // StartDir is 1, so the Facing of 2 expected later can only come from the continue step.
  MakeLevel(4, {{3, 2}}, 1);
  // Gives the door point floor 0, which the FloorLevel check uses to show that moving the hero
  // does not sample the floor again.
  SetTile("TMID_Floor_Upper", 256 + 112, 512, 0);
  // One door that is not an entrance and two that are, to check both the status test and the stop
  // after the first match.
  CInstance* open = Inst(Create(100, 100, "Objs_Upper", asset::oDoor));
  CInstance* entrance = Inst(Create(200, 100, "Objs_Upper", asset::oDoor));
  CInstance* second = Inst(Create(300, 100, "Objs_Upper", asset::oDoor));
  Var(open, Status) = 0;
  Var(entrance, Status) = 3;
  Var(second, Status) = 3;
  for (CInstance* d : {open, entrance, second}) Var(d, UpdateStatus) = false;
  Glob(Continue) = true;
  ASSERT_EQ(CallReporting("Tavin_SetStartingPos"), "");
  EXPECT_EQ(hero_->x, 912);
  EXPECT_EQ(hero_->y, 830);
  EXPECT_EQ(Num(Facing), 2);
  EXPECT_EQ(Num(FloorLevel), 0) << "the entrance door's floor stays";
  // The entrance x of 384 rather than 912, because the fall point is stored before the move.
  EXPECT_EQ(Num(FallSpawnX), 256 + 112 + 16) << "the fall point stays the entrance";
  // Only the first entrance door in instance order is shut.
  const int shut = (Num(entrance, Status) == 1) + (Num(second, Status) == 1);
  EXPECT_EQ(shut, 1);
  // One shut door and one untouched one add up to 1 + 3 = 4, which rules out any other status on
  // either.
  EXPECT_EQ(Num(entrance, Status) + Num(second, Status), 4);
  // The update flag must be on the door that was actually shut, so the door is picked by its new
  // status.
  EXPECT_TRUE(Var(Num(entrance, Status) == 1 ? entrance : second, UpdateStatus).Truthy());
  EXPECT_EQ(Num(open, Status), 0);
  // The flag works once; left set, it would send the next level start to the fixed spot too.
  EXPECT_FALSE(Value(Glob(Continue)).Truthy());
}

}  // namespace bw::game::hero_level_start_test
