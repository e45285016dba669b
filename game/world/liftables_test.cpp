// Liftables as the hero and the room drive them: each request in `State` consumed once in the
// object's own step, the flight under gravity with its two bounces and its one wall rebound, the
// pot's break with its crash and contents, explosions, room exits and the carried light, and the
// pots the level builder places.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/items/items_test_world.h"

namespace bw::game::liftables_test {

BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(Bounces);
BW_VAR(vz_Init);
BW_VAR(DestroyedByProjectile);
BW_VAR(ContentsObj);
BW_VAR(WallObj);
BW_VAR(Position);
BW_VAR(BlockItems);
BW_VAR(Facing);
BW_VAR(ItemHolding);
BW_VAR(Paused);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(LightStrength);
BW_VAR(LightR);
BW_VAR(LightG);
BW_VAR(LightB);
BW_VAR(Rooms);
BW_VAR(Map_RoomIndex);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(DestroyedByExitRoom);
BW_VAR(DestroyOnContact);
BW_VAR(Hidden);
BW_VAR(PaletteIndex);
BW_VAR(CrashSoundID);
BW_VAR(Xmas);
BW_VAR(Switch_Add);
BW_VAR(Switch);
BW_VAR_AS(SwitchInst, "Inst");
BW_VAR(Action);
BW_VAR(PotStyle);
BW_VAR(InSection);
BW_VAR(BlockTavin);
BW_VAR(BlockProjectiles);
BW_VAR(W);
BW_VAR(H);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(GID);
BW_VAR(Palette);
BW_VAR(TowerObj);
BW_VAR(Section_ID);
BW_VAR(StarActive);
BW_VAR(DungeonTemplate);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);

using test::items_world::Type;

constexpr int32_t kLiftable = 241;
constexpr int32_t kShatter = 256;
constexpr int32_t kFloorSwitch = 141;
constexpr int32_t kStopwatchItem = 207;
constexpr int32_t kTowerPattern = 138;
constexpr int32_t kFairyItem = 173;

