// The pause menu: what opening pauses and closing restores, the fades during which input is
// ignored, the three windows' selectors, choices and steps back, the preferences written only on
// leaving the options, the hand-over to the quit object 30 steps after OK, and its drawing.

#include "tests/fixtures/game/frontend/menu_test_world.h"

namespace bw::game::pause_menu_test {

// Runs the menu's events by name on instances spawned in a test world, then compares the logged
// calls, as text, and the instance variables with what is expected. The fixture builds a camera, a
// hero, one user and one menu that has already run its Create event. A test that presses verbs
// first lets the opening fade finish, or sets Open and Alpha itself, because input is ignored
// until then. Built-in functions and scripts give canned answers, so times, text sizes and key
// states are fixed numbers.
BW_VAR(X);
BW_VAR(Y);
BW_VAR(LowHealthSound);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_VAR(Paused);
BW_VAR(MenuInst);
BW_VAR(TavinDead);
BW_VAR(MenuFont);
BW_VAR(MenuFont_Innactive);
BW_VAR(Font_Small);
BW_VAR(Alpha);
BW_VAR(Open);
BW_VAR(Close);
BW_VAR(Index);
BW_VAR(SelectorPos);
BW_VAR(MenuItems);
BW_VAR(QuitTo);
BW_VAR(Quitting);
BW_VAR(TimePlayed);
BW_VAR(FrameX);
BW_VAR(FrameY);
BW_VAR(FrameCentre);
BW_VAR(PlayTimeY);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(sprite_index);

class PauseMenu : public test::MenuWorld {
 protected:
  // The camera, the hero's sound, the users and the canned times come before the menu, because its
  // Create event reads them.
  void SetUp() override {
    MenuWorld::SetUp();
    CInstance* camera = Spawn(asset::oCamera, 0, 0, layer_);
    // A camera away from the origin shows whether positions follow the view: FrameX becomes 512 +
    // 64 = 576, where a menu that ignored the camera would give 64.
    Var(camera, X) = 512;
    Var(camera, Y) = 224;
    hero_ = Spawn(asset::oTavin, 0, 0, layer_);
    Var(hero_, LowHealthSound) = 44;
    Value user = Struct();
    // Item i of the options shows Prefs[i - 1]. Items 1 to 5 therefore read true, true, true,
    // false, true, which leaves item 4 as the single "Off" row.
    Field(user, Prefs) = Array({true, true, true, false, true, false, false, false});
    Glob(Users) = Array({user});
    Glob(UserIndex) = 0;
    Glob(TavinDead) = false;
    Glob(Font_Small) = 13;
    // Read as microseconds this is 3725.07 seconds, or 1 hour, 2 minutes and 5.07 seconds, which
    // agrees with the text answered for Time_Str.
    Answer("Time_PlayingTotal", Value(3725070000.0));
    Answer("Time_Str", Value("1:02:05.07"));
    Answer("string_width", Value(40));
    Answer("string_height", Value(10));
    menu_ = Spawn(asset::oMenu_Game, 0, 0, layer_);
    ASSERT_EQ(RunEvent("bws_Object_oMenu_Game_Create_0", menu_), "");
  }
  // Runs one step with the given verbs pressed and returns its calls. The log is cleared first so
  // that it holds this step alone, and the verbs are released afterwards so that the next step
  // starts without them. The result is a copy, which stays valid when a later step clears the log.
  std::vector<std::string> Step(std::set<std::string> verbs = {}) {
    Press(std::move(verbs));
    Calls().clear();
    EXPECT_EQ(RunEvent("bws_Object_oMenu_Game_Step_0", menu_), "");
    Press({});
    return Calls();
  }
  void Opened() {
    for (int i = 0; i < 6; ++i) Step();
    ASSERT_FALSE(Var(menu_, Open).Truthy());
  }
  Value Pref(int n) { return Field(Glob(Users)[0].Get(), Prefs)[n].Get(); }
  // Matches the whole text of a call, arguments included, so a call with another volume or
  // position is not counted.
  static int Count(const std::vector<std::string>& calls, const std::string& call) {
    return int(std::ranges::count(calls, call));
  }
  CInstance* hero_ = nullptr;
  CInstance* menu_ = nullptr;
};

TEST_F(PauseMenu, OpeningPausesTheGameTheClockTheWarningAndLowersTheSong) {
  // The fixture's own menu has already set the flag, so it is cleared to show that the second menu
  // sets it again.
  Glob(Paused) = false;
  Answer("audio_is_playing", Value(true));
  Calls().clear();
  CInstance* second = Spawn(asset::oMenu_Game, 0, 0, layer_);
  ASSERT_EQ(RunEvent("bws_Object_oMenu_Game_Create_0", second), "");
  // The order is part of the check: the clock is paused before the playing time is read, so the
  // time shown is the one at which the game stopped. Sound 44 is the hero's LowHealthSound from
  // SetUp, and it is paused because audio_is_playing answers true here.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Time_PauseStart()", "Time_PlayingTotal()", "Time_Str(3725070000)",
                                               "audio_is_playing(44)", "audio_pause_sound(44)",
                                               "audio_play_sound(126, 1, 0)", "Music_Fade(0.25, 6)"}));
  EXPECT_TRUE(Glob(Paused).Truthy());
  EXPECT_EQ(test::MenuText(Var(second, TimePlayed).Get()), "1:02:05.07");
  EXPECT_EQ(Var(second, depth).Real(), -1000);
  const std::pair<VariableName*, double> frame[] = {
      {&FrameX, 512 + 64}, {&FrameY, 224 + 35}, {&FrameCentre, 512 + 128}, {&PlayTimeY, 224 + 164}};
  for (auto [v, expected] : frame) EXPECT_EQ(Var(second, *v).Real(), expected);
  for (auto [i, n] : std::vector<std::pair<int, double>>{{0, 5}, {1, 6}, {2, 2}}) EXPECT_EQ(Var(second, MenuItems)[i].Real(), n);
}

