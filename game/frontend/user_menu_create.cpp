// The user menu `oMenu`: its Create event (window state, the Users archive read at start-up or
// built anew, the nine character icons, the run's challenge settings, the name-entry state, the
// fifteen menus), its Alarm 0 (the selector's flashing) and its Clean Up (the icons freed).
//
// A Users file whose user data cannot be read, or that cannot be opened at all, is not simply
// replaced: it is moved aside under a free name (kDamagedFile, then numbered ones), so the users
// and high scores in it can still be recovered by hand, and the message names it in full. The
// high scores of the damaged file are carried over when they still read, and so are the users
// whose records still read in the part of its user data that comes before the damage. A readable
// file with damaged slots keeps its good users; the damaged slots are reset. A save copy beside a
// damaged file that cannot be read either is moved aside the same way (kDamagedCopyFile), as the
// next save would write over it.

#include <initializer_list>
#include <utility>

#include "game/core/builtin_global.h"
#include "game/frontend/box_text.h"
#include "game/core/routine.h"
#include "game/core/save_folder.h"
#include "runner/main/asset_ids.h"
#include "game/core/script_constants.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::user_menu_create {

using box_text::BoxText;

constexpr const char* kUsersFile = "Users";
constexpr const char* kCopyFile = "Users_Temp";
constexpr const char* kDamagedFile = "Users_Damaged";
constexpr const char* kDamagedCopyFile = "Users_Temp_Damaged";
constexpr int kMostKeptCopies = 999;
constexpr int kFolder = 16;  // file_attributes: a folder
constexpr int kFolderOrFile = kFolder | 32;  // file_attributes: a folder, a file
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
BW_VAR(User_FileLeftAsItIs);
BW_VAR(User_KeptFile);
BW_VAR(User_FileIsNew);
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
BW_BUILTIN_VAR(game_save_id);
BW_BUILTIN_VAR(alarm);
BW_FUNCTION(file_exists);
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
BW_FUNCTION(file_attributes);
BW_FUNCTION(string);
BW_FUNCTION(array_push);
BW_FUNCTION(array_create);
BW_FUNCTION(MsgBox);
BW_FUNCTION(User_Create);
BW_FUNCTION(User_Save);
BW_FUNCTION(User_Salvage);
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

