// Room switches and the colour switch as the room drives them: a pressed switch acting once in
// its own step and opening only its room's closed doors, the reveal of each kind of hidden
// object, the push block's single cell, the crystal strike and the switch blocks following it
// over their 16 steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"

namespace bw::game::switches_test {

// Puts single instances through one event at a time in a small level built by hand, then reads
// back their variables, the globals and the room's lights. SetUp makes two rooms before each test:
// room 0 is the current one, and room 1 is there to be left alone. The tests play the part of the
// game by setting inputs such as Activated, Hit or Toggle and then running the Step or Alarm event
// as often as needed. StepOf dispatches through event_perform, which the switches with a parent
// rely on, while RunEvent names one object's event directly.
BW_VAR(RoomIndex);
BW_VAR(Status);
BW_VAR(Entrance);
BW_VAR(Open);
BW_VAR(Action);
BW_VAR(HiddenObjInst);
BW_VAR(HiddenObjType);
BW_VAR(Activated);
BW_VAR(ActivatedDone);
BW_VAR(CurrentRoomIndex);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Switch);
BW_VAR(Map_RoomIndex);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(LargeMapItems);
BW_VAR(WallInst);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockProjectiles);
BW_VAR(BlockEnemies);
BW_VAR(BlockItems);
BW_VAR(IsSwitchTreasure);
BW_VAR(IsSwitchCrystal);
BW_VAR(IsSwitchWarp);
BW_VAR(LightIndex);
BW_VAR(LightID);
BW_VAR(ContentsObj);
BW_VAR(Xmas);
BW_VAR(Moved);
BW_VAR(MoveX);
BW_VAR(MoveY);
BW_VAR(Move_Start);
BW_VAR(Move_Dist);
BW_VAR(Hit);
BW_VAR(HitPause);
BW_VAR(FloorLevel);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(Toggle);
BW_VAR(Color);
BW_VAR(Raised);
BW_VAR(ImgIndex);
BW_VAR(Segment_L_Wall);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(alarm);

using asset::oArrowSwitch;
using asset::oCrystalSwitch;
using asset::oDoor;
using asset::oFloorSwitch;
using asset::oPushBlock;
using asset::oSwitch;
using asset::oSwitchBlock;
using asset::oWall;

// Plain object indices, registered in the object table below as oItem_Treasure and oWarp.
constexpr int32_t kChest = 209;
constexpr int32_t kWarp = 340;

