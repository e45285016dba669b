// The user menu's Step event: the focus-loss check, the wait while its message box is open, the
// main window's slide, then the six menu verbs: selectors, the highlighted item carried out on
// "menu_input", one step back on "menu_back" or when an item asks for it. Menu 5, the name entry,
// moves a cross-hair over the letter grid cell by cell and types, confirms or cancels the name.

#include <cmath>

#include "game/core/routine.h"
#include "game/frontend/box_text.h"

namespace bw::game::user_menu_step {

constexpr int kMainWin = 100004;
constexpr int kOptionsWin = 100005;
constexpr int kOptionsWinCompanion = 100003;
constexpr int kAltKey = 18;
constexpr int kMoveSound = 169;
constexpr int kChosenSound = 170;
constexpr int kBackSound = 171;
constexpr int kAcceptedSound = 110;
constexpr int kRefusedSound = 94;
constexpr int kInputRemap = 155;
constexpr const char* kGameVersion = "1.2.1";
constexpr int kLastLevel = 13;  // the levels are numbered from 0, the castle, to 13
constexpr int kOptionsControls = 1;  // the items of the options menu that open submenus
constexpr int kOptionsUser = 2;

BW_VAR(ErrorMsgInst);
BW_VAR(MenuWin_Main_Shift);
BW_VAR(MenuWin_Main_Shift_Dir);
BW_VAR(MenuWin_Main_Shift_V);
BW_VAR(MenuWin_Main_X_End);
BW_VAR(MenuWin_Main_Active);
BW_VAR(MenuWin_Main_MenuIndex);
BW_VAR(MenuWin_Options_Active);
BW_VAR(MenuWin_Options_MenuIndex);
BW_VAR(Menu_Active);
BW_VAR(Menu_ActiveIndex);
BW_VAR(Menu_Selector);
BW_VAR(Menu_Count);
BW_VAR(Menu_Title);
BW_VAR(Selector_Index_Main);
BW_VAR(Selector_Index_Options);
BW_VAR(TavinCharacterIndex);
BW_VAR(StartingGear);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Name);
BW_VAR(SaveData);
BW_VAR(GameVersion);
BW_VAR(InputProfile_Gamepad);
BW_VAR(InputProfile_Keyboard);
BW_VAR(SaveVersionCheck);
BW_VAR(InputIndex);
BW_VAR(NameEntryCross_X);
BW_VAR(NameEntryCross_Y);
BW_VAR(NameEntryCross_GridX);
BW_VAR(NameEntryCross_GridY);
BW_VAR(NameEntryCross_MoveV);
BW_VAR(NameEntryCross_MoveDirX);
BW_VAR(NameEntryCross_MoveDirY);
BW_VAR(NameEntryCross_MoveEndX);
BW_VAR(NameEntryCross_MoveEndY);
BW_VAR(NameEntryCross_ReboundX);
BW_VAR(NameEntryCross_ReboundY);
BW_VAR(NameEntry_Name);
BW_VAR(NameEntry_Rename);
BW_VAR(LetterGridSpacingW);
BW_VAR(LetterGridSpacingH);
BW_VAR(LetterGridColumns);
BW_VAR(LetterGridRows);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(visible);
BW_FUNCTION(AltTabCheck);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(game_end);
BW_FUNCTION(keyboard_check);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(input_check);
BW_FUNCTION(input_clear_momentary);
BW_FUNCTION(input_profile_import);
BW_FUNCTION(input_profile_reset_bindings);
BW_FUNCTION(Bindings_GetIcons);
BW_FUNCTION(User_VerifyIntegrity);
BW_FUNCTION(User_Save);
BW_FUNCTION(User_Delete);
BW_FUNCTION(User_Create);
BW_FUNCTION(User_SaveControls);
BW_FUNCTION(DungeonSeq_Init);
BW_FUNCTION(Win_Main_Activate);
BW_FUNCTION(Win_Main_SetX);
BW_FUNCTION(Win_Options_Activate);
BW_FUNCTION(Menu_StartGame);
BW_FUNCTION(Menu_ContinueGame);
BW_FUNCTION(MsgBox);
BW_FUNCTION(LetterGrid_Init);
BW_FUNCTION(LetterGrid_GetGridX);
BW_FUNCTION(LetterGrid_GetGridY);
BW_FUNCTION(LetterGrid_GetLetter);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(string_length);
BW_FUNCTION(string_copy);
BW_FUNCTION(string);
BW_FUNCTION(is_numeric);
BW_FUNCTION(is_bool);
BW_FUNCTION(is_string);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(Dungeon_IsSaveLevel);
BW_FUNCTION(Error_Log);

