// Fuzzes the repair of a user record with any JSON text, as a damaged "UserData" may hold: a
// record that parses as a struct is repaired without an error into one whose fields the game
// reads have their kinds (a saved game's fields their kinds and ranges, its inventory and
// catalogue the game's shape or none, a stored key binding a key code), every floor-plan group has
// an order, and the other users stay as they were.

#include <string>

#include "game/core/routine.h"
#include "tests/fixtures/game/save/fuzz_game_loader.h"
#include "game/save/saved_game_fit.h"
#include "runner/value/heap/gc.h"

namespace bw::game::user_repair_fuzz {

BW_FUNCTION(User_Create);
BW_FUNCTION(User_VerifyIntegrity);
BW_FUNCTION(json_parse);
BW_FUNCTION(json_stringify);
BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(is_string);
BW_FUNCTION(is_numeric);
BW_FUNCTION(variable_struct_get_names);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Templates_Dungeon);
BW_VAR(ItemData);
BW_VAR(Inventory_AsMade);
BW_VAR(TavinCharacterSpr);

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

RoutineFrame& Frame() {
  static RoutineFrame f(nullptr, nullptr, "fuzz");
  return f;
}

Value FieldOf(const Value& record, const char* field) {
  RoutineFrame& f = Frame();
  return f.Call(variable_struct_exists, record, field).Truthy() ? f.Call(variable_struct_get, record, field) : Value();
}

bool ArrayOfAtLeast(const Value& v, int n) {
  RoutineFrame& f = Frame();
  return f.Call(is_array, v).Truthy() && f.Call(array_length, v).Int() >= n;
}

bool WholeIn(const Value& v, double least, double most) {
  if (!Frame().Call(is_numeric, v).Truthy()) return false;
  const double x = v.Real();
  return x >= least && x <= most && x == double(int64_t(x));
}

bool NumbersOf(const Value& v, int n) {
  if (!ArrayOfAtLeast(v, n)) return false;
  for (int i = 0; i < n; ++i)
    if (!Frame().Call(is_numeric, v[i]).Truthy()) return false;
  return true;
}

// None (-1), or a value that fits the game's own.
bool NoneOrFits(const Value& v, std::string (*misfit)(RoutineFrame&, const Value&, const Value&), const Value& model) {
  if (Frame().Call(is_numeric, v).Truthy() && v == Value(-1)) return true;
  return misfit(Frame(), v, model).empty();
}

// The saved game's fields have the kinds Continue reads them with. (The level is Continue's to
// refuse.)
void CheckSavedGame(const Value& save) {
  RoutineFrame& f = Frame();
  if (!WholeIn(FieldOf(save, "TavinCharacterIndex"), 0, 8)) Fail("the character is not one of those loaded");
  if (!NoneOrFits(FieldOf(save, "ItemData"), bw::game::saved_game_fit::CatalogueMisfit,
                  RoutineFrame::Global(ItemData)))
    Fail("ItemData neither fits the catalogue nor is none");
  if (!NoneOrFits(FieldOf(save, "Inventory"), bw::game::saved_game_fit::InventoryMisfit,
                  RoutineFrame::Global(Inventory_AsMade)))
    Fail("Inventory neither fits the game's nor is none");
  if (!NumbersOf(FieldOf(save, "ChallengeOptions"), 9) || !NumbersOf(FieldOf(save, "Challenges"), 3))
    Fail("short challenge settings");
  for (int i = 0; i < 9; ++i)
    if (!WholeIn(FieldOf(save, "ChallengeOptions")[i], 0, 3)) Fail("a challenge option is not a level");
  if (!WholeIn(FieldOf(save, "BossesDefeated"), 0, 14)) Fail("BossesDefeated is not a count");
  for (const char* text : {"CurseEffectStr", "CurseTaskStr", "GameVersion"})
    if (!f.Call(is_string, FieldOf(save, text)).Truthy()) Fail("a text field is not text");
  for (const char* number : {"Cursed", "CurseEffect", "CurseTask", "CurseTaskItem", "CurseTaskCount", "CurseLastEffect",
                             "CurseLastTask", "CurseLastTaskItem", "CurseHealthDrainAlarm", "TimePlayed", "Swordless",
                             "BonusItem"})
    if (!f.Call(is_numeric, FieldOf(save, number)).Truthy()) Fail("a number field is not a number");
}

// Every key binding of the stored controls names one of the keyboard's key codes.
void CheckKeyBindings(const Value& profile) {
  RoutineFrame& f = Frame();
  if (!f.Call(is_struct, profile).Truthy()) return;
  const Value verbs = f.Call(variable_struct_get_names, profile);
  for (int v = 0, n = f.Call(array_length, verbs).Int(); v < n; ++v) {
    const Value slots = f.Call(variable_struct_get, profile, verbs[v]);
    if (!f.Call(is_array, slots).Truthy()) continue;
    for (int k = 0, m = f.Call(array_length, slots).Int(); k < m; ++k) {
      const Value binding = slots[k];
      if (!f.Call(is_struct, binding).Truthy()) continue;
      // Each field under its plain name when it has one, as the library reads it.
      const auto field = [&](const char* plain, const char* underscored) {
        return f.Call(variable_struct_exists, binding, plain).Truthy() ? FieldOf(binding, plain)
                                                                        : FieldOf(binding, underscored);
      };
      const Value type = field("type", "__type");
      if (f.Call(is_string, type).Truthy() && type == Value("key") && !WholeIn(field("value", "__value"), 0, 255))
        Fail("a key binding is not a key code");
    }
  }
}

}  // namespace bw::game::user_repair_fuzz

