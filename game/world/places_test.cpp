// The places of a room the hero uses: warps (placed open or behind the room's switch, their
// pulsing rings, their lights given back, and the hero taken to the warp room's destination),
// signs (their wall, their text in the dialogue box, a hidden sign) and the save tent (the yes
// that lights its fire once, puts the hero in the tent, pauses and opens the save screen).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"

namespace bw::game::places_test {

// Runs the warp, sign and tent scripts in a small test world and checks the variables, layers and
// instances they leave behind. The fixture builds a level of three rooms with empty light tables
// and swaps the hero-side scripts for recorders, which write each call as text into one shared
// list. Tests create objects, perform their events by hand and compare the results. The list and
// the replacement table outlive a single test, so SetUp clears the first and TearDown the second.
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Index);
BW_VAR(Map_RoomIndex);
BW_VAR(CurrentRoomIndex);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(Switch);
BW_VAR(HiddenObjInst);
BW_VAR(HiddenObjType);
BW_VAR(Switch_Add);
BW_VAR(LargeMapItems);
BW_VAR(Paused);
BW_VAR(Xmas);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(IsSwitchWarp);
BW_VAR(LightIndex);
BW_VAR(LightPhase);
BW_VAR(Warp_DestRoomIndex);
BW_VAR(Warp_RoomIndex_From);
BW_VAR(Warp_RoomIndex_To);
BW_VAR(Dialogue);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Inst);
BW_VAR(DB_Script);
BW_VAR(DB_ExitCode);
BW_VAR(Script);
BW_VAR(CenterText);
BW_VAR(Hidden);
BW_VAR(WallObj);
BW_VAR(TentFireInst);
BW_VAR(FireLit);
BW_VAR(AnimationEndDestroy);
BW_VAR(CanPause);
BW_VAR(LayerID_ObjsFloor_Upper);
BW_VAR(CatacombGraveHeadings);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);

// ExtraObjects registers the test objects under these ids, and the tests find and count instances
// by them, so they must match the ids the game scripts create with.
constexpr int32_t kWarp = 340, kSign = 281, kDialogueBox = 64, kSave = 275, kTent = 276, kTentFire = 277,
                  kFireEffect = 137, kWarpSprite = 544;

// The function-local static gives all recorders and tests the same list, built on first use.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}
// %g drops a whole number's decimals, so 25.0 becomes "25" as the expected texts spell it. It
// keeps six significant digits, so larger numbers would be recorded rounded.
std::string ArgText(RValue* a) {
  const Value v(*a);
  if (v.IsUndefined()) return "undefined";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v.Real());
  return buf;
}
// The name is a template argument because the replacement table takes plain function pointers,
// which cannot carry data. Arguments 25 and undefined under kUpdateState are recorded as
// "UpdateState(25, undefined)"; the result is handed back untouched.
template <const char* kName>
RValue& Recorded(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  std::string text = std::string(kName) + "(";
  for (int i = 0; i < argc; ++i) text += (i ? ", " : "") + ArgText(args[i]);
  Calls().push_back(text + ")");
  return result;
}
RValue& NoTemplate(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitBool(&result, false);
  return result;
}
// Named arrays with static storage, since a string literal cannot be a template argument.
constexpr char kUpdateState[] = "UpdateState", kMosaic[] = "Mosaic", kStopStar[] = "StopStar",
               kRoomActivate[] = "Dungeon_RoomActivate";

