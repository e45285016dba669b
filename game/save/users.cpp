// The users asset: up to five user records in the global `Users`, kept as JSON in the entry
// "UserData" of the archive "Users". A record holds a name, preferences, lifetime statistics, at
// most one saved game, the user's bindings, his order of floor plans per group and the once-only
// texts he has seen.
//
// The file is never without a complete copy: a save writes the new entry into the copy
// "Users_Temp" and then renames the copy over "Users" in one step. Start-up takes back a copy
// that an interrupted save left behind when "Users" itself is missing. A save that does not reach
// the file says so to the player and answers false.

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "game/core/save_folder.h"
#include "game/save/saved_game_fit.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::users {

BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(array_delete);
BW_FUNCTION(array_insert);
BW_FUNCTION(array_shuffle_ext);
BW_FUNCTION(array_create_sequence_shuffled);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_string);
BW_FUNCTION(is_numeric);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(User_Salvage);
BW_FUNCTION(input_profile_export);
BW_FUNCTION(input_profile_verify);
BW_FUNCTION(input_binding_get);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(json_stringify);
BW_FUNCTION(array_set);
BW_FUNCTION(EncodeDataToBuffer);
BW_FUNCTION(file_exists);
BW_FUNCTION(file_delete);
BW_FUNCTION(file_copy);
BW_FUNCTION(file_rename);
BW_FUNCTION(buffer_exists);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(packlet_write);
BW_FUNCTION(packlet_read);
BW_FUNCTION(packlet_salvage);
BW_FUNCTION(packlet_get_readonly);
BW_FUNCTION(buffer_read);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(json_parse);
BW_FUNCTION(User_Create);
BW_FUNCTION(User_DefaultPref);
BW_FUNCTION(User_Save);
BW_FUNCTION(file_attributes);
BW_FUNCTION(string);
BW_FUNCTION(Error);
BW_FUNCTION(Error_Log);
BW_FUNCTION(StructCopy);

BW_VAR(StatCount);
BW_VAR(PrefCount);
BW_VAR(MaxUsers);
BW_VAR(UserIndex);
BW_VAR(StatsToAdd);
BW_VAR(Users);
BW_VAR(Templates_Dungeon);
BW_VAR(Name);
BW_VAR(Prefs);
BW_VAR(Stats);
BW_VAR(SaveData);
BW_VAR(DungeonSeq);
BW_VAR(DungeonSeqIndex);
BW_VAR(InputProfile_Gamepad);
BW_VAR(InputProfile_Keyboard);
BW_VAR(UsedFortuneTellerReadings);
BW_VAR(UsedCatacombGraveHeadings);
BW_VAR(User_SaveFailure);
BW_VAR(User_FileLeftAsItIs);
BW_VAR(User_KeptFile);
BW_VAR(User_FileIsNew);
BW_VAR(TavinCharacterSpr);
BW_VAR(ItemData);
BW_VAR(Inventory_AsMade);
BW_VAR(__export);
BW_BUILTIN_VAR(game_save_id);

constexpr const char* kUsersFile = "Users";
constexpr const char* kCopyFile = "Users_Temp";
constexpr int kBufferText = 11;  // buffer_string: NUL-terminated text
// file_attributes: a file (archive) or a folder stands under the name, readable or not.
constexpr int kSomethingThere = 16 | 32;
constexpr int kReadOnly = 1;  // file_attributes: the file may not be written

BW_GLOBAL_SCRIPT(__Users) {
  Global(StatCount) = 8;
  Global(PrefCount) = 8;
  Global(MaxUsers) = 5;
  Global(UserIndex) = 0;
  Global(StatsToAdd) = Call(array_create, Global(StatCount), 0);
  Global(User_SaveFailure) = "";
  Global(User_FileLeftAsItIs) = false;
  Global(User_KeptFile) = "";
  Global(User_FileIsNew) = false;
  // A save cut off after the old file went and before the copy took its name leaves only the
  // copy; it holds the last complete save when its entry still reads back. A "Users" that is
  // there but cannot be opened is not written over: the user menu sets it aside. The copy of a
  // copy of the game that does not own the save folder may be the other copy's save in progress.
  if (!SaveFolderOwnedElsewhere() && !Call(file_attributes, kUsersFile, kSomethingThere).Truthy() &&
      Call(file_exists, kCopyFile).Truthy()) {
    const Value data = Call(packlet_read, kCopyFile, "UserData");
    if (Call(buffer_exists, data).Truthy()) {
      Call(buffer_delete, data);
      Call(file_rename, kCopyFile, kUsersFile);
    }
  }
}

