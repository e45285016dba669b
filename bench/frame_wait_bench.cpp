// The precise wait between two frames (13 ms, the wait of a frame of about 3.7 ms at 60 frames a
// second, under the default 10 ms margin) beside the wait that spins its whole margin on the
// clock after the coarse sleep, in the same run, the rounds alternating: how late each wakes past
// its target (median and p99) and the processor time each takes. The ratios are the precise
// wait's over the spun one's; a frame's pace is kept when the lateness stays as small.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/bench_process.h"
#include "platform/monotonic_clock.h"
#include "runner/io/platform_support.h"
#include "runner/main/frame_figures.h"

namespace bw::frame_wait_bench {

constexpr int64_t kWaitMicros = 13000;
constexpr int kWaitsARound = 40, kRounds = 5;

// The peer: the coarse sleep to the margin, then the rest spun.
void SpunWait(int64_t micros) {
  const int64_t target = Platform_TimeMicroseconds() + micros;
  const int64_t coarse = micros - int64_t{Io_PlatformGetSleepMargin()} * 1000;
  if (coarse >= 1000) {
    timespec ts{0, static_cast<long>(coarse / 1000 * 1000000)};
    clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, nullptr);
  }
  while (Platform_TimeMicroseconds() < target) {
  }
}

struct Figures {
  std::vector<double> lateUs, cpuUs;
};

template <class Wait>
void Round(Wait wait, Figures* f) {
  for (int i = 0; i < kWaitsARound; ++i) {
    const int64_t cpu = Main_FrameFiguresThreadCpuMicros(), from = Platform_TimeMicroseconds();
    wait(kWaitMicros);
    const int64_t to = Platform_TimeMicroseconds();
    f->lateUs.push_back(static_cast<double>(to - from - kWaitMicros));
    f->cpuUs.push_back(static_cast<double>(Main_FrameFiguresThreadCpuMicros() - cpu));
  }
}

}  // namespace bw::frame_wait_bench

static void BM_PreciseFrameWait(benchmark::State& state) {
  namespace d = bw::frame_wait_bench;
  using bw::bench_process::Median;
  using bw::bench_process::Quantile;
  Platform_InitClock();
  bw::Io_PlatformSetSleepMargin(10);
  d::Figures precise, spun;
  for (auto _ : state) {
    for (int r = 0; r < d::kRounds; ++r) {
      d::Round([](int64_t us) { bw::Platform_SleepMicroseconds(us, true); }, &precise);
      d::Round(d::SpunWait, &spun);
    }
  }
  state.counters["late_median_us"] = Median(precise.lateUs);
  state.counters["late_p99_us"] = Quantile(precise.lateUs, 0.99);
  state.counters["cpu_median_us"] = Median(precise.cpuUs);
  state.counters["spun_late_median_us"] = Median(spun.lateUs);
  state.counters["spun_late_p99_us"] = Quantile(spun.lateUs, 0.99);
  state.counters["spun_cpu_median_us"] = Median(spun.cpuUs);
  state.counters["cpu_over_spun"] = Median(precise.cpuUs) / std::max(1.0, Median(spun.cpuUs));
  state.counters["spin_us_at_end"] = static_cast<double>(bw::Io_PlatformPreciseSpinMicros());
  state.counters["late_p99_over_spun"] = Quantile(precise.lateUs, 0.99) / std::max(1.0, Quantile(spun.lateUs, 0.99));
}
BENCHMARK(BM_PreciseFrameWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
