/*
 * Checks the global set of tracked objects: its table shrinks as entries leave, and a repeated add
 * is ignored. The fixture puts a fresh container into g_globalObjectContainer for each test and
 * afterwards restores the saved one, so counts begin at zero.
 */
#include "runner/value/heap/object_container.h"

#include <vector>

#include "tests/fixtures/runner/value/entry/code_test_fixture.h"

namespace bw::code_test {
namespace {

class ObjectContainers : public CodeTest {
 protected:
  void SetUp() override {
    CodeTest::SetUp();
    saved_ = g_globalObjectContainer;
    g_globalObjectContainer = new GCObjectContainer();
  }
  void TearDown() override {
    // Restored before the base teardown, which then sees the same container as at the end of its
    // own SetUp.
    g_globalObjectContainer = saved_;
    CodeTest::TearDown();
  }
  GCObjectContainer* saved_ = nullptr;
};

TEST_F(ObjectContainers, RemovingShrinksTheSetButNeverBelowEight) {
  PointerMap* set = g_globalObjectContainer->set;
  std::vector<VxObjectBase*> objects;
  for (int i = 0; i < 30; ++i) {
    objects.push_back(VxObjectBase_AllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT));
    GlobalObjectContainer_Add(objects.back());
  }
  ASSERT_EQ(set->capacity, 64);
  // Removal runs from the back, so the first two objects added are the survivors looked up below.
  while (objects.size() > 2) {
    GlobalObjectContainer_Remove(objects.back());
    objects.pop_back();
  }
  EXPECT_EQ(set->capacity, 8);
  EXPECT_EQ(set->count, 2);
  for (VxObjectBase* o : objects) EXPECT_EQ(set->Find(o), o);
  GlobalObjectContainer_Remove(objects.back());
  EXPECT_EQ(set->capacity, 8);
  EXPECT_EQ(set->count, 1);
}

TEST_F(ObjectContainers, AddingTwiceKeepsOneEntry) {
  VxObjectBase* o = VxObjectBase_AllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  GlobalObjectContainer_Add(o);
  GlobalObjectContainer_Add(o);
  EXPECT_EQ(g_globalObjectContainer->set->count, 1);
}

}  // namespace
}  // namespace bw::code_test
