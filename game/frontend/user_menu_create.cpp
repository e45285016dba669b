// The user menu `oMenu`: its Create event (window state, the Users archive read at start-up or
// built anew, the nine character icons, the run's challenge settings, the name-entry state, the
// fifteen menus), its Alarm 0 (the selector's flashing) and its Clean Up (the icons freed).
//
// A Users file whose user data cannot be read is not simply replaced: it is kept aside under
// kDamagedFile, so the users and high scores in it can still be recovered by hand, and the
// message says so. The high scores of the damaged file are carried over when they still read.
// A readable file with damaged slots keeps its good users; the damaged slots are reset.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"
#include "game/core/script_constants.h"
#include "runner/value/vx_exception.h"

namespace bw::game::user_menu_create {

constexpr const char* kUsersFile = "Users";
constexpr const char* kDamagedFile = "Users_Damaged";
constexpr int kBufferText = 11;  // buffer_string: NUL-terminated text
constexpr int kLoopSound = 20;

BW_VAR(MenuWin_Main_MenuIndex);
BW_VAR(MenuWin_Main_Active);
BW_VAR(MenuWin_Main_X_Default);
BW_VAR(MenuWin_Main_X_End);
BW_VAR(MenuWin_Main_Shift);
BW_VAR(MenuWin_Main_Shift_Dir);
BW_VAR(MenuWin_Main_Shift_V);
BW_VAR(MenuWin_Options_MenuIndex);
BW_VAR(MenuWin_Options_Active);
BW_VAR(ErrorMsgInst);
BW_VAR(Users);
BW_VAR(Name);
BW_VAR(MaxUsers);
BW_VAR(HighScores);
BW_VAR(TavinCharacterIndex);
BW_VAR(TavinCharacterSpr);
BW_VAR(CharacterSprites);
BW_VAR(ChallengeOptions);
BW_VAR(Challenges);
BW_VAR(Selector_Index_Main);
BW_VAR(Selector_Index_Options);
BW_VAR(Selector_Frame);
BW_VAR(LetterGridX);
BW_VAR(LetterGridY);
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
BW_VAR(Bindings_Remap);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_FUNCTION(file_exists);
BW_FUNCTION(file_delete);
BW_FUNCTION(file_rename);
BW_FUNCTION(packlet_read);
BW_FUNCTION(packlet_create);
BW_FUNCTION(packlet_write);
BW_FUNCTION(buffer_read);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(json_parse);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_string);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(file_copy);
BW_FUNCTION(array_push);
BW_FUNCTION(array_create);
BW_FUNCTION(MsgBox);
BW_FUNCTION(User_Create);
BW_FUNCTION(User_Save);
BW_FUNCTION(EncodeDataToBuffer);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_free);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_sprite_part);
BW_FUNCTION(sprite_create_from_surface);
BW_FUNCTION(sprite_add_from_surface);
BW_FUNCTION(sprite_delete);
BW_FUNCTION(Bindings_GetIcons);
BW_FUNCTION(Menu_Create);
BW_FUNCTION(Win_Main_Activate);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_sound_gain);

const Value kDefault;  // an argument left to its default

// The users of the "UserData" entry, or undefined when the entry is missing, its text does not
// parse, or it is not an array of records.
Value ReadUsers(RoutineFrame& f) {
  const Value buffer = f.Call(packlet_read, kUsersFile, "UserData");
  if (buffer == -1) return Value();
  const Value text = f.Call(buffer_read, buffer, kBufferText);
  f.Call(buffer_delete, buffer);
  Value users;
  try {
    users = f.Call(json_parse, text);
  } catch (const VxBWSException&) {
    return Value();
  }
  return f.Call(is_array, users).Truthy() ? users : Value();
}

// The first MaxUsers slots made fit for the menu, which shows every slot's name: a slot that is
// missing or not a record gets a fresh user, a record without a text name becomes a free slot.
// True when anything was mended.
bool MendSlots(RoutineFrame& f, Value& users) {
  bool mended = false;
  const int count = f.Call(array_length, users).Int();
  for (int i = 0; i < f.Global(MaxUsers).Int(); ++i) {
    const Value user = i < count ? users[i] : Value();
    if (!f.Call(is_struct, user).Truthy()) {
      users.Set(i, f.New(User_Create));
      mended = true;
    } else if (!f.Call(variable_struct_exists, user, "Name").Truthy() ||
               !f.Call(is_string, f.Member(user, Name)).Truthy()) {
      f.Member(user, Name) = "";
      mended = true;
    }
  }
  return mended;
}

