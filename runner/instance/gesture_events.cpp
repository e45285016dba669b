#include "runner/instance/gesture_events.h"

#include <cstdlib>
#include <vector>

#include "runner/ds/ds_services.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/input/room_coords.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw {
namespace {

std::vector<GestureEvent> g_gestureEventsQueue;

struct GestureEventsCollect {
  float x, y;
  GestureInstanceList* list;
  bool append;
};

void GestureEventsAdd(GestureInstanceList& list, int32_t id) {
  if (list.count == list.capacity) {
    const int32_t capacity = list.capacity == 0 ? 4 : list.capacity * 2;
    void* grown = std::realloc(list.ids, sizeof(int32_t) * static_cast<size_t>(capacity));
    if (grown == nullptr) return;
    list.ids = static_cast<int32_t*>(grown);
    list.capacity = capacity;
  }
  list.ids[list.count++] = id;
}

void CollectOne(CInstance* inst, void* user) {
  GestureEventsCollect* c = static_cast<GestureEventsCollect*>(user);
  if (!Instance_CollidesWithPoint(inst, c->x, c->y, true)) return;
  if (c->append) {
    for (int32_t i = 0; i < c->list->count; ++i)
      if (c->list->ids[i] == inst->id) return;
  }
  GestureEventsAdd(*c->list, inst->id);
}

struct Global {
  int32_t subtype;
};
void PerformGlobal(CInstance* inst, void* user) {
  Instance_PerformEventCatching(inst, inst, 13, static_cast<Global*>(user)->subtype);
}

}  // namespace

void Instance_GestureInstanceListFree(GestureInstanceList& list) {
  std::free(list.ids);
  list = GestureInstanceList{};
}

void Gesture_CollectInstances(int32_t type, int32_t subtype, int32_t x, int32_t y,
                                      GestureInstanceList& list, bool append) {
  if (!append) list.count = 0;
  int32_t rx = 0, ry = 0;
  Window_ToRoomCoords(x, y, &rx, &ry);
  GestureEventsCollect c{static_cast<float>(rx), static_cast<float>(ry), &list, append};
  Instance_PhaseForEachListed(type, subtype, Instance_PhaseTakeStamp(), &CollectOne, &c);
}

void Gesture_QueueEvent(int32_t subtype, int32_t map, const GestureInstanceList* instances) {
  g_gestureEventsQueue.push_back({subtype, map, instances, instances != nullptr ? instances->count : 0});
}

void Gesture_DispatchEvents() {
  for (size_t i = 0; i < g_gestureEventsQueue.size(); ++i) {
    const GestureEvent e = g_gestureEventsQueue[i];
    const int64_t stamp = Instance_PhaseTakeStamp();
    g_gameVars.eventDataMap = e.map;
    if (e.instances != nullptr) {
      const int32_t count = e.count < e.instances->count ? e.count : e.instances->count;
      for (int32_t k = 0; k < count; ++k) {
        const int32_t id = e.instances->ids[k];
        if (id < 0) continue;
        CInstance* inst = Instance_FindById(id);
        if (inst == nullptr || Instance_PhaseSkips(inst, stamp)) continue;
        const ObjectAsset* object = ObjectTable_Find(inst->objectIndex);
        if (object == nullptr || !object->HasEvent(13, e.subtype)) continue;
        Instance_PerformEventCatching(inst, inst, 13, e.subtype);
      }
    }
    Global g{e.subtype + 64};
    Instance_PhaseForEachListed(13, e.subtype + 64, stamp, &PerformGlobal, &g);
    g_gameVars.eventDataMap = -1;
  }
}

void Gesture_FreeEvents() {
  for (const GestureEvent& e : g_gestureEventsQueue)
    if (e.map >= 0) DsMap_Destroy(e.map);
  g_gestureEventsQueue.clear();
}

int32_t Instance_GestureQueuedCount() { return static_cast<int32_t>(g_gestureEventsQueue.size()); }
const GestureEvent& Instance_GestureQueuedEvent(int32_t index) { return g_gestureEventsQueue[static_cast<size_t>(index)]; }

}  // namespace bw