class Switches : public test::DungeonRoomWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs"}; }
  // An entry holds index, name, sprite, parent and the object's own {event type, number} pairs in
  // the engine's numbering: 0 create, 1 destroy, 2 alarm, 3 step, with {3, 1} for begin step.
  // oFloorSwitch lists its Step alone and takes Create from oSwitch through the parent.
  std::vector<TestObject> ExtraObjects() const override {
    return {{oSwitch, "oSwitch", -1, -1, {{0, 0}, {3, 0}}},
            {oFloorSwitch, "oFloorSwitch", -1, oSwitch, {{3, 0}}},
            {oArrowSwitch, "oArrowSwitch", -1, oSwitch, {{3, 0}}},
            {oPushBlock, "oPushBlock", kWallSprite, oWall, {{0, 0}, {3, 1}}},
            {oSwitchBlock, "oSwitchBlock", -1, -1, {{0, 0}, {3, 0}}},
            {oCrystalSwitch, "oCrystalSwitch", -1, -1, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 0}}},
            {asset::oSparkle, "oSparkle", -1, -1, {}},
            {kChest, "oItem_Treasure", -1, -1, {}},
            {kWarp, "oWarp", -1, -1, {}},
            {asset::oKeyBlock, "oKeyBlock", kWallSprite, oWall, {{0, 0}, {1, 0}, {2, 0}}}};
  }
  void SetUp() override {
    // The base fixture goes first, as the layers and the level are added to the world it sets up.
    DungeonRoomWorld::SetUp();
    for (const char* name : {"ObjsHigher_Upper", "ObjsHigher_Lower"}) layers_.push_back(AddLayer(name));
    Value rooms = Array({});
    for (int r = 0; r < 2; ++r) {
      const Value room = Struct();
      Field(room, Lights_Pos) = Zeros(144);
      // A light takes three colour values, so 144 entries hold 48 lights.
      Field(room, Lights_RGB) = Zeros(144);
      Field(room, Lights_RGBOld) = Zeros(144);
      Field(room, Lights_UnusedIndexes) = Array({});
      Field(room, Lights_LastIndex) = 0;
      const Value record = Struct();
      // The kind of hidden object is kept in the room's record, not on the hidden instance; the
      // reveal test overwrites this 4 for each case.
      Field(record, HiddenObjType) = 4;
      Field(room, Switch) = record;
      rooms.Set(r, room);
    }
    const Value level = Struct();
    Field(level, Rooms) = rooms;
    Field(level, Map_RoomIndex) = Array({Array({0, 1})});
    Field(level, SwitchBlock_ActiveColor) = 0;
    Glob(Level) = level;
    Glob(CurrentRoomIndex) = 0;
    Glob(Xmas) = false;
    Glob(LargeMapItems) = CallScript("ds_list_create");
  }
  // Structs are held by reference, so a write through the returned room changes the level itself.
  static Value Room(int r) { return Field(Glob(Level).Get(), Rooms)[r].Get(); }
  static CInstance* Make(int32_t object, double px, double py, const char* layer = "Objs_Upper") {
    return Inst(Create(px, py, layer, object));
  }
  static Value Id(CInstance* i) { return Value(double(i->id)); }
  static bool Exists(CInstance* i) { return CallScript("instance_exists", {Id(i)}).Truthy(); }
  // A Step event (kind 0 step, 1 begin) dispatched as the runner does, so inherited events climb.
  static std::string StepOf(CInstance* i, int kind = 0) { return CallAsReporting(i, "event_perform", {3, kind}); }
  // A door in a room with a status, an entrance or not.
  static CInstance* Door(int room, int status, bool entrance) {
    // Created by depth, so a door needs no named layer.
    CInstance* d = Inst(CallScript("instance_create_depth", {0, 0, 0, oDoor}));
    Var(d, RoomIndex) = room;
    Var(d, Status) = status;
    Var(d, Entrance) = entrance;
    Var(d, Open) = false;
    return d;
  }
  static std::vector<bool> Opened(const std::vector<CInstance*>& doors) {
    std::vector<bool> out;
    for (CInstance* d : doors) out.push_back(Var(d, Open).Get().Truthy());
    return out;
  }
};

TEST_F(Switches, PressedSwitchOpensItsRoomsClosedDoorsOnce) {
  // Only the first door is of the current room, closed and not an entrance.
  const std::vector<CInstance*> doors = {Door(0, 1, false), Door(1, 1, false), Door(0, 0, false), Door(0, 2, false),
                                         Door(0, 1, true)};
  CInstance* plate = Make(oFloorSwitch, 64, 64);
  // Action 1 opens doors; Create left it at 0.
  Var(plate, Action) = 1;
  ASSERT_EQ(StepOf(plate), "");
  EXPECT_EQ(Opened(doors), std::vector<bool>({false, false, false, false, false})) << "not pressed yet";
  EXPECT_EQ(Var(plate, image_index).Get().Real(), 0);
  // Setting this flag is all a press amounts to. The plate calls the parent's Step before it picks
  // its frame, so ActivatedDone is already true by then and a single step both opens the door and
  // shows frame 1.
  Var(plate, Activated) = true;
  ASSERT_EQ(StepOf(plate), "");
  // The other four doors each miss on one count: room 1, status 0, status 2, and being an
  // entrance.
  EXPECT_EQ(Opened(doors), std::vector<bool>({true, false, false, false, false}));
  EXPECT_TRUE(Var(plate, ActivatedDone).Get().Truthy());
  EXPECT_EQ(Var(plate, image_index).Get().Real(), 1) << "it stays down";
  // Pressed again, a done switch does nothing more.
  Var(doors[0], Open) = false;
  // The parent's Step does not clear Activated, so it is ActivatedDone that holds the action back
  // here. The door was shut by hand so that a second opening would show.
  Var(plate, Activated) = true;
  ASSERT_EQ(StepOf(plate), "");
  EXPECT_FALSE(Var(doors[0], Open).Get().Truthy());
  // An arrow target acts the same way and goes in that step; one with no action still finishes.
  CInstance* target = Make(oArrowSwitch, 96, 32);
  // Action is still 0 from Create. The parent sets ActivatedDone whatever Switch_Activate returns,
  // and that flag is what makes the target destroy itself.
  Var(target, Activated) = true;
  ASSERT_EQ(StepOf(target), "");
  EXPECT_FALSE(Exists(target));
  EXPECT_FALSE(Var(doors[0], Open).Get().Truthy()) << "action 0 does nothing";
}

