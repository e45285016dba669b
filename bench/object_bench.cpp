// Struct members by variable id, struct creation and drop, and the collector's per-frame pause
// with a million live objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "runner/value/gc.h"
#include "runner/value/gc_state.h"
#include "runner/value/gc_thread.h"
#include "runner/value/object_pool.h"
#include "runner/value/vx_object.h"

namespace bw::object_bench {

VxObjectBase* NewStruct() { return VxObjectBase_AllocPooled(0, KIND_UNSET, 0); }

void StoreObject(VxObjectBase* container, int32_t id, VxObjectBase* value) {
  RValue* slot = container->GetVarSlotForWrite(id);
  slot->obj = value;
  slot->flags = 0;
  slot->kind = KIND_OBJECT;
  GC_WriteBarrier(container, value);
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
  GC_SetMultithreadedRelease(false);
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
  GC_SetMultithreadedRelease(true);
  constexpr int kBatch = 1000;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) {
      VxObjectBase* s = NewStruct();
      s->SetRealById(kFirstId, 1, 0);
      s->SetRealById(kFirstId + 1, 2, 0);
    }
    GC_Collect(0);
    GC_WaitForThread();
    GC_ProcessDecrefList();
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_StructCreateAndCollect);

// One frame's collection step (GC_Collect, automatic) with a million live structs reachable from
// the global object, while the frame also makes 2,000 short-lived structs and rewires 200 live
// ones. Reports the longest and mean pause over the run.
void BM_CollectorFramePauseMillionLive(benchmark::State& state) {
  GC_StartThread();
  GC_SetMultithreadedRelease(true);
  GC_SetTargetFrameTime(100);
  GC_SetAllocGeneration(4);
  VxObjectBase* global = NewStruct();
  GCGeneration_Remember(GC_GetGeneration(4), global);
  GC_SetAllocGeneration(0);

  constexpr int kNodes = 1000;
  constexpr int kLeaves = 1000;  // 1,000 x 1,000 + 1,000 nodes
  std::vector<VxObjectBase*> nodes;
  for (int n = 0; n < kNodes; ++n) {
    VxObjectBase* node = NewStruct();
    StoreObject(global, kFirstId + n, node);
    for (int l = 0; l < kLeaves; ++l) {
      VxObjectBase* leaf = NewStruct();
      leaf->SetRealById(kFirstId, l, 0);
      StoreObject(node, kFirstId + l, leaf);
    }
    nodes.push_back(node);
  }
  // Settle: full collections age the heap the way a running game's would.
  for (int g : {2, 3, 3}) GC_Collect(g);
  GC_WaitForThread();
  GC_ProcessDecrefList();

  int64_t maxPause = 0;
  int64_t total = 0;
  int64_t frames = 0;
  uint32_t rng = 1;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 2000; ++i) NewStruct()->SetRealById(kFirstId, i, 0);
    for (int i = 0; i < 200; ++i) {
      rng = rng * 1664525u + 1013904223u;
      VxObjectBase* node = nodes[(rng >> 8) % kNodes];
      VxObjectBase* leaf = NewStruct();
      StoreObject(node, kFirstId + static_cast<int32_t>((rng >> 4) % kLeaves), leaf);
    }
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    GC_Collect(-1);
    const int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - t0)
                           .count();
    maxPause = std::max(maxPause, us);
    total += us;
    ++frames;
  }
  state.counters["live_objects"] = GC_LiveObjectCount();
  state.counters["max_pause_us"] = static_cast<double>(maxPause);
  state.counters["mean_pause_us"] = frames ? static_cast<double>(total) / frames : 0.0;
  state.counters["collections"] = GC_GetStats().gcFrame;

  GC_ForgetObject(global);
  global->flags &= ~VXOBJ_GC_REMEMBERED;
  GC_Collect(4);
  GC_WaitForThread();
  GC_ProcessDecrefList();
  for (int k = 0; k < GC_GENERATION_COUNT; ++k) GCGeneration_Reset(GC_GetGeneration(k));
}
BENCHMARK(BM_CollectorFramePauseMillionLive)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace bw::object_bench
