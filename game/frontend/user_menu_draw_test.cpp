// The user menu's drawing: the window frames, the two windows' items and titles, the user names,
// the selectors, and the special menus' contents (letter grid, statistics, challenges, binding
// lists), nothing but the frames while the menu's message box is open.

#include "tests/fixtures/game/frontend/menu_test_world.h"
#include "runner/main/asset_ids.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"

namespace bw::game::user_menu_draw_test {

// Checks the user menu's drawing by running its Draw event and comparing the recorded draw calls,
// as text, with the expected calls. The fixture builds a menu with five user slots and steps it
// until its slide has ended; a test then opens a submenu, sets the state it needs and draws.
// Expected positions are offsets from the windows' current x and y, so they are read only after
// the slide. The menu and its globals are shared by all steps of a test, so a later draw sees what
// an earlier one left set.
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(MaxUsers);
BW_VAR(Name);
BW_VAR(Stats);
BW_VAR(TavinCharacterSpr);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(ChallengeOptionTitles);
BW_VAR(ChallengeTitles);
BW_VAR(BindingIcons);
BW_VAR(BindingIconCount);
BW_VAR(BindingRemap_VerbIndex);
BW_VAR(Bindings_Remap);
BW_VAR(Font_Small);
BW_VAR(Font_ItemValues);
BW_VAR(ErrorMsgInst);
BW_VAR(Menu_Active);
BW_VAR(Selector_Index_Main);
BW_VAR(Selector_Index_Options);
BW_VAR(LetterGridX);
BW_VAR(LetterGridY);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(sprite_index);

class UserMenuDraw : public test::MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    Glob(MaxUsers) = 5;
    Glob(TavinCharacterSpr) = Zeros(9);
    Answer("camera_get_view_width", Value(400));
    Answer("Time_Str", [](const std::vector<Value>& a) { return Value(("T" + test::MenuText(a[0])).c_str()); });
    menu_ = Spawn(asset::oMenu, 0, 0, layer_);
    ASSERT_EQ(RunEvent("bws_Object_oMenu_Create_0", menu_), "");
    Value users = Array({});
    // Slots 0 and 2 are named, the others are empty, so both kinds of row appear in one list.
    const char* names[] = {"Ann", "", "Cy", "", ""};
    for (int i = 0; i < 5; ++i) {
      Value u = Struct();
      Field(u, Name) = names[i];
      // The first six values all differ, so a line that read the wrong one of them would show
      // another number. Element 6, the best time, starts at 0.
      Field(u, Stats) = Array({3, 1, 9, 40, 500, 2, 0, 0});
      users.Set(i, u);
    }
    Glob(Users) = users;
    Glob(UserIndex) = 0;
    Glob(ChallengeOptions) = Zeros(9);
    Glob(Challenges) = Array({false, false, false});
    Glob(Font_Small) = 13;
    Glob(Font_ItemValues) = 14;
    Settle();
  }
  // Runs the Step event until the slide sets Menu_Active, at most 200 times, so a menu that never
  // gets there cannot hang the test. The step that ends the slide also reads the verbs, so a press
  // still set at that time would be carried out.
  void Settle() {
    for (int i = 0; i < 200 && !Var(menu_, Menu_Active).Truthy(); ++i) RunEvent("bws_Object_oMenu_Step_0", menu_);
  }
  // Opens menu `m` in the options window and waits out the slide; the step makes the window and
  // its companion visible only when the slide ends.
  void Options(int m) {
    CallScriptAs(menu_, "Win_Options_Activate", {m});
    Settle();
  }
  // The log is cleared first, so the result holds the calls of this one event and none from the
  // set-up or an earlier draw.
  std::vector<std::string> Draw() {
    Calls().clear();
    EXPECT_EQ(RunEvent("bws_Object_oMenu_Draw_0", menu_), "");
    return Calls();
  }
  static bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::ranges::find(calls, call) != calls.end();
  }
  // %g drops trailing zeros, so 16 + 8.5 is written "24.5" and 158.0 is written "158". The text
  // stands without quotes, and an empty one leaves nothing before the closing bracket.
  std::string At(double px, double py, const char* text) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "draw_text(%g, %g, %s)", px, py, text);
    return buf;
  }
  CInstance* menu_ = nullptr;
};

