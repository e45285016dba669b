// The intro scene: its start (lighting forced on, the hero's hand-over before the rain starts), the
// 14-step fade from black, the wall behind the hero once his walk is over, the bomb message shown
// once and only with no bomb left, the weather and lightning timers within their bands, the
// overlays held off during the death sequence, the night tint and flash, and the clean-up.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::intro_sequence_test {

// Drives the intro object by calling its events directly and judges it by two things: the
// variables it leaves behind and the calls it makes. The fixture swaps three game scripts for
// stubs that log into the same recorder as the watched built-ins, so one list holds both in order.
// It then builds a small room (camera, level display, hero, castle door, inventory) and runs the
// Create event last, as that event already acts on this world. Each test starts from that point,
// often sets the state or clears the call list to reach the moment it needs, then runs events by
// name. Timers are never waited for: the alarm events are run by hand and the re-armed values are
// read back.
constexpr int oCamera = 43;
constexpr int oCastleWallDoor = 48;
constexpr int oHUD = 150;
constexpr int oIntro = 156;
constexpr int oTavin = 218;
constexpr int oTavinDeath = 219;

BW_VAR(GLighting);
BW_VAR(GlobalLighting);
BW_VAR(State);
BW_VAR(DarkScreenAlpha);
BW_VAR(DrawDarkScreen);
BW_VAR(CreatedWall);
// The game's variable is named by the quoted text; only the C++ name differs.
BW_VAR_AS(SetupDue, "Setup");
BW_VAR(NoMoreBombs);
BW_VAR(RainSound);
BW_VAR(ShowLevelName);
BW_VAR(Castle_EntranceWallInst);
BW_VAR(Opened);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(ChallengeOptions);
BW_VAR(ShowRed);
BW_VAR(Falling);
BW_VAR(FadeToGameOver);
BW_VAR(GameOver);
BW_VAR(ShowMenu);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X2);
BW_VAR(Y2);
BW_BUILTIN_VAR(alarm);

// Stub calls go into the list that also holds the recorded built-ins, so a test can check the
// order between a script and a built-in.
void Note(const std::string& call) { test::Recorder().calls.push_back(call); }
// Stands in for the hand-over script. It moves the calling instance to state 2, the state in which
// the fade test finds the intro during its first 13 steps.
RValue& ShowTavin(CInstance* self, CInstance*, RValue& result, int, RValue**) {
  Note("Intro_ShowTavin()");
  RoutineFrame::Member(Value(double(self->id)), State) = int64_t{2};
  return result;
}
// Logs the argument count before the first argument's text, so an extra argument would show in the
// comparison.
RValue& MessageBox(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  Note("MsgBox(" + std::to_string(argc) + " " + Value(*args[0]).Text() + ")");
  return result;
}
// Logs every argument, and answers 4242 so that a test can follow the returned wall to the
// variable that stores it.
RValue& MakeWall(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  std::string call = "WallObj_Create(";
  for (int i = 0; i < argc; ++i) call += (i ? ", " : "") + test::RecordedArgText(Value(*args[i]));
  Note(call + ")");
  Value_ResultSetReal(result, 4242);
  return result;
}

