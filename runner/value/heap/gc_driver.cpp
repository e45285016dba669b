// The frame-level driver of the collector: which generation to collect and when.
#include <algorithm>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/gc_state.h"
#include "runner/value/heap/gc_thread.h"
#include "runner/value/memory/collector_view.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

// Young collections that touch this little are cheap enough to keep at generation 0.
constexpr int32_t kSmallTouched = 200;
constexpr int64_t kSmallTraversalMicros = 500;
// Highest generation the driver plans; generation 4 (load-time objects) only by GC_CollectAll.
constexpr int kHighestPlanned = 3;
// Objects that entered a generation since it was last collected after which the next automatic
// collection covers it: at least this many, and half of what that collection found alive. Dead
// objects of generations 1 and up wait for such a collection, so this bounds how many there are
// against the living.
constexpr int32_t kEnteredFloor = 10000;

void AbandonCollection(GCCollector& gc) {
  // The nursery collection under way ends first: its objects are the collection's nursery.
  if (Value_GCNurseryUnderWay()) Value_GCCollectNursery();
  // A collection whose marking is done is finished, not dropped: its sweep has begun.
  if (bw::g_gcPhase == GC_SWEEPING || bw::g_gcPhase == GC_COMPACTING) {
    GC_RunCollection(gc.collectingGeneration, gc.stepCounter, true);
    gc.generationCollected = gc.collectingGeneration;
    ++gc.stepCounter;
  }
  for (int32_t i = gc.work.scan; i < gc.work.count; ++i) {
    if (VxObjectBase* o = gc.work.entries[i].object) o->flags &= ~VXOBJ_GC_WAITING;
  }
  gc.work.count = 0;
  gc.work.scan = 0;
  Value_GCReturnRememberedRoots();
  bw::g_gcPhase = GC_IDLE;
  gc.markingGeneration = 5;
  gc.rangeFirst = gc.rangeEnd = 0;
}

int32_t Io_NextPowerOfTwo(int32_t n) {
  int32_t p = 1;
  while (p < n) p <<= 1;
  return p;
}

void ShrinkRememberedSets(GCCollector& gc, int below) {
  for (int k = 0; k < below && k < GC_GENERATION_COUNT; ++k) {
    GCRememberedSet& set = gc.generations[k].rememberedSet;
    if (set.capacity <= 16 || set.count * 16 >= set.capacity) continue;
    const int32_t target =
        Io_NextPowerOfTwo(std::max(static_cast<int32_t>(static_cast<float>(set.count) * 1.6667f), 16));
    if (target <= set.capacity) set.Resize(target);
  }
}

// The next generation after `planned` when its statistics call for an escalation: one older,
// never beyond the highest planned; an escalation that would go beyond it collects that
// generation again with its touched count as the new reference, so the next growth is measured
// from there.
int Escalate(GCCollector& gc, int planned) {
  if (planned + 1 <= kHighestPlanned) return planned + 1;
  GCGeneration& highest = gc.generations[kHighestPlanned];
  highest.baselineTouched = highest.touched;
  return kHighestPlanned;
}

// A collection of generation 1 or 2 marks from its remembered objects, which include the older
// containers of its objects: each is walked whole, every member looked at. Where those are many
// and large (stores into old objects with thousands of members), the collection costs about as
// much as a wide one and frees only what died young, while the wide one frees what died old too.
// So once the last collection of the generation cost at least half of what the last wide one did,
// the next is the wide one.
int WidenCostlyCollection(const GCCollector& gc, int planned) {
  if (planned < 1 || planned >= kHighestPlanned) return planned;
  const int64_t cost = gc.generations[planned].markingWork;
  const int64_t wide = gc.generations[kHighestPlanned].markingWork;
  return cost >= 0 && wide > 0 && cost * 2 >= wide ? kHighestPlanned : planned;
}

int ChooseNext(GCCollector& gc, int planned) {
  GCGeneration& gen = gc.generations[planned];
  if (gen.touched <= kSmallTouched && gen.traversalTime <= kSmallTraversalMicros) return 0;
  const int32_t divisor = gen.baselineTouched - gen.baselineCollected;
  const double growth =
      divisor < 1 ? 0.0 : static_cast<double>(gen.touched - gen.collected) / divisor;
  if (growth > 2.0) return Escalate(gc, planned);
  if (planned < kHighestPlanned && gen.touched > 0) {
    if (gen.baselineYield == 0.0f) return Escalate(gc, planned);
    const float yield = static_cast<float>(gen.collected) / static_cast<float>(gen.touched);
    const float baseline = gen.baselineYield;
    if (gen.baselineYield > 0.0f) gen.baselineYield *= 1.1f;
    if (yield < 4.0f && yield < baseline * 0.5f) return Escalate(gc, planned);
  }
  if (planned == 1 || planned == 2) {
    const int64_t younger = gc.generations[planned - 1].traversalTime;
    if (younger >= 1 && gen.traversalTime > 2 * younger) return Escalate(gc, planned);
  }
  return 0;
}

}  // namespace
}  // namespace bw