TEST_F(Switches, RevealShowsEachHiddenKind) {
  // The last three fields are what Switch_Activate returns, whether the wall starts to block, and
  // whether the map list grows. Type 4 succeeds but leaves the wall open; type 7 is expected to
  // return false.
  struct Case {
    int type;
    int32_t object;
    bool result, blocks, onMap;
  } cases[] = {{1, kChest, true, true, false}, {2, oCrystalSwitch, true, true, true}, {3, kWarp, true, false, true},
               {4, kChest, true, false, false}, {7, kChest, false, false, false}};
  for (const Case& c : cases) {
    Field(Field(Room(0), Switch).Get(), HiddenObjType) = c.type;
    const Value values = Struct();
    // The engine applies this struct before the Create event runs, so Create can already read
    // FloorLevel.
    Field(values, FloorLevel) = 1;
    CInstance* hidden = Inst(CallScript("instance_create_layer", {40, 40, "ObjsFloor_Upper", c.object, values}));
    Var(hidden, RoomIndex) = 0;
    Var(hidden, visible) = false;
    Var(hidden, ContentsObj) = 1;
    Var(hidden, LightIndex) = Array({1, 2, 3});
    CInstance* wall = Make(oWall, 32, 32);
    // The wall starts open, so blocking found after the call comes from the reveal.
    for (VariableName* flag : {&BlockTavin, &BlockProjectiles, &BlockEnemies}) Var(wall, *flag) = false;
    Var(hidden, WallInst) = Id(wall);
    CInstance* caller = Make(oSwitch, 0, 0);
    Var(caller, RoomIndex) = 0;
    // The list is shared by the five cases and grows as they run, so its size is taken just before
    // the call.
    const int listed = CallScript("ds_list_size", {Glob(LargeMapItems).Get()}).Int();
    EXPECT_EQ(CallScriptAs(caller, "Switch_Activate", {2, Id(hidden)}).Truthy(), c.result) << c.type;
    // This holds for type 7 too: the object is shown even when the call returns false.
    EXPECT_TRUE(Var(hidden, visible).Get().Truthy()) << c.type;
    EXPECT_EQ(Var(wall, BlockTavin).Get().Truthy(), c.blocks) << c.type;
    EXPECT_EQ(Var(wall, BlockEnemies).Get().Truthy(), c.blocks) << c.type;
    EXPECT_EQ(CallScript("ds_list_size", {Glob(LargeMapItems).Get()}).Int(), listed + (c.onMap ? 1 : 0)) << c.type;
    if (c.type == 2) {
      EXPECT_FALSE(Var(hidden, IsSwitchCrystal).Get().Truthy());
      EXPECT_NE(Var(hidden, LightID).Get().Real(), -1) << "the crystal gets its light";
      // An alarm of 1 goes off on the next step, so the sparkles begin almost at once.
      EXPECT_EQ(Value(Var(hidden, alarm)[1]).Real(), 1) << "and its sparkles";
    }
    if (c.type == 3) { EXPECT_FALSE(Var(hidden, IsSwitchWarp).Get().Truthy()); }
    if (c.type == 1) { EXPECT_FALSE(Var(hidden, IsSwitchTreasure).Get().Truthy()); }
  }
  // Nothing hidden, or an action no switch has: nothing to do.
  CInstance* caller = Make(oSwitch, 0, 0);
  // -4 is the engine's noone, the value oSwitch's Create puts in HiddenObjInst.
  EXPECT_FALSE(CallScriptAs(caller, "Switch_Activate", {2, -4}).Truthy());
  EXPECT_FALSE(CallScriptAs(caller, "Switch_Activate", {0, -4}).Truthy());
}

