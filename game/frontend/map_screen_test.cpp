// The map screen: what the player knows decides the layers and markers composed at opening;
// markers sit where their kind says (rounded to even, shifted by door side, fixed for room-bound
// kinds, left out in unvisited secret rooms); the hero icon shows where he stood before entering a
// house; the screen fades in six steps, pulses the icon, fades out six steps and gives the pause
// and the hero back when it goes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"

namespace bw::game::map_screen_test {

// The object indexes are written out and must agree with the assets the screen looks up, or it
// would not find the camera and the hero spawned here.
constexpr int oCamera = 43;
constexpr int oTavin = 218;
constexpr int oMap = 221;

BW_VAR(X);
BW_VAR(Y);
BW_VAR(Level);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Owns);
BW_VAR(StandingOnMap);
BW_VAR(StandingOnCompass);
BW_VAR(House_Inside);
BW_VAR(House_OldX);
BW_VAR(House_OldY);
BW_VAR(TavinSpr_MapIcon);
BW_VAR(LargeMapItems);
BW_VAR(MapSurface);
BW_VAR(MapHidden);
BW_VAR(MapInst);
BW_VAR(Paused);
BW_VAR(Map_Sprite_All);
BW_VAR(Map_Sprite_Explored);
BW_VAR(Map_Sprite_Doors_Explored);
BW_VAR(Map_Sprite_Doors_All);
BW_VAR(IsBossLevel);
BW_VAR(DungeonTemplate);
BW_VAR(Rooms);
BW_VAR(RoomIndex_Boss);
BW_VAR(RoomIndex);
BW_VAR(Secret);
BW_VAR(Visited);
BW_VAR(MapX);
BW_VAR(MapY);
BW_VAR(Index);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(Status);
BW_VAR(Location);
BW_VAR(Open);
BW_VAR(Close);
BW_VAR(Alpha);
BW_VAR(TavinAlpha);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

// The answer to every pendant question, whichever pendant is asked for.
bool g_pendant = false;
// Calls of the two hero scripts in order, so a test can check both how often and with what they
// ran.
std::vector<std::string> g_heroCalls;
RValue& PendantCheck(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Value_ResultSetReal(result, g_pendant);
  return result;
}
// Leaves the result as it came, since the screen's Step event does not use it.
RValue& PauseHitFlashing(CInstance*, CInstance*, RValue& result, int, RValue**) {
  g_heroCalls.push_back("Tavin_PauseHitFlashingTimer");
  return result;
}
// Reads the first argument without looking at the count, so it must be called with at least one.
RValue& UpdateHeroState(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  g_heroCalls.push_back("UpdateState(" + test::RecordedArgText(Value(*args[0])) + ")");
  return result;
}

