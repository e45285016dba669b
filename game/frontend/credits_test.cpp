// The credits roll: its box and text window from the view, its 84 lines with the quoted ones in
// place, the 50-step fades with the grey filter and the music, the scroll (twice as fast with
// "down") that stops at the last line, the menu verb ignored during the opening and with Alt held,
// the hand-back to the title, and a lost text surface made again.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"

namespace bw::game::credits_test {

constexpr int oCredits = 53;
constexpr int oTitle = 298;

BW_VAR(Alpha);
BW_VAR(Open);
BW_VAR(Close);
BW_VAR(Destroy);
BW_VAR(TextY);
BW_VAR(TextYMax);
BW_VAR(TextArray);
BW_VAR(TextArrayLen);
BW_VAR(TextSurface);
BW_VAR(TextSurfaceW);
BW_VAR(TextSurfaceH);
BW_VAR(TextSurfaceX);
BW_VAR(TextSurfaceY);
BW_VAR(MusicFadeTime);
BW_VAR(Music);
BW_VAR(CreditStart);
BW_VAR(Font_Blue);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

// The input replacements are plain function pointers and cannot capture the fixture, so the state
// they answer with lives here; SetUp resets it for each test.
bool g_down = false;
bool g_pressed = false;
// Answers the same for whatever verb is asked; the roll asks input_check for "down" alone.
RValue& Held(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Value_ResultSetReal(result, g_down);
  return result;
}
RValue& Pressed(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Value_ResultSetReal(result, g_pressed);
  return result;
}

// Each test starts with a title and a roll whose Create event has run, at alpha 0 and still
// opening. Sounds, surfaces and layers are recorder answers, so the tests check which handle went
// to which call.
class Credits : public test::ControllerWorld {
 protected:
  void SetUp() override {
    g_down = false;
    g_pressed = false;
    test::TestReplacements() = {{"bws_Script_input_check", &Held, nullptr},
                                {"bws_Script_input_check_pressed", &Pressed, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    // RecordBuiltins clears the recorder, so the answers below must be set after it. A recorded
    // built-in only notes its call: instance_destroy leaves credits_ in place, and surface_exists,
    // given no answer, reads as false.
    ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins(
        {"camera_get_view_width", "surface_create", "surface_exists", "surface_free", "surface_set_target",
         "surface_reset_target", "draw_clear_alpha", "draw_text_transformed", "draw_surface", "draw_surface_ext",
         "surface_get_width", "surface_get_height", "view_get_wport", "view_get_hport", "layer_get_id",
         "layer_set_visible", "fx_create", "fx_set_parameter", "layer_set_fx", "audio_play_sound", "audio_sound_gain",
         "audio_stop_sound", "audio_is_playing", "instance_destroy", "keyboard_check"}));
    test::Recorder().AnswerReal("camera_get_view_width", 400);
    // The application surface of a 1600 x 900 window, the frame's ports.
    test::Recorder().AnswerReal("surface_get_width", 1600);
    test::Recorder().AnswerReal("surface_get_height", 900);
    test::Recorder().AnswerReal("view_get_wport", 1600);
    test::Recorder().AnswerReal("view_get_hport", 900);
    // The handles 6, 8 and 21 differ from each other and from the title's music, 14, so a recorded
    // call shows which one was passed.
    test::Recorder().AnswerReal("surface_create", 6);
    test::Recorder().AnswerReal("fx_create", 8);
    test::Recorder().AnswerReal("audio_play_sound", 21);
    // Without this the roll would skip its gain changes, as it fades only a sound that is playing.
    test::Recorder().AnswerReal("audio_is_playing", 1);
    test::Recorder().answers["layer_get_id"] = [](RValue& r, int, RValue* args) {
      Value_ResultSetReal(r, std::string(Value(args[0]).Text()) == "Sparkles" ? 31 : 32);
    };
    // This answer holds the fixture's pointer and reads alt_ at each call, so a test can change it
    // midway; RestoreBuiltins drops it in TearDown.
    test::Recorder().answers["keyboard_check"] = [this](RValue& r, int, RValue*) { Value_ResultSetReal(r, alt_); };
    AddObject(oTitle, "oTitle");
    AddObject(oCredits, "oCredits");
    title_ = Spawn(oTitle);
    Var(title_, Music) = 14;
    Var(title_, CreditStart) = 1500;
    Glob(Font_Blue) = 3;
    credits_ = Spawn(oCredits);
    ASSERT_EQ(RunEvent("bws_Object_oCredits_Create_0", credits_), "");
  }
  void TearDown() override {
    test::RestoreBuiltins();
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  // Runs the Step event alone. Alarms do not count down here, so the tests read the alarm that was
  // set and then run its event themselves.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(RunEvent("bws_Object_oCredits_Step_0", credits_), "");
  }
  CInstance* title_ = nullptr;
  CInstance* credits_ = nullptr;
  bool alt_ = false;
};

// The roll reads as this game's own: the twenty assets and twenty-two thanks name somebody or
// something each, every one different, none a numbered stand-in such as "Friend 6".
TEST_F(Credits, TheNamedLinesAreTheGamesOwnNotNumberedStandIns) {
  // Shared by both checks below, so a line in the thanks that repeats one of the assets fails too.
  std::set<std::string> seen;
  auto check = [&](int first, int count) {
    for (int line = first; line < first + count; ++line) {
      const char* text = Var(credits_, TextArray)[line].Get().Text();
      // Guards the std::string made from it; a failure here leaves the lambda, not the whole test.
      ASSERT_NE(text, nullptr) << line;
      const std::string t = text;
      EXPECT_FALSE(t.empty()) << line;
      EXPECT_TRUE(seen.insert(t).second) << line << " repeats \"" << t << "\"";
      const size_t blank = t.rfind(' ');
      // Numbered means that only digits follow the last space: in "Friend 6" the search from the 6
      // finds no other character. A line without a space never counts.
      const bool numbered = blank != std::string::npos && blank + 1 < t.size() &&
                            t.find_first_not_of("0123456789", blank + 1) == std::string::npos;
      EXPECT_FALSE(numbered) << line << " is a stand-in: \"" << t << "\"";
    }
  };
  check(23, 20);
  check(54, 22);
}

// With a view 400 wide, the box is 32 * 8 = 256 wide and x is (400 - 256) / 2 = 72. The text
// window is (256 - 10) * 4 = 984 by (176 - 10) * 4 = 664, placed at 72 * 4 + 20 = 308 and 24 * 4 +
// 20 = 116.
TEST_F(Credits, TheBoxTheTextWindowAndTheLinesComeFromTheView) {
  EXPECT_EQ(Var(credits_, x).Real(), 72);
  EXPECT_EQ(Var(credits_, y).Real(), 24);
  EXPECT_EQ(test::Recorder().Of("surface_create"), std::vector<std::string>{"surface_create(984, 664)"});
  EXPECT_EQ(Var(credits_, TextSurfaceX).Real(), 308);
  EXPECT_EQ(Var(credits_, TextSurfaceY).Real(), 116);
  EXPECT_EQ(Var(credits_, TextY).Real(), 664) << "just below the window";
  EXPECT_EQ(Var(credits_, TextArrayLen).Real(), 84);
  // 480 less 84 lines of 64 pixels, 5376.
  EXPECT_EQ(Var(credits_, TextYMax).Real(), -4896);
  // Fifty steps of 0.02 at 60 a second are 833.33 ms, and 200 more are added.
  EXPECT_NEAR(Var(credits_, MusicFadeTime).Real(), 1033.333333, 1e-5);
  // Pins the position as well as the text, blank lines included, so a line added or removed above
  // one of these shows up here.
  const std::pair<int, const char*> quoted[] = {
      {0, "Credits"}, {3, "Original Game:"}, {11, "Design, Programming, Dialogue:"}, {15, "Original Art and Sounds:"},
      {19, "Manual by:"}, {22, "Additional Assets:"}, {44, "Created Using:"}, {48, "Additional Libraries:"},
      {50, "Packlet by Torvane"}, {53, "Special Thanks to:"}, {79, "This has been an incredible journey,"},
      {80, "thank you very much for playing!"}, {1, ""}, {2, ""}, {76, ""}, {81, ""}};
  for (auto [line, text] : quoted) EXPECT_STREQ(Var(credits_, TextArray)[line].Get().Text(), text) << line;
  EXPECT_EQ(test::Recorder().Of("layer_set_visible"),
            (std::vector<std::string>{"layer_set_visible(31, 0)", "layer_set_visible(32, 0)"}));
  EXPECT_EQ(test::Recorder().Of("layer_set_fx"), std::vector<std::string>{"layer_set_fx(\"Effect_Contrast\", 8)"});
}

TEST_F(Credits, TheRollFadesInScrollsFadesOutAndHandsTheTitleItsMusicBack) {
  g_pressed = true;  // ignored while the roll opens
  test::Recorder().calls.clear();
  // Alpha is 0.98 after these, one step short of open.
  Step(49);
  EXPECT_TRUE(Var(credits_, Open).Truthy());
  EXPECT_EQ(test::Recorder().Of("audio_sound_gain").back(), "audio_sound_gain(14, 0, 1033.333333)");
  Step();
  EXPECT_FALSE(Var(credits_, Open).Truthy());
  EXPECT_FALSE(Var(credits_, Close).Truthy());
  EXPECT_EQ(Var(credits_, Alpha).Real(), 1);
  EXPECT_EQ(test::Recorder().Of("fx_set_parameter").back(), "fx_set_parameter(8, \"g_Intensity\", 1)");
  // The title's music is faded on every opening step but stopped just once, when alpha reaches 1.
  EXPECT_EQ(test::Recorder().Of("audio_stop_sound"), std::vector<std::string>{"audio_stop_sound(14)"});
  EXPECT_EQ(Var(credits_, alarm)[0].Real(), 35);
  // Stands in for the 35 steps of waiting; the handle it stores, 21, is the one the closing fade
  // must stop.
  ASSERT_EQ(RunEvent("bws_Object_oCredits_Alarm_0", credits_), "");
  EXPECT_EQ(test::Recorder().Of("audio_play_sound"), std::vector<std::string>{"audio_play_sound(38, 1, 0)"});

  // The roll: 1.25 a step, 2.5 with "down" held; the menu verb with Alt held does nothing.
  g_pressed = false;
  // The text has not moved during the opening, so this is the first step from 664.
  Step();
  EXPECT_EQ(Var(credits_, TextY).Real(), 662.75);
  g_down = true;
  Step();
  EXPECT_EQ(Var(credits_, TextY).Real(), 660.25);
  g_pressed = true;
  alt_ = true;
  Step();
  EXPECT_FALSE(Var(credits_, Close).Truthy());
  alt_ = false;
  Step();
  EXPECT_TRUE(Var(credits_, Close).Truthy());
  g_pressed = false;
  // The step that took the press already lowered alpha to 0.98, so 48 more leave 0.02 and the next
  // one ends the fade.
  Step(48);
  EXPECT_FALSE(Var(credits_, Destroy).Truthy());
  Step();
  EXPECT_TRUE(Var(credits_, Destroy).Truthy());
  EXPECT_EQ(Var(credits_, alarm)[1].Real(), 25);
  EXPECT_EQ(test::Recorder().Of("audio_stop_sound").back(), "audio_stop_sound(21)");
  const double frozen = Var(credits_, TextY).Real();
  Step(3);
  EXPECT_EQ(Var(credits_, TextY).Real(), frozen) << "nothing moves once faded out";

  test::Recorder().calls.clear();
  ASSERT_EQ(RunEvent("bws_Object_oCredits_Alarm_1", credits_), "");
  // Compares the whole record, not one name, so any other recorded call made by the hand-back
  // fails.
  EXPECT_EQ(test::Recorder().calls, (std::vector<std::string>{"audio_play_sound(27, 1, 0)", "instance_destroy()"}));
  EXPECT_EQ(Var(title_, Music).Real(), 21);
  // CreditStart, 1500, less 200.
  EXPECT_EQ(Var(title_, alarm)[6].Real(), 1300);
}

TEST_F(Credits, TheTextStopsWithItsLastLineInView) {
  Var(credits_, Open) = false;
  // One pixel above the limit: a step of 1.25 would reach -4896.25 and is held at -4896. There the
  // last line starts at -4896 + 83 * 64 = 416 and ends at 480, inside the window's 664.
  Var(credits_, TextY) = -4895;
  Step();
  EXPECT_EQ(Var(credits_, TextY).Real(), -4896);
  Step();
  EXPECT_EQ(Var(credits_, TextY).Real(), -4896);
}

// The text's surface lies in the box at the window's scale: the application surface takes the
// window's size, and the GUI is drawn in its pixels.
TEST_F(Credits, TheTextLiesInTheBoxAtEveryWindowSize) {
  // At 800 x 450 the scale is 0.5, so 308 and 116 become 154 and 58. The closing 0 is alpha, since
  // no Step has run.
  const struct {
    int surfaceW, surfaceH;
    const char* drawn;
  } sizes[] = {{1600, 900, "draw_surface_ext(6, 308, 116, 1, 1, 0, 16777215, 0)"},
               {800, 450, "draw_surface_ext(6, 154, 58, 0.5, 0.5, 0, 16777215, 0)"}};
  for (const auto& size : sizes) {
    test::Recorder().AnswerReal("surface_get_width", size.surfaceW);
    test::Recorder().AnswerReal("surface_get_height", size.surfaceH);
    test::Recorder().calls.clear();
    ASSERT_EQ(RunEvent("bws_Object_oCredits_Draw_64", credits_), "");
    EXPECT_EQ(test::Recorder().Of("draw_surface_ext"), std::vector<std::string>{size.drawn}) << size.surfaceW;
    // Of matches the name with its opening bracket, so the draw_surface_ext calls are not counted
    // here.
    EXPECT_TRUE(test::Recorder().Of("draw_surface").empty());
  }
}

TEST_F(Credits, ALostTextSurfaceIsMadeAgainAndFreedOnlyWhileItExists) {
  // Drops the surface made by Create, so the one found below can only come from Draw.
  test::Recorder().calls.clear();
  ASSERT_EQ(RunEvent("bws_Object_oCredits_Draw_64", credits_), "");
  EXPECT_EQ(test::Recorder().Of("surface_create"), std::vector<std::string>{"surface_create(984, 664)"});
  EXPECT_EQ(test::Recorder().Of("draw_text_transformed").size(), 84u);
  EXPECT_EQ(test::Recorder().Of("draw_text_transformed")[1], "draw_text_transformed(492, 728, \"\", 4, 4, 0)");
  test::Recorder().calls.clear();
  ASSERT_EQ(RunEvent("bws_Object_oCredits_Destroy_0", credits_), "");
  EXPECT_TRUE(test::Recorder().Of("surface_free").empty()) << "no surface to free";
  EXPECT_EQ(test::Recorder().Of("layer_set_visible"),
            (std::vector<std::string>{"layer_set_visible(31, 1)", "layer_set_visible(32, 1)"}));
  // From here the surface counts as existing, so the same event now frees it.
  test::Recorder().AnswerReal("surface_exists", 1);
  ASSERT_EQ(RunEvent("bws_Object_oCredits_Destroy_0", credits_), "");
  EXPECT_EQ(test::Recorder().Of("surface_free"), std::vector<std::string>{"surface_free(6)"});
}

}  // namespace bw::game::credits_test
