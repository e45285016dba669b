#pragma once
// Test support for the collision queries, placement and motion: a current room of 10 × 10
// instances whose objects may enter the collision trees.

#include <gtest/gtest.h>

#include <vector>

#include "runner/ds/ds_services.h"
#include "runner/ds/ds_list.h"
#include "runner/instance/collision_trees.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/instance_test_fixture.h"

namespace bw::instance_test {

class CollisionWorld : public InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    Sprite(1, 10, 10);
    room_.width = 640;
    room_.height = 480;
    g_currentRoom = &room_;
  }
  void TearDown() override {
    for (CInstance* inst = room_.firstActive; inst != nullptr; inst = inst->roomNext)
      InstanceIdMap_Remove(inst->id);
    g_currentRoom = nullptr;
    room_.firstActive = nullptr;
    InstanceTest::TearDown();
    CollisionTrees_Reset();
  }
  ObjectAsset* Obj(int32_t index, uint32_t flags = 0) {
    return Object(index, OBJECT_MAY_ENTER_TREES | flags, 1);
  }
  // A 10 × 10 instance at (x, y), last in the room's active list.
  CInstance* Add(float x, float y, int32_t object) {
    CInstance* inst = Make(x, y, object, nextId_++);
    InstanceIdMap_Add(inst->id, inst);
    CInstance** tail = &room_.firstActive;
    while (*tail != nullptr) tail = &(*tail)->roomNext;
    *tail = inst;
    inst->xprevious = x;
    inst->yprevious = y;
    return inst;
  }
  // The instances a list query gathered, in order.
  static std::vector<CInstance*> Listed(const CDS_List& list) {
    std::vector<CInstance*> out;
    for (int32_t i = 0; i < list.Size(); ++i) out.push_back(static_cast<CInstance*>(list.GetItem(i)->ptr));
    return out;
  }

  CRoom room_;
  int32_t nextId_ = 100001;
};

}  // namespace bw::instance_test
