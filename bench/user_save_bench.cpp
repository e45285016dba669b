// Saving the users: User_Save of five registered users, each with a saved game (a catalogue of 51
// item records and an inventory of six bags), into an archive that also holds the high scores;
// one pass is the JSON text, the copy of the file, the entry's zlib and base64 written into the
// copy and the rename over the old file. Beside it, in the same run, the same JSON text saved
// straight to a file with one buffer_save: what the archive and its copy cost on top. The
// counters give the sizes of the Users file and of the users' JSON. Limit: 100 ms a save.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/launch.h"
#include "runner/io/file_sandbox.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tests/support/game_data_variant.h"

namespace bw::game::user_save_bench {

BW_FUNCTION(User_Create);
BW_FUNCTION(User_SaveDataStruct);
BW_FUNCTION(User_Save);
BW_FUNCTION(EncodeDataToBuffer);
BW_FUNCTION(buffer_save);
BW_FUNCTION(buffer_delete);
BW_FUNCTION(buffer_create);
BW_FUNCTION(buffer_write);
BW_FUNCTION(packlet_create);
BW_FUNCTION(packlet_write);
BW_FUNCTION(array_create);
BW_FUNCTION(string_byte_length);
BW_FUNCTION(json_stringify);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Name);
BW_VAR(SaveData);
BW_VAR(ItemData);
BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(Owns);
BW_VAR(Amount);
BW_VAR(Type);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Locked);

class World {
 public:
  World() : home_(std::filesystem::temp_directory_path() / ("bw_user_save_bench_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(home_);
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    Main_RunnerFillRuntimeHooks();
    if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
    Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
    std::vector<std::string> constructors;
    std::string error;
    if (!bw::test::ReadGameConstructors(&constructors, &error)) std::abort();
    file_ = test::RoutineTableFile({"__Input", "__Packlet", "__FileTree", "__Users"}, nullptr, constructors, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    RoutineFrame f(nullptr, nullptr, "bench");
    Value users = f.Call(array_create, 0);
    for (int u = 0; u < 5; ++u) {
      Value user = f.New(User_Create);
      f.Member(user, Name) = ("Player" + std::to_string(u)).c_str();
      Value save = f.New(User_SaveDataStruct);
      f.Member(save, ItemData) = Catalogue(f);
      f.Member(save, Inventory) = InventoryRecord(f);
      f.Member(user, SaveData) = save;
      users.Set(u, user);
    }
    f.Global(Users) = users;
    f.Global(UserIndex) = 0;
    f.Call(packlet_create, "Users", "UserData");
    const Value scores = f.Call(buffer_create, 8, 1, 1);
    f.Call(buffer_write, scores, 11, "[5000,3000,100,0,0,0,0,0]");
    f.Call(packlet_write, "Users", scores, "AHS");
    f.Call(buffer_delete, scores);
  }
  ~World() {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  double UsersFileBytes() const { return double(std::filesystem::file_size(Io_ResolveSavePath("Users"))); }

 private:
  static Value Catalogue(RoutineFrame& f) {
    Value items = f.Call(array_create, 0);
    for (int c = 0; c < 51; ++c) {
      Value item = RoutineFrame::NewStruct();
      f.Member(item, Type) = c % 6;
      f.Member(item, Amount) = c * 3;
      items.Set(c, item);
    }
    return items;
  }
  static Value InventoryRecord(RoutineFrame& f) {
    Value inventory = RoutineFrame::NewStruct();
    Value bags = f.Call(array_create, 0);
    const int sizes[6] = {6, 3, 1, 3, 6, 15};
    for (int b = 0; b < 6; ++b) {
      Value bag = RoutineFrame::NewStruct();
      f.Member(bag, Owns) = true;
      Value slots = f.Call(array_create, 0);
      for (int s = 0; s < sizes[b]; ++s) {
        Value slot = RoutineFrame::NewStruct();
        f.Member(slot, ItemClass) = (b * 7 + s) % 51;
        f.Member(slot, ItemIndex) = s % 6;
        f.Member(slot, Amount) = s;
        f.Member(slot, Locked) = false;
        slots.Set(s, slot);
      }
      f.Member(bag, Slots) = slots;
      bags.Set(b, bag);
    }
    f.Member(inventory, Bags) = bags;
    Value states = f.Call(array_create, 0);
    for (int c = 0; c < 51; ++c) {
      Value state = RoutineFrame::NewStruct();
      f.Member(state, Owns) = f.Call(array_create, 6, false);
      f.Member(state, Amount) = f.Call(array_create, 6, 0);
      states.Set(c, state);
    }
    f.Member(inventory, ItemData) = states;
    return inventory;
  }

  std::filesystem::path home_;
  std::vector<uint8_t> file_;
};

void BM_UserSaveFiveUsersWithSavedGames(benchmark::State& state) {
  World world;
  RoutineFrame f(nullptr, nullptr, "bench");
  for (auto _ : state) f.Call(User_Save);
  state.counters["users_file_bytes"] = world.UsersFileBytes();
  state.counters["json_bytes"] = f.Call(string_byte_length, f.Call(json_stringify, f.Global(Users))).Real();
}
BENCHMARK(BM_UserSaveFiveUsersWithSavedGames)->Unit(benchmark::kMillisecond);

// The peer: the same users' JSON text saved to a file of its own in one write.
void BM_UsersJsonSavedStraight(benchmark::State& state) {
  World world;
  RoutineFrame f(nullptr, nullptr, "bench");
  for (auto _ : state) {
    const Value buffer = f.Call(EncodeDataToBuffer, f.Global(Users));
    f.Call(buffer_save, buffer, "UsersPlain");
    f.Call(buffer_delete, buffer);
  }
}
BENCHMARK(BM_UsersJsonSavedStraight)->Unit(benchmark::kMillisecond);

}  // namespace bw::game::user_save_bench