// Adds the liftable objects and a two-room level to the items world. The tests write a request
// into State, run one event at a time, and read the result back from the instance variables.
class Liftables : public test::ItemsWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override {
    std::vector<std::string> scripts = ItemsWorld::GlobalScripts();
    scripts.push_back("__PickupObj");
    scripts.push_back("__Pots");
    return scripts;
  }
  std::vector<TestObject> ExtraObjects() const override {
    std::vector<TestObject> objects = ItemsWorld::ExtraObjects();
    // The fourth field is the parent and the last one the events, as type and number: {3, 0} is
    // the step, {3, 2} the end step. A pot has no step of its own, so its flight comes from this
    // parent.
    objects.push_back({kLiftable, "oPickupObj", kWallSprite, -1, {{0, 0}, {2, 11}, {3, 0}}});
    objects.push_back({kPot, "oPot", kWallSprite, kLiftable, {{0, 0}, {3, 2}}});
    objects.push_back({kShatter, "oPotExplosion", -1, asset::oEffects, {{0, 0}}});
    objects.push_back({kFloorSwitch, "oFloorSwitch", -1, -1, {}});
    objects.push_back({asset::oBush, "oBush", kWallSprite, kLiftable, {{0, 0}, {3, 2}}});
    objects.push_back({asset::oBush_Destroy, "oBush_Destroy", -1, -1, {{0, 0}}});
    objects.push_back({asset::oGem, "oGem", kWallSprite, kLiftable, {{0, 0}, {3, 0}}});
    objects.push_back({asset::oGemPondWater, "oGemPondWater", kWallSprite, -1, {{0, 0}}});
    objects.push_back({asset::oOrb, "oOrb", kWallSprite, kLiftable, {{0, 0}, {3, 2}}});
    objects.push_back({kTowerPattern, "oFireIceTower", -1, -1, {}});
    objects.push_back({asset::oPoofLarge, "oPoofLarge", -1, -1, {}});
    return objects;
  }
  void SetUp() override {
    // The base must run first: the level, the layers and the script globals used below come from
    // it.
    ItemsWorld::SetUp();
    // Two rooms side by side, 256 pixels each, with empty light tables; a lower floor under both.
    const Value level = Glob(test::items_world::Level).Get();
    Value rooms = Array({});
    for (int r = 0; r < 2; ++r) {
      const Value room = Struct();
      // Each room gets its own arrays, so a light written in one room cannot show up in the other.
      // 144 entries hold 48 lights of three values.
      Field(room, Lights_Pos) = Zeros(144);
      Field(room, Lights_RGB) = Zeros(144);
      Field(room, Lights_RGBOld) = Zeros(144);
      Field(room, Lights_UnusedIndexes) = Array({});
      // Index 0 counts as taken here, so the first light made in a room gets index 1.
      Field(room, Lights_LastIndex) = 0;
      const Value record = Struct();
      Field(record, Type) = 0;
      Field(record, SwitchInst) = -4;
      Field(record, Action) = 3;
      Field(room, Switch) = record;
      rooms.Set(r, room);
    }
    Field(level, Rooms) = rooms;
    // Both rooms in section 0 of the floor's template: the enemy rule for a stop watch reads it.
    const Value dungeonTemplate = Struct();
    Value templateRooms = Array({});
    for (int r = 0; r < 2; ++r) {
      const Value room = Struct();
      Field(room, Section_ID) = 0;
      templateRooms.Set(r, room);
    }
    Field(dungeonTemplate, Rooms) = templateRooms;
    Field(level, DungeonTemplate) = dungeonTemplate;
    Value grid;
    // Writing row 7 first gives the outer array its full length at once. In each row column 0 is
    // room 0 and columns 1 to 7 are room 1, with a column 256 pixels wide: x 250 lies in room 0
    // and x 260 in room 1.
    for (int row = 7; row >= 0; --row) grid.Set(row, Array({0, 1, 1, 1, 1, 1, 1, 1}));
    Field(level, Map_RoomIndex) = grid;
    Field(level, PotStyle) = 1;
    Glob(Paused) = false;
    SetGlobal("LayerID_ObjsHighest", CallScript("layer_get_id", {"ObjsHighest"}));
    Glob(CrashSoundID) = 0;
    Glob(Xmas) = false;
    Glob(Switch_Add) = false;
    CallScript("ClearTileBlock", {Global("TMID_Floor_Lower"), 0, 0, 64, 32, 1});
    hero_ = Spawn(asset::oTavin, 100, 100, layers_[0]);
    Var(hero_, StarActive) = false;
    Var(hero_, test::items_world::FloorLevel) = 0;
    // Facing 4 throws toward positive x, which the tests that do not set a direction rely on.
    Var(hero_, Facing) = 4;
    Var(hero_, test::items_world::State) = 0;
    Var(hero_, ItemHolding) = -4;
    builder_ = Spawn(asset::oHUD, 0, 0, layers_[0]);
  }
  static Value Room(int r) { return Field(Glob(test::items_world::Level).Get(), Rooms)[r].Get(); }
  // A liftable of the object made as the game makes it, on the lower floor.
  static CInstance* Make(int32_t object, double px, double py) {
    // The floor goes in through the creation struct, so the Create event can already read it.
    const Value values = Struct();
    Field(values, test::items_world::FloorLevel) = 0;
    return Inst(CallScript("instance_create_layer", {px, py, "Objs_Lower", object, values}));
  }
  // Pots are placed by the level builder, whose instance keeps the last blocker made.
  Value PotCreate(std::vector<Value> args) { return CallScriptAs(builder_, "Pot_Create", std::move(args)); }
  // Calls the parent's step directly, without dispatch, so an end step such as the pot's break
  // does not run until a test asks for it. The result is the error text, and an empty string means
  // success.
  static std::string Step(CInstance* o) { return RunEvent("bws_Object_oPickupObj_Step_0", o); }
  // An event dispatched as the runner does (type 3: 0 step, 2 end step), so inherited events climb.
  static std::string Perform(CInstance* o, int type, int number) {
    return CallAsReporting(o, "event_perform", {type, number});
  }
  static double Num(CInstance* o, VariableName& v) { return Var(o, v).Get().Real(); }
  static int64_t StateOf(CInstance* o) { return Var(o, test::items_world::State).Get().Int(); }
  static bool Exists(CInstance* o) { return CallScript("instance_exists", {Value(double(o->id))}).Truthy(); }
  static int Count(int32_t object) { return CallScript("instance_number", {object}).Int(); }
  CInstance* hero_ = nullptr;
  CInstance* builder_ = nullptr;
};