BW_SCRIPT(User_Create) {
  Self(Name) = "";
  Self(Prefs) = Call(User_DefaultPref);
  Self(Stats) = Call(array_create, Global(StatCount));
  Self(SaveData) = -1;
  Self(DungeonSeq) = Call(array_create, 6);
  Self(DungeonSeqIndex) = Call(array_create, 6);
  Self(InputProfile_Gamepad) = Call(input_profile_export, "gamepad", Value(), false, Value());
  Self(InputProfile_Keyboard) = Call(input_profile_export, "keyboard", Value(), false, Value());
  Self(UsedFortuneTellerReadings) = Array({});
  Self(UsedCatacombGraveHeadings) = Array({});
}

BW_SCRIPT(User_DefaultPref) { Return(Array({true, true, true, false, true, false, false, false})); }

// A slot's order of floor plans for group g: the group's plans in random order, none used yet.
void FreshOrder(RoutineFrame& f, const Value& user, int g) {
  const int n = f.Call(array_length, RoutineFrame::Global(Templates_Dungeon)[g][0]).Int();
  RoutineFrame::Member(user, DungeonSeq)[g] = f.Call(array_create_sequence_shuffled, 0, n - 1);
  RoutineFrame::Member(user, DungeonSeqIndex)[g] = 0;
}

BW_SCRIPT(DungeonSeq_Init) {
  const Value user = Global(Users)[Arg(0).Int()];
  for (int g = 0; g <= 5; ++g) FreshOrder(*this, user, g);
}

BW_SCRIPT(DungeonSeq_Randomize) {
  const Value order = Member(Global(Users)[Global(UserIndex).Int()], DungeonSeq)[Arg(0).Int()];
  const int len = Call(array_length, order).Int();
  const int first = (len + 1) / 2;
  const int rest = len - first;
  const int band = (len / 12) * 2;
  const int half = (band + 1) / 2;
  Call(array_shuffle_ext, order, 0, first);
  Call(array_shuffle_ext, order, first, rest);
  Call(array_shuffle_ext, order, first - half, band);
  Call(User_Save);
}

BW_SCRIPT(User_Delete) {
  const int slot = Global(UserIndex).Int();
  Call(array_delete, Global(Users), slot, 1);
  Call(array_insert, Global(Users), slot, New(User_Create));
  Call(User_Save);
}

// The field's value when the record has it with the kind the game reads from it (`kind` one of
// the is_ built-ins); a field of another kind, as a damaged or hand-edited file may hold, counts
// as missing and gets the default.
bool Has(RoutineFrame& f, const Value& u, const char* field, FunctionName& kind) {
  return f.Call(variable_struct_exists, u, field).Truthy() && f.Call(kind, f.Call(variable_struct_get, u, field)).Truthy();
}

// An array field padded to `length` with `fill`; a longer one stays as it is.
void PadTo(RoutineFrame& f, const Value& array, int length, const Value& fill) {
  while (f.Call(array_length, array).Int() < length) f.Call(array_push, array, fill);
}

// The saved game's fields as Continue reads them: the kind (and range) each must have, and what
// a field gets that is missing, as in a record from an older file, or that does not fit, as a
// damaged or hand-edited file may hold. A value that does not fit would end the game when it is
// read; it is replaced, and the replacement noted in Errors.txt.
struct SaveField {
  const char* name;
  bool (*fits)(RoutineFrame&, const Value&);
  Value (*value)(RoutineFrame&);
};

// The dungeon's levels are numbered from 0 (the castle) to 13 (the final level).
constexpr int kLastLevel = 13;
constexpr int kChallengeOptionCount = 9, kChallengeCount = 3, kHighestChallengeLevel = 3;

