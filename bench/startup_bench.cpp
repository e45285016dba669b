// Start-up, from exec to the first frame on screen: the sample game, the game's own data file,
// and LOVE running an empty game (bench/love/empty), interleaved in the same rounds; the game
// again up to the first frame of its title (the room its first room goes on to); and the game
// with a controller database of one very long line. Each program is started with
// bw_first_frame_exit preloaded, which ends it right after its first presented frame (or the one
// it is told), so its wall time and its processor time (user and system) stop there.
//
// The programs draw offscreen unless the benchmark is run with SDL_VIDEODRIVER set (x11, with
// DISPLAY naming an X server such as Xvfb): then each opens a real window there. Run under
// `taskset -c LIST`, every program it starts is pinned to the same cores as the others:
//   Xvfb :57 -screen 0 1600x900x24 &
//   DISPLAY=:57 SDL_VIDEODRIVER=x11 taskset -c 4-7 build/bw_bench --benchmark_filter=StartUpToFirst
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_process.h"
#include "bench/love_peer.h"

namespace bw::startup_bench {

// A run's wall and processor time, with its resident peak and the page faults it took: fresh
// pages are most of start-up's processor time on a virtual machine whose host backs them on first
// touch, so the bytes a program makes resident before its first frame are kept beside the times.
struct Timing {
  double wallMs = -1, cpuMs = -1;
  double residentMb = -1, faults = -1;
};

// Starts argv with the first-frame module preloaded, ending at the presented frame `exitAt` names
// (see first_frame_exit.cpp; empty: the first). Its standard output goes to `out` (-1: discarded).
pid_t StartPreloaded(const std::vector<std::string>& argv, const std::string& preload, const std::string& exitAt,
                     int out) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const std::vector<std::string> chosen = love_peer::ChosenEnvironmentSettings();
  const pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& name : chosen) unsetenv(name.c_str());
    setenv("LD_PRELOAD", preload.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // the caller's driver (a real window) when it names one
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!exitAt.empty()) setenv("BW_FIRST_FRAME_EXIT_AT", exitAt.c_str(), 1);
    if (out >= 0 ? dup2(out, 1) != 1 : std::freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

// Runs argv with the first-frame module preloaded and output discarded; a failed start or an
// exit code other than 0 gives a negative wall time.
Timing RunToFirstFrame(const std::vector<std::string>& argv, const std::string& preload,
                       const std::string& exitAt = "") {
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = StartPreloaded(argv, preload, exitAt, -1);
  Timing t;
  if (pid < 0) return t;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return t;
  const auto t1 = std::chrono::steady_clock::now();
  auto ms = [](const timeval& v) { return v.tv_sec * 1000.0 + v.tv_usec / 1000.0; };
  t.cpuMs = ms(use.ru_utime) + ms(use.ru_stime);
  t.residentMb = double(use.ru_maxrss) / 1024;  // kilobytes
  t.faults = double(use.ru_minflt + use.ru_majflt);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
    t.wallMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
  return t;
}

// The number of the first presented frame of the room the game's first room goes on to, found
// from the runner's state lines ("-statelines room") with each presented frame marked after the
// line of its step; 0 when the game does not get there within 30 seconds. Not timed.
long TitleFrameNumber(std::vector<std::string> argv, const std::string& preload) {
  argv.insert(argv.end(), {"-statelines", "room"});
  int fds[2];
  if (pipe(fds) != 0) return 0;
  const pid_t pid = StartPreloaded(argv, preload, "mark", fds[1]);
  close(fds[1]);
  std::string text, firstRoom, room;
  long found = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (found == 0 && pid > 0 && std::chrono::steady_clock::now() < end) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    char buf[4096];
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, size_t(n));
    for (size_t eol; found == 0 && (eol = text.find('\n')) != std::string::npos; text.erase(0, eol + 1)) {
      const std::string line = text.substr(0, eol);
      if (const size_t at = line.find(" room="); line.rfind("state ", 0) == 0 && at != std::string::npos) {
        room = line.substr(at + 6, line.find(' ', at + 6) - (at + 6));
        if (firstRoom.empty()) firstRoom = room;
      } else if (line.rfind("swap ", 0) == 0 && !firstRoom.empty() && room != firstRoom) {
        found = std::strtol(line.c_str() + 5, nullptr, 10);
      }
    }
  }
  close(fds[0]);
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return found;
}

}  // namespace bw::startup_bench