TEST_F(PauseMenu, InputWaitsForTheSixOpeningStepsAndHoldsWhileAltIsDown) {
  // Each step adds 0.18. Five steps reach 0.9, and the sixth would give 1.08 but is held at 1.
  const double alphas[] = {0.18, 0.36, 0.54, 0.72, 0.9, 1};
  for (double a : alphas) {
    const std::vector<std::string> calls = Step({"menu_down", "menu_back"});
    EXPECT_NEAR(Var(menu_, Alpha).Real(), a, 1e-9);
    EXPECT_EQ(calls, std::vector<std::string>{"Tavin_PauseHitFlashingTimer()"}) << "no input read";
  }
  // The fade is over by now, so the key check is all that keeps these verbs from closing the menu
  // or moving the selector.
  Answer("keyboard_check", Value(true));
  Step({"menu_access", "menu_down"});
  EXPECT_FALSE(Var(menu_, Close).Truthy());
  EXPECT_EQ(Var(menu_, SelectorPos).Real(), 0);
}

TEST_F(PauseMenu, SelectorsWrapInEachWindow) {
  Opened();
  // The second number is the last item, one less than the window's item count: 5, 6 and 2 items
  // give 4, 5 and 1.
  for (auto [index, last] : std::vector<std::pair<int, double>>{{0, 4}, {1, 5}, {2, 1}}) {
    Var(menu_, Index) = index;
    Var(menu_, SelectorPos) = 0;
    EXPECT_EQ(Count(Step({"menu_up"}), "audio_play_sound(169, 1, 0)"), 1);
    EXPECT_EQ(Var(menu_, SelectorPos).Real(), last) << index;
    Step({"menu_down"});
    EXPECT_EQ(Var(menu_, SelectorPos).Real(), 0) << index;
    // Both verbs start from item 0. Up alone lands on the last item, while applying both would end
    // on 0 again.
    Step({"menu_up", "menu_down"});
    EXPECT_EQ(Var(menu_, SelectorPos).Real(), last) << index << ": up wins";
  }
}

TEST_F(PauseMenu, BackClosesFromTheMainWindowAndReturnsFromTheOthers) {
  const struct {
    int index;
    const char* verb;
    bool closes;
    int saves;
  } cases[] = {{0, "menu_access", true, 0}, {0, "menu_back", true, 0}, {1, "menu_back", false, 1},
               {1, "menu_access", false, 1}, {2, "menu_back", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + c.verb);
    // The cases share one menu, and a case that closes it leaves Close set, which would block
    // input in the next one.
    Var(menu_, Close) = false;
    Var(menu_, Open) = false;
    Var(menu_, Alpha) = 1;
    Var(menu_, Index) = c.index;
    // Starting from item 1 makes the return to 0 visible in the windows that step back.
    Var(menu_, SelectorPos) = 1;
    const std::vector<std::string> calls = Step({c.verb});
    EXPECT_EQ(Var(menu_, Close).Truthy(), c.closes);
    EXPECT_EQ(Count(calls, "Music_Fade(1, 6)"), c.closes ? 1 : 0);
    EXPECT_EQ(Count(calls, "User_Save()"), c.saves);
    EXPECT_EQ(Count(calls, "audio_play_sound(171, 1, 0)"), 1);
    if (!c.closes) {
      EXPECT_EQ(Var(menu_, Index).Real(), 0);
      EXPECT_EQ(Var(menu_, SelectorPos).Real(), 0);
    }
  }
}