bool Whole(RoutineFrame& f, const Value& v, double least, double most) {
  if (!f.Call(is_numeric, v).Truthy()) return false;
  const double x = v.Real();
  return x >= least && x <= most && x == static_cast<double>(static_cast<int64_t>(x));
}
bool AnyNumber(RoutineFrame& f, const Value& v) { return f.Call(is_numeric, v).Truthy(); }
bool AnyText(RoutineFrame& f, const Value& v) { return f.Call(is_string, v).Truthy(); }
// One of the hero characters the game has loaded.
bool ACharacter(RoutineFrame& f, const Value& v) {
  const Value sheets = RoutineFrame::Global(TavinCharacterSpr);
  const int count = f.Call(is_array, sheets).Truthy() ? f.Call(array_length, sheets).Int() : 1;
  return Whole(f, v, 0, count - 1);
}
bool AnArray(RoutineFrame& f, const Value& v) { return f.Call(is_array, v).Truthy(); }
bool NumbersOf(RoutineFrame& f, const Value& v, int count) {
  if (!AnArray(f, v) || f.Call(array_length, v).Int() < count) return false;
  for (int i = 0; i < count; ++i)
    if (!AnyNumber(f, v[i])) return false;
  return true;
}
// Each challenge option is a level from 0 (off) to 3: the new game's start counts with them.
bool ChallengeOptions(RoutineFrame& f, const Value& v) {
  if (!NumbersOf(f, v, kChallengeOptionCount)) return false;
  for (int i = 0; i < kChallengeOptionCount; ++i)
    if (!Whole(f, v[i], 0, kHighestChallengeLevel)) return false;
  return true;
}
bool ChallengeSwitches(RoutineFrame& f, const Value& v) { return NumbersOf(f, v, kChallengeCount); }
bool BossCount(RoutineFrame& f, const Value& v) { return Whole(f, v, 0, kLastLevel + 1); }

const SaveField kSaveFields[] = {
    {"TavinCharacterIndex", ACharacter, [](RoutineFrame&) { return Value(0); }},
    {"ChallengeOptions", ChallengeOptions,
     [](RoutineFrame& f) { return f.Call(array_create, kChallengeOptionCount, 0); }},
    {"Challenges", ChallengeSwitches, [](RoutineFrame& f) { return f.Call(array_create, kChallengeCount, false); }},
    {"Cursed", AnyNumber, [](RoutineFrame&) { return Value(false); }},
    {"CurseEffect", AnyNumber, [](RoutineFrame&) { return Value(0); }},
    {"CurseEffectStr", AnyText, [](RoutineFrame&) { return Value(""); }},
    {"CurseTask", AnyNumber, [](RoutineFrame&) { return Value(0); }},
    {"CurseTaskStr", AnyText, [](RoutineFrame&) { return Value(""); }},
    {"CurseTaskItem", AnyNumber, [](RoutineFrame&) { return Value(-1); }},
    {"CurseTaskCount", AnyNumber, [](RoutineFrame&) { return Value(0); }},
    {"CurseLastEffect", AnyNumber, [](RoutineFrame&) { return Value(0); }},
    {"CurseLastTask", AnyNumber, [](RoutineFrame&) { return Value(0); }},
    {"CurseLastTaskItem", AnyNumber, [](RoutineFrame&) { return Value(0); }},
    {"CurseHealthDrainAlarm", AnyNumber, [](RoutineFrame&) { return Value(-1); }},
    {"BossesDefeated", BossCount, [](RoutineFrame&) { return Value(0); }},
    {"TimePlayed", AnyNumber, [](RoutineFrame&) { return Value(0); }},
    {"Swordless", AnyNumber, [](RoutineFrame&) { return Value(0); }},
    {"BonusItem", AnyNumber, [](RoutineFrame&) { return Value(0); }},
    {"GameVersion", AnyText, [](RoutineFrame&) { return Value(""); }},
};

// The catalogue and the inventory are checked through, against the game's own: the catalogue
// the game holds, and the inventory record as its start-up made it (kept beside the one played):
// their kinds, lengths, layout and indexes. One that does not fit, or is missing, becomes
// -1, none: a continued game then keeps the game's own catalogue, and the items a new game gives
// the hero. A repaired save holds -1 from then on, which is not noted again.
struct SavedItems {
  const char* name;
  std::string (*misfit)(RoutineFrame&, const Value& saved, const Value& model);
  VariableName* model;
  const char* instead;
};
const SavedItems kSavedItems[] = {
    {"ItemData", saved_game_fit::CatalogueMisfit, &ItemData, "a continued game takes the game's own item catalogue"},
    {"Inventory", saved_game_fit::InventoryMisfit, &Inventory_AsMade,
     "a continued game gives the hero the items a new game starts with"},
};