static void BM_StartUpToFirstFrame(benchmark::State& state) {
  namespace s = bw::startup_bench;
  const std::string dir = bw::bench_process::ProgramFolder();
  const std::string preload = dir + "/libbw_first_frame_exit.so";
  const std::vector<std::string> sample = {dir + "/brasswick_sample", "-game", dir + "/sample/data.win"};
  const std::vector<std::string> game = {dir + "/brasswick", "-game", dir + "/data.win"};
  const std::vector<std::string> peer = {"love", bw::love_peer::KitDir("BW_LOVE_EMPTY", "empty")};
  // LOVE given a folder that holds no game shows its own screen and reaches a first frame all the
  // same: a peer that is not the empty game is refused, not timed (a copy of the program away from
  // its build folder finds no kit beside it unless BW_LOVE_EMPTY names one).
  if (!std::filesystem::exists(peer[1] + "/main.lua")) {
    state.SkipWithError(("no empty game for LOVE at " + peer[1] + " (BW_LOVE_EMPTY names one)").c_str());
    return;
  }
  const long titleFrame = s::TitleFrameNumber(game, preload);
  if (titleFrame <= 0) {
    state.SkipWithError("brasswick did not reach its title");
    return;
  }
  std::vector<double> wall[4], cpu[4], resident[4], faults[4];
  for (auto _ : state) {
    const s::Timing t[4] = {s::RunToFirstFrame(peer, preload), s::RunToFirstFrame(sample, preload),
                            s::RunToFirstFrame(game, preload),
                            s::RunToFirstFrame(game, preload, std::to_string(titleFrame))};
    for (int i = 0; i < 4; ++i) {
      if (t[i].wallMs < 0) {
        state.SkipWithError(i == 0 ? "love did not reach its first frame"
                                   : "brasswick_sample or brasswick did not reach its first frame or title");
        return;
      }
      wall[i].push_back(t[i].wallMs);
      cpu[i].push_back(t[i].cpuMs);
      resident[i].push_back(t[i].residentMb);
      faults[i].push_back(t[i].faults);
    }
  }
  std::vector<double> sampleRatio, gameRatio, titleRatio;
  for (size_t r = 0; r < wall[0].size(); ++r) {
    sampleRatio.push_back(wall[1][r] / wall[0][r]);
    gameRatio.push_back(wall[2][r] / wall[0][r]);
    titleRatio.push_back(wall[3][r] / wall[0][r]);
  }
  state.counters["love_ms"] = bw::bench_process::Median(wall[0]);
  state.counters["sample_ms"] = bw::bench_process::Median(wall[1]);
  state.counters["game_ms"] = bw::bench_process::Median(wall[2]);
  state.counters["love_cpu_ms"] = bw::bench_process::Median(cpu[0]);
  state.counters["sample_cpu_ms"] = bw::bench_process::Median(cpu[1]);
  state.counters["game_cpu_ms"] = bw::bench_process::Median(cpu[2]);
  state.counters["title_ms"] = bw::bench_process::Median(wall[3]);
  state.counters["title_cpu_ms"] = bw::bench_process::Median(cpu[3]);
  state.counters["title_frame"] = double(titleFrame);
  state.counters["love_resident_mb"] = bw::bench_process::Median(resident[0]);
  state.counters["title_resident_mb"] = bw::bench_process::Median(resident[3]);
  state.counters["love_faults"] = bw::bench_process::Median(faults[0]);
  state.counters["title_faults"] = bw::bench_process::Median(faults[3]);
  state.counters["sample_over_love"] = bw::bench_process::Median(sampleRatio);
  state.counters["game_over_love"] = bw::bench_process::Median(gameRatio);
  state.counters["title_over_love"] = bw::bench_process::Median(titleRatio);
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(12)->Unit(benchmark::kSecond);

// The game's start-up to its first frame with a controller database of one line of the argument's
// megabytes in its data folder (0: none), as a damaged or hostile file would be: the time grows
// with the line's length, not its square. The game runs from a copy of its folder, so the build's
// own data folder is never touched.
static void BM_StartUpWithOneLongDatabaseLine(benchmark::State& state) {
  namespace s = bw::startup_bench;
  namespace fs = std::filesystem;
  const std::string dir = bw::bench_process::ProgramFolder();
  char tmpl[] = "/tmp/bw_long_database_XXXXXX";
  const fs::path folder = mkdtemp(tmpl);
  for (const char* file : {"data.win", "audiogroup1.dat", "audiogroup2.dat"}) fs::copy_file(dir + "/" + file, folder / file);
  fs::copy(dir + "/data", folder / "data", fs::copy_options::recursive);
  fs::create_directories(folder / "data" / "controller_db");
  const size_t bytes = static_cast<size_t>(state.range(0)) << 20;
  if (bytes > 0) {
    // One definition whose fields never end: a GUID, a name and bindings up to the size, no line break.
    std::string line = "03000000341200007856000000000000,Long Pad";
    for (int i = 0; line.size() < bytes; ++i) line += ",a:b" + std::to_string(i);
    line.resize(bytes);
    std::ofstream(folder / "data" / "controller_db" / "sdl2.txt", std::ios::binary) << line;
  }
  const std::vector<std::string> game = {dir + "/brasswick", "-game", (folder / "data.win").string()};
  std::vector<double> wall;
  for (auto _ : state) {
    const s::Timing t = s::RunToFirstFrame(game, dir + "/libbw_first_frame_exit.so");
    if (t.wallMs < 0) {
      state.SkipWithError("brasswick did not reach its first frame");
      break;
    }
    wall.push_back(t.wallMs);
    state.SetIterationTime(t.wallMs / 1000);
  }
  state.counters["first_frame_ms"] = bw::bench_process::Median(wall);
  fs::remove_all(folder);
}
BENCHMARK(BM_StartUpWithOneLongDatabaseLine)->Arg(0)->Arg(8)->Arg(50)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