TEST_F(UserMenuDraw, TheUserListShowsNamesBesideTheSlotsButNotBesideExit) {
  const std::vector<std::string> calls = Draw();
  const double mx = Var(Window(kMainWin), x).Real();
  // Rows are 16 pixels apart from y 70, so slot 4 lies at 70 + 64 = 134. An unnamed slot still
  // draws its name, as an empty text.
  for (auto [i, slot, name] : std::vector<std::tuple<int, const char*, const char*>>{
           {0, "1.", "Ann"}, {1, "2.", ""}, {2, "3.", "Cy"}, {4, "5.", ""}}) {
    EXPECT_TRUE(Has(calls, At(mx + 32, 70 + 16 * i, slot))) << slot;
    EXPECT_TRUE(Has(calls, At(mx + 43, 70 + 16 * i, name))) << slot;
  }
  EXPECT_TRUE(Has(calls, At(mx + 32, 158, "Exit")));
  EXPECT_EQ(std::ranges::count_if(calls, [&](const std::string& c) { return c.rfind(At(mx + 43, 158, ""), 0) == 0; }), 0);
  EXPECT_TRUE(Has(calls, "draw_sprite(509, 0, " + test::MenuText(Value(mx + 12)) + ", 70)"));
  EXPECT_TRUE(Has(calls, At(Var(Window(kMainWinCompanion), x).Real() + 60, 16 + 8.5, "Select User")));
}

TEST_F(UserMenuDraw, AnOpenMessageBoxLeavesOnlyTheFrames) {
  CInstance* box = Spawn(asset::oDialogueBox, 0, 0, layer_);
  Var(menu_, ErrorMsgInst) = box->id;
  EXPECT_TRUE(Draw().empty());
  Calls().clear();
  // The frame comes from the window's own Draw event, not from the menu's, which is why it is
  // still drawn while the menu's log stays empty.
  RunEvent("bws_Object_oMenuWin_Draw_0", Window(kMainWin));
  EXPECT_EQ(Calls(), std::vector<std::string>{"draw_sprite_stretched(513, 0, 144, 40, 120, 144)"});
  // ErrorMsgInst keeps the box's id; the destroyed flag alone has to bring the texts back.
  box->instanceFlags |= INSTANCE_DESTROYED;
  EXPECT_FALSE(Draw().empty()) << "the texts come back once the box is gone";
}

TEST_F(UserMenuDraw, TheSelectorsFollowTheFocusAndTheSlide) {
  Options(8);
  std::vector<std::string> calls = Draw();
  // The string stops after x, so it matches the selector at whatever height it stands.
  const std::string mainSelector = "draw_sprite(510, 0, " + test::MenuText(Value(Var(Window(kMainWin), x).Real() + 12));
  EXPECT_TRUE(std::ranges::any_of(calls, [&](const std::string& c) { return c.rfind(mainSelector, 0) == 0; }))
      << "the inactive main selector";
  EXPECT_FALSE(std::ranges::any_of(calls, [](const std::string& c) { return c.rfind("draw_sprite(509", 0) == 0; }))
      << "the statistics have no selector";
  // Activated without Settle, so the next draw falls in the middle of the slide.
  CallScriptAs(menu_, "Win_Options_Activate", {7});
  calls = Draw();
  EXPECT_FALSE(std::ranges::any_of(calls, [](const std::string& c) { return c.rfind("draw_sprite(509", 0) == 0; }))
      << "no second selector while the window slides";
  Settle();
  calls = Draw();
  EXPECT_TRUE(Has(calls, "draw_sprite(509, 0, " + test::MenuText(Value(Var(Window(kOptionsWin), x).Real() + 12)) + ", 70)"));
}

TEST_F(UserMenuDraw, StatisticsShowTheBestTimeOnlyWhenThereIsOne) {
  Options(8);
  const double sx = Var(Window(kOptionsWin), x).Real(), sy = Var(Window(kOptionsWin), y).Real();
  const struct {
    double best;
    const char* shown;
  } cases[] = {{0, "0"}, {65000, "T65000"}};
  for (const auto& c : cases) {
    // Written to the current user's own array between draws with no step run, so the event must
    // read the statistics afresh each time.
    Field(Glob(Users)[0].Get(), Stats)[6] = c.best;
    const std::vector<std::string> calls = Draw();
    EXPECT_TRUE(Has(calls, At(sx + 112, sy + 14 + 32, "Best Time:")));
    EXPECT_TRUE(Has(calls, At(sx + 116, sy + 14 + 32, c.shown))) << c.best;
    EXPECT_TRUE(Has(calls, At(sx + 116, sy + 14 + 48, "9"))) << "deaths are element 2";
    EXPECT_TRUE(Has(calls, At(sx + 116, sy + 14 + 96, "2"))) << "treasures are element 5";
  }
}