TEST_F(Switches, PushBlockTravelsOneCellAndSwitchesOnArrival) {
  CInstance* door = Door(0, 1, false);
  CInstance* block = Make(oPushBlock, 160, 64);
  // The block lets items and projectiles through although its parent is oWall.
  EXPECT_FALSE(Var(block, BlockItems).Get().Truthy());
  EXPECT_FALSE(Var(block, BlockProjectiles).Get().Truthy());
  Var(block, Action) = 1;
  // Together these ask for a push: not moved yet, start requested, and 0.75 pixels a step to the
  // right.
  Var(block, Moved) = false;
  Var(block, Move_Start) = true;
  Var(block, MoveX) = 0.75;
  // The movement is in Begin Step. After 21 steps the block has gone 15.75 pixels, a quarter short
  // of the 16-pixel cell, so the action must not have run yet.
  for (int step = 1; step <= 21; ++step) ASSERT_EQ(StepOf(block, 1), "");
  EXPECT_FALSE(Var(door, Open).Get().Truthy());
  EXPECT_NEAR(Var(block, x).Get().Real(), 175.75, 1e-6);
  // Step 22 takes the distance to 16.5. The position is held to 160 + 16 = 176 while Move_Dist
  // keeps the overshoot, and the door opens in that same step.
  ASSERT_EQ(StepOf(block, 1), "");
  EXPECT_EQ(Var(block, x).Get().Real(), 176);
  EXPECT_EQ(Var(block, Move_Dist).Get().Real(), 16.5);
  EXPECT_TRUE(Var(block, Moved).Get().Truthy());
  EXPECT_TRUE(Var(door, Open).Get().Truthy());
  // Done, it never moves or switches again; an inert block never starts.
  Var(door, Open) = false;
  ASSERT_EQ(StepOf(block, 1), "");
  EXPECT_EQ(Var(block, x).Get().Real(), 176);
  EXPECT_FALSE(Var(door, Open).Get().Truthy());
  CInstance* inert = Make(oPushBlock, 64, 160);
  // The request, the speed and the action are all in place, so Moved alone keeps this block still.
  Var(inert, Moved) = true;
  Var(inert, Move_Start) = true;
  Var(inert, MoveY) = -0.75;
  Var(inert, Action) = 1;
  ASSERT_EQ(StepOf(inert, 1), "");
  EXPECT_EQ(Var(inert, y).Get().Real(), 160);
  EXPECT_FALSE(Var(door, Open).Get().Truthy());
}