class Places : public test::DungeonRoomWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs", "__Warp", "__Sign"}; }
  // The pairs are the runner's event type and subtype: 0 is Create, 1 Destroy, 2 Alarm, 3 Step and
  // 12 Clean Up. An event the tests perform by hand, such as {3, 0} or {2, 0}, has to be listed
  // for its object.
  std::vector<TestObject> ExtraObjects() const override {
    return {{kWarp, "oWarp", kWarpSprite, -1, {{0, 0}, {1, 0}, {3, 0}}, true},
            {kSign, "oSign", -1, -1, {{0, 0}, {3, 0}, {12, 0}}},
            {kDialogueBox, "oDialogueBox", -1, -1, {}},
            {kSave, "oSave", -1, -1, {}},
            {kTent, "oSaveTent", -1, -1, {{0, 0}, {2, 0}, {3, 0}}},
            {kTentFire, "oSaveTentFire", -1, -1, {{0, 0}}},
            {asset::oEffects, "oEffects", -1, -1, {{0, 0}, {12, 0}}},
            {kFireEffect, "oFireEffect", -1, asset::oEffects, {{0, 0}, {2, 0}, {3, 0}}}};
  }
  std::vector<TestSprite> ExtraSprites() const override { return {{kWarpSprite, 16, 16, 1}}; }
  void SetUp() override {
    Calls().clear();
    // The hero's side of a warp and of the tent, recorded: the hero controller has tests of its own.
    test::TestReplacements() = {{"bws_Script_UpdateState", &Recorded<kUpdateState>, nullptr},
                                {"bws_Script_Mosaic", &Recorded<kMosaic>, nullptr},
                                {"bws_Script_StopStar", &Recorded<kStopStar>, nullptr},
                                {"bws_Script_Dungeon_RoomActivate", &Recorded<kRoomActivate>, nullptr},
                                {"bws_Script_TemplateCheck", &NoTemplate, nullptr}};
    // The recorders are already in the table when the base world starts.
    DungeonRoomWorld::SetUp();
    for (const char* name : {"ObjsHigher_Upper", "ObjsHigher_Lower", "System"}) layers_.push_back(AddLayer(name));
    Value rooms = Array({});
    for (int r = 0; r < 3; ++r) {
      const Value room = Struct();
      // 144 is 48 lights with three numbers each. A last index of -1 with no unused entries means
      // that none is taken.
      Field(room, Lights_Pos) = Zeros(144);
      Field(room, Lights_RGB) = Zeros(144);
      Field(room, Lights_RGBOld) = Zeros(144);
      Field(room, Lights_UnusedIndexes) = Array({});
      Field(room, Lights_LastIndex) = -1;
      // Rooms 0, 1 and 2 lead to 2, 1 and 0, so a warp in room 0 has a destination that cannot be
      // mistaken for its own room.
      Field(room, Warp_DestRoomIndex) = 2 - r;
      const Value record = Struct();
      Field(record, HiddenObjType) = 3;
      Field(record, HiddenObjInst) = -4;
      Field(room, Switch) = record;
      rooms.Set(r, room);
    }
    const Value level = Struct();
    Field(level, Rooms) = rooms;
    Field(level, Map_RoomIndex) = Array({Array({0, 1, 2})});
    Field(level, Index) = 2;
    Glob(Level) = level;
    Glob(CurrentRoomIndex) = 0;
    Glob(Switch_Add) = false;
    Glob(Xmas) = false;
    Glob(Paused) = false;
    Glob(DB_Inst) = -4;
    Glob(LargeMapItems) = CallScript("ds_list_create");
    Glob(LayerID_ObjsFloor_Upper) = CallScript("layer_get_id", {"ObjsFloor_Upper"});
  }
  void TearDown() override {
    // The tent test ends on a saving answer, which leaves the game paused.
    Glob(Paused) = false;
    DungeonRoomWorld::TearDown();
    // Emptied after the base teardown, so a script called while the world is taken down still
    // meets its replacement.
    test::TestReplacements().clear();
  }
  static Value Room(int r) { return Field(Glob(Level).Get(), Rooms)[r].Get(); }
  static double LastIndex(int r) { return Field(Room(r), Lights_LastIndex).Get().Real(); }
  // The lights of a room's table of 48 not taken.
  static int FreeLights(int r) {
    // Lights above the last index are free, and so are those handed back below it. A fresh room
    // gives 47 + 1 + 0 = 48; with lights 0 to 2 taken it gives 45.
    return 47 - int(LastIndex(r)) + CallScript("array_length", {Field(Room(r), Lights_UnusedIndexes).Get()}).Int();
  }
  // Each light holds x, y and radius in a row, so k is 0 to 2 and the radius of light 2 is entry
  // 8.
  static double Pos(int r, int light, int k) { return Field(Room(r), Lights_Pos).Get()[3 * light + k].Real(); }
  static double Rgb(int r, int light, int k) { return Field(Room(r), Lights_RGB).Get()[3 * light + k].Real(); }
  static Value Id(CInstance* i) { return Value(double(i->id)); }
  static bool Exists(const Value& id) { return CallScript("instance_exists", {id}).Truthy(); }
  // Returns the error text of the Step event; an empty string means it ran without error.
  static std::string Step(CInstance* i) { return CallAsReporting(i, "event_perform", {3, 0}); }
  static std::string LayerName(CInstance* i) { return CallScript("layer_get_name", {Var(i, layer).Get()}).Text(); }
  static bool OnMap(CInstance* i) {
    // A missing entry is found at -1, while 0 is a valid first place.
    return CallScript("ds_list_find_index", {Glob(LargeMapItems).Get(), Id(i)}).Real() >= 0;
  }
  // The whole text must match, arguments included.
  static bool Called(const std::string& call) {
    for (const std::string& c : Calls())
      if (c == call) return true;
    return false;
  }
};