TEST_F(UserMenuDraw, TheLetterGridCentresCharactersAndCornersItsButtons) {
  Options(5);
  // Called after the window is activated, in the order the step itself uses when it opens the name
  // entry.
  CallScriptAs(menu_, "LetterGrid_Init");
  const double gx = Var(menu_, LetterGridX).Real(), gy = Var(menu_, LetterGridY).Real();
  const std::vector<std::string> calls = Draw();
  // Cells are 13 by 18. A character is drawn 3 right and 8 down from its cell's corner: "," in
  // column 12, row 4 lands at +159, +80. The last row, at 5 * 18 = 90, is drawn at the corner
  // itself, with an empty text in the cell after "Ok" and after "Back".
  for (const std::string& call : {At(gx + 3, gy + 8, "A"), At(gx + 12 * 13 + 3, gy + 4 * 18 + 8, ","),
                                   At(gx, gy + 90, "Ok"), At(gx + 13, gy + 90, ""), At(gx + 26, gy + 90, "Back"),
                                   At(gx + 39, gy + 90, ""), At(gx + 52, gy + 90, " ")})
    EXPECT_TRUE(Has(calls, call)) << call;
  const auto last = std::ranges::find(calls, At(gx, gy + 90, "Ok"));
  const std::vector<std::string> before(calls.begin(), last);
  EXPECT_TRUE(Has(before, "draw_set_halign(0)") && Has(before, "draw_set_valign(0)")) << "the last row left and top";
  EXPECT_TRUE(Has(calls, "draw_set_valign(1)"));
  EXPECT_EQ(calls.back(), "draw_set_valign(0)") << "the event ends top-aligned after the grid";
}

TEST_F(UserMenuDraw, ChallengeBarsShrinkOrGrowByOptionWithTheirRowsTextAsTitle) {
  Options(3);
  // Menu 11 opens from item 3 of menu 3, inside the options window and without a slide, so one
  // step with the verb pressed is enough. The press is then released so that it cannot act again.
  Var(menu_, Selector_Index_Options) = 3;
  Press({"menu_input"});
  RunEvent("bws_Object_oMenu_Step_0", menu_);
  Press({});
  Glob(ChallengeOptions) = Array({0, 1, 2, 3, 0, 0, 0, 3, 0});
  Glob(Challenges) = Array({false, true, false});
  Value titles = Array({});
  for (int k = 0; k < 9; ++k) titles.Set(k, Array({"L0", "L1", "L2", "L3"}));
  Glob(ChallengeOptionTitles) = titles;
  Glob(ChallengeTitles) = Array({"NO MAP!", "NO FOOD!", "ZUDA!"});
  const double bx = Var(Window(kOptionsWin), x).Real() + 103, by = Var(Window(kOptionsWin), y).Real() + 30;
  // Option k's bar lies at by + 10 * k + 1. The width goes by the level from 0 to 3: a shrinking
  // bar is 32 - 8 * level, so level 1 gives 24, and a growing one is 8 + 8 * level, so level 3
  // gives 32.
  auto bar = [&](int k, double dx, int w) {
    return "draw_sprite_stretched(95, " + std::to_string(k) + ", " + test::MenuText(Value(bx + dx)) + ", " +
           test::MenuText(Value(by + 10 * k + 1)) + ", " + std::to_string(w) + ", 8)";
  };
  // Item 0 is the way back, so item 2 stands for option 1, whose level 1 gives the title "L1".
  Var(menu_, Selector_Index_Options) = 2;
  std::vector<std::string> calls = Draw();
  for (const std::string& c : {bar(0, 0.5, 32), bar(1, 0.5, 24), bar(2, 0.5, 16), bar(5, 1, 32), bar(6, 1, 8),
                               bar(7, 0.5, 32), bar(8, 0.5, 8)})
    EXPECT_TRUE(Has(calls, c)) << c;
  EXPECT_TRUE(Has(calls, "draw_sprite(95, 9, " + test::MenuText(Value(bx + 0.5)) + ", " +
                             test::MenuText(Value(by + 31)) + ")"))
      << "darkness at its highest level";
  // The challenges follow the nine options at by + 90 + 10 * k: challenge 1, switched on, uses
  // sprite 98, and challenge 0, switched off, uses sprite 97.
  EXPECT_TRUE(Has(calls, "draw_sprite(98, 1, " + test::MenuText(Value(bx)) + ", " + test::MenuText(Value(by + 100)) + ")"));
  EXPECT_TRUE(Has(calls, "draw_sprite(97, 0, " + test::MenuText(Value(bx)) + ", " + test::MenuText(Value(by + 90)) + ")"));
  const double tx = Var(Window(kOptionsWinCompanion), x).Real() + Var(Window(kOptionsWinCompanion), W).Real() / 2;
  EXPECT_TRUE(Has(calls, At(tx, 16 + 8.5, "L1"))) << "the highlighted option at its level";
  // Items 10 to 12 are the challenges, so 11 picks title 1.
  Var(menu_, Selector_Index_Options) = 11;
  EXPECT_TRUE(Has(Draw(), At(tx, 16 + 8.5, "NO FOOD!")));
  Var(menu_, Selector_Index_Options) = 0;
  EXPECT_TRUE(Has(Draw(), At(tx, 16 + 8.5, "Enable Challenges")));
}

