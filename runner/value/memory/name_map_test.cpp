#include "runner/value/memory/name_map.h"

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

namespace {

int g_releasedCount = 0;
void CountRelease(int32_t, NameMap::Entry*) { ++g_releasedCount; }

// "b", "d", "f" and "h" all start at position 3 of an 8-entry map, so they lie in one run
// 3..6; removing any of them shifts the rest back and every other key stays reachable.
TEST(NameMap, RemovalShiftsTheRunBackAndKeepsEveryOtherKeyReachable) {
  const char* keys[] = {"b", "d", "f", "h"};
  for (int removed = 0; removed < 4; ++removed) {
    NameMap map(8);
    for (int i = 0; i < 4; ++i) map.Insert(keys[i], i);
    map.Remove(keys[removed]);
    EXPECT_EQ(map.Count(), 3) << removed;
    for (int i = 0; i < 4; ++i) {
      const NameMap::Entry* e = map.Find(keys[i]);
      EXPECT_EQ(e == nullptr, i == removed) << removed << " " << keys[i];
      if (e != nullptr) {
        EXPECT_EQ(e->value, i);
      }
    }
    // No entry is left displaced behind an empty one: the run is 3..5 and 6 is empty.
    EXPECT_EQ(map.Entries()[6].hash, 0) << removed;
    EXPECT_EQ(map.Entries()[3].hash & 7, 3) << removed;
  }
}

TEST(NameMap, RemovalAndLookUpByHashMatchTheHashAlone) {
  // Two texts whose 31-bit hashes are equal are one name to the hash lookup and the removal.
  ASSERT_EQ(NameMap::Hash("spr18756"), NameMap::Hash("spr23335"));
  NameMap map;
  map.Insert("spr18756", 7);
  EXPECT_EQ(map.FindByHash(NameMap::Hash("spr23335"))->value, 7);
  EXPECT_EQ(map.Find("spr23335"), nullptr);  // the text lookup still compares texts
  map.Remove("spr23335");
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.FindByHash(NameMap::Hash("spr18756")), nullptr);
  map.Remove("absent");  // nothing happens
  EXPECT_EQ(map.Count(), 0);
}

TEST(NameMap, ClearingReleasesEveryEntryAndKeepsTheCapacity) {
  NameMap map;
  map.SetReleaseHook(CountRelease);
  for (const char* k : {"a", "b", "c", "d", "e", "f", "g"}) map.Insert(k, 1);
  const int32_t capacity = map.Capacity();
  g_releasedCount = 0;
  map.Clear();
  EXPECT_EQ(g_releasedCount, 7);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.Capacity(), capacity);
  EXPECT_EQ(map.Threshold(), int32_t(float(capacity) * 0.6f));
  EXPECT_EQ(map.Find("a"), nullptr);
  map.Insert("a", 2);
  EXPECT_EQ(map.Find("a")->value, 2);
}

}  // namespace
