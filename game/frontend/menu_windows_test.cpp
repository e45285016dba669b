// The user menu's menus and windows, starting and continuing a game, and the letter grid: menu
// items and their places, the two activations and the centring of the windows, the room change
// with its flags, and the grid's cells, conversions and cross-hair.

#include "tests/fixtures/game/frontend/menu_test_world.h"

namespace bw::game::menu_windows_test {

BW_VAR(Menu);
BW_VAR(Menu_Y);
BW_VAR(Menu_Count);
BW_VAR(Menu_TileW);
BW_VAR(Menu_Selector);
BW_VAR(Menu_Title);
BW_VAR(MenuWin_Main_Active);
BW_VAR(MenuWin_Main_MenuIndex);
BW_VAR(MenuWin_Main_X_Default);
BW_VAR(MenuWin_Main_X_End);
// Direction 1 slides the main window to the right and -1 to the left; the activation tests check
// it together with the end position.
BW_VAR(MenuWin_Main_Shift);
BW_VAR(MenuWin_Main_Shift_Dir);
BW_VAR(MenuWin_Options_Active);
BW_VAR(MenuWin_Options_MenuIndex);
BW_VAR(Menu_Active);
BW_VAR(Menu_ActiveIndex);
BW_VAR(Selector_Index_Main);
BW_VAR(Selector_Index_Options);
// These five, down to the inactive font, are globals and are reached through Glob; the menu's own
// variables are reached through Var on its instance.
BW_VAR(SaveLevel);
BW_VAR(Continue);
BW_VAR(NewUserChrMap);
BW_VAR(MenuFont);
BW_VAR(MenuFont_Innactive);
BW_VAR(LetterGridX);
BW_VAR(LetterGridY);
// The cross-hair is held in three forms: its pixel position, its cell, and the pixel position
// where its move ends. After the grid's init they agree: cell 0,0 at 146,60, with the end at the
// same place, so no move is pending.
BW_VAR(NameEntryCross_X);
BW_VAR(NameEntryCross_Y);
BW_VAR(NameEntryCross_GridX);
BW_VAR(NameEntryCross_GridY);
BW_VAR(NameEntryCross_MoveEndX);
BW_VAR(NameEntryCross_MoveEndY);
BW_VAR(NameEntry_Name);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(visible);

// Each test gets a fresh menu instance whose main window has its home at x 144. That number is
// what the main activation is later expected to take as the end of its slide.
class MenuWindows : public test::MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    menu_ = Spawn(asset::oMenu, 0, 0, layer_);
    Var(menu_, MenuWin_Main_X_Default) = 144;
  }
  // The items of menu m as their texts and places.
  std::vector<std::pair<std::string, double>> Items(int m) {
    std::vector<std::pair<std::string, double>> out;
    // The loop runs to the menu's stored count, not to the number of items last passed in, so
    // items left from an earlier definition show up here too.
    for (int i = 0; i < Var(menu_, Menu_Count)[m].Int(); ++i)
      out.push_back({test::MenuText(Var(menu_, Menu)[m][i].Get()), Var(menu_, Menu_Y)[m][i].Real()});
    return out;
  }
  // Returns an empty string when the definition succeeds and the thrown message otherwise, so a
  // test can assert success and still see the reason for a failure.
  std::string Create(std::vector<Value> args) {
    return CallAsReporting(menu_, "Menu_Create", std::move(args));
  }
  // Only the script exception is turned into a message; an exception of another type passes
  // through and fails the test by itself.
  static std::string CallAsReporting(CInstance* self, const char* name, std::vector<Value> args) {
    try {
      CallScriptAs(self, name, std::move(args));
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }
  CInstance* menu_ = nullptr;
};

