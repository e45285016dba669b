// The user menu and the pause menu on a device with the runner's own drawing, surfaces, sprites
// and fonts: from the Create event through the slide, a visit of each window and the name entry,
// every event runs without a reported error, and the icons are a real nine-frame sprite.

#include "tests/fixtures/game/frontend/menu_test_world.h"
#include "runner/main/asset_ids.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw::game::user_menu_device_test {

BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(MaxUsers);
BW_VAR(Name);
BW_VAR(SaveData);
BW_VAR(Stats);
BW_VAR(Prefs);
BW_VAR(InputProfile_Gamepad);
BW_VAR(InputProfile_Keyboard);
BW_VAR(TavinCharacterSpr);
BW_VAR(CharacterSprites);
BW_VAR(GearSprites);
BW_VAR(MaxRodCharge);
BW_VAR(StartingGear);
BW_VAR(ChallengeOptionTitles);
BW_VAR(ChallengeTitles);
BW_VAR(BindingIcons);
BW_VAR(BindingIconCount);
BW_VAR(Font_Small);
BW_VAR(Font_ItemValues);
BW_VAR(Menu_Active);
BW_VAR(Menu_ActiveIndex);
BW_VAR(NameEntry_Name);
BW_VAR(Selector_Index_Main);
BW_VAR(Selector_Index_Options);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(LowHealthSound);
BW_BUILTIN_VAR(sprite_index);

class MenusOnADevice : public test::MenuWorld {
 protected:
  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }
  bool Recorded(const std::string& builtin) const override {
    // rfind with position 0 matches only at the start of the name, so these are prefixes: "draw_"
    // covers draw_text and draw_sprite alike. A builtin that matches none of them stays with the
    // menu world.
    for (const char* own : {"draw_", "surface_", "sprite_", "font_add_sprite", "string_width", "string_height"})
      if (builtin.rfind(own, 0) == 0) return false;
    return true;
  }
  void SetUp() override {
    MenuWorld::SetUp();
    // Each row is a sprite index, width, height and frame count. Frame counts must reach the
    // highest frame drawn: the challenge bars (95) use frames 0 to 9 and so need 10, and the
    // switch (98) is drawn with frame 1 and needs 2. The sprites go in before the menu script and
    // font_add_sprite below, because a sprite font is built from an existing sprite.
    for (auto [index, w, h, frames] : std::vector<std::tuple<int, int, int, int>>{
             {95, 8, 8, 10}, {96, 22, 28, 1}, {97, 8, 8, 1}, {98, 8, 8, 2}, {482, 8, 8, 1}, {509, 8, 8, 2},
             {510, 8, 8, 2}, {511, 16, 16, 1}, {512, 120, 144, 1}, {513, 120, 144, 1}, {569, 1, 1, 1},
             {349, 7, 11, 96}, {350, 7, 11, 96}, {352, 4, 6, 57}, {131, 16, 16, 1}, {900, 128, 448, 1}})
      Sprite_PutTestBox(sprites_, index, w, h, 0, 0, frames);
    RunGlobalScript("bws_GlobalScript___Menu");  // the fonts, now from the runner
    Glob(MaxUsers) = 5;
    // Nine sheets, all the same box sprite, one for each frame that the first test expects in the
    // character sprite.
    Value sheets = Array({});
    for (int i = 0; i < 9; ++i) sheets.Set(i, Value::Asset(ASSET_SPRITE, 900));
    Glob(TavinCharacterSpr) = sheets;
    // A flat list with four entries per item: sprite, frame, x offset and y offset. Item 5, for
    // example, starts at entry 20.
    Value gear = Array({});
    for (int i = 0; i < 8; ++i) {
      gear.Set(4 * i, Value::Asset(ASSET_SPRITE, 131));
      for (int k = 1; k < 4; ++k) gear.Set(4 * i + k, 0);
    }
    Glob(GearSprites) = gear;
    Glob(MaxRodCharge) = Array({3});
    Glob(StartingGear) = 0;
    // One row for each of the nine challenge options, with a title for each of the values 0 to 3.
    Value titles = Array({});
    for (int k = 0; k < 9; ++k) titles.Set(k, Array({"A", "B", "C", "D"}));
    Glob(ChallengeOptionTitles) = titles;
    Glob(ChallengeTitles) = Array({"X", "Y", "Z"});
    Glob(BindingIcons) = Array({Array({"a", "b", "x", "y", "l", "r", "s", "k"}),
                                Array({"up", "dn", "lf", "rt", "z", "x", "c", "m", "s", "i", "e", "h"})});
    // The counts must match the lengths of the two lists above, since the drawing loops up to the
    // count and not to the end of the list.
    Glob(BindingIconCount) = Array({8, 12});
    // The first character is 32, so the 57 frames of sprite 352 cover the codes 32 to 88.
    Glob(Font_Small) = CallScript("font_add_sprite", {Value::Asset(ASSET_SPRITE, 352), 32, true, 0});
    Glob(Font_ItemValues) = Glob(Font_Small).Get();
    Answer("camera_get_view_width", Value(400));
    // The answer builds a new user at each call, so the test can later clear the name of one slot
    // by itself.
    Answer("User_Create", [](const std::vector<Value>&) { return Ann(); });
  }
  static Value Ann() {
    Value u = Struct();
    Field(u, Name) = "Ann";
    Field(u, SaveData) = -1;
    // Seven of these entries are read by the statistics window; with entry 6 at zero it takes its
    // "no best time" branch.
    Field(u, Stats) = Zeros(8);
    Field(u, Prefs) = Array({true, true, true, true, true, false, false, false});
    Field(u, InputProfile_Gamepad) = "{}";
    Field(u, InputProfile_Keyboard) = "{}";
    return u;
  }
  void TearDown() override {
    // The table is emptied before the sprites are destroyed, so that no lookup can reach a freed
    // sprite.
    Sprite_TableClear();
    sprites_.clear();
    MenuWorld::TearDown();
  }
  // One step and one draw with the verbs pressed; the errors either reported.
  std::string Frame(CInstance* menu, std::set<std::string> verbs, const char* step, const char* draw) {
    Press(std::move(verbs));
    std::string error = RunEvent(step, menu);
    // The verbs are released before the draw, so a press lasts for one step. The draw is skipped
    // after a failed step, which keeps the step's error as the one returned.
    Press({});
    if (error.empty()) error = RunEvent(draw, menu);
    return error;
  }
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

