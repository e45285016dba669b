// The services other subsystems and extensions use, and the access table io reaches them by.
#include "runner/ds/ds_services.h"

#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "tests/fixtures/runner/builtins/ds_test_support.h"
#include "runner/ds/ds_access.h"

namespace bw::ds_services_test {

using namespace ds_testing;

class DsServices : public DsTest {};

TEST_F(DsServices, MapFillingKeepsTheFirstValue) {
  const int32_t m = Ds_MapCreate();
  EXPECT_TRUE(DsMap_AddReal(m, "k", 1));
  EXPECT_FALSE(DsMap_AddReal(m, "k", 2));
  EXPECT_EQ(DsMap_Get(m)->FindText("k")->value.real, 1);
  EXPECT_TRUE(DsMap_AddInt64(m, "i", 5));
  EXPECT_EQ(DsMap_Get(m)->FindText("i")->value.Kind(), KIND_INT64);
  EXPECT_FALSE(DsMap_AddRealSafe(m + 5, "x", 1));
  EXPECT_FALSE(DsMap_AddBoolSafe(m, nullptr, true));
  EXPECT_TRUE(DsMap_AddBoolSafe(m, "b", true));
  EXPECT_EQ(DsMap_Get(m)->FindText("b")->value.Kind(), KIND_BOOL);
}

TEST_F(DsServices, ListAddMapMarksTheNewItem) {
  const int32_t l = DsList_Create();
  DsList_AddInt64(l, 1);
  DsList_AddInt64(l, 2);
  const int32_t m = Ds_MapCreate();
  DsList_AddMap(l, m);
  EXPECT_EQ(Ds_ListTable().Get(l)->Size(), 3);
  EXPECT_TRUE(Invoke(ds_list_is_map, {Num(l), Num(2)}).value.real);
  EXPECT_EQ(Invoke(ds_list_find_value, {Num(l), Num(2)}).value.real, m);
  try {
    DsList_Get(5);
    ADD_FAILURE();
  } catch (const VxBWSException& e) {
    EXPECT_EQ(testing_io::ThrownMessage(e.Value()), "Data structure with index does not exist.");
  }
}

TEST_F(DsServices, IoReachesTheRealContainers) {
  const int32_t map = ds_access::MapFromTriples(2, "id", 4.0, nullptr, "status", 0.0, "ok");
  RValue v;
  ASSERT_TRUE(ds_access::MapFind(map, "status", &v));
  EXPECT_EQ(Text(v), "ok");
  RValue_ReleaseIfRef(&v);
  EXPECT_EQ(Invoke(ds_map_size, {Ref(DS_TYPE_MAP, map)}).value.real, 2);
  const int32_t grid = ds_access::GridCreate(2, 1);
  ds_access::GridSetString(grid, 1, 0, "cell");
  EXPECT_EQ(Text(Invoke(ds_grid_get, {Num(grid), Num(1), Num(0)}).value), "cell");
  EXPECT_TRUE(ds_access::HandleIsValid(DS_TYPE_GRID, grid));
  ds_access::MapDestroy(map);
  EXPECT_FALSE(ds_access::MapExists(map));
}

}  // namespace bw::ds_services_test