// One step takes the request and the marks count flight steps after it. Height follows 18 + 1.5n -
// 0.0625n(n+1), which gives 26.25 at step 12 and 0 at step 32. The 32 steps at 2.5 cover 80
// pixels; the last 15 cover only 12.5, so the first ground contact cuts the speed to a third.
TEST_F(Liftables, DefaultThrowPeaksBouncesTwiceAndLands) {
  CInstance* o = Make(kLiftable, 100, 100);
  ASSERT_NE(o, nullptr);
  Var(o, test::items_world::State) = 3;
  ASSERT_EQ(Step(o), "");
  EXPECT_EQ(StateOf(o), 4) << "the throw request is taken on the next step";
  EXPECT_EQ(Num(o, test::items_world::z), 18);
  EXPECT_EQ(Num(o, vx), 2.5);
  EXPECT_EQ(Num(o, test::items_world::y_base), 99);
  struct Mark {
    int step;
    double z, dx;
    int64_t state;
  } marks[] = {{12, 26.25, 30, 4}, {32, 0, 80, 4}, {47, 0, 92.5, 6}};
  int step = 0;
  for (const Mark& m : marks) {
    // The step counter carries on from mark to mark, so one flight is checked at three moments
    // rather than three flights.
    while (step < m.step) {
      ASSERT_EQ(Step(o), "");
      ++step;
    }
    EXPECT_NEAR(Num(o, test::items_world::z), m.z, 1e-9) << m.step;
    EXPECT_NEAR(Num(o, x) - 100, m.dx, 1e-3) << m.step;
    EXPECT_EQ(StateOf(o), m.state) << m.step;
  }
  EXPECT_EQ(Num(o, vx), 0);
  EXPECT_EQ(Var(o, layer).Get(), CallScript("layer_get_id", {"Objs_Lower"})) << "back on the objects layer";
  // Landed, it rests: further steps move it no more.
  ASSERT_EQ(Step(o), "");
  EXPECT_NEAR(Num(o, x) - 100, 92.5, 1e-3);
}

// Facing 1 to 4 is up, down, left and right, with y growing downward. The throw sets 2.5 along the
// faced axis and leaves the other speed alone, so facing 4 with vy 0.7 gives (2.5, 0.7).
TEST_F(Liftables, ThrowFollowsFacingAndKeepsTheCrossSpeed) {
  struct Case {
    int facing;
    double vx0, vy0, vx, vy;
  } cases[] = {{1, 0, 0, 0, -2.5}, {2, 0, 0, 0, 2.5}, {3, 0, 0, -2.5, 0}, {4, 0, 0.7, 2.5, 0.7}};
  for (const Case& c : cases) {
    CInstance* o = Make(kLiftable, 100, 100);
    Var(hero_, Facing) = c.facing;
    Var(o, vx) = c.vx0;
    Var(o, vy) = c.vy0;
    Var(o, test::items_world::State) = 3;
    ASSERT_EQ(Step(o), "");
    EXPECT_EQ(Num(o, vx), c.vx) << c.facing;
    EXPECT_EQ(Num(o, vy), c.vy) << c.facing;
    // The step that takes the request only sets the speeds; the ground position first moves on
    // this one. Facing up gives 99 - 2.5 = 96.5.
    ASSERT_EQ(Step(o), "");
    EXPECT_NEAR(Num(o, test::items_world::y_base), 99 + c.vy, 1e-9) << "the ground moves, not only the height";
    CallScript("instance_destroy", {Value(double(o->id))});
  }
}

