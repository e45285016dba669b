// The profiler's cost per section: a guarded section with the profiler off and on, beside an empty
// loop and a bare clock reading in the same run.

#include <benchmark/benchmark.h>

#include "platform/monotonic_clock.h"
#include "runner/base/profiler.h"

namespace bw {
namespace {

// The work a section would enclose: kept opaque so the loop is not folded away.
inline void Work(int64_t& n) { benchmark::DoNotOptimize(++n); }

void StartProfiling(bool on) {
  Platform_InitClock();
  Profiler::Init(nullptr, 0);
  Profiler::SetActive(on);
  Profiler::BeginFrame();
}

}  // namespace
}  // namespace bw

static void BM_EmptyLoop(benchmark::State& state) {
  int64_t n = 0;
  for (auto _ : state) bw::Work(n);
}
BENCHMARK(BM_EmptyLoop);

static void BM_ClockRead(benchmark::State& state) {
  Platform_InitClock();
  for (auto _ : state) benchmark::DoNotOptimize(Platform_TimeMicroseconds());
}
BENCHMARK(BM_ClockRead);

static void BM_SectionProfilerOff(benchmark::State& state) {
  using bw::StartProfiling;
  using bw::Work;
  StartProfiling(false);
  int64_t n = 0;
  for (auto _ : state) {
    bw::ProfiledScope scope(bw::kProfileCode, 5);
    Work(n);
  }
  bw::Profiler::Shutdown();
}
BENCHMARK(BM_SectionProfilerOff);

// Nested the way a script calling a built-in is: one code section enclosing one built-in section.
static void BM_SectionPairProfilerOn(benchmark::State& state) {
  using bw::StartProfiling;
  using bw::Work;
  StartProfiling(true);
  int64_t n = 0;
  for (auto _ : state) {
    bw::ProfiledScope script(bw::kProfileCode, 5);
    bw::ProfiledScope builtin(bw::kProfileBuiltin, 17);
    Work(n);
  }
  bw::Profiler::EndFrame();
  bw::Profiler::Shutdown();
}
BENCHMARK(BM_SectionPairProfilerOn);

static void BM_SectionProfilerOn(benchmark::State& state) {
  using bw::StartProfiling;
  using bw::Work;
  StartProfiling(true);
  int64_t n = 0;
  for (auto _ : state) {
    bw::ProfiledScope scope(bw::kProfileCode, 5);
    Work(n);
  }
  bw::Profiler::EndFrame();
  bw::Profiler::Shutdown();
}
BENCHMARK(BM_SectionProfilerOn);
