// The frames that start a game on the shipped program: New Game's Start (a new user's first game,
// level 0 built and the hero's sprites made) and Continue (a saved game brought back on its save
// level), played by recorded keys with every frame drawn. The figure is the worst frame's work
// from the menu the game is started from until three seconds into the dungeon, read from the
// frame figures ("-framefigures": a frame's work runs from the end of its wait to the end of
// its present), with its step and room, and the median frame of the same stretch beside it; and
// the most main-thread processor time one frame of the stretch took (the runner's own work,
// without what it waited for on the device's threads or on a busy machine).
//
// The recordings are made once by the walk (tests/support/game_walk.h) on a fixed seed and kept in
// the build folder (bench_start/). Continue's save home holds a user with a saved game on the save
// level after level 3 (the walk's development save). With SDL_VIDEODRIVER=x11 and DISPLAY set the
// game draws in a real window. Arg 0: Start; arg 1: Continue.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "bench/recorded_play.h"
#include "tests/support/game_walk.h"
#include "tests/support/run_switches.h"
#include "tests/support/temporary_save_home.h"
#include "tests/support/users_fixture.h"

namespace bw::start_frame_bench {

namespace fs = std::filesystem;
using namespace test::walk;
using recorded_play::Second;

constexpr uint32_t kSeed = 7;
constexpr int kSavedLevel = 3;
constexpr int kIdleSteps = 180;  // frames stood still in the dungeon at the end of a recording

struct Recording {
  std::string file;
  int steps = 0;
  int measureFrom = 0;  // the menu's step before the game is started
};

fs::path Folder() { return fs::path(bench_process::ProgramFolder()) / "bench_start"; }

// The save folder of a run: the options every driven run writes, and for Continue a user with a
// saved game.
bool PrepareHome(bool continuing, const fs::path& folder, std::string* error) {
  WriteOptions(folder);
  return !continuing || test::WriteUsersFixture(folder.string(), "BENCH", error, DevSaveJson(kSavedLevel));
}

bool MakeRecording(bool continuing, Recording* r, std::string* error) {
  fs::create_directories(Folder());
  test::NoRasterRun noRaster;
  test::UnpacedRun unpaced;
  test::TemporarySaveHome home;
  if (!PrepareHome(continuing, home.Path() / "Brasswick", error)) return false;
  test::PlaythroughOptions options = Walk::Options(kSeed, 20000);
  options.keepInput = r->file + ".part";
  Walk w(home.Path() / "walk.log", options);
  if (!w.Driver().Running()) return *error = w.Driver().Error(), false;
  int from = 0;
  Stages stages = {{"title", [&] { return PlayTitle(w); }}};
  if (continuing) {
    stages.push_back({"the saved user's menu", [&] {
                        from = w.State().step;
                        return w.PressUntil(kEnter, [](const test::GameState& s) { return InMenu(s, kSavedUserMenu); });
                      }});
    stages.push_back({"continued", [&] {
                        return w.PressUntil(kEnter, [](const test::GameState& s) { return InRoom(s, kDungeonRoom); }, 6,
                                            120) &&
                               w.WaitUntil(600, [](const test::GameState& s) { return OnLevel(s, kSavedLevel); });
                      }});
  } else {
    stages.push_back({"new user", [&] { return PlayNewUser(w); }});
    stages.push_back({"new game", [&] {
                        from = w.State().step;
                        return PlayNewGame(w);
                      }});
  }
  const std::string failure = PlayStages(w, stages);
  w.Driver().Finish(2000);
  if (!failure.empty()) return *error = "the walk stopped: " + failure, false;
  if (!recorded_play::AppendIdle(r->file + ".part", kIdleSteps)) return *error = "cannot write " + r->file, false;
  std::ofstream(r->file + ".from") << from << "\n";
  fs::rename(r->file + ".part", r->file);
  return true;
}

bool Recorded(bool continuing, Recording* r, std::string* error) {
  r->file = (Folder() / (std::string(continuing ? "continue" : "start") + "_seed" + std::to_string(kSeed) + ".raw")).string();
  if (!fs::exists(r->file) && !MakeRecording(continuing, r, error)) return false;
  std::ifstream(r->file + ".from") >> r->measureFrom;
  r->steps = recorded_play::StepsOf(r->file);
  if (r->measureFrom <= 0 || r->steps <= r->measureFrom) return *error = "no steps to measure in " + r->file, false;
  return true;
}

}  // namespace bw::start_frame_bench

static void BM_GameStartFrame(benchmark::State& state) {
  namespace d = bw::start_frame_bench;
  const bool continuing = state.range(0) == 1;
  d::Recording recording;
  std::string error;
  if (!d::Recorded(continuing, &recording, &error)) return state.SkipWithError(error.c_str());
  std::vector<double> worst, medians, cpuWorst;
  int64_t worstStep = 0;
  int worstRoom = -1;
  for (auto _ : state) {
    const std::vector<d::Second> seconds = bw::recorded_play::Play(
        recording.file, recording.steps, d::kSeed,
        [&](const d::fs::path& folder) { d::PrepareHome(continuing, folder, &error); }, &error);
    double most = -1, cpuMost = 0;
    std::vector<double> m;
    for (const d::Second& s : seconds) {
      if (s.maxStep < recording.measureFrom) continue;
      m.push_back(s.medianMs);
      cpuMost = std::max(cpuMost, s.cpuMaxMs);
      if (s.maxMs > most) most = s.maxMs, worstStep = s.maxStep, worstRoom = s.room;
    }
    if (most < 0) return state.SkipWithError(error.empty() ? "no second after the menu was figured" : error.c_str());
    worst.push_back(most);
    cpuWorst.push_back(cpuMost);
    medians.push_back(bw::bench_process::Median(m));
  }
  state.counters["worst_frame_ms"] = bw::bench_process::Median(worst);
  state.counters["worst_frame_cpu_ms"] = bw::bench_process::Median(cpuWorst);
  state.counters["worst_frame_step"] = double(worstStep);
  state.counters["worst_frame_room"] = worstRoom;
  state.counters["median_frame_ms"] = bw::bench_process::Median(medians);
}
BENCHMARK(BM_GameStartFrame)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