TEST_F(MenusOnADevice, TheUserMenuRunsThroughItsWindowsWithoutAnError) {
  CInstance* menu = Spawn(asset::oMenu, 0, 0, layer_);
  ASSERT_EQ(RunEvent("bws_Object_oMenu_Create_0", menu), "");
  ASSERT_NE(Sprite_Get(Glob(CharacterSprites).Int()), nullptr);
  EXPECT_EQ(Sprite_Get(Glob(CharacterSprites).Int())->frameCount, 9);
  Glob(UserIndex) = 0;
  const char* step = "bws_Object_oMenu_Step_0";
  const char* draw = "bws_Object_oMenu_Draw_0";
  // The user list, Ann's menu, the start-game window and its three sub-menus, statistics,
  // options, controls, both binding lists, the user window and the delete question, and back.
  struct Move {
    // Tells which of the two selectors the move writes before its verb is pressed.
    bool options;  // the options window's selector, else the main one
    int item;
    const char* verb;
  };
  const Move script[] = {
      {false, 0, "menu_input"},  {false, 0, "menu_input"}, {true, 1, "menu_input"},  {true, 0, "menu_back"},
      {true, 2, "menu_input"},   {true, 3, "menu_back"},   {true, 3, "menu_input"},  {true, 4, "menu_input"},
      {true, 11, "menu_input"},  {true, 0, "menu_back"},   {true, 0, "menu_back"},   {false, 2, "menu_input"},
      {true, 0, "menu_back"},    {false, 1, "menu_input"}, {false, 1, "menu_input"}, {false, 1, "menu_input"},
      {true, 0, "menu_back"},    {false, 2, "menu_input"}, {true, 0, "menu_back"},   {false, 0, "menu_back"},
      {false, 2, "menu_input"},  {false, 2, "menu_input"}, {true, 0, "menu_back"},   {false, 0, "menu_back"},
      {false, 0, "menu_back"},   {false, 0, "menu_back"}};
  std::set<int> visited;
  for (size_t i = 0; i < std::size(script); ++i) {
    // Waits with no verb pressed until the menu takes input again, for at most 60 frames. Running
    // out of frames is not an error here; a menu that got stuck shows up in the checks of the
    // window index and the visited set.
    for (int settle = 0; settle < 60 && !Var(menu, Menu_Active).Truthy(); ++settle)
      ASSERT_EQ(Frame(menu, {}, step, draw), "") << "settling before " << i;
    // Noted before the verb is pressed, so the set holds the windows the moves started from. Where
    // the last move ends is checked separately after the loop.
    visited.insert(Var(menu, Menu_ActiveIndex).Int());
    // The selector is set directly, so a move does not depend on where the previous one left it or
    // on pressing up and down.
    Var(menu, script[i].options ? Selector_Index_Options : Selector_Index_Main) = script[i].item;
    ASSERT_EQ(Frame(menu, {script[i].verb}, step, draw), "") << "at " << i;
  }
  for (int settle = 0; settle < 60 && !Var(menu, Menu_Active).Truthy(); ++settle)
    ASSERT_EQ(Frame(menu, {}, step, draw), "");
  EXPECT_EQ(Var(menu, Menu_ActiveIndex).Int(), 0) << "back on the user list";
  EXPECT_EQ(visited, (std::set<int>{0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  // An empty name turns the second slot into a free one. The main window is then activated again,
  // and down followed by input picks that slot.
  Field(Glob(Users)[1].Get(), Name) = "";
  CallScriptAs(menu, "Win_Main_Activate", {0});
  for (int settle = 0; settle < 60 && !Var(menu, Menu_Active).Truthy(); ++settle)
    ASSERT_EQ(Frame(menu, {}, step, draw), "");
  ASSERT_EQ(Frame(menu, {"menu_down"}, step, draw), "");
  ASSERT_EQ(Frame(menu, {"menu_input"}, step, draw), "");
  // All 60 frames run here, without stopping when the menu becomes active, so the name entry is
  // also drawn at rest.
  for (int settle = 0; settle < 60; ++settle) ASSERT_EQ(Frame(menu, {}, step, draw), "");
  EXPECT_EQ(Var(menu, Menu_ActiveIndex).Int(), 5) << "the free slot's name entry";
  ASSERT_EQ(Frame(menu, {"menu_input"}, step, draw), "") << "a letter typed";
  EXPECT_EQ(test::MenuText(Var(menu, NameEntry_Name).Get()), "A");
  ASSERT_EQ(RunEvent("bws_Object_oMenu_CleanUp_0", menu), "");
}

TEST_F(MenusOnADevice, ThePauseMenuDrawsEachWindowWithoutAnError) {
  // The pause menu is spawned into a world that already has a camera, a player and a user, since
  // the user menu's Create event, which comes first in the other test, does not run here.
  CInstance* camera = Spawn(asset::oCamera, 0, 0, layer_);
  Var(camera, X) = 0;
  Var(camera, Y) = 0;
  Var(Spawn(asset::oTavin, 0, 0, layer_), LowHealthSound) = -1;
  Glob(Users) = Array({Ann()});
  Glob(UserIndex) = 0;
  CInstance* menu = Spawn(asset::oMenu_Game, 0, 0, layer_);
  Var(menu, sprite_index) = Value::Asset(ASSET_SPRITE, 511);  // the frame the game data gives it
  ASSERT_EQ(RunEvent("bws_Object_oMenu_Game_Create_0", menu), "");
  const char* step = "bws_Object_oMenu_Game_Step_0";
  const char* draw = "bws_Object_oMenu_Game_Draw_0";
  // An empty set is a frame without input; the six at the start let the menu run before the first
  // press. This test checks for errors alone, not for which window is reached.
  const std::vector<std::set<std::string>> script = {{}, {}, {}, {}, {}, {}, {"menu_down"}, {"menu_down"},
                                                     {"menu_input"}, {"menu_down"}, {"menu_input"}, {"menu_back"},
                                                     {"menu_up"}, {"menu_input"}, {"menu_down"}};
  for (size_t i = 0; i < script.size(); ++i) ASSERT_EQ(Frame(menu, script[i], step, draw), "") << "at " << i;
}

}  // namespace bw::game::user_menu_device_test