TEST_F(Places, AWarpIsPlacedOpenOrBehindItsRoomsSwitch) {
  struct Case {
    bool switchAdd;
    int floor;
    const char* layer;
  } cases[] = {{false, 1, "ObjsFloor_Upper"}, {false, 0, "ObjsFloor_Lower"}, {true, 1, "ObjsFloor_Upper"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "switch " << c.switchAdd << " floor " << c.floor);
    Glob(Switch_Add) = c.switchAdd;
    // Counted afresh in each case; the check after the destroy shows that no case leaves lights
    // taken for the next.
    const int free = FreeLights(1);
    CInstance* w = Inst(CallScript("Warp_Create", {1, 64, 80, c.floor}));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(LayerName(w), c.layer);
    EXPECT_EQ(Var(w, RoomIndex).Get().Real(), 1);
    EXPECT_EQ(Var(w, FloorLevel).Get().Real(), c.floor);
    EXPECT_EQ(Var(w, visible).Get().Truthy(), !c.switchAdd);
    EXPECT_EQ(Var(w, IsSwitchWarp).Get().Truthy(), c.switchAdd);
    EXPECT_EQ(OnMap(w), !c.switchAdd);
    const Value hidden = Field(Field(Room(1), Switch).Get(), HiddenObjInst).Get();
    EXPECT_EQ(hidden.Real() == double(w->id), c.switchAdd);
    // Three rings at the warp's centre, a third of a cycle apart; dark while hidden.
    const double radii[] = {0, 1.75 / 3, 1.75 * 2 / 3}, share[] = {1, 2.0 / 3, 1.0 / 3};
    // The warp at 64, 80 has its centre 8 further on each way, at 72, 88. With phases 0, 1/3 and
    // 2/3 the radius is 1.75 times the phase and the brightness 1.6 times what is left of it, so
    // the second ring has about 0.583 and 1.067. A hidden warp keeps its radii and loses just the
    // colour.
    for (int i = 0; i < 3; ++i) {
      const int light = Var(w, LightIndex).Get()[i].Int();
      EXPECT_EQ(Pos(1, light, 0), 72);
      EXPECT_EQ(Pos(1, light, 1), 88);
      EXPECT_NEAR(Pos(1, light, 2), radii[i], 1e-9);
      EXPECT_NEAR(Rgb(1, light, 0), c.switchAdd ? 0 : 1.6 * share[i], 1e-9);
    }
    EXPECT_EQ(FreeLights(1), free - 3);
    CallScript("instance_destroy", {Id(w)});
    EXPECT_EQ(FreeLights(1), free) << "its three lights are given back";
  }
}

