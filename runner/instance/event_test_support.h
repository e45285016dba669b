#pragma once
// Test support for event dispatch and the event phases: object types whose events run a
// recording routine, instances placed in a current room, and the event lists built from them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "runner/base/cevent.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/instance/object_types.h"
#include "runner/instance/object_table.h"
#include "runner/value/code_unit.h"
#include "runner/base/instance.h"
#include "runner/value/runtime_error.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/value/compiled_code.h"
#include "runner/base/room_change.h"

namespace bw::event_test {

struct EventRecord {
  CInstance* self;
  CInstance* other;
  EventContext context;
  int32_t depth;
};

inline std::vector<EventRecord>& Records() {
  static std::vector<EventRecord> records;
  return records;
}
// Runs inside every recorded event, after the record is taken (may be empty).
inline std::function<void(CInstance*, CInstance*)>& OnEvent() {
  static std::function<void(CInstance*, CInstance*)> hook;
  return hook;
}
inline int CountEvents(int32_t type, int32_t number) {
  int n = 0;
  for (const EventRecord& r : Records()) n += r.context.type == type && r.context.number == number;
  return n;
}

inline void RecordingRoutine(CInstance* self, CInstance* other) {
  Records().push_back({self, other, EventContext_Get(), EventDispatch_Depth()});
  if (OnEvent()) OnEvent()(self, other);
}

// An event owned by object `owner` whose code runs the recording routine.
inline std::unique_ptr<CEvent> RecordingEvent(int32_t owner) {
  static CompiledRoutineEntry entry{
      "bws_Object_test_Event",
      reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&RecordingRoutine)), nullptr};
  auto event = std::make_unique<CEvent>();
  event->objectIndex = owner;
  event->code = new CCode(-1, 0);  // a number no routine table holds
  event->code->compiledEntry = &entry;
  event->code->scriptForm = false;
  return event;
}

// A current room with object types, their events and instances.
class EventWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectTable_Clear();
    InstanceIdMap_TakeAll();
    Records().clear();
    OnEvent() = nullptr;
    EventContext_Set({-1, -1, -1});
    g_phaseCounter = 0;
    g_pendingRoomChange = -1;
    SetErrorPending(false);
    room_ = std::make_unique<CRoom>();
    room_->width = 100;
    room_->height = 100;
    g_currentRoom = room_.get();
  }
  void TearDown() override {
    OnEvent() = nullptr;
    // The room must not walk the instances deleted here when it goes.
    room_->firstActive = room_->lastActive = room_->firstDeactivated = room_->lastDeactivated =
        nullptr;
    for (CInstance* inst : instances_) delete inst;
    instances_.clear();
    InstanceIdMap_TakeAll();
    EventLists_Free();
    ObjectTable_Clear();
    ObjectTable_SetSlotCount(0);
    g_currentRoom = nullptr;
    g_pendingRoomChange = -1;
  }

  ObjectAsset* AddObject(int32_t index, ObjectAsset* parent = nullptr) {
    objects_.push_back(std::make_unique<ObjectAsset>());
    ObjectAsset* o = objects_.back().get();
    o->index = index;
    o->name = "oTest";
    o->parent = parent;
    o->parentIndex = parent ? parent->index : -1;
    ObjectTable_Put(o);
    if (index + 1 > ObjectTable_SlotCount()) ObjectTable_SetSlotCount(index + 1);
    return o;
  }
  // The event (type, number) of `object`, owned by `owner` (an ancestor for inherited events).
  CEvent* AddEvent(ObjectAsset* object, int32_t type, int32_t number, int32_t owner = -1) {
    events_.push_back(RecordingEvent(owner < 0 ? object->index : owner));
    (object)->events.Insert(ObjectEventMap::Key(type, number), events_.back().get());
    return events_.back().get();
  }
  // An event with no code unit.
  void AddEmptyEvent(ObjectAsset* object, int32_t type, int32_t number) {
    events_.push_back(std::make_unique<CEvent>());
    events_.back()->objectIndex = object->index;
    (object)->events.Insert(ObjectEventMap::Key(type, number), events_.back().get());
  }
  // A live instance at the end of the current room's active list.
  CInstance* AddInstance(ObjectAsset* object, float x = 50, float y = 50) {
    auto* inst = new CInstance(x, y, nextId_++, object->index, true);
    instances_.push_back(inst);
    InstanceIdMap_Add(inst->id, inst);
    CInstance** tail = &room_->firstActive;
    CInstance* prev = nullptr;
    while (*tail != nullptr) {
      prev = *tail;
      tail = &(*tail)->roomNext;
    }
    *tail = inst;
    inst->roomPrev = prev;
    ++room_->instanceCount;
    return inst;
  }
  void BuildLists() { EventLists_Build(); }

  std::unique_ptr<CRoom> room_;
  std::vector<std::unique_ptr<ObjectAsset>> objects_;
  std::vector<std::unique_ptr<CEvent>> events_;
  std::vector<CInstance*> instances_;
  int32_t nextId_ = 100001;
};

}  // namespace bw::event_test