const Value kDefault;  // an argument left to its default

void Play(RoutineFrame& f, int sound) { f.Call(audio_play_sound, sound, 1, false); }
bool Pressed(RoutineFrame& f, const char* verb) { return f.Call(input_check_pressed, verb).Truthy(); }
bool Held(RoutineFrame& f, const char* verb) { return f.Call(input_check, verb).Truthy(); }
Value CurrentUser(RoutineFrame& f) { return f.Global(Users)[f.Global(UserIndex).Int()]; }
// Menu 1 for a user without a saved game, 2 with one.
int UserMenu(RoutineFrame& f) { return f.Member(CurrentUser(f), SaveData) == -1 ? 1 : 2; }

// One axis of the name entry's cross-hair: the cursor moves `speed` pixels a step towards its
// target; a held direction chains cells without a pause up to the grid's edge, and a direction
// released early in a move sends the cursor back to the cell it left (once: the way back is not
// turned again).
struct CrossAxis {
  VariableName& pos;
  VariableName& end;
  VariableName& dir;
  VariableName& rebound;
  VariableName& cell;  // the cross-hair's cell on this axis
  double size;         // the cell's size
  int lastCell;
  double turnBack;  // how far before the target a released move turns back
  bool forward;     // right or down held
  bool backward;    // left or up held
  FunctionName& cellOf;
};

void MoveAxis(RoutineFrame& f, const CrossAxis& a) {
  if (f.Self(a.pos).Get() != f.Self(a.end).Get()) {
    f.Self(a.pos) += f.Self(NameEntryCross_MoveV) * f.Self(a.dir);
    const Value pos = f.Self(a.pos), end = f.Self(a.end);
    if (f.Self(a.dir) == 1) {
      if (pos >= end) {
        if (a.forward && f.Call(a.cellOf, end) < a.lastCell) {
          f.Self(a.end) = end + Value(a.size);
        } else {
          f.Self(a.pos) = end;
          f.Self(a.rebound) = false;
        }
      } else if (!a.forward && !f.Self(a.rebound).Truthy() && pos <= end - Value(a.turnBack)) {
        f.Self(a.end) = end - Value(a.size);
        f.Self(a.dir) = -1;
        f.Self(a.rebound) = true;
      }
    } else if (f.Self(a.dir) == -1) {
      if (pos <= end) {
        if (a.backward && f.Self(a.cell) > 0) {
          f.Self(a.end) = end - Value(a.size);
        } else {
          f.Self(a.pos) = end;
          f.Self(a.rebound) = false;
        }
      } else if (!a.backward && !f.Self(a.rebound).Truthy() && pos >= end + Value(a.turnBack)) {
        f.Self(a.end) = end + Value(a.size);
        f.Self(a.dir) = 1;
        f.Self(a.rebound) = true;
      }
    }
  } else {
    // Both held: the target stays where it is.
    if (a.forward && f.Self(a.cell) < a.lastCell) {
      f.Self(a.dir) = 1;
      f.Self(a.end) += a.size;
    }
    if (a.backward && f.Self(a.cell) > 0) {
      f.Self(a.dir) = -1;
      f.Self(a.end) -= a.size;
    }
  }
}

