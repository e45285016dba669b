// Frame timing, measured: runs the real frame loop (offscreen window, clear and present) at a
// game speed and reports the mean frame period, its spread and the process's CPU use over the
// run. Nothing here asserts a time.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <sys/resource.h>
#include <vector>

#include "platform/sdl_window.h"
#include "runner/io/platform_support.h"
#include "runner/main/frame_steps.h"
#include "runner/main/main_loop.h"
#include "runner/base/scheduler_resolution.h"
#include "runner/base/frame_timing.h"

namespace {

int64_t CpuMicros() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000LL + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

bool OpenWindow() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!bw::Window_Exists() && !bw::Window_Create(640, 480, "frame bench", nullptr)) return false;
  // The frame clears and presents and runs its safe points; every other step is taken and does
  // nothing.
  bw::Main_FrameSetStandIn([](bw::FrameStep step) {
    switch (step) {
      case bw::FrameStep::kGraphicsBegin: bw::Window_Clear(0xff000000u); return true;
      case bw::FrameStep::kPresent: bw::Window_Present(0); return true;  // pacing comes from the frame wait alone
      case bw::FrameStep::kTimelinesRunning:
      case bw::FrameStep::kPausedWhileInactive:
      case bw::FrameStep::kSafePoint:
      case bw::FrameStep::kPurgeDestroyed: return false;
      default: return true;
    }
  });
  return true;
}

void BM_FramePacing(benchmark::State& state) {
  if (!OpenWindow()) {
    state.SkipWithError("no window");
    return;
  }
  Platform_InitClock();
  bw::SchedulerResolution_Set(bw::Base_SchedulerResolutionMinimumPeriod());
  bw::Base_FrameSetSpeed(static_cast<double>(state.range(0)));
  bw::Base_FrameTiming().frameLimiting = true;
  bw::Base_FrameTiming().timingMethod = 0;
  bw::Main_GameSetRunning(true);
  std::vector<double> periods;
  periods.reserve(1024);
  const int64_t cpuStart = CpuMicros();
  const int64_t wallStart = Platform_TimeMicroseconds();
  int64_t last = wallStart;
  for (auto _ : state) {
    bw::MainLoop_RunFrame();
    const int64_t now = Platform_TimeMicroseconds();
    periods.push_back(static_cast<double>(now - last) / 1000.0);
    last = now;
  }
  const double wall = static_cast<double>(Platform_TimeMicroseconds() - wallStart);
  const double cpu = static_cast<double>(CpuMicros() - cpuStart);
  double mean = 0;
  for (double p : periods) mean += p;
  mean /= static_cast<double>(periods.size());
  double var = 0;
  for (double p : periods) var += (p - mean) * (p - mean);
  state.counters["mean_ms"] = mean;
  state.counters["stddev_ms"] = std::sqrt(var / static_cast<double>(periods.size()));
  state.counters["cpu_pct"] = 100.0 * cpu / wall;
  bw::Main_GameSetRunning(false);
  bw::SchedulerResolution_Set(0);
}
BENCHMARK(BM_FramePacing)->Arg(60)->Arg(30)->Iterations(180)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame's own cost with nothing in its subsystems: no wait, clear and present.
void BM_FrameBody(benchmark::State& state) {
  if (!OpenWindow()) {
    state.SkipWithError("no window");
    return;
  }
  Platform_InitClock();
  bw::Base_FrameTiming().frameLimiting = false;
  bw::Main_GameSetRunning(true);
  for (auto _ : state) bw::MainLoop_RunFrame();
  bw::Main_GameSetRunning(false);
  bw::Base_FrameTiming().frameLimiting = true;
}
BENCHMARK(BM_FrameBody)->Unit(benchmark::kMicrosecond);

// The update and safe points alone (the hot path every frame takes).
void BM_UpdatePhases(benchmark::State& state) {
  for (auto _ : state) bw::MainLoop_Update();
}
BENCHMARK(BM_UpdatePhases);

}  // namespace