// Position decides what the wall does to the speed. The expected 0.31623 and 1.26491 equal 0.2 and
// 0.8 times the square root of 2.5, position 0 multiplies both speeds by -0.25, and position 5
// changes nothing.
TEST_F(Liftables, OneWallRebound) {
  struct Case {
    int position;
    double vx0, vy0, vx, vy;
  } cases[] = {{4, 2.5, 0, -0.31623, 0}, {3, 2.5, 0, 1.26491, 0}, {0, 2.5, 1, -0.625, -0.25},
               {6, 2.5, 0, 1.26491, 1.26491}, {5, 2.5, 1, 2.5, 1}};
  for (const Case& c : cases) {
    CInstance* o = Make(kLiftable, 100, 100);
    // The flight starts in state 4 without the throw step. At height 10 with almost no vertical
    // speed it stays clear of the ground for both steps, so only the wall can alter vx and vy.
    Var(o, test::items_world::State) = 4;
    Var(o, test::items_world::z) = 10;
    Var(o, vz) = 0.125;
    Var(o, vx) = c.vx0;
    Var(o, vy) = c.vy0;
    Var(o, test::items_world::FloorLevel) = 0;
    CInstance* wall = Make(asset::oWall, 100, 96);
    Var(wall, image_xscale) = 4;
    Var(wall, image_yscale) = 2;
    Var(wall, test::items_world::FloorLevel) = 0;
    Var(wall, Position) = c.position;
    ASSERT_EQ(Step(o), "");
    EXPECT_NEAR(Num(o, vx), c.vx, 1e-5) << c.position;
    EXPECT_NEAR(Num(o, vy), c.vy, 1e-5) << c.position;
    // A second blocker in the same flight leaves the speeds alone.
    const double vxAfter = Num(o, vx), vyAfter = Num(o, vy);
    // Position 4 would turn vx around if another rebound were allowed. The speeds must hold even
    // after position 5, so meeting a wall uses up the rebound although that wall changed nothing.
    Var(wall, Position) = 4;
    ASSERT_EQ(Step(o), "");
    EXPECT_NEAR(Num(o, vx), vxAfter, 1e-9) << c.position;
    EXPECT_NEAR(Num(o, vy), vyAfter, 1e-9) << c.position;
    CallScript("instance_destroy", {Value(double(o->id))});
    CallScript("instance_destroy", {Value(double(wall->id))});
  }
}

// Follows a lift from request to carried, then calls the reveal a second time. The blocker and the
// contents must each be dealt with in the single step that takes the request.
TEST_F(Liftables, LiftingRevealsOnceAndStopWatchOnlyWhenAllowed) {
  CInstance* o = Make(kLiftable, 100, 100);
  CInstance* wall = Make(asset::oWall, 96, 96);
  Var(o, WallObj) = Value(double(wall->id));
  // Any class other than 43, the stop watch, spawns as it stands, so exactly one new item is
  // expected.
  Var(o, ContentsObj) = 40;
  const int items = Count(asset::oItem);
  Var(o, test::items_world::State) = 1;
  ASSERT_EQ(Step(o), "");
  EXPECT_EQ(StateOf(o), 2);
  EXPECT_FALSE(Exists(wall));
  EXPECT_EQ(Count(asset::oItem), items + 1);
  EXPECT_EQ(Num(o, ContentsObj), -1);
  EXPECT_EQ(Var(o, layer).Get(), CallScript("layer_get_id", {"ObjsHigher_Lower"}));
  // Carried, further steps and a second reveal bring nothing more out.
  ASSERT_EQ(Step(o), "");
  CallScriptAs(o, "PickupObj_RevealContents");
  EXPECT_EQ(StateOf(o), 2);
  EXPECT_EQ(Count(asset::oItem), items + 1);
  // A stop watch under a pot while none may appear (no enemy in the room fit for it) becomes
  // another pot item.
  CInstance* p = Make(kLiftable, 60, 60);
  Var(p, ContentsObj) = 43;
  CallScriptAs(p, "PickupObj_RevealContents");
  // The replacement is drawn at random, so the test checks that the contents were used up and that
  // no stop watch appeared, not which item came out.
  EXPECT_EQ(Num(p, ContentsObj), -1);
  EXPECT_EQ(Count(kStopwatchItem), 0);
}

TEST_F(Liftables, PausedGameFreezesTheRequest) {
  CInstance* o = Make(kLiftable, 100, 100);
  Var(o, test::items_world::State) = 3;
  Glob(Paused) = true;
  ASSERT_EQ(Step(o), "");
  // The request must survive the pause instead of being dropped, so that the throw still happens
  // once the game runs again. SetUp clears Paused for the next test.
  EXPECT_EQ(StateOf(o), 3);
  EXPECT_EQ(Num(o, x), 100);
}