// A small world around one map instance: a camera at (0, 0), a hero, an inventory with nothing
// owned and a hand-made level. Drawing, sound, surface and sprite built-ins are recorded, and the
// tests compare the recorded text.
class MapScreen : public test::ControllerWorld {
 protected:
  void SetUp() override {
    // These two are globals and outlive a test, so each set-up starts them afresh.
    g_pendant = false;
    g_heroCalls.clear();
    // The fakes are registered before the base set-up and LoadGame, so they are in place by the
    // time the game's scripts are loaded.
    test::TestReplacements() = {{"bws_Script_Pendant_Check", &PendantCheck, nullptr},
                                {"bws_Script_Tavin_PauseHitFlashingTimer", &PauseHitFlashing, nullptr},
                                {"bws_Script_UpdateState", &UpdateHeroState, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    // round, abs and dsin are not in this list, so the recorded positions and alphas come from the
    // real arithmetic. The wrapper stops the set-up if the helper fails; a fatal failure inside it
    // would otherwise only end the helper.
    ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins(
        {"audio_play_sound", "surface_exists", "surface_create", "surface_set_target", "surface_reset_target",
         "draw_clear_alpha", "draw_sprite", "draw_sprite_ext", "draw_sprite_stretched", "draw_set_alpha",
         "draw_set_colour", "draw_rectangle", "sprite_create_from_surface", "sprite_delete", "instance_destroy"}));
    // The number 3 then shows up as the surface in recorded calls. surface_exists gets no answer
    // here, and the tests count on Create therefore making a surface.
    test::Recorder().AnswerReal("surface_create", 3);
    // Each new sprite gets the next number: for the first map opened in a test, 901 is the
    // composed map and 902 the hero's icon. The deletion and drawing checks tell them apart by
    // this.
    test::Recorder().answers["sprite_create_from_surface"] = [this](RValue& r, int, RValue*) { Value_ResultSetReal(r, ++sprites_); };
    for (auto [index, name] : {std::pair{oCamera, "oCamera"}, {oTavin, "oTavin"}, {oMap, "oMap"}, {55, "oCrystalSwitch"},
                               {65, "oDoor"}, {134, "oFairy_Health"}, {213, "oKeyBlock"}, {340, "oWarp"}})
      AddObject(index, name);
    // Gives the map object the sprite that the drawing test expects as the frame.
    AddObject(oMap, "oMap")->spriteIndex = 478;
    CInstance* camera = Spawn(oCamera);
    Var(camera, X) = 0;
    Var(camera, Y) = 0;
    // On the map this place is 100 / 8 = 12.5 across and 200 / 8 + 12 = 37 down.
    hero_ = Spawn(oTavin, 100, 200);
    Var(hero_, StandingOnMap) = false;
    Var(hero_, StandingOnCompass) = false;
    Var(hero_, House_Inside) = false;
    Glob(TavinSpr_MapIcon) = 77;
    Glob(MapSurface) = -1;
    Glob(MapHidden) = false;
    Value items;
    // Enough records to reach the highest class asked for, 28. Each has its own struct and array,
    // so owning one item does not mark another as owned.
    for (int c = 0; c < 51; ++c) {
      Value record = Struct();
      Field(record, Owns) = Array({false});
      items.Set(c, record);
    }
    Value inventory = Struct();
    Field(inventory, ItemData) = items;
    Glob(Inventory) = inventory;
    Glob(Level) = MakeLevel();
    Glob(LargeMapItems) = CallScriptAs(nullptr, "ds_list_create");
  }
  // Undoes the set-up: the real built-ins come back before the world is taken down, and the script
  // fakes are dropped last.
  void TearDown() override {
    test::RestoreBuiltins();
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  // A secret of -1 makes an ordinary room; with another number the room hides its objects until
  // visited.
  static Value Room(int secret, bool visited, int mapX, int mapY) {
    Value r = Struct();
    Field(r, Secret) = secret;
    Field(r, Visited) = visited;
    Field(r, MapX) = mapX;
    Field(r, MapY) = mapY;
    return r;
  }
  static Value MakeLevel() {
    Value level = Struct();
    // The four layers get different numbers so that each can be recognised in the recorded
    // draw_sprite calls.
    Field(level, Map_Sprite_All) = 11;
    Field(level, Map_Sprite_Explored) = 12;
    Field(level, Map_Sprite_Doors_Explored) = 13;
    Field(level, Map_Sprite_Doors_All) = 14;
    Field(level, IsBossLevel) = true;
    Field(level, RoomIndex_Boss) = 1;
    Value boss = Struct();
    // Divided by 8 and offset by (9, 8), this puts the boss marker at (41, 72).
    Field(boss, x) = 256;
    Field(boss, y) = 512;
    Value layout = Struct();
    // The boss room is entry 1 here, matching RoomIndex_Boss; entry 0 only fills the place before
    // it.
    Field(layout, Rooms) = Array({Struct(), boss});
    Field(level, DungeonTemplate) = layout;
    // Room 0 is ordinary and visited, room 1 ordinary but not visited and placed at (32, 64), room
    // 2 secret and not visited. Between them they cover both sides of the test that leaves objects
    // out.
    Field(level, Rooms) = Array({Room(-1, true, 0, 0), Room(-1, false, 32, 64), Room(2, false, 64, 0)});
    Field(level, Index) = 1;
    Field(level, SwitchBlock_ActiveColor) = 1;
    return level;
  }
  // An object listed for the map, in room `room`.
  CInstance* List(int object, float px, float py, int room) {
    CInstance* inst = Spawn(object, px, py);
    Var(inst, RoomIndex) = room;
    CallScriptAs(nullptr, "ds_list_add", {Glob(LargeMapItems).Get(), Value(double(inst->id))});
    return inst;
  }
  CInstance* Door(float px, float py, int status, const char* side) {
    CInstance* door = List(65, px, py, 0);
    Var(door, Status) = status;
    Var(door, Location) = side;
    return door;
  }
  // Runs the Create event by name and checks that it reports no error. It uses EXPECT because a
  // fatal ASSERT cannot stand in a function that returns a value.
  CInstance* OpenMap() {
    CInstance* map = Spawn(oMap);
    EXPECT_EQ(RunEvent("bws_Object_oMap_Create_0", map), "");
    return map;
  }
  // Changes the record inside the shared inventory, so the item stays owned until a test takes it
  // away again.
  void Give(int cls) { Field(Field(Glob(Inventory).Get(), ItemData).Get()[cls], Owns)[0] = true; }
  CInstance* hero_ = nullptr;
  int sprites_ = 900;
};

TEST_F(MapScreen, WhatThePlayerKnowsDecidesTheLayersAndMarkers) {
  Door(20, 28, 2, "Left");    // 2.5 and 3.5 round to even: (2, 4), then one right and two down
  Door(80, 80, 4, "Top");     // two right, one down
  Door(80, 80, 1, "Right");   // neither locked nor the stairs: no marker
  List(213, 16, 16, 0);       // key block: one right
  List(340, 80, 80, 2);       // in a secret room not visited: left out
  List(134, 0, 0, 1);         // fairy: fixed in its room, visited or not
  List(55, 40, 40, 0);        // crystal: the active colour as its frame
  List(oCamera, 8, 8, 0);     // a kind without a marker
  // The boss marker comes first because it is drawn before the list is walked; the rest follow the
  // listing order. The crystal at (40, 40) gives (5, 5), then four down, and the fairy takes its
  // room's (32, 64) plus seven each way.
  const std::vector<std::string> markers = {
      "draw_sprite(482, 0, 41, 72)", "draw_sprite(488, 0, 3, 6)", "draw_sprite(484, 0, 12, 11)",
      "draw_sprite(488, 0, 3, 2)",   "draw_sprite(485, 0, 39, 71)", "draw_sprite(483, 1, 5, 9)"};
  const struct {
    const char* what;
    bool map, compass, pendant, onMap, onCompass;
    std::vector<std::string> layers;
    bool marked;
  } cases[] = {
      {"nothing", false, false, false, false, false, {"draw_sprite(12, 0, 0, 0)"}, false},
      {"compass", false, true, false, false, false, {"draw_sprite(12, 0, 0, 0)", "draw_sprite(13, 0, 0, 0)"}, true},
      {"map", true, false, false, false, false, {"draw_sprite(11, 0, 0, 0)", "draw_sprite(12, 0, 0, 0)"}, false},
      {"pendant", false, false, true, false, false,
       {"draw_sprite(11, 0, 0, 0)", "draw_sprite(12, 0, 0, 0)", "draw_sprite(13, 0, 0, 0)", "draw_sprite(14, 0, 0, 0)"}, true},
      {"standing on both", false, false, false, true, true,
       {"draw_sprite(11, 0, 0, 0)", "draw_sprite(12, 0, 0, 0)", "draw_sprite(13, 0, 0, 0)", "draw_sprite(14, 0, 0, 0)"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one world, so the calls recorded so far, and below the items owned, are
    // cleared before each opening.
    test::Recorder().calls.clear();
    Glob(Inventory) = Glob(Inventory).Get();
    for (int cls : {10, 28}) Field(Field(Glob(Inventory).Get(), ItemData).Get()[cls], Owns)[0] = false;
    if (c.map) Give(28);
    if (c.compass) Give(10);
    g_pendant = c.pendant;
    Var(hero_, StandingOnMap) = c.onMap;
    Var(hero_, StandingOnCompass) = c.onCompass;
    OpenMap();
    std::vector<std::string> expected = c.layers;
    if (c.marked) expected.insert(expected.end(), markers.begin(), markers.end());
    // The hero's icon is the last sprite drawn in every case, whatever the player knows.
    expected.push_back("draw_sprite(77, 0, 12.5, 37)");
    EXPECT_EQ(test::Recorder().Of("draw_sprite"), expected);
  }
}

TEST_F(MapScreen, TheHeroInsideAHouseIsMarkedWhereHeEnteredIt) {
  // The hero still stands at (100, 200), which would give (12.5, 37). The stored (64, 32) gives 64
  // / 8 = 8 and 32 / 8 + 12 = 16 instead, so the check shows which of the two was used.
  Var(hero_, House_Inside) = true;
  Var(hero_, House_OldX) = 64;
  Var(hero_, House_OldY) = 32;
  OpenMap();
  EXPECT_EQ(test::Recorder().Of("draw_sprite").back(), "draw_sprite(77, 0, 8, 16)");
  // Both sprites are cut from the same surface, number 3, over its full size, with both flags off
  // and the origin at the corner.
  EXPECT_EQ(test::Recorder().Of("sprite_create_from_surface"),
            (std::vector<std::string>(2, "sprite_create_from_surface(3, 0, 0, 256, 256, 0, 0, 0, 0)")));
}

TEST_F(MapScreen, FadesInPulsesFadesOutAndGivesThePauseAndTheHeroBack) {
  CInstance* map = OpenMap();
  EXPECT_TRUE(Glob(Paused).Truthy());
  EXPECT_EQ(test::Recorder().Of("audio_play_sound"), std::vector<std::string>{"audio_play_sound(121, 1, 0)"});
  EXPECT_EQ(test::Recorder().Of("surface_create"), std::vector<std::string>{"surface_create(256, 256)"});
  // Five steps bring the alpha to 0.9, so the map still counts as opening; the sixth completes it.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(RunEvent("bws_Object_oMap_Step_0", map), "");
  EXPECT_TRUE(Var(map, Open).Truthy());
  ASSERT_EQ(RunEvent("bws_Object_oMap_Step_0", map), "");
  EXPECT_FALSE(Var(map, Open).Truthy());
  EXPECT_EQ(Var(map, Alpha).Real(), 1);
  EXPECT_EQ(Var(map, TavinAlpha).Real(), 0) << "the icon is still during the fade-in";
  ASSERT_EQ(RunEvent("bws_Object_oMap_Step_0", map), "");
  EXPECT_EQ(Var(map, TavinAlpha).Real(), 3);
  // One call for each of the seven steps, during the fade-in as well as after it.
  EXPECT_EQ(g_heroCalls, std::vector<std::string>(7, "Tavin_PauseHitFlashingTimer"));

  // Set by hand here, in place of the game controller that asks for the closing.
  Var(map, Close) = true;
  // After five steps about 0.1 of the alpha is left, so nothing may be destroyed yet.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(RunEvent("bws_Object_oMap_Step_2", map), "");
  EXPECT_TRUE(test::Recorder().Of("instance_destroy").empty());
  ASSERT_EQ(RunEvent("bws_Object_oMap_Step_2", map), "");
  EXPECT_EQ(test::Recorder().Of("instance_destroy").size(), 1u);
  // Given some other value first, so that the later check shows the Destroy event really reset it.
  Glob(MapInst) = 5;
  // instance_destroy is only recorded in this world, so the Destroy event has to be run by hand.
  ASSERT_EQ(RunEvent("bws_Object_oMap_Destroy_0", map), "");
  EXPECT_EQ(test::Recorder().Of("sprite_delete"),
            (std::vector<std::string>{"sprite_delete(901)", "sprite_delete(902)"}));
  // -4 is the runner's noone.
  EXPECT_EQ(Glob(MapInst).Real(), -4);
  EXPECT_FALSE(Glob(Paused).Truthy());
  EXPECT_EQ(g_heroCalls.back(), "UpdateState(1)");
  // The work surface is kept for the next opening.
  test::Recorder().calls.clear();
  // Now the surface is reported as present, so a second opening must not make another.
  test::Recorder().AnswerReal("surface_exists", 1);
  OpenMap();
  EXPECT_TRUE(test::Recorder().Of("surface_create").empty());
}

TEST_F(MapScreen, AHiddenMapShowsOnlyTheDimmedViewAndTheFrame) {
  CInstance* map = OpenMap();
  // The fades are skipped by setting the values directly. At 90 degrees the sine is 1, so the icon
  // is expected at full alpha.
  Var(map, Alpha) = 1;
  Var(map, TavinAlpha) = 90;
  for (bool hidden : {true, false}) {
    SCOPED_TRACE(hidden);
    test::Recorder().calls.clear();
    Glob(MapHidden) = hidden;
    ASSERT_EQ(RunEvent("bws_Object_oMap_Draw_0", map), "");
    // The dimming alpha is 1 / 2.2. The final comparison takes the whole record in order, so an
    // extra or misplaced call fails as well.
    std::vector<std::string> draws = {"draw_set_alpha(0.4545454545)", "draw_set_colour(0)", "draw_rectangle(0, 0, 255, 223, 0)",
                                      "draw_set_alpha(1)", "draw_set_colour(16777215)",
                                      "draw_sprite_stretched(478, 0, 26, 10, 204, 204)"};
    if (!hidden) {
      // The frame at (26, 10) puts both pictures six pixels further in, at (32, 16).
      draws.push_back("draw_sprite_ext(901, 0, 32, 16, 0.75, 0.75, 0, 16777215, 1)");
      draws.push_back("draw_sprite_ext(902, 0, 32, 16, 0.75, 0.75, 0, 16777215, 1)");
    }
    // Expected whether the map is hidden or not, since either way out must restore the alpha.
    draws.push_back("draw_set_alpha(1)");
    EXPECT_EQ(test::Recorder().calls, draws);
  }
}

}  // namespace bw::game::map_screen_test