// The high scores still readable in the file about to be set aside, or -1.
Value SavedHighScores(RoutineFrame& f) { return f.Call(packlet_read, kUsersFile, "AHS"); }

BW_OBJECT_EVENT(oMenu, Create, 0) {
  Self(MenuWin_Main_MenuIndex) = 0;
  Self(MenuWin_Main_Active) = true;
  Self(MenuWin_Main_X_Default) = 144;
  Self(MenuWin_Main_X_End) = 0;
  Self(MenuWin_Main_Shift) = false;
  Self(MenuWin_Main_Shift_Dir) = -1;
  Self(MenuWin_Main_Shift_V) = 5;
  Self(MenuWin_Options_MenuIndex) = 4;
  Self(MenuWin_Options_Active) = false;
  Self(ErrorMsgInst) = noone;

  bool buildAnew = false;
  Value keptHighScores = -1;
  if (Call(file_exists, kUsersFile).Truthy()) {
    Value users = ReadUsers(*this);
    if (users.IsUndefined()) {
      keptHighScores = SavedHighScores(*this);
      if (Call(file_exists, kDamagedFile).Truthy()) Call(file_delete, kDamagedFile);
      const bool kept = Call(file_rename, kUsersFile, kDamagedFile).Truthy();
      Self(ErrorMsgInst) = Call(MsgBox,
                                kept ? "Error reading User file, creating new file.\\The old file is kept as "
                                       "Users_Damaged."
                                     : "Error reading User file, creating new file.",
                                kDefault, kDefault, kDefault, 80);
      buildAnew = true;
    } else {
      // The damaged records are mended in memory; the file as it was is kept aside, since the
      // next save writes over it.
      if (MendSlots(*this, users)) {
        if (Call(file_exists, kDamagedFile).Truthy()) Call(file_delete, kDamagedFile);
        Call(file_copy, kUsersFile, kDamagedFile);
        Self(ErrorMsgInst) = Call(MsgBox,
                                  "Error reading User file, damaged users were reset.\\The old file is kept as "
                                  "Users_Damaged.",
                                  kDefault, kDefault, kDefault, 80);
      }
      Global(Users) = users;
    }
  } else {
    buildAnew = true;
  }

  if (buildAnew) {
    Global(Users) = Array({});
    for (int i = 0; i < Global(MaxUsers).Int(); ++i) Call(array_push, Global(Users), New(User_Create));
    Call(packlet_create, kUsersFile, "UserData");
    Value buffer = keptHighScores;
    if (buffer == -1) {
      Self(HighScores) = Call(array_create, 8, 0);
      Self(HighScores)[0] = 5000;
      Self(HighScores)[1] = 3000;
      Self(HighScores)[2] = 100;
      buffer = Call(EncodeDataToBuffer, Self(HighScores));
    }
    Call(packlet_write, kUsersFile, buffer, "AHS");
    Call(buffer_delete, buffer);
    Call(User_Save);
  }

  // Only the nine built-in characters get icons: the body part at (48, 16) below the head at (16, 0).
  Global(TavinCharacterIndex) = 0;
  const Value surface = Call(surface_create, 16, 24);
  Call(surface_set_target, surface);
  for (int i = 0; i < 9; ++i) {
    const Value sheet = Global(TavinCharacterSpr)[i];
    Call(draw_clear_alpha, 0, 0);
    Call(draw_sprite_part, sheet, 0, 48, 16, 16, 16, 0, 8);
    Call(draw_sprite_part, sheet, 0, 16, 0, 16, 16, 0, 0);
    if (i == 0)
      Global(CharacterSprites) = Call(sprite_create_from_surface, surface, 0, 0, 16, 24, false, false, 0, 0);
    else
      Call(sprite_add_from_surface, Global(CharacterSprites), surface, 0, 0, 16, 24, false, false);
  }
  Call(surface_reset_target);
  Call(surface_free, surface);

  Global(ChallengeOptions) = Array({});
  for (int i = 0; i < 9; ++i) Global(ChallengeOptions)[i] = 0;
  Global(Challenges) = Call(array_create, 3, false);

  Self(Selector_Index_Main) = 0;
  Self(Selector_Index_Options) = 0;
  Self(Selector_Frame) = 0;
  Self(alarm)[0] = 8;

  for (VariableName* v : {&LetterGridX, &LetterGridY, &NameEntryCross_X, &NameEntryCross_Y, &NameEntryCross_GridX,
                          &NameEntryCross_GridY})
    Self(*v) = 0;
  Self(NameEntryCross_MoveV) = 2;
  for (VariableName* v :
       {&NameEntryCross_MoveDirX, &NameEntryCross_MoveDirY, &NameEntryCross_MoveEndX, &NameEntryCross_MoveEndY})
    Self(*v) = 0;
  Self(NameEntryCross_ReboundX) = false;
  Self(NameEntryCross_ReboundY) = false;
  Self(NameEntry_Name) = "";
  Self(NameEntry_Rename) = false;
  Self(Bindings_Remap) = false;

  Call(Bindings_GetIcons, 0);
  Call(Bindings_GetIcons, 1);

  // In the order 0, 5, 1, 2, 3, 9, 10, 11, 4, 12, 13, 14, 6, 7, 8.
  Call(Menu_Create, 0, "Select User", kDefault, kDefault, kDefault, "1.", "2.", "3.", "4.", "5.", "{s}Exit");
  Call(Menu_Create, 5, "Register Your Name", 24, false, kDefault, "");
  Call(Menu_Create, 1, "", kDefault, kDefault, kDefault, "New Game", "{s}Options", "{s}Stats", "{s}Back");
  Call(Menu_Create, 2, "", kDefault, kDefault, kDefault, "Continue", "{s}New Game", "{s}Options", "{s}Stats",
       "{s}Back");
  Call(Menu_Create, 3, "Start Game", 18, kDefault, kDefault, "Start", "{s}Character", "{s}Bonus Item",
       "{s}Challenges", "{s}Back");
  Call(Menu_Create, 9, "Select a Character", 18, false, kDefault, "");
  Call(Menu_Create, 10, "Pick a Bonus Item", 18, kDefault, 16, "None", "100 Rupees", "+1 Inv Slot", "+1 Health",
       "Wooden Shield", "Rod of Stone", "10 Fire Orbs", "Antidote");
  Call(Menu_Create, 11, "Enable Challenges", 18, kDefault, 10, "BACK", "STARTING HEARTS", "MAX HEARTS",
       "MAX DEFENSE", "DARKNESS", "STARTING INV", "MAX RUPEES", "SHOP PRICES", "ENEMIES", "CURSES", "NO MAP",
       "NO FOOD ITEMS", "ZUDA VODODO");
  Call(Menu_Create, 4, "Options", kDefault, kDefault, kDefault, "Back", "{s}Controls", "{s}User");
  Call(Menu_Create, 12, "Controls", 30, kDefault, kDefault, "Back", "{s}Gamepad", "{s}Keyboard");
  Call(Menu_Create, 13, "Remap Gamepad", 25, kDefault, kDefault, "Back", "Remap", "Default");
  Call(Menu_Create, 14, "Remap Keyboard", 25, kDefault, kDefault, "Back", "Remap", "Default");
  Call(Menu_Create, 6, "User", kDefault, kDefault, kDefault, "Back", "{s}Rename", "{s}Delete");
  Call(Menu_Create, 7, "Delete?", 10, kDefault, kDefault, "No", "Yes");
  Call(Menu_Create, 8, "Stats", 22, false, kDefault, "");

  Call(Win_Main_Activate, Self(MenuWin_Main_MenuIndex));
  Self(depth) = -100;
  const Value loop = Call(audio_play_sound, kLoopSound, 1, true);
  Call(audio_sound_gain, loop, 0.5, 0);
}

// 0 becomes 1 and anything true 0: the selector flashes with a period of 16 steps.
BW_OBJECT_EVENT(oMenu, Alarm, 0) {
  Self(Selector_Frame) = !Self(Selector_Frame).Truthy();
  Self(alarm)[0] = 8;
}

BW_OBJECT_EVENT(oMenu, CleanUp, 0) { Call(sprite_delete, Global(CharacterSprites)); }

}  // namespace bw::game::user_menu_create