TEST_F(Liftables, ThrownPotBreaksOnContactAndShowsItsContents) {
  // The arguments are the room, the x and y of the cell's corner and the contents; an optional
  // fifth sets InSection.
  const Value pot = PotCreate({0, 96, 96, 40});
  CInstance* p = Inst(pot);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Num(p, vz_Init), 0.5);
  CInstance* wall = Inst(Var(p, WallObj).Get());
  ASSERT_NE(wall, nullptr);
  Var(p, test::items_world::State) = 1;
  ASSERT_EQ(Step(p), "");
  EXPECT_FALSE(Exists(wall)) << "lifting frees the pot's cell";
  // Counted after the lift, when the contents are already out, so the break later on must leave
  // this number unchanged.
  const int items = Count(asset::oItem);
  Var(p, test::items_world::State) = 3;
  int steps = 0;
  // The cap of 200 turns a pot that never breaks into a failed assertion below instead of an
  // endless loop.
  while (StateOf(p) != 5 && steps < 200) {
    ASSERT_EQ(Step(p), "");
    ++steps;
  }
  ASSERT_EQ(StateOf(p), 5);
  // z = 18 + 0.5n - 0.05n(n+1) reaches the ground exactly on flight step 24, after the throw step.
  EXPECT_EQ(steps, 1 + 24);
  const double xAt = Num(p, x);
  ASSERT_EQ(Step(p), "");
  EXPECT_EQ(Num(p, x), xAt) << "the parent does nothing in state 5";
  const int shatters = Count(kShatter);
  // The pot's own end step does the breaking: it makes the shatter and removes the pot, while the
  // parent's step only brought it to state 5.
  ASSERT_EQ(RunEvent("bws_Object_oPot_Step_2", p), "");
  EXPECT_EQ(Count(kShatter), shatters + 1);
  EXPECT_EQ(Count(asset::oItem), items) << "the contents came out when it was lifted";
  EXPECT_EQ(Count(kPot), 0);
}

// The shatter's palette is the pot's style plus one, so style 2 gives 3 and style 0 gives 1. In
// festive mode it is 0 whatever the style.
TEST_F(Liftables, PotBreakShatterPaletteAndOneCrashAtATime) {
  struct Case {
    bool xmas;
    int style, palette;
  } cases[] = {{false, 2, 3}, {false, 0, 1}, {true, 2, 0}};
  for (const Case& c : cases) {
    Glob(Xmas) = c.xmas;
    CInstance* p = Inst(PotCreate({0, 96, 96, 40}));
    Var(p, test::items_world::Index) = c.style;
    // Going straight to state 5 skips the lift, so the contents are still inside and must come out
    // with the break. This is how a pot hit by an explosion ends.
    Var(p, test::items_world::State) = 5;
    const int items = Count(asset::oItem);
    ASSERT_EQ(RunEvent("bws_Object_oPot_Step_2", p), "");
    EXPECT_EQ(Count(asset::oItem), items + 1);
    // Shatters of earlier cases are still alive, so the last index is used to pick the newest.
    const Value shatter = CallScript("instance_find", {kShatter, Count(kShatter) - 1});
    EXPECT_EQ(Field(shatter, PaletteIndex).Get().Real(), c.palette);
    // A pot made at cell y 96 stands at y 108, and its shatter appears 8 pixels above that, at
    // 100.
    EXPECT_EQ(Field(shatter, y).Get().Real(), 108 - 8);
    EXPECT_EQ(Field(shatter, layer).Get(), CallScript("layer_get_id", {"ObjsHigher_Lower"}));
  }
  // Any other state leaves a pot alone.
  CInstance* p = Inst(PotCreate({0, 96, 96, -1}));
  ASSERT_EQ(RunEvent("bws_Object_oPot_Step_2", p), "");
  EXPECT_TRUE(Exists(p));
}

// The first case meets every condition and goes to 5. Each later case spoils just one of them, by
// being carried, flying, hidden or unbreakable, and must keep its state.
TEST_F(Liftables, ExplosionsBreakOnlyRestingVisibleBreakables) {
  struct Case {
    int64_t state;
    bool hidden, breakable;
    int64_t after;
  } cases[] = {{0, false, true, 5}, {2, false, true, 2}, {4, false, true, 4}, {0, true, true, 0}, {0, false, false, 0}};
  const Value list = CallScript("ds_list_create");
  for (const Case& c : cases) {
    CInstance* o = Make(kLiftable, 100, 100);
    Var(o, test::items_world::State) = c.state;
    Var(o, Hidden) = c.hidden;
    Var(o, DestroyedByProjectile) = c.breakable;
    // The search is centred on the object with radius 24, so distance cannot be what spares it.
    // The list still holds the previous case's handle, which the script has to clear.
    CallScript("PickupObj_CheckExplosions", {100, 100, 0, 24, list});
    EXPECT_EQ(StateOf(o), c.after) << c.state << c.hidden << c.breakable;
    CallScript("instance_destroy", {Value(double(o->id))});
  }
  // A ds_list is not garbage collected, so whoever creates it must destroy it.
  CallScript("ds_list_destroy", {list});
}

