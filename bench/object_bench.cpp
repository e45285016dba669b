// Struct members by variable id, struct creation and drop, and the collector's per-frame pause
// with a million live objects.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_pass_trace.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_object.h"

namespace bw::object_bench {

VxObjectBase* NewStruct() { return VxObjectBase_AllocPooled(0, KIND_UNSET, 0); }

void StoreObject(VxObjectBase* container, int32_t id, VxObjectBase* value) {
  RValue* slot = container->GetVarSlotForWrite(id);
  slot->obj = value;
  slot->flags = 0;
  slot->kind = KIND_OBJECT;
  Value_GCWriteBarrierMember(container, id, slot, value);
}

// Variable ids as compiled code sees them: user variables from 100000 up.
constexpr int32_t kFirstId = 100000;
constexpr int kMembers = 8;

void BM_StructMemberReadById(benchmark::State& state) {
  VxObjectBase* s = NewStruct();
  for (int i = 0; i < kMembers; ++i) s->SetRealById(kFirstId + i, i, 0);
  double sum = 0;
  int i = 0;
  for (auto _ : state) {
    sum += s->GetVarSlotForRead(kFirstId + (i++ & (kMembers - 1)))->real;
  }
  benchmark::DoNotOptimize(sum);
  s->FreeImmediately(true);
}
BENCHMARK(BM_StructMemberReadById);

void BM_StructMemberWriteById(benchmark::State& state) {
  VxObjectBase* s = NewStruct();
  for (int i = 0; i < kMembers; ++i) s->SetRealById(kFirstId + i, i, 0);
  int i = 0;
  for (auto _ : state) {
    RValue* slot = s->GetVarSlotForWrite(kFirstId + (i & (kMembers - 1)));
    slot->real = i++;
    slot->kind = KIND_REAL;
    benchmark::ClobberMemory();
  }
  s->FreeImmediately(true);
}
BENCHMARK(BM_StructMemberWriteById);

// Creation with two members and immediate release back to the pool.
void BM_StructCreateAndFree(benchmark::State& state) {
  Value_GCSetMultithreadedRelease(false);
  for (auto _ : state) {
    VxObjectBase* s = NewStruct();
    s->SetRealById(kFirstId, 1, 0);
    s->SetRealById(kFirstId + 1, 2, 0);
    s->FreeImmediately(true);
  }
}
BENCHMARK(BM_StructCreateAndFree);

// Creation with two members, dropped, reclaimed by a young collection with release on the
// collector thread: the cost per struct of the whole round trip.
void BM_StructCreateAndCollect(benchmark::State& state) {
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  constexpr int kBatch = 1000;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      VxObjectBase* s = NewStruct();
      s->SetRealById(kFirstId, 1, 0);
      s->SetRealById(kFirstId + 1, 2, 0);
    }
    GC_Collect(0);
    Value_GCWaitForThread();
    GC_ProcessDecrefList();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_StructCreateAndCollect);

// One frame's collection step (GC_Collect, automatic) with a million live structs reachable from
// the global object, while each frame also makes short-lived structs and replaces some live ones
// (old-to-young stores: the argument). Reports the pauses of frames that only marked and of frames
// that completed a collection, and over all frames the collector's own work (thread CPU time, so
// that other processes taking the core do not count) against the 100 us budget and 2 ms; and the
// registered objects against the reachable ones (which the stores leave as they are): the largest
// count over the frames and its ratio, with a line every 1,000 frames. Also the collector thread's
// processor time a frame (what the process spent beyond this thread): on a machine whose cores are
// all busy, or with the benchmark held to one core, it comes out of the frame's own time.
// Then the Lua 5.4 peer (kLuaPeerSource) on the same heap and stores, for as many frames.
// The million live structs of the collector benchmarks: the global object (generation 4, a root)
// holds 1,000 nodes, each holding 1,000 leaves with a number each; full collections have aged it
// the way a running game's would.
constexpr int kNodes = 1000;
constexpr int kLeaves = 1000;
constexpr int32_t kReachable = 1 + kNodes + kNodes * kLeaves;
struct MillionLive {
  VxObjectBase* global = nullptr;
  std::vector<VxObjectBase*> nodes;
};