// The name entry's share of the step; true when it consumed "menu_input" or "menu_back" (the
// step ends there).
bool NameEntry(RoutineFrame& f) {
  const bool up = Held(f, "menu_up"), down = Held(f, "menu_down");
  const bool left = Held(f, "menu_left"), right = Held(f, "menu_right");
  const double cellW = f.Global(LetterGridSpacingW).Real(), cellH = f.Global(LetterGridSpacingH).Real();
  MoveAxis(f, {NameEntryCross_X, NameEntryCross_MoveEndX, NameEntryCross_MoveDirX, NameEntryCross_ReboundX,
               NameEntryCross_GridX, cellW, f.Global(LetterGridColumns).Int() - 1, 8, right, left,
               LetterGrid_GetGridX});
  MoveAxis(f, {NameEntryCross_Y, NameEntryCross_MoveEndY, NameEntryCross_MoveDirY, NameEntryCross_ReboundY,
               NameEntryCross_GridY, cellH, f.Global(LetterGridRows).Int() - 1, 13, down, up, LetterGrid_GetGridY});
  f.Self(NameEntryCross_GridX) = f.Call(LetterGrid_GetGridX, f.Self(NameEntryCross_X));
  f.Self(NameEntryCross_GridY) = f.Call(LetterGrid_GetGridY, f.Self(NameEntryCross_Y));
  const Value name = f.Self(NameEntry_Name);
  f.Self(Menu_Title)[f.Self(MenuWin_Options_MenuIndex).Int()] = name == "" ? Value("Register Your Name") : name;

  if (Pressed(f, "menu_input")) {
    const Value ch = f.Call(LetterGrid_GetLetter);
    if (ch == "!" || ch == "@") {
      if (name == "") {
        Play(f, kRefusedSound);
      } else {
        if (f.Self(NameEntry_Rename).Truthy()) {
          f.Member(CurrentUser(f), Name) = name;
        } else {
          f.Global(Users)[f.Global(UserIndex).Int()] = f.New(User_Create);
          f.Member(CurrentUser(f), Name) = name;
          f.Call(DungeonSeq_Init, f.Global(UserIndex));
        }
        f.Call(User_Save);
        f.Call(Win_Main_Activate, 0, kDefault, kAcceptedSound);
        f.Self(Selector_Index_Main) = f.Global(UserIndex);
        f.Self(NameEntry_Rename) = false;
      }
    } else if (ch == "#" || ch == "$") {
      f.Call(Win_Main_Activate, 0, kDefault, kBackSound);
      f.Self(NameEntry_Rename) = false;
    } else if (f.Call(string_length, name) < 8) {
      f.Self(NameEntry_Name) = name + ch;
      Play(f, kMoveSound);
    }
    f.Call(input_clear_momentary, true);
    return true;
  }
  if (name != "" && Pressed(f, "menu_back")) {
    f.Self(NameEntry_Name) = f.Call(string_copy, name, 1, f.Call(string_length, name) - Value(1));
    f.Call(input_clear_momentary, true);
    return true;
  }
  return false;
}

// Menus 9, 10 and 11 open and close inside the options window, without a slide.
void OpenInOptions(RoutineFrame& f, int menu, int sound) {
  f.Self(Menu_ActiveIndex) = menu;
  f.Self(MenuWin_Options_MenuIndex) = menu;
  f.Self(Selector_Index_Options) = 0;
  Play(f, sound);
}

void ChooseUser(RoutineFrame& f, int slot) {
  const Value user = f.Global(Users)[slot];
  if (f.Member(user, Name) == "") {
    f.Call(Win_Options_Activate, 5);
    f.Call(LetterGrid_Init);
    return;
  }
  const Value repaired = f.Call(User_VerifyIntegrity);
  int sound = kChosenSound;
  if (repaired == 1 || repaired == 2) {
    f.Self(ErrorMsgInst) = f.Call(MsgBox,
                                  repaired == 1 ? "Keyboard profile error, resetting to default controls."
                                                : "Gamepad profile error, resetting to default controls.",
                                  kDefault, kDefault, kDefault, 80);
    sound = kRefusedSound;
  }
  f.Call(Win_Main_Activate, UserMenu(f), kDefault, sound);
  const Value name = f.Member(f.Global(Users)[slot], Name);
  f.Self(Menu_Title)[2] = name;
  f.Self(Menu_Title)[1] = name;
  f.Call(input_profile_import, f.Member(f.Global(Users)[slot], InputProfile_Gamepad), "gamepad");
  f.Call(input_profile_import, f.Member(f.Global(Users)[slot], InputProfile_Keyboard), "keyboard");
  f.Call(Bindings_GetIcons, 0);
  f.Call(Bindings_GetIcons, 1);
}

