#pragma once
// Test support for code that works on instances through the variable tables: a small world (a
// room, object types, instances) over a freshly registered variable table.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runner/base/instance.h"
#include "runner/instance/object_table.h"
#include "runner/value/registries_test_support.h"
#include "runner/instance/object_types.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"

namespace bw::registries_test {

// A world of object types and instances in one current room. Every test starts from a freshly
// registered variable table.
class World : public Registries {
 protected:
  void SetUp() override {
    Registries::SetUp();
    room_ = std::make_unique<CRoom>();
    g_currentRoom = room_.get();
  }
  void TearDown() override {
    // The room lets go of the instances first: a room that still lists live instances runs
    // their clean-up events when it ends.
    room_->firstActive = room_->lastActive = nullptr;
    room_->firstDeactivated = room_->lastDeactivated = nullptr;
    room_->instanceCount = room_->deactivatedCount = 0;
    for (CInstance* i : instances_) delete i;
    instances_.clear();
    ObjectTable_Clear();
    InstanceIdMap_TakeAll();
    g_pendingLists.changed.clear();
    g_pendingLists.activation.clear();
    g_depthChangeList.clear();
    g_currentRoom = nullptr;
    Registries::TearDown();
  }

  ObjectAsset* AddObject(int32_t index, const char* name, ObjectAsset* parent = nullptr) {
    objects_.push_back(std::make_unique<ObjectAsset>());
    ObjectAsset* o = objects_.back().get();
    o->index = index;
    o->name = name;
    o->parent = parent;
    o->parentIndex = parent ? parent->index : -1;
    ObjectTable_Put(o);
    return o;
  }

  // A live instance of `object` at the end of the room list.
  CInstance* AddInstance(ObjectAsset* object, int32_t id) {
    auto* inst = new CInstance(0, 0, id, object->index, true);
    instances_.push_back(inst);
    InstanceIdMap_Add(id, inst);
    CInstance** tail = &room_->firstActive;
    while (*tail != nullptr) tail = &(*tail)->roomNext;
    *tail = inst;
    ++room_->instanceCount;
    return inst;
  }

  std::unique_ptr<CRoom> room_;
  std::vector<std::unique_ptr<ObjectAsset>> objects_;
  std::vector<CInstance*> instances_;
};

}  // namespace bw::registries_test
