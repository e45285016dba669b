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
  EXPECT_TRUE(Ds_MapAddReal(m, "k", 1));
  EXPECT_FALSE(Ds_MapAddReal(m, "k", 2));
  EXPECT_EQ(Ds_MapGet(m)->FindText("k")->value.real, 1);
  EXPECT_TRUE(Ds_MapAddInt64(m, "i", 5));
  EXPECT_EQ(Ds_MapGet(m)->FindText("i")->value.Kind(), KIND_INT64);
  EXPECT_FALSE(Ds_MapAddRealSafe(m + 5, "x", 1));
  EXPECT_FALSE(Ds_MapAddBoolSafe(m, nullptr, true));
  EXPECT_TRUE(Ds_MapAddBoolSafe(m, "b", true));
  EXPECT_EQ(Ds_MapGet(m)->FindText("b")->value.Kind(), KIND_BOOL);
}

TEST_F(DsServices, ListAddMapMarksTheNewItem) {
  const int32_t l = Ds_ListCreate();
  Ds_ListAddInt64(l, 1);
  Ds_ListAddInt64(l, 2);
  const int32_t m = Ds_MapCreate();
  Ds_ListAddMap(l, m);
  EXPECT_EQ(Ds_ListTable().Get(l)->Size(), 3);
  EXPECT_TRUE(Invoke(ds_list_is_map, {Num(l), Num(2)}).value.real);
  EXPECT_EQ(Invoke(ds_list_find_value, {Num(l), Num(2)}).value.real, m);
  try {
    Ds_ListGet(5);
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
  Value_ReleaseIfRef(&v);
  EXPECT_EQ(Invoke(ds_map_size, {Ref(DS_TYPE_MAP, map)}).value.real, 2);
  const int32_t grid = ds_access::GridCreate(2, 1);
  ds_access::GridSetString(grid, 1, 0, "cell");
  EXPECT_EQ(Text(Invoke(ds_grid_get, {Num(grid), Num(1), Num(0)}).value), "cell");
  EXPECT_TRUE(ds_access::HandleIsValid(DS_TYPE_GRID, grid));
  ds_access::MapDestroy(map);
  EXPECT_FALSE(ds_access::MapExists(map));
}

}  // namespace bw::ds_services_test