// A game is saved only on a save level, which carries the number of the level before it: a saved
// game continues there. One that names any other level, as a damaged or hand-edited file may
// hold, has nowhere to continue; it is refused, and the player hears why and stays on the menu.
bool ContinuesOnASaveLevel(RoutineFrame& f, const Value& save, Value* level) {
  *level = f.Call(variable_struct_exists, save, "Level").Truthy() ? f.Call(variable_struct_get, save, "Level") : Value();
  if (!f.Call(is_numeric, *level).Truthy()) return false;
  const double n = level->Real();
  return n == std::floor(n) && n >= 0 && n <= kLastLevel && f.Call(Dungeon_IsSaveLevel, *level + Value(1)).Truthy();
}

// The saved level as the player's box and Errors.txt name it: a number as a level, anything else
// as what it is (a text quoted, shortened when long, so the box stays on the screen).
Value NamedLevel(RoutineFrame& f, const Value& level) {
  constexpr int kLongestText = 24;
  if (level.IsUndefined()) return "no level";
  if (f.Call(is_bool, level).Truthy()) return level.Truthy() ? "true as its level" : "false as its level";
  if (f.Call(is_numeric, level).Truthy()) return Value("level ") + f.Call(string, level);
  if (f.Call(is_string, level).Truthy()) {
    const bool longText = f.Call(string_length, level).Int() > kLongestText;
    return Value("the text \"") + f.Call(string_copy, level, 1, kLongestText) + (longText ? "..." : "") +
           "\" as its level";
  }
  if (f.Call(is_struct, level).Truthy()) return "a record as its level";
  if (f.Call(is_array, level).Truthy()) return "a list as its level";
  return "a value of another kind as its level";
}

void ContinueGame(RoutineFrame& f) {
  const Value save = f.Member(CurrentUser(f), SaveData);
  if (f.Global(SaveVersionCheck).Truthy() && f.Member(save, GameVersion) != kGameVersion) {
    f.Self(ErrorMsgInst) = f.Call(MsgBox, "Save file version error!\\Use the game version the save\\was created with.",
                                  kDefault, kRefusedSound, kDefault, 80);
    return;
  }
  Value level;
  if (!ContinuesOnASaveLevel(f, save, &level)) {
    const Value named = NamedLevel(f, level);
    f.Call(Error_Log, Value("The saved game of user \"") + f.Member(CurrentUser(f), Name) + "\" names " + named +
                          ", on which the game never saves: it cannot be continued.");
    f.Self(ErrorMsgInst) =
        f.Call(MsgBox,
               box_text::BoxText(f, {{Value("Saved game error! It names ") + named +
                                          ", where no game is saved, so it cannot be continued.",
                                      false}}),
               kDefault, kRefusedSound, kDefault, 80);
    return;
  }
  f.Call(Menu_ContinueGame);
}

// The remap screen's variables: the profile it rebinds (0 the gamepad, 1 the keyboard).
Value RemapVariables(int inputIndex) {
  Value vars = RoutineFrame::NewStruct();
  RoutineFrame::Member(vars, InputIndex) = inputIndex;
  return vars;
}

void Controls(RoutineFrame& f, int item, int profile, bool* goBack) {
  if (item == 0) {
    *goBack = true;
  } else if (item == 1) {
    f.Call(instance_create_layer, -100, -100, "Menu", kInputRemap, RemapVariables(profile));
  } else if (item == 2) {
    f.Call(input_profile_reset_bindings, profile == 0 ? "gamepad" : "keyboard");
    f.Call(User_SaveControls);
    f.Call(Bindings_GetIcons, profile);
    Play(f, kBackSound);
  }
}

