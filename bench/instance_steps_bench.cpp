// Step events over many instances of a small object hierarchy whose children inherit their
// parents' step events through the completed event maps, measured against the floor of the
// same work: a plain loop calling the event's routine on every instance. Also a `with` over an
// object and a count by object over the same instances.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runner/base/instance.h"
#include "runner/instance/instance_iterator.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/instance/objects_chunk.h"
#include "runner/instance/with_iteration.h"
#include "runner/base/cevent.h"
#include "runner/instance/event_lists.h"
#include "runner/main/event_phases.h"
#include "runner/main/function_binding.h"
#include "runner/base/room.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/base/launch.h"

namespace bw {
namespace {

void StepEvent(CInstance* self, CInstance*) { self->x += 1.0f; }

constexpr int32_t kParents = 8;

// kParents parent objects with a step event each and one child apiece that inherits it; the
// instances alternate over the sixteen objects, all in one current room.
class InstanceStepsWorld {
 public:
  explicit InstanceStepsWorld(int32_t instances) {
    // Instances take their object types through the hooks the runner fills at start-up.
    Main_RunnerFillRuntimeHooks();
    entry_ = {"bws_Object_bench_Step",
              reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&StepEvent)),
              nullptr};
    Instance_ObjectTableClear();
    for (int32_t i = 0; i < 2 * kParents; ++i) {
      objects_.push_back(std::make_unique<ObjectAsset>(i));
      ObjectAsset* o = objects_.back().get();
      if (i >= kParents) o->parentIndex = i - kParents;
      Instance_ObjectTablePut(o);
    }
    for (int32_t i = 0; i < kParents; ++i) {
      auto e = std::make_unique<CEvent>();
      e->objectIndex = i;
      e->code = new CCode(-1, 0);
      e->code->compiledEntry = &entry_;
      objects_[i]->AddOwnEvent(3, 0, std::move(e));
    }
    Instance_ObjectTableSetSlotCount(2 * kParents);
    Instance_ObjectsConnectAndComplete(nullptr);
    EventLists_Build();
    g_currentRoom = &room_;
    CInstance* prev = nullptr;
    for (int32_t n = 0; n < instances; ++n) {
      auto* inst = new CInstance(0, 0, 100001 + n, n % (2 * kParents), true);
      inst->instanceFlags |= INSTANCE_CREATED;
      inst->roomPrev = prev;
      (prev ? prev->roomNext : room_.firstActive) = inst;
      prev = inst;
      instances_.push_back(inst);
    }
  }
  ~InstanceStepsWorld() {
    // The instances are the world's, not the room's: the room lets go of its list first.
    room_.firstActive = nullptr;
    g_currentRoom = nullptr;
    for (CInstance* inst : instances_) delete inst;
    EventLists_Free();
    Instance_ObjectTableClear();
    Instance_ObjectTableSetSlotCount(0);
  }
  const std::vector<CInstance*>& Instances() const { return instances_; }

 private:
  CompiledRoutineEntry entry_;
  CRoom room_;
  std::vector<std::unique_ptr<ObjectAsset>> objects_;
  std::vector<CInstance*> instances_;
};

}  // namespace
}  // namespace bw

// The step phase: every instance's object is looked up in the step event's object list, its
// event found in the completed map and dispatched.
static void BM_StepEvents(benchmark::State& state) {
  bw::InstanceStepsWorld world(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) bw::EventPhase_Step(0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepEvents)->Arg(10000)->Arg(100000);

// The floor: the same routine called directly on every instance, no lists, maps or dispatch.
static void BM_StepEventsDirectCalls(benchmark::State& state) {
  bw::InstanceStepsWorld world(static_cast<int32_t>(state.range(0)));
  for (auto _ : state)
    for (CInstance* inst : world.Instances()) bw::StepEvent(inst, inst);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepEventsDirectCalls)->Arg(10000)->Arg(100000);

// A with loop over one parent object: its instances and its child's.
static void BM_WithOverObject(benchmark::State& state) {
  bw::InstanceStepsWorld world(static_cast<int32_t>(state.range(0)));
  RValue target;
  bw::Value_InitInt32(&target, 0);
  for (auto _ : state) {
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    WithIterator it;
    if (bw::WithIterator_Begin(&it, &self, &other, &target) > 0) {
      do self->x += 1.0f;
      while (bw::WithIterator_Next(&it, &self));
    }
    bw::WithIterator_End(&it, &self, &other);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) / bw::kParents);
}
BENCHMARK(BM_WithOverObject)->Arg(10000)->Arg(100000);

static void BM_CountByObject(benchmark::State& state) {
  bw::InstanceStepsWorld world(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(bw::Instance_CountTarget(0));
  state.SetItemsProcessed(state.iterations() * state.range(0) / bw::kParents);
}
BENCHMARK(BM_CountByObject)->Arg(10000)->Arg(100000);