TEST_F(Switches, CrystalStrikeFlipsTheColourAndTogglesEveryBlock) {
  const Value values = Struct();
  Field(values, RoomIndex) = 0;
  Field(values, FloorLevel) = 1;
  CInstance* struck = Inst(CallScript("instance_create_layer", {40, 56, "ObjsFloor_Upper", oCrystalSwitch, values}));
  CInstance* other = Inst(CallScript("instance_create_layer", {80, 56, "ObjsFloor_Upper", oCrystalSwitch, values}));
  // No reveal takes place in this test, so the lights it would give are made by hand; LightID is
  // needed below to find a crystal's colours.
  CallScript("Crystal_CreateLight", {Id(struck)});
  CallScript("Crystal_CreateLight", {Id(other)});
  Var(struck, visible) = true;
  // The strike just sets Toggle on the blocks; their own Step does the moving, in the next test.
  std::vector<CInstance*> blocks = {Make(oSwitchBlock, 0, 0), Make(oSwitchBlock, 32, 0)};
  Var(struck, Hit) = true;
  ASSERT_EQ(RunEvent("bws_Object_oCrystalSwitch_Step_0", struck), "");
  EXPECT_EQ(Field(Glob(Level).Get(), SwitchBlock_ActiveColor).Get().Real(), 1);
  for (CInstance* b : blocks) EXPECT_TRUE(Var(b, Toggle).Get().Truthy());
  EXPECT_FALSE(Var(struck, Hit).Get().Truthy());
  EXPECT_TRUE(Var(struck, HitPause).Get().Truthy());
  EXPECT_EQ(Value(Var(struck, alarm)[0]).Real(), 25);
  EXPECT_EQ(Var(struck, image_index).Get().Real(), 1);
  // This crystal was not struck: its Step takes the frame and the light's colour from the level's
  // active colour.
  ASSERT_EQ(RunEvent("bws_Object_oCrystalSwitch_Step_0", other), "");
  EXPECT_EQ(Var(other, image_index).Get().Real(), 1) << "every lit crystal follows";
  // Light n has its values at 3n to 3n + 2, so this is the third, blue; for LightID 1 it is entry
  // 5. The value may go above 1.
  EXPECT_NEAR(Value(Field(Room(0), Lights_RGB)[3 * Var(other, LightID).Get().Int() + 2]).Real(), 1.3, 1e-9);
  // Deaf while paused; the alarm lifts it.
  Var(struck, Hit) = true;
  // Had this strike counted, the colour would be back at 0.
  ASSERT_EQ(RunEvent("bws_Object_oCrystalSwitch_Step_0", struck), "");
  EXPECT_EQ(Field(Glob(Level).Get(), SwitchBlock_ActiveColor).Get().Real(), 1);
  ASSERT_EQ(RunEvent("bws_Object_oCrystalSwitch_Alarm_0", struck), "");
  EXPECT_FALSE(Var(struck, HitPause).Get().Truthy());
  // A strike on a hidden crystal is dropped.
  Var(other, visible) = false;
  // This crystal has not been struck before and so is not paused; being hidden is what rejects the
  // strike. Hit is cleared all the same, so it cannot take effect later when the crystal is shown.
  Var(other, Hit) = true;
  ASSERT_EQ(RunEvent("bws_Object_oCrystalSwitch_Step_0", other), "");
  EXPECT_FALSE(Var(other, Hit).Get().Truthy());
  EXPECT_EQ(Field(Glob(Level).Get(), SwitchBlock_ActiveColor).Get().Real(), 1);
  // Sparkles land near its top, and come again.
  ASSERT_EQ(RunEvent("bws_Object_oCrystalSwitch_Alarm_1", struck), "");
  const Value sparkle = CallScript("instance_find", {asset::oSparkle, 0});
  const double sx = Field(sparkle, x).Get().Real(), sy = Field(sparkle, y).Get().Real();
  // The crystal stands at (40, 56), so the sparkle is at most 6 pixels to either side and 8 to 14
  // above.
  EXPECT_TRUE(sx >= 34 && sx <= 46) << sx;
  EXPECT_TRUE(sy >= 42 && sy <= 48) << sy;
  // The alarm sets itself again, which keeps the sparkles coming.
  EXPECT_EQ(Value(Var(struck, alarm)[1]).Real(), 24);
}