// The highlighted item carried out; *goBack is raised for the items that step back.
void Confirm(RoutineFrame& f, bool* goBack) {
  const int menu = f.Self(Menu_ActiveIndex).Int();
  const int main = f.Self(Selector_Index_Main).Int();
  const int options = f.Self(Selector_Index_Options).Int();
  switch (menu) {
    case 0:
      if (main == f.Self(Menu_Count)[0].Int() - 1) {
        f.Call(game_end);
      } else {
        f.Global(UserIndex) = main;
        ChooseUser(f, main);
      }
      break;
    case 1:
    case 2: {
      // Menu 2 has "Continue" before the items of menu 1.
      const int item = menu == 2 ? main - 1 : main;
      if (item == -1) ContinueGame(f);
      else if (item == 0) f.Call(Win_Options_Activate, 3);
      else if (item == 1) f.Call(Win_Main_Activate, 4);
      else if (item == 2) f.Call(Win_Options_Activate, 8);
      else if (item == 3) *goBack = true;
      break;
    }
    case 3:
      if (options == 0) f.Call(Menu_StartGame);
      else if (options == 1) OpenInOptions(f, 9, kChosenSound);
      else if (options == 2) OpenInOptions(f, 10, kChosenSound);
      else if (options == 3) OpenInOptions(f, 11, kChosenSound);
      else if (options == 4) *goBack = true;
      break;
    case 8:
    case 9:
    case 10:
      *goBack = true;
      break;
    case 11:
      if (options == 0) {
        *goBack = true;
      } else if (options <= 9) {
        f.Global(ChallengeOptions)[options - 1] = (Value(f.Global(ChallengeOptions)[options - 1]) + Value(1)) % Value(4);
        Play(f, kChosenSound);
      } else if (options <= 12) {
        f.Global(Challenges)[options - 10] = !f.Global(Challenges)[options - 10].Truthy();
        Play(f, kChosenSound);
      }
      break;
    case 4:
      if (main == 0) *goBack = true;
      else if (main == 1) f.Call(Win_Main_Activate, 12);
      else if (main == 2) f.Call(Win_Main_Activate, 6);
      break;
    case 12:
      if (main == 0) *goBack = true;
      else if (main == 1) f.Call(Win_Options_Activate, 13);
      else if (main == 2) f.Call(Win_Options_Activate, 14);
      break;
    case 13:
      Controls(f, options, 0, goBack);
      break;
    case 14:
      Controls(f, options, 1, goBack);
      break;
    case 6:
      if (main == 0) {
        *goBack = true;
      } else if (main == 1) {
        f.Self(NameEntry_Rename) = true;
        f.Call(Win_Options_Activate, 5, kBackSound);
        f.Call(LetterGrid_Init);
      } else if (main == 2) {
        f.Call(Win_Options_Activate, 7, kBackSound);
      }
      break;
    case 7:
      if (options == 0) {
        *goBack = true;
      } else if (options == 1) {
        f.Call(User_Delete);
        f.Call(Win_Main_Activate, 0, true, kAcceptedSound);
      }
      break;
    default:
      break;
  }
}

void Back(RoutineFrame& f) {
  const int menu = f.Self(Menu_ActiveIndex).Int();
  switch (menu) {
    case 1:
    case 2:
      f.Call(Win_Main_Activate, 0, kDefault, kBackSound);
      f.Self(Selector_Index_Main) = f.Global(UserIndex);
      break;
    case 3:
    case 8:
    case 4:
      f.Call(Win_Main_Activate, UserMenu(f), kDefault, kBackSound);
      break;
    case 9:
      OpenInOptions(f, 3, kChosenSound);
      break;
    case 10:
      f.Global(StartingGear) = f.Self(Selector_Index_Options);
      OpenInOptions(f, 3, kChosenSound);
      break;
    case 11:
      OpenInOptions(f, 3, kBackSound);
      break;
    case 12:
    case 6:
      // The selector comes back on the item that opened the submenu: the submenu shares the
      // main window's selector and has moved it among its own items.
      f.Call(Win_Main_Activate, 4, false, kBackSound);
      f.Self(Selector_Index_Main) = menu == 12 ? kOptionsControls : kOptionsUser;
      break;
    case 13:
    case 14:
      f.Call(Win_Main_Activate, 12, false, kBackSound);
      break;
    case 7:
      f.Call(Win_Main_Activate, 6, false, kBackSound);
      break;
    default:
      break;  // the user list and the name entry: nothing
  }
}