// From x 254 one step at 2.5 reaches 256.5, which is inside room 1. DestroyedByExitRoom alone
// decides whether the object goes, and class 40 is put inside to show that vanishing is not a
// break.
TEST_F(Liftables, LeavingTheRoomInFlight) {
  for (bool vanish : {true, false}) {
    CInstance* o = Make(kLiftable, 254, 100);
    Var(o, DestroyedByExitRoom) = vanish;
    Var(o, ContentsObj) = 40;
    Var(o, test::items_world::State) = 4;
    Var(o, test::items_world::z) = 10;
    Var(o, vx) = 2.5;
    const int items = Count(asset::oItem);
    ASSERT_EQ(Step(o), "");  // crosses x = 256
    ASSERT_EQ(Step(o), "");
    EXPECT_EQ(Exists(o), !vanish);
    EXPECT_EQ(Count(asset::oItem), items) << "nothing is revealed";
    if (!vanish) {
      // PickupObj_CheckRoomIndex returns at once for an object the hero does not hold, so
      // RoomIndex stays 0 although x is past the border.
      EXPECT_EQ(Num(o, RoomIndex), 0) << "not held: it keeps its room";
    }
  }
}

// Moves a held object across the border and follows its light from one room's tables to the
// other's.
TEST_F(Liftables, CarriedLightMovesIntoTheNewRoom) {
  CInstance* o = Make(kLiftable, 250, 100);
  Var(hero_, ItemHolding) = Value(double(o->id));
  Var(o, LightStrength) = 0.5;
  Var(o, LightR) = 1;
  Var(o, LightG) = 0.5;
  Var(o, LightB) = 0;
  // Made at y 95, five above the object, which is the same offset the room check uses for its
  // lookup and for the new light.
  Var(o, LightIndex) = CallScript("Lighting_CreateLight", {0, 250, 95, 0.5, Array({1, 0.5, 0}), Value()});
  EXPECT_EQ(Num(o, LightIndex), 1);
  Var(o, test::items_world::State) = 2;
  CallScriptAs(o, "PickupObj_CheckRoomIndex");
  EXPECT_EQ(Num(o, RoomIndex), 0) << "same room: nothing moves";
  Var(o, x) = 260;
  // The step of a carried object runs the room check itself, so no direct call is needed this
  // time.
  ASSERT_EQ(Step(o), "");
  EXPECT_EQ(Num(o, RoomIndex), 1);
  EXPECT_EQ(Field(Room(0), Lights_LastIndex).Get().Real(), 0) << "freed in the old room";
  EXPECT_EQ(Field(Room(1), Lights_LastIndex).Get().Real(), 1);
  // The light is number 1 in room 1, so its values are entries 3 to 5: x, y and strength. The
  // strength of 0.5 must come across unchanged.
  EXPECT_EQ(Value(Field(Room(1), Lights_Pos)[3]).Real(), 260);
  EXPECT_EQ(Value(Field(Room(1), Lights_Pos)[5]).Real(), 0.5);
}