// The first item stands at 70 and each later one a gap below the one before, 16 by default. A
// spacer adds 8 more: after A at 70 and B at 86, "{s}Back" stands at 86 + 16 + 8 = 110.
TEST_F(MenuWindows, ItemsStandAtTheirGapWithSpacersEightPixelsFurther) {
  const Value none;
  struct Case {
    const char* what;
    std::vector<Value> args;
    std::vector<std::pair<std::string, double>> items;
  };
  // The arguments are the menu's index, title, tile width, selector and gap, then the items; an
  // undefined one takes its default. In the fourth case the mark is found inside the text, yet it
  // is the first three characters that go: "x{s}y{s}" loses "x{s" and leaves "}y{s}", placed at 70
  // + 16 + 8 = 94.
  const Case cases[] = {
      {"plain, default gap", {1, "T", none, none, none, "A", "B", "C"}, {{"A", 70}, {"B", 86}, {"C", 102}}},
      {"a spacer loses its mark", {1, "T", none, none, none, "A", "B", "{s}Back"}, {{"A", 70}, {"B", 86}, {"Back", 110}}},
      {"item 0 is never examined", {1, "T", none, none, none, "{s}Exit", "B"}, {{"{s}Exit", 70}, {"B", 86}}},
      {"the mark is taken as a prefix, once", {1, "T", none, none, none, "A", "x{s}y{s}"}, {{"A", 70}, {"}y{s}", 94}}},
      {"a gap of its own", {1, "T", 18, true, 10, "A", "B", "{s}C"}, {{"A", 70}, {"B", 80}, {"C", 98}}},
  };
  for (const Case& c : cases) {
    // Without this, a case with two items would still list the third item of the case before it,
    // because a new definition does not shrink a menu.
    Var(menu_, Menu) = Array({});  // a fresh table for each case
    ASSERT_EQ(Create(c.args), "") << c.what;
    EXPECT_EQ(Items(1), c.items) << c.what;
  }
  // This reads what the last case left behind, the only one that passes a tile width, so that case
  // must stay last.
  EXPECT_EQ(Var(menu_, Menu_TileW)[1].Real(), 18);
  ASSERT_EQ(Create({2, "Two", none, none, none, "A"}), "");
  EXPECT_EQ(Var(menu_, Menu_TileW)[2].Real(), 20) << "default tile width";
  EXPECT_TRUE(Var(menu_, Menu_Selector)[2].Truthy()) << "default selector";
  EXPECT_EQ(test::MenuText(Var(menu_, Menu_Title)[2].Get()), "Two");
}

// The second definition writes item 0 only: X takes A's place at 70, while B and C keep their
// texts and places and the count stays 3.
TEST_F(MenuWindows, ADefinitionAgainWithFewerItemsKeepsTheSurplus) {
  const Value none;
  ASSERT_EQ(Create({4, "T", none, none, none, "A", "B", "C"}), "");
  ASSERT_EQ(Create({4, "T", none, none, none, "X"}), "");
  EXPECT_EQ(Items(4), (std::vector<std::pair<std::string, double>>{{"X", 70}, {"B", 86}, {"C", 102}}));
}

TEST_F(MenuWindows, MainActivationFocusesTheMainWindowAndSlidesItHome) {
  // The selector, the options flag and the window's visibility are set away from their expected
  // results, so the checks below prove that the activation changed them, or in the selector's case
  // kept it.
  Var(menu_, Selector_Index_Main) = 3;
  Var(menu_, MenuWin_Options_Active) = true;
  Var(Window(kOptionsWin), visible) = true;
  CallScriptAs(menu_, "Win_Main_Activate", {6, false});
  EXPECT_EQ(Var(menu_, Selector_Index_Main).Real(), 3) << "reset false keeps the selector";
  // The exact list holds only while one activation has been made, so this check must come before
  // the second call. It also shows that 170 is the sound when none is passed.
  EXPECT_EQ(CallsOf("audio_play_sound"), std::vector<std::string>{"audio_play_sound(170, 1, 0)"});
  // An undefined reset argument counts as true, so the selector returns to 0; the third argument
  // replaces the default sound.
  CallScriptAs(menu_, "Win_Main_Activate", {1, Value(), 110});
  EXPECT_EQ(Var(menu_, Selector_Index_Main).Real(), 0);
  EXPECT_TRUE(Called("audio_play_sound(110, 1, 0)"));
  EXPECT_TRUE(Var(menu_, MenuWin_Main_Active).Truthy());
  EXPECT_EQ(Var(menu_, MenuWin_Main_MenuIndex).Real(), 1);
  EXPECT_EQ(Var(menu_, Menu_ActiveIndex).Real(), 1);
  EXPECT_EQ(Var(menu_, MenuWin_Main_X_End).Real(), 144);
  EXPECT_TRUE(Var(menu_, MenuWin_Main_Shift).Truthy());
  EXPECT_EQ(Var(menu_, MenuWin_Main_Shift_Dir).Real(), 1);
  EXPECT_FALSE(Var(menu_, MenuWin_Options_Active).Truthy());
  EXPECT_FALSE(Var(menu_, Menu_Active).Truthy());
  for (int32_t id : {kMainWin, kMainWinCompanion}) EXPECT_EQ(Var(Window(id), sprite_index).Int(), 513) << id;
  for (int32_t id : {kOptionsWin, kOptionsWinCompanion}) EXPECT_FALSE(Var(Window(id), visible).Truthy()) << id;
}

