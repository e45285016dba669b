#pragma once
// Test support: a code-test world with two object types (oChild, index 4, a child of oParent,
// index 3) and three active instances in the current room's active list (a of oParent, b and c
// of oChild), with self and other as two fresh structs.

#include <vector>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/value/code_test_fixture.h"

namespace bw::code_test {

class RoomInstancesTest : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    ObjectTable_Clear();
    g_pendingLists = Instance_PendingLists{};
    parent_.index = 3;
    parent_.name = "oParent";
    child_.index = 4;
    child_.name = "oChild";
    child_.parent = &parent_;
    child_.parentIndex = 3;
    ObjectTable_Put(&parent_);
    ObjectTable_Put(&child_);
    a_ = Make(100001, 3);
    b_ = Make(100002, 4);
    c_ = Make(100003, 4);
    // The room's active list a, b, c, reached as the room's owner offers it.
    a_->roomNext = b_;
    b_->roomPrev = a_;
    b_->roomNext = c_;
    c_->roomPrev = b_;
    room_.firstActive = a_;
    g_currentRoom = &room_;
    self_ = AsInstance(NewStruct());
    other_ = AsInstance(NewStruct());
  }
  void TearDown() override {
    g_currentRoom = nullptr;
    room_.firstActive = nullptr;
    for (CInstance* i : made_) {
      InstanceIdMap_Remove(i->id);
      delete i;
    }
    made_.clear();
    ObjectTable_Clear();
    CodeTest::TearDown();
  }
  // An active instance of the object with the id, forgotten at the end of the test.
  CInstance* Make(int32_t id, int32_t object) {
    auto* inst = new CInstance(0, 0, id, object, true);
    inst->instanceFlags |= 0x4;  // active
    InstanceIdMap_Add(id, inst);
    made_.push_back(inst);
    return inst;
  }

  ObjectAsset parent_, child_;
  CRoom room_;
  std::vector<CInstance*> made_;
  CInstance *a_, *b_, *c_, *self_, *other_;
};

}  // namespace bw::code_test