void bw::GC_Collect(int generation) {
  bw::GCCollector& gc = bw::g_gc;
  gc.statsValid = false;
  if (!gc.enabled && !gc.requested) return;
  const bool forced = gc.requested || generation >= 0;
  if (forced) {
    bw::AbandonCollection(gc);
    if (gc.requested) gc.plannedGeneration = bw::kHighestPlanned;
    gc.requested = false;
  }
  if (bw::g_gcPhase == bw::GC_IDLE || bw::g_gcPhase == bw::GC_FINALISERS_RAN) {
    if (generation >= 0) {
      gc.plannedGeneration = generation;
    } else {
      gc.plannedGeneration =
          std::max(gc.plannedGeneration, std::min(gc.droppedGeneration + 1, bw::kHighestPlanned));
      gc.droppedGeneration = -1;
      // Objects that die in the older generations wait for a wide collection: once the heap has
      // grown enough since the last one, the next collection is one.
      if (bw::Value_GCWideCollectionDue()) gc.plannedGeneration = bw::kHighestPlanned;
      for (int k = bw::kHighestPlanned; k >= 1; --k) {
        if (gc.enteredSinceCollected[k] >= std::max(bw::kEnteredFloor, gc.touchedWhenCollected[k] / 2)) {
          gc.plannedGeneration = std::max(gc.plannedGeneration, k);
          break;
        }
      }
    }
    if (generation < 0) gc.plannedGeneration = bw::WidenCostlyCollection(gc, gc.plannedGeneration);
    bw::ShrinkRememberedSets(gc, gc.plannedGeneration);
  }
  const int planned = gc.plannedGeneration;
  GC_RunCollection(planned, gc.stepCounter, forced);
  if (bw::g_gcPhase == bw::GC_FINALISERS_RAN) {
    gc.generationCollected = planned;
    bw::g_gcPhase = bw::GC_IDLE;
    ++gc.stepCounter;
  } else if (bw::g_gcPhase == bw::GC_IDLE) {
    gc.generationCollected = planned;
    gc.plannedGeneration = bw::ChooseNext(gc, std::min(planned, GC_GENERATION_COUNT - 1));
    ++gc.stepCounter;
  }
}

void bw::GC_CollectAll() {
  bw::GCCollector& gc = bw::g_gc;
  if (bw::Value_RunnerIsHeadless()) return;
  const bool wasEnabled = gc.enabled;
  gc.enabled = true;
  GC_Collect(4);
  gc.enabled = wasEnabled;
  if (gc.multithreaded) bw::Value_GCReleaseEverythingHandedOver();
}

void bw::Value_GCSetTargetFrameTime(int64_t microseconds) {
  g_gc.targetFrameTime = std::max<int64_t>(microseconds, 0);
}
int64_t bw::Value_GCGetTargetFrameTime() { return g_gc.targetFrameTime; }
void bw::Value_GCSetEnabled(bool enabled) { g_gc.enabled = enabled; }
bool bw::Value_GCIsEnabled() { return g_gc.enabled; }
void bw::Value_GCSetMultithreadedRelease(bool on) { g_gc.multithreaded = on; }
bool bw::Value_GCIsMultithreadedRelease() { return g_gc.multithreaded; }
void bw::Value_GCRequestCollection() {
  g_gc.requested = true;
  g_gc.plannedGeneration = bw::kHighestPlanned;
}

bw::GCStats bw::Value_GCGetStats() {
  GCStats s{};
  const GCCollector& gc = g_gc;
  s.valid = gc.statsValid;
  const GCGeneration& gen = gc.generations[std::clamp(gc.generationCollected, 0, 4)];
  if (gc.statsValid) {
    s.objectsTouched = gen.touched;
    s.objectsCollected = gen.collected;
    s.traversalTime = gen.traversalTime;
  }
  s.collectionTime = Value_GCDeferredRelease()->collectionTime.load();
  s.gcFrame = gc.stepCounter;
  s.generationCollected = gc.generationCollected;
  for (int32_t i = 0; i < gc.table.size; ++i) {
    const VxObjectBase* o = gc.table.slots[i];
    if (o != nullptr && !bw::Value_GCIsNurseryDead(gc.table, i)) {
      ++s.objectsInGeneration[std::clamp(o->generation, 0, GC_GENERATION_COUNT - 1)];
    }
  }
  return s;
}
