#pragma once
// What the benchmarks measured beside LOVE 11 share: the runner's device opened on a window the
// size of the peer's (hidden off screen, shown in a real one as the peer's is), unpaced as the
// peer runs (no vsync, no frame limiter), and a LOVE kit run in the same benchmark whose frame
// time is read from its output.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_process.h"
#include "platform/desktop_bus.h"
#include "platform/gl_device.h"
#include "platform/gl_driver_settings.h"
#include "platform/heap_reuse.h"
#include "platform/sdl_window.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/main/main_loop.h"

namespace bw::love_peer {

inline bool OpenDevice(int32_t width, int32_t height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  host::KeepFreedHeapMemory();  // as the runner's start-up does
  if (!Window_Exists()) {
    PlatformWindowSpec spec;
    spec.width = width;
    spec.height = height;
    // In a real window the peer's is shown: so is ours, or its frames would be presented to
    // an unmapped window, which the X server clips to nothing.
    spec.hidden = std::string(std::getenv("SDL_VIDEODRIVER")) != "x11";
    if (!PlatformWindow_Open(spec, nullptr)) return false;
  } else {
    PlatformWindow_SetClientSize(width, height);
  }
  if (!Graphics_DeviceExists()) GR_D3D_Init(width, height, 0);  // no vsync
  Base_FrameTiming().frameLimiting = false;
  Graphics_DeviceSetTarget(0, 0, 0);
  Graphics_DeviceSetViewport(0, 0, width, height, 0, 1);
  Graphics_DeviceSetScissorRect(0, 0, width, height);
  GR_SetViewArea(0, 0, width, height, 0);
  return Graphics_DeviceExists();
}

// Mean milliseconds per frame that a benchmark program run by `command` prints, read from the
// first output line that `format` matches (an int, then the milliseconds as a double); -1 when
// it cannot run or prints none. With `error`, the first line holding ": error: " (a kit that
// failed, such as a font it could not open) is kept there, its line end removed. With `output`,
// every line the program printed is added there.
inline double CommandFrameMs(const std::string& command, const char* format, std::string* error = nullptr,
                             std::string* output = nullptr) {
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  char line[256];
  double ms = -1;
  while (std::fgets(line, sizeof line, p) != nullptr) {
    if (output != nullptr) *output += line;
    int count = 0;
    double frameMs = 0;
    if (ms < 0 && std::sscanf(line, format, &count, &frameMs) == 2) ms = frameMs;
    if (error != nullptr && error->empty() && std::strstr(line, ": error: ") != nullptr) {
      *error = line;
      while (!error->empty() && (error->back() == '\n' || error->back() == '\r')) error->pop_back();
    }
  }
  pclose(p);
  return ms;
}

// The settings the runtime chose for itself (GlDriver_ChosenSettings, DesktopBus_ChosenSettings),
// each name once: a peer runs without them, with the driver's and the desktop's defaults as a
// player's would, and a runner started from a benchmark chooses for itself.
inline std::vector<std::string> ChosenEnvironmentSettings() {
  std::vector<std::string> names;
  std::istringstream chosen(std::string(host::GlDriver_ChosenSettings()) + " " + host::DesktopBus_ChosenSettings());
  for (std::string name; chosen >> name;) names.push_back(name);
  return names;
}

// Mean milliseconds per frame of LOVE running the kit folder with the environment settings
// ("NAME=value ..."), as CommandFrameMs reads it. -1 when LOVE cannot run or BW_BENCH_PEER=none
// times the runner alone.
// A kit folder without its main.lua is not run: LOVE would wait on its no-game screen for good.
// Whether the run times the peers beside the runner (BW_BENCH_PEER=none times the runner alone).
inline bool PeerWanted() {
  const char* peer = std::getenv("BW_BENCH_PEER");
  return peer == nullptr || std::string(peer) != "none";
}

inline double KitFrameMs(const std::string& kit, const std::string& settings, const char* format,
                         std::string* error = nullptr, std::string* output = nullptr) {
  if (!PeerWanted()) return -1;
  if (FILE* main = std::fopen((kit + "/main.lua").c_str(), "r")) {
    std::fclose(main);
  } else {
    if (error != nullptr && error->empty()) *error = "no LOVE kit at " + kit;
    return -1;
  }
  // The peer draws on the video driver this run draws with, so that a run in a real window
  // (SDL_VIDEODRIVER=x11) times both sides presenting to one; off screen by default. A driver
  // that is set reaches the peer through the environment it inherits, never through the
  // command's text.
  const bool driverSet = std::getenv("SDL_VIDEODRIVER") != nullptr;
  std::string unset;
  for (const std::string& name : ChosenEnvironmentSettings()) unset += " -u " + name;
  return CommandFrameMs(std::string(unset.empty() ? "" : "env" + unset + " ") + (driverSet ? "" : "SDL_VIDEODRIVER=offscreen ") +
                            settings + " love " + kit + " 2>/dev/null",
                        format, error, output);
}

// LOVE's frame time on the shared bunnymark kit (BW_LOVE_BUNNYMARK names another folder): n
// moving 32 x 32 sprites, `frames` measured frames.
inline double BunnymarkFrameMs(int32_t n, int32_t frames) {
  const char* kit = std::getenv("BW_LOVE_BUNNYMARK");
  return KitFrameMs(kit != nullptr ? kit : "/work/shared/anchors/love-bunnymark",
                    "BUNNIES=" + std::to_string(n) + " FRAMES=" + std::to_string(frames),
                    "love bunnymark: %d sprites, %lf ms/frame");
}

// Mean milliseconds per frame of the runner over `frames` frames after `warmup` unmeasured ones:
// each frame begun, cleared to opaque black, drawn by `draw` and presented, the device's queued
// work finished at both ends of the measured stretch.
template <class Draw>
double TimedFrames(int32_t warmup, int32_t frames, Draw&& draw) {
  std::chrono::steady_clock::time_point t0;
  for (int32_t frame = 0; frame < warmup + frames; ++frame) {
    if (frame == warmup) {
      GlDevice_Finish();
      t0 = std::chrono::steady_clock::now();
    }
    GR_BeginFrame();
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    draw();
    GR_EndFrame(true);
  }
  GlDevice_Finish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / frames;
}

// The milliseconds of each of `frames` frames after `warmup` unmeasured ones, each timed from its
// start to after its present, as the peer's floor kit (bench/love/quad) times its own: begun,
// cleared to opaque black, drawn by `draw` and presented.
template <class Draw>
std::vector<double> EachFrameMs(int32_t warmup, int32_t frames, Draw&& draw) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(std::max(frames, 0)));
  for (int32_t frame = 0; frame < warmup + frames; ++frame) {
    const auto t0 = std::chrono::steady_clock::now();
    GR_BeginFrame();
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    draw();
    GR_EndFrame(true);
    if (frame >= warmup) times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return times;
}

