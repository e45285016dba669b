// The per-step time-source phase: ticking a tree of many sources (the frame-start credit of the
// roots, then the phase's tick and fire walks), with none due and with every source firing.

#include <benchmark/benchmark.h>

#include "runner/main/main_loop.h"
#include "runner/base/time_source.h"
#include "runner/value/heap/object_container.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/struct_making.h"

namespace bw {
namespace {

RValue& Noop(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

// A method callback, as scripts usually give them (held through a collector proxy).
RValue Callback() {
  if (g_globalObjectContainer == nullptr) g_globalObjectContainer = new GCObjectContainer();
  RValue v;
  v.flags = 0;
  RValue_InitMethod(&v, Noop, nullptr);
  return v;
}

// Half the sources under the global root, half under the game root, in groups of eight
// children so the walk recurses.
void BuildTree(int64_t count, double period) {
  Base_TimeSourcesShutdown();
  Base_TimeSourcesInit();
  const RValue cb = Callback();
  int32_t parent = -1;
  for (int64_t i = 0; i < count; ++i) {
    const int32_t root = (i & 1) != 0 ? TIME_SOURCE_GAME : TIME_SOURCE_GLOBAL;
    const int32_t under = (i % 8 == 0 || parent < 0) ? root : parent;
    const int32_t id = TimeSource_Create(under, period, TS_UNITS_FRAMES, &cb, nullptr, -1, 1);
    if (i % 8 == 0) parent = id;
    TimeSource_Start(id);
  }
  Base_FrameTiming().time.delta = 16667;
}

}  // namespace
}  // namespace bw

static void BM_TimeSourceTick(benchmark::State& state) {
  bw::BuildTree(state.range(0), 1e12);
  for (auto _ : state) {
    bw::Base_TimeSourceTickRoots();
    bw::EventPhase_TimeSources();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  bw::Base_TimeSourcesShutdown();
}
BENCHMARK(BM_TimeSourceTick)->Arg(100)->Arg(1000)->Arg(10000);

static void BM_TimeSourceTickAllFiring(benchmark::State& state) {
  bw::BuildTree(state.range(0), 1);
  for (auto _ : state) {
    bw::Base_TimeSourceTickRoots();
    bw::EventPhase_TimeSources();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  bw::Base_TimeSourcesShutdown();
}
BENCHMARK(BM_TimeSourceTickAllFiring)->Arg(1000);
