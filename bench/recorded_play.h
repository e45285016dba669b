#pragma once
// What the benchmarks that play the shipped program by recorded keys share: appending idle steps
// to a recording, the once-a-second lines of the frame figures ("-framefigures"), and a play of a
// recording with every frame drawn whose seconds are read back.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_process.h"
#include "runner/input/raw_input_file.h"
#include "tests/support/input_frames.h"
#include "tests/support/temporary_save_home.h"

namespace bw::recorded_play {

namespace fs = std::filesystem;

// Appends `count` records with nothing held.
inline bool AppendIdle(const std::string& file, int count) {
  test::InputStepEncoder encoder;
  std::ofstream out(file, std::ios::binary | std::ios::app);
  uint8_t record[kRawInputRecordSize];
  for (int i = 0; i < count && out; ++i) {
    encoder.Encode({}, 0, 0, record);
    out.write(reinterpret_cast<const char*>(record), sizeof record);
  }
  return bool(out);
}

// The records of a recording.
inline int StepsOf(const std::string& file) {
  std::error_code e;
  const auto bytes = fs::file_size(file, e);
  return e ? 0 : int(bytes / kRawInputRecordSize);
}

// One per-second line of the frame figures.
struct Second {
  double medianMs = 0, p99Ms = 0, maxMs = 0;
  int64_t maxStep = 0;
  int room = -1;
  double cpuMaxMs = 0;  // the most main-thread processor time of one frame
};

inline std::vector<Second> ReadFigures(const std::string& file) {
  std::vector<Second> seconds;
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);  // the column names
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    int64_t second = 0, frames = 0, median = 0, p99 = 0, max = 0, step = 0;
    int room = -1;
    if (!(words >> second >> frames >> median >> p99 >> max >> step >> room)) continue;
    int64_t skipped = 0, cpuMax = 0;
    for (int column = 0; column < 5; ++column) words >> skipped;  // the collector's and the memory's
    words >> cpuMax;
    seconds.push_back({median / 1000.0, p99 / 1000.0, max / 1000.0, step, room, cpuMax / 1000.0});
  }
  return seconds;
}

// One frame's line of the frame figures under BW_FRAME_EACH=1.
struct FrameWork {
  int64_t step = 0;
  int room = -1;
  double workMs = 0, cpuMs = 0;  // its work, and the main thread's processor time in it
};

inline std::vector<FrameWork> ReadFrames(const std::string& file) {
  std::vector<FrameWork> frames;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("# frame\t")) continue;
    std::istringstream words(line.substr(8));
    int64_t step = 0, work = 0, cpu = 0;
    int room = -1;
    if (words >> step >> room >> work >> cpu) frames.push_back({step, room, work / 1000.0, cpu / 1000.0});
  }
  return frames;
}

// Plays the recording (`steps` records) on the shipped program with its frames drawn and the
// seed given, in a save home that `prepare` fills first (the game's save folder handed to it),
// and gives every second of its frame figures. The recording ends standing still; the run is
// stopped once a second past its last step. `extraArgs` are added to the program's arguments.
// With `frames`, every frame is listed too (BW_FRAME_EACH) and kept there.
inline std::vector<Second> Play(const std::string& recording, int steps, uint32_t seed,
                                const std::function<void(const fs::path&)>& prepare, std::string* error,
                                const std::vector<std::string>& extraArgs = {},
                                std::vector<FrameWork>* frames = nullptr) {
  test::TemporarySaveHome home;
  prepare(home.Path() / "Brasswick");
  const std::string figures = (home.Path() / "figures.tsv").string();
  const std::string dir = bench_process::ProgramFolder();
  const std::string program = dir + "/brasswick", game = dir + "/data.win", seedText = std::to_string(seed);
  std::vector<std::string> args = {program,  "-game",      game,          "-playback",  recording,
                                   "-randomseed", seedText, "-framefigures", figures};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    unsetenv("BW_NO_RASTER");
    unsetenv("BW_UNPACED");
    if (frames != nullptr) setenv("BW_FRAME_EACH", "1", 1);
    else unsetenv("BW_FRAME_EACH");
    if (std::freopen("/dev/null", "w", stdout) == nullptr || std::freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return *error = "cannot start brasswick", std::vector<Second>{};
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(10);
  int status = 0;
  bool ended = false;
  while (std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (waitpid(pid, &status, WNOHANG) == pid) {
      ended = true;
      break;
    }
    const std::vector<Second> seconds = ReadFigures(figures);
    if (!seconds.empty() && seconds.back().maxStep >= steps) break;
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  std::vector<Second> seconds = ReadFigures(figures);
  if (frames != nullptr) *frames = ReadFrames(figures);
  if (seconds.empty()) *error = "the run wrote no frame figures (it ended: " + std::to_string(ended) + ")";
  return seconds;
}

}  // namespace bw::recorded_play