using namespace bw::game::user_repair_fuzz;
using bw::game::RoutineFrame;
using bw::game::Value;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  bw::game::save_fuzz::LoadGameData();
  RoutineFrame& f = Frame();
  // Plan groups of a few plans each, as the floor plans give them.
  Value groups = f.Call(array_create, 0);
  for (int g = 0; g < 6; ++g) groups.Set(g, RoutineFrame::Array({f.Call(array_create, g + 2, 0)}));
  RoutineFrame::Global(Templates_Dungeon) = groups;
  // The catalogue, the inventory and the nine character sheets the game holds once it started, in
  // the game's shapes, shortened: two bags of two slots and one, 19 item classes (one owned by
  // picture, one counted by picture, one chosen among three pictures, the others counts, 17 the
  // health and 18 the heart containers).
  RoutineFrame::Global(ItemData) =
      f.Call(json_parse, R"([{"Type":1,"CanUse":false,"LimitCount":15},{"Type":3,"CanUse":true,"LimitCount":0},)"
                         R"({"Type":2,"CanUse":true,"LimitCount":0}])");
  std::string states = R"({"Owns":[0,0]},{"Amount":[0,0,0]},{"Owns":false,"Index":-1,"Index_Min":-1,"Index_Max":2})";
  for (int c = 3; c < 19; ++c) states += R"(,{"Amount":0})";
  const std::string slot = R"({"ItemClass":-1,"ItemIndex":-1,"Amount":0,"Locked":false})";
  const std::string inventory = R"({"Bags":[{"Rows":1,"Columns":2,"SlotCount":2,"Owns":true,"X":4,"Slots":[)" + slot +
                                "," + slot + R"(]},{"Rows":1,"Columns":1,"SlotCount":1,"Owns":false,"X":30,"Slots":[)" +
                                slot + R"(]}],"ItemData":[)" + states +
                                R"(],"SlotSelected":[1,0],"SlotEquiped":[-1,-1],"DialogueBox_Y":120})";
  RoutineFrame::Global(Inventory_AsMade) = f.Call(json_parse, inventory.c_str());
  RoutineFrame::Global(TavinCharacterSpr) = f.Call(array_create, 9, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 14)) return 0;
  RoutineFrame& f = Frame();
  const std::string text(reinterpret_cast<const char*>(data), size);
  Value record;
  try {
    record = f.Call(json_parse, text.c_str());
  } catch (const VxBWSException&) {
    return 0;  // not JSON: the user menu refuses the whole text before any record is repaired
  }
  if (!f.Call(is_struct, record).Truthy()) return 0;
  Value users = f.Call(array_create, 0);
  for (int i = 0; i < 5; ++i) users.Set(i, f.New(User_Create));
  users.Set(2, record);
  RoutineFrame::Global(Users) = users;
  RoutineFrame::Global(UserIndex) = 2;
  const std::string others = std::string(f.Call(json_stringify, users[0]).Text()) + f.Call(json_stringify, users[4]).Text();
  int result = -1;
  try {
    result = f.Call(User_VerifyIntegrity).Int();
  } catch (const VxBWSException&) {
    Fail("the repair reported an error");
  }
  if (result < 0 || result > 2) Fail("the repair's answer is not 0, 1 or 2");
  const Value u = RoutineFrame::Global(Users)[2];
  if (!f.Call(is_string, FieldOf(u, "Name")).Truthy()) Fail("Name is not text");
  if (!ArrayOfAtLeast(FieldOf(u, "Prefs"), 8) || !ArrayOfAtLeast(FieldOf(u, "Stats"), 8)) Fail("short Prefs or Stats");
  const Value save = FieldOf(u, "SaveData");
  if (!f.Call(is_struct, save).Truthy() && !(f.Call(is_numeric, save).Truthy() && save == Value(-1)))
    Fail("SaveData is neither a saved game nor -1");
  if (f.Call(is_struct, save).Truthy()) CheckSavedGame(save);
  const Value seq = FieldOf(u, "DungeonSeq"), index = FieldOf(u, "DungeonSeqIndex");
  if (!ArrayOfAtLeast(seq, 6) || !ArrayOfAtLeast(index, 6)) Fail("short plan orders");
  for (int g = 0; g < 6; ++g)
    if (!ArrayOfAtLeast(seq[g], 1) || !f.Call(is_numeric, index[g]).Truthy()) Fail("a group without an order");
  for (const char* list : {"UsedFortuneTellerReadings", "UsedCatacombGraveHeadings"})
    if (!ArrayOfAtLeast(FieldOf(u, list), 0)) Fail("a seen list is not an array");
  for (const char* profile : {"InputProfile_Gamepad", "InputProfile_Keyboard"}) {
    if (FieldOf(u, profile).IsUndefined()) Fail("a profile is missing");
    CheckKeyBindings(FieldOf(u, profile));
  }
  if (std::string(f.Call(json_stringify, RoutineFrame::Global(Users)[0]).Text()) +
          f.Call(json_stringify, RoutineFrame::Global(Users)[4]).Text() !=
      others)
    Fail("another user changed");
  static int runs = 0;
  if (++runs % 64 == 0) bw::GC_CollectAll();
  return 0;
}
