// The game controller: the run's flags at its start, a continued game's fade-in, and the game
// menu opening on focus loss only when the hero and the camera allow an overlay.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/hero/hero_test_values.h"
#include "runner/instance/with_iteration.h"

namespace bw::game::o_game_test {

constexpr int oCamera = 43;
constexpr int oDialogueBox = 64;
constexpr int oGame = 143;
constexpr int oInventory = 157;
constexpr int oTavin = 218;
constexpr int oTavin_HitBox = 217;
constexpr int oMap = 221;
constexpr int oMenu_Game = 223;
constexpr int oRender = 267;

BW_VAR(Paused);
BW_VAR(TavinDead);
BW_VAR(GameBeaten);
BW_VAR(Continue);
BW_VAR(ContinueLevel);
BW_VAR(SaveLevel);
BW_VAR(FadeIn);
BW_VAR(ArcadeVP_Show);
BW_VAR(DB_Inst);
BW_VAR(AltTab);
BW_VAR(AltTabPause);
BW_VAR(FadeInRadiusStart);
BW_VAR(State);
BW_VAR(RoomTransition);
// The script behind the render object's FadeIn member, which the controller calls when it
// continues a saved run.
FunctionName fadeInMethod{"oRender_FadeIn"};

// The level builds the controller starts, recorded instead of run (the builds have tests of
// their own and the end-to-end run builds a real floor): "level 0", "save level 3".
std::vector<std::string> g_builds;
// A call without an argument is recorded as -1, so it cannot pass for a build of level 0.
RValue& RecordLevelBuild(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_builds.push_back("level " + std::to_string(argc > 0 ? Value(*args[0]).Int() : -1));
  return result;
}
RValue& RecordSaveLevelBuild(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_builds.push_back("save level " + std::to_string(argc > 0 ? Value(*args[0]).Int() : -1));
  return result;
}

// The saved game's restore and drop, recorded in the same list (the user layer has tests of its
// own): "load save", "drop save".
RValue& RecordLoadGame(CInstance*, CInstance*, RValue& result, int, RValue**) {
  g_builds.push_back("load save");
  return result;
}
RValue& RecordDelSaveData(CInstance*, CInstance*, RValue& result, int, RValue**) {
  g_builds.push_back("drop save");
  return result;
}
RValue& QuietUserCall(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

class GameController : public test::ControllerWorld {
 protected:
  void SetUp() override {
    // The list is a global that outlives the fixture, so what an earlier test or set-up recorded
    // is dropped here.
    g_builds.clear();
    // Assigned rather than appended to, so the replacements do not pile up when a test calls SetUp
    // again.
    test::TestReplacements() = test::HeroCreateQuietCalls();
    test::TestReplacements().push_back({"bws_Script_Dungeon_InitLevel", &RecordLevelBuild, nullptr});
    test::TestReplacements().push_back({"bws_Script_Dungeon_InitSaveLevel", &RecordSaveLevelBuild, nullptr});
    test::TestReplacements().push_back({"bws_Script_User_LoadGame", &RecordLoadGame, nullptr});
    test::TestReplacements().push_back({"bws_Script_User_DelSaveData", &RecordDelSaveData, nullptr});
    test::TestReplacements().push_back({"bws_Script_User_UpdateMusicSFX", &QuietUserCall, nullptr});
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({"__Misc"}));
    // Focus checks leave AltTab to the test.
    Glob(AltTabPause) = false;
    for (auto [index, name] : {std::pair{oCamera, "oCamera"}, {oDialogueBox, "oDialogueBox"}, {oGame, "oGame"},
                               {oInventory, "oInventory"}, {oTavin, "oTavin"}, {oMap, "oMap"},
                               {oMenu_Game, "oMenu_Game"}, {oRender, "oRender"}, {oTavin_HitBox, "oTavin_HitBox"}})
      AddObject(index, name);
    AddLayer("System");
    AddLayer("ObjsHigher_Upper");
    render_ = Spawn(oRender);
    // The render object's Create event is not run here, so the member it would bind is set by
    // hand.
    Var(render_, FadeIn) = RoutineFrame::FunctionValue(fadeInMethod);
    test::SetHeroSpriteGlobals();
    test::GiveWhatHeroCreateReads();
    hero_ = Spawn(oTavin);
    ASSERT_EQ(RunEvent("bws_Object_oTavin_Create_0", hero_), "");
    // Set after the hero's Create event so that its own starting state does not count. State 1 is
    // one of the three (1, 2 and 26) in which an overlay may open.
    Var(hero_, State) = 1;
    camera_ = Spawn(oCamera);
    Var(camera_, RoomTransition) = 0;
    game_ = Spawn(oGame);
    // The controller's Create event is not part of the set-up, so the globals its Begin Step reads
    // get their values here. Together they let an overlay open but request none; -4 is noone.
    Glob(ArcadeVP_Show) = false;
    Glob(TavinDead) = false;
    Glob(DB_Inst) = -4;
    Glob(AltTab) = false;
  }
  void TearDown() override {
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  // Counts instances of exactly this object, not of its children, and leaves out those that `with`
  // would skip, such as destroyed ones.
  static int Count(int object) {
    int n = 0;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      n += i->objectIndex == object && Instance_CountsForWith(i);
    return n;
  }
  CInstance *render_ = nullptr, *hero_ = nullptr, *camera_ = nullptr, *game_ = nullptr;
};

TEST_F(GameController, ANewRunClearsTheRunFlagsAndAContinuedOneFadesIn) {
  Glob(Paused) = true;
  Glob(GameBeaten) = true;
  Glob(Continue) = false;
  // Starts false so that the check after the new game shows that only the continued run calls the
  // fade-in.
  Glob(FadeIn) = false;
  // The fade-in script copies this into the radius. Normally the render object's Create event
  // provides it.
  Glob(FadeInRadiusStart) = 5;
  ASSERT_EQ(RunEvent("bws_Object_oGame_Create_0", game_), "");
  EXPECT_FALSE(Value(Glob(Paused)).Truthy());
  EXPECT_FALSE(Value(Glob(GameBeaten)).Truthy());
  EXPECT_FALSE(Value(Glob(FadeIn)).Truthy());
  Glob(Continue) = true;
  Glob(ContinueLevel) = 3;
  ASSERT_EQ(RunEvent("bws_Object_oGame_Create_0", game_), "");
  EXPECT_TRUE(Value(Glob(SaveLevel)).Truthy());
  EXPECT_TRUE(Value(Glob(FadeIn)).Truthy()) << "the render object's fade-in";
  // Both runs are in the list. The new game builds level 0 and drops the save without loading it.
  // The continued one loads first, then builds level 3, and drops the save last, when it has been
  // used.
  EXPECT_EQ(g_builds,
            (std::vector<std::string>{"level 0", "drop save", "load save", "save level 3", "drop save"}));
}

// Focus lost with the pause option: the game menu opens when an overlay may.
TEST_F(GameController, FocusLossOpensTheGameMenuOnlyWhenAnOverlayMay) {
  // One row per condition. The first row meets them all, and each later one breaks a single
  // condition, so a 0 points to the check that refused the menu.
  struct Case {
    const char* what;
    bool arcade;
    int state;
    int roomTransition;
    bool dialogue;
    int menus;
  };
  const Case cases[] = {
      {"walking", false, 2, 0, false, 1},
      {"arcade screen shown", true, 1, 0, false, 0},
      {"hero dead", false, 4, 0, false, 0},
      {"room scroll", false, 1, 3, false, 0},
      {"dialogue box", false, 1, 0, true, 0},
  };
  for (const Case& c : cases) {
    // Each case starts in a fresh world. A menu or dialogue box left by the case before would
    // block the menu by itself.
    SetUp();
    // Stands in for the menu key: the controller accepts either the pressed verb or this flag, and
    // no key is pressed here.
    Glob(AltTab) = true;
    Glob(ArcadeVP_Show) = c.arcade;
    Var(hero_, State) = c.state;
    Var(camera_, RoomTransition) = c.roomTransition;
    if (c.dialogue) Spawn(oDialogueBox);
    EXPECT_EQ(RunEvent("bws_Object_oGame_Step_1", game_), "") << c.what;
    EXPECT_EQ(Count(oMenu_Game), c.menus) << c.what;
    // AltTab is still set, and the state 26 that the open menu gives the hero also allows
    // overlays. What keeps the count at 1 is the controller's check for an existing menu.
    EXPECT_EQ(RunEvent("bws_Object_oGame_Step_1", game_), "") << c.what;
    EXPECT_EQ(Count(oMenu_Game), c.menus) << c.what << ": never a second menu";
    TearDown();
  }
  // GoogleTest calls TearDown once more after the test body, and the loop has already taken down
  // its last world, so this builds one for that call.
  SetUp();
}

}  // namespace bw::game::o_game_test
