// Stand-in until runner/sequence builds the sequence update (see sequence_instances_standin.h).
#include "runner/sequence/sequence_instances_standin.h"

#include <vector>

#include "runner/sequence/sequence_model.h"
#include "runner/value/object_container.h"

namespace bw::sequence_instances_standin_detail {
// Keeps instances in a vector whose position is the instance's id. Creation fills the lowest empty
// slot and pins the instance in the global container, lookup turns an id into a pointer or null,
// and removal undoes both steps. Events are just counted.
std::vector<CSequenceInstance*> g_instances;
int32_t g_events = 0;
}  // namespace bw::sequence_instances_standin_detail

namespace sisd = bw::sequence_instances_standin_detail;

CSequenceInstance* SequenceInstance_Create() {
  auto* instance = new CSequenceInstance();
  // Ids are reused: with slots 0 to 2 filled and 1 removed, the next instance gets 1.
  int32_t slot = 0;
  while (slot < static_cast<int32_t>(sisd::g_instances.size()) && sisd::g_instances[slot] != nullptr) ++slot;
  if (slot == static_cast<int32_t>(sisd::g_instances.size())) sisd::g_instances.push_back(nullptr);
  sisd::g_instances[slot] = instance;
  instance->id = slot;
  GlobalObjectContainer_Add(instance);
  return instance;
}

CSequenceInstance* SequenceInstance_Get(int32_t id) {
  return id >= 0 && id < static_cast<int32_t>(sisd::g_instances.size()) ? sisd::g_instances[id] : nullptr;
}

// The event number is ignored, and a null instance is not counted.
void SequenceInstance_PerformEvent(CSequenceInstance* instance, int32_t) {
  if (instance != nullptr) ++sisd::g_events;
}

void SequenceInstance_Remove(int32_t id) {
  CSequenceInstance* instance = SequenceInstance_Get(id);
  if (instance == nullptr) return;
  sisd::g_instances[id] = nullptr;
  GlobalObjectContainer_Remove(instance);
}

int32_t bw::SequenceInstance_EventsForTests() { return sisd::g_events; }
