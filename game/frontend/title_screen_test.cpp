// The title screen: its timeline of alarms, the sparkle points in turn, the 34-step fade-in that
// lets the menu verb through, the cases in which the verb leaves for the next room, the credits
// countdown held while the window is out of focus, and the version fading in with the picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"

namespace bw::game::title_screen_test {

// Runs the events of one oTitle instance by name and compares the built-in calls they make,
// recorded as text in order, with the expected lists. The fixture's fields and two globals decide
// what the replaced functions answer, so a test sets them and then runs Step or Alarm. Nothing
// counts the alarms down and no event follows another by itself: each test supplies the order the
// game would have. Calls pile up in the recorder, so tests clear it before the part they check.
constexpr int oCredits = 53;
constexpr int oTitle_Sparkle = 297;
constexpr int oTitle = 298;

BW_VAR(AllowStart);
BW_VAR(ShowBG);
BW_VAR(_Contrast);
BW_VAR(_Brightness);
BW_VAR(CanSkipTitle);
BW_VAR(AltTab);
BW_VAR(MusicVol);
BW_VAR(SFXVol);
BW_VAR(Font_Small);
BW_VAR(Music);
BW_BUILTIN_VAR(alarm);

// Globals because the script replacements are plain functions; SetUp resets them so that one
// test's press or lost focus does not reach the next.
bool g_pressed = false;
bool g_focusLost = false;
RValue& MenuPressed(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Value_ResultSetReal(result, g_pressed);
  return result;
}
// The Step event calls this script and then reads AltTab, so the flag has to be written here,
// during the call. A value set by a test beforehand would be overwritten.
RValue& FocusCheck(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RoutineFrame::Global(AltTab) = g_focusLost;
  return result;
}

class TitleScreen : public test::ControllerWorld {
 protected:
  void SetUp() override {
    g_pressed = false;
    g_focusLost = false;
    test::TestReplacements() = {{"bws_Script_input_check_pressed", &MenuPressed, nullptr},
                                {"bws_Script_AltTabCheck", &FocusCheck, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    // Only the names listed here appear in the recorded calls. instance_exists and lerp are not
    // among them, so no expected list mentions them, and a test that wants the credits present has
    // to Spawn them.
    ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins(
        {"application_surface_draw_enable", "audio_group_set_gain", "audio_play_sound", "audio_stop_all", "fx_create",
         "fx_set_parameter", "layer_set_fx", "layer_sequence_create", "instance_create_layer", "room_goto_next",
         "keyboard_check", "draw_set_alpha", "draw_set_halign", "draw_set_font", "draw_set_colour", "draw_text",
         "instance_destroy", "draw_text_transformed", "display_get_gui_width"}));
    // A recognisable handle: the 5 must come back as the first argument of fx_set_parameter and
    // the last of layer_set_fx.
    test::Recorder().AnswerReal("fx_create", 5);
    // Each sound played gets the next number, 1, 2, 3, so a stored handle tells which call it came
    // from.
    test::Recorder().answers["audio_play_sound"] = [this](RValue& r, int, RValue*) { Value_ResultSetReal(r, ++sounds_); };
    // Reads alt_ at the time of the call, so a test can change it between steps. The answer is the
    // same for whichever key is asked about.
    test::Recorder().answers["keyboard_check"] = [this](RValue& r, int, RValue*) { Value_ResultSetReal(r, alt_); };
    AddObject(oCredits, "oCredits");
    AddObject(oTitle_Sparkle, "oTitle_Sparkle");
    AddObject(oTitle, "oTitle");
    Glob(MusicVol) = 0.8;
    Glob(SFXVol) = 0.6;
    Glob(CanSkipTitle) = false;
    Glob(AltTab) = false;
    // The expected draw lists show this value as draw_set_font(7).
    Glob(Font_Small) = 7;
    title_ = Spawn(oTitle);
    ASSERT_EQ(RunEvent("bws_Object_oTitle_Create_0", title_), "");
  }
  void TearDown() override {
    test::RestoreBuiltins();
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  void Step() { ASSERT_EQ(RunEvent("bws_Object_oTitle_Step_0", title_), ""); }
  void Alarm(int n) { ASSERT_EQ(RunEvent(("bws_Object_oTitle_Alarm_" + std::to_string(n)).c_str(), title_), ""); }
  // Looks at the calls since the recorder was last cleared, so a loop over cases must clear it or
  // an earlier departure would count again.
  bool Left() { return !test::Recorder().Of("room_goto_next").empty(); }
  CInstance* title_ = nullptr;
  int sounds_ = 0;
  bool alt_ = false;
};

TEST_F(TitleScreen, TheCreateEventSetsTheFilterAndTheTimeline) {
  EXPECT_EQ(test::Recorder().calls,
            (std::vector<std::string>{"application_surface_draw_enable(1)", "audio_group_set_gain(2, 0.8, 0)",
                                      "audio_group_set_gain(1, 0.6, 0)", "fx_create(\"_filter_contrast\")",
                                      "fx_set_parameter(5, \"g_ContrastIntensity\", 1.5)",
                                      "fx_set_parameter(5, \"g_ContrastBrightness\", 0)",
                                      "layer_set_fx(\"Effect_Contrast\", 5)"}));
  // Each of the first five adds to the one before: 45, + 150 = 195, + 370 = 565, + 40 = 605, + 68
  // = 673. The first sparkle comes 30 later at 703, while the credits count 1500 from the start.
  const double steps[7] = {45, 195, 565, 605, 673, 703, 1500};
  for (int n = 0; n < 7; ++n) EXPECT_EQ(Var(title_, alarm)[n].Real(), steps[n]) << n;
}

TEST_F(TitleScreen, EachAlarmDoesItsPartOfTheTimeline) {
  // Alarm 5 is left out because it sets itself again and is checked on its own below. Alarm 3
  // makes no recorded call; its effect is ShowBG, checked after the loop.
  const struct {
    int alarm;
    std::vector<std::string> calls;
  } cases[] = {
      {0, {"layer_sequence_create(\"Instances\", 0, 0, 1)", "audio_play_sound(142, 1, 0)"}},
      {1, {"audio_play_sound(26, 1, 0)"}},
      {2, {"audio_play_sound(27, 1, 0)"}},
      {3, {}},
      {4, {"audio_play_sound(110, 1, 0)"}},
      {6, {"instance_create_layer(0, 0, \"System\", 53)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alarm);
    test::Recorder().calls.clear();
    Alarm(c.alarm);
    EXPECT_EQ(test::Recorder().calls, c.calls);
  }
  EXPECT_TRUE(Var(title_, ShowBG).Truthy());
  // Alarm 0 plays sound handle 1 without keeping it, alarm 1 stores 2 and alarm 2 stores 3. Alarm
  // 4 plays a fourth sound but must leave Music alone.
  EXPECT_EQ(Var(title_, Music).Real(), 3) << "the second music part";
  // Sparkles go round the four points, every 30 steps.
  test::Recorder().calls.clear();
  // Five rounds for four points: the index goes 0, 1, 2, 3 and then (3 + 1) % 4 = 0, so the last
  // sparkle is back at the first point.
  for (int i = 0; i < 5; ++i) {
    Alarm(5);
    EXPECT_EQ(Var(title_, alarm)[5].Real(), 30);
  }
  EXPECT_EQ(test::Recorder().Of("instance_create_layer"),
            (std::vector<std::string>{"instance_create_layer(126, 67, \"Sparkles\", 297)",
                                      "instance_create_layer(265, 104, \"Sparkles\", 297)",
                                      "instance_create_layer(225, 65, \"Sparkles\", 297)",
                                      "instance_create_layer(184, 104, \"Sparkles\", 297)",
                                      "instance_create_layer(126, 67, \"Sparkles\", 297)"}));
}

TEST_F(TitleScreen, TheFadeInTakes34StepsAndOnlyThenLetsTheMenuVerbThrough) {
  // Held down for the whole fade, so the title leaves on the very first step that allows it.
  g_pressed = true;
  Alarm(3);
  // Contrast falls by 0.03 a step from 1.5: 1.02 after 16 steps, 0.99 after 17, which is held at
  // 1. Brightness is then only about 0.51, so the fade goes on.
  for (int i = 0; i < 17; ++i) Step();
  EXPECT_EQ(Var(title_, _Contrast).Real(), 1);
  // Brightness stands at about 0.99 after 33 steps, just short of the end; the 34th takes it past
  // 1, where it is held.
  for (int i = 17; i < 33; ++i) Step();
  EXPECT_FALSE(Var(title_, AllowStart).Truthy());
  Step();
  EXPECT_EQ(Var(title_, _Brightness).Real(), 1);
  EXPECT_TRUE(Var(title_, AllowStart).Truthy());
  EXPECT_FALSE(Var(title_, ShowBG).Truthy());
  // The Step event checks the menu verb before it moves the fade on, so AllowStart set in step 34
  // is first seen in step 35.
  EXPECT_FALSE(Left()) << "the press of the last fade step is not taken";
  Step();
  EXPECT_TRUE(Left());
  EXPECT_EQ(test::Recorder().Of("audio_stop_all").size(), 1u);
}

TEST_F(TitleScreen, TheMenuVerbLeavesOnlyWhenAllowedWithoutCreditsOrAlt) {
  // The first two rows show that either permission is enough. Each of the others takes away one
  // thing: both permissions, a free Alt key, the press itself, or a screen without credits.
  const struct {
    bool allowStart, canSkip, credits, alt, pressed, leaves;
  } cases[] = {
      {true, false, false, false, true, true},   {false, true, false, false, true, true},
      {false, false, false, false, true, false}, {true, false, false, true, true, false},
      {true, true, false, false, false, false},  {true, true, true, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allowStart << c.canSkip << c.credits << c.alt << c.pressed);
    test::Recorder().calls.clear();
    Var(title_, AllowStart) = c.allowStart;
    Glob(CanSkipTitle) = c.canSkip;
    if (c.credits) Spawn(oCredits);  // the last case: the roll stays
    alt_ = c.alt;
    g_pressed = c.pressed;
    Step();
    EXPECT_EQ(Left(), c.leaves);
  }
}

// The countdown's alarm runs before the Step: a press that the Step will take in the step the
// countdown runs out leads on to the user menu and starts no roll, which would take the verb and
// ignore the press while it opens. Without such a press the roll starts.
TEST_F(TitleScreen, APressInTheStepTheCountdownRunsOutLeavesInsteadOfRollingTheCredits) {
  // In the first row the alarm makes no roll and the Step leaves. In the second there is no press,
  // and in the third the press is not yet allowed, so both roll the credits and stay.
  const struct {
    bool allowStart, pressed, rolls, leaves;
  } cases[] = {{true, true, false, true}, {true, false, true, false}, {false, true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allowStart << c.pressed);
    test::Recorder().calls.clear();
    Var(title_, AllowStart) = c.allowStart;
    g_pressed = c.pressed;
    // Alarm before Step is the order within one game step, and the outcome depends on it: the
    // alarm only looks at the press, and the Step acts on it.
    Alarm(6);
    EXPECT_EQ(test::Recorder().Of("instance_create_layer").size(), c.rolls ? 1u : 0u);
    Step();
    EXPECT_EQ(Left(), c.leaves);
  }
}

TEST_F(TitleScreen, TheCreditsCountdownStandsStillWhileTheWindowIsOutOfFocus) {
  g_focusLost = true;
  Var(title_, alarm)[6] = 100;
  Step();
  Step();
  // Each unfocused step adds 1, which in the running game makes up for the 1 the alarm loses per
  // step. Nothing counts down here, so the additions show as 100 + 2.
  EXPECT_EQ(Var(title_, alarm)[6].Real(), 102);
  EXPECT_EQ(Var(title_, alarm)[5].Real(), 703) << "the other alarms are not held";
}

TEST_F(TitleScreen, TheVersionFadesInWithThePicture) {
  // The alpha runs from 0 to 0.65 with the brightness, so halfway is 0.65 * 0.5 = 0.325.
  for (auto [brightness, alpha] : {std::pair{0.0, "draw_set_alpha(0)"}, {0.5, "draw_set_alpha(0.325)"}, {1.0, "draw_set_alpha(0.65)"}}) {
    test::Recorder().calls.clear();
    Var(title_, _Brightness) = brightness;
    ASSERT_EQ(RunEvent("bws_Object_oTitle_Draw_0", title_), "");
    EXPECT_EQ(test::Recorder().calls,
              (std::vector<std::string>{alpha, "draw_set_halign(0)", "draw_set_font(7)", "draw_set_colour(13421772)",
                                        "draw_text(8, 212, \"1.2.1\")", "draw_set_halign(0)", "draw_set_colour(16777215)",
                                        "draw_set_alpha(1)"}));
  }
}

// While the title is still dark a line over the GUI says the game has started and how to go on,
// fading out with the fade-in, at the room's scale; it is gone once the menu verb is let through
// or the credits roll.
TEST_F(TitleScreen, UntilTheMenuOpensALineSaysHowToGoOn) {
  // The scale is the GUI width over 400, here 1600 / 400 = 4, which puts the text at 200 * 4 = 800
  // both ways.
  test::Recorder().AnswerReal("display_get_gui_width", 1600);
  // The draw state is put back only when the line was drawn; an event that returns early makes no
  // recorded call at all, not even for the GUI width.
  const std::vector<std::string> after = {"draw_set_halign(0)", "draw_set_colour(16777215)", "draw_set_alpha(1)"};
  const struct {
    bool canSkip, allowStart, credits;
    double brightness;
    std::vector<std::string> line;  // none: nothing is drawn
  } cases[] = {
      {true, false, false, 0.0,
       {"display_get_gui_width()", "draw_set_alpha(0.65)", "draw_set_halign(1)", "draw_set_font(7)",
        "draw_set_colour(13421772)", "draw_text_transformed(800, 800, \"PRESS RETURN TO SKIP\", 4, 4, 0)"}},
      {false, false, false, 0.5,
       {"display_get_gui_width()", "draw_set_alpha(0.325)", "draw_set_halign(1)", "draw_set_font(7)",
        "draw_set_colour(13421772)", "draw_text_transformed(800, 800, \"STARTING...\", 4, 4, 0)"}},
      {true, true, false, 1.0, {}},
      {true, false, true, 0.0, {}},
  };
  for (const auto& c : cases) {
    Glob(CanSkipTitle) = c.canSkip;
    Var(title_, AllowStart) = c.allowStart;
    Var(title_, _Brightness) = c.brightness;
    if (c.credits) Spawn(oCredits);  // the last case: the roll stays
    test::Recorder().calls.clear();
    ASSERT_EQ(RunEvent("bws_Object_oTitle_Draw_64", title_), "");
    std::vector<std::string> expected = c.line;
    if (!expected.empty()) expected.insert(expected.end(), after.begin(), after.end());
    EXPECT_EQ(test::Recorder().calls, expected) << c.canSkip << c.allowStart << c.credits;
  }
}

}  // namespace bw::game::title_screen_test