MillionLive BuildMillionLive() {
  // A game's variable names always include the dispose member, so the finaliser scan runs on
  // every collection as it does in the game.
  Variable_GetOrAddId("@@Dispose@@");
  // The game's allocator, as the runner's start switches it on: objects and their member tables
  // come from its buckets, not from the C heap.
  MemoryManager::Init();
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  Value_GCSetTargetFrameTime(100);
  MillionLive heap;
  Value_GCSetAllocGeneration(4);
  heap.global = NewStruct();
  GCGeneration_Remember(Value_GCGetGeneration(4), heap.global);
  Value_GCSetAllocGeneration(0);
  for (int n = 0; n < kNodes; ++n) {
    VxObjectBase* node = NewStruct();
    StoreObject(heap.global, kFirstId + n, node);
    for (int l = 0; l < kLeaves; ++l) {
      VxObjectBase* leaf = NewStruct();
      leaf->SetRealById(kFirstId, l, 0);
      StoreObject(node, kFirstId + l, leaf);
    }
    heap.nodes.push_back(node);
  }
  for (int g : {2, 3, 3}) GC_Collect(g);
  Value_GCWaitForThread();
  GC_ProcessDecrefList();
  return heap;
}

void DropMillionLive(MillionLive& heap) {
  GC_ForgetObject(heap.global);
  heap.global->flags &= ~VXOBJ_GC_REMEMBERED;
  GC_Collect(4);
  Value_GCWaitForThread();
  GC_ProcessDecrefList();
  for (int k = 0; k < GC_GENERATION_COUNT; ++k) GCGeneration_Reset(Value_GCGetGeneration(k));
}

// The Lua 5.4 peer of the frame benchmark: a million live tables (a root holding 1,000 nodes of
// 1,000 leaves each), each frame 1,000 short-lived tables and the argument's leaves replaced, then
// one explicit incremental step (the collector otherwise stopped), whose size the first argument
// sets as a power of two. Reports the step's processor time (os.clock(), the process's) at the
// median and the 99th percentile, and the largest memory in use over the frames against what two
// full collections left after the build.
constexpr const char* kLuaPeerSource = R"lua(
local stepsize, rewired, frames = tonumber(arg[1]), tonumber(arg[2]), tonumber(arg[3])
collectgarbage("incremental", 200, 100, stepsize)
local root = {}
for n = 1, 1000 do
  local node = {}
  for l = 1, 1000 do node[l] = {x = l} end
  root[n] = node
end
collectgarbage("collect"); collectgarbage("collect")
local base = collectgarbage("count")
collectgarbage("stop")
local rng = 1
local function churn()
  for i = 1, 1000 do local t = {x = i} end
  for i = 1, rewired do
    rng = (rng * 1664525 + 1013904223) % 4294967296
    local node = root[((rng >> 8) % 1000) + 1]
    node[((rng >> 4) % 1000) + 1] = {}
  end
end
for f = 1, 2000 do churn(); collectgarbage("step", 0) end
local times, peak, clock = {}, 0, os.clock
for f = 1, frames do
  churn()
  local t0 = clock()
  collectgarbage("step", 0)
  times[f] = (clock() - t0) * 1e6
  local c = collectgarbage("count")
  if c > peak then peak = c end