TEST_F(PauseMenu, PreferencesFlipAtOnceAndAreWrittenOnlyOnLeaving) {
  Opened();
  // The verbs form a set, so the repeated name is a single press. The selector is then put on item
  // 2, the entry that opens the options.
  Step({"menu_down", "menu_down"});
  Var(menu_, SelectorPos) = 2;
  Step({"menu_input"});
  ASSERT_EQ(Var(menu_, Index).Real(), 1);
  std::vector<std::string> all;
  // Item n flips Prefs[n - 1]. Item 1 appears twice to show that a second press undoes the first,
  // and it is the one here that must also refresh the sound settings.
  const struct {
    int item;
    int pref;
    bool sfxUpdate;
  } flips[] = {{1, 0, true}, {1, 0, true}, {3, 2, false}, {5, 4, false}};
  const bool before[] = {Pref(0).Truthy(), Pref(2).Truthy(), Pref(4).Truthy()};
  for (const auto& f : flips) {
    Var(menu_, SelectorPos) = f.item;
    const std::vector<std::string> calls = Step({"menu_input"});
    EXPECT_EQ(Count(calls, "User_UpdateMusicSFX()"), f.sfxUpdate ? 1 : 0) << f.item;
    EXPECT_EQ(Count(calls, "audio_play_sound(170, 1, 0)"), 1) << f.item;
    all.insert(all.end(), calls.begin(), calls.end());
  }
  EXPECT_EQ(Pref(0).Truthy(), before[0]) << "flipped twice";
  EXPECT_NE(Pref(2).Truthy(), before[1]);
  EXPECT_NE(Pref(4).Truthy(), before[2]);
  EXPECT_EQ(Count(all, "User_Save()"), 0);
  Var(menu_, SelectorPos) = 0;
  const std::vector<std::string> leave = Step({"menu_input"});
  EXPECT_EQ(Count(leave, "User_Save()"), 1) << "\"Back\" is the back verb there";
  EXPECT_EQ(Count(leave, "audio_play_sound(171, 1, 0)"), 1);
  EXPECT_EQ(Count(leave, "audio_play_sound(170, 1, 0)"), 0);
}

TEST_F(PauseMenu, OkHandsTheChoiceToTheQuitObjectThirtyStepsLater) {
  // No target has the value -1, and each round expects a different number, so a value left from an
  // earlier round cannot pass.
  double handed = -1;
  // The struct is the fifth argument, after x, y, layer and object. Its QuitTo is read here
  // because the log shows the argument only as "struct".
  Answer("instance_create_layer", [&handed](const std::vector<Value>& a) {
    handed = Field(a[4], QuitTo).Real();
    return Value(-4);
  });
  for (auto [item, quitTo, question] : std::vector<std::tuple<int, double, const char*>>{
           {1, 0, "New Game?"}, {3, 1, "Quit to Title?"}, {4, 2, "Quit to Desktop?"}}) {
    SCOPED_TRACE(question);
    // The previous round ends with Quitting set, and the menu reads no input while it is.
    Var(menu_, Quitting) = false;
    Var(menu_, Open) = false;
    Var(menu_, Alpha) = 1;
    Var(menu_, Index) = 0;
    Var(menu_, SelectorPos) = item;
    Step({"menu_input"});
    EXPECT_EQ(Var(menu_, Index).Real(), 2);
    EXPECT_EQ(Var(menu_, SelectorPos).Real(), 0);
    EXPECT_EQ(Var(menu_, QuitTo).Real(), quitTo);
    Calls().clear();
    RunEvent("bws_Object_oMenu_Game_Draw_0", menu_);
    // Draw writes the question inside its loop over the window's two items. It stands at x = 512 +
    // 128 = 640 and y = 224 + 35 + 24 = 283.
    EXPECT_EQ(Count(Calls(), "draw_text(640, 283, " + std::string(question) + ")"), 2) << "drawn once per item";
    Var(menu_, SelectorPos) = 1;
    // Sound 170 must come after audio_stop_all, which would otherwise silence it at once.
    EXPECT_EQ(Step({"menu_input"}),
              (std::vector<std::string>{"Tavin_PauseHitFlashingTimer()", "keyboard_check(18)",
                                        "input_check_pressed(menu_up)", "input_check_pressed(menu_down)",
                                        "input_check_pressed(menu_input)", "input_check_pressed(menu_access)",
                                        "input_check_pressed(menu_back)", "Music_Stop()", "audio_stop_all()",
                                        "audio_play_sound(170, 1, 0)"}));
    EXPECT_TRUE(Var(menu_, Quitting).Truthy());
    EXPECT_EQ(Var(menu_, alarm)[0].Real(), 30);
    EXPECT_EQ(Step({"menu_back", "menu_access"}), std::vector<std::string>{"Tavin_PauseHitFlashingTimer()"});
    // The Alarm event is run directly instead of waiting out the 30 steps.
    ASSERT_EQ(RunEvent("bws_Object_oMenu_Game_Alarm_0", menu_), "");
    EXPECT_TRUE(Called("instance_create_layer(0, 0, System, 262, struct)"));
    EXPECT_EQ(handed, quitTo);
    EXPECT_TRUE(Alive(menu_)) << "the menu stays until the quit object leaves the room";
  }
}