TEST_F(Places, AWarpsRingsPulseWhileVisibleAndHoldWhileHidden) {
  CInstance* w = Inst(CallScript("Warp_Create", {0, 0, 0, 1}));
  double start[3];
  for (int i = 0; i < 3; ++i) start[i] = Var(w, LightPhase).Get()[i].Real();
  ASSERT_TRUE(Var(w, visible).Get().Truthy());
  // The phase moves 0.01 a step, so 100 steps make one full cycle and bring each ring back to its
  // start.
  for (int s = 0; s < 100; ++s) {
    ASSERT_EQ(Step(w), "");
    for (int i = 0; i < 3; ++i) EXPECT_LT(Var(w, LightPhase).Get()[i].Real(), 1);
    // The fiftieth step is half a cycle. Without this check a warp that stood still would also
    // pass the comparison with its start.
    if (s == 49) { EXPECT_NEAR(Var(w, LightPhase).Get()[0].Real(), 0.5, 1e-9) << "it moves while visible"; }
  }
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Var(w, LightPhase).Get()[i].Real(), start[i], 1e-9);
  Var(w, visible) = false;
  // In an empty room the warp takes lights 0 to 2, so this is the second ring's radius. Had the
  // hidden steps counted, 30 of them would have added 0.525.
  const double held = Pos(0, 1, 2);
  for (int s = 0; s < 30; ++s) ASSERT_EQ(Step(w), "");
  EXPECT_EQ(Pos(0, 1, 2), held);
  Var(w, visible) = true;
  ASSERT_EQ(Step(w), "");
  // One step of phase is 0.01, and 1.75 times that is 0.0175.
  EXPECT_NEAR(Pos(0, 1, 2), held + 0.0175, 1e-9) << "it goes on from where it stood";
}

TEST_F(Places, AWarpWithoutFreeLightsStillWorksAndGoesWithoutError) {
  // Fills lights 0 to 46 and leaves one. The warp's first ring gets 47 and the other two get -1,
  // which both Step and the destroy have to tolerate.
  for (int i = 0; i < 47; ++i) CallScript("Lighting_CreateLight", {0, 0, 0, 1, Array({1, 1, 1})});
  CInstance* w = Inst(CallScript("Warp_Create", {0, 0, 0, 1}));
  std::vector<double> lights;
  for (int i = 0; i < 3; ++i) lights.push_back(Var(w, LightIndex).Get()[i].Real());
  EXPECT_EQ(lights, std::vector<double>({47, -1, -1}));
  ASSERT_EQ(Step(w), "");
  EXPECT_EQ(CallAsReporting(w, "instance_destroy"), "");
  // Handing back light 47, the topmost, lowers the last index to 46 again; the two -1 entries must
  // not change it further.
  EXPECT_EQ(LastIndex(0), 46);
}

TEST_F(Places, AVisibleWarpTakesTheHeroToItsRoomsDestination) {
  // The hero stands inside the warp's 16 by 16 area, which runs from 64, 80, and on the same floor
  // level, so visibility alone decides the first check.
  CInstance* hero = Inst(Create(72, 90, "Objs_Upper", asset::oTavin));
  Var(hero, FloorLevel) = 1;
  Glob(CurrentRoomIndex) = 0;
  Glob(Switch_Add) = true;
  CInstance* w = Inst(CallScript("Warp_Create", {0, 64, 80, 1}));
  ASSERT_EQ(CallAsReporting(hero, "CheckSpecialItems"), "");
  EXPECT_FALSE(Called("UpdateState(25, undefined)")) << "a warp behind its switch cannot be used";
  // The room's switch shows it; then standing on it takes him to room 0's destination, room 2.
  CInstance* caller = Inst(CallScript("instance_create_depth", {0, 0, 0, asset::oTavin}));
  // Switch_Activate runs with this instance as self, standing in for the switch of room 0.
  Var(caller, RoomIndex) = 0;
  CallScriptAs(caller, "Switch_Activate", {2, Id(w)});
  ASSERT_TRUE(Var(w, visible).Get().Truthy());
  ASSERT_EQ(CallAsReporting(hero, "CheckSpecialItems"), "");
  // The list is not cleared in between; the earlier check that this call was absent proves that it
  // comes from the second visit.
  EXPECT_TRUE(Called("UpdateState(25, undefined)"));
  EXPECT_TRUE(Called("Dungeon_RoomActivate(2)"));
  EXPECT_EQ(Var(hero, Warp_RoomIndex_From).Get().Real(), 0);
  EXPECT_EQ(Var(hero, Warp_RoomIndex_To).Get().Real(), 2);
}