// Goes through what placing a pot does to the room: the hidden switch, the contents, the blocker
// and the tiles. The calls depend on their order, because the first pot uses up Switch_Add.
TEST_F(Liftables, PotCreateTilesSwitchAndBlocker) {
  // The first pot of a switch room hides the switch and holds nothing; the next is ordinary.
  Field(Field(Room(0), Switch).Get(), Type) = 2;
  Glob(Switch_Add) = true;
  CInstance* first = Inst(PotCreate({0, 96, 96, 40, true}));
  CInstance* second = Inst(PotCreate({0, 128, 96, 40}));
  const Value record = Field(Room(0), Switch).Get();
  ASSERT_EQ(Count(kFloorSwitch), 1);
  const Value fs = Field(record, SwitchInst).Get();
  // The switch sits at the corner of the cell, (96, 96), while the pot itself stands at (104,
  // 108), which is 8 right and 12 down.
  EXPECT_EQ(Field(fs, x).Get().Real(), 96);
  EXPECT_EQ(Field(fs, Action).Get().Real(), 3);
  EXPECT_EQ(Field(fs, RoomIndex).Get().Real(), 0);
  EXPECT_FALSE(Glob(Switch_Add).Get().Truthy());
  // The 40 passed for this pot is dropped in favour of the switch; the second pot, made after
  // Switch_Add was cleared, keeps its own.
  EXPECT_EQ(Num(first, ContentsObj), -1);
  EXPECT_EQ(Num(second, ContentsObj), 40);
  EXPECT_TRUE(Var(first, InSection).Get().Truthy());
  EXPECT_FALSE(Var(second, InSection).Get().Truthy());
  EXPECT_EQ(Num(first, x), 104);
  EXPECT_EQ(Num(first, y), 108);
  EXPECT_EQ(Num(first, test::items_world::Index), 1) << "the level's pot style";
  const Value wall = Var(first, WallObj).Get();
  // The blocker stops the hero and nothing else, so items and projectiles pass over a standing
  // pot.
  EXPECT_TRUE(Field(wall, BlockTavin).Get().Truthy());
  EXPECT_FALSE(Field(wall, BlockItems).Get().Truthy());
  EXPECT_FALSE(Field(wall, BlockProjectiles).Get().Truthy());
  EXPECT_EQ(Field(wall, image_xscale).Get().Real(), 2);
  // Tiles: column 1 of the water layer, or column 9 of the decoration layer when festive.
  EXPECT_EQ(TileAt("TMID_Water_Lower", 96, 96), 2 * 156 + 1);
  EXPECT_EQ(TileAt("TMID_Water_Lower", 104, 104), 3 * 156 + 2);
  Glob(Xmas) = true;
  CInstance* festive = Inst(PotCreate({0, 160, 96, -1}));
  EXPECT_EQ(TileAt("TMID_Decor_Lower", 160, 96), 2 * 156 + 9);
  // A festive pot ignores the level's style 1 and takes 2 or 3 by chance, so both are accepted.
  const double style = Num(festive, test::items_world::Index);
  EXPECT_TRUE(style == 2 || style == 3) << style;
  // A switch record of another type takes no switch.
  Field(Field(Room(1), Switch).Get(), Type) = 1;
  Glob(Switch_Add) = true;
  Inst(PotCreate({1, 300, 96, 40}));
  // The flag must stay set, because it is cleared only when a switch is really placed.
  EXPECT_TRUE(Glob(Switch_Add).Get().Truthy());
  EXPECT_EQ(Count(kFloorSwitch), 1);
}

// Events go through the dispatcher here because the bush inherits its step from the parent and has
// only the end step itself.
TEST_F(Liftables, BushesBreakOnFirstContactAndLeaveDebris) {
  CInstance* bush = Make(asset::oBush, 100, 100);
  Var(bush, ContentsObj) = 40;
  Var(bush, test::items_world::State) = 3;
  ASSERT_EQ(Perform(bush, 3, 0), "");
  // Starts at 1 because the call above already took the throw request. The loop ends as soon as
  // the bush leaves the flying state.
  int steps = 1;
  while (StateOf(bush) == 4 && steps < 100) {
    ASSERT_EQ(Perform(bush, 3, 0), "");
    ++steps;
  }
  EXPECT_EQ(StateOf(bush), 5) << "it never bounces";
  const int items = Count(asset::oItem);
  ASSERT_EQ(Perform(bush, 3, 2), "");
  EXPECT_EQ(Count(asset::oBush), 0);
  // The bush was thrown without a lift request, so its contents were still inside when it broke.
  EXPECT_EQ(Count(asset::oItem), items + 1);
  ASSERT_EQ(Count(asset::oBush_Destroy), 1);
  const Value debris = CallScript("instance_find", {asset::oBush_Destroy, 0});
  EXPECT_EQ(Field(debris, layer).Get(), CallScript("layer_get_id", {"ObjsHigher_Upper"})) << "whatever its floor";
  EXPECT_EQ(Field(debris, test::items_world::FloorLevel).Get().Real(), 0) << "its own floor from its position";
}

