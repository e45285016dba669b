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
    g_globalObjectContainer = saved_;
    CodeTest::TearDown();
  }
  GCObjectContainer* saved_ = nullptr;
};

TEST_F(ObjectContainers, RemovingShrinksTheSetButNeverBelowEight) {
  PointerMap* set = g_globalObjectContainer->set;
  std::vector<VxObjectBase*> objects;
  for (int i = 0; i < 30; ++i) {
    objects.push_back(Value_VxObjectBaseAllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT));
    Value_GlobalObjectContainerAdd(objects.back());
  }
  ASSERT_EQ(set->capacity, 64);
  while (objects.size() > 2) {
    Value_GlobalObjectContainerRemove(objects.back());
    objects.pop_back();
  }
  EXPECT_EQ(set->capacity, 8);
  EXPECT_EQ(set->count, 2);
  for (VxObjectBase* o : objects) EXPECT_EQ(set->Find(o), o);
  Value_GlobalObjectContainerRemove(objects.back());
  EXPECT_EQ(set->capacity, 8);
  EXPECT_EQ(set->count, 1);
}

TEST_F(ObjectContainers, AddingTwiceKeepsOneEntry) {
  VxObjectBase* o = Value_VxObjectBaseAllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  Value_GlobalObjectContainerAdd(o);
  Value_GlobalObjectContainerAdd(o);
  EXPECT_EQ(g_globalObjectContainer->set->count, 1);
}

}  // namespace
}  // namespace bw::code_test
