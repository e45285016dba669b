// The dungeon's two start-up and floor-time costs:
// - loading the templates (the floor plans with the seven transformed variants of every plan, and
//   the room templates with their tables) beside the peer of only parsing the same two files: the
//   ratio is what laying out and copying add to the parse; the limit is 200 ms at start-up;
// - building a floor (Dungeon_InitLevel) over seeds, measured by the game itself in the dungeon
//   probe (the whole build: clearing, records, template picks, painting, doors, decoration), with
//   the median and the 99th percentile against the limit of 50 ms a floor.
// Run from the build folder (or with BW_BUILD_DIR set): the files are the build's data/ and the
// probe is the build's.

#include <benchmark/benchmark.h>
#include <json-c/json.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/json/json_convert.h"
#include "runner/base/launch.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/variable_names.h"
#include "tests/support/game_data_variant.h"
#include "tests/support/process_runner.h"
#include "tests/support/temporary_save_home.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::dungeon_build_bench {

namespace fs = std::filesystem;

using test::RunScript;

BW_VAR(Templates_Room);

fs::path BuildDir() {
  const char* dir = std::getenv("BW_BUILD_DIR");
  return dir != nullptr ? fs::path(dir) : fs::current_path();
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> g_file;

// The villagers the room template file places by name ("o" and the name, gid 209), each an object
// of the game's data file: the check of the hand-placed objects stops a load that names one the
// file lacks, as the shipped game's start would stop.
void NoteVillagers(json_object* o, std::vector<std::string>* names) {
  if (json_object_is_type(o, json_type_array)) {
    for (size_t i = 0; i < json_object_array_length(o); ++i) NoteVillagers(json_object_array_get_idx(o, i), names);
    return;
  }
  if (!json_object_is_type(o, json_type_object)) return;
  json_object *gid = nullptr, *name = nullptr, *type = nullptr;
  if (json_object_object_get_ex(o, "gid", &gid) && json_object_get_int(gid) == 209 &&
      json_object_object_get_ex(o, "name", &name) && json_object_is_type(name, json_type_string) &&
      !(json_object_object_get_ex(o, "type", &type) && std::string(json_object_get_string(type)) == "OldLady")) {
    const std::string object = std::string("o") + json_object_get_string(name);
    if (std::find(names->begin(), names->end(), object) == names->end()) names->push_back(object);
  }
  json_object_object_foreach(o, key, value) {
    (void)key;
    NoteVillagers(value, names);
  }
}

bool LoadGame(benchmark::State& state) {
  if (!g_file.empty()) return true;
  // The values come from the buckets, as in the game: without them every struct, map and array
  // would be a heap block of its own and the figure would be the heap's.
  MemoryManager::Init();
  Main_RunnerFillRuntimeHooks();
  if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
  Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
  std::vector<std::string> villagers;
  if (json_object* rooms = json_object_from_file((BuildDir() / "data" / "data_r").c_str())) {
    NoteVillagers(rooms, &villagers);
    json_object_put(rooms);
  }
  std::string error;
  g_file = test::RoutineTableFile({"__Dungeon", "__Rods"},
                                  [&villagers](datawin::Writer& w) {
                                    std::vector<datawin::ObjectRecord> objects(villagers.size());
                                    for (size_t i = 0; i < villagers.size(); ++i) objects[i].name = villagers[i];
                                    datawin::WriteObjectsChunk(w, objects);
                                  },
                                  {"Data_CreateStruct_DoorCoordinate", "__snap_deep_copy",
                                   "Dungeon_CreateStruct_Level", "Dungeon_CreateStruct_Room",
                                   "Dungeon_CreateStruct_Door"},
                                  &error);
  if (!error.empty() || !test::LoadRoutineTableFile(g_file)) {
    state.SkipWithError(("cannot load the routine table: " + error).c_str());
    return false;
  }
  RunScript("math_set_epsilon", {0.000001});
  RunScript("Data_InitGlobals");
  return true;
}

void BM_TemplateLoad(benchmark::State& state) {
  fs::current_path(BuildDir());
  if (!fs::exists("data/data_d") || !fs::exists("data/data_r")) {
    state.SkipWithError("no data/data_d or data/data_r: run from the build folder or set BW_BUILD_DIR");
    return;
  }
  if (!LoadGame(state)) return;
  for (auto _ : state) {
    // The last round's tables go first, untimed, as the game's start has none before it.
    state.PauseTiming();
    RoutineFrame::Global(Templates_Room) = Value();
    GC_CollectAll();
    state.ResumeTiming();
    RunScript("Dungeon_LoadTemplates");
    RunScript("RoomTemplates_Load");
    // A load that stopped at a fault in the file keeps no table: its time is no load's.
    if (RoutineFrame::Global(Templates_Room).Get().Kind() != KIND_ARRAY) {
      state.SkipWithError("the room templates did not load (see the fault reported)");
      return;
    }
  }
  state.counters["limit_ms"] = 200;
}
BENCHMARK(BM_TemplateLoad)->Unit(benchmark::kMillisecond);

// The peer: parsing the same two files, nothing else.
void BM_TemplateLoad_ParseOnlyPeer(benchmark::State& state) {
  const std::string plans = ReadFile(BuildDir() / "data" / "data_d"), rooms = ReadFile(BuildDir() / "data" / "data_r");
  if (plans.empty() || rooms.empty()) {
    state.SkipWithError("no data/data_d or data/data_r");
    return;
  }
  if (!LoadGame(state)) return;
  for (auto _ : state) {
    RValue a, b;
    a.flags = b.flags = 0;
    JSON_ParseText(&a, plans.c_str());
    JSON_ParseText(&b, rooms.c_str());
    Value::Adopt(a);
    Value::Adopt(b);
    state.PauseTiming();
    GC_CollectAll();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TemplateLoad_ParseOnlyPeer)->Unit(benchmark::kMillisecond);

// The software graphics device's threads for the probes started while it lives (a probe inherits
// the environment): none, the device rasterizing on the probe's thread, or one per core, as the
// device has them by default. The variable is restored after.
class DeviceThreads {
 public:
  explicit DeviceThreads(bool onePerCore) {
    const char* before = std::getenv("LP_NUM_THREADS");
    had_ = before != nullptr;
    if (had_) before_ = before;
    setenv("LP_NUM_THREADS", onePerCore ? std::to_string(std::max(1u, std::thread::hardware_concurrency())).c_str() : "0", 1);
  }
  ~DeviceThreads() {
    if (had_) setenv("LP_NUM_THREADS", before_.c_str(), 1);
    else unsetenv("LP_NUM_THREADS");
  }
  DeviceThreads(const DeviceThreads&) = delete;
  DeviceThreads& operator=(const DeviceThreads&) = delete;

 private:
  bool had_ = false;
  std::string before_;
};

// Floor builds timed inside the game: each iteration is one run of the probe building the floor
// for `kBuilds` seeds; the counters are the median and 99th percentile of one build over every run.
// The second argument is the software graphics device's threads: 0 none (it draws on the probe's
// thread), 1 one per core, its default. Each flush and read-back wakes the workers, and on a busy
// machine the build waits for them to be scheduled: the floor's own work is the first figure, the
// second is what a run on that device with its default pays on top (the peer, in the same run).
void BM_LevelBuild(benchmark::State& state) {
  constexpr int kBuilds = 50;
  const int level = int(state.range(0));
  const DeviceThreads threads(state.range(1) != 0);
  bw::test::TemporarySaveHome home;
  const fs::path folder = fs::temp_directory_path() / ("bw_dungeon_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::string error;
  const std::string game = bw::test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder.string(), &error);
  if (game.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<double> ms, cpu;
  for (auto _ : state) {
    bw::test::ProcessRunner r(bw::test::BuildProgramPath("brasswick_dungeonprobe"),
                          {"-game", game, "-level", std::to_string(level), "-seed", "1", "-builds",
                           std::to_string(kBuilds), "-time"});
    if (r.Finish() != 0) {
      state.SkipWithError("the probe failed");
      break;
    }
    std::istringstream in(r.Output());
    for (std::string line; std::getline(in, line);)
      if (line.rfind("probe build ms ", 0) == 0) {
        ms.push_back(std::stod(line.substr(15)));
        cpu.push_back(std::stod(line.substr(line.find(" cpu ") + 5)));
      }
  }
  fs::remove_all(folder);
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  std::sort(cpu.begin(), cpu.end());
  const size_t p99 = std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99));
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[p99];
  state.counters["cpu_median_ms"] = cpu[cpu.size() / 2];
  state.counters["cpu_p99_ms"] = cpu[p99];
  state.counters["limit_ms"] = 50;
  state.counters["builds"] = double(ms.size());
}
BENCHMARK(BM_LevelBuild)
    ->ArgNames({"level", "device_threads"})
    ->ArgsProduct({{1, 3, 7, 12}, {0, 1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace bw::game::dungeon_build_bench