// A room in which the intro has just started. Values chosen here, such as the camera corners and
// the sound id 77, come back in the tests' expected numbers, so a change here has to be carried
// through to them.
class IntroSequence : public test::ControllerWorld {
 protected:
  void SetUp() override {
    // The stubs are entered in the table before the base class sets up and the game is loaded; the
    // built-ins are put under recording only after the load.
    test::TestReplacements() = {{"bws_Script_Intro_ShowTavin", &ShowTavin, nullptr},
                                {"bws_Script_MsgBox", &MessageBox, nullptr},
                                {"bws_Script_WallObj_Create", &MakeWall, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins({"audio_play_sound", "instance_create_layer", "instance_destroy",
                                                  "draw_set_colour", "draw_set_alpha", "draw_rectangle"}));
    // Played sounds get the id 77, which the first test looks for in RainSound.
    test::Recorder().AnswerReal("audio_play_sound", 77);
    // Only the first entry spells out its pair type; the other entries are converted to the type
    // deduced from it.
    for (auto [index, name] : {std::pair{oCamera, "oCamera"}, {oCastleWallDoor, "oCastleWallDoor"}, {oHUD, "oHUD"},
                               {oIntro, "oIntro"}, {oTavin, "oTavin"}, {oTavinDeath, "oTavinDeath"}, {19, "oBomb"},
                               {20, "oBombExplosion"}, {41, "oBush_Destroy"}, {42, "oBush"}, {163, "oItem_Bombs"}})
      AddObject(index, name);
    CInstance* camera = Spawn(oCamera);
    // The corners are inclusive: 1000 to 1255 and 2000 to 2223 make a view of 256 by 224 pixels.
    Var(camera, X) = 1000;
    Var(camera, Y) = 2000;
    Var(camera, X2) = 1255;
    Var(camera, Y2) = 2223;
    hud_ = Spawn(oHUD);
    Var(hud_, ShowLevelName) = false;
    hero_ = Spawn(oTavin);
    // State 5 counts as still walking in; the wall test later changes it to 1 to end the walk.
    Var(hero_, State) = 5;
    door_ = Spawn(oCastleWallDoor);
    Var(door_, Opened) = false;
    Value bomb = Struct();
    Field(bomb, Amount) = 3;
    // Six entries are the fewest that give the bomb record its place at index 5.
    Value items = Zeros(6);
    items.Set(5, bomb);
    Value inventory = Struct();
    Field(inventory, ItemData) = items;
    Glob(Inventory) = inventory;
    // Index 3 is the entry that the drawing test changes.
    Glob(ChallengeOptions) = Zeros(5);
    // Off before Create runs, so that forcing it on, saving the old value and restoring it later
    // all show as a change.
    Glob(GlobalLighting) = false;
    intro_ = Spawn(oIntro, -100, -100);
    ASSERT_EQ(RunEvent("bws_Object_oIntro_Create_0", intro_), "");
  }
  // Undoes SetUp from the inside out: the built-ins first, then the world, and the table of stubs
  // last.
  void TearDown() override {
    test::RestoreBuiltins();
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  // A failed assertion here returns only from this helper. The test is marked as failed but goes
  // on with its next line.
  void Run(const std::string& event) { ASSERT_EQ(RunEvent(("bws_Object_oIntro_" + event).c_str(), intro_), ""); }
  // Changes the amount in the record at index 5 of ItemData, which SetUp filled with 3.
  void Bombs(int n) { Field(Field(Glob(Inventory).Get(), ItemData).Get()[5], Amount) = n; }
  CInstance* hud_ = nullptr;
  CInstance* hero_ = nullptr;
  // The bomb test replaces this pointer after it has removed the door; the other three keep the
  // instances made in SetUp.
  CInstance* door_ = nullptr;
  CInstance* intro_ = nullptr;
};

TEST_F(IntroSequence, TheSceneForcesTheLightingOnAndStartsTheRainAfterTheHandOver) {
  EXPECT_FALSE(Var(intro_, GLighting).Truthy());
  EXPECT_TRUE(Glob(GlobalLighting).Truthy());
  // The whole list is compared, so this also shows that Create places no weather:
  // instance_create_layer is recorded and would appear here. The first filling waits for SetupDue,
  // which is still set below.
  EXPECT_EQ(test::Recorder().calls, (std::vector<std::string>{"Intro_ShowTavin()", "audio_play_sound(138, 1, 1, 0.3)"}));
  EXPECT_EQ(Glob(RainSound).Real(), 77);
  EXPECT_EQ(Var(intro_, alarm)[0].Real(), 1);
  EXPECT_EQ(Var(intro_, alarm)[3].Real(), 1);
  // Alarm 1 and alarm 5 are checked against a range because their start values may differ from run
  // to run.
  EXPECT_GE(Var(intro_, alarm)[1].Real(), 60);
  EXPECT_LE(Var(intro_, alarm)[1].Real(), 100);
  EXPECT_GE(Var(intro_, alarm)[5].Real(), 1);
  EXPECT_LE(Var(intro_, alarm)[5].Real(), 40);
  EXPECT_EQ(Var(intro_, DarkScreenAlpha).Real(), 1);
  EXPECT_TRUE(Var(intro_, SetupDue).Truthy());
}

TEST_F(IntroSequence, TheFadeTakes14StepsThenTheWallWaitsForTheEndOfTheWalk) {
  // Thirteen steps must not be enough. Stopping one short pins the length of the fade, which a
  // check after 14 steps alone would not do.
  for (int i = 0; i < 13; ++i) Run("Step_0");
  EXPECT_EQ(Var(intro_, State).Real(), 2);
  EXPECT_FALSE(Var(hud_, ShowLevelName).Truthy());
  Run("Step_0");
  EXPECT_EQ(Var(intro_, State).Real(), 3);
  // The same step that brings the darkness to 0 also moves to state 3 and lets the level name
  // show.
  EXPECT_EQ(Var(intro_, DarkScreenAlpha).Real(), 0);
  EXPECT_TRUE(Var(hud_, ShowLevelName).Truthy());
  // A step in state 3 with the hero still in state 5 must not build the wall.
  Run("Step_0");
  EXPECT_FALSE(Var(intro_, CreatedWall).Truthy()) << "the hero is still walking in";
  Var(hero_, State) = 1;
  Run("Step_0");
  // The second step would add another call if the wall were built again; the list below allows
  // exactly one.
  Run("Step_0");
  EXPECT_EQ(test::Recorder().Of("WallObj_Create"),
            std::vector<std::string>{"WallObj_Create(\"Objs_Upper\", 1000, 2212, 32, 4)"});
  // The wall's id, 4242 from the stub, has to end up on the hero and not on the intro.
  EXPECT_EQ(Var(hero_, Castle_EntranceWallInst).Real(), 4242);
}

TEST_F(IntroSequence, TheBombMessageComesOnceAndOnlyWithNoBombLeftAndTheDoorShut) {
  // A positive bombObject is an object to spawn for the case, 0 spawns nothing, and -1 takes the
  // castle door out of the room instead.
  const struct {
    const char* what;
    bool opened;
    int bombObject, carried;
    bool shown;
  } cases[] = {
      {"a bomb carried", false, 0, 1, false},
      {"a bomb in the world", false, 19, 0, false},
      {"a bomb pickup", false, 163, 0, false},
      {"the door open", true, 0, 0, false},
      {"no castle door in play", false, -1, 0, false},
      {"no bomb left", false, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Goes straight to the state after the fade and forgets an earlier message, so no case depends
    // on the one before it.
    Var(intro_, State) = int64_t{3};
    Var(intro_, NoMoreBombs) = false;
    Var(door_, Opened) = c.opened;
    Bombs(c.carried);
    CInstance* bomb = c.bombObject > 0 ? Spawn(c.bombObject) : nullptr;
    if (c.bombObject < 0) {
      // Marks the door as destroyed and has the room apply the change before the steps run, so
      // that the intro finds no door at all rather than a shut one.
      door_->instanceFlags |= INSTANCE_DESTROYED;
      Room_ApplyActivationChanges(g_currentRoom);
    }
    test::Recorder().calls.clear();
    Run("Step_0");
    // A message repeated on every step would be counted twice here.
    Run("Step_0");
    EXPECT_EQ(test::Recorder().Of("MsgBox").size(), c.shown ? 1u : 0u);
    EXPECT_EQ(Var(intro_, NoMoreBombs).Truthy(), c.shown);
    if (c.shown) {
      // The leading 1 is the argument count that the stub logs, so the text must be the only
      // argument.
      EXPECT_EQ(test::Recorder().Of("MsgBox")[0],
                "MsgBox(1 What!? You ran out of bombs? Your one job was to get into the castle using all these free "
                "bombs. If you couldn't figure that out, how will you defeat Sorvanne? Well I guess you're stuck now, "
                "start a new game and try again Thimblewit.)")
          << "the text alone";
    }
    if (bomb != nullptr) {  // removed before the next case
      bomb->instanceFlags |= INSTANCE_DESTROYED;
      Room_ApplyActivationChanges(g_currentRoom);
    }
    // The last case needs a shut door again. The new instance gets its Opened value at the top of
    // the loop.
    if (c.bombObject < 0) door_ = Spawn(oCastleWallDoor);
  }
}

TEST_F(IntroSequence, WeatherAndLightningKeepToTheirBandsAndTimers) {
  // Each row gives an alarm, the object it creates, the area the positions may fall in, the number
  // made per run and the range of the next timer. With the view starting at 1000, 2000, alarm 0
  // places its objects from 64 pixels above the view down to its top edge, alarm 3 within the
  // view, and alarm 5 exactly on the top edge. Rows 0 and 5 reach to 1384, well past the right
  // edge at 1255.
  const struct {
    int alarm, object;
    double x1, x2, y1, y2;
    int fewest, most;
    double rearmLow, rearmHigh;
  } cases[] = {
      {0, 263, 1008, 1384, 1936, 2000, 3, 6, 2, 2},
      {3, 264, 1000, 1256, 2000, 2224, 2, 4, 1, 5},
      {5, 216, 1000, 1384, 2000, 2000, 1, 3, 1, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alarm);
    // The results vary, so each alarm is run 40 times and every run must stay within the limits.
    // The spread inside them is not tested.
    for (int round = 0; round < 40; ++round) {
      test::Recorder().calls.clear();
      Run("Alarm_" + std::to_string(c.alarm));
      const std::vector<std::string> made = test::Recorder().Of("instance_create_layer");
      ASSERT_GE(int(made.size()), c.fewest);
      ASSERT_LE(int(made.size()), c.most);
      for (const std::string& call : made) {
        double px = 0, py = 0;
        char layer[32] = {};
        int object = 0;
        // Takes the recorded text apart again; all four values must be read. The layer name is
        // limited to 31 characters, which leaves room for the terminator in the 32-byte buffer.
        ASSERT_EQ(std::sscanf(call.c_str(), "instance_create_layer(%lf, %lf, \"%31[^\"]\", %d)", &px, &py, layer, &object), 4) << call;
        EXPECT_TRUE(px >= c.x1 && px <= c.x2 && py >= c.y1 && py <= c.y2) << call;
        EXPECT_EQ(std::string(layer), "ObjsHighest");
        EXPECT_EQ(object, c.object);
      }
      const double rearm = Var(intro_, alarm)[c.alarm].Real();
      // Equal limits, as for alarm 0, demand that exact value: 2.
      EXPECT_TRUE(rearm >= c.rearmLow && rearm <= c.rearmHigh) << rearm;
    }
  }
  // The two lightning alarms arm each other. Alarm 1 turns the lighting off for 2 or 3 steps, then
  // alarm 2 turns it on again and sets the wait for the next flash.
  for (int round = 0; round < 20; ++round) {
    Run("Alarm_1");
    EXPECT_FALSE(Glob(GlobalLighting).Truthy());
    const double flash = Var(intro_, alarm)[2].Real();
    EXPECT_TRUE(flash == 2 || flash == 3) << flash;
    Run("Alarm_2");
    EXPECT_TRUE(Glob(GlobalLighting).Truthy());
    const double next = Var(intro_, alarm)[1].Real();
    EXPECT_TRUE(next >= 30 && next <= 180) << next;
  }
}

TEST_F(IntroSequence, TheViewIsFilledOnceAndTheDeathSequenceIsNeverCovered) {
  // The end-of-step event places the first weather while SetupDue is set and then clears it, so
  // the second run below must add nothing.
  Run("Step_2");
  const size_t filled = test::Recorder().Of("instance_create_layer").size();
  EXPECT_GE(filled, 25u);
  EXPECT_LE(filled, 52u);
  EXPECT_FALSE(Var(intro_, SetupDue).Truthy());
  Run("Step_2");
  EXPECT_EQ(test::Recorder().Of("instance_create_layer").size(), filled) << "only once";
  EXPECT_TRUE(Var(intro_, DrawDarkScreen).Truthy());
  CInstance* death = Spawn(oTavinDeath);
  // All five flags start off, so each pass of the loop below has exactly one of them on.
  for (VariableName* flag : {&ShowRed, &Falling, &FadeToGameOver, &GameOver, &ShowMenu}) Var(death, *flag) = false;
  // Each flag must hold the overlays off by itself. Once it is cleared they must return although
  // the death object still exists, so the answer has to be worked out anew on each run.
  for (VariableName* flag : {&ShowRed, &Falling, &FadeToGameOver, &GameOver, &ShowMenu}) {
    Var(death, *flag) = true;
    Run("Step_2");
    EXPECT_FALSE(Var(intro_, DrawDarkScreen).Truthy());
    Var(death, *flag) = false;
    Run("Step_2");
    EXPECT_TRUE(Var(intro_, DrawDarkScreen).Truthy());
  }
}

TEST_F(IntroSequence, TheNightIsTintedBlueAndFlashesWhite) {
  const std::string view = "draw_rectangle(1000, 2000, 1255, 2223, 0)";
  // A normal row draws two layers over the view: a tint at 0.65, then black at the fade's own
  // alpha. Colours hold blue in the highest byte, so 3145728 (0x300000) is a dark blue. With all
  // rooms dark the blue layer is left out and a flash uses 0.5. In the death row the colour and
  // alpha calls remain and only the rectangles are missing. Every row ends with alpha 1 and white,
  // so later drawing does not inherit the overlay's settings.
  const struct {
    const char* what;
    bool lighting;
    int heroState, darkness;
    bool preference, screen;
    std::vector<std::string> draws;
  } cases[] = {
      {"night", true, 1, 0, false, true,
       {"draw_set_colour(3145728)", "draw_set_alpha(0.65)", view, "draw_set_alpha(1)", "draw_set_colour(0)",
        "draw_set_alpha(0.5)", view, "draw_set_alpha(1)", "draw_set_colour(16777215)"}},
      {"flash", false, 1, 0, false, true,
       {"draw_set_colour(16777215)", "draw_set_alpha(0.65)", view, "draw_set_alpha(1)", "draw_set_colour(0)",
        "draw_set_alpha(0.5)", view, "draw_set_alpha(1)", "draw_set_colour(16777215)"}},
      {"no flash on a dead hero", false, 4, 0, false, true,
       {"draw_set_colour(3145728)", "draw_set_alpha(0.65)", view, "draw_set_alpha(1)", "draw_set_colour(0)",
        "draw_set_alpha(0.5)", view, "draw_set_alpha(1)", "draw_set_colour(16777215)"}},
      {"all rooms dark: the flash only", false, 1, 2, true, true,
       {"draw_set_colour(16777215)", "draw_set_alpha(0.5)", view, "draw_set_alpha(1)", "draw_set_colour(0)",
        "draw_set_alpha(0.5)", view, "draw_set_alpha(1)", "draw_set_colour(16777215)"}},
      {"all rooms dark, no flash", true, 1, 3, true, true,
       {"draw_set_colour(0)", "draw_set_alpha(0.5)", view, "draw_set_alpha(1)", "draw_set_colour(16777215)"}},
      {"death sequence", true, 1, 0, false, false,
       {"draw_set_colour(3145728)", "draw_set_alpha(0.65)", "draw_set_alpha(1)", "draw_set_colour(0)",
        "draw_set_alpha(0.5)", "draw_set_alpha(1)", "draw_set_colour(16777215)"}},
  };
  // A half-finished fade gives the black layer its alpha of 0.5 in every row.
  Var(intro_, DarkScreenAlpha) = 0.5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Lighting off is what alarm 1 leaves behind, so false here means that a flash is in progress.
    Glob(GlobalLighting) = c.lighting;
    Var(hero_, State) = c.heroState;
    Glob(ChallengeOptions)[3] = c.darkness;
    Var(intro_, GLighting) = c.preference;
    Var(intro_, DrawDarkScreen) = c.screen;
    test::Recorder().calls.clear();
    Run("Draw_0");
    EXPECT_EQ(test::Recorder().calls, c.draws);
  }
}

TEST_F(IntroSequence, CleaningUpRemovesTheWeatherAndTheDoorAndRestoresTheLighting) {
  // Drops the calls made by Create, as the list below must match in full.
  test::Recorder().calls.clear();
  Run("CleanUp_0");
  // The first three are the objects that the weather and lightning alarms create; 48 is the castle
  // door.
  EXPECT_EQ(test::Recorder().calls,
            (std::vector<std::string>{"instance_destroy(263)", "instance_destroy(264)", "instance_destroy(216)",
                                      "instance_destroy(48)"}));
  EXPECT_FALSE(Glob(GlobalLighting).Truthy()) << "the preference saved at the start";
}

}  // namespace bw::game::intro_sequence_test
