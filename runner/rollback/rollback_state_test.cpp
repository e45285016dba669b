// A room's rollback state: what a save holds, and the room-entry check that warns about instance
// references a state cannot carry.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/io/buffer.h"
#include "runner/base/consoles.h"
#include "runner/rollback/rollback_state.h"
#include "runner/rollback/rollback_state_format.h"
#include "runner/value/memory/handle_type.h"

namespace bw::rollback_state_test {

// Collects what the console callback prints. The lambda that SetUp installs captures nothing, so
// it can't reach the fixture, and the text lives in a function-local static that outlasts each
// test.
std::string& Console() {
  static std::string text;
  return text;
}

class RollbackRoomState : public registries_test::World {
 protected:
  void SetUp() override {
    World::SetUp();
    managed_ = AddObject(0, "oManaged");
    managed_->flags |= OBJECT_MANAGED;
    plain_ = AddObject(1, "oPlain");
    // The text survives from one test to the next, so it is emptied before the callback goes in;
    // an earlier test's warnings would otherwise raise the counts.
    Console().clear();
    Base_ConsoleSetHostCallback([](const char* text) { Console() += text; });
  }
  void TearDown() override {
    // Unhooked first, so nothing printed while the world is torn down lands in the text.
    Base_ConsoleSetHostCallback(nullptr);
    World::TearDown();
  }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    // The search resumes one character after the last hit, so overlapping matches count too: aa is
    // found twice in aaa.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  ObjectAsset* managed_ = nullptr;
  ObjectAsset* plain_ = nullptr;
};

TEST_F(RollbackRoomState, SaveHoldsTheLiveManagedInstancesInRoomOrder) {
  CInstance* a = AddInstance(managed_, 100001);
  AddInstance(plain_, 100002);
  CInstance* gone = AddInstance(managed_, 100003);
  gone->instanceFlags |= INSTANCE_DESTROY_DEFERRED;
  CInstance* c = AddInstance(managed_, 100004);
  IBuffer buffer;
  RollbackIdList* ids = nullptr;
  int32_t idBytes = 0, count = 0;
  ASSERT_TRUE(RollbackState_Save(&buffer, &ids, &idBytes, &count));
  // Of the four instances, 100002 has an object without the managed flag and 100003 is marked for
  // deferred destruction, which leaves 100001 and 100004.
  EXPECT_EQ(count, 2);
  // Three 32-bit words: the count, then the two ids.
  EXPECT_EQ(idBytes, 12);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], a->id);
  EXPECT_EQ(ids[2], c->id);
  EXPECT_EQ(buffer.m_UsedSize, 4 + 2 * kRollbackInstanceHeadBytes);
  // The caller owns the list and must free it before the next save overwrites the pointer.
  std::free(ids);

  // A room without saved instances: four zero bytes and a list holding only its count.
  a->instanceFlags |= INSTANCE_DESTROYED;
  c->instanceFlags |= INSTANCE_DESTROYED;
  IBuffer empty;
  ASSERT_TRUE(RollbackState_Save(&empty, &ids, &idBytes, &count));
  EXPECT_EQ(empty.m_UsedSize, 4);
  EXPECT_EQ(idBytes, 4);
  EXPECT_EQ(ids[0], 0);
  std::free(ids);
}

TEST_F(RollbackRoomState, ReferenceCheckWarnsOncePerReferenceAndWalksSharedArraysOnce) {
  CInstance* keeper = AddInstance(managed_, 100001);
  keeper->instanceFlags |= INSTANCE_PERSISTENT;
  CInstance* local = AddInstance(managed_, 100002);
  ScriptArray* refs = ScriptArray_Create();
  Value_ScriptArrayResize(refs, 4);
  Value_InitRef(&refs->elements[0], kHandleInstance, 100900);
  Value_InitRef(&refs->elements[1], kHandleInstance, 100901);
  Value_InitRef(&refs->elements[2], kHandleInstance, 100902);
  Value_InitRef(&refs->elements[3], kHandleInstance, local->id);
  RValue array;
  array.i64 = 0, array.arr = refs, array.flags = 0, array.kind = KIND_ARRAY;
  VxObjectBase::SetValue(keeper, "targets", &array, 0);
  // The array also holds itself: walked once.
  Value_ScriptArrayResize(refs, 5);
  RValue_Assign(&refs->elements[4], &array);
  RollbackRefCheck check({keeper, local});
  check.CheckInstance(keeper);
  // Ids 100900 to 100902 match no instance given to the check, while the fourth reference is to
  // local, which was given. Walking the array again through its fifth element would push the count
  // past 3 or never end.
  EXPECT_EQ(Count(Console(), "Warning! Object referenced in variable 'targets' does not exist in the current room."), 3)
      << Console();
}

}  // namespace bw::rollback_state_test
