// The whole runner process loading the large game data file (bench/data_bench.cpp writes it)
// against `cat` of the same file, in the same run and interleaved. The runner's start-up without
// the load is measured on the sample game in the same rounds, so the load is the difference. The
// sample program links less than the game's runner, which also starts on the sample's file: the
// load beside that start is the load alone, with nothing of the program's own start-up in it.
// Beside the wall times, the processor time (user and system) each command took: on a shared,
// loaded machine it moves far less than the wall time.
//
// The sample asks for a smaller window than the large file, and a larger window costs the
// runner's start more fresh pages (the window, the frame target) before any data is read. So
// the load alone is also measured against the game's runner on a one-room file with the large
// file's header and its first room: the difference is what reading the rest of the file costs.
//
// The runner's start (about 150 ms) swings by more than the load weighs, so one round's
// difference says little: each round takes every command's quickest of three runs, the figures
// are medians over many interleaved rounds, the large file
// and the one-room file swap places every other round so a drift of the machine's load falls on
// both alike, and the quartiles of the per-round ratio past the one room show how far a run's
// median can be trusted.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "tools/datawin/datawin_writer.h"

namespace bw::bench {
const std::string& LargeFile();
// The large file's header, and its first `count` rooms, as LargeFile writes them.
void WriteHeader(bw::datawin::Writer& w);
void WriteRooms(bw::datawin::Writer& w, size_t count);
}  // namespace bw::bench

namespace bw::data_load_process_bench {

// The large file's header and its first room alone.
const std::string& OneRoomFile() {
  static const std::string path = [] {
    bw::datawin::Writer w;
    bw::bench::WriteHeader(w);
    bw::bench::WriteRooms(w, 1);
    const std::string p = "/tmp/bw_data_load_one_room.win";
    w.WriteFile(p);
    return p;
  }();
  return path;
}

// User plus system time of the finished children so far, in milliseconds.
double ChildrenCpuMillis() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

// Wall time of a shell command in milliseconds, or a negative number when it failed; its
// processor time in *cpu.
double RunMillis(const std::string& command, double* cpu = nullptr) {
  const double c0 = ChildrenCpuMillis();
  const auto t0 = std::chrono::steady_clock::now();
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  const auto t1 = std::chrono::steady_clock::now();
  if (cpu != nullptr) *cpu = ChildrenCpuMillis() - c0;
  if (status != 0) return -1;
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// The quickest of three runs of a command, by wall time and (apart) by processor time: another
// program's work on a loaded machine only ever adds to a run, so the quickest of a few is the
// command's own cost most nearly. Every contender is run so, the peers as the runner.
double BestOfThreeMillis(const std::string& command, double* cpu) {
  double best = -1, bestCpu = 0;
  for (int k = 0; k < 3; ++k) {
    double c = 0;
    const double wall = RunMillis(command, &c);
    if (wall < 0) return -1;
    if (best < 0 || wall < best) best = wall;
    if (k == 0 || c < bestCpu) bestCpu = c;
  }
  *cpu = bestCpu;
  return best;
}

}  // namespace bw::data_load_process_bench

static void BM_LoadWholeProcessAgainstCat(benchmark::State& state) {
  namespace d = bw::data_load_process_bench;
  const std::string& file = bw::bench::LargeFile();
  const std::string dir = bw::bench_process::ProgramFolder();
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ";
  const std::string cat = "cat " + file;
  const std::string big = env + dir + "/brasswick -game " + file + " -headless";
  const std::string sample =
      env + dir + "/brasswick_sample -game " + dir + "/sample/data.win -headless";
  const std::string gameOnSample = env + dir + "/brasswick -game " + dir + "/sample/data.win -headless";
  const std::string gameOnOneRoom = env + dir + "/brasswick -game " + d::OneRoomFile() + " -headless";
  d::RunMillis(cat);  // every contender reads cached bytes
  std::vector<double> cats, loads, ratios, catCpus, loadCpus, aloneCpus, aloneCpuRatios,
      restCpus, restCpuRatios, rests, restRatios;
  bool oneRoomFirst = false;
  for (auto _ : state) {
    double cc = 0, bc = 0, sc = 0, gc = 0, oc = 0, b = 0, o = 0;
    const double c = d::BestOfThreeMillis(cat, &cc);
    if (oneRoomFirst) o = d::BestOfThreeMillis(gameOnOneRoom, &oc);
    b = d::BestOfThreeMillis(big, &bc);
    if (!oneRoomFirst) o = d::BestOfThreeMillis(gameOnOneRoom, &oc);
    oneRoomFirst = !oneRoomFirst;
    const double s = d::BestOfThreeMillis(sample, &sc);
    const double g = d::BestOfThreeMillis(gameOnSample, &gc);
    if (c < 0 || b < 0 || s < 0 || g < 0 || o < 0) {
      state.SkipWithError("cat, brasswick or brasswick_sample did not run");
      return;
    }
    cats.push_back(c);
    loads.push_back(b - s);
    ratios.push_back((b - s) / c);
    catCpus.push_back(cc);
    loadCpus.push_back(bc - sc);
    aloneCpus.push_back(bc - gc);
    aloneCpuRatios.push_back((bc - gc) / cc);
    restCpus.push_back(bc - oc);
    restCpuRatios.push_back((bc - oc) / cc);
    rests.push_back(b - o);
    restRatios.push_back((b - o) / c);
  }
  namespace p = bw::bench_process;
  state.counters["cat_ms"] = bw::bench_process::Median(cats);
  state.counters["load_ms"] = bw::bench_process::Median(loads);
  state.counters["load_over_cat"] = bw::bench_process::Median(ratios);
  state.counters["cat_cpu_ms"] = bw::bench_process::Median(catCpus);
  state.counters["load_cpu_ms"] = bw::bench_process::Median(loadCpus);
  state.counters["load_alone_cpu_ms"] = bw::bench_process::Median(aloneCpus);
  state.counters["load_alone_cpu_over_cat"] = bw::bench_process::Median(aloneCpuRatios);
  state.counters["load_past_one_room_cpu_ms"] = bw::bench_process::Median(restCpus);
  state.counters["load_past_one_room_cpu_over_cat"] = bw::bench_process::Median(restCpuRatios);
  state.counters["load_past_one_room_cpu_over_cat_q1"] = p::Quantile(restCpuRatios, 0.25);
  state.counters["load_past_one_room_cpu_over_cat_q3"] = p::Quantile(restCpuRatios, 0.75);
  state.counters["load_past_one_room_ms"] = p::Median(rests);
  state.counters["load_past_one_room_over_cat"] = p::Median(restRatios);
  state.counters["load_past_one_room_over_cat_q1"] = p::Quantile(restRatios, 0.25);
  state.counters["load_past_one_room_over_cat_q3"] = p::Quantile(restRatios, 0.75);
}
BENCHMARK(BM_LoadWholeProcessAgainstCat)->Iterations(21)->Unit(benchmark::kSecond);
