#include "runner/value/name_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(NameMap, ThresholdIsSixTenthsOfCapacityInSinglePrecision) {
  for (auto [cap, threshold] : std::vector<std::pair<int, int>>{{8, 4}, {16, 9}, {32, 19}, {64, 38}}) {
    NameMap map(cap);
    EXPECT_EQ(map.Threshold(), threshold) << cap;
  }
}

TEST(NameMap, KeepsEveryKeyAcrossGrowthAndDoublesPastTheThreshold) {
  std::vector<std::string> keys;
  for (int i = 0; i < 300; ++i) keys.push_back("name_" + std::to_string(i * 7919));
  NameMap map;
  for (int i = 0; i < 300; ++i) {
    map.Insert(keys[i].c_str(), i);
    if (i == 4) {
      EXPECT_EQ(map.Capacity(), 8);  // count 5 after the fifth insert: no growth yet
    }
    if (i == 5) {
      EXPECT_EQ(map.Capacity(), 16);  // count 5 > 4 grows before the sixth
    }
  }
  EXPECT_EQ(map.Count(), 300);
  for (int i = 0; i < 300; ++i) {
    const NameMap::Entry* e = map.Find(keys[i].c_str());
    ASSERT_NE(e, nullptr) << keys[i];
    EXPECT_EQ(e->value, i);
  }
  EXPECT_EQ(map.Find("name_missing"), nullptr);
  EXPECT_EQ(map.Find(""), nullptr);
}

int g_releasedValue = -1;
void RecordRelease(int32_t oldValue, NameMap::Entry*) { g_releasedValue = oldValue; }

TEST(NameMap, ReinsertingAKeyReplacesItsValueAndRunsTheReleaseHook) {
  NameMap map;
  map.SetReleaseHook(RecordRelease);
  map.Insert("alpha", 1);
  map.Insert("beta", 2);
  map.Insert("alpha", 3);
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(g_releasedValue, 1);
  EXPECT_EQ(map.Find("alpha")->value, 3);
}

TEST(NameMap, HashIsMurmur3WithBit31Cleared) {
  // Reference values of MurmurHash3 x86-32 with seed 0.
  EXPECT_EQ(NameMap::Hash(""), 0);
  EXPECT_EQ(NameMap::Hash("hello"), int32_t(0x248bfa47u & 0x7fffffffu));
  EXPECT_EQ(NameMap::Hash("The quick brown fox jumps over the lazy dog"),
            int32_t(0x2e4ff723u & 0x7fffffffu));
}

}  // namespace