// The nine built-in characters as a 3 x 3 grid; only the first direction that applies.
void MoveCharacter(RoutineFrame& f, bool up, bool down, bool left, bool right) {
  VariableRef index = f.Global(TavinCharacterIndex);
  if (up) {
    index -= 3;
    if (index.Get() < 0) index += 9;
  } else if (down) {
    index += 3;
    if (index.Get() >= 9) index -= 9;
  } else if (left) {
    index -= 1;
    if (index.Get() < 0) index += 9;
  } else if (right) {
    index = (index.Get() + Value(1)) % Value(9);
  } else {
    return;
  }
  Play(f, kMoveSound);
}

void MoveSelectors(RoutineFrame& f, bool up, bool down) {
  // Each open window's selector moves, wrapping round.
  struct Window {
    bool open;
    VariableName& selector;
    int menu;
  };
  const Window windows[] = {
      {f.Self(MenuWin_Main_Active).Truthy(), Selector_Index_Main, f.Self(MenuWin_Main_MenuIndex).Int()},
      {f.Self(MenuWin_Options_Active).Truthy(), Selector_Index_Options, f.Self(MenuWin_Options_MenuIndex).Int()}};
  if (down) {
    for (const Window& w : windows)
      if (w.open) f.Self(w.selector) = (f.Self(w.selector).Get() + Value(1)) % f.Self(Menu_Count)[w.menu].Get();
    Play(f, kMoveSound);
  } else if (up) {
    for (const Window& w : windows)
      if (w.open) {
        f.Self(w.selector) -= 1;
        if (f.Self(w.selector).Get() < 0) f.Self(w.selector) = f.Self(Menu_Count)[w.menu].Get() - Value(1);
      }
    Play(f, kMoveSound);
  }
}

BW_OBJECT_EVENT(oMenu, Step, 0) {
  Call(AltTabCheck);
  // While the menu's message box is on screen nothing slides and nothing is read.
  if (Call(instance_exists, Self(ErrorMsgInst)).Truthy()) return;
  if (Self(MenuWin_Main_Shift).Truthy()) {
    Value nx = Value(Member(kMainWin, x)) + Value(Self(MenuWin_Main_Shift_Dir)) * Value(Self(MenuWin_Main_Shift_V));
    const Value dir = Self(MenuWin_Main_Shift_Dir), end = Self(MenuWin_Main_X_End);
    if ((dir == 1 && nx >= end) || (dir == -1 && nx <= end)) {
      nx = end;
      Self(Menu_Active) = true;
      Self(MenuWin_Main_Shift) = false;
    }
    Call(Win_Main_SetX, nx);
    if (Self(MenuWin_Main_Shift).Truthy()) return;
    // The slide ended in this step, which goes on and already reads the verbs.
    if (Self(MenuWin_Options_Active).Truthy()) {
      Member(kOptionsWin, visible) = true;
      Member(kOptionsWinCompanion, visible) = true;
    }
  }
  if (!Self(Menu_Active).Truthy()) return;
  if (Call(keyboard_check, kAltKey).Truthy()) return;

  const bool up = Pressed(*this, "menu_up"), down = Pressed(*this, "menu_down");
  const bool left = Pressed(*this, "menu_left"), right = Pressed(*this, "menu_right");
  const bool confirm = Pressed(*this, "menu_input");
  bool goBack = false;

  const int menu = Self(Menu_ActiveIndex).Int();
  if (menu == 9) {
    MoveCharacter(*this, up, down, left, right);
  } else if (menu == 5) {
    if (NameEntry(*this)) return;
  } else if (Self(MenuWin_Main_Active).Truthy() ||
             (Self(MenuWin_Options_Active).Truthy() &&
              Self(Menu_Selector)[Self(MenuWin_Options_MenuIndex).Int()].Truthy())) {
    MoveSelectors(*this, up, down);
  }
  if (confirm) Confirm(*this, &goBack);
  if (Pressed(*this, "menu_back") || goBack) Back(*this);
}

}  // namespace bw::game::user_menu_step