end
table.sort(times)
print(string.format("p50_us=%.1f p99_us=%.1f peak_ratio=%.4f",
  times[frames // 2], times[math.floor(frames * 0.99)], peak / base))
)lua";

struct LuaPeerFigures {
  bool ran = false;
  double p50Us = 0;
  double p99Us = 0;
  double peakRatio = 0;
};

LuaPeerFigures RunLuaPeer(int stepLog2, int rewired, int frames) {
  LuaPeerFigures figures;
  const std::string path = "/tmp/bw_collector_pause_bench.lua";
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return figures;
  std::fputs(kLuaPeerSource, f);
  std::fclose(f);
  const std::string command = "lua5.4 " + path + " " + std::to_string(stepLog2) + " " +
                              std::to_string(rewired) + " " + std::to_string(frames) + " 2>/dev/null";
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return figures;
  char line[256] = {};
  const bool got = std::fgets(line, sizeof line, p) != nullptr;
  const int status = pclose(p);
  figures.ran = got && status == 0 &&
                std::sscanf(line, "p50_us=%lf p99_us=%lf peak_ratio=%lf", &figures.p50Us, &figures.p99Us,
                            &figures.peakRatio) == 3;
  return figures;
}

void BM_CollectorFramePauseMillionLive(benchmark::State& state) {
  MillionLive heap = BuildMillionLive();
  std::vector<VxObjectBase*>& nodes = heap.nodes;
  constexpr int kShortLived = 1000;  // structs made and dropped per frame
  const int kRewired = static_cast<int>(state.range(0));  // live structs replaced per frame
  uint32_t rng = 1;
  auto churn = [&] {
    for (int i = 0; i < kShortLived; ++i) NewStruct()->SetRealById(kFirstId, i, 0);
    for (int i = 0; i < kRewired; ++i) {
      rng = rng * 1664525u + 1013904223u;
      VxObjectBase* node = nodes[(rng >> 8) % kNodes];
      StoreObject(node, kFirstId + static_cast<int32_t>((rng >> 4) % kLeaves), NewStruct());
    }
  };
  // Warm-up frames: the per-pass minimum settles after the heap was built in one go.
  for (int f = 0; f < 2000; ++f) {
    churn();
    GC_Collect(-1);
  }

  auto threadMicros = [] { return static_cast<int64_t>(bench_process::ThreadCpuNs()) / 1000; };
  // Page faults the pass took (fresh pages the kernel zeroes, a large one costing tens of us).
  auto threadFaults = [] {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
  };
  int64_t faultingPasses = 0;
  int64_t longStretches[GC_SITE_COUNT] = {};
  std::vector<int64_t> marking;     // frames whose pass only marked
  std::vector<int64_t> completing;  // frames whose pass finished a collection
  std::vector<int64_t> work;        // every frame: collector work
  int32_t liveMax = 0;
  int64_t frame = 0;
  const int32_t collectionsBefore = g_gc.stepCounter;
  const double processCpuBefore = bench_process::ProcessCpuNs();
  const double threadCpuBefore = bench_process::ThreadCpuNs();
  const uint64_t nurseriesBefore = g_gc.nurseryCollections;
  int32_t byGeneration[GC_GENERATION_COUNT] = {};  // collections finished, by generation
  // The passes of the wide collections (generation 3 and up) finished in the timed frames, by the
  // phase each pass began in (a pass that begins one counts as marking, the finaliser scan after
  // marking on its own), and the time each pass
  // spent on the nursery before the wider collection's step.
  int64_t widePhasePasses[GC_COMPACTING + 1] = {};
  int64_t wideCurrent[GC_COMPACTING + 1] = {};
  int64_t wideFinished = 0;
  std::vector<int64_t> nurseryMicros;
  // Each pass over the budget is told on the error stream, stage by stage (at most kTold of them):
  // where its time went, whether it was the work it owed or a stretch between two clock reads
  // (and where that ended, with its work units), how long the thread was held off the core and
  // the page faults it took. The counters add the passes with a stretch longer than the early
  // stop allows for, by where it ended (wall time: a hold-up off the core counts too).
  GCPassTrace& trace = Value_GCPassTrace();
  trace.on = true;
  constexpr int kTold = 40;
  int told = 0;
  for (auto _ : state) {
    state.PauseTiming();
    churn();
    const int32_t stepBefore = g_gc.stepCounter;
    // The finaliser scan runs after marking, in the marking phase: begun once its next word has
    // left the range's first.
    const bool scanning = g_gcPhase == GC_MARKING && g_gc.finaliserBase > (g_gc.rangeFirst & ~31);
    const int32_t phaseBefore = g_gcPhase == GC_IDLE ? GC_MARKING : scanning ? GC_FINALISERS_RAN : g_gcPhase;
    state.ResumeTiming();
    const long faults0 = threadFaults();
    const int64_t cpu0 = threadMicros();
    const auto t0 = std::chrono::steady_clock::now();
    GC_Collect(-1);
    const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - t0)
                           .count();
    work.push_back(threadMicros() - cpu0);
    const long faults = threadFaults() - faults0;
    if (faults > 0) ++faultingPasses;
    // A pass whose longest stretch between two clock reads was more than the budget's early
    // stop allows for (30 us): where it was.
    if (trace.longestStretch > 30) ++longStretches[std::clamp<int32_t>(trace.stretchSite, 0, GC_SITE_COUNT - 1)];
    nurseryMicros.push_back(g_gc.passNurseryMicros);
    if (work.back() > 100 && told++ < kTold) {
      std::fprintf(stderr,
                   "  over: frame %lld cpu %lld wall %lld us, generation %d, phase %d->%d; released %lld, "
                   "nursery %lld, rooted %lld, last read %lld, end %lld (deadline %lld); owed mark %lld "
                   "slots %lld nursery %lld; longest stretch %lld at %d (%lld units, list %d); held up %lld; faults %ld\n",
                   static_cast<long long>(frame), static_cast<long long>(work.back()),
                   static_cast<long long>(us), g_gc.collectingGeneration, trace.phaseBefore,
                   trace.phaseAfter, static_cast<long long>(trace.released),
                   static_cast<long long>(trace.nursery), static_cast<long long>(trace.rooted),
                   static_cast<long long>(trace.lastRead), static_cast<long long>(trace.end),
                   static_cast<long long>(trace.deadline), static_cast<long long>(trace.markOwed),
                   static_cast<long long>(trace.slotOwed), static_cast<long long>(trace.nurseryOwed),
                   static_cast<long long>(trace.longestStretch), trace.stretchSite,
                   static_cast<long long>(trace.stretchUnits), trace.stretchWorkCount, static_cast<long long>(trace.heldUp), faults);
    }
    if (g_gc.collectingGeneration >= 3) {
      if (phaseBefore >= GC_MARKING && phaseBefore <= GC_COMPACTING) ++wideCurrent[phaseBefore];
      if (g_gc.stepCounter != stepBefore) {
        for (int p = 0; p <= GC_COMPACTING; ++p) widePhasePasses[p] += wideCurrent[p];
        ++wideFinished;
      }
    }
    if (g_gc.stepCounter != stepBefore) std::fill(std::begin(wideCurrent), std::end(wideCurrent), 0);
    (g_gc.stepCounter != stepBefore ? completing : marking).push_back(us);
    if (g_gc.stepCounter != stepBefore) ++byGeneration[std::clamp(g_gc.generationCollected, 0, GC_GENERATION_COUNT - 1)];
    liveMax = std::max(liveMax, Value_GCLiveObjectCount());
    if (++frame % 1000 == 0) {
      std::fprintf(stderr,
                   "  rewired %d, frame %lld: %d registered (%.2f of the reachable), %d collections "
                   "(generations 0-4: %d %d %d %d %d)\n",
                   kRewired, static_cast<long long>(frame), Value_GCLiveObjectCount(),
                   static_cast<double>(Value_GCLiveObjectCount()) / kReachable,
                   g_gc.stepCounter - collectionsBefore, byGeneration[0], byGeneration[1],
                   byGeneration[2], byGeneration[3], byGeneration[4]);
    }
  }
  trace.on = false;
  const double otherThreadsNs =
      (bench_process::ProcessCpuNs() - processCpuBefore) - (bench_process::ThreadCpuNs() - threadCpuBefore);
  auto percentile = [](std::vector<int64_t>& v, double p) -> double {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return static_cast<double>(v[std::min(v.size() - 1, static_cast<size_t>(p * v.size()))]);
  };
  state.counters["live"] = Value_GCLiveObjectCount();
  state.counters["live_max"] = liveMax;
  state.counters["live_max_ratio"] = static_cast<double>(liveMax) / kReachable;
  state.counters["collections"] = g_gc.stepCounter - collectionsBefore;
  // The marking work (objects visited and members marked) of the last collection of generation 1
  // and of the last wide one: what stores into old objects cost the young collections, in units
  // the machine's load does not move.
  state.counters["marking_work_gen1"] = static_cast<double>(Value_GCGetGeneration(1)->markingWork);
  state.counters["marking_work_gen3"] = static_cast<double>(Value_GCGetGeneration(3)->markingWork);
  state.counters["nursery_collections"] = static_cast<double>(g_gc.nurseryCollections - nurseriesBefore);
  state.counters["mark_frames"] = static_cast<double>(marking.size());
  state.counters["mark_p50_us"] = percentile(marking, 0.5);
  state.counters["mark_p99_us"] = percentile(marking, 0.99);
  state.counters["mark_max_us"] = percentile(marking, 1.0);
  state.counters["done_frames"] = static_cast<double>(completing.size());
  state.counters["done_p50_us"] = percentile(completing, 0.5);
  state.counters["done_max_us"] = percentile(completing, 1.0);
  state.counters["work_mean_us"] =
      work.empty() ? 0.0
                   : static_cast<double>(std::accumulate(work.begin(), work.end(), int64_t{0})) /
                         static_cast<double>(work.size());
  state.counters["work_p50_us"] = percentile(work, 0.5);
  state.counters["work_p99_us"] = percentile(work, 0.99);
  state.counters["work_max_us"] = percentile(work, 1.0);
  // The collector's own work per frame against its per-frame budget: at most 1 wanted.
  state.counters["work_p99_over_budget"] = percentile(work, 0.99) / static_cast<double>(Value_GCGetTargetFrameTime());
  state.counters["collector_thread_us_per_frame"] =
      frame > 0 ? otherThreadsNs / 1000.0 / static_cast<double>(frame) : 0.0;
  state.counters["work_over_100us"] = static_cast<double>(
      std::count_if(work.begin(), work.end(), [](int64_t v) { return v > 100; }));
  state.counters["faulting_passes"] = static_cast<double>(faultingPasses);
  const char* const siteNames[GC_SITE_COUNT] = {"other", "mark", "finalisers", "sweep", "compact", "nursery", "start"};
  for (int k = 0; k < GC_SITE_COUNT; ++k) {
    state.counters[std::string("stretch_over_30us_") + siteNames[k]] = static_cast<double>(longStretches[k]);
  }
  state.counters["work_over_2ms"] = static_cast<double>(
      std::count_if(work.begin(), work.end(), [](int64_t v) { return v > 2000; }));
  // A wide collection's length in frames, by phase: how long what dies old waits.
  auto perWide = [&](int64_t passes) {
    return wideFinished > 0 ? static_cast<double>(passes) / static_cast<double>(wideFinished) : 0.0;
  };
  state.counters["wide_mark_frames"] = perWide(widePhasePasses[GC_MARKING]);
  state.counters["wide_finaliser_frames"] = perWide(widePhasePasses[GC_FINALISERS_RAN]);
  state.counters["wide_sweep_frames"] = perWide(widePhasePasses[GC_SWEEPING]);
  state.counters["wide_compact_frames"] = perWide(widePhasePasses[GC_COMPACTING]);
  state.counters["nursery_p50_us"] = percentile(nurseryMicros, 0.5);
  state.counters["nursery_p99_us"] = percentile(nurseryMicros, 0.99);
  // The process's memory after the timed frames, and how much of it sits in 2 MiB pages.
  state.counters["resident_mb"] = bench_process::MemoryKb("Rss") / 1024;
  state.counters["large_pages_mb"] = bench_process::MemoryKb("AnonHugePages") / 1024;

  DropMillionLive(heap);

  // The peer in the same run, with as many frames: a step of 2^10 bytes (short steps, a larger
  // heap) and of 2^12 (steps of milliseconds, growth near ours). Its pause is processor time, so
  // it compares with work_p99_us; its growth is memory in use, ours registered objects.
  const int frames = static_cast<int>(state.iterations());
  const double work99 = state.counters["work_p99_us"];
  bool peerRan = true;
  for (int stepLog2 : {10, 12}) {
    const LuaPeerFigures lua = RunLuaPeer(stepLog2, kRewired, frames);
    peerRan = peerRan && lua.ran;
    if (!lua.ran) continue;
    const std::string tag = "lua54_step2e" + std::to_string(stepLog2);
    state.counters[tag + "_p50_us"] = lua.p50Us;
    state.counters[tag + "_p99_us"] = lua.p99Us;
    state.counters[tag + "_peak_ratio"] = lua.peakRatio;
    if (lua.p99Us > 0) state.counters["work_p99_over_" + tag] = work99 / lua.p99Us;
  }
  // 0: lua5.4 could not be run (apt-get install lua5.4), and the peer's figures are missing.
  state.counters["lua54_ran"] = peerRan ? 1 : 0;
}
BENCHMARK(BM_CollectorFramePauseMillionLive)
    ->Arg(0)
    ->Arg(10)
    ->Arg(100)
    ->Iterations(10000)
    ->Unit(benchmark::kMicrosecond);

// A wide collection (generation 3) of the million live structs in passes under the 100 us budget,
// with nothing made meanwhile: the collector's own speed, phase by phase, without the nursery's
// share. Reports the processor time of each phase (thread CPU time) per object marked and per
// slot of the collected range, and the passes each phase took.
void BM_WideCollectionMillionLive(benchmark::State& state) {
  MillionLive heap = BuildMillionLive();
  double phaseNs[GC_COMPACTING + 1] = {};
  int64_t phasePasses[GC_COMPACTING + 1] = {};
  int64_t marked = 0;
  int64_t slots = 0;
  int64_t collections = 0;
  for (auto _ : state) {
    g_gc.plannedGeneration = 3;
    const int32_t stepBefore = g_gc.stepCounter;
    while (g_gc.stepCounter == stepBefore) {
      const int32_t phase = g_gcPhase == GC_IDLE ? GC_MARKING : g_gcPhase;
      const double t0 = bench_process::ThreadCpuNs();
      GC_Collect(-1);
      phaseNs[phase] += bench_process::ThreadCpuNs() - t0;
      ++phasePasses[phase];
      if (phase == GC_MARKING && g_gcPhase != GC_MARKING) slots += g_gc.rangeEnd - g_gc.rangeFirst;
    }
    marked += Value_GCGetGeneration(3)->touched;
    ++collections;
    state.PauseTiming();
    Value_GCWaitForThread();
    GC_ProcessDecrefList();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(std::max<int64_t>(collections, 1));
  state.counters["mark_ns_per_object"] = phaseNs[GC_MARKING] / static_cast<double>(std::max<int64_t>(marked, 1));
  state.counters["sweep_ns_per_slot"] = phaseNs[GC_SWEEPING] / static_cast<double>(std::max<int64_t>(slots, 1));
  state.counters["compact_ns_per_slot"] = phaseNs[GC_COMPACTING] / static_cast<double>(std::max<int64_t>(slots, 1));
  state.counters["mark_passes"] = static_cast<double>(phasePasses[GC_MARKING]) / n;
  state.counters["sweep_passes"] = static_cast<double>(phasePasses[GC_SWEEPING]) / n;
  state.counters["compact_passes"] = static_cast<double>(phasePasses[GC_COMPACTING]) / n;
  DropMillionLive(heap);
}
BENCHMARK(BM_WideCollectionMillionLive)->Iterations(3)->Unit(benchmark::kMillisecond);

// The collection a game asks for after it loads its tables (a forced full collection, run to its
// end in one pass: marking, finalisers, sweep and compaction) over a heap of small structs:
// 1,000 trees of 63 structs, each with four numbers and two children, held by the global object;
// and the Lua 5.4 peer (a full collectgarbage("collect")) over the same heap of tables, made in
// the same order, in the same run. The argument is the order the structs were made in: 0 depth
// first, each struct's children next to it in the heap (as a recursive reader or a deep copy makes
// them: the game's tables), 1 a level at a time across all the trees, each struct's children far
// from it (tables linked up after they were made), the order marking waits on the heap in. Reports
// the processor time (the thread's, and the peer's os.clock()) of the collection per object it
// marked. The argument 2: depth first, and every other tree made again and dropped before each
// collection, which then marks half the heap and finds the other half dead (the loader's
// temporary tables): the finaliser scan and the sweep look at each dead struct, and the sweep
// frees it. Reported per struct of the heap, marked or freed.
constexpr int kTrees = 1000;
constexpr int kTreeDepth = 6;
constexpr const char* kLuaSmallTablesSource = R"lua(
local trees, depth, rounds, levels, dead = tonumber(arg[1]), tonumber(arg[2]), tonumber(arg[3]), arg[4] == "1", arg[4] == "2"
local function small() return {a = 1, b = 2, c = 3, e = 4} end
local function tree(d)
  local t = small()
  if d > 1 then t.l = tree(d - 1); t.r = tree(d - 1) end
  return t
end
local root = {}
if levels then
  local level = {}
  for i = 1, trees do root[i] = small(); level[i] = root[i] end
  for d = 2, depth do
    local next = {}
    for _, side in ipairs({"l", "r"}) do
      for _, parent in ipairs(level) do
        local t = small()
        parent[side] = t
        next[#next + 1] = t
      end
    end
    level = next
  end
elseif dead then
  for i = 2, trees, 2 do root[i] = tree(depth) end
else
  for i = 1, trees do root[i] = tree(depth) end
end
collectgarbage("collect"); collectgarbage("collect")
local total, clock = 0, os.clock
for r = 1, rounds do
  if dead then
    for i = 1, trees, 2 do root[i] = tree(depth) end
    for i = 1, trees, 2 do root[i] = false end
  end
  local t0 = clock()
  collectgarbage("collect")
  total = total + (clock() - t0)
end
print(string.format("ns_per_object=%.2f", total * 1e9 / rounds / (trees * (2 ^ depth - 1) + 1)))
)lua";

double RunLuaSmallTables(int rounds, int order) {
  const std::string path = "/tmp/bw_forced_collection_bench.lua";
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return 0;
  std::fputs(kLuaSmallTablesSource, f);
  std::fclose(f);
  const std::string command = "lua5.4 " + path + " " + std::to_string(kTrees) + " " + std::to_string(kTreeDepth) +
                              " " + std::to_string(rounds) + " " + std::to_string(order) + " 2>/dev/null";
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return 0;
  char line[128] = {};
  double ns = 0;
  const bool got = std::fgets(line, sizeof line, p) != nullptr;
  const bool ok = pclose(p) == 0 && got && std::sscanf(line, "ns_per_object=%lf", &ns) == 1;
  return ok ? ns : 0;
}

VxObjectBase* SmallStruct() {
  VxObjectBase* s = NewStruct();
  for (int i = 0; i < 4; ++i) s->SetRealById(kFirstId + i, i, 0);
  return s;
}

VxObjectBase* SmallTree(int depth) {
  VxObjectBase* s = SmallStruct();
  if (depth > 1) {
    StoreObject(s, kFirstId + 4, SmallTree(depth - 1));
    StoreObject(s, kFirstId + 5, SmallTree(depth - 1));
  }
  return s;
}

void BM_ForcedCollectionSmallTables(benchmark::State& state) {
  const bool levels = state.range(0) == 1;
  const bool dead = state.range(0) == 2;
  Variable_GetOrAddId("@@Dispose@@");
  MemoryManager::Init();
  GC_StartThread();
  Value_GCSetMultithreadedRelease(true);
  Value_GCSetTargetFrameTime(100);
  Value_GCSetAllocGeneration(4);
  VxObjectBase* global = NewStruct();
  GCGeneration_Remember(Value_GCGetGeneration(4), global);
  Value_GCSetAllocGeneration(0);
  if (dead) {
    for (int t = 1; t < kTrees; t += 2) StoreObject(global, kFirstId + t, SmallTree(kTreeDepth));
  } else if (!levels) {
    for (int t = 0; t < kTrees; ++t) StoreObject(global, kFirstId + t, SmallTree(kTreeDepth));
  } else {
    std::vector<VxObjectBase*> level;
    for (int t = 0; t < kTrees; ++t) {
      level.push_back(SmallStruct());
      StoreObject(global, kFirstId + t, level.back());
    }
    for (int d = 1; d < kTreeDepth; ++d) {
      std::vector<VxObjectBase*> next;
      for (int side = 4; side <= 5; ++side)
        for (VxObjectBase* parent : level) {
          next.push_back(SmallStruct());
          StoreObject(parent, kFirstId + side, next.back());
        }
      level.swap(next);
    }
  }
  double ns = 0;
  int64_t marked = 0;
  int64_t freed = 0;
  if (dead) {
    // The kept half settles in the older generations first, as the loader's own tables would.
    Value_GCRequestCollection();
    GC_Collect(-1);
  }
  for (auto _ : state) {
    if (dead) {
      for (int t = 0; t < kTrees; t += 2) StoreObject(global, kFirstId + t, SmallTree(kTreeDepth));
      for (int t = 0; t < kTrees; t += 2) global->SetRealById(kFirstId + t, 0, 0);
    }
    Value_GCRequestCollection();
    const double t0 = bench_process::ThreadCpuNs();
    GC_Collect(-1);
    ns += bench_process::ThreadCpuNs() - t0;
    marked += Value_GCGetGeneration(3)->touched;
    if (dead) freed += Value_GCGetGeneration(3)->collected;
  }
  const double perObject = ns / static_cast<double>(std::max<int64_t>(marked + freed, 1));
  if (dead) state.counters["freed_per_collection"] = static_cast<double>(freed) / static_cast<double>(state.iterations());
  state.counters["ns_per_object"] = perObject;
  const double lua = RunLuaSmallTables(static_cast<int>(state.iterations()), static_cast<int>(state.range(0)));
  state.counters["lua54_ns_per_object"] = lua;
  state.counters["over_lua54"] = lua > 0 ? perObject / lua : 0;
  GC_ForgetObject(global);
  global->flags &= ~VXOBJ_GC_REMEMBERED;
  GC_Collect(4);
  Value_GCWaitForThread();
  GC_ProcessDecrefList();
  for (int k = 0; k < GC_GENERATION_COUNT; ++k) GCGeneration_Reset(Value_GCGetGeneration(k));
}
BENCHMARK(BM_ForcedCollectionSmallTables)->Arg(0)->Arg(1)->Arg(2)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace bw::object_bench
