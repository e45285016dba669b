// The user menu: its start-up (the Users archive read or built anew, a damaged one kept aside,
// the run's settings reset, the menus), the selector's flashing, the step's slide, selectors,
// items and steps back, and the name entry's cross-hair, typing, confirming and cancelling.

#include "game/core/builtin_global.h"
#include "tests/fixtures/game/frontend/menu_test_world.h"

namespace bw::game::user_menu_test {

// One handle serves three lookups: Glob(X) reads a global, Var(menu, X) a variable of an instance,
// and Field(value, X) a member of a record. Names such as Name, Stats, SaveData, GameVersion and
// Level are used here as record members.
BW_VAR(Users);
BW_VAR(Font_Blue);
BW_BUILTIN_VAR(game_save_id);
BW_FUNCTION(string);
BW_VAR(UserIndex);
BW_VAR(MaxUsers);
BW_VAR(Name);
BW_VAR(SaveData);
BW_VAR(GameVersion);
BW_VAR(Level);
BW_VAR(Stats);
BW_VAR(InputProfile_Gamepad);
BW_VAR(InputProfile_Keyboard);
BW_VAR(TavinCharacterSpr);
BW_VAR(TavinCharacterIndex);
BW_VAR(CharacterSprites);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(StartingGear);
BW_VAR(SaveVersionCheck);
BW_VAR(HighScores);
BW_VAR(ErrorMsgInst);
BW_VAR(Selector_Frame);
BW_VAR(Selector_Index_Main);
BW_VAR(Selector_Index_Options);
BW_VAR(Menu_Active);
BW_VAR(Menu_ActiveIndex);
BW_VAR(Menu_Title);
BW_VAR(Menu_Count);
BW_VAR(Menu_Y);
BW_VAR(Menu);
BW_VAR(Menu_TileW);
BW_VAR(Menu_Selector);
BW_VAR(MenuWin_Main_MenuIndex);
BW_VAR(MenuWin_Options_MenuIndex);
BW_VAR(MenuWin_Main_Shift);
BW_VAR(NameEntry_Name);
BW_VAR(NameEntry_Rename);
BW_VAR(NameEntryCross_X);
BW_VAR(NameEntryCross_Y);
BW_VAR(NameEntryCross_GridX);
BW_VAR(NameEntryCross_GridY);
BW_VAR(NameEntryCross_MoveEndX);
BW_VAR(NameEntryCross_MoveEndY);
BW_VAR(LetterGridX);
BW_VAR(LetterGridY);
BW_VAR(InputIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);

// A single record for five slots. A test that loads this text still has four slots missing, so it
// is no example of an undamaged archive; the five-user text further down is.
constexpr const char* kUsersText = "[{\"Name\":\"Ann\"}]";

// Runs the menu object's own events against scripted answers and then inspects its variables and
// the call log. Archive() has to come before Create(), since the Create event is what reads the
// file. The log keeps growing until Input() or the test clears it, so a test that loops over cases
// has to mind what earlier cases left there.
class UserMenu : public test::MenuWorld {
 protected:
  void SetUp() override {
    MenuWorld::SetUp();
    // Five slots put the users at items 0 to 4 of the user list and "Exit" at item 5, which
    // several tests rely on.
    Glob(MaxUsers) = 5;
    Glob(TavinCharacterSpr) = Zeros(9);
    // Off by default, so that a save is not refused for its version unless a test turns the check
    // on.
    Glob(SaveVersionCheck) = false;
    // Answered by a function rather than a fixed value: each call makes a new record, so changing
    // one slot cannot change another.
    Answer("User_Create", [](const std::vector<Value>&) { return FreshUser(""); });
    // The small numbers answered here are handles that the tests look for later: surface 3 must be
    // freed, sprite 77 becomes the icon strip and is deleted at clean-up, and sound 5 has its gain
    // set.
    Answer("surface_create", Value(3));
    Answer("sprite_create_from_surface", Value(77));
    Answer("audio_play_sound", Value(5));
    // Differs on purpose from the 31 that Archive() gives for the stored high scores: the buffer
    // number in packlet_write then tells whether new scores were encoded or the old ones carried
    // over.
    Answer("EncodeDataToBuffer", Value(30));
    // A real dialogue box is spawned and its id returned, so instance_exists on ErrorMsgInst holds
    // as it would in play.
    Answer("MsgBox", [this](const std::vector<Value>&) { return Value(Spawn(asset::oDialogueBox, 0, 0, layer_)->id); });
    Answer("camera_get_view_width", Value(400));
    // The message box's lines are measured in its font: six pixels a character here.
    Glob(Font_Blue) = 11;
    Answer("string_width", [](const std::vector<Value>& a) { return Value(6.0 * double(test::MenuText(a[0]).size())); });
  }
  // The text of the one message shown, its line breaks read as spaces (a path's breaks follow a
  // slash and are dropped); "" when none or more than one.
  static std::string Message() {
    const std::vector<std::string> boxes = CallsOf("MsgBox");
    // With several boxes the result is empty too, so a comparison with an expected text fails
    // instead of quietly checking the first box.
    if (boxes.size() != 1) return "";
    const std::string tail = ", undefined, undefined, undefined, 80)";
    // Cuts the 7 characters of "MsgBox(" from the front and the default arguments from the end by
    // length alone. A box opened with other arguments, such as the version error with its 94,
    // cannot be read through here.
    std::string text = boxes[0].substr(7, boxes[0].size() - 7 - tail.size());
    std::string out;
    // For example "new\file" reads as "new file", while "saves/\Users" reads as "saves/Users", so
    // a folder and the name after it join up again.
    for (size_t i = 0; i < text.size(); ++i)
      if (text[i] != '\\') out += text[i];
      else if (i == 0 || text[i - 1] != '/') out += ' ';
    return out;
  }
  // An empty name marks a free slot and a save of -1 means no saved game. The texts "pad" and
  // "keys" stand in for the two input profiles, so the import calls can be recognised in the log.
  static Value FreshUser(const char* name, Value save = -1) {
    Value u = Struct();
    Field(u, Name) = name;
    Field(u, SaveData) = save;
    Field(u, Stats) = Zeros(8);
    Field(u, InputProfile_Gamepad) = "pad";
    Field(u, InputProfile_Keyboard) = "keys";
    return u;
  }
  // The archive as the file tests set it: whether "Users" exists and its two entries' buffers
  // (-1 when unreadable), with the user data's text.
  void Archive(bool exists, double userData = 40, const char* text = kUsersText, double highScores = 31) {
    // Nothing but "Users" is ever reported as existing, so "Users_Damaged" looks free to the code
    // that sets the old file aside.
    Answer("file_exists", [exists](const std::vector<Value>& a) { return Value(exists && test::MenuText(a[0]) == "Users"); });
    // The entry is chosen by the second argument: "UserData" gets one buffer and whatever else is
    // asked for gets the high scores' buffer. The two can thus fail independently.
    Answer("packlet_read", [userData, highScores](const std::vector<Value>& a) {
      return Value(test::MenuText(a[1]) == "UserData" ? userData : highScores);
    });
    // Copied into a string that the answer owns, so the answer does not depend on the caller's
    // pointer. It is returned for each buffer_read, whichever buffer is named.
    const std::string t = text;
    Answer("buffer_read", [t](const std::vector<Value>&) { return Value(t.c_str()); });
    // Setting the file aside succeeds unless told otherwise. A test that wants it to fail must
    // give its own answer after calling Archive(), or this one replaces it.
    Answer("file_rename", Value(true));
    Answer("file_copy", Value(0));
  }
  CInstance* Create() {
    CInstance* menu = Spawn(asset::oMenu, 0, 0, layer_);
    // RunEvent gives back an empty string when the event ran without an error, so a failing script
    // shows its message in the test's output.
    EXPECT_EQ(RunEvent("bws_Object_oMenu_Create_0", menu), "");
    return menu;
  }
  std::string Step(CInstance* menu) { return RunEvent("bws_Object_oMenu_Step_0", menu); }
  // Steps until the menu takes input (bounded); the number of steps taken.
  int Settle(CInstance* menu) {
    // Verbs are released first because the step that ends a slide already takes input: a press
    // left over from before would act there and move the selector unseen.
    Press({});
    // The main window's slide takes 29 steps, so 200 is reached just when something is stuck, and
    // the test then fails instead of hanging.
    for (int i = 1; i <= 200; ++i) {
      EXPECT_EQ(Step(menu), "");
      if (Var(menu, Menu_Active).Truthy()) return i;
    }
    ADD_FAILURE() << "the menu never took input";
    return -1;
  }
  // One step with the verbs pressed; the calls of that step.
  std::vector<std::string> Input(CInstance* menu, std::set<std::string> verbs) {
    Press(std::move(verbs));
    // Cleared before the step and not after it, so Called() and CallsOf() following Input() see
    // exactly this one step.
    Calls().clear();
    EXPECT_EQ(Step(menu), "");
    // Without this release the verb would still count as pressed on the next Step().
    Press({});
    return Calls();
  }
  // A menu with users in the five slots (empty names for free slots), settled on the user list.
  CInstance* MenuWithUsers(std::vector<Value> users) {
    // The menu starts with no archive and gets its users afterwards, so the start-up's checks of
    // damaged slots do not touch the records a test passes in.
    Archive(false);
    CInstance* menu = Create();
    Value all = Array({});
    // The array ends up as long as the list given. A test that chooses slot 1 has to pass at least
    // two records.
    for (size_t i = 0; i < users.size(); ++i) all.Set(int32_t(i), users[i]);
    Glob(Users) = all;
    // Returned ready for input; whatever a test presses next is not lost in the opening slide.
    Settle(menu);
    return menu;
  }
  // The menu that currently has the input. It is not the same as MenuWin_Main_MenuIndex or
  // MenuWin_Options_MenuIndex, which name the menu loaded in each window.
  static int Index(CInstance* menu) { return Var(menu, Menu_ActiveIndex).Int(); }
  static std::string SaveFolder() {
    // The folder is asked of the runtime and turned to text by the game's own string function, so
    // the expected messages hold wherever the tests run.
    RoutineFrame f(nullptr, nullptr, "test");
    return test::MenuText(f.Call(string, BuiltinGlobal(f, game_save_id)));
  }
};

TEST_F(UserMenu, AFirstStartBuildsFiveUsersAndTheDefaultHighScoresWithoutAMessage) {
  Archive(false);
  CInstance* menu = Create();
  EXPECT_EQ(CallScript("array_length", {Glob(Users).Get()}).Real(), 5);
  EXPECT_EQ(CallsOf("MsgBox").size(), 0u);
  // Eight places, three of them with a default score and the rest zero.
  const std::vector<double> scores = {5000, 3000, 100, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < scores.size(); ++i) EXPECT_EQ(Var(menu, HighScores)[int32_t(i)].Real(), scores[i]) << i;
  std::vector<std::string> archive;
  // Keeps the archive's calls in their order and drops the rest. The order matters: the file is
  // created with its UserData entry before the scores are written into it, and the users are saved
  // last.
  for (const std::string& c : Calls())
    if (c.rfind("packlet_", 0) == 0 || c.rfind("User_Save", 0) == 0 || c.rfind("Encode", 0) == 0) archive.push_back(c);
  EXPECT_EQ(archive, (std::vector<std::string>{"packlet_create(Users, UserData)", "EncodeDataToBuffer(array)",
                                               "packlet_write(Users, 30, AHS)", "User_Save()"}));
}

TEST_F(UserMenu, AReadableArchiveGivesItsUsersAndIsNotWritten) {
  Archive(true);
  Create();
  EXPECT_EQ(test::MenuText(Field(Glob(Users)[0].Get(), Name).Get()), "Ann");
  // Creating, saving and renaming would each change the player's file, so their absence is checked
  // by name.
  EXPECT_TRUE(CallsOf("packlet_create").empty());
  EXPECT_TRUE(CallsOf("User_Save").empty());
  EXPECT_TRUE(CallsOf("file_rename").empty());
}

// An unreadable user data entry: the file is kept aside, a new one is built with the old high
// scores when those still read, and the message says where the old file went.
TEST_F(UserMenu, AnUnreadableArchiveIsKeptAsideAndRebuiltWithItsHighScores) {
  // Three depths of damage: the entry's buffer is -1, the text does not parse, and the text parses
  // but gives a record where an array is needed. All three must end in the same rebuild.
  const struct {
    const char* what;
    double userData;
    const char* text;
  } cases[] = {{"entry missing", -1, kUsersText},
               {"text that is not JSON", 40, "[{\"Name\":"},
               {"JSON that is not an array of users", 40, "{\"Name\":\"Ann\"}"}};
  for (const auto& c : cases) {
    // The cases share one fixture, so calls of the previous case would otherwise satisfy the
    // checks of this one.
    Calls().clear();
    Archive(true, c.userData, c.text);
    CInstance* menu = Create();
    EXPECT_TRUE(Called("file_rename(Users, Users_Damaged)")) << c.what;
    // 31 is the handle that packlet_read gave for the old scores. It goes straight into the new
    // file, which is why nothing may be encoded in the next check.
    EXPECT_TRUE(Called("packlet_write(Users, 31, AHS)")) << c.what << ": the old high scores are carried over";
    EXPECT_TRUE(CallsOf("EncodeDataToBuffer").empty()) << c.what;
    EXPECT_TRUE(Called("User_Save()")) << c.what;
    EXPECT_EQ(Message(), "Error reading User file, creating new file. The old file is kept as " + SaveFolder() +
                             "Users_Damaged")
        << c.what;
    EXPECT_TRUE(CallScript("instance_exists", {Var(menu, ErrorMsgInst).Get()}).Truthy()) << c.what;
    EXPECT_EQ(CallScript("array_length", {Glob(Users).Get()}).Real(), 5) << c.what;
  }
}

// A readable file keeps its good users; slots that are missing, not records, or without a text
// name are reset, and the file as it was is kept aside before a save writes over it.
TEST_F(UserMenu, DamagedSlotsOfAReadableArchiveAreResetAndTheFileKeptAside) {
  // In the first case empty names are just free slots and count as no damage. In the last, slots
  // 1, 2 and 3 each fail differently (not a record, no name, a name that is a number), while slots
  // 0 and 4 keep Ann and Ed. The sixth entry, "Fi", lies beyond the five slots and is not
  // examined.
  const struct {
    const char* what;
    const char* text;
    std::vector<const char*> names;  // the five slots' names afterwards
    bool mended;
  } cases[] = {
      {"five good users", R"([{"Name":"Ann"},{"Name":""},{"Name":"Cy"},{"Name":""},{"Name":"Ed"}])",
       {"Ann", "", "Cy", "", "Ed"}, false},
      {"an empty array", "[]", {"", "", "", "", ""}, true},
      {"a number, a nameless record and a number for a name",
       R"([{"Name":"Ann"},3,{"Stats":[1]},{"Name":4},{"Name":"Ed"},{"Name":"Fi"}])", {"Ann", "", "", "", "Ed"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Calls().clear();
    Archive(true, 40, c.text);
    CInstance* menu = Create();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(test::MenuText(Field(Glob(Users)[i].Get(), Name).Get()), c.names[i]) << i;
    // Copied and not renamed: the good users still live in the original file, which must stay in
    // place.
    EXPECT_EQ(Called("file_copy(Users, Users_Damaged)"), c.mended);
    EXPECT_EQ(CallsOf("MsgBox").size(), c.mended ? 1u : 0u);
    if (c.mended) {
      EXPECT_EQ(Message(), "Error reading User file, damaged users were reset. The old file is kept as " +
                               SaveFolder() + "Users_Damaged");
      EXPECT_TRUE(CallScript("instance_exists", {Var(menu, ErrorMsgInst).Get()}).Truthy());
    }
    EXPECT_TRUE(CallsOf("packlet_create").empty()) << "the good users are not rebuilt";
    EXPECT_TRUE(CallsOf("file_rename").empty());
  }
  // Reads what the last case of the table left behind: its slot 2 held {"Stats":[1]}. A wholly new
  // record would give 0 here, so 1 shows that just the name was mended. A case added after it
  // would break this check.
  EXPECT_EQ(Field(Glob(Users)[2].Get(), Stats)[0].Real(), 1) << "a nameless record keeps the rest";
}

// A damaged file that cannot be moved aside is not written over: the users are fresh, in memory
// only, and the message says so.
TEST_F(UserMenu, AnArchiveThatCannotBeSetAsideIsLeftAsItIs) {
  // Both entries are unreadable, so there are no old scores to carry over either.
  Archive(true, -1, kUsersText, -1);
  // Has to follow Archive(), which answers this call with true.
  Answer("file_rename", Value(false));
  Create();
  EXPECT_EQ(Message(), "Error reading User file " + SaveFolder() +
                           "Users It cannot be moved aside, so it is left as it is and nothing will be saved.");
  EXPECT_TRUE(CallsOf("packlet_create").empty());
  EXPECT_TRUE(CallsOf("packlet_write").empty());
  EXPECT_TRUE(CallsOf("User_Save").empty());
  EXPECT_EQ(CallScript("array_length", {Glob(Users).Get()}).Real(), 5);
}

TEST_F(UserMenu, EachVisitResetsTheRunsChoicesAndBuildsNineIcons) {
  Archive(false);
  // The choices are dirtied before the menu is created; otherwise the zeros and falses checked
  // below could simply be the starting values.
  Glob(TavinCharacterIndex) = 4;
  Glob(ChallengeOptions) = Array({3, 3, 3, 3, 3, 3, 3, 3, 3});
  Glob(Challenges) = Array({true, true, true});
  CInstance* menu = Create();
  EXPECT_EQ(Glob(TavinCharacterIndex).Real(), 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Glob(ChallengeOptions)[i].Real(), 0) << i;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Glob(Challenges)[i].Truthy()) << i;
  EXPECT_EQ(Glob(CharacterSprites).Real(), 77);
  // The first icon creates the sprite from the surface and the other eight are added to it, which
  // makes nine frames.
  EXPECT_EQ(CallsOf("sprite_add_from_surface").size(), 8u) << "frames 1 to 8 join frame 0";
  // The first 0 is the character sprite, as SetUp filled that list with zeros. A 16 by 16 piece is
  // taken from (48, 16) of frame 0 and drawn at (0, 8) on the surface.
  EXPECT_EQ(CallsOf("draw_sprite_part").front(), "draw_sprite_part(0, 0, 48, 16, 16, 16, 0, 8)");
  EXPECT_TRUE(Called("surface_free(3)"));
  EXPECT_EQ(Var(menu, depth).Real(), -100);
  EXPECT_EQ(Var(menu, alarm)[0].Real(), 8);
  // Index 0 is the gamepad and 1 the keyboard, as the reset test for the controls shows.
  EXPECT_EQ(CallsOf("Bindings_GetIcons"), (std::vector<std::string>{"Bindings_GetIcons(0)", "Bindings_GetIcons(1)"}));
  EXPECT_TRUE(Called("audio_play_sound(20, 1, 1)"));
  // The 5 is the handle audio_play_sound returned one call earlier, so the gain applies to the
  // playing sound and not to the sound asset.
  EXPECT_TRUE(Called("audio_sound_gain(5, 0.5, 0)"));
  // The index is already 0 while Menu_Active is still false: a menu is chosen at the start of its
  // slide and takes input at the end.
  EXPECT_EQ(Index(menu), 0) << "the user list slides in";
  EXPECT_FALSE(Var(menu, Menu_Active).Truthy());
}

// Menus 5, 8 and 9 have no selector but still count one item, an empty text at y 70. Code that
// looks at the last item therefore finds one in every menu of the table.
TEST_F(UserMenu, TheFifteenMenusHaveTheirSizesAndItems) {
  Archive(false);
  CInstance* menu = Create();
  const struct {
    int m;
    double tiles;
    bool selector;
    int count;
    const char* last;
    double lastY;
  } cases[] = {{0, 20, true, 6, "Exit", 158},  {1, 20, true, 4, "Back", 142},   {2, 20, true, 5, "Back", 166},
               {3, 18, true, 5, "Back", 166},  {4, 20, true, 3, "User", 118},   {5, 24, false, 1, "", 70},
               {6, 20, true, 3, "Delete", 118}, {7, 10, true, 2, "Yes", 86},     {8, 22, false, 1, "", 70},
               {9, 18, false, 1, "", 70},      {10, 18, true, 8, "Antidote", 182}, {11, 18, true, 13, "ZUDA VODODO", 190},
               {12, 30, true, 3, "Keyboard", 118}, {13, 25, true, 3, "Default", 102}, {14, 25, true, 3, "Default", 102}};
  for (const auto& c : cases) {
    EXPECT_EQ(Var(menu, Menu_TileW)[c.m].Real(), c.tiles) << c.m;
    EXPECT_EQ(Var(menu, Menu_Selector)[c.m].Truthy(), c.selector) << c.m;
    // Asserted rather than expected, since the count is used as an index on the next two checks.
    ASSERT_EQ(Var(menu, Menu_Count)[c.m].Int(), c.count) << c.m;
    EXPECT_EQ(test::MenuText(Var(menu, Menu)[c.m][c.count - 1].Get()), c.last) << c.m;
    EXPECT_EQ(Var(menu, Menu_Y)[c.m][c.count - 1].Real(), c.lastY) << c.m;
  }
}

TEST_F(UserMenu, TheSelectorFlashesEveryEightSteps) {
  Archive(false);
  CInstance* menu = Create();
  // The frame starts at 0 and flips at each alarm. The event is run directly, and its setting the
  // alarm to 8 again is what keeps the flashing alive.
  for (double expected : {1, 0, 1}) {
    RunEvent("bws_Object_oMenu_Alarm_0", menu);
    EXPECT_EQ(Var(menu, Selector_Frame).Real(), expected);
    EXPECT_EQ(Var(menu, alarm)[0].Real(), 8);
  }
  RunEvent("bws_Object_oMenu_CleanUp_0", menu);
  EXPECT_TRUE(Called("sprite_delete(77)"));
}

TEST_F(UserMenu, TheSlideIgnoresPressesUntilItsLastStepWhichTakesThem) {
  Archive(false);
  CInstance* menu = Create();
  // The press stays set for the whole loop, so each step of the slide has a chance to take it too
  // early.
  Press({"menu_down"});
  int steps = 0;
  while (!Var(menu, Menu_Active).Truthy() && steps < 100) {
    ++steps;
    ASSERT_EQ(Step(menu), "");
    if (!Var(menu, Menu_Active).Truthy()) { EXPECT_EQ(Var(menu, Selector_Index_Main).Real(), 0) << steps; }
  }
  // 144 / 5 is 28.8, so the 29th step covers the remaining 4 pixels and has to stop at 144 instead
  // of running on to 145.
  EXPECT_EQ(steps, 29) << "from x 0 to 144 at 5 pixels a step";
  EXPECT_EQ(Var(Window(kMainWin), x).Real(), 144);
  EXPECT_EQ(Var(Window(kMainWinCompanion), x).Real(), 144);
  EXPECT_EQ(Var(menu, Selector_Index_Main).Real(), 1) << "the press on the step the slide ends is taken";
}

TEST_F(UserMenu, SelectorsWrapBothWaysWithTheMoveSound) {
  CInstance* menu = MenuWithUsers({FreshUser("")});
  // The whole log of one step, in order. Directions and confirm are read before anything acts,
  // while menu_back is read after the move and its sound.
  EXPECT_EQ(Input(menu, {"menu_up"}), (std::vector<std::string>{"AltTabCheck()", "keyboard_check(18)",
                                                                "input_check_pressed(menu_up)",
                                                                "input_check_pressed(menu_down)",
                                                                "input_check_pressed(menu_left)",
                                                                "input_check_pressed(menu_right)",
                                                                "input_check_pressed(menu_input)",
                                                                "audio_play_sound(169, 1, 0)",
                                                                "input_check_pressed(menu_back)"}));
  // Up from item 0 wraps to 5, the last of the six items, and down from there returns to 0.
  EXPECT_EQ(Var(menu, Selector_Index_Main).Real(), 5);
  Input(menu, {"menu_down"});
  EXPECT_EQ(Var(menu, Selector_Index_Main).Real(), 0);
}

TEST_F(UserMenu, NothingReactsWhileAltIsHeldOrTheMessageBoxIsOpen) {
  CInstance* menu = MenuWithUsers({FreshUser("")});
  Answer("keyboard_check", Value(true));
  Input(menu, {"menu_down", "menu_input"});
  EXPECT_EQ(Var(menu, Selector_Index_Main).Real(), 0);
  // Alt is let go again, so that in the second half the open box alone can be holding the menu
  // still.
  Answer("keyboard_check", Value(false));
  Var(menu, ErrorMsgInst) = Spawn(asset::oDialogueBox, 0, 0, layer_)->id;
  // Marks the main window as due to slide. With the box open not even the Alt key is looked at, so
  // the log holds the one call.
  Var(menu, MenuWin_Main_Shift) = true;
  const std::vector<std::string> calls = Input(menu, {"menu_down"});
  EXPECT_EQ(calls, std::vector<std::string>{"AltTabCheck()"}) << "no slide and no input";
}

TEST_F(UserMenu, ChoosingAUserOpensTheMenuForHisSaveWithHisNameAndBindings) {
  Value saved = Struct();
  Field(saved, GameVersion) = "1.2.1";
  // Two independent choices meet here: the save picks menu 1 or 2, and the integrity check picks
  // the sound and message. Its answer 0 means nothing was repaired, 1 the keyboard profile and 2
  // the gamepad profile. A repair does not stop the user's menu from opening.
  const struct {
    const char* what;
    Value save;
    double repaired;
    int menu;
    const char* message;
    int sound;
  } cases[] = {
      {"no saved game", -1, 0, 1, nullptr, 170},
      {"a saved game", saved, 0, 2, nullptr, 170},
      {"keyboard repaired", -1, 1, 1, "Keyboard profile error, resetting to default controls.", 94},
      {"gamepad repaired", saved, 2, 2, "Gamepad profile error, resetting to default controls.", 94},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CInstance* menu = MenuWithUsers({FreshUser(""), FreshUser("Bo", c.save)});
    Answer("User_VerifyIntegrity", Value(c.repaired));
    // Slot 1 rather than 0, so that UserIndex has to be written for the check to pass.
    Var(menu, Selector_Index_Main) = 1;
    Input(menu, {"menu_input"});
    EXPECT_EQ(Glob(UserIndex).Real(), 1);
    EXPECT_EQ(Var(menu, MenuWin_Main_MenuIndex).Real(), c.menu);
    // Both user menus get the name, whichever of them is opened.
    for (int m : {1, 2}) EXPECT_EQ(test::MenuText(Var(menu, Menu_Title)[m].Get()), "Bo");
    EXPECT_TRUE(Called("audio_play_sound(" + std::to_string(c.sound) + ", 1, 0)"));
    const std::vector<std::string> box = CallsOf("MsgBox");
    EXPECT_EQ(box.size(), c.message ? 1u : 0u);
    if (c.message) { EXPECT_EQ(box[0], std::string("MsgBox(") + c.message + ", undefined, undefined, undefined, 80)"); }
    EXPECT_TRUE(Called("input_profile_import(pad, gamepad)"));
    EXPECT_TRUE(Called("input_profile_import(keys, keyboard)"));
    EXPECT_TRUE(Called("Bindings_GetIcons(1)"));
  }
}

TEST_F(UserMenu, AFreeSlotOpensTheNameEntryAndExitEndsTheGame) {
  CInstance* menu = MenuWithUsers({FreshUser(""), FreshUser("")});
  Var(menu, Selector_Index_Main) = 1;
  Input(menu, {"menu_input"});
  EXPECT_EQ(Index(menu), 5);
  EXPECT_EQ(Glob(UserIndex).Real(), 1);
  // A free slot has no profiles worth checking, so the integrity check must not run on it.
  EXPECT_TRUE(CallsOf("User_VerifyIntegrity").empty());
  menu = MenuWithUsers({FreshUser("")});
  // Item 5 is "Exit" even though one record is present: the list's items follow the five slots and
  // not the array's length.
  Var(menu, Selector_Index_Main) = 5;
  EXPECT_TRUE(std::ranges::count(Input(menu, {"menu_input"}), std::string("game_end()")) == 1);
}

TEST_F(UserMenu, ContinuingChecksTheSavesVersionOnlyWhenAsked) {
  const struct {
    bool check;
    const char* version;
    bool resumes;
  } cases[] = {{false, "0.9", true}, {true, "1.2.1", true}, {true, "1.2.0", false}, {true, "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + (c.check ? " checked" : ""));
    Value save = Struct();
    Field(save, GameVersion) = c.version;
    Field(save, Level) = 3;
    CInstance* menu = MenuWithUsers({FreshUser("Bo", save)});
    // Menu 2 is opened directly below, without choosing a user in the list, so the index has to be
    // set by hand.
    Glob(UserIndex) = 0;
    Glob(SaveVersionCheck) = c.check;
    CallScriptAs(menu, "Win_Main_Activate", {2});
    Settle(menu);
    const std::vector<std::string> calls = Input(menu, {"menu_input"});
    // The 3 is the room gone to and not the saved level: the next test expects the same room for a
    // save on level 11, and a new game goes there as well.
    EXPECT_EQ(std::ranges::count(calls, std::string("room_goto(3)")), c.resumes ? 1 : 0);
    EXPECT_EQ(CallsOf("MsgBox").size(), c.resumes ? 0u : 1u);
    if (!c.resumes) {
      EXPECT_EQ(CallsOf("MsgBox")[0],
                "MsgBox(Save file version error!\\Use the game version the save\\was created with., undefined, 94, "
                "undefined, 80)");
      EXPECT_EQ(Index(menu), 2) << "the menu stays where it is";
    }
  }
}

// A game is saved only on a save level, which carries the number of the level before it (3, 5, 7,
// 9 or 11): a saved game that names any other level, as a damaged or hand-edited file may hold,
// has nowhere to continue. Continue refuses it, says why in lines that fit the box, notes it in
// Errors.txt, and the menu stays where it is; the saved game is left as it is.
TEST_F(UserMenu, ContinuingASaveThatNamesNoSaveLevelIsRefusedWithTheReason) {
  // A JSON value as the game writes it in a text.
  const auto Shown = [](const char* json) {
    // The number is parsed and printed by the game's own functions, so the expected text follows
    // the runtime's way of writing, say, 1e9 or 3.5 and is not spelled out by hand.
    return test::MenuText(CallScript("string", {CallScript("json_parse", {Value(json)})}));
  };
  const struct {
    const char* level;  // the saved level's JSON; null for none
    bool resumes;
    const char* named = nullptr;  // how the box names a level that is not a number
  } cases[] = {{"3", true},
               {"11", true},
               {"1e9", false},
               {"-7", false},
               {"3.5", false},
               {"14", false},
               {"4", false},
               {"0", false},
               {"13", false},
               {nullptr, false},
               {R"("x")", false, R"(the text "x" as its level)"},
               {R"("3")", false, R"(the text "3" as its level)"},
               {R"("abcdefghijklmnopqrstuvwxyz")", false, R"(the text "abcdefghijklmnopqrstuvwx..." as its level)"},
               {"true", false, "true as its level"},
               {R"({"Index":3})", false, "a record as its level"},
               {"[3]", false, "a list as its level"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level ? c.level : "no level");
    Value save = Struct();
    Field(save, GameVersion) = "1.2.1";
    // Parsed from JSON so the level has the kind a loaded save would give it. With null the member
    // is never set, which is the "no level" case.
    if (c.level != nullptr) Field(save, Level) = CallScript("json_parse", {Value(c.level)});
    CInstance* menu = MenuWithUsers({FreshUser("Bo", save)});
    Glob(UserIndex) = 0;
    CallScriptAs(menu, "Win_Main_Activate", {2});
    Settle(menu);
    const std::vector<std::string> calls = Input(menu, {"menu_input"});
    EXPECT_EQ(std::ranges::count(calls, std::string("room_goto(3)")), c.resumes ? 1 : 0);
    if (c.resumes) {
      EXPECT_TRUE(CallsOf("MsgBox").empty());
      continue;
    }
    // A kind that is not a number brings its own wording from the table, an absent level reads "no
    // level", and a number reads "level " with its printed form.
    const std::string named = c.named != nullptr ? c.named : c.level == nullptr ? "no level" : "level " + Shown(c.level);
    const std::vector<std::string> boxes = CallsOf("MsgBox");
    // Asserted because boxes[0] is taken apart below.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(", undefined, 94, undefined, 80)"), std::string::npos) << boxes[0];
    // Message() cannot be used, as this box has 94 among its arguments. The text is what lies
    // between "MsgBox(" and that argument list.
    std::string text = boxes[0].substr(7, boxes[0].find(", undefined, 94") - 7);
    std::string read;
    size_t widest = 0;
    // Walks the lines between the backslashes. It records the longest in characters and joins them
    // with spaces, so the wording is checked without fixing where it breaks. The last line has no
    // backslash after it and ends the loop.
    for (size_t start = 0;;) {
      const size_t cut = text.find('\\', start);
      const std::string line = text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
      widest = std::max(widest, line.size());
      read += (read.empty() ? "" : " ") + line;
      if (cut == std::string::npos) break;
      start = cut + 1;
    }
    EXPECT_EQ(read, "Saved game error! It names " + named + ", where no game is saved, so it cannot be continued.");
    // At six pixels a character a line may have 30 characters (180 pixels); 31 would give 186 and
    // fail.
    EXPECT_LT(6.0 * double(widest), 186) << "each line fits the box";
    EXPECT_EQ(CallsOf("Error_Log"), std::vector<std::string>{"Error_Log(The saved game of user \"Bo\" names " + named +
                                                             ", on which the game never saves: it cannot be continued.)"});
    EXPECT_EQ(Index(menu), 2) << "the menu stays where it is";
    if (c.level != nullptr) {
      // The level is parsed once more and compared as text, which also works for records and
      // lists.
      EXPECT_EQ(test::MenuText(Field(save, Level).Get()), test::MenuText(CallScript("json_parse", {Value(c.level)})))
          << "left as it is";
    }
  }
}

TEST_F(UserMenu, TheCharactersWrapInTheirThreeByThreeGrid) {
  // The nine characters count row by row, and a move adds or takes 1 or 3 and wraps at 9: up from
  // 0 gives -3 and so 6, down from 7 gives 10 and so 1. Left from 0 therefore lands on 8, the
  // grid's last cell, and not on 2, the end of its own row.
  const struct {
    double from;
    const char* verb;
    double to;
  } cases[] = {{0, "menu_up", 6}, {0, "menu_left", 8}, {8, "menu_right", 0}, {7, "menu_down", 1}, {4, "menu_up", 1}};
  CInstance* menu = MenuWithUsers({FreshUser("Bo")});
  // Written directly, with no slide: the menu is already active and takes the next press at once.
  Var(menu, Menu_ActiveIndex) = 9;
  Var(menu, MenuWin_Options_MenuIndex) = 9;
  for (const auto& c : cases) {
    Glob(TavinCharacterIndex) = c.from;
    const std::vector<std::string> calls = Input(menu, {c.verb});
    EXPECT_EQ(Glob(TavinCharacterIndex).Real(), c.to) << c.from << " " << c.verb;
    EXPECT_EQ(std::ranges::count(calls, std::string("audio_play_sound(169, 1, 0)")), 1);
  }
}

// Drives the options window of the start-game menu to menu `m` of its own.
class StartGameMenu : public UserMenu {
 protected:
  void SetUp() override {
    UserMenu::SetUp();
    menu_ = MenuWithUsers({FreshUser("Bo")});
    Glob(UserIndex) = 0;
    // Menu 3 belongs to the options window, so its own slide has to end before a pick is taken.
    CallScriptAs(menu_, "Win_Options_Activate", {3});
    Settle(menu_);
  }
  void Pick(int item) {
    // The selector is set without moving it, so the log of a pick holds the confirm and no move
    // sounds.
    Var(menu_, Selector_Index_Options) = item;
    Input(menu_, {"menu_input"});
  }
  CInstance* menu_ = nullptr;
};

TEST_F(StartGameMenu, ChallengeOptionsCycleSwitchesToggleAndBackReturnsToStart) {
  // Menu 11 has 13 items: 0 goes back, 1 to 9 are the options and 10 to 12 the switches. Item 4 is
  // thus ChallengeOptions[3] and item 12 is Challenges[2]. No Settle() stands between the picks,
  // because the submenu takes input straight away.
  Pick(3);
  ASSERT_EQ(Index(menu_), 11);
  EXPECT_EQ(Var(menu_, Selector_Index_Options).Real(), 0);
  // This option has four values: the fourth confirm brings it from 3 back to 0.
  for (double expected : {1, 2, 3, 0}) {
    Pick(4);
    EXPECT_EQ(Glob(ChallengeOptions)[3].Real(), expected);
  }
  for (bool expected : {true, false}) {
    Pick(12);
    EXPECT_EQ(Glob(Challenges)[2].Truthy(), expected);
  }
  Pick(0);
  EXPECT_EQ(Index(menu_), 3);
  EXPECT_EQ(Var(menu_, MenuWin_Options_MenuIndex).Real(), 3);
  EXPECT_TRUE(Called("audio_play_sound(171, 1, 0)"));
}

TEST_F(StartGameMenu, TheBonusItemIsTheHighlightedOneWhenLeft) {
  for (const char* verb : {"menu_input", "menu_back"}) {
    // Set to a value the selector will not stand on, so the 0 below must have been written on
    // leaving.
    Glob(StartingGear) = 5;
    Pick(2);
    ASSERT_EQ(Index(menu_), 10);
    Input(menu_, {verb});
    EXPECT_EQ(Glob(StartingGear).Real(), 0) << verb << ": None was highlighted";
    EXPECT_EQ(Index(menu_), 3);
  }
  Pick(2);
  // Opening puts the selector on item 0 again, so two steps down highlight item 2, and leaving by
  // back stores that.
  Input(menu_, {"menu_down"});
  Input(menu_, {"menu_down"});
  Input(menu_, {"menu_back"});
  EXPECT_EQ(Glob(StartingGear).Real(), 2);
}

TEST_F(StartGameMenu, StartBeginsANewGameAndBackReturnsToTheUsersMenu) {
  Pick(0);
  // The room change is merely logged here, so the same menu can still be used for the second half.
  EXPECT_TRUE(Called("room_goto(3)"));
  Pick(4);
  // Menu 1 is the one for a user without a saved game, as Bo is here.
  EXPECT_EQ(Var(menu_, MenuWin_Main_MenuIndex).Real(), 1);
  EXPECT_TRUE(Called("audio_play_sound(171, 1, 0)"));
}

TEST_F(UserMenu, StepsBackFollowTheirTable) {
  const struct {
    int from;
    bool options;
    int mainMenu;  // the main window's menu afterwards
    int selector;  // the main selector afterwards (-1: not looked at)
  } cases[] = {{1, false, 0, 3}, {2, false, 0, 3}, {4, false, 1, -1}, {8, true, 1, -1},
               {12, false, 4, 1}, {6, false, 4, 2}, {13, true, 12, 2}, {14, true, 12, 2}, {7, true, 6, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    CInstance* menu = MenuWithUsers({FreshUser(""), FreshUser(""), FreshUser(""), FreshUser("Bo")});
    Glob(UserIndex) = 3;
    CallScriptAs(menu, c.options ? "Win_Options_Activate" : "Win_Main_Activate", {c.from});
    Settle(menu);
    // A known value before the step back. An expected 3 or 1 proves the selector was written,
    // while an expected 2 could also be one left alone; the next test tells these apart for menu
    // 6.
    Var(menu, Selector_Index_Main) = 2;
    Input(menu, {"menu_back"});
    EXPECT_EQ(Var(menu, MenuWin_Main_MenuIndex).Real(), c.mainMenu);
    if (c.selector >= 0) { EXPECT_EQ(Var(menu, Selector_Index_Main).Real(), c.selector); }
    EXPECT_TRUE(Called("audio_play_sound(171, 1, 0)"));
  }
  CInstance* menu = MenuWithUsers({FreshUser("")});
  const std::vector<std::string> calls = Input(menu, {"menu_back"});
  EXPECT_EQ(Index(menu), 0) << "back on the user list does nothing";
  // The silence matters as well: a sound would suggest that a step back took place.
  EXPECT_TRUE(std::ranges::none_of(calls, [](const std::string& c) { return c.rfind("audio_play_sound", 0) == 0; }));
}

// Walked by the verbs: the options' submenus share the main window's selector, and back from
// them it lands on the item that opened them whatever it was left on there.
TEST_F(UserMenu, BackFromTheOptionsSubmenusLandsOnTheItemThatOpenedThem) {
  const struct {
    const char* path;
    int opener;                             // the options item confirmed
    std::vector<std::set<std::string>> in;  // the verbs after it, one step each (settled between)
  } cases[] = {
      {"Controls, Keyboard, back, back", 1, {{"menu_down"}, {"menu_down"}, {"menu_input"}, {"menu_back"}, {"menu_back"}}},
      {"Controls, Gamepad, back", 1, {{"menu_down"}, {"menu_back"}}},
      {"User, Rename highlighted, back", 2, {{"menu_down"}, {"menu_back"}}},
      {"User, back at once", 2, {{"menu_back"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    CInstance* menu = MenuWithUsers({FreshUser("Bo")});
    Glob(UserIndex) = 0;
    CallScriptAs(menu, "Win_Main_Activate", {4});
    Settle(menu);
    Var(menu, Selector_Index_Main) = c.opener;
    Input(menu, {"menu_input"});
    for (const auto& verbs : c.in) {
      // Each verb may start a slide, and a press made during one is ignored, so the menu settles
      // before the next.
      Settle(menu);
      Input(menu, verbs);
    }
    EXPECT_EQ(Index(menu), 4);
    EXPECT_EQ(Var(menu, Selector_Index_Main).Real(), c.opener);
  }
}

TEST_F(UserMenu, ControlsRemapResetOrDeleteTheUser) {
  CInstance* menu = MenuWithUsers({FreshUser("Bo")});
  Glob(UserIndex) = 0;
  // Starts at a value neither device has, so a remap that is never created fails the check.
  double remapIndex = -1;
  Answer("instance_create_layer", [&remapIndex](const std::vector<Value>& a) {
    // The log prints the fifth argument as "struct", so its InputIndex has to be caught here. The
    // -4 returned is the engine's noone: no remap object exists to take over the input.
    remapIndex = Field(a[4], InputIndex).Real();
    return Value(-4);
  });
  for (int m : {13, 14}) {
    CallScriptAs(menu, "Win_Options_Activate", {m});
    Settle(menu);
    Var(menu, Selector_Index_Options) = 1;
    Input(menu, {"menu_input"});
    EXPECT_TRUE(Called("instance_create_layer(-100, -100, Menu, 155, struct)")) << m;
    // Menu 13 gives 0 for the gamepad and menu 14 gives 1 for the keyboard.
    EXPECT_EQ(remapIndex, m - 13) << m;
    Var(menu, Selector_Index_Options) = 2;
    // The order counts: bindings are reset first, then saved, then the icons fetched anew, so that
    // both the save and the icons show the reset bindings.
    EXPECT_EQ(Input(menu, {"menu_input"}),
              (std::vector<std::string>{
                  "AltTabCheck()", "keyboard_check(18)", "input_check_pressed(menu_up)",
                  "input_check_pressed(menu_down)", "input_check_pressed(menu_left)",
                  "input_check_pressed(menu_right)", "input_check_pressed(menu_input)",
                  m == 13 ? "input_profile_reset_bindings(gamepad)" : "input_profile_reset_bindings(keyboard)",
                  "User_SaveControls()", m == 13 ? "Bindings_GetIcons(0)" : "Bindings_GetIcons(1)",
                  "audio_play_sound(171, 1, 0)", "input_check_pressed(menu_back)"}));
  }
  CallScriptAs(menu, "Win_Options_Activate", {7});
  Settle(menu);
  // Item 1 of the delete menu is "Yes", the second of its two items.
  Var(menu, Selector_Index_Options) = 1;
  Input(menu, {"menu_input"});
  EXPECT_TRUE(Called("User_Delete()"));
  EXPECT_EQ(Var(menu, MenuWin_Main_MenuIndex).Real(), 0);
  EXPECT_EQ(Var(menu, Selector_Index_Main).Real(), 0);
  EXPECT_TRUE(Called("audio_play_sound(110, 1, 0)"));
}

// The name entry in the options window, with the grid placed at (146, 60).
class NameEntry : public UserMenu {
 protected:
  void SetUp() override {
    UserMenu::SetUp();
    menu_ = MenuWithUsers({FreshUser("Bo"), FreshUser("")});
    // Slot 1 is the free one, so a name typed here has a slot to be registered in and user 0 stays
    // as a neighbour.
    Glob(UserIndex) = 1;
    CallScriptAs(menu_, "Win_Options_Activate", {5});
    // Places the grid and the cross-hair; it must run before LetterGridX and LetterGridY are read
    // below.
    CallScriptAs(menu_, "LetterGrid_Init");
    Settle(menu_);
    gx_ = Var(menu_, LetterGridX).Real();
    gy_ = Var(menu_, LetterGridY).Real();
  }
  // Steps with the directions held.
  void HoldFor(std::set<std::string> verbs, int steps) {
    // Held directions are kept apart from pressed verbs: the cross-hair follows what is held,
    // while typing and deleting use Press() through Input().
    Hold(std::move(verbs));
    for (int i = 0; i < steps; ++i) ASSERT_EQ(Step(menu_), "");
    Hold({});
  }
  std::pair<double, double> Cell() {
    // Column and row of the cell, not pixels.
    return {Var(menu_, NameEntryCross_GridX).Real(), Var(menu_, NameEntryCross_GridY).Real()};
  }
  std::string Typed() { return test::MenuText(Var(menu_, NameEntry_Name).Get()); }
  CInstance* menu_ = nullptr;
  double gx_ = 0, gy_ = 0;  // cell (0, 0)
};

TEST_F(NameEntry, TheCrossHairMovesCellByCellAndTurnsBackWhenReleasedEarly) {
  // Cells lie 13 pixels apart across and 18 down. A move released while still within 5 pixels of
  // its start turns back, which the second step has not passed and the third has. After that the
  // cross-hair finishes the cell by itself.
  const struct {
    const char* what;
    int start;  // the column it rests on
    std::set<std::string> held;
    int heldSteps;
    std::pair<double, double> cell;
  } cases[] = {
      {"left at the first column does nothing", 0, {"menu_left"}, 10, {0, 0}},
      {"up at the first row does nothing", 0, {"menu_up"}, 10, {0, 0}},
      {"a single step turns back", 0, {"menu_right"}, 1, {0, 0}},
      {"two steps still turn back (within 5 pixels)", 0, {"menu_right"}, 2, {0, 0}},
      {"three steps move a whole cell", 0, {"menu_right"}, 3, {1, 0}},
      {"held on, cells chain without a pause", 0, {"menu_right"}, 15, {2, 0}},
      {"vertically alike", 0, {"menu_down"}, 3, {0, 1}},
      {"left alike", 3, {"menu_left"}, 3, {2, 0}},
      {"both held: the target stays", 5, {"menu_left", "menu_right"}, 10, {5, 0}},
      {"both held at the first column: only right applies", 0, {"menu_left", "menu_right"}, 3, {1, 0}},
  };
  for (const auto& c : cases) {
    // The cases share one menu, so each starts from a freshly placed grid.
    CallScriptAs(menu_, "LetterGrid_Init");
    // Position, end of the move and column must agree, or the cross-hair would start gliding on
    // its own. Column 3, for instance, is 39 pixels right of the first.
    Var(menu_, NameEntryCross_X) = gx_ + 13 * c.start;
    Var(menu_, NameEntryCross_MoveEndX) = gx_ + 13 * c.start;
    Var(menu_, NameEntryCross_GridX) = c.start;
    HoldFor(c.held, c.heldSteps);
    // Nothing is held for these steps, so a move under way either completes or returns before the
    // position is read.
    HoldFor({}, 20);  // the move ends
    EXPECT_EQ(Cell(), c.cell) << c.what;
    EXPECT_EQ(Var(menu_, NameEntryCross_X).Real(), gx_ + 13 * c.cell.first) << c.what << ": at rest on the cell";
    EXPECT_EQ(Var(menu_, NameEntryCross_Y).Real(), gy_ + 18 * c.cell.second) << c.what;
  }
}

TEST_F(NameEntry, TheGridsEdgesHoldTheCrossHair) {
  HoldFor({"menu_right"}, 200);
  HoldFor({"menu_down"}, 200);
  // The grid has 13 columns and 6 rows, and holding on does not wrap round. Column 12 lies 156
  // pixels from the first.
  EXPECT_EQ(Cell(), (std::pair<double, double>{12, 5}));
  EXPECT_EQ(Var(menu_, NameEntryCross_X).Real(), gx_ + 156);
}

TEST_F(NameEntry, TypingAppendsUpToEightCharactersAndBackDeletesOne) {
  Input(menu_, {"menu_input"});
  EXPECT_EQ(Typed(), "A");
  EXPECT_TRUE(Called("audio_play_sound(169, 1, 0)"));
  EXPECT_TRUE(Called("input_clear_momentary(1)"));
  Input(menu_, {});
  // The title is set from the name as it stood when the step began, so a change shows one step
  // later.
  EXPECT_EQ(test::MenuText(Var(menu_, Menu_Title)[5].Get()), "A") << "the title follows on the next step";
  // With the first A this makes ten presses for eight places. Input() clears the log each time, so
  // the sound check below looks at the last press alone.
  for (int i = 0; i < 9; ++i) Input(menu_, {"menu_input"});
  EXPECT_EQ(Typed(), "AAAAAAAA");
  EXPECT_TRUE(CallsOf("audio_play_sound").empty()) << "a ninth character: ignored, no sound";
  Input(menu_, {"menu_back"});
  EXPECT_EQ(Typed(), "AAAAAAA");
  // Seven characters and nine presses: the last two meet an empty name and must not close the
  // entry.
  for (int i = 0; i < 9; ++i) Input(menu_, {"menu_back"});
  EXPECT_EQ(Typed(), "");
  EXPECT_EQ(Index(menu_), 5) << "back on an empty name does nothing";
  Input(menu_, {});
  EXPECT_EQ(test::MenuText(Var(menu_, Menu_Title)[5].Get()), "Register Your Name");
}

TEST_F(NameEntry, OkRegistersOrRenamesAndBackCancels) {
  // On the last row, columns 0 and 1 are Ok and 2 and 3 are Back. The sound also tells the outcome
  // to the checks below: 94 for a refusal, 110 for a saved name, 171 for a cancel.
  const struct {
    const char* what;
    bool rename;
    int col;          // the button's cell on the last row
    const char* typed;
    const char* name;  // user 1's name afterwards
    bool fresh;        // a fresh record with new template orders
    int sound;
  } cases[] = {
      {"an empty name is refused", false, 0, "", "", false, 94},
      {"Ok registers a new user", false, 0, "Cy", "Cy", true, 110},
      {"the second Ok cell too", false, 1, "Cy", "Cy", true, 110},
      {"a rename keeps the record", true, 0, "Di", "Di", false, 110},
      {"Back cancels", false, 2, "Cy", "", false, 171},
      {"the second Back cell too", true, 3, "Cy", "", false, 171},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Value old = FreshUser("");
    // A mark on the old record: a rename, refusal or cancel keeps the 7, and a newly registered
    // user has 0 in its place.
    Field(old, Stats) = Array({7});
    Glob(Users) = Array({FreshUser("Bo"), old});
    Var(menu_, NameEntry_Rename) = c.rename;
    Var(menu_, NameEntry_Name) = c.typed;
    Var(menu_, NameEntryCross_GridX) = c.col;
    Var(menu_, NameEntryCross_GridY) = 5;
    Var(menu_, NameEntryCross_X) = gx_ + 13 * c.col;
    // 90 is five rows of 18 pixels, which puts the cross-hair at rest on the button row.
    Var(menu_, NameEntryCross_Y) = gy_ + 90;
    Var(menu_, NameEntryCross_MoveEndX) = gx_ + 13 * c.col;
    Var(menu_, NameEntryCross_MoveEndY) = gy_ + 90;
    Input(menu_, {"menu_input"});
    const Value user = Glob(Users)[1];
    EXPECT_EQ(test::MenuText(Field(user, Name).Get()), c.name);
    EXPECT_EQ(CallsOf("DungeonSeq_Init").size(), c.fresh ? 1u : 0u);
    EXPECT_EQ(Field(user, Stats)[0].Real(), c.fresh ? 0 : 7) << "a fresh record, or the old one";
    EXPECT_TRUE(Called("audio_play_sound(" + std::to_string(c.sound) + ", 1, 0)"));
    const bool left = c.sound != 94;
    EXPECT_EQ(Var(menu_, MenuWin_Main_MenuIndex).Real(), left ? 0 : Var(menu_, MenuWin_Main_MenuIndex).Real());
    EXPECT_EQ(Index(menu_), left ? 0 : 5);
    // Just a registration or rename may write the file; a refused or cancelled entry must leave it
    // alone.
    EXPECT_EQ(CallsOf("User_Save").size(), c.sound == 110 ? 1u : 0u);
    if (c.sound == 110) { EXPECT_EQ(Var(menu_, Selector_Index_Main).Real(), 1) << "the selector on the slot"; }
    // If the flag stayed set after leaving, the next new user would be handled as a rename and
    // keep the slot's old record.
    if (left) { EXPECT_FALSE(Var(menu_, NameEntry_Rename).Truthy()); }
    // Most cases leave the name entry, so it is opened again and settled before the next one.
    CallScriptAs(menu_, "Win_Options_Activate", {5});
    Settle(menu_);
  }
}

}  // namespace bw::game::user_menu_test