void RepairSavedItems(RoutineFrame& f, const Value& user, const Value& save) {
  for (const SavedItems& items : kSavedItems) {
    if (!f.Call(variable_struct_exists, save, items.name).Truthy()) {
      f.Call(variable_struct_set, save, items.name, -1);
      continue;
    }
    const Value saved = f.Call(variable_struct_get, save, items.name);
    if (f.Call(is_numeric, saved).Truthy() && saved == Value(-1)) continue;
    const std::string misfit = items.misfit(f, saved, RoutineFrame::Global(*items.model));
    if (misfit.empty()) continue;
    f.Call(variable_struct_set, save, items.name, -1);
    f.Call(Error_Log, Value("The saved game of user \"") + RoutineFrame::Member(user, Name) + "\" held " +
                          items.name + " that does not fit the game's (" + misfit.c_str() + "); " + items.instead +
                          ".");
  }
}

// Each field of the saved game given its kind; a field that was there but did not fit is noted.
// The level is left as it is: the user menu refuses to continue on a level the game never saves
// on, and says why.
void RepairSavedGame(RoutineFrame& f, const Value& user, const Value& save) {
  for (const SaveField& field : kSaveFields) {
    if (!f.Call(variable_struct_exists, save, field.name).Truthy()) {
      f.Call(variable_struct_set, save, field.name, field.value(f));
    } else if (const Value old = f.Call(variable_struct_get, save, field.name); !field.fits(f, old)) {
      f.Call(variable_struct_set, save, field.name, field.value(f));
      f.Call(Error_Log, Value("The saved game of user \"") + RoutineFrame::Member(user, Name) + "\" held " +
                            f.Call(string, old) + " as " + field.name + "; it was set to " +
                            f.Call(string, f.Call(variable_struct_get, save, field.name)) + ".");
    }
  }
  RepairSavedItems(f, user, save);
}

// The HUD has places for sixteen heart containers: a saved game from a damaged file with more
// (or with more health than that) is held to them, as the HUD would index past its places.
constexpr int kHeartPlaces = 16;
constexpr int kHealthClass = 17, kHeartContainerClass = 18;

void HoldHeartsToTheHud(RoutineFrame& f, const Value& save) {
  if (!Has(f, save, "Inventory", is_struct)) return;
  const Value inventory = f.Call(variable_struct_get, save, "Inventory");
  if (!Has(f, inventory, "ItemData", is_array)) return;
  const Value states = f.Call(variable_struct_get, inventory, "ItemData");
  if (f.Call(array_length, states).Int() <= kHeartContainerClass) return;
  for (int c : {kHealthClass, kHeartContainerClass}) {
    const Value state = states[c];
    if (!f.Call(is_struct, state).Truthy() || !Has(f, state, "Amount", is_numeric)) continue;
    if (f.Call(variable_struct_get, state, "Amount") > Value(kHeartPlaces))
      f.Call(variable_struct_set, state, "Amount", kHeartPlaces);
  }
}

// A user's stored controls as the input library reads them back: in each binding, the type is a
// text, and the numbers the library reads from the type's value (a key, a button, an axis) and
// from the thresholds and the axis direction are numbers, a key one of the keyboard's codes. A
// binding of another kind, as a damaged or hand-edited file may hold, would end the game when the
// library first reads it; it is replaced by the library's default binding of its slot, and the
// replacement noted in Errors.txt. A profile whose shape is wrong (a verb missing, a binding that
// is not a record) is left to the library's own check, which resets the profile whole.
constexpr int kKeyCodes = 256;

// The binding's field under its plain or its underscored name (the library reads both); undefined
// when it has neither.
Value BindingField(RoutineFrame& f, const Value& binding, const char* plain, const char* underscored) {
  if (f.Call(variable_struct_exists, binding, plain).Truthy()) return f.Call(variable_struct_get, binding, plain);
  if (f.Call(variable_struct_exists, binding, underscored).Truthy())
    return f.Call(variable_struct_get, binding, underscored);
  return Value();
}

bool BindingFits(RoutineFrame& f, const Value& binding) {
  if (!f.Call(is_struct, binding).Truthy()) return true;  // the library's own check refuses it
  const Value type = BindingField(f, binding, "type", "__type");
  if (type.IsUndefined()) return true;  // an empty binding, or one the library refuses itself
  if (!AnyText(f, type)) return false;
  const Value value = BindingField(f, binding, "value", "__value");
  if (type == Value("key") && !Whole(f, value, 0, kKeyCodes - 1)) return false;
  if ((type == Value("mouse button") || type == Value("gamepad button") || type == Value("gamepad axis")) &&
      !AnyNumber(f, value))
    return false;
  for (const auto& [plain, underscored] : {std::pair{"threshold_min", "__threshold_min"},
                                           std::pair{"threshold_max", "__threshold_max"},
                                           std::pair{"axis_negative", "__axis_negative"}}) {
    const Value v = BindingField(f, binding, plain, underscored);
    if (!v.IsUndefined() && !AnyNumber(f, v)) return false;
  }
  return true;
}