// The two windows are centred as one block with 8 pixels between them. With 23 tiles of 8 the
// options window is 184 wide, the block is 120 + 8 + 184 = 312, the main window ends at (320 -
// 312) / 2 = 4 and the options window stands at 4 + 120 + 8 = 132.
TEST_F(MenuWindows, OptionsActivationCentresBothWindowsUnrounded) {
  struct Case {
    double view, mainW, tiles, mainX;
    double end, optionsX, dir;
  };
  const Case cases[] = {
      {320, 120, 23, 0, 4, 132, 1},      // (320 - 312) / 2
      {320, 120, 20, 144, 16, 144, -1},  // towards the left
      {321, 120, 23, 0, 4.5, 132.5, 1},  // an odd remainder ends in .5
      {320, 120, 23, 4, 4, 132, 1},      // already there: direction 1, the slide ends next step
  };
  for (const Case& c : cases) {
    Answer("camera_get_view_width", Value(c.view));
    Var(Window(kMainWin), W) = c.mainW;
    Var(Window(kMainWin), x) = c.mainX;
    Var(menu_, Menu_TileW)[7] = c.tiles;
    // The selector and the visibility are spoiled again in each round, since the previous
    // activation has already reset them.
    Var(menu_, Selector_Index_Options) = 2;
    Var(Window(kOptionsWin), visible) = true;
    // Clearing the log lets each round expect exactly one sound.
    Calls().clear();
    CallScriptAs(menu_, "Win_Options_Activate", {7});
    EXPECT_EQ(Var(menu_, MenuWin_Main_X_End).Real(), c.end) << c.view << " " << c.mainX;
    EXPECT_EQ(Var(menu_, MenuWin_Main_Shift_Dir).Real(), c.dir) << c.view << " " << c.mainX;
    for (int32_t id : {kOptionsWin, kOptionsWinCompanion}) {
      EXPECT_EQ(Var(Window(id), x).Real(), c.optionsX) << id;
      EXPECT_EQ(Var(Window(id), W).Real(), c.tiles * 8) << id;
      EXPECT_FALSE(Var(Window(id), visible).Truthy()) << "shown when the slide ends";
    }
    EXPECT_EQ(Var(menu_, Selector_Index_Options).Real(), 0);
    EXPECT_EQ(CallsOf("audio_play_sound"), std::vector<std::string>{"audio_play_sound(170, 1, 0)"});
  }
  // The remaining state does not depend on the case, so it is checked once, as the last activation
  // left it. Sprite 512 marks the main window without focus, against 513 when it is activated.
  for (int32_t id : {kMainWin, kMainWinCompanion}) EXPECT_EQ(Var(Window(id), sprite_index).Int(), 512) << id;
  EXPECT_FALSE(Var(menu_, MenuWin_Main_Active).Truthy());
  EXPECT_TRUE(Var(menu_, MenuWin_Options_Active).Truthy());
  EXPECT_EQ(Var(menu_, MenuWin_Options_MenuIndex).Real(), 7);
  EXPECT_EQ(Var(menu_, Menu_ActiveIndex).Real(), 7);
  EXPECT_FALSE(Var(menu_, Menu_Active).Truthy());
  EXPECT_TRUE(Var(menu_, MenuWin_Main_Shift).Truthy());
}

// Menu 9 is not defined by this test. Only the fact that an error is reported is checked, not its
// wording.
TEST_F(MenuWindows, AnUndefinedMenuIsReportedByTheOptionsActivation) {
  EXPECT_NE(CallAsReporting(menu_, "Win_Options_Activate", {9}), "");
}

// The fraction must survive, since centring can end on a half pixel; the options window stays
// where it was.
TEST_F(MenuWindows, SetXMovesTheMainWindowAndItsCompanion) {
  CallScriptAs(menu_, "Win_Main_SetX", {37.5});
  for (int32_t id : {kMainWin, kMainWinCompanion}) EXPECT_EQ(Var(Window(id), x).Real(), 37.5) << id;
  EXPECT_EQ(Var(Window(kOptionsWin), x).Real(), 0);
}

