// The special-object pass per room, its retries included, timed inside the game. The dungeon probe
// (-passtimes) builds a floor for a run of seeds on the spawn-places variant of the game's data
// (every room template has spawn places, some rooms of every floor plan ask for a treasure or a
// crystal) and times every call of Dungeon_Draw_SpecialObjs; a room's figure is all its calls
// together, as the level build makes them: when the pass answers false the room is built again and
// the pass runs once more. The counters are the median, 99th percentile and worst room, wall and
// main-thread CPU, against the limit of 5 ms a room, with the median floor build of the same runs
// beside them (the pass's share of a floor).
// The peer is the floor build of the dungeon benchmark (BM_LevelBuild, on the build's own data), in
// the same run:
//   bw_bench --benchmark_filter='BM_SpecialObjectPass|BM_LevelBuild'
// Run from the build folder (or with BW_BUILD_DIR set): the probe is the build's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_process.h"
#include "tests/support/game_data_variant.h"
#include "tests/support/process_runner.h"
#include "tests/support/spawn_places_variant.h"
#include "tests/support/temporary_save_home.h"

namespace bw::game::special_objects_bench {

namespace fs = std::filesystem;
using bw::bench_process::Quantile;

// The number after "key=" in a probe line; -1 when the line has none.
double Field(const std::string& line, const std::string& key) {
  const size_t at = line.find(" " + key + "=");
  return at == std::string::npos ? -1 : std::stod(line.substr(at + key.size() + 2));
}

void BM_SpecialObjectPass(benchmark::State& state) {
  constexpr int kBuilds = 50;
  const int level = int(state.range(0));
  test::TemporarySaveHome home;
  const fs::path folder = fs::temp_directory_path() / ("bw_special_objects_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  std::string error;
  const std::string game = test::BuildGameDataVariant(R"({"header": {"roomOrder": [3]}})", folder.string(), &error);
  if (game.empty() || !test::WriteSpawnPlaces(folder / "data" / "data_r", &error) ||
      !test::WriteRequiredObjects(folder / "data" / "data_d", &error)) {
    state.SkipWithError(error.c_str());
    fs::remove_all(folder);
    return;
  }
  std::vector<double> ms, cpu, floors;
  int64_t calls = 0, retried = 0;
  int seed = 1;
  for (auto _ : state) {
    test::ProcessRunner r(test::BuildProgramPath("brasswick_dungeonprobe"),
                          {"-game", game, "-level", std::to_string(level), "-seed", std::to_string(seed), "-builds",
                           std::to_string(kBuilds), "-time", "-passtimes"});
    seed += kBuilds;
    if (r.Finish() != 0) {
      state.SkipWithError(("the probe failed:\n" + r.Output()).c_str());
      break;
    }
    std::istringstream in(r.Output());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("probe build ms ", 0) == 0) floors.push_back(std::stod(line.substr(15)));
      if (line.rfind("probe pass ", 0) != 0) continue;
      const int n = int(Field(line, "calls"));
      calls += n;
      retried += n > 1;
      ms.push_back(Field(line, "ms"));
      cpu.push_back(Field(line, "cpu"));
    }
  }
  fs::remove_all(folder);
  if (ms.empty()) {
    if (!state.error_occurred()) state.SkipWithError("the probe timed no pass");
    return;
  }
  state.counters["room_median_ms"] = Quantile(ms, 0.5);
  state.counters["room_p99_ms"] = Quantile(ms, 0.99);
  state.counters["room_worst_ms"] = Quantile(ms, 1.0);
  state.counters["room_cpu_median_ms"] = Quantile(cpu, 0.5);
  state.counters["room_cpu_p99_ms"] = Quantile(cpu, 0.99);
  state.counters["room_cpu_worst_ms"] = Quantile(cpu, 1.0);
  state.counters["limit_ms"] = 5;
  state.counters["rooms"] = double(ms.size());
  state.counters["calls_per_room"] = double(calls) / double(ms.size());
  state.counters["rooms_retried"] = double(retried);
  if (!floors.empty()) state.counters["floor_median_ms"] = Quantile(floors, 0.5);
}
BENCHMARK(BM_SpecialObjectPass)->ArgNames({"level"})->Arg(1)->Arg(3)->Arg(7)->Arg(12)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace bw::game::special_objects_bench
