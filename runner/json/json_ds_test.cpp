// ds_map and ds_list trees to and from JSON: json_encode, json_decode and the runner's entry
// points.
#include <gtest/gtest.h>
#include <json-c/json.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/json/json_convert.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "runner/value/heap/string_values.h"

namespace bw::json_ds_test {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

// Returns the map's index, taken from the low 32 bits of the reference; the high 32 bits hold its
// type. The caller owns the map and must destroy it, or the usage counts of other tests shift.
int32_t Decode(const char* text) {
  auto r = Call(json_decode, {Str(text)});
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.value.Kind(), KIND_REF);
  EXPECT_EQ(static_cast<uint32_t>(static_cast<uint64_t>(r.value.i64) >> 32), 0x2000002u);
  return static_cast<int32_t>(r.value.i64 & 0xffffffff);
}

std::string Encode(int32_t map, bool pretty = false) {
  auto r = Call(json_encode, {Num(map), Num(pretty ? 1 : 0)});
  EXPECT_EQ(r.error, "");
  return r.text();
}

// Null when either the map or the key is missing. The pointer leads into the map's own entry, so
// it must not be used after the map is destroyed.
const RValue* Member(int32_t map, const char* key) {
  const CDS_Dictionary* m = DsMap_Get(map);
  const DsMapEntry* e = m != nullptr ? m->FindText(key) : nullptr;
  return e != nullptr ? &e->value : nullptr;
}

// Compares parsed trees, so key order and spacing do not matter. json-c treats an integer and a
// double as different types, so texts compared with encoded output write 1.0 and not 1. A text
// that fails to parse makes the result false, and json_object_put accepts the null it leaves.
bool SameJson(const std::string& a, const std::string& b) {
  json_object* ja = json_tokener_parse(a.c_str());
  json_object* jb = json_tokener_parse(b.c_str());
  const bool same = ja != nullptr && jb != nullptr && json_object_equal(ja, jb) != 0;
  json_object_put(ja);
  json_object_put(jb);
  return same;
}

TEST(JsonDs, NestedTreeRoundTripsWithItsMarks) {
  // Usage is measured against this count because other maps may already exist.
  const int32_t base = Ds_GetMapUsage(nullptr, nullptr);
  const char* text =
      R"({"name":"hero","hp":12.5,"bag":{"items":[1.0,{"id":7.0},[2.0,"x"]],"none":null},)"
      R"("path":"a\/b"})";
  const int32_t map = Decode(text);
  ASSERT_NE(DsMap_Get(map), nullptr);

  const RValue* bag = Member(map, "bag");
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->Kind(), KIND_REAL);
  // A nested container is stored as a real holding its index, with a mark bit in the raw kind
  // telling map from list. Kind() leaves the marks out, so they are tested on the field itself.
  EXPECT_EQ(bag->kind & (DS_MARK_MAP | DS_MARK_LIST), DS_MARK_MAP);
  const RValue* items = Member(static_cast<int32_t>(bag->real), "items");
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->kind & (DS_MARK_MAP | DS_MARK_LIST), DS_MARK_LIST);
  const CDS_List* list = DsList_Get(static_cast<int32_t>(items->real));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Size(), 3);
  // Comparing the whole raw kind shows that an ordinary number carries no mark and cannot be taken
  // for a container's index.
  EXPECT_EQ(list->GetItem(0)->kind, uint32_t(KIND_REAL));
  EXPECT_EQ(list->GetItem(1)->kind & DS_MARK_MAP, DS_MARK_MAP);
  EXPECT_EQ(list->GetItem(2)->kind & DS_MARK_LIST, DS_MARK_LIST);
  EXPECT_EQ(Member(static_cast<int32_t>(bag->real), "none")->Kind(), KIND_UNDEFINED);

  const std::string encoded = Encode(map);
  EXPECT_TRUE(SameJson(encoded, text)) << encoded;
  EXPECT_EQ(encoded.find(": "), std::string::npos);  // plain form
  EXPECT_TRUE(SameJson(Encode(map, true), text));

  // The tree goes with its root.
  EXPECT_GT(Ds_GetMapUsage(nullptr, nullptr), base + 1);
  // The root, "bag" and the {"id":7.0} element are three maps, so destroying only the root's own
  // entry would leave two behind.
  DsMap_Destroy(map);
  EXPECT_EQ(Ds_GetMapUsage(nullptr, nullptr), base);
}