TEST_F(Places, ASignShowsItsTextInTheDialogueBoxAndAHiddenOneHasNoWall) {
  CallScript("SignCreate", {100, 100, "Beware the lamp."});
  CInstance* sign = Inst(CallScript("instance_find", {kSign, 0}));
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(LayerName(sign), std::string("Objs_") + Var(sign, FloorLevelStr).Get().Text());
  const Value wall = Var(sign, WallObj).Get();
  ASSERT_TRUE(Exists(wall));
  // The wall's corner lies 8 left of and 16 above the sign's own position of 100, 100.
  EXPECT_EQ(Var(Inst(wall), x).Get().Real(), 92);
  EXPECT_EQ(Var(Inst(wall), y).Get().Real(), 84);
  const Value grid = Var(sign, DB_Script).Get();
  // The grid is addressed by column, then row: the text is in column 1 of row 0.
  EXPECT_STREQ(CallScript("ds_grid_get", {grid, 1, 0}).Text(), "Beware the lamp.");
  EXPECT_EQ(CallScript("ds_grid_get", {grid, 0, 1}).Real(), 7);
  // Read twice, the same script each time; the sign notices the box has closed.
  for (int read = 0; read < 2; ++read) {
    // DB_Init is the request to read. One Step uses it up, opens the box and sets DB_Started,
    // which then stays true for as long as the box exists.
    Var(sign, DB_Init) = true;
    ASSERT_EQ(Step(sign), "");
    EXPECT_FALSE(Var(sign, DB_Init).Get().Truthy());
    EXPECT_TRUE(Var(sign, DB_Started).Get().Truthy());
    CInstance* box = Inst(Glob(DB_Inst).Get());
    ASSERT_NE(box, nullptr);
    // The box is given the sign's own grid by id, so the grid has to survive the first box for the
    // second read to work.
    EXPECT_EQ(Var(box, Script).Get().Real(), grid.Real());
    EXPECT_TRUE(Var(box, CenterText).Get().Truthy());
    ASSERT_EQ(Step(sign), "");
    EXPECT_TRUE(Var(sign, DB_Started).Get().Truthy()) << "still showing";
    // Destroying the box stands in for the player closing it; the sign finds out in its next Step.
    CallScript("instance_destroy", {Id(box)});
    ASSERT_EQ(Step(sign), "");
    EXPECT_FALSE(Var(sign, DB_Started).Get().Truthy());
  }
  // A grave's heading sign is hidden: no wall, and it goes without error.
  const Value heading = Glob(CatacombGraveHeadings).Get()[4];
  EXPECT_STREQ(heading.Text(), "As you are, I once was. As I am, you will be.");
  CallScript("SignCreate", {200, 200, heading, true});
  // The first sign still exists, so the new one is at index 1.
  CInstance* hidden = Inst(CallScript("instance_find", {kSign, 1}));
  ASSERT_NE(hidden, nullptr);
  // -4 stands for no instance, and the hidden sign's removal has to cope with it.
  EXPECT_EQ(Var(hidden, WallObj).Get().Real(), -4);
  EXPECT_TRUE(Var(hidden, Hidden).Get().Truthy());
  EXPECT_EQ(CallAsReporting(hidden, "instance_destroy"), "");
  EXPECT_EQ(CallAsReporting(sign, "instance_destroy"), "");
  EXPECT_FALSE(Exists(wall)) << "a sign takes its wall with it";
}

TEST_F(Places, AnEmptySignOpensNothing) {
  // Made directly rather than through SignCreate, so no text was given. The request must still be
  // used up, and DB_Started must stay false, or the sign would wait for a box that was never made.
  CInstance* sign = Inst(Create(50, 50, "Objs_Upper", kSign));
  Var(sign, DB_Init) = true;
  ASSERT_EQ(Step(sign), "");
  EXPECT_FALSE(Var(sign, DB_Init).Get().Truthy());
  EXPECT_FALSE(Var(sign, DB_Started).Get().Truthy());
  EXPECT_EQ(CallScript("instance_number", {kDialogueBox}).Int(), 0);
}