// The whole call log is compared, so the order counts: stopping all sounds after playing the
// choice sound would cut that sound off. The flags are tried both lowered and raised, because one
// state alone could not tell "left alone" from "set to that value".
TEST_F(MenuWindows, StartingStopsTheSoundFirstAndLeavesTheFlags) {
  Glob(SaveLevel) = false;
  Glob(Continue) = false;
  CallScriptAs(menu_, "Menu_StartGame");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"audio_stop_all()", "audio_play_sound(170, 1, 0)", "room_goto(3)"}));
  EXPECT_FALSE(Glob(SaveLevel).Truthy());
  EXPECT_FALSE(Glob(Continue).Truthy());
  Glob(SaveLevel) = true;
  Glob(Continue) = true;
  CallScriptAs(menu_, "Menu_StartGame");
  EXPECT_TRUE(Glob(SaveLevel).Truthy() && Glob(Continue).Truthy()) << "a new game never clears them";
}

TEST_F(MenuWindows, ContinuingRaisesBothFlagsBeforeTheRoomChange) {
  for (bool before : {false, true}) {
    Glob(SaveLevel) = before;
    Glob(Continue) = before;
    // The flags are checked inside the faked room change, since a check after the script returns
    // could not tell whether they were raised before or after it. The round that starts with both
    // flags false is the one that proves the order.
    Answer("room_goto", [](const std::vector<Value>&) {
      EXPECT_TRUE(Glob(SaveLevel).Truthy() && Glob(Continue).Truthy()) << "set before the change is asked for";
      return Value();
    });
    Calls().clear();
    CallScriptAs(menu_, "Menu_ContinueGame");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"audio_stop_all()", "audio_play_sound(170, 1, 0)", "room_goto(3)"}));
    EXPECT_TRUE(Glob(SaveLevel).Truthy() && Glob(Continue).Truthy());
  }
}

TEST_F(MenuWindows, TheMenuAssetMakesTheGridAndBothFonts) {
  // The table holds 13 columns by 6 rows, row after row, which makes 78 cells. The samples sit at
  // the edges of each run of characters; the last row has its five signs at 65 to 69 with the
  // blank included, and its end at 77 is blank as well.
  const std::pair<int, const char*> cells[] = {{0, "A"},  {25, "Z"}, {26, "a"}, {52, "0"}, {62, "-"},
                                               {64, ","}, {65, "!"}, {66, "@"}, {67, "#"}, {68, "$"},
                                               {69, " "}, {77, " "}};
  for (auto [i, text] : cells) EXPECT_EQ(test::MenuText(Glob(NewUserChrMap)[i].Get()), text) << i;
  EXPECT_EQ(CallScript("array_length", {Glob(NewUserChrMap).Get()}).Real(), 78);
  EXPECT_EQ(Glob(MenuFont).Real(), 11) << "from the sheet 349";
  EXPECT_EQ(Glob(MenuFont_Innactive).Real(), 12) << "from the sheet 350";
}

class LetterGrid : public MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    // The window must be placed before the init, which takes the grid's origin from its corner:
    // 132 + 14 = 146 and 40 + 20 = 60. The name is filled in first so that its clearing can be
    // seen.
    Var(Window(kOptionsWin), x) = 132;
    Var(Window(kOptionsWin), y) = 40;
    Var(menu_, NameEntry_Name) = "Bob";
    CallScriptAs(menu_, "LetterGrid_Init");
  }
  double Script(const char* name, double arg) { return CallScriptAs(menu_, name, {arg}).Real(); }
};

TEST_F(LetterGrid, InitPlacesTheGridInTheOptionsWindowWithTheCrossHairAtRest) {
  EXPECT_EQ(Var(menu_, LetterGridX).Real(), 146);
  EXPECT_EQ(Var(menu_, LetterGridY).Real(), 60);
  for (VariableName* v : {&NameEntryCross_X, &NameEntryCross_MoveEndX}) EXPECT_EQ(Var(menu_, *v).Real(), 146);
  for (VariableName* v : {&NameEntryCross_Y, &NameEntryCross_MoveEndY}) EXPECT_EQ(Var(menu_, *v).Real(), 60);
  EXPECT_EQ(Var(menu_, NameEntryCross_GridX).Real(), 0);
  EXPECT_EQ(Var(menu_, NameEntryCross_GridY).Real(), 0);
  EXPECT_EQ(test::MenuText(Var(menu_, NameEntry_Name).Get()), "");
  EXPECT_EQ(test::MenuText(CallScriptAs(menu_, "LetterGrid_GetLetter")), "A");
}

