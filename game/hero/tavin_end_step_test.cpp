// The hero's End Step: the stairs descent builds the next level, or first the save level before
// levels 4, 6, 8, 10 and 12, in the frame the Step event ends the going-down animation; he stands
// at the entrance door with its decoration tiles written; a warp ends with the mosaic; and his
// own light follows his lamp, the room and the star.

#include "tests/fixtures/game/hero/hero_object_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::tavin_end_step_test {
namespace {

using namespace hero_test;

// Drives the hero's step events in a test world and checks what they leave behind: his variables,
// the globals and the log of recorded calls. The tests set level, flags and instances by hand, run
// an event and pick the calls of interest out of the log by name. Table tests run their cases in
// one world, so what a case leaves can reach the next, and two of the loops empty the log at their
// end for that reason. Expected rows, heights and light values are written as plain numbers, so a
// changed formula shows up here.
BW_VAR(InitNewDungeon);
BW_VAR(DescendingPhase);
BW_VAR(Entrance);
BW_VAR(FloorLevel);
BW_VAR(Location);
BW_VAR(Warp_Engage);
BW_VAR(TavinSpr_Descending_Bottom2);
BW_VAR(TavinSpr_Descending_Top2);
BW_VAR(Lighting);
BW_VAR(StarLightIndex);
BW_VAR(House_Leaving);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

class TavinEndStep : public HeroWorld {
 protected:
  void SetUp() override {
    HeroWorld::SetUp();
    // The two ids only have to differ, so that the entrance test can tell which arrival sprite was
    // chosen: 501 for StartDir 1, 502 otherwise.
    Glob(TavinSpr_Descending_Bottom2) = 501;
    Glob(TavinSpr_Descending_Top2) = 502;
  }
  static Value RunScriptResult(const char* name, int arg) { return CallScript(name, {arg}); }
  std::string EndStep(CInstance* hero) { return RunEvent("bws_Object_oTavin_Step_2", hero); }
  // The calls named `name`, with their arguments.
  static std::vector<std::vector<Value>> ArgsOf(const char* name) {
    std::vector<std::vector<Value>> out;
    // Calls and CallArgs run in parallel, entry i of one belonging to entry i of the other, so
    // they must be cleared together or the arguments pair with the wrong names.
    for (size_t i = 0; i < Calls().size(); ++i)
      if (Calls()[i] == name) out.push_back(CallArgs()[i]);
    return out;
  }
};

TEST_F(TavinEndStep, TheStairsBuildTheNextLevelOrTheSaveLevelFirst) {
  struct Case {
    int from;
    bool onSaveLevel;
    const char* build;
    int index;
    bool saveLevel;
  };
  // From 3 with the flag off, level 4 has a save level before it, so that is built and the number
  // stays 3. From 3 with the flag on, the save level is already behind him, so level 4 is built
  // and the flag drops. Level 5 has none before it, so 4 leads straight to 5.
  for (const Case& c : {Case{3, false, "Dungeon_InitSaveLevel 3", 3, true}, Case{3, true, "Dungeon_InitLevel 4", 4, false},
                        Case{4, false, "Dungeon_InitLevel 5", 5, false}, Case{11, false, "Dungeon_InitSaveLevel 11", 11, true},
                        Case{12, true, "Dungeon_InitLevel 13", 13, false}, Case{0, false, "Dungeon_InitLevel 1", 1, false}}) {
    SCOPED_TRACE(c.build);
    SetLevel(c.from);
    Glob(SaveLevel) = c.onSaveLevel;
    CInstance* hero = MakeHero();
    Var(hero, InitNewDungeon) = true;
    // The arrival sets alarm 9 only in phase 2, so the last check of the loop depends on this
    // value.
    Var(hero, DescendingPhase) = 2;
    ASSERT_EQ(EndStep(hero), "");
    const auto init = ArgsOf("Dungeon_InitLevel"), save = ArgsOf("Dungeon_InitSaveLevel");
    // An arrival makes one build, never both; this also makes reading save[0] safe when init is
    // empty.
    ASSERT_EQ(init.size() + save.size(), 1u);
    const std::string made = init.empty() ? "Dungeon_InitSaveLevel " + std::to_string(save[0][0].Int())
                                          : "Dungeon_InitLevel " + std::to_string(init[0][0].Int());
    EXPECT_EQ(made, c.build);
    EXPECT_EQ(Field(Value(Glob(Level)), Index).Real(), c.index);
    EXPECT_EQ(Value(Glob(SaveLevel)).Truthy(), c.saveLevel);
    EXPECT_FALSE(Var(hero, InitNewDungeon).Truthy());
    EXPECT_EQ(Value(Var(hero, alarm)[9]).Real(), 4);  // the stairs sound
  }
}

TEST_F(TavinEndStep, TheDescentBuildsInTheFrameItsAnimationEndsAndHeWalksIn) {
  // Level 3 has no save level before it, so a single Dungeon_InitLevel call is expected.
  SetLevel(2);
  CInstance* hero = MakeHero();
  Var(hero, State) = 24;
  Var(hero, DescendingPhase) = 1;
  Var(hero, image_index) = 6;  // past the going-down animation's last frame
  ASSERT_EQ(RunEvent("bws_Object_oTavin_Step_0", hero), "");
  EXPECT_TRUE(Var(hero, InitNewDungeon).Truthy());
  // The Step event only raises the flag; the build waits for the End Step of the same frame.
  EXPECT_TRUE(Calls().empty());
  ASSERT_EQ(EndStep(hero), "");
  EXPECT_EQ(ArgsOf("Dungeon_InitLevel").size(), 1u);
  EXPECT_FALSE(Var(hero, InitNewDungeon).Truthy());
  // When the arriving animation has played out he walks in from the side the new level starts on.
  Calls().clear();
  CallArgs().clear();
  ASSERT_EQ(RunEvent("bws_Object_oTavin_Step_0", hero), "");
  const auto walk = ArgsOf("Tavin_SetAutoMove");
  ASSERT_EQ(walk.size(), 1u);
  // He left level 2, so the start side is asked for level 3, and the expected direction and the
  // fourth argument follow from it.
  const double dir = Value(RunScriptResult("Dungeon_StartDir", 3)).Real();
  EXPECT_EQ(walk[0][1].Real(), dir == 1 ? -1 : 1);
  EXPECT_EQ(walk[0][3].Real(), dir == 1 ? 12 : 10);
  EXPECT_EQ(Var(hero, DescendingPhase).Real(), 0);
}

TEST_F(TavinEndStep, TheHeroStandsAtTheEntranceDoorWithItsTilesWritten) {
  struct Block {
    int x, y, column, row, w, h;
  };
  struct Case {
    const char* what;
    int level, startDir;
    const char* location;
    int floor;
    double heroY;
    double sprite;
    std::vector<Block> blocks;
  };
  // The rows come from base = 4 + (level - 1) * 6, which is 10 on level 2 and 76 on level 13. A
  // top door uses base and base + 2, a bottom door base + 2 and base + 4. On level 13 a bottom
  // door takes 70 as its base instead, giving 72 and 74. The hero's height is the door's 300 plus
  // 15 from above or 23 otherwise.
  const Case cases[] = {
      {"top door from above", 2, 1, "Top", 1, 315, 501, {{64, 308, 70, 10, 1, 2}, {88, 308, 71, 10, 1, 2}, {72, 308, 58, 12, 2, 2}}},
      {"bottom door", 2, 2, "Bottom", 0, 323, 502, {{64, 300, 72, 12, 1, 2}, {88, 300, 73, 12, 1, 2}, {72, 300, 60, 14, 2, 2}}},
      {"bottom door on level 13", 13, 2, "Bottom", 1, 323, 502, {{64, 300, 72, 72, 1, 2}, {88, 300, 73, 72, 1, 2}, {72, 300, 60, 74, 2, 2}}},
      {"top door on level 13", 13, 1, "Top", 1, 315, 501, {{64, 308, 70, 76, 1, 2}, {88, 308, 71, 76, 1, 2}, {72, 308, 58, 78, 2, 2}}},
      {"side door: no tiles", 2, 2, "Left", 1, 323, 502, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The level build leaves the new level's record.
    SetLevel(c.level - 1);
    // With the flag already set the arrival skips the save level, so each case reaches c.level
    // whatever its number.
    Glob(SaveLevel) = true;
    CInstance* hero = MakeHero(100, 50);
    CInstance* door = Spawn(oDoor, 64, 300, upper_);
    Var(door, Entrance) = true;
    Var(door, FloorLevel) = c.floor;
    Var(door, Location) = c.location;
    // This door is no entrance. Its Top location would write three more blocks and its y of 600
    // would move the hero, so a missing Entrance test could not go unnoticed.
    CInstance* other = Spawn(oDoor, 500, 600, upper_);
    Var(other, Entrance) = false;
    Var(other, FloorLevel) = 1;
    Var(other, Location) = "Top";
    Field(Value(Glob(Level)), StartDir) = c.startDir;
    Var(hero, InitNewDungeon) = true;
    ASSERT_EQ(EndStep(hero), "");
    EXPECT_EQ(Var(hero, y).Real(), c.heroY);
    EXPECT_EQ(Var(hero, x).Real(), 100);
    EXPECT_EQ(Var(hero, sprite_index).Real(), c.sprite);
    const auto tiles = ArgsOf("DrawTileBlock");
    ASSERT_EQ(tiles.size(), c.blocks.size());
    for (size_t i = 0; i < tiles.size(); ++i) {
      const Block& b = c.blocks[i];
      EXPECT_EQ(tiles[i][0].Real(), c.floor == 1 ? 11 : 12);
      EXPECT_EQ((std::vector<double>{tiles[i][1].Real(), tiles[i][2].Real(), tiles[i][3].Real(), tiles[i][4].Real(),
                                     tiles[i][5].Real(), tiles[i][6].Real()}),
                (std::vector<double>{double(b.x), double(b.y), double(b.column), double(b.row), double(b.w), double(b.h)}));
    }
    Calls().clear();
    CallArgs().clear();
    // The arrival visits every oDoor, so an entrance door left from the last case would write its
    // tiles again. The camera is spawned anew because the room has been emptied.
    Instance_RoomRemoveAllActiveInstances(room_.get());
    camera_ = Spawn(oCamera, 0, 0, upper_);
    Var(camera_, RoomTransition) = 0;
  }
}

TEST_F(TavinEndStep, AWarpEndsOnlyOnceTheMosaicIsOver) {
  CInstance* hero = MakeHero();
  Var(hero, State) = 25;
  Var(hero, Warp_Engage) = true;
  Glob(MosaicDo) = true;
  ASSERT_EQ(EndStep(hero), "");
  EXPECT_EQ(Var(hero, State).Real(), 25);
  // The same hero runs on with only the mosaic changed, so the mosaic alone accounts for the new
  // state.
  Glob(MosaicDo) = false;
  ASSERT_EQ(EndStep(hero), "");
  EXPECT_EQ(Var(hero, State).Real(), 1);
  EXPECT_FALSE(Var(hero, Warp_Engage).Truthy());
}

TEST_F(TavinEndStep, TheLampLightFollowsTheLampTheRoomAndTheStar) {
  struct Case {
    const char* what;
    int lamp;  // the light item's Index: -1 none, 0 candle, 1 oil lamp
    int level, challenge;
    bool hot;
    const char* templateName;
    int state;
    bool leaving;
    bool lighting;
    double strength;  // < 0: any flicker between the lamp's strength and 0.18 above
    double r, g, b;
  };
  // The full lamp colour is 0.6 a channel. Heat makes red 0.6 * 1.25 = 0.75 and halves the others
  // to 0.3; the oil lamp's lower bound there is 0.4 - 0.075 = 0.325, so the row also needs clamp
  // to let the upper bound win. Leaving a house zeroes the strength but keeps the colour.
  const Case cases[] = {
      {"no light item", -1, 1, 0, false, "", 1, false, true, 0, 0, 0, 0},
      {"oil lamp in a hot room", 1, 1, 0, true, "", 1, false, true, -2.2, 0.75, 0.3, 0.3},
      {"level 0 before the darkness challenge", 0, 0, 1, false, "", 1, false, true, 0, 0, 0, 0},
      {"level 0 in the dark", 0, 0, 2, false, "", 1, false, false, -1.4, 0.6, 0.6, 0.6},
      {"arcade room", 1, 1, 0, false, "Arcade", 1, false, true, 0, 0, 0, 0},
      {"candle", 0, 1, 0, false, "", 1, false, false, -1.4, 0.6, 0.6, 0.6},
      {"star power", 0, 1, 0, false, "", 21, false, false, 3, 1.25, 1.25, 0.65},
      {"leaving a house", 0, 1, 0, false, "", 1, true, false, 0, 0.6, 0.6, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetLevel(c.level);
    Field(LevelRoom(), Heat) = c.hot;
    Field(LevelRoom(), TemplateName) = c.templateName;
    Field(Item(24), Index) = c.lamp;
    Glob(ChallengeOptions) = Array({0, 0, 0, c.challenge});
    CInstance* hero = MakeHero();
    Var(hero, State) = c.state;
    Var(hero, StarLightIndex) = 1.5;  // the second star colour
    Var(hero, House_Leaving) = c.leaving;
    ASSERT_EQ(EndStep(hero), "");
    EXPECT_EQ(Var(hero, Lighting).Truthy(), c.lighting);
    // A light that is off makes one call, a light that is on makes two, position first, so the
    // last entry is the strength and colour call either way.
    const auto light = ArgsOf("Lighting_UpdateTavinLight");
    ASSERT_FALSE(light.empty());
    const std::vector<Value>& last = light.back();
    ASSERT_EQ(last.size(), 3u);
    EXPECT_TRUE(last[0].IsUndefined());  // the strength and colour call never moves the light
    if (c.strength >= 0) {
      EXPECT_DOUBLE_EQ(last[1].Real(), c.strength);
    } else {
      // The flicker makes the strength inexact, so -2.2 in the table means 2.2 to 2.38.
      EXPECT_GE(last[1].Real(), -c.strength);
      EXPECT_LE(last[1].Real(), -c.strength + 0.18);
    }
    EXPECT_NEAR(last[2][0].Real(), c.r, 1e-9);
    EXPECT_NEAR(last[2][1].Real(), c.g, 1e-9);
    EXPECT_NEAR(last[2][2].Real(), c.b, 1e-9);
    // A light that is on is first placed 6 pixels above him.
    if (light.size() == 2) {
      EXPECT_EQ(light[0][0][0].Real(), 128);
      EXPECT_EQ(light[0][0][1].Real(), 122);
    }
    // The position check counts two calls, so entries kept from an earlier case would make it skip
    // silently.
    Calls().clear();
    CallArgs().clear();
  }
}

}  // namespace
}  // namespace bw::game::tavin_end_step_test
