// The collector proxy: a container's struct stays alive while the container holds it, and both
// the struct and the detached proxy go once the container is cleared.
#include "runner/ds/ds_store.h"

#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "tests/fixtures/runner/value/objects/gc_test_fixture.h"
#include "runner/value/heap/object_container.h"

namespace bw::ds_store_test {

class DsCollector : public testing_support::HeapTest {
 protected:
  void SetUp() override {
    HeapTest::SetUp();
    saved_ = g_globalObjectContainer;
    Value_GCSetAllocGeneration(4);
    g_globalObjectContainer = new GCObjectContainer();
    GCGeneration_Remember(Value_GCGetGeneration(4), g_globalObjectContainer);
    Value_GCSetAllocGeneration(0);
  }
  void TearDown() override {
    GC_ForgetObject(g_globalObjectContainer);
    g_globalObjectContainer->flags &= ~VXOBJ_GC_REMEMBERED;
    g_globalObjectContainer = saved_;
    HeapTest::TearDown();
  }
  static void CollectAll() {
    GC_Collect(4);
    Value_GCWaitForThread();
    GC_ProcessDecrefList();
  }
  GCObjectContainer* saved_ = nullptr;
};

TEST_F(DsCollector, ContainersKeepTheirStructsAliveUntilCleared) {
  auto* list = new CDS_List;
  auto* map = new CDS_Dictionary;
  RValue a, b;
  a.flags = b.flags = 0;
  a.kind = b.kind = KIND_OBJECT;
  a.obj = testing_support::NewStruct();
  b.obj = testing_support::NewStruct();
  list->Add(&a);
  const RValue key = Value_RealOperand(1);
  map->Add(&key, &b);
  ASSERT_NE(list->Proxy(), nullptr);
  ASSERT_NE(map->Proxy(), nullptr);
  const int32_t held = Live();
  CollectAll();
  EXPECT_EQ(Live(), held);
  EXPECT_TRUE(testing_support::IsRegistered(a.obj));
  EXPECT_TRUE(testing_support::IsRegistered(b.obj));
  list->Clear();
  map->Clear();
  CollectAll();
  EXPECT_EQ(Live(), held - 4);  // both structs and both detached proxies
  delete list;
  delete map;
}

}  // namespace bw::ds_store_test