// The default binding of a slot in its stored form, or an empty binding when the library has no
// such verb.
Value DefaultBinding(RoutineFrame& f, const Value& verb, int alternate, const char* profile) {
  try {
    const Value binding = f.Call(input_binding_get, verb, "default", alternate, profile);
    if (f.Call(is_struct, binding).Truthy()) return f.CallMethod(RoutineFrame::Member(binding, __export));
  } catch (const VxBWSException&) {
  }
  return RoutineFrame::NewStruct();
}

void RepairBindings(RoutineFrame& f, const Value& user, const Value& stored, const char* profile) {
  if (!f.Call(is_struct, stored).Truthy()) return;
  const Value verbs = f.Call(variable_struct_get_names, stored);
  for (int v = 0, n = f.Call(array_length, verbs).Int(); v < n; ++v) {
    const Value slots = f.Call(variable_struct_get, stored, verbs[v]);
    if (!f.Call(is_array, slots).Truthy()) continue;
    // Changed in place: the record holds this very array.
    for (int k = 0, m = f.Call(array_length, slots).Int(); k < m; ++k) {
      const Value old = slots[k];
      if (BindingFits(f, old)) continue;
      f.Call(array_set, slots, k, DefaultBinding(f, verbs[v], k, profile));
      f.Call(Error_Log, Value("The ") + profile + " controls of user \"" + RoutineFrame::Member(user, Name) +
                            "\" held " + f.Call(json_stringify, old) + " for " + verbs[v] + "; it was set to " +
                            f.Call(json_stringify, slots[k]) + ".");
    }
  }
}

// Each preference and statistic is read as a number (a switch is one too): an entry of another
// kind, as a damaged or hand-edited file may hold, would end the game where it is first read (the
// music and sound switches on every New Game). It takes the default of its place, and the change
// is noted in Errors.txt.
void HoldEntriesToNumbers(RoutineFrame& f, const Value& user, const Value& entries, const Value& defaults,
                          const Value& fill, const char* field) {
  const int known = f.Call(array_length, defaults).Int();
  for (int i = 0, n = f.Call(array_length, entries).Int(); i < n; ++i) {
    const Value old = entries[i];
    if (AnyNumber(f, old)) continue;
    f.Call(array_set, entries, i, i < known ? defaults[i] : fill);
    f.Call(Error_Log, Value("User \"") + RoutineFrame::Member(user, Name) + "\" held " + f.Call(json_stringify, old) +
                          " in " + field + " at " + f.Call(string, i) + "; it was set to " +
                          f.Call(string, entries[i]) + ".");
  }
}

