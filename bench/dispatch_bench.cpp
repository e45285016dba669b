// The per-step event phases over a room of many instances: the step phase (every instance runs
// an event of empty code), the alarm phase (twelve lists walked, alarms counting down) and the
// other-event phase (outside-room and boundary tests).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "runner/base/cevent.h"
#include "runner/instance/event_lists.h"
#include "runner/main/event_phases.h"
#include "runner/main/function_binding.h"
#include "runner/instance/object_types.h"
#include "runner/instance/object_table.h"
#include "runner/value/objects/code_unit.h"
#include "runner/base/instance.h"
#include "runner/base/room.h"
#include "runner/base/launch.h"

namespace bw {
namespace {

void EmptyEvent(CInstance*, CInstance*) {}

// `objects` object types with a step, an alarm 0 and the outside/boundary events, and
// `instances` instances spread over them in one current room.
class DispatchWorld {
 public:
  DispatchWorld(int32_t objects, int32_t instances) {
    // Instances take their object types through the hooks the runner fills at start-up.
    Main_RunnerFillRuntimeHooks();
    entry_ = {"bws_Object_bench_Event",
              reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&EmptyEvent)),
              nullptr};
    Instance_ObjectTableClear();
    for (int32_t i = 0; i < objects; ++i) {
      objects_.push_back(std::make_unique<ObjectAsset>());
      ObjectAsset* o = objects_.back().get();
      o->index = i;
      Instance_ObjectTablePut(o);
      for (auto [type, number] : {std::pair{3, 0}, {2, 0}, {7, 0}, {7, 1}}) {
        events_.push_back(std::make_unique<CEvent>());
        CEvent* e = events_.back().get();
        e->objectIndex = i;
        e->code = new CCode(-1, 0);
        e->code->compiledEntry = &entry_;
        (o)->events.Insert(ObjectEventMap::Key(type, number), e);
      }
    }
    Instance_ObjectTableSetSlotCount(objects);
    EventLists_Build();
    room_.width = 1000;
    room_.height = 1000;
    g_currentRoom = &room_;
    CInstance* prev = nullptr;
    for (int32_t n = 0; n < instances; ++n) {
      auto* inst = new CInstance(static_cast<float>(n % 1000), 500, 100001 + n, n % objects, true);
      (prev ? prev->roomNext : room_.firstActive) = inst;
      prev = inst;
      instances_.push_back(inst);
    }
  }
  ~DispatchWorld() {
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
  std::vector<std::unique_ptr<CEvent>> events_;
  std::vector<CInstance*> instances_;
};

}  // namespace
}  // namespace bw

static void BM_StepPhase(benchmark::State& state) {
  bw::DispatchWorld world(10, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) bw::EventPhase_Step(0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepPhase)->Arg(1000)->Arg(10000);

static void BM_AlarmPhase(benchmark::State& state) {
  bw::DispatchWorld world(10, static_cast<int32_t>(state.range(0)));
  int64_t step = 0;
  for (auto _ : state) {
    // Every tenth step every alarm is set again, so a tenth of the steps fire events.
    if (step++ % 10 == 0)
      for (CInstance* inst : world.Instances()) inst->SetAlarm(0, 10);
    bw::EventPhase_Alarms();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AlarmPhase)->Arg(1000);

static void BM_OtherPhase(benchmark::State& state) {
  bw::DispatchWorld world(10, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) bw::EventPhase_Other();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OtherPhase)->Arg(1000);
