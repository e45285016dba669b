// io's reach into the data structures and the device tables through the runtime hook table:
// what a program that fills no entry gets, and values read back through filled entries.
#include "runner/io/ds_access.h"

#include <gtest/gtest.h>

#include "runner/io/device_access.h"
#include "runner/value/runtime_hooks.h"
#include "tests/fixtures/runner/value/unfilled_hooks_test_support.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"

namespace bw::ds_access_test {

using HooksUnfilled = testing_hooks::UnfilledRuntimeHooks;

TEST_F(HooksUnfilled, NothingIsMadeFoundOrAdded) {
  ds_access::Hold hold;  // nothing to lock
  EXPECT_EQ(ds_access::MapCreate(), -1);
  EXPECT_EQ(ds_access::ListCreate(), -1);
  EXPECT_EQ(ds_access::MapFromTriples(1, "id", 1.0, nullptr), -1);
  EXPECT_EQ(ds_access::GridCreate(2, 2), -1);
  EXPECT_FALSE(ds_access::MapExists(0));
  EXPECT_FALSE(ds_access::ListExists(0));
  RValue key, value;
  key.flags = value.flags = 0;
  RValue_InitReal(&key, 1);
  RValue_InitReal(&value, 2);
  EXPECT_FALSE(ds_access::MapAdd(0, &key, &value));
  ds_access::ListAdd(0, &value);
  RValue out;
  out.flags = 0;
  RValue_InitReal(&out, 7);
  EXPECT_FALSE(ds_access::MapFind(0, "id", &out));
  EXPECT_EQ(out.real, 7);  // untouched
  EXPECT_FALSE(ds_access::HandleIsValid(0x2000002u, 0));
  ds_access::MapDestroy(0);
  ds_access::ListDestroy(0);
  ds_access::GridSetString(0, 0, 0, "x");
  int visits = 0;
  ds_access::MapForEach(0, [](void* user, const RValue*, const RValue*) { ++*static_cast<int*>(user); },
                        &visits);
  ds_access::ListForEach(0, [](void* user, int32_t, const RValue*) { ++*static_cast<int*>(user); },
                         &visits);
  EXPECT_EQ(visits, 0);
}

TEST_F(HooksUnfilled, NoSurfaceOrVertexBufferExists) {
  SurfacePixels pixels;
  VertexBufferView view;
  uint8_t bytes[4] = {};
  EXPECT_FALSE(device_access::SurfaceExists(0));
  EXPECT_FALSE(device_access::SurfaceDescribe(0, pixels));
  EXPECT_FALSE(device_access::SurfaceReadPixels(0, false, bytes, 4));
  EXPECT_FALSE(device_access::SurfaceWritePixels(0, true, bytes, 4));
  EXPECT_FALSE(device_access::VertexBufferDescribe(0, view));
}

// The program's own entries (the test entry fills them as a game does): a found value is a
// copy that outlives the map.
TEST(DsAccess, FoundValuesAreCopiesThatOutliveTheirMap) {
  const int32_t map = ds_access::MapFromTriples(2, "name", 0.0, "maple", "n", 3.0, nullptr);
  ASSERT_GE(map, 0);
  RValue name, n;
  ASSERT_TRUE(ds_access::MapFind(map, "name", &name));
  ASSERT_TRUE(ds_access::MapFind(map, "n", &n));
  EXPECT_FALSE(ds_access::MapFind(map, "other", &n));
  ds_access::MapDestroy(map);
  EXPECT_FALSE(ds_access::MapExists(map));
  EXPECT_STREQ(StringText(&name), "maple");
  EXPECT_EQ(n.real, 3.0);
  RValue_ReleaseIfRef(&name);
}

}  // namespace bw::ds_access_test