BW_SCRIPT(User_VerifyIntegrity) {
  const Value u = Global(Users)[Global(UserIndex).Int()];
  int r = 0;
  if (!Has(*this, u, "Name", is_string)) Member(u, Name) = "";
  if (Call(variable_struct_exists, u, "InputProfile_Keyboard").Truthy())
    RepairBindings(*this, u, Member(u, InputProfile_Keyboard), "keyboard");
  if (Call(variable_struct_exists, u, "InputProfile_Gamepad").Truthy())
    RepairBindings(*this, u, Member(u, InputProfile_Gamepad), "gamepad");
  if (Call(variable_struct_exists, u, "InputProfile_Keyboard").Truthy() &&
      !Call(input_profile_verify, Member(u, InputProfile_Keyboard), "keyboard", Value()).Truthy()) {
    Member(u, InputProfile_Keyboard) = Call(input_profile_export, "keyboard", Value(), false, Value());
    r = 1;
  }
  if (Call(variable_struct_exists, u, "InputProfile_Gamepad").Truthy() &&
      !Call(input_profile_verify, Member(u, InputProfile_Gamepad), "gamepad", Value()).Truthy()) {
    Member(u, InputProfile_Gamepad) = Call(input_profile_export, "gamepad", Value(), false, Value());
    r = 2;
  }
  if (Has(*this, u, "Prefs", is_array)) {
    PadTo(*this, Member(u, Prefs), Global(PrefCount).Int(), false);
    HoldEntriesToNumbers(*this, u, Member(u, Prefs), Call(User_DefaultPref), false, "Prefs");
  } else {
    Member(u, Prefs) = Call(User_DefaultPref);
  }
  if (Has(*this, u, "Stats", is_array)) {
    PadTo(*this, Member(u, Stats), Global(StatCount).Int(), 0);
    HoldEntriesToNumbers(*this, u, Member(u, Stats), Call(array_create, 0), 0, "Stats");
  } else {
    Member(u, Stats) = Call(array_create, Global(StatCount));
  }
  if (!Call(variable_struct_exists, u, "SaveData").Truthy()) {
    Member(u, SaveData) = -1;
  } else if (Call(is_struct, Member(u, SaveData)).Truthy()) {
    const Value save = Member(u, SaveData);
    RepairSavedGame(*this, u, save);
    HoldHeartsToTheHud(*this, save);
  } else if (const Value none = Member(u, SaveData); !(Call(is_numeric, none).Truthy() && none == Value(-1))) {
    // Neither a saved game nor none: the menu would offer to continue something that is not there.
    Member(u, SaveData) = -1;
  }
  if (!Has(*this, u, "DungeonSeqIndex", is_array)) Member(u, DungeonSeqIndex) = Call(array_create, 6);
  PadTo(*this, Member(u, DungeonSeqIndex), 6, 0);
  // A group without an order of its plans gets a fresh one: the level pick indexes each as an
  // array of plan numbers.
  if (!Has(*this, u, "DungeonSeq", is_array)) Member(u, DungeonSeq) = Call(array_create, 6);
  PadTo(*this, Member(u, DungeonSeq), 6, 0);
  for (int g = 0; g <= 5; ++g) {
    const Value order = Member(u, DungeonSeq)[g];
    if (!Call(is_array, order).Truthy() || Call(array_length, order).Int() == 0) FreshOrder(*this, u, g);
    if (!Call(is_numeric, Member(u, DungeonSeqIndex)[g].Get()).Truthy()) Member(u, DungeonSeqIndex)[g] = 0;
  }
  if (!Call(variable_struct_exists, u, "InputProfile_Gamepad").Truthy())
    Member(u, InputProfile_Gamepad) = Call(input_profile_export, "gamepad", Value(), false, Value());
  if (!Call(variable_struct_exists, u, "InputProfile_Keyboard").Truthy())
    Member(u, InputProfile_Keyboard) = Call(input_profile_export, "keyboard", Value(), false, Value());
  if (!Has(*this, u, "UsedFortuneTellerReadings", is_array)) Member(u, UsedFortuneTellerReadings) = Array({});
  if (!Has(*this, u, "UsedCatacombGraveHeadings", is_array)) Member(u, UsedCatacombGraveHeadings) = Array({});
  Call(User_Save);
  Return(r);
}

// The pieces of a JSON container's text between the separators at its own depth, read from just
// after its opening bracket or brace up to its close, or as far as the text goes: then the last
// piece is the one the text is cut in, and `cut` is set. Strings and their escapes are stepped
// over.
std::vector<std::string> Pieces(const std::string& text, size_t from, bool* cut) {
  std::vector<std::string> pieces;
  int depth = 0;
  bool inString = false;
  size_t start = from;
  *cut = false;
  for (size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      ++depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    } else if ((c == ',' && depth == 0) || c == ']' || c == '}') {
      pieces.push_back(text.substr(start, i - start));
      if (c != ',') return pieces;
      start = i + 1;
    }
  }
  *cut = true;
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

// The JSON text parsed, or undefined when it does not parse.
Value Parsed(RoutineFrame& f, const std::string& text) {
  try {
    return f.Call(json_parse, text.c_str());
  } catch (const VxBWSException&) {
    return Value();
  }
}

// A user record that does not parse whole, from the fields of it that do: his name, his
// statistics and his saved game each stand or fall alone. Undefined when his name is not among
// them, as a record without it is a free slot anyway.
Value SalvagedRecord(RoutineFrame& f, const std::string& text) {
  const size_t open = text.find('{');
  if (open == std::string::npos) return Value();
  const Value record = f.NewStruct();
  bool cut = false;
  std::vector<std::string> fields = Pieces(text, open + 1, &cut);
  // The field the text is cut in is kept only when its value ends closed (in a quote, a brace or
  // a bracket): one cut off inside a number would read as another number.
  if (cut && !fields.empty()) {
    const size_t last = fields.back().find_last_not_of(" \t\r\n");
    if (last == std::string::npos || std::strchr("\"]}", fields.back()[last]) == nullptr) fields.pop_back();
  }
  for (const std::string& field : fields) {
    const Value one = Parsed(f, "{" + field + "}");
    if (!f.Call(is_struct, one).Truthy()) continue;
    const Value names = f.Call(variable_struct_get_names, one);
    // A field with an empty name parses, but a record cannot be given one: it is lost with the
    // damage, and the rest of the user is kept.
    for (int i = 0, n = f.Call(array_length, names).Int(); i < n; ++i)
      if (names[i] != Value("")) f.Call(variable_struct_set, record, names[i], f.Call(variable_struct_get, one, names[i]));
  }
  if (!f.Call(variable_struct_exists, record, "Name").Truthy() || !f.Call(is_string, f.Member(record, Name)).Truthy())
    return Value();
  return record;
}