TEST(JsonDs, ScalarsSpecialNumbersAndMarkers) {
  const int32_t map =
      Decode(R"({"t":true,"big":5000000000,"nan":"@@nan$$","inf":"@@-infinity$$",)"
             R"("i64":"@i64@ff$i64$","short":"@i64@$i64$"})");
  // These maps hold true as the real 1.0, whereas json_parse keeps a bool kind.
  EXPECT_EQ(Member(map, "t")->Kind(), KIND_REAL);
  EXPECT_EQ(Member(map, "t")->real, 1.0);
  // 5000000000 is clamped to the 32-bit maximum, not wrapped; json_parse would keep it as an
  // int64.
  EXPECT_EQ(Member(map, "big")->real, 2147483647.0);  // ints are read in 32 bits
  EXPECT_TRUE(std::isnan(Member(map, "nan")->real));
  EXPECT_EQ(Member(map, "inf")->real, -INFINITY);
  EXPECT_EQ(Member(map, "i64")->Kind(), KIND_INT64);
  EXPECT_EQ(Member(map, "i64")->i64, 255);
  EXPECT_STREQ(Value_StringText(Member(map, "short")), "@i64@$i64$");  // 10 bytes: a text

  const std::string encoded = Encode(map);
  EXPECT_NE(encoded.find(R"("nan":"@@nan$$")"), std::string::npos) << encoded;
  EXPECT_NE(encoded.find(R"("inf":"@@-infinity$$")"), std::string::npos) << encoded;
  DsMap_Destroy(map);
}

// The result is a map in every case: a number, a text that does not parse and an array each end up
// under the key "default", the array as a marked list.
TEST(JsonDs, DecodeOfWhatIsNotAnObjectGoesUnderDefault) {
  int32_t map = Decode("42");
  EXPECT_EQ(Member(map, "default")->real, 42.0);
  DsMap_Destroy(map);
  map = Decode("not json");
  EXPECT_STREQ(Value_StringText(Member(map, "default")), "not json");
  DsMap_Destroy(map);
  map = Decode("[1.5,{}]");
  EXPECT_EQ(Member(map, "default")->kind & DS_MARK_LIST, DS_MARK_LIST);
  DsMap_Destroy(map);
  // Called directly because the Decode helper only passes text; a number argument is kept as a
  // value.
  auto r = Call(json_decode, {Num(3)});
  map = static_cast<int32_t>(r.value.i64 & 0xffffffff);
  EXPECT_EQ(Member(map, "default")->real, 3.0);
  DsMap_Destroy(map);
}

TEST(JsonDs, EncodeOfAMissingMapIsEmpty) {
  EXPECT_EQ(Encode(-1), "");
  EXPECT_EQ(Encode(1000000), "");
  // An index that was valid once must behave like one never used.
  const int32_t map = Ds_MapCreate();
  DsMap_Destroy(map);
  EXPECT_EQ(Encode(map), "");
}

TEST(JsonDs, RunnerEntryPoints) {
  // A target of -1 asks for a new map, whose index is returned.
  const int32_t map = DsMap_DecodeJSON(R"({"a":1.0})", -1);
  ASSERT_GE(map, 0);
  // Into an existing map: a present key keeps its first value; the result is -1.
  EXPECT_EQ(DsMap_DecodeJSON(R"({"a":2.0,"b":"x"})", map), -1);
  EXPECT_EQ(Member(map, "a")->real, 1.0);
  EXPECT_STREQ(Value_StringText(Member(map, "b")), "x");
  EXPECT_EQ(DsMap_DecodeJSON("[1]", map), -1);
  EXPECT_EQ(DsMap_DecodeJSON("{broken", -1), -1);
  // Since -1 comes back for both a successful merge and a failure, the size is what shows that the
  // array and the broken text added nothing.
  EXPECT_EQ(DsMap_Get(map)->Size(), 2);

  // Four bytes are too few for the encoded text, so the call must provide a larger buffer through
  // the pointer. It comes from malloc to match the free below, and only `text` is used afterwards.
  char* text = static_cast<char*>(std::malloc(4));
  DsMap_EncodeJSON(map, &text);
  EXPECT_TRUE(SameJson(text, R"({"a":1.0,"b":"x"})")) << text;
  EXPECT_NE(std::string(text).find(": "), std::string::npos);  // spaced form
  char* kept = text;
  DsMap_EncodeJSON(-5, &text);  // nothing for a missing map
  EXPECT_EQ(text, kept);
  std::free(text);
  DsMap_Destroy(map);
}

TEST(JsonDs, MapKeysAreValues) {
  CDS_Dictionary map;
  RValue one = Num(1), text = Str("1"), value = Num(9);
  EXPECT_TRUE(map.Add(&one, &value));
  EXPECT_TRUE(map.Add(&text, &value));  // the text "1" is another key than the number 1
  // Adding a key already present is refused and leaves the size at 2.
  EXPECT_FALSE(map.Add(&one, &value));
  EXPECT_EQ(map.Size(), 2);
  RValue_ReleaseIfRef(&text);
}

}  // namespace bw::json_ds_test