TEST_F(PauseMenu, ClosingFadesOutThenRestoresWhatOpeningPaused) {
  Opened();
  Step({"menu_back"});
  int steps = 0;
  std::vector<std::string> calls;
  while (calls.empty() || calls.back() != "instance_destroy()") {
    // The limit ends the test if the menu never destroys itself; without it the loop would not
    // stop.
    ASSERT_LT(++steps, 20);
    calls = Step({"menu_input"});
    EXPECT_EQ(calls.front(), "Tavin_PauseHitFlashingTimer()");
    EXPECT_EQ(calls.size(), calls.back() == "instance_destroy()" ? 2u : 1u) << "no input while closing";
  }
  EXPECT_EQ(steps, 6);
  // The Destroy event is run by hand once for each state of the hero. It clears MenuInst and
  // Paused, so both are set again every round. A dead hero must not be put back into state 1, but
  // his sound and the clock resume either way.
  for (bool dead : {false, true}) {
    SCOPED_TRACE(dead ? "hero dead" : "hero alive");
    Glob(TavinDead) = dead;
    Glob(MenuInst) = menu_->id;
    Glob(Paused) = true;
    Answer("audio_is_playing", Value(true));
    Calls().clear();
    ASSERT_EQ(RunEvent("bws_Object_oMenu_Game_Destroy_0", menu_), "");
    EXPECT_EQ(Glob(MenuInst).Real(), -4);
    EXPECT_FALSE(Glob(Paused).Truthy());
    EXPECT_EQ(std::ranges::count(Calls(), std::string("UpdateState(1)")), dead ? 0 : 1);
    EXPECT_TRUE(Called("audio_resume_sound(44)"));
    EXPECT_EQ(Calls().back(), "Time_PauseEnd()");
  }
}

TEST_F(PauseMenu, TheDrawingFadesWithTheWindowAndShowsThePreferences) {
  Var(menu_, Alpha) = 1;
  Var(menu_, Index) = 1;
  // Row 1 is at y = 259 + 18 + 18 = 295. Its box runs from 576 + 18 = 594 and 295 - 2 = 293 to 594
  // + 40 + 3 = 637 and 293 + 10 + 2 = 305.
  Var(menu_, SelectorPos) = 1;
  Var(menu_, sprite_index) = 511;
  Calls().clear();
  ASSERT_EQ(RunEvent("bws_Object_oMenu_Game_Draw_0", menu_), "");
  const std::vector<std::string>& c = Calls();
  EXPECT_EQ(c[0], "draw_set_alpha(0.4545454545)") << "the veil at 1 / 2.2 of the window";
  // The veil covers the 256 x 224 view with inclusive corners: 512 + 255 = 767 and 224 + 223 =
  // 447.
  EXPECT_EQ(c[2], "draw_rectangle(512, 224, 767, 447, 0)");
  EXPECT_EQ(c[5], "draw_sprite_stretched(511, 0, 576, 259, 128, 154)");
  // The highlight is 40 x 10, as measured in the inactive font, behind the selected row.
  for (const char* call : {"draw_rectangle(594, 293, 637, 305, 0)", "draw_text(596, 277, Back)",
                           "draw_text(596, 295, SFX:)", "draw_text(668, 295, On)", "draw_text(668, 349, Off)",
                           "draw_set_colour(4210752)"})
    EXPECT_EQ(Count(c, call), 1) << call;
  EXPECT_EQ(Count(c, "draw_text(668, 277, On)") + Count(c, "draw_text(668, 277, Off)"), 0) << "Back has no value";
  EXPECT_EQ(Count(c, "draw_text(640, 388, PLAYING TIME)"), 1);
  EXPECT_EQ(Count(c, "draw_text(640, 396, 1:02:05.07)"), 1);
  // Alignment, colour and alpha are global drawing state, so whatever is drawn next would inherit
  // values left behind here.
  EXPECT_EQ(std::vector<std::string>(c.end() - 3, c.end()),
            (std::vector<std::string>{"draw_set_halign(0)", "draw_set_colour(16777215)", "draw_set_alpha(1)"}));
}

}  // namespace bw::game::pause_menu_test