TEST_F(Places, SavingAtTheTentLightsItsFireOncePausesAndOpensTheSaveScreen) {
  CInstance* hero = Inst(Create(10, 10, "Objs_Upper", asset::oTavin));
  CInstance* tent = Inst(Create(100, 100, "Objs_Lower", kTent));
  CInstance* fire = Inst(Var(tent, TentFireInst).Get());
  ASSERT_NE(fire, nullptr);
  // The tent makes its fire itself, 8 right of and 40 below its own position.
  EXPECT_EQ(Var(fire, x).Get().Real(), 108);
  EXPECT_EQ(Var(fire, y).Get().Real(), 140);
  // The prompt is open while its box exists; then the answer decides.
  struct Answer {
    double exitCode;
    bool saves;
  } answers[] = {{0, false}, {1, true}, {1, true}};
  int saves = 0;
  for (const Answer& a : answers) {
    SCOPED_TRACE(testing::Message() << "answer " << a.exitCode << " after " << saves << " saves");
    // Calls and the pause are reset for each answer, or the second yes could pass on what the
    // first one left.
    Calls().clear();
    Glob(Paused) = false;
    // Puts the tent straight into its waiting state, with a bare dialogue box as the open prompt.
    Var(tent, DB_Started) = true;
    Glob(DB_Inst) = Inst(CallScript("instance_create_layer", {0, 0, "System", kDialogueBox}))->id;
    for (int s = 0; s < 3; ++s) ASSERT_EQ(Step(tent), "");
    EXPECT_TRUE(Var(tent, DB_Started).Get().Truthy()) << "waits while the prompt is open";
    CallScript("instance_destroy", {Glob(DB_Inst).Get()});
    Glob(DB_ExitCode) = a.exitCode;
    ASSERT_EQ(Step(tent), "");
    EXPECT_FALSE(Var(tent, DB_Started).Get().Truthy());
    EXPECT_EQ(Glob(Paused).Get().Truthy(), a.saves);
    EXPECT_EQ(Called("UpdateState(0, undefined)"), a.saves);
    if (!a.saves) {
      // A negative alarm is not running, so no save screen is on its way.
      EXPECT_LT(Var(tent, alarm)[0].Get().Real(), 0);
      EXPECT_FALSE(Var(fire, FireLit).Get().Truthy());
      continue;
    }
    ++saves;
    // The hero is placed 16 right of and 26 below the tent's position of 100, 100.
    EXPECT_EQ(Var(hero, x).Get().Real(), 116);
    EXPECT_EQ(Var(hero, y).Get().Real(), 126);
    EXPECT_EQ(LayerName(hero), "ObjsFloor_Upper");
    EXPECT_TRUE(Var(fire, FireLit).Get().Truthy());
    EXPECT_EQ(CallScript("instance_number", {kFireEffect}).Int(), 1) << "lit once";
    CInstance* flames = Inst(CallScript("instance_find", {kFireEffect, 0}));
    EXPECT_EQ(Var(flames, sprite_index).Get().Int(), 341);
    EXPECT_FALSE(Var(flames, AnimationEndDestroy).Get().Truthy());
    EXPECT_FALSE(Var(flames, CanPause).Get().Truthy());
    EXPECT_EQ(LayerName(flames), std::string("ObjsHigher_") + Var(fire, FloorLevelStr).Get().Text());
    EXPECT_EQ(Var(tent, alarm)[0].Get().Real(), 25);
    // The alarm event is performed by hand instead of running the 25 steps.
    ASSERT_EQ(CallAsReporting(tent, "event_perform", {2, 0}), "");
    EXPECT_EQ(CallScript("instance_number", {kSave}).Int(), saves);
    // Earlier save screens are left in place, so the count equals the saves so far and the newest
    // is at index saves - 1.
    CInstance* screen = Inst(CallScript("instance_find", {kSave, saves - 1}));
    EXPECT_EQ(Var(screen, x).Get().Real(), 88);
    EXPECT_EQ(Var(screen, y).Get().Real(), 0);
    EXPECT_EQ(LayerName(screen), "System");
  }
}

}  // namespace bw::game::places_test
