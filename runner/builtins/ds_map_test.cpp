// The map container: keys by CRC-32 of the value, the no-replace add, iteration order, walks that
// meet deletions, copies with marks, and a lookup that stays short at any size.
#include "runner/ds/ds_map.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runner/ds/ds_services.h"
#include "runner/io/crc32.h"
#include "tests/fixtures/runner/builtins/ds_test_support.h"
#include "runner/value/heap/script_array.h"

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
  Value_InitInt32(&int3, 3);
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
  const int32_t nested = Ds_MapCreate();
  const int32_t kept = Ds_MapCreate();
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
  Value_InitInt32(&int3, 3);
  const RValue real3 = testing_io::Num(3);
  EXPECT_EQ(DsMap_KeyHash(&int3), DsMap_KeyHash(&real3));
  RValue_ReleaseIfRef(&text);
}

// A text key hashes over its text up to the terminator, whatever the record's byte length says.
TEST(DsMapHash, ATextKeyHashesUpToItsTerminator) {
  const struct {
    const char* bytes;
    uint32_t length;
    const char* hashed;
  } cases[] = {
      {"ab\0cd", 5, "ab"},
      {"\0tail", 5, ""},
      {"plain text of twenty", 20, "plain text of twenty"},
  };
  for (const auto& c : cases) {
    RValue key;
    key.flags = 0;
    Value_RValueInitStringBytes(&key, c.bytes, c.length);
    EXPECT_EQ(DsMap_KeyHash(&key), Crc32_String(c.hashed)) << c.hashed;
    // Asked again (now from the record), the answer is the same.
    EXPECT_EQ(DsMap_KeyHash(&key), Crc32_String(c.hashed)) << c.hashed;
    RValue_ReleaseIfRef(&key);
  }
}

// Text keys iterate by bucket (the text's CRC-32 masked by the bucket count), then in the order
// they were added; a key given in another record with the same text finds the entry and does not
// replace its first value.
TEST(DsMapHash, TextKeysIterateByTheirCrcAndMatchAcrossRecords) {
  CDS_Dictionary m;  // 256 buckets
  std::vector<std::string> texts;
  for (int i = 0; i < 600; ++i) texts.push_back("item_" + std::to_string((i * 7919) % 1000));
  for (size_t i = 0; i < texts.size(); ++i) {
    RValue key = testing_io::Str(texts[i].c_str());
    const RValue value = testing_io::Num(static_cast<double>(i));
    ASSERT_TRUE(m.Add(&key, &value));
    RValue_ReleaseIfRef(&key);
  }
  std::vector<std::string> expected = texts;
  std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return (Crc32_String(a.c_str()) & 255) < (Crc32_String(b.c_str()) & 255);
  });
  std::vector<std::string> walked;
  m.ForEach([&](const DsMapEntry& e) { walked.emplace_back(Value_StringText(&e.key)); });
  EXPECT_EQ(walked, expected);
  for (size_t i = 0; i < texts.size(); ++i) {
    RValue again = testing_io::Str(texts[i].c_str());
    const RValue other = testing_io::Num(-1);
    EXPECT_FALSE(m.Add(&again, &other));
    DsMapEntry* e = m.Find(&again);
    ASSERT_NE(e, nullptr) << texts[i];
    EXPECT_EQ(e->value.real, static_cast<double>(i));
    EXPECT_NE(e->key.str, again.str);
    RValue_ReleaseIfRef(&again);
  }
  RValue missing = testing_io::Str("item_1000");
  EXPECT_EQ(m.Find(&missing), nullptr);
  RValue_ReleaseIfRef(&missing);
}

}  // namespace bw::ds_map_hash_test