// (file) What the user data of a damaged Users file still holds: the users' text as far as it
// inflates, and of it every user record that reads, whole or by its fields, in its own slot (a
// slot that does not read stays undefined); the first MaxUsers slots at most. Undefined when not
// one record with a name is found.
BW_SCRIPT(User_Salvage) {
  const Value buffer = Call(packlet_salvage, Arg(0), "UserData");
  if (!Call(buffer_exists, buffer).Truthy()) {
    Return(Value());
    return;
  }
  const Value read = Call(buffer_read, buffer, kBufferText);
  Call(buffer_delete, buffer);
  const std::string text = read.Text() != nullptr ? read.Text() : "";
  const size_t open = text.find('[');
  if (open == std::string::npos) {
    Return(Value());
    return;
  }
  Value users = Call(array_create, 0);
  bool found = false;
  bool cut = false;
  const std::vector<std::string> slots = Pieces(text, open + 1, &cut);
  for (size_t i = 0; i < slots.size() && int(i) < Global(MaxUsers).Int(); ++i) {
    Value user = Parsed(*this, slots[i]);
    if (!Call(is_struct, user).Truthy()) user = SalvagedRecord(*this, slots[i]);
    found = found || (!user.IsUndefined() && Has(*this, user, "Name", is_string));
    users.Set(int(i), user);
  }
  Return(found ? users : Value());
}

// Why a save did not reach the file, and what the player can do about it.
struct SaveFailure {
  std::string reason;  // empty when the save reached the file
  std::string remedy;
  bool folderUnknown = false;  // there is no save folder to name
};

// Why nothing can be written in the save folder at all, named with the folder it concerns; no
// failure when it can be written.
SaveFailure FolderFailure() {
  if (SaveFolderOwnedElsewhere())
    return {"the game is already running for this save folder, and only that copy saves there",
            "To save, play in the copy that runs, or close it and start the game again."};
  const SaveFolderState folder = SaveFolderNow();
  switch (folder.trouble) {
    case SaveFolderTrouble::kNone:
      break;
    case SaveFolderTrouble::kNoFolder:
      return {"there is no save folder, as neither XDG_DATA_HOME nor HOME is set",
              "To save, start the game with HOME set to your home folder.", true};
    case SaveFolderTrouble::kNotAFolder:
      return {"a file stands where the save folder should be, " + folder.where,
              "To save again, move that file away, then start the game again."};
    case SaveFolderTrouble::kNoPermission:
      return {"the game may not write in the folder " + folder.where,
              "To save again, let the game write there."};
    case SaveFolderTrouble::kReadOnlyFileSystem:
      return {"the save folder is on a file system that is read-only, " + folder.where,
              "To save again, have the disk mounted so that it can be written."};
  }
  return {};
}

// A copy that cannot be written on a disk without room for it: the disk is full. The copy takes
// as much again as the old file, and the new entry more.
bool DiskFull(RoutineFrame& f, const Value& buffer) {
  return SaveFolderLacksRoomFor(kUsersFile, static_cast<uint64_t>(f.Call(buffer_get_size, buffer).Real()));
}
constexpr const char* kDiskFull = "the disk that holds the save folder is full";
constexpr const char* kFreeSomeSpace = "To save again, free some disk space.";