TEST_F(UserMenuDraw, ARebindingBoxesTheVerbBeingBoundAndAsksForBackspace) {
  Glob(BindingIcons) = Array({Array({"a", "b", "x", "y", "l", "r", "st", "bk"}),
                              Array({"up", "down", "left", "right", "z", "x", "c", "m", "s", "i", "esc", "h"})});
  Glob(BindingIconCount) = Array({8, 12});
  Glob(BindingRemap_VerbIndex) = 2;
  // Menu 13 lists the gamepad's icons and menu 14 the keyboard's. Element 3 is "y" in the first
  // list and "right" in the second, which is drawn in capitals.
  const struct {
    int menu;
    double top, line, boxH;
    const char* shown;  // line 3's value
  } cases[] = {{13, 14, 16, 15, "y"}, {14, 22, 9, 5, "RIGHT"}};
  for (const auto& c : cases) {
    Options(c.menu);
    const double vx = Var(Window(kOptionsWin), x).Real() + 140, vy = Var(Window(kOptionsWin), y).Real() + c.top;
    const double tx = Var(Window(kOptionsWinCompanion), x).Real() + Var(Window(kOptionsWinCompanion), W).Real() / 2;
    // Set in every round, since the round before set it to true on the same menu.
    Var(menu_, Bindings_Remap) = false;
    std::vector<std::string> calls = Draw();
    EXPECT_TRUE(Has(calls, At(vx, vy + 3 * c.line, c.shown))) << c.menu;
    EXPECT_FALSE(Has(calls, At(tx, 16 + 8.5, "Backspace to skip"))) << c.menu;
    Var(menu_, Bindings_Remap) = true;
    calls = Draw();
    EXPECT_TRUE(Has(calls, At(tx, 16 + 8.5, "Backspace to skip"))) << c.menu;
    char box[160];
    std::snprintf(box, sizeof box, "draw_rectangle(%g, %g, %g, %g, 0)", vx, vy + 2 * c.line, vx + 36,
                  vy + 2 * c.line + c.boxH);
    EXPECT_TRUE(Has(calls, box)) << c.menu;
    // The string ends at the comma after y, so a text of whatever content on that line fails the
    // check.
    EXPECT_FALSE(std::ranges::any_of(calls, [&](const std::string& s) {
      return s.rfind("draw_text(" + test::MenuText(Value(vx)) + ", " + test::MenuText(Value(vy + 2 * c.line)) + ",", 0) == 0;
    })) << c.menu << ": no text on the line being bound";
  }
}

TEST_F(UserMenuDraw, AWindowFrameTakesItsSpritesSizeAtCreation) {
  std::vector<std::unique_ptr<CSprite>> owned;
  Sprite_PutTestBox(owned, 513, 120, 144);
  CInstance* frame = Spawn(363, 10, 20, layer_);
  // The sprite must be set before the Create event runs, because the event takes the size from it.
  Var(frame, sprite_index) = Value::Asset(ASSET_SPRITE, 513);
  ASSERT_EQ(RunEvent("bws_Object_oMenuWin_Create_0", frame), "");
  EXPECT_EQ(Var(frame, W).Real(), 120);
  EXPECT_EQ(Var(frame, H).Real(), 144);
  // Runs while `owned` still holds the test sprite, which is freed when the test returns.
  Sprite_TableClear();
}

}  // namespace bw::game::user_menu_draw_test