// A gem does not break: it flies and lands like any liftable and is then replaced by an item that
// must carry over Index, From and the floor.
TEST_F(Liftables, LandedGemTurnsBackIntoItsItem) {
  CInstance* gem = Make(asset::oGem, 100, 100);
  Var(gem, test::items_world::Index) = 3;
  Var(gem, test::items_world::From) = 5;
  Var(gem, test::items_world::State) = 3;
  const int items = Count(asset::oItem_Gem);
  int steps = 0;
  while (Exists(gem) && steps < 200) {
    ASSERT_EQ(Perform(gem, 3, 0), "");
    ++steps;
  }
  ASSERT_FALSE(Exists(gem));
  ASSERT_EQ(Count(asset::oItem_Gem), items + 1);
  // Instances are numbered from 0, so the old count is the index of the newly made item.
  const Value item = CallScript("instance_find", {asset::oItem_Gem, items});
  EXPECT_EQ(Field(item, test::items_world::Index).Get().Real(), 3);
  EXPECT_EQ(Field(item, test::items_world::From).Get().Real(), 5);
  EXPECT_EQ(Field(item, test::items_world::FloorLevel).Get().Real(), 0);
  // The item is placed at y_base, which is 99 for an object made at y 100, so no remaining height
  // can shift it.
  EXPECT_EQ(Field(item, y).Get().Real(), 99) << "at the gem's ground position";
  // A pond's rectangle and its look.
  struct Case {
    int gid, palette;
  } ponds[] = {{262, 0}, {314, 1}, {7, 0}};
  for (const Case& c : ponds) {
    const Value values = Struct();
    Field(values, W) = 32;
    Field(values, H) = 16;
    Field(values, GID) = c.gid;
    CInstance* pond = Inst(CallScript("instance_create_layer", {100, 40, "Objs_Lower", asset::oGemPondWater, values}));
    // The far corner is inclusive: 100 + 32 - 1 = 131 and 40 + 16 - 1 = 55. Of the ids tried, 314
    // alone selects palette 1.
    EXPECT_EQ(Num(pond, X2), 131);
    EXPECT_EQ(Num(pond, Y2), 55);
    EXPECT_EQ(Num(pond, Palette), c.palette) << c.gid;
    EXPECT_EQ(CallScript("array_length", {Var(pond, test::items_world::GemsInWater).Get()}).Real(), 10);
  }
}

// Kinds 0 and 1 leave a tower pattern with a different TowerObj, kind 2 releases fairies, and kind
// 3 gives just the burst that every kind makes.
TEST_F(Liftables, BrokenOrbReleasesWhatItsKindHolds) {
  struct Case {
    int kind;
    int towers;
    double towerObj;
    bool fairies;
  } cases[] = {{0, 1, 140, false}, {1, 1, 153, false}, {2, 0, 0, true}, {3, 0, 0, false}};
  for (const Case& c : cases) {
    // What earlier cases released is still in the world, so each case compares against fresh
    // counts.
    const int towers = Count(kTowerPattern), bursts = Count(asset::oPoofLarge), fairies = Count(kFairyItem);
    CInstance* orb = Make(asset::oOrb, 100, 100);
    Var(orb, test::items_world::Index) = c.kind;
    Var(orb, test::items_world::State) = 4;
    ASSERT_EQ(Perform(orb, 3, 2), "");
    EXPECT_TRUE(Exists(orb)) << "flying, it is not touched";
    // The same orb is used again, which shows that the state, and not the end step as such,
    // triggers the break.
    Var(orb, test::items_world::State) = 5;
    ASSERT_EQ(Perform(orb, 3, 2), "");
    EXPECT_FALSE(Exists(orb));
    EXPECT_EQ(Count(kTowerPattern), towers + c.towers) << c.kind;
    EXPECT_EQ(Count(asset::oPoofLarge), bursts + 1) << c.kind;
    if (c.towers > 0) {
      // The count before the break is the index of the new tower. It stands 5 pixels above the
      // orb, at y 95.
      const Value tower = CallScript("instance_find", {kTowerPattern, towers});
      EXPECT_EQ(Field(tower, TowerObj).Get().Real(), c.towerObj);
      EXPECT_EQ(Field(tower, y).Get().Real(), 95);
      EXPECT_EQ(Field(tower, layer).Get(), CallScript("layer_get_id", {"ObjsHighest"}));
    }
    const int released = Count(kFairyItem) - fairies;
    if (c.fairies) {
      // The number of fairies is drawn at random from these four values, so the exact count cannot
      // be fixed.
      EXPECT_TRUE(released == 1 || released == 2 || released == 8 || released == 25) << released;
      const Value fairy = CallScript("instance_find", {kFairyItem, fairies});
      // Fairies start 4 pixels left of the orb, at 96 for an orb at 100.
      EXPECT_EQ(Field(fairy, x).Get().Real(), 96);
      EXPECT_EQ(Field(fairy, layer).Get(), CallScript("layer_get_id", {"Objs_Lower"})) << "the orb's own layer";
    } else {
      EXPECT_EQ(released, 0) << c.kind;
    }
  }
}

}  // namespace bw::game::liftables_test
