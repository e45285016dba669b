// The containers as the exchange's code reaches them: an index that names no container finds,
// adds and visits nothing, and values read back are copies.
#include "runner/ds/ds_access.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/value/memory/unfilled_hooks_test_support.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw::ds_access_test {

TEST(DsAccess, AnIndexThatNamesNoContainerFindsAndChangesNothing) {
  constexpr int32_t kNone = 1 << 20;
  EXPECT_FALSE(ds_access::MapExists(kNone));
  EXPECT_FALSE(ds_access::ListExists(kNone));
  EXPECT_FALSE(ds_access::MapExists(-1));
  RValue key, value;
  key.flags = value.flags = 0;
  RValue_InitReal(&key, 1);
  RValue_InitReal(&value, 2);
  EXPECT_FALSE(ds_access::MapAdd(kNone, &key, &value));
  ds_access::ListAdd(kNone, &value);
  RValue out;
  out.flags = 0;
  RValue_InitReal(&out, 7);
  EXPECT_FALSE(ds_access::MapFind(kNone, "id", &out));
  EXPECT_EQ(out.real, 7);  // untouched
  ds_access::MapDestroy(kNone);
  ds_access::ListDestroy(kNone);
  ds_access::GridSetString(kNone, 0, 0, "x");
  int visits = 0;
  ds_access::MapForEach(
      kNone, [](void* user, const RValue*, const RValue*) { ++*static_cast<int*>(user); }, &visits);
  ds_access::ListForEach(
      kNone, [](void* user, int32_t, const RValue*) { ++*static_cast<int*>(user); }, &visits);
  EXPECT_EQ(visits, 0);
}

// The containers need no entry of the runtime table: a program that fills none still gets its
// maps and grids. The handle check is the one entry still answered from above: unfilled, no
// handle is valid.
using HooksUnfilled = testing_hooks::UnfilledRuntimeHooks;
TEST_F(HooksUnfilled, ContainersAreMadeButNoHandleIsValid) {
  const int32_t map = ds_access::MapFromTriples(1, "id", 4.0, nullptr);
  ASSERT_GE(map, 0);
  RValue id;
  ASSERT_TRUE(ds_access::MapFind(map, "id", &id));
  EXPECT_EQ(id.real, 4.0);
  ds_access::MapDestroy(map);
  EXPECT_GE(ds_access::GridCreate(1, 1), 0);
  EXPECT_FALSE(ds_access::HandleIsValid(0x2000002u, map));
}

// A found value is a copy that outlives the map; lists and grids take what is added.
TEST(DsAccess, FoundValuesAreCopiesThatOutliveTheirMap) {
  const int32_t map = ds_access::MapFromTriples(2, "name", 0.0, "maple", "n", 3.0, nullptr);
  ASSERT_GE(map, 0);
  RValue name, n;
  ASSERT_TRUE(ds_access::MapFind(map, "name", &name));
  ASSERT_TRUE(ds_access::MapFind(map, "n", &n));
  EXPECT_FALSE(ds_access::MapFind(map, "other", &n));
  ds_access::MapDestroy(map);
  EXPECT_FALSE(ds_access::MapExists(map));
  EXPECT_STREQ(Value_StringText(&name), "maple");
  EXPECT_EQ(n.real, 3.0);
  RValue_ReleaseIfRef(&name);

  const int32_t list = ds_access::ListCreate();
  ASSERT_TRUE(ds_access::ListExists(list));
  RValue v;
  v.flags = 0;
  RValue_InitReal(&v, 5);
  ds_access::ListAdd(list, &v);
  ds_access::ListAdd(list, &v);
  int visits = 0;
  ds_access::ListForEach(list, [](void* user, int32_t, const RValue* item) {
    if (item->real == 5) ++*static_cast<int*>(user);
  }, &visits);
  EXPECT_EQ(visits, 2);
  ds_access::ListDestroy(list);
  EXPECT_FALSE(ds_access::ListExists(list));
}

}  // namespace bw::ds_access_test