// The users of the file's "UserData" entry, or undefined when the entry is missing, its text does
// not parse, or it is not an array of records.
Value ReadUsers(RoutineFrame& f, const char* file) {
  const Value buffer = f.Call(packlet_read, file, "UserData");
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

// Whether a file or folder stands under the name, whether or not it can be opened.
bool SomethingThere(RoutineFrame& f, const Value& name) {
  return f.Call(file_attributes, name, kFolderOrFile).Truthy();
}

// A name for the kept copy of a damaged file under which nothing stands yet: "Users_Damaged",
// then "Users_Damaged_2", "Users_Damaged_3" and so on (for a damaged save copy, "Users_Temp_Damaged"
// and its numbered ones), so an earlier copy is never replaced; the empty text when every one is
// taken.
Value FreeKeptName(RoutineFrame& f, const char* base = kDamagedFile) {
  for (int i = 1; i <= kMostKeptCopies; ++i) {
    const Value name = i == 1 ? Value(base) : Value(base) + "_" + f.Call(string, i);
    if (!SomethingThere(f, name)) return name;
  }
  return "";
}

// "Users" moved aside under a free name, which is returned and remembered as the file that holds
// the last good save; the empty text when it could not be.
Value SetAside(RoutineFrame& f) {
  const Value name = FreeKeptName(f);
  if (name == Value("") || !f.Call(file_rename, kUsersFile, name).Truthy()) return "";
  f.Global(User_KeptFile) = name;
  return name;
}

// A save copy that stands beside the Users file but cannot be read (the player may not read it,
// or its entry is damaged) may hold the only record of a user: the next save would write over it,
// so it is moved aside too, under a free name, which is returned. The empty text when there is
// none; undefined when there is one that could not be moved.
Value SetUnreadCopyAside(RoutineFrame& f) {
  if (!SomethingThere(f, kCopyFile)) return "";
  // A folder in the copy's place is not a save: the save that needs the name says so.
  if (!f.Call(file_exists, kCopyFile).Truthy() && f.Call(file_attributes, kCopyFile, kFolder).Truthy()) return "";
  const Value name = FreeKeptName(f, kDamagedCopyFile);
  if (name == Value("") || !f.Call(file_rename, kCopyFile, name).Truthy()) return Value();
  return name;
}

// The full path of a file of the save area, as the player finds it.
Value SavePath(RoutineFrame& f, const Value& name) {
  return f.Call(string, BuiltinGlobal(f, game_save_id)) + name;
}

void ShowError(RoutineFrame& f, const Value& text) {
  f.Self(ErrorMsgInst) = f.Call(MsgBox, text, kDefault, kDefault, kDefault, 80);
}

// The message's last lines when a save copy that could not be read was moved aside: its name in
// full. Empty when there was none.
Value KeptCopyLines(RoutineFrame& f, const Value& keptCopy) {
  if (keptCopy == Value("")) return "";
  return Value("\\") + BoxText(f, {{"The save copy that could not be read is kept as", false},
                                    {SavePath(f, keptCopy), true}});
}

// Users read back from somewhere other than the Users file itself become the game's, their
// damaged slots mended, and the message says so and names the damaged file's kept copy (and the
// save copy's, when one that could not be read was moved aside).
void TakeUsers(RoutineFrame& f, Value users, const char* why, const Value& kept, const Value& keptCopy = "") {
  MendSlots(f, users);
  f.Global(Users) = users;
  ShowError(f, BoxText(f, {{why, false}, {SavePath(f, kept), true}}) + KeptCopyLines(f, keptCopy));
}

// A save copy that could not be read and cannot be moved aside either: it stays as it is, and so
// that no save writes over it, nothing is saved (the users are fresh, in memory only).
void LeaveUnreadCopy(RoutineFrame& f) {
  f.Global(Users) = Value();
  f.Global(User_FileLeftAsItIs) = true;
  ShowError(f, BoxText(f, {{"Error reading User file. Its save copy cannot be read either:", false},
                           {SavePath(f, kCopyFile), true},
                           {"It cannot be moved aside, so it is left as it is and nothing will be saved.", false}}));
}

// What the start-up read left to do: nothing (the users are read, or a file that cannot be moved
// aside is left as it is), or a new file to build, with fresh users or with those saved from the
// damaged one.
enum class ArchiveRead { kDone, kBuildAnew, kBuildWithSalvagedUsers };

// No Users file, and beside it a save copy that the users asset did not take back at start-up:
// its user data does not read, or it could not be given the file's name. It may be the last save
// there is, so it is never written over: a copy that reads becomes the file; a damaged one is kept
// as a damaged file is, under a free name, and the users it still holds go into the new file.
ArchiveRead ReadLoneCopy(RoutineFrame& f, Value* keptHighScores) {
  if (Value users = ReadUsers(f, kCopyFile); !users.IsUndefined()) {
    MendSlots(f, users);
    f.Global(Users) = users;
    if (f.Call(file_rename, kCopyFile, kUsersFile).Truthy()) return ArchiveRead::kDone;
    f.Global(User_FileLeftAsItIs) = true;
    ShowError(f, BoxText(f, {{"The User file is missing. The users are read from its save copy", false},
                             {SavePath(f, kCopyFile), true},
                             {"It cannot take the file's place, so nothing will be saved.", false}}));
    return ArchiveRead::kDone;
  }
  const Value salvaged = f.Call(User_Salvage, kCopyFile);
  const Value kept = FreeKeptName(f);
  if (kept == Value("") || !f.Call(file_rename, kCopyFile, kept).Truthy()) {
    Value users = salvaged;
    if (!users.IsUndefined()) MendSlots(f, users);
    f.Global(Users) = users;
    f.Global(User_FileLeftAsItIs) = true;
    ShowError(f, BoxText(f, {{"The User file is missing and its save copy cannot be read:", false},
                             {SavePath(f, kCopyFile), true},
                             {"It cannot be moved aside, so it is left as it is and nothing will be saved.", false}}));
    return ArchiveRead::kDone;
  }
  f.Global(User_KeptFile) = kept;
  *keptHighScores = f.Call(packlet_read, kept, "AHS");
  if (!salvaged.IsUndefined()) {
    TakeUsers(f, salvaged,
              "The User file is missing and its save copy is damaged: the users it still held were kept and the "
              "damaged ones reset. The copy is kept as",
              kept);
    return ArchiveRead::kBuildWithSalvagedUsers;
  }
  ShowError(f, BoxText(f, {{"The User file is missing and its save copy is damaged, creating new file. The copy is "
                            "kept as",
                            false},
                           {SavePath(f, kept), true}}));
  return ArchiveRead::kBuildAnew;
}

// Another copy of the game that runs owns the save folder: its users are read as they are (from
// the file, else from a copy that reads), and nothing there is moved, made or written over, as
// the other copy may be saving; the users are fresh, in memory only, when neither reads.
ArchiveRead ReadBesideOwner(RoutineFrame& f) {
  Value users = f.Call(file_exists, kUsersFile).Truthy() ? ReadUsers(f, kUsersFile) : Value();
  if (users.IsUndefined() && f.Call(file_exists, kCopyFile).Truthy()) users = ReadUsers(f, kCopyFile);
  if (!users.IsUndefined()) MendSlots(f, users);
  f.Global(Users) = users;
  ShowError(f, BoxText(f, {{"The game is already running for the save folder", false},
                           {SavePath(f, ""), true},
                           {"This copy saves nothing there: play in the copy that runs, or close it and start "
                            "the game again.",
                            false}}));
  return ArchiveRead::kDone;
}

// The Users file read at start-up. Nothing the game cannot read is written over: a damaged file,
// or one that is there but cannot be opened, is moved aside under a free name before a new one is
// made, and the message names it in full. An intact copy that an interrupted save left beside a
// damaged file holds the last save and is taken back; without one, the users that the damaged
// file still holds go into the new file.
ArchiveRead ReadArchive(RoutineFrame& f, Value* keptHighScores) {
  f.Global(User_FileLeftAsItIs) = false;
  f.Global(User_KeptFile) = "";
  f.Global(User_FileIsNew) = false;
  if (SaveFolderOwnedElsewhere()) return ReadBesideOwner(f);
  if (f.Call(file_exists, kUsersFile).Truthy()) {
    Value users = ReadUsers(f, kUsersFile);
    if (users.IsUndefined()) {
      *keptHighScores = f.Call(packlet_read, kUsersFile, "AHS");
      const Value salvaged = f.Call(User_Salvage, kUsersFile);
      const Value kept = SetAside(f);
      if (kept == Value("")) {
        f.Global(Users) = Value();
        f.Global(User_FileLeftAsItIs) = true;
        ShowError(f, BoxText(f, {{"Error reading User file", false},
                                 {SavePath(f, kUsersFile), true},
                                 {"It cannot be moved aside, so it is left as it is and nothing will be saved.",
                                  false}}));
        return ArchiveRead::kDone;
      }
      if (f.Call(file_exists, kCopyFile).Truthy()) {
        users = ReadUsers(f, kCopyFile);
        if (!users.IsUndefined() && f.Call(file_rename, kCopyFile, kUsersFile).Truthy()) {
          TakeUsers(f, users, "Error reading User file, the last save's copy was taken back. The old file is kept as",
                    kept);
          return ArchiveRead::kDone;
        }
      }
      const Value keptCopy = SetUnreadCopyAside(f);
      if (keptCopy.IsUndefined()) {
        LeaveUnreadCopy(f);
        return ArchiveRead::kDone;
      }
      if (!salvaged.IsUndefined()) {
        TakeUsers(f, salvaged,
                  "Error reading User file, the users it still held were kept and the damaged ones reset. The old "
                  "file is kept as",
                  kept, keptCopy);
        return ArchiveRead::kBuildWithSalvagedUsers;
      }
      ShowError(f, BoxText(f, {{"Error reading User file, creating new file. The old file is kept as", false},
                               {SavePath(f, kept), true}}) +
                       KeptCopyLines(f, keptCopy));
      return ArchiveRead::kBuildAnew;
    }
    // The damaged records are mended in memory; the file as it was is kept aside, since the
    // next save writes over it.
    if (MendSlots(f, users)) {
      const Value kept = FreeKeptName(f);
      if (kept != Value("") && f.Call(file_copy, kUsersFile, kept) == Value(0))
        ShowError(f, BoxText(f, {{"Error reading User file, damaged users were reset. The old file is kept as", false},
                                 {SavePath(f, kept), true}}));
      else
        ShowError(f, BoxText(f, {{"Error reading User file, damaged users were reset.", false}}));
    }
    f.Global(Users) = users;
    return ArchiveRead::kDone;
  }
  if (!SomethingThere(f, kUsersFile)) {
    if (f.Call(file_exists, kCopyFile).Truthy()) return ReadLoneCopy(f, keptHighScores);
    return ArchiveRead::kBuildAnew;
  }
  // There, but it cannot be opened: the player may not read it, or a folder stands in its place.
  // A copy that an interrupted save left is then the last save there is: it is read before
  // anything else, and never given up for a new file.
  Value copied = f.Call(file_exists, kCopyFile).Truthy() ? ReadUsers(f, kCopyFile) : Value();
  const Value kept = SetAside(f);
  if (kept == Value("")) {
    f.Global(Users) = Value();
    if (!copied.IsUndefined()) {
      MendSlots(f, copied);
      f.Global(Users) = copied;
      ShowError(f, BoxText(f, {{"The User file cannot be opened:", false},
                               {SavePath(f, kUsersFile), true},
                               {"The users of the last save's copy are read from", false},
                               {SavePath(f, kCopyFile), true},
                               {"Nothing will be saved until the User file can be opened.", false}}));
      return ArchiveRead::kDone;
    }
    ShowError(f, BoxText(f, {{"The User file cannot be opened:", false},
                             {SavePath(f, kUsersFile), true},
                             {"Nothing will be saved until it can be.", false}}));
    return ArchiveRead::kDone;
  }
  if (!copied.IsUndefined() && f.Call(file_rename, kCopyFile, kUsersFile).Truthy()) {
    TakeUsers(f, copied, "The User file cannot be opened, the last save's copy was taken back. The old file is kept as",
              kept);
    return ArchiveRead::kDone;
  }
  const Value keptCopy = SetUnreadCopyAside(f);
  if (keptCopy.IsUndefined()) {
    LeaveUnreadCopy(f);
    return ArchiveRead::kDone;
  }
  ShowError(f, BoxText(f, {{"The User file cannot be opened, creating new file. The old file is kept as", false},
                           {SavePath(f, kept), true}}) +
                   KeptCopyLines(f, keptCopy));
  return ArchiveRead::kBuildAnew;
}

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

  Value keptHighScores = -1;
  const ArchiveRead read = ReadArchive(*this, &keptHighScores);
  // A file that could not be read nor set aside leaves the users fresh, in memory only.
  if (read == ArchiveRead::kBuildAnew || Global(Users).Get().IsUndefined()) {
    Global(Users) = Array({});
    for (int i = 0; i < Global(MaxUsers).Int(); ++i) Call(array_push, Global(Users), New(User_Create));
  }
  if (read != ArchiveRead::kDone) {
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
    // Until its first save has worked the new file holds no user: one that fails is taken away.
    Global(User_FileIsNew) = true;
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
