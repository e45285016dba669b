#pragma once
// Test support for instance creation, iteration and destruction: the world of object types and
// instances over a registered variable table, with events that record their runs, and the clean
// up of instances the code under test made in the room.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runner/instance/instance_lifecycle.h"
#include "runner/instance/instance_world_test_support.h"
#include "runner/instance/event_test_support.h"
#include "runner/value/object_container.h"

namespace bw::registries_test {

class Lifecycle : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    event_test::Records().clear();
    event_test::OnEvent() = nullptr;
    g_pendingRoomChange = -1;
    lastId_ = Instance_LastId;
    Instance_LastId = 200000;
    g_destroyedInstanceCount = 0;
    g_deferredDestroyCount = 0;
  }
  void TearDown() override {
    event_test::OnEvent() = nullptr;
    // Instances the room made are pinned and not in the world's own list.
    std::vector<CInstance*> made;
    for (CRoom* room = room_.get(); CInstance* first : {room->firstActive, room->firstDeactivated})
      for (CInstance* inst = first; inst != nullptr; inst = inst->roomNext) made.push_back(inst);
    room_->firstActive = room_->firstDeactivated = nullptr;
    for (CInstance* inst : made) {
      bool own = false;
      for (CInstance* o : instances_) own = own || o == inst;
      if (own) continue;
      GlobalObjectContainer_Remove(inst);
      delete inst;
    }
    Instance_LastId = lastId_;
    g_destroyedInstanceCount = 0;
    g_deferredDestroyCount = 0;
    World::TearDown();
  }
  // An event of `object` that records its runs.
  CEvent* AddEvent(ObjectAsset* object, int32_t type, int32_t number) {
    events_.push_back(event_test::RecordingEvent(object->index));
    object->events.Insert(ObjectEventMap::Key(type, number), events_.back().get());
    return events_.back().get();
  }
  // Runs (type, number) recorded for `inst`.
  static int Runs(const CInstance* inst, int32_t type, int32_t number) {
    int n = 0;
    for (const auto& r : event_test::Records())
      n += r.self == inst && r.context.type == type && r.context.number == number;
    return n;
  }
  // A live, created instance (as room start leaves them) at the end of the room list.
  CInstance* Live(ObjectAsset* object, int32_t id, float x = 0, float y = 0) {
    CInstance* inst = AddInstance(object, id);
    inst->x = x;
    inst->y = y;
    inst->instanceFlags |= INSTANCE_CREATED;
    CInstance* prev = nullptr;
    for (CInstance* i = room_->firstActive; i != inst; i = i->roomNext) prev = i;
    inst->roomPrev = prev;
    return inst;
  }

  std::vector<std::unique_ptr<CEvent>> events_;
  int32_t lastId_ = 0;
};

}  // namespace bw::registries_test