TEST_F(LetterGrid, CellsAndPositionsConvertWithoutRoundingOrClamping) {
  // A cell is 13 pixels wide and 18 high: column 12 starts at 146 + 12 * 13 = 302. The way back
  // takes the floor, so 12.5 pixels in is still column 0, and one pixel left of the grid gives -1,
  // not 0. Cells outside the grid are returned as they are, so a caller has to check the range.
  const struct {
    const char* script;
    double arg, expected;
  } cases[] = {
      {"LetterGrid_GetX", 12, 146 + 156}, {"LetterGrid_GetY", 5, 60 + 90},   {"LetterGrid_GetX", -1, 133},
      {"LetterGrid_GetGridX", 146 + 12.5, 0}, {"LetterGrid_GetGridX", 146 + 13, 1}, {"LetterGrid_GetGridX", 145, -1},
      {"LetterGrid_GetGridY", 60 + 17.9, 0}, {"LetterGrid_GetGridY", 60 + 18, 1}, {"LetterGrid_GetGridY", 59, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(Script(c.script, c.arg), c.expected) << c.script << "(" << c.arg << ")";
}

TEST_F(LetterGrid, TheLetterIsTheCrossHairsCell) {
  // The letter's index is row * 13 + column: column 12 of row 4 is 4 * 13 + 12 = 64, the comma.
  // Only the cell is changed here, not the pixel position, so the letter follows the cell.
  const struct {
    int col, row;
    const char* letter;
  } cases[] = {{12, 4, ","}, {5, 5, " "}, {0, 5, "!"}, {3, 5, "$"}, {12, 1, "Z"}, {0, 2, "a"}};
  for (const auto& c : cases) {
    Var(menu_, NameEntryCross_GridX) = c.col;
    Var(menu_, NameEntryCross_GridY) = c.row;
    EXPECT_EQ(test::MenuText(CallScriptAs(menu_, "LetterGrid_GetLetter")), c.letter) << c.col << "," << c.row;
  }
}

TEST_F(LetterGrid, CrossHairLinesSpanTheWindowInsideSixPixelsAtHalfAlpha) {
  struct Case {
    const char* script;
    double w, h;
    std::string first, last;  // the first and last dot drawn, or "" when none
  };
  // This is the pixel position of cell 1,1: 146 + 13 and 60 + 18. The horizontal line runs 8
  // pixels below it, at 86, and the vertical one 3 pixels to its right, at 162.
  Var(menu_, NameEntryCross_X) = 159;
  Var(menu_, NameEntryCross_Y) = 78;
  // A line leaves out 6 pixels at both ends: the horizontal one goes from 132 + 6 = 138 to 132 +
  // 192 - 7 = 317. At a size of 12 nothing is left between the margins and no dot is drawn.
  const Case cases[] = {
      {"LetterGrid_DrawCrossHair_H", 192, 144, "draw_sprite(569, 0, 138, 86)", "draw_sprite(569, 0, 317, 86)"},
      {"LetterGrid_DrawCrossHair_H", 12, 144, "", ""},
      {"LetterGrid_DrawCrossHair_V", 192, 144, "draw_sprite(569, 0, 162, 46)", "draw_sprite(569, 0, 162, 177)"},
      {"LetterGrid_DrawCrossHair_V", 192, 12, "", ""},
  };
  for (const Case& c : cases) {
    Var(Window(kOptionsWin), W) = c.w;
    Var(Window(kOptionsWin), H) = c.h;
    Calls().clear();
    CallScriptAs(menu_, c.script);
    const std::vector<std::string> dots = CallsOf("draw_sprite");
    EXPECT_EQ(dots.empty() ? "" : dots.front(), c.first) << c.script << " " << c.w;
    EXPECT_EQ(dots.empty() ? "" : dots.back(), c.last) << c.script << " " << c.w;
    // The alpha goes back to 1 even when no dot was drawn; otherwise whatever is drawn next would
    // be half transparent.
    EXPECT_EQ(CallsOf("draw_set_alpha"), (std::vector<std::string>{"draw_set_alpha(0.5)", "draw_set_alpha(1)"}));
  }
  // The height is still 12 from the last case, which does not matter to the horizontal line: its
  // 192 - 12 = 180 dots depend on the width alone.
  Var(Window(kOptionsWin), W) = 192;
  Calls().clear();
  CallScriptAs(menu_, "LetterGrid_DrawCrossHair_H");
  EXPECT_EQ(CallsOf("draw_sprite").size(), 180u) << "one dot per pixel from x + 6 to x + 185";
}

}  // namespace bw::game::menu_windows_test