// Why the save did not reach the file. The live file is never written in place: the new entry
// goes into a copy that replaces it in one rename, so every failure here leaves the last good save
// as it was. `copyMade` tells whether this save wrote the copy: a copy found beside a file that
// cannot be saved over may be the last good save itself.
SaveFailure SaveUsers(RoutineFrame& f, const Value& buffer, bool* copyMade) {
  *copyMade = false;
  if (SaveFailure folder = FolderFailure(); !folder.reason.empty()) return folder;
  if (!f.Call(file_exists, kUsersFile).Truthy()) {
    if (f.Call(file_attributes, kUsersFile, kSomethingThere).Truthy())
      return {"the User file cannot be opened",
              "To save again, let the game read and write it (or take away the folder that stands in its place), "
              "then start the game again."};
    // A new file that could not be made for want of room is missing too.
    if (DiskFull(f, buffer)) return {kDiskFull, kFreeSomeSpace};
    return {"the User file is missing", "The game makes a new one when it starts again."};
  }
  // A damaged file the user menu could not move aside is kept as it is: a save would replace it.
  if (RoutineFrame::Global(User_FileLeftAsItIs).Truthy())
    return {"the damaged User file is left as it is",
            "To save again, move it out of the save folder, then start the game again: it makes a new one."};
  // The rename would put the copy in the place of a file the player made read-only: his wish
  // stands, and the save is refused.
  if (f.Call(file_attributes, kUsersFile, kReadOnly).Truthy())
    return {"the User file is marked read-only", "To save again, make it writable."};
  // So is an entry marked read-only, or one whose flag was lost (the archive reads that as
  // read-only too); the copy would refuse the new entry the same way.
  if (f.Call(packlet_get_readonly, kUsersFile, "UserData").Truthy())
    return {"its user data is marked read-only",
            "To save again, its [UserData] section must read readonly=\"false\" (the line may be missing or "
            "read \"true\")."};
  // The copy is written whole under its name in one step, so an earlier one is only replaced by
  // a complete copy of the file that can be read.
  if (f.Call(file_copy, kUsersFile, kCopyFile) != Value(0)) {
    if (DiskFull(f, buffer)) return {kDiskFull, kFreeSomeSpace};
    return {"its copy Users_Temp cannot be written",
            "To save again, let the game write in its save folder (no folder may stand under that name)."};
  }
  *copyMade = true;
  if (!f.Call(packlet_write, kCopyFile, buffer, "UserData").Truthy()) {
    if (DiskFull(f, buffer)) return {kDiskFull, kFreeSomeSpace};
    return {"the user data in the copy cannot be written: the copy may be damaged",
            "To save again, let the game write in its save folder."};
  }
  // The copy takes the old file's name in one step: "Users" is never missing, and a cut
  // before the rename leaves the old file whole.
  if (!f.Call(file_rename, kCopyFile, kUsersFile).Truthy())
    return {"the saved copy cannot take the User file's place", "To save again, let the game write in its save folder."};
  return {};
}

// Where the last good save is after a failed one: the file itself when it can be read, else the
// copy an interrupted save left, else the damaged file the user menu moved aside at start-up.
Value LastGoodSave(RoutineFrame& f, const SaveFailure& failure) {
  if (failure.folderUnknown) return "Nothing was written.";
  const Value folder = f.Call(string, BuiltinGlobal(f, game_save_id));
  if (f.Call(file_exists, kUsersFile).Truthy()) return Value("The last good save stays in ") + folder + kUsersFile + ".";
  if (f.Call(file_exists, kCopyFile).Truthy())
    return Value("The last save's copy stays in ") + folder + kCopyFile + ".";
  const Value kept = RoutineFrame::Global(User_KeptFile);
  if (f.Call(is_string, kept).Truthy() && kept != Value(""))
    return Value("The last good save is in the file kept aside, ") + folder + kept + ".";
  return Value("Nothing in ") + folder + " was changed.";
}

// A save that fails is told to the player at once, with what he can do, and noted in
// Errors.txt. The same trouble is told once: every change of a user saves, and a box at each
// would bury the game; the next save that works clears it.
BW_SCRIPT(User_Save) {
  const Value buffer = Call(EncodeDataToBuffer, Global(Users));
  bool copyMade = false;
  const SaveFailure failure = SaveUsers(*this, buffer, &copyMade);
  Call(buffer_delete, buffer);
  const bool saved = failure.reason.empty();
  // A new file (made at start-up in place of none, or of one moved aside) whose first save fails
  // holds no user: it is not left to be read as an empty list at the next start.
  if (!saved && Global(User_FileIsNew).Truthy()) Call(file_delete, kUsersFile);
  Global(User_FileIsNew) = false;
  if (!saved) {
    if (copyMade) Call(file_delete, kCopyFile);
    if (Global(User_SaveFailure) != Value(failure.reason.c_str()))
      Call(Error, Value("The game could not be saved: ") + failure.reason.c_str() + ". " +
                      LastGoodSave(*this, failure) + " " + failure.remedy.c_str(),
           false);
  }
  Global(User_SaveFailure) = failure.reason.c_str();
  Return(saved);
}

}  // namespace bw::game::users
