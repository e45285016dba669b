// User records and the Users file: a fresh record, the repair of records from older or damaged
// files, deleting a user, the orders of floor plans, and the save that never leaves the file
// missing or half written.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixtures/game/save/packlet_test_world.h"
#include "runner/input/input_state.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/heap/vx_exception.h"
#include "tests/support/unprivileged_run.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>

namespace bw::game::users_test {

BW_FUNCTION(packlet_create);
BW_FUNCTION(StructCopy);
BW_FUNCTION(packlet_write);
BW_FUNCTION(packlet_read);
BW_FUNCTION(packlet_set_readonly);
BW_FUNCTION(buffer_create);
BW_FUNCTION(buffer_write);
BW_FUNCTION(buffer_read);
BW_FUNCTION(buffer_get_size);
BW_FUNCTION(buffer_peek);
BW_FUNCTION(buffer_exists);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(json_parse);
BW_FUNCTION(json_stringify);
BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(array_sort);
BW_FUNCTION(array_set);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(User_Create);
BW_FUNCTION(User_VerifyIntegrity);
BW_FUNCTION(User_Delete);
BW_FUNCTION(User_Save);
BW_FUNCTION(DungeonSeq_Init);
BW_FUNCTION(DungeonSeq_Randomize);
BW_FUNCTION(input_profile_export);
BW_VAR(Bags);

BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(MaxUsers);
BW_VAR(Templates_Dungeon);
BW_VAR(Name);
BW_VAR(Prefs);
BW_VAR(Stats);
BW_VAR(SaveData);
BW_VAR(DungeonSeq);
BW_VAR(DungeonSeqIndex);
BW_VAR(InputProfile_Keyboard);
BW_VAR(InputProfile_Gamepad);
BW_VAR(ItemData);
BW_VAR(Inventory);
BW_VAR(Inventory_AsMade);
BW_VAR(TavinCharacterSpr);
BW_VAR(User_SaveFailure);

// The number of plans in each of the six groups of the test's floor plans.
constexpr int kGroupSizes[6] = {3, 1, 4, 2, 5, 30};

// A catalogue of item classes as the game's start-up makes one, shortened.
constexpr const char* kCatalogue =
    R"([{"Type":1,"CanUse":false,"LimitCount":15},{"Type":3,"CanUse":true,"LimitCount":0},)"
    R"({"Type":2,"CanUse":true,"LimitCount":0}])";

// An inventory record in the game's layout, shortened: two bags (2 slots, then 1), the item states
// of 19 classes (one owned by picture, one counted by picture, one chosen among three pictures,
// the others counts, 17 the health and 18 the heart containers), the selected and equipped slots.
std::string InventoryJson(const std::string& states, const std::string& slots, const std::string& selected,
                      const std::string& equipped) {
  return R"({"Bags":[{"Rows":1,"Columns":2,"SlotCount":2,"Owns":true,"X":4,"Slots":[)" + slots +
         R"(]},{"Rows":1,"Columns":1,"SlotCount":1,"Owns":false,"X":30,"Slots":[)"
         R"({"ItemClass":-1,"ItemIndex":-1,"Amount":0,"Locked":false}]}],"ItemData":[)" + states +
         R"(],"SlotSelected":)" + selected + R"(,"SlotEquiped":)" + equipped + R"(,"DialogueBox_Y":120})";
}
// The item states with the health and heart containers given, the chosen item's index given.
std::string States(const std::string& health, const std::string& hearts, const std::string& chosen = "1") {
  std::string states = R"({"Owns":[0,0]},{"Amount":[0,0,0]},{"Owns":true,"Index":)" + chosen +
                       R"(,"Index_Min":-1,"Index_Max":2})";
  for (int c = 3; c < 17; ++c) states += R"(,{"Amount":0})";
  return states + R"(,{"Amount":)" + health + R"(},{"Amount":)" + hearts + "}";
}
const std::string kFreshStates = States("0", "0", "-1");
const std::string kEmptySlots = R"({"ItemClass":-1,"ItemIndex":-1,"Amount":0,"Locked":false},)"
                                R"({"ItemClass":-1,"ItemIndex":-1,"Amount":0,"Locked":false})";
// A sword (class 0, picture 1) in the first slot, three arrows (class 1, picture 2) in the second.
const std::string kFilledSlots = R"({"ItemClass":0,"ItemIndex":1,"Amount":1,"Locked":false},)"
                                 R"({"ItemClass":1,"ItemIndex":2,"Amount":3,"Locked":false})";
// A player's inventory as a saved game holds it: items in the bags, three hearts of five.
std::string PlayersInventory(const std::string& states = States("3", "5"), const std::string& slots = kFilledSlots,
                             const std::string& selected = "[0,1]", const std::string& equipped = "[0,0]") {
  return InventoryJson(states, slots, selected, equipped);
}

class UserRecords : public test::SaveAreaWorld {
 protected:
  void TearDown() override {
    IO_Clear();
    SaveAreaWorld::TearDown();
  }
  // The game's start-up of the input library and the user layer; files the test wants at
  // start-up are written before.
  void Start() {
    Input_Init();
    try {
      ASSERT_TRUE(Load({"__Input", "__Packlet", "__FileTree", "__Users", "__Error", "__Struct"}));
    } catch (const VxBWSException&) {
      FAIL() << "start-up reported an error";
    }
    Value groups = f.Call(array_create, 0);
    for (int g = 0; g < 6; ++g) {
      Value plans = f.Call(array_create, kGroupSizes[g], 0);
      groups.Set(g, RoutineFrame::Array({plans}));
    }
    RoutineFrame::Global(Templates_Dungeon) = groups;
    Value users = f.Call(array_create, 0);
    for (int i = 0; i < 5; ++i) users.Set(i, f.New(User_Create));
    RoutineFrame::Global(Users) = users;
    RoutineFrame::Global(UserIndex) = 0;
    // The catalogue and the inventory the game holds, as its start-up makes them, and the record
    // it keeps of that inventory.
    RoutineFrame::Global(ItemData) = f.Call(json_parse, kCatalogue);
    RoutineFrame::Global(Inventory) = f.Call(json_parse, InventoryJson(kFreshStates, kEmptySlots, "[1,0]", "[-1,-1]").c_str());
    RoutineFrame::Global(Inventory_AsMade) = f.Call(StructCopy, RoutineFrame::Global(Inventory));
    RoutineFrame::Global(TavinCharacterSpr) = f.Call(array_create, 9, 0);
  }
  Value User(int slot) { return RoutineFrame::Global(Users)[slot]; }
  std::string Json(const Value& v) { return test::WholeNumbers(f.Call(json_stringify, v).Text()); }
  // A record's JSON with its members in name order, at every depth: the order json_stringify
  // gives follows the name table, which any new name elsewhere in the game may change.
  std::string Sorted(const Value& v) {
    if (f.Call(is_struct, v).Truthy()) {
      std::vector<std::string> names = Keys(v);
      std::sort(names.begin(), names.end());
      std::string out = "{";
      for (const std::string& n : names)
        out += (out.size() > 1 ? ",\"" : "\"") + n + "\":" + Sorted(f.Call(variable_struct_get, v, n.c_str()));
      return out + "}";
    }
    if (f.Call(is_array, v).Truthy()) {
      std::string out = "[";
      for (int i = 0, n = f.Call(array_length, v).Int(); i < n; ++i) out += (i > 0 ? "," : "") + Sorted(v[i]);
      return out + "]";
    }
    return Json(v);
  }
  std::string Sorted(const char* json) { return Sorted(f.Call(json_parse, json)); }
  std::vector<std::string> Keys(const Value& s) {
    const Value names = f.Call(variable_struct_get_names, s);
    std::vector<std::string> out;
    for (int i = 0, n = f.Call(array_length, names).Int(); i < n; ++i) out.push_back(names[i].Text());
    std::sort(out.begin(), out.end());
    return out;
  }
  // The "UserData" bytes of an archive file, as text up to their NUL; "-1" when unreadable.
  std::string UserData(const char* file, int* nuls = nullptr) {
    const Value b = f.Call(packlet_read, file, "UserData");
    if (!f.Call(buffer_exists, b).Truthy()) return "-1";
    if (nuls != nullptr) {
      *nuls = 0;
      for (int i = 0, n = f.Call(buffer_get_size, b).Int(); i < n; ++i) *nuls += f.Call(buffer_peek, b, i, 1).Int() == 0;
    }
    const std::string text = f.Call(buffer_read, b, 11).Text();
    f.Call(buffer_delete, b);
    return text;
  }
  // Replaces the last `from` in the save file by `to` (failing when it is not there): the user
  // data is the file's last entry.
  void Edit(const std::string& name, const std::string& from, const std::string& to) {
    std::string text = FileText(name);
    const size_t at = text.rfind(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    WriteFile(name, text);
  }
  // A Users file as the user menu makes it: the high scores, then the users.
  void MakeUsersFile() {
    f.Call(packlet_create, "Users", "UserData");
    const Value b = f.Call(buffer_create, 8, 1, 1);
    f.Call(buffer_write, b, 11, "[5000,3000,100,0,0,0,0,0]");
    f.Call(packlet_write, "Users", b, "AHS");
    f.Call(buffer_delete, b);
    f.Call(User_Save);
  }

  // A user whose saved game on level 5 holds `saved` as its inventory: the check keeps it as it is,
  // and notes nothing.
  void ExpectTheSavedInventoryKept(const std::string& saved) {
    const std::string record = R"({"Name":"Ann","SaveData":{"Level":5,"Inventory":)" + saved + "}}";
    RoutineFrame::Global(Users)[0] = f.Call(json_parse, record.c_str());
    f.Call(User_VerifyIntegrity);
    EXPECT_EQ(Json(f.Call(variable_struct_get, RoutineFrame::Member(User(0), SaveData), "Inventory")),
              Json(f.Call(json_parse, saved.c_str())));
    EXPECT_EQ(FileText("Errors.txt"), "");
  }

  RoutineFrame f{nullptr, nullptr, "test"};
};

TEST_F(UserRecords, AFreshRecordHasItsTenFieldsWithTheirDefaults) {
  Start();
  const Value u = User(0);
  EXPECT_EQ(Keys(u), (std::vector<std::string>{"DungeonSeq", "DungeonSeqIndex", "InputProfile_Gamepad",
                                                "InputProfile_Keyboard", "Name", "Prefs", "SaveData", "Stats",
                                                "UsedCatacombGraveHeadings", "UsedFortuneTellerReadings"}));
  EXPECT_EQ(Json(RoutineFrame::Member(u, Prefs)), "[true,true,true,false,true,false,false,false]");
  EXPECT_EQ(Json(RoutineFrame::Member(u, Stats)), "[0,0,0,0,0,0,0,0]");
  EXPECT_EQ(RoutineFrame::Member(u, SaveData).Int(), -1);
  EXPECT_EQ(std::string(RoutineFrame::Member(u, Name).Get().Text()), "");
  EXPECT_TRUE(f.Call(is_struct, RoutineFrame::Member(u, InputProfile_Keyboard)).Truthy());
}

TEST_F(UserRecords, ARecordFromAnOlderOrDamagedFileIsRepairedInPlace) {
  Start();
  const std::string kb = Json(f.Call(input_profile_export, "keyboard", Value(), false, Value()));
  const std::string pad = Json(f.Call(input_profile_export, "gamepad", Value(), false, Value()));
  struct Case {
    const char* what;
    std::string record;  // JSON of the record as read from the file
    int result;
    const char* field;
    const char* expected;  // the field's JSON after the repair
  } cases[] = {
      {"short prefs", R"({"Prefs":[true,false,true,false,true]})", 0, "Prefs",
       "[true,false,true,false,true,false,false,false]"},
      {"long prefs", R"({"Prefs":[1,1,1,1,1,1,1,1,1,1]})", 0, "Prefs", "[1,1,1,1,1,1,1,1,1,1]"},
      {"prefs not an array", R"({"Prefs":"on"})", 0, "Prefs", "[true,true,true,false,true,false,false,false]"},
      {"prefs of texts", R"({"Prefs":["x",true,"false",0,1,1,1,1,"y"]})", 0, "Prefs", "[true,true,true,0,1,1,1,1,false]"},
      {"prefs holding a record", R"({"Prefs":[{},[]]})", 0, "Prefs", "[true,true,false,false,false,false,false,false]"},
      {"stats of texts", R"({"Stats":[1,"2",3,[],5,6,7,8]})", 0, "Stats", "[1,0,3,0,5,6,7,8]"},
      {"no stats", "{}", 0, "Stats", "[0,0,0,0,0,0,0,0]"},
      {"seven stats", R"({"Stats":[1,2,3,4,5,6,7]})", 0, "Stats", "[1,2,3,4,5,6,7,0]"},
      {"no name", "{}", 0, "Name", R"("")"},
      {"name a number", R"({"Name":12})", 0, "Name", R"("")"},
      {"no saved game", "{}", 0, "SaveData", "-1"},
      {"none saved", R"({"SaveData":-1})", 0, "SaveData", "-1"},
      {"saved game of another kind", R"({"SaveData":"x"})", 0, "SaveData", "-1"},
      {"no seen lists", "{}", 0, "UsedFortuneTellerReadings", "[]"},
      {"no plan positions", "{}", 0, "DungeonSeqIndex", "[0,0,0,0,0,0]"},
      {"no profiles", "{}", 0, "InputProfile_Keyboard", nullptr},
      {"bad keyboard profile", R"({"InputProfile_Keyboard":{"nothing":1},"InputProfile_Gamepad":)" + pad + "}", 1,
       "InputProfile_Keyboard", nullptr},
      {"both profiles bad", R"({"InputProfile_Keyboard":"x","InputProfile_Gamepad":"y"})", 2, "InputProfile_Gamepad",
       nullptr},
  };
  for (const Case& c : cases) {
    RoutineFrame::Global(UserIndex) = 3;
    RoutineFrame::Global(Users)[3] = f.Call(json_parse, c.record.c_str());
    const std::string other = Json(User(2));
    EXPECT_EQ(f.Call(User_VerifyIntegrity).Int(), c.result) << c.what;
    const Value u = User(3);
    const Value value = f.Call(variable_struct_get, u, c.field);
    if (c.expected != nullptr) {
      EXPECT_EQ(Json(value), c.expected) << c.what;
    } else {
      EXPECT_EQ(Json(value), std::string(c.field) == "InputProfile_Keyboard" ? kb : pad) << c.what;
    }
    EXPECT_EQ(Keys(u).size(), 10u) << c.what << ": every field is there";
    EXPECT_EQ(Json(User(2)), other) << c.what << ": only the current user is touched";
  }
}

// A preference the game reads as a switch, or a statistic, that is not a number would end the
// game where it is first read (the music and sound switches on every New Game): each one changed
// is noted in Errors.txt with the value it held; numbers are not.
TEST_F(UserRecords, APreferenceOrStatisticOfAnotherKindIsNotedWhereItWasChanged) {
  Start();
  std::filesystem::remove(SavePath("Errors.txt"));
  RoutineFrame::Global(Users)[0] = f.Call(json_parse, R"({"Name":"Ann","Prefs":["x",true,0],"Stats":[4,null]})");
  f.Call(User_VerifyIntegrity);
  const std::string errors = FileText("Errors.txt");
  EXPECT_NE(errors.find(R"(User "Ann" held "x" in Prefs at 0; it was set to 1.)"), std::string::npos) << errors;
  EXPECT_NE(errors.find(R"(User "Ann" held null in Stats at 1; it was set to 0.)"), std::string::npos) << errors;
  EXPECT_EQ(errors.find(" at 2;"), std::string::npos) << errors;
  std::filesystem::remove(SavePath("Errors.txt"));
  f.Call(User_VerifyIntegrity);
  EXPECT_EQ(FileText("Errors.txt"), "") << "a repaired record is not noted again";
}

TEST_F(UserRecords, ASavedGameGainsItsMissingFieldsAndEveryGroupGetsAnOrderOfItsPlans) {
  Start();
  RoutineFrame::Global(Users)[0] = f.Call(json_parse, R"({"SaveData":{"Level":4,"Inventory":5},
                                                            "DungeonSeq":[0,[1,0,2],0,"x",0,0],
                                                            "DungeonSeqIndex":[0,2,0,0,0]})");
  f.Call(User_VerifyIntegrity);
  const Value save = RoutineFrame::Member(User(0), SaveData);
  struct Field {
    const char* name;
    const char* json;
  } fields[] = {{"Level", "4"},          {"Inventory", "-1"},         {"ItemData", "-1"},
                {"Cursed", "false"},     {"CurseTaskItem", "-1"},     {"CurseLastEffect", "0"},
                {"CurseHealthDrainAlarm", "-1"}, {"BossesDefeated", "0"}, {"TimePlayed", "0"},
                {"Swordless", "0"},      {"BonusItem", "0"},          {"GameVersion", R"("")"},
                {"CurseEffectStr", R"("")"}};
  for (const Field& field : fields) EXPECT_EQ(Json(f.Call(variable_struct_get, save, field.name)), field.json) << field.name;
  EXPECT_EQ(Keys(save).size(), 22u);
  const Value seq = RoutineFrame::Member(User(0), DungeonSeq);
  EXPECT_EQ(Json(seq[1]), "[1,0,2]") << "an order the record has is kept";
  for (int g : {0, 2, 3, 4, 5}) {
    Value order = seq[g];
    ASSERT_TRUE(f.Call(is_array, order).Truthy()) << g;
    f.Call(array_sort, order, true);
    Value expected = f.Call(array_create, 0);
    for (int i = 0; i < kGroupSizes[g]; ++i) expected.Set(i, i);
    EXPECT_EQ(Json(order), Json(expected)) << "group " << g << " holds each of its plans once";
  }
  EXPECT_EQ(Json(RoutineFrame::Member(User(0), DungeonSeqIndex)), "[0,2,0,0,0,0]");
}

TEST_F(UserRecords, ASavedGameWithMoreHeartsThanTheHudHasPlacesIsHeldToThem) {
  Start();
  struct Case {
    const char* health;
    const char* containers;
    const char* expected;  // the two amounts after the repair
  } cases[] = {{"40", "99", "[16,16]"}, {"3", "5", "[3,5]"}, {"16", "16", "[16,16]"}};
  for (const Case& c : cases) {
    const std::string record = std::string(R"({"SaveData":{"Inventory":)") +
                               PlayersInventory(States(c.health, c.containers)) + "}}";
    RoutineFrame::Global(Users)[0] = f.Call(json_parse, record.c_str());
    f.Call(User_VerifyIntegrity);
    const Value items = f.Call(variable_struct_get,
                               f.Call(variable_struct_get, RoutineFrame::Member(User(0), SaveData).Get(), "Inventory"),
                               "ItemData");
    const std::string amounts = "[" + Json(f.Call(variable_struct_get, items[17], "Amount")) + "," +
                                Json(f.Call(variable_struct_get, items[18], "Amount")) + "]";
    EXPECT_EQ(amounts, c.expected) << c.health << " " << c.containers;
  }
}

TEST_F(UserRecords, DeletingAUserFreesOnlyHisSlot) {
  Start();
  for (int i = 0; i < 5; ++i) RoutineFrame::Member(User(i), Name) = std::to_string(i).c_str();
  RoutineFrame::Member(User(2), Stats)[0] = 9;
  RoutineFrame::Global(UserIndex) = 2;
  f.Call(User_Delete);
  EXPECT_EQ(f.Call(array_length, RoutineFrame::Global(Users)).Int(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(std::string(RoutineFrame::Member(User(i), Name).Get().Text()), i == 2 ? "" : std::to_string(i));
  EXPECT_EQ(Json(RoutineFrame::Member(User(2), Stats)), "[0,0,0,0,0,0,0,0]");
}

TEST_F(UserRecords, ReshufflingAnOrderMixesItsHalvesOnlyThroughTheMiddleBand) {
  Start();
  struct Case {
    int length;
    int firstEnd, lastStart;  // positions before firstEnd keep the first half's plans, from
                              // lastStart on the second half's
  } cases[] = {{30, 13, 17}, {11, 6, 6}, {1, 1, 1}};
  for (const Case& c : cases) {
    Value order = f.Call(array_create, 0);
    for (int i = 0; i < c.length; ++i) order.Set(i, i);
    RoutineFrame::Member(User(0), DungeonSeq)[0] = order;
    f.Call(DungeonSeq_Randomize, 0);
    const Value after = RoutineFrame::Member(User(0), DungeonSeq)[0];
    const int first = (c.length + 1) / 2;
    std::vector<int> seen;
    for (int i = 0; i < c.length; ++i) {
      const int v = after[i].Int();
      seen.push_back(v);
      if (i < c.firstEnd) { EXPECT_LT(v, first) << c.length << " at " << i; }
      if (i >= c.lastStart) { EXPECT_GE(v, first) << c.length << " at " << i; }
    }
    std::sort(seen.begin(), seen.end());
    for (int i = 0; i < c.length; ++i) EXPECT_EQ(seen[i], i) << c.length << ": each plan once";
  }
}

TEST_F(UserRecords, ASaveWritesEveryUserAndKeepsTheHighScores) {
  Start();
  RoutineFrame::Member(User(1), Name) = "Ada";
  MakeUsersFile();
  int nuls = 0;
  const std::string text = UserData("Users", &nuls);
  EXPECT_TRUE(text == std::string(f.Call(json_stringify, RoutineFrame::Global(Users)).Text())) << "the users' JSON";
  EXPECT_EQ(nuls, 1) << "the text and one NUL";
  EXPECT_FALSE(Exists("Users_Temp"));
  const Value b = f.Call(packlet_read, "Users", "AHS");
  EXPECT_EQ(std::string(f.Call(buffer_read, b, 11).Text()), "[5000,3000,100,0,0,0,0,0]");
  f.Call(buffer_delete, b);
  // The high scores came first: AHS is entry 0 and the users entry 1.
  EXPECT_NE(FileText("Users").find("0=\"AHS\"\r\n1=\"UserData\"\r\n"), std::string::npos);
}

// A saved game from a damaged or hand-edited file: a field of the wrong kind or out of range
// would end the game on Continue. It gets the value a missing field gets (the game's own
// catalogue and inventory, a new run's challenge settings), and Errors.txt says what was mended;
// a value that fits is kept.
TEST_F(UserRecords, ASavedGameFieldOfTheWrongKindOrRangeIsReplacedAndNoted) {
  Start();
  struct Case {
    const char* field;
    const char* stored;    // the field's JSON in the file
    const char* repaired;  // its JSON afterwards
  } cases[] = {
      {"TavinCharacterIndex", "99", "0"},
      {"TavinCharacterIndex", "-1", "0"},
      {"TavinCharacterIndex", R"("x")", "0"},
      {"TavinCharacterIndex", "8", "8"},
      {"ChallengeOptions", R"("x")", "[0,0,0,0,0,0,0,0,0]"},
      {"ChallengeOptions", "[1,2]", "[0,0,0,0,0,0,0,0,0]"},
      {"ChallengeOptions", "[0,0,0,0,1e9,0,0,0,0]", "[0,0,0,0,0,0,0,0,0]"},
      {"ChallengeOptions", "[0,3,0,0,2.5,0,0,0,0]", "[0,0,0,0,0,0,0,0,0]"},
      {"ChallengeOptions", "[0,3,0,0,2,0,0,0,1]", "[0,3,0,0,2,0,0,0,1]"},
      {"Challenges", "7", "[false,false,false]"},
      {"BossesDefeated", R"("x")", "0"},
      {"BossesDefeated", "3", "3"},
      {"GameVersion", "12", R"("")"},
      {"TimePlayed", "[]", "0"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.field) + " " + c.stored;
    std::filesystem::remove(SavePath("Errors.txt"));
    const std::string record = std::string(R"({"Name":"Ann","SaveData":{")") + c.field + "\":" + c.stored + "}}";
    RoutineFrame::Global(Users)[0] = f.Call(json_parse, record.c_str());
    try {
      f.Call(User_VerifyIntegrity);
    } catch (const VxBWSException&) {
      ADD_FAILURE() << what << ": the repair reported an error";
      continue;
    }
    const Value save = RoutineFrame::Member(User(0), SaveData);
    EXPECT_EQ(Json(f.Call(variable_struct_get, save, c.field)), c.repaired) << what;
    const std::string errors = FileText("Errors.txt");
    if (std::string(c.stored) == c.repaired) {
      EXPECT_EQ(errors, "") << what << ": a value that fits is not noted";
    } else {
      EXPECT_NE(errors.find("The saved game of user \"Ann\" held "), std::string::npos) << what << ": " << errors;
      EXPECT_NE(errors.find(std::string(" as ") + c.field + "; it was set to "), std::string::npos) << what;
    }
  }
}

// The catalogue and the inventory of a saved game are checked through against the game's own, as
// a value inside them of the wrong kind, a shorter list or an index out of range ends Continue
// where the game first reads it: one that does not fit becomes -1 (a continued game then takes
// the game's own catalogue, and a new game's items), with a note that says where it did not fit;
// the repaired save is what the next save writes. One that fits is kept as it is.
TEST_F(UserRecords, ASavedInventoryOrCatalogueThatDoesNotFitTheGamesIsDroppedAndNoted) {
  Start();
  MakeUsersFile();
  struct Case {
    const char* what;
    const char* field;
    std::string stored;  // the field's JSON in the file
    const char* where;   // what the note names, null when it fits
  } cases[] = {
      {"a player's inventory", "Inventory", PlayersInventory(), nullptr},
      {"the health a text", "Inventory", PlayersInventory(States(R"("x")", "5")), R"(ItemData[17].Amount holds "x")"},
      {"an empty inventory", "Inventory", "{}", " is missing"},
      {"no item states", "Inventory", InventoryJson("", kFilledSlots, "[0,1]", "[0,0]"),
       "ItemData holds 0 of its 19 entries"},
      {"the bags a text", "Inventory",
       R"({"Bags":"x","ItemData":[)" + States("3", "5") + R"(],"SlotSelected":[0,1],"SlotEquiped":[0,0],"DialogueBox_Y":1})",
       R"(Bags holds "x")"},
      {"a number", "Inventory", "5", "it holds 5"},
      {"a list", "Inventory", "[]", "it holds"},
      {"a slot's class past the catalogue", "Inventory",
       PlayersInventory(States("3", "5"), R"({"ItemClass":99,"ItemIndex":0,"Amount":1,"Locked":false},)"
                                          R"({"ItemClass":-1,"ItemIndex":-1,"Amount":0,"Locked":false})"),
       "Bags[0].Slots[0].ItemClass holds 99"},
      {"a slot's picture past its class's", "Inventory",
       PlayersInventory(States("3", "5"), R"({"ItemClass":1,"ItemIndex":3,"Amount":1,"Locked":false},)"
                                          R"({"ItemClass":-1,"ItemIndex":-1,"Amount":0,"Locked":false})"),
       "Bags[0].Slots[0].ItemIndex holds 3"},
      {"a bag's slot count", "Inventory",
       R"({"Bags":[{"Rows":1,"Columns":2,"SlotCount":1e9,"Owns":true,"X":4,"Slots":[)" + kFilledSlots +
           R"(]},{"Rows":1,"Columns":1,"SlotCount":1,"Owns":false,"X":30,"Slots":[)"
           R"({"ItemClass":-1,"ItemIndex":-1,"Amount":0,"Locked":false}]}],"ItemData":[)" + States("3", "5") +
           R"(],"SlotSelected":[0,1],"SlotEquiped":[0,0],"DialogueBox_Y":120})",
       "Bags[0].SlotCount holds "},
      {"the chosen item past its range", "Inventory", PlayersInventory(States("3", "5", "7")),
       "ItemData[2].Index holds 7"},
      {"the selected slot outside the bags", "Inventory", PlayersInventory(States("3", "5"), kFilledSlots, "[9,0]"),
       "SlotSelected holds"},
      {"no health", "Inventory", PlayersInventory(States("0", "5")), "ItemData[17].Amount (health) holds 0"},
      {"no heart container", "Inventory", PlayersInventory(States("3", "0")),
       "ItemData[18].Amount (heart containers) holds 0"},
      {"a state's count a list", "Inventory", PlayersInventory(States("[]", "5")), "ItemData[17].Amount holds"},
      {"the catalogue of the game", "ItemData", kCatalogue, nullptr},
      {"an empty catalogue", "ItemData", "[]", "it holds 0 of its 3 entries"},
      {"a class's type a text", "ItemData",
       R"([{"Type":1,"CanUse":false,"LimitCount":15},{"Type":"x","CanUse":true,"LimitCount":0},)"
       R"({"Type":2,"CanUse":true,"LimitCount":0}])",
       R"([1].Type holds "x")"},
      {"a catalogue that is a record", "ItemData", R"({"a":1})", "it holds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(SavePath("Errors.txt"));
    const std::string record = std::string(R"({"Name":"Ann","SaveData":{"Level":5,")") + c.field + "\":" + c.stored + "}}";
    RoutineFrame::Global(Users)[0] = f.Call(json_parse, record.c_str());
    const Value stored = f.Call(json_parse, c.stored.c_str());
    try {
      f.Call(User_VerifyIntegrity);
    } catch (const VxBWSException&) {
      ADD_FAILURE() << "the repair reported an error";
      continue;
    }
    const Value save = RoutineFrame::Member(User(0), SaveData);
    const std::string errors = FileText("Errors.txt");
    if (c.where == nullptr) {
      EXPECT_EQ(Json(f.Call(variable_struct_get, save, c.field)), Json(stored));
      EXPECT_EQ(errors, "") << "what fits is not noted";
      continue;
    }
    EXPECT_EQ(Json(f.Call(variable_struct_get, save, c.field)), "-1");
    EXPECT_EQ(errors.rfind(std::string("The saved game of user \"Ann\" held ") + c.field + " that does not fit the game's (", 0), 0u) << errors;
    EXPECT_NE(errors.find(c.where), std::string::npos) << errors;
    EXPECT_NE(errors.find(std::string(c.field) == "Inventory" ? "a continued game gives the hero the items a new game starts with"
                                                               : "a continued game takes the game's own item catalogue"),
              std::string::npos)
        << errors;
    // The file holds the repaired save; repaired once, it is not noted again.
    const std::string written = test::WholeNumbers(UserData("Users"));
    EXPECT_NE(written.find("\"" + std::string(c.field) + "\":-1"), std::string::npos) << written;
    std::filesystem::remove(SavePath("Errors.txt"));
    f.Call(User_VerifyIntegrity);
    EXPECT_EQ(FileText("Errors.txt"), "");
  }
}

// A game played gains members in its inventory record that a fresh one lacks (clearing a counted
// stack records whether its class is still owned); a game saved before that is read back, in the
// same run, against the record start-up made, and fits.
TEST_F(UserRecords, ASavedInventoryFitsAfterTheGameHeldHasBeenPlayed) {
  Start();
  MakeUsersFile();
  std::string played = States("3", "5");
  played.replace(played.find(R"({"Amount":[0,0,0]})"), 18, R"({"Amount":[0,0,0],"Owns":[0,0,0]})");
  RoutineFrame::Global(Inventory) = f.Call(json_parse, PlayersInventory(played).c_str());
  const std::string saved = PlayersInventory();
  ExpectTheSavedInventoryKept(saved);
}

// An item of a class the game keeps no state for (its state a plain 0, as for the potions) is
// told apart by its slot's index alone: a saved slot holding the class's third kind fits.
TEST_F(UserRecords, ASavedItemOfAClassWithoutStateFitsWhateverItsKind) {
  Start();
  MakeUsersFile();
  const auto stateless = [](std::string states) {
    const size_t third = states.find(R"({"Amount":0})");
    return states.replace(third, 12, "0");
  };
  RoutineFrame::Global(Inventory_AsMade) =
      f.Call(json_parse, InventoryJson(stateless(kFreshStates), kEmptySlots, "[1,0]", "[-1,-1]").c_str());
  const std::string saved =
      PlayersInventory(stateless(States("3", "5")), R"({"ItemClass":3,"ItemIndex":2,"Amount":1,"Locked":false},)"
                                                    R"({"ItemClass":-1,"ItemIndex":-1,"Amount":0,"Locked":false})");
  ExpectTheSavedInventoryKept(saved);
}

// A binding of the wrong kind or out of range in a user's stored controls, as a damaged or
// hand-edited file may hold: the input library would end the game when it first read it (a key
// named by a word is read as a number). The binding gets its slot's default, Errors.txt says so,
// and the rest of the profile, the user's own choices, stays.
TEST_F(UserRecords, AStoredBindingOfTheWrongKindGetsItsDefaultAndIsNoted) {
  Start();
  const std::string sword = R"({"__type":"key","__value":17})";  // the sword verb's default key
  struct Case {
    const char* profile;
    const char* verb;
    const char* stored;  // the binding's JSON in the file
    bool fits;
  } cases[] = {
      {"keyboard", "sword", R"({"__type":"key","__value":"sword"})", false},
      {"keyboard", "sword", R"({"__type":"key","__value":"17"})", false},
      {"keyboard", "sword", R"({"__type":"key","__value":[17]})", false},
      {"keyboard", "sword", R"({"__type":"key","__value":{"a":17}})", false},
      {"keyboard", "sword", R"({"__type":"key","__value":300})", false},
      {"keyboard", "sword", R"({"__type":"key","__value":-1})", false},
      {"keyboard", "sword", R"({"__type":"key","__value":2.5})", false},
      {"keyboard", "sword", R"({"__type":7,"__value":17})", false},
      {"keyboard", "sword", R"({"type":"key","value":"x"})", false},
      {"keyboard", "sword", R"({"__type":"key","__value":65})", true},
      {"gamepad", "sword", R"({"__type":"gamepad button","__value":"a"})", false},
      {"gamepad", "up", R"({"__type":"gamepad axis","__value":32786,"__axis_negative":"yes"})", false},
      {"gamepad", "up", R"({"__type":"gamepad axis","__value":32786,"__axis_negative":true,"__threshold_min":"x"})",
       false},
      {"gamepad", "sword", R"({"__type":"gamepad button","__value":32770})", true},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.profile) + " " + c.verb + " " + c.stored;
    std::filesystem::remove(SavePath("Errors.txt"));
    const Value user = f.New(User_Create);
    RoutineFrame::Member(user, Name) = "Ann";
    const Value profile = f.Call(variable_struct_get, user,
                                 std::string(c.profile) == "keyboard" ? "InputProfile_Keyboard" : "InputProfile_Gamepad");
    const std::string defaultBinding = Sorted(f.Call(variable_struct_get, profile, c.verb)[0]);
    f.Call(array_set, f.Call(variable_struct_get, profile, c.verb), 0, f.Call(json_parse, c.stored));
    // The user's own choice in the other profile stays as it is.
    const Value keys = RoutineFrame::Member(user, InputProfile_Keyboard);
    f.Call(array_set, f.Call(variable_struct_get, keys, "map"), 1, f.Call(json_parse, R"({"__type":"key","__value":78})"));
    RoutineFrame::Global(Users)[0] = user;
    Value repaired;
    try {
      repaired = f.Call(User_VerifyIntegrity);
    } catch (const VxBWSException&) {
      ADD_FAILURE() << what << ": the repair reported an error";
      continue;
    }
    const std::string now = Sorted(f.Call(variable_struct_get, profile, c.verb)[0]);
    const std::string errors = FileText("Errors.txt");
    if (c.fits) {
      EXPECT_EQ(now, Sorted(c.stored)) << what;
      EXPECT_EQ(errors, "") << what;
    } else {
      EXPECT_EQ(now, defaultBinding) << what;
      EXPECT_EQ(repaired.Real(), 0) << what << ": the profile itself was sound";
      EXPECT_NE(errors.find("The " + std::string(c.profile) + " controls of user \"Ann\" held "), std::string::npos)
          << what << ": " << errors;
      EXPECT_NE(errors.find(std::string(" for ") + c.verb + "; it was set to "), std::string::npos) << what;
    }
    EXPECT_EQ(Sorted(f.Call(variable_struct_get, RoutineFrame::Member(User(0), InputProfile_Keyboard), "map")[1]),
              Sorted(R"({"__type":"key","__value":78})"))
        << what;
  }
  EXPECT_EQ(Sorted(f.Call(variable_struct_get, RoutineFrame::Member(f.New(User_Create), InputProfile_Keyboard), "sword")[0]),
            Sorted(sword.c_str()));
}

// A save that does not reach the file is told at once (the player's box and Errors.txt), answers
// false, and leaves the last good file byte for byte as it was and no copy behind.
TEST_F(UserRecords, ASaveThatFailsIsReportedAndTheLastGoodFileStays) {
  struct Case {
    const char* what;
    std::function<void()> damage;
    const char* reason;
  } cases[] = {
      {"entry marked read-only", [this] { f.Call(packlet_set_readonly, "Users", true, "UserData"); },
       "its user data is marked read-only"},
      {"read-only key missing", [this] { Edit("Users", "readonly=\"false\"\r\n", ""); },
       "its user data is marked read-only"},
      {"a bit flipped in the read-only key's name",
       [this] { Edit("Users", "readonly=\"false\"", "readonlx=\"false\""); },
       "its user data is marked read-only"},
      {"a bit flipped in its value", [this] { Edit("Users", "readonly=\"false\"", "readonly=\"falsg\""); },
       nullptr},
      {"a folder in the way of the copy",
       [] { std::filesystem::create_directories(SavePath("Users_Temp") / "inside"); },
       "its copy Users_Temp cannot be written"},
      {"a folder in the place of the file",
       [] {
         std::filesystem::remove_all(SavePath("Users"));
         std::filesystem::create_directories(SavePath("Users") / "inside");
       },
       "the User file cannot be opened"},
      {"the file gone", [] { std::filesystem::remove(SavePath("Users")); }, "the User file is missing"},
      // The player's own wish: the copy's rename would put a writable file in its place.
      {"the file made read-only",
       [] { std::filesystem::permissions(SavePath("Users"), std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::group_read |
                                                                std::filesystem::perms::others_read); },
       "the User file is marked read-only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"Users", "Users_Temp"}) std::filesystem::remove_all(SavePath(name));
    Start();
    MakeUsersFile();
    c.damage();
    const std::string before = FileText("Users");
    std::filesystem::remove(SavePath("Errors.txt"));
    RoutineFrame::Member(User(0), Name) = "Changed";
    const bool saved = f.Call(User_Save).Truthy();
    if (c.reason == nullptr) {
      // Any value but "true" reads as not read-only, and the save goes through.
      EXPECT_TRUE(saved);
      EXPECT_NE(UserData("Users").find("Changed"), std::string::npos);
      TearDown();
      continue;
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(FileText("Users"), before);
    if (std::string(c.what) != "a folder in the way of the copy") { EXPECT_FALSE(Exists("Users_Temp")); }
    const std::string errors = FileText("Errors.txt");
    EXPECT_EQ(errors.rfind(std::string("The game could not be saved: ") + c.reason, 0), 0u) << errors;
    // Where the last good save is, and what the player can do to save again.
    const std::string folder = SavePath("Users").parent_path().string() + "/";
    const bool fileThere = std::filesystem::is_regular_file(SavePath("Users"));
    EXPECT_NE(errors.find(fileThere ? "The last good save stays in " + folder + "Users."
                                    : "Nothing in " + folder + " was changed."),
              std::string::npos)
        << errors;
    EXPECT_TRUE(errors.find("To save again") != std::string::npos || errors.find("makes a new one") != std::string::npos)
        << errors;
    // The same trouble again is not told again; once a save works, a new failure is.
    f.Call(User_Save);
    EXPECT_EQ(FileText("Errors.txt"), errors);
    TearDown();
  }
}

// A disk that fills up while the archive is written: the copy of the old file still fits, the
// new entry does not. The write is refused (a limit on the file size stands in for the full disk,
// in a child process), and the old file stays.
TEST_F(UserRecords, ASaveOnAFullDiskIsReportedAndTheOldFileStays) {
  Start();
  MakeUsersFile();
  const std::string before = FileText("Users");
  // A name that does not compress: the new entry is larger than the old file.
  std::string name;
  for (uint32_t x = 1; name.size() < 4096; x = x * 1103515245u + 12345u) name += char('a' + (x >> 16) % 26);
  RoutineFrame::Member(User(0), Name) = name.c_str();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{rlim_t(before.size() + 64), rlim_t(before.size() + 64)};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(f.Call(User_Save).Truthy() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save answered that it worked";
  EXPECT_EQ(FileText("Users"), before);
  EXPECT_FALSE(Exists("Users_Temp"));
  EXPECT_EQ(FileText("Errors.txt").rfind("The game could not be saved: the user data in the copy cannot be written", 0),
            0u)
      << FileText("Errors.txt");
}

// A save folder the player may not write to (root writes anywhere, so the save runs as an
// unprivileged user).
TEST_F(UserRecords, ASaveIntoAReadOnlyFolderIsReportedAndTheOldFileStays) {
  Start();
  MakeUsersFile();
  const std::string before = FileText("Users");
  const std::filesystem::path folder = SavePath("Users").parent_path();
  bw::test::OpenUpTo(home_.Path());
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  // The file itself the player may write, as his own file: only the folder stands in the way.
  ASSERT_EQ(chmod(SavePath("Users").c_str(), 0666), 0);
  RoutineFrame::Member(User(0), Name) = "Changed";
  // Errors.txt cannot be written there either; the trouble the save told is read in the child.
  const int status = bw::test::RunUnprivileged([&] {
    if (f.Call(User_Save).Truthy()) return 1;
    const std::string told = "the game may not write in the folder " + folder.string();
    return RoutineFrame::Global(User_SaveFailure) == Value(told.c_str()) ? 0 : 2;
  });
  ASSERT_NE(status, bw::test::kNoUnprivilegedUser);
  EXPECT_EQ(status, 0) << "1: the save answered that it worked; 2: it told another trouble";
  EXPECT_EQ(FileText("Users"), before);
}

// The row of a test that could not be set up here: the system gives no mount of its own.
constexpr int kCannotBeMadeHere = 77;

// `row`'s answer, with the process's consoles, where the player's box is written when no window
// shows it, going to the file `console` (in a child process: they stay so).
int WithConsolesIn(const std::string& console, const std::function<int()>& row) {
  const int fd = open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
  }
  const int answer = row();
  std::fflush(nullptr);
  return answer;
}

// Runs `row` in a child process, so that what it changes (the environment, its mounts) stays
// there, its consoles going to the file `console`. The child's answer; -1 when it died.
int InChild(const std::function<int()>& row, const std::string& console) {
  const pid_t child = fork();
  if (child == 0) _exit(WithConsolesIn(console, row));
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// A mount of the child's own over `folder` (a file system of `type`, or with no type the folder
// itself bound there); false when the system allows none.
bool OwnMount(const std::string& folder, const char* type, unsigned long flags, const char* options) {
  if (unshare(CLONE_NEWNS) != 0) return false;
  // Nothing mounted here reaches the parent's mounts.
  if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount(type != nullptr ? type : folder.c_str(), folder.c_str(), type, flags, options) == 0;
}

// A disk of the child's own, full to its last block, in the place of the save folder: with the
// Users file it held (`withFile`), or none.
bool FullDisk(const std::string& folder, bool withFile) {
  std::ifstream in(folder + "/Users", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  if (!OwnMount(folder, "tmpfs", 0, "size=256k")) return false;
  if (withFile) std::ofstream(folder + "/Users", std::ios::binary) << bytes.str();
  std::ofstream filler(folder + "/filler", std::ios::binary);
  const std::string block(4096, 'x');
  for (int i = 0; i < 1024 && filler.write(block.data(), std::streamsize(block.size())); ++i) filler.flush();
  return true;
}

// Each cause of a failed save is told as what it is, with the folder it is in: no save folder at
// all, a file in its place (or in the place of a folder above it), a folder the game may not write
// in, a file system mounted read-only (where the file itself may be written: mode 644), a full
// disk, and the file the player made read-only. Nothing is written, and the file stays.
TEST_F(UserRecords, ASaveErrorNamesTheRealFolderAndTheRealCause) {
  Start();  // the save folder is known once the game is loaded
  const std::string folder = SavePath("Users").parent_path().string();
  TearDown();
  // Beside the save folder, where the unprivileged row may write too.
  const std::string console = (home_.Path() / "console").string();
  const std::string notAFolder = (home_.Path() / "plain").string();
  struct Row {
    const char* what;
    std::function<bool()> prepare;  // in the child, before the save; false: the row cannot be made here
    std::string reason;
    std::string where;  // the words that tell where the last good save is
    bool unprivileged = false;
  } rows[] = {
      {"no HOME and no XDG_DATA_HOME",
       [&] {
         for (const char* v : {"HOME", "XDG_DATA_HOME", "LOCALAPPDATA"}) unsetenv(v);
         const std::string game = std::filesystem::path(folder).filename().string();
         Io_FileSandboxSetGame(game, Io_FileSandboxLaunchFolder() + "data.win", false);
         return true;
       },
       "there is no save folder, as neither XDG_DATA_HOME nor HOME is set", "Nothing was written."},
      {"a file in the save folder's place",
       [&] {
         std::filesystem::remove_all(folder);
         std::ofstream(folder) << "a file";
         return true;
       },
       "a file stands where the save folder should be, " + folder, "Nothing in " + folder + "/ was changed."},
      {"a file in the place of a folder above it",
       [&] {
         std::ofstream(notAFolder) << "a file";
         setenv("XDG_DATA_HOME", notAFolder.c_str(), 1);
         const std::string game = std::filesystem::path(folder).filename().string();
         Io_FileSandboxSetGame(game, Io_FileSandboxLaunchFolder() + "data.win", false);
         return true;
       },
       "a file stands where the save folder should be, " + notAFolder, "was changed."},
      {"a folder the game may not write in", [&] { return true; }, "the game may not write in the folder " + folder,
       "The last good save stays in " + folder + "/Users.", true},
      {"a read-only file system", [&] { return OwnMount(folder, nullptr, MS_BIND, nullptr) &&
                                               mount("none", folder.c_str(), nullptr,
                                                     MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0; },
       "the save folder is on a file system that is read-only, " + folder,
       "The last good save stays in " + folder + "/Users."},
      {"a full disk", [&] { return FullDisk(folder, true); }, "the disk that holds the save folder is full",
       "The last good save stays in " + folder + "/Users."},
      {"a full disk where the first file could not be made", [&] { return FullDisk(folder, false); },
       "the disk that holds the save folder is full", "Nothing in " + folder + "/ was changed."},
      {"the file made read-only",
       [&] { return chmod((folder + "/Users").c_str(), 0444) == 0; },
       "the User file is marked read-only", "The last good save stays in " + folder + "/Users."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const char* name : {"Users", "Users_Temp", "Errors.txt"}) std::filesystem::remove_all(SavePath(name));
    std::filesystem::remove_all(notAFolder);
    std::filesystem::create_directories(folder);
    Start();
    MakeUsersFile();
    const std::string before = FileText("Users");
    RoutineFrame::Member(User(0), Name) = "Changed";
    const auto save = [&] {
      if (!row.prepare()) return kCannotBeMadeHere;
      if (f.Call(User_Save).Truthy()) return 1;
      return RoutineFrame::Global(User_SaveFailure) == Value(row.reason.c_str()) ? 0 : 2;
    };
    int status;
    if (row.unprivileged) {
      bw::test::OpenUpTo(home_.Path());
      chmod(folder.c_str(), 0555);
      chmod((folder + "/Users").c_str(), 0666);
      status = bw::test::RunUnprivileged([&] { return WithConsolesIn(console, save); });
      chmod(folder.c_str(), 0755);
      ASSERT_NE(status, bw::test::kNoUnprivilegedUser);
    } else {
      status = InChild(save, console);
    }
    std::ifstream told(console);
    std::stringstream text;
    text << told.rdbuf();
    if (status == kCannotBeMadeHere) {
      std::printf("[ skipped row ] %s: this system gives the test no mount of its own\n", row.what);
    } else {
      EXPECT_EQ(status, 0) << "1: the save answered that it worked; 2: it told another cause\n" << text.str();
      EXPECT_NE(text.str().find("The game could not be saved: " + row.reason + ". "), std::string::npos) << text.str();
      EXPECT_NE(text.str().find(row.where), std::string::npos) << text.str();
      EXPECT_EQ(text.str().find(" \\ "), std::string::npos) << "no folder named as a lone separator";
    }
    std::filesystem::remove_all(notAFolder);
    if (std::filesystem::is_regular_file(folder)) std::filesystem::remove(folder);
    else EXPECT_EQ(FileText("Users"), before) << "the file stays as it was";
    std::filesystem::remove(console);
    TearDown();
  }
}

TEST_F(UserRecords, AFailedSaveLeavesTheFileAsItWasAndNoCopy) {
  Start();
  MakeUsersFile();
  f.Call(packlet_set_readonly, "Users", true, "UserData");
  const std::string before = FileText("Users");
  RoutineFrame::Member(User(0), Name) = "Changed";
  f.Call(User_Save);
  EXPECT_EQ(FileText("Users"), before);
  EXPECT_FALSE(Exists("Users_Temp"));
  // Without a Users file there is nothing to save into, and nothing is made.
  std::filesystem::remove(SavePath("Users"));
  f.Call(User_Save);
  EXPECT_FALSE(Exists("Users"));
  EXPECT_FALSE(Exists("Users_Temp"));
}

TEST_F(UserRecords, StartUpTakesBackTheCopyOfASaveCutOffBeforeItsRename) {
  // The copy an interrupted save left: a complete archive, a damaged one, or one beside the file.
  struct Case {
    const char* what;
    bool users;
    bool completeCopy;
    bool recovered;
  } cases[] = {{"complete copy alone", false, true, true},
               {"damaged copy alone", false, false, false},
               {"copy beside the file", true, true, false}};
  const std::string archive =
      "[?]\r\n?=\"Packlet by TORVANE\"\r\n0=\"UserData\"\r\n[UserData]\r\nindex=\"0\"\r\n"
      "data=\"eJzLSM3JyWcAAAhBAhU=\"\r\npath=\"\"\r\nreadonly=\"false\"\r\n";
  for (const Case& c : cases) {
    std::filesystem::remove(SavePath("Users"));
    if (c.users) WriteFile("Users", "old");
    WriteFile("Users_Temp", c.completeCopy ? archive : archive.substr(0, archive.size() - 40));
    Start();
    EXPECT_EQ(Exists("Users"), c.users || c.recovered) << c.what;
    if (c.recovered) { EXPECT_EQ(FileText("Users"), archive) << c.what; }
    if (c.users) { EXPECT_EQ(FileText("Users"), "old") << c.what; }
    TearDown();
  }
}

}  // namespace bw::game::users_test