TEST_F(Switches, SwitchBlocksFollowTheColourOverSixteenSteps) {
  // A raised block of the new active colour lowers; a lowered one of the other colour rises.
  struct Case {
    int colour;
    bool raised;
    int startFrame, step;
    int frames[4];
  } cases[] = {{1, true, 4, -1, {3, 2, 1, 0}}, {0, false, 0, 1, {1, 2, 3, 4}}};
  // With colour 1 active, blocks of colour 1 belong down and those of colour 0 up, so both cases
  // start in the wrong position.
  Field(Glob(Level).Get(), SwitchBlock_ActiveColor) = 1;
  for (const Case& c : cases) {
    CInstance* b = Make(oSwitchBlock, 0, 0);
    CInstance* wall = Make(oWall, 0, 0);
    Var(b, Segment_L_Wall) = Id(wall);
    Var(b, Color) = c.colour;
    Var(b, Raised) = c.raised;
    Var(b, ImgIndex) = c.startFrame;
    // The wall has to agree with Raised at the start, or the checks before step 16 would fail at
    // once.
    Var(wall, BlockTavin) = c.raised;
    Var(b, Toggle) = true;
    for (int step = 1; step <= 16; ++step) {
      ASSERT_EQ(RunEvent("bws_Object_oSwitchBlock_Step_0", b), "");
      // The frame changes once in four steps: step 4 is checked against frames[0] and step 16
      // against frames[3], so the lowering block shows 3 after step 4 and 0 after step 16.
      if (step % 4 == 0) { EXPECT_EQ(Var(b, ImgIndex).Get().Real(), c.frames[step / 4 - 1]) << step; }
      if (step < 16) { EXPECT_EQ(Var(wall, BlockTavin).Get().Truthy(), c.raised) << "walls wait for the end, step " << step; }
    }
    EXPECT_EQ(Var(b, Raised).Get().Truthy(), !c.raised);
    EXPECT_EQ(Var(wall, BlockTavin).Get().Truthy(), !c.raised);
    EXPECT_EQ(Var(wall, BlockTavinCarry).Get().Truthy(), !c.raised);
    EXPECT_FALSE(Var(b, Toggle).Get().Truthy());
  }
  // A block already standing as its colour asks just clears the request.
  CInstance* b = Make(oSwitchBlock, 0, 0);
  // Colour 0 is not the active one, so this block belongs up at frame 4, where it already stands.
  // One Step must end the request, with no 16-step move.
  Var(b, Color) = 0;
  Var(b, Toggle) = true;
  ASSERT_EQ(RunEvent("bws_Object_oSwitchBlock_Step_0", b), "");
  EXPECT_FALSE(Var(b, Toggle).Get().Truthy());
  EXPECT_EQ(Var(b, ImgIndex).Get().Real(), 4);
}

// The key block, once unlocked, goes when its count runs out and leaves the map's list.
TEST_F(Switches, UnlockedKeyBlockGoesAndLeavesTheMapList) {
  const Value list = Glob(LargeMapItems).Get();
  CInstance* listed = Make(asset::oKeyBlock, 32, 32);
  CInstance* unlisted = Make(asset::oKeyBlock, 64, 32);
  EXPECT_TRUE(Var(listed, BlockTavin).Get().Truthy()) << "a wall until it goes";
  CInstance* other = Make(oSwitch, 0, 0);
  // The other instance goes in first, so the entry to remove is at index 1 and taking out the
  // wrong one would show in the check of entry 0.
  for (CInstance* i : {other, listed}) CallScript("ds_list_add", {list, Id(i)});
  ASSERT_EQ(RunEvent("bws_Object_oKeyBlock_Alarm_0", listed), "");
  EXPECT_FALSE(Exists(listed));
  ASSERT_EQ(CallScript("ds_list_size", {list}).Real(), 1);
  EXPECT_EQ(CallScript("ds_list_find_value", {list, 0}).Real(), Id(other).Real());
  // This block was not put in the list, so there is no entry to find; the size must stay at 1,
  // with the other instance's entry left in place.
  ASSERT_EQ(RunEvent("bws_Object_oKeyBlock_Alarm_0", unlisted), "");
  EXPECT_EQ(CallScript("ds_list_size", {list}).Real(), 1);
}

}  // namespace bw::game::switches_test