// The machine may be shared: the peer and the runner alternate for `rounds` rounds and each
// keeps its best time (a time of 0 or less is a run that failed). 1e30 where none succeeded.
template <class Peer, class Ours>
void BestOfRounds(int32_t rounds, Peer&& peer, Ours&& ours, double* oursMs, double* peerMs) {
  *oursMs = *peerMs = 1e30;
  for (int32_t round = 0; round < rounds; ++round) {
    const double l = peer();
    if (l > 0 && l < *peerMs) *peerMs = l;
    const double o = ours();
    if (o > 0 && o < *oursMs) *oursMs = o;
  }
}

// The counters of a figure beside the peer: both frame times, both rates of `unit` ("sprites",
// "glyphs"...) for `work` units a frame, and the ratio (the peer's time over ours). A peer time
// of 0 or less (or 1e30, never measured) means LOVE did not run: its rate is -1.
inline void ReportVersusPeer(benchmark::State& state, double work, const char* unit, double ours, double love) {
  const std::string u = unit;
  state.counters["runner_ms_per_frame"] = ours;
  state.counters["runner_" + u + "_per_ms"] = work / ours;
  if (love > 0 && love < 1e30) {
    state.counters["love_ms_per_frame"] = love;
    state.counters["love_" + u + "_per_ms"] = work / love;
    state.counters["ratio"] = love / ours;
  } else {
    state.counters["love_" + u + "_per_ms"] = -1;  // LOVE not installed or its run failed
  }
}

// A kit folder: the one the environment variable names, else bench/love/<name> beside the
// benchmarks. The compiler may name this file relative to the build folder, where the benchmark
// program is made: such a path is taken from the program's folder, not from wherever it is run.
inline std::string KitDir(const char* variable, const char* name) {
  if (const char* kit = std::getenv(variable)) return kit;
  std::string here = __FILE__;
  std::string dir = here.substr(0, here.find_last_of('/') + 1);
  if (dir.empty() || dir[0] != '/') {
    dir = bench_process::ProgramFolder() + "/" + dir;
  }
  return dir + "love/" + name;
}

}  // namespace bw::love_peer
