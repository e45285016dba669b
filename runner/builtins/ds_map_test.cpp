// The map container: keys by CRC-32 of the value, the no-replace add, iteration order, walks that
// meet deletions, copies with marks, and a lookup that stays short at any size.
#include "runner/builtins/ds_map.h"

#include <vector>

#include "runner/builtins/ds_services.h"
#include "runner/io/crc32.h"
#include "runner/builtins/ds_test_support.h"
#include "runner/value/script_array.h"

namespace bw::ds_map_test {

using namespace ds_testing;

class DsMap : public DsTest {};

TEST_F(DsMap, AddKeepsTheFirstValueAndReplaceChangesIt) {
  CDS_Dictionary m;
  RValue a = Str("a");
  const RValue one = Num(1), two = Num(2);
  EXPECT_TRUE(m.Add(&a, &one));
  EXPECT_FALSE(m.Add(&a, &two));
  EXPECT_EQ(m.Find(&a)->value.real, 1);
  EXPECT_TRUE(m.Replace(&a, &two));
  EXPECT_EQ(m.Find(&a)->value.real, 2);
  RValue b = Str("b");
  EXPECT_FALSE(m.Replace(&b, &one));
  EXPECT_EQ(m.Size(), 2);
  RValue_ReleaseIfRef(&a);
  RValue_ReleaseIfRef(&b);
}

TEST_F(DsMap, NumberKeysMatchByKindFreeValueButSignedZerosDiffer) {
  CDS_Dictionary m;
  const RValue real3 = Num(3), v = Num(9);
  RValue int3;
  InitInt32(&int3, 3);
  m.Add(&real3, &v);
  EXPECT_NE(m.Find(&int3), nullptr);
  const RValue zero = Num(0.0), negZero = Num(-0.0);
  EXPECT_TRUE(m.Add(&zero, &v));
  EXPECT_TRUE(m.Add(&negZero, &v));
  const RValue sum = Num(0.1 + 0.2), point3 = Num(0.3);
  EXPECT_TRUE(m.Add(&sum, &v));
  EXPECT_TRUE(m.Add(&point3, &v));  // equal within the precision, but another hash
  EXPECT_EQ(m.Size(), 5);
}

TEST_F(DsMap, OneBucketKeepsInsertionOrderAndWalksSurviveOtherDeletions) {
  CDS_Dictionary m(1);
  const RValue v = Num(0);
  std::vector<RValue> keys;
  for (int i = 0; i < 5; ++i) {
    keys.push_back(Num(i * 10));
    m.Add(&keys.back(), &v);
  }
  int expect = 0;
  for (const DsMapEntry* e = m.FirstEntry(); e != nullptr; e = m.NextEntry(&e->key)) {
    EXPECT_EQ(e->key.real, expect * 10);
    ++expect;
  }
  EXPECT_EQ(expect, 5);
  // Deleting another entry does not disturb the walk; deleting the current one ends it.
  const DsMapEntry* first = m.FirstEntry();
  m.Delete(&keys[3]);
  const DsMapEntry* second = m.NextEntry(&first->key);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->key.real, 10);
  const RValue current = second->key;
  m.Delete(&current);
  EXPECT_EQ(m.NextEntry(&current), nullptr);
  EXPECT_EQ(m.PrevEntry(&keys[2])->key.real, 0);
  EXPECT_EQ(m.LastEntry()->key.real, 40);
}

TEST_F(DsMap, TriplesKeepTheFirstValueOfARepeatedKey) {
  const int32_t index = DsMap_CreateFromTriples(2, "status", 0.0, "ok", "status", 1.0, nullptr);
  CDS_Dictionary* m = DsMap_Get(index);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Size(), 1);
  EXPECT_EQ(Text(m->FindText("status")->value), "ok");
}

TEST_F(DsMap, SetChecksKeyKindsAndHandsBackTheValue) {
  CDS_Dictionary m;
  RValue array;
  array.flags = 0;
  array.kind = KIND_ARRAY;
  array.arr = ScriptArray_Create();
  const RValue v = Num(5);
  m.Set(&array, &v, nullptr);
  EXPECT_NE(m.Proxy(), nullptr);
  EXPECT_EQ(m.Proxy()->containerKind, DS_KIND_MAP);
  RValue out = Num(-1);
  RValue key = Str("new");
  m.Set(&key, &v, &out);
  EXPECT_EQ(out.real, 5);
  RValue vec;
  vec.flags = 0;
  vec.kind = KIND_VEC3;
  vec.ptr = nullptr;
  EXPECT_THROW(m.Set(&vec, &v, nullptr), VxBWSException);
  RValue_ReleaseIfRef(&key);
  RValue_ReleaseIfRef(&array);
}

TEST_F(DsMap, CopyKeepsMarksAndLeavesTheDestinationsNestedContainers) {
  const int32_t nested = bw::DsMap_Create();
  const int32_t kept = bw::DsMap_Create();
  CDS_Dictionary source, dest;
  RValue k = Str("k");
  RValue mark = Num(nested);
  mark.kind |= DS_MARK_MAP;
  source.Add(&k, &mark);
  RValue other = Num(kept);
  other.kind |= DS_MARK_MAP;
  RValue k2 = Str("k2");
  dest.Add(&k2, &other);
  dest.Copy(&source);
  EXPECT_EQ(dest.Find(&k)->value.kind, DS_MARK_MAP | KIND_REAL);
  EXPECT_NE(DsMap_Get(kept), nullptr);
  RValue_ReleaseIfRef(&k);
  RValue_ReleaseIfRef(&k2);
}

TEST_F(DsMap, LookupsStayShortInALargeMap) {
  // The buckets are fixed, so without a growing lookup index 200,000 keys would take seconds.
  CDS_Dictionary m;
  const RValue v = Num(1);
  for (int i = 0; i < 200000; ++i) {
    const RValue k = Num(i);
    ASSERT_TRUE(m.Add(&k, &v));
  }
  for (int i = 0; i < 200000; i += 7) {
    const RValue k = Num(i);
    ASSERT_NE(m.Find(&k), nullptr);
  }
  int n = 0;
  m.ForEach([&](const DsMapEntry&) { ++n; });
  EXPECT_EQ(n, 200000);
}

}  // namespace bw::ds_map_test

namespace bw::ds_map_hash_test {

// Keys hash by the CRC-32 the rest of the runner computes.
TEST(DsMapHash, KeyHashIsTheRunnersCrc32) {
  RValue text = testing_io::Str("a key longer than eight bytes");
  EXPECT_EQ(DsMap_KeyHash(&text), Crc32_String("a key longer than eight bytes"));
  const RValue real = testing_io::Num(0.1);
  EXPECT_EQ(DsMap_KeyHash(&real), Crc32_Block(reinterpret_cast<const uint8_t*>(&real.real), 8));
  RValue int3;
  InitInt32(&int3, 3);
  const RValue real3 = testing_io::Num(3);
  EXPECT_EQ(DsMap_KeyHash(&int3), DsMap_KeyHash(&real3));
  RValue_ReleaseIfRef(&text);
}

}  // namespace bw::ds_map_hash_test
