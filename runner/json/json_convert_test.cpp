/*
 * Runs json_stringify and json_parse through the test harness's Call and checks the resulting
 * text, value kinds and error messages. Small helpers build arguments and expect an empty error,
 * so tests that want a failure use Call directly. Many expectations rest on a number rule:
 * integers parse to reals unless they reach past 32 bits, and values JSON has no form for travel
 * as strings with an @ marker. The later tests pass compiled routines as filters, which are handed
 * a key and a value and return the value to use.
 */
#include "runner/json/json_convert.h"

#include <gtest/gtest.h>
#include <json-c/json.h>

#include <cmath>
#include <string>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"

namespace bw {
namespace {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

RValue Int64Value(int64_t v) {
  RValue r;
  r.flags = 0;
  RValue_InitInt64(&r, v);
  return r;
}

// The result is the text after an expected empty error; a failed expectation is recorded but does
// not stop the calling test.
std::string StringifyJson(const RValue& v, bool pretty = false) {
  RValue copy;
  copy.flags = 0;
  RValue_CopyInit(&copy, &v);
  auto r = Call(json_stringify, {copy, Num(pretty ? 1 : 0)});
  EXPECT_EQ(r.error, "");
  return r.text();
}

RValue ParseJson(const char* text, bool plain = false) {
  auto r = Call(json_parse, {Str(text), testing_io::Undef(), Num(plain ? 1 : 0)});
  EXPECT_EQ(r.error, "") << text;
  return r.value;
}

// Gives null for a value that is not an object, so a test asserts the kind first when it goes on
// to dereference the result.
RValue* JsonMember(const RValue& s, const char* name) {
  return s.Kind() == KIND_OBJECT ? VxObjectBase::FindSlotByName(s.obj, name) : nullptr;
}

// An int64 prints bare only strictly inside the 32-bit limits: 5 gives 5, but 2147483647 gives
// 2147483647.0. Past what a double holds exactly, such as 2^53 + 1, it becomes a marker with the
// value's two's complement bits in hex, hence 8000000000000001 for INT64_MIN + 1.
TEST(JsonStringify, NumbersStringsAndSpecialValues) {
  struct Case {
    RValue value;
    const char* json;
  } cases[] = {
      {Num(1), "1.0"},
      {Num(0.5), "0.5"},
      {Num(std::nan("")), "\"@@nan$$\""},
      {Num(INFINITY), "\"@@infinity$$\""},
      {Num(-INFINITY), "\"@@-infinity$$\""},
      {Int64Value(5), "5"},
      {Int64Value((1LL << 53) + 1), "\"@i64@20000000000001$i64$\""},
      {Int64Value(1LL << 40), "1099511627776.0"},
      {Int64Value(2147483647), "2147483647.0"},
      {Int64Value(-2147483648LL), "-2147483648.0"},
      {Int64Value(-1), "-1"},
      {Int64Value(INT64_MIN + 1), "\"@i64@8000000000000001$i64$\""},
      {Str("a/b \"q\"\n\x01"), "\"a\\/b \\\"q\\\"\\n\\u0001\""},
      {testing_io::Undef(), "null"},
  };
  for (Case& c : cases) {
    EXPECT_EQ(StringifyJson(c.value), c.json);
    RValue_ReleaseIfRef(&c.value);
  }
  EXPECT_EQ(Call(json_stringify, {}).error, "json_stringify expects a parameter");
}

TEST(JsonStringify, StructsArraysAndCycles) {
  RValue s;
  Json_JSONNewStruct(&s);
  RValue a = Num(1), b = Str("a/b");
  VxObjectBase::SetValue(s.obj, "a", &a, 0);
  VxObjectBase::SetValue(s.obj, "b", &b, 0);
  VxObjectBase::SetValue(s.obj, "self", &s, 0);  // a struct holding itself
  std::string text = StringifyJson(s);
  EXPECT_NE(text.find("\"a\":1.0"), std::string::npos) << text;
  EXPECT_NE(text.find("\"b\":\"a\\/b\""), std::string::npos) << text;
  // The inner reference to the struct is written as null, so the walk ends instead of recursing.
  EXPECT_NE(text.find("\"self\":null"), std::string::npos) << text;
  // Compact output has no spaces; this holds as a check only while no key or string above contains
  // one.
  EXPECT_EQ(text.find(' '), std::string::npos) << text;

  // The integers come back as reals, which is why 1 is printed as 1.0 below.
  RValue arr = ParseJson("[1,[2,\"x\"],true,{}]");
  EXPECT_EQ(StringifyJson(arr), "[1.0,[2.0,\"x\"],true,{}]");
  // Pretty form indents two spaces per level, and an empty object still takes two lines.
  EXPECT_EQ(StringifyJson(arr, true), "[\n  1.0,\n  [\n    2.0,\n    \"x\"\n  ],\n  true,\n  {\n  }\n]");
  RValue_ReleaseIfRef(&arr);
  RValue_ReleaseIfRef(&b);
}

TEST(JsonParse, NumbersMarkersAndPlainStrings) {
  // 2^31 is the first value above the 32-bit range and stays an int64. The lower limit itself is
  // also an int64, while the upper limit, 2147483647, is a real.
  RValue v = ParseJson("2147483648");
  EXPECT_EQ(v.Kind(), KIND_INT64);
  EXPECT_EQ(v.i64, 2147483648LL);
  v = ParseJson("-2147483648");
  EXPECT_EQ(v.Kind(), KIND_INT64);
  v = ParseJson("2147483647");
  EXPECT_EQ(v.Kind(), KIND_REAL);
  EXPECT_EQ(v.real, 2147483647.0);
  v = ParseJson("\"@@nan$$\"");
  EXPECT_TRUE(v.Kind() == KIND_REAL && std::isnan(v.real));
  v = ParseJson("\"@@-infinity$$\"");
  EXPECT_EQ(v.real, -INFINITY);
  v = ParseJson("\"@i64@20000000000001$i64$\"");
  EXPECT_EQ(v.Kind(), KIND_INT64);
  EXPECT_EQ(v.i64, (1LL << 53) + 1);
  // All sixteen digits are taken as the raw 64 bits, so the result is -1 and not an overflow.
  v = ParseJson("\"@i64@ffffffffffffffff$i64$\"");
  EXPECT_EQ(v.i64, -1);
  // Near misses stay ordinary strings: no hex digits, no closing part, an unknown name, and one $
  // too few.
  for (const char* stays : {"\"@i64@$i64$\"", "\"@i64@12345\"", "\"@other\"", "\"@@nan$\""}) {
    v = ParseJson(stays);
    EXPECT_EQ(v.Kind(), KIND_STRING) << stays;
    RValue_ReleaseIfRef(&v);
  }
  // With the third argument set, markers are not converted and the text comes back as written.
  v = ParseJson("\"@@nan$$\"", true);
  EXPECT_EQ(std::string(Value_StringText(&v)), "@@nan$$");
  RValue_ReleaseIfRef(&v);
  v = ParseJson("true");
  EXPECT_EQ(v.Kind(), KIND_BOOL);
  EXPECT_EQ(v.real, 1.0);
  v = ParseJson("\"a\\u0000b\"");  // JSON strings may hold NUL bytes
  // The stored length is checked because a C string comparison would stop after the first byte.
  EXPECT_EQ(Value_StringLength(v.str), 3u);
  RValue_ReleaseIfRef(&v);
}

TEST(JsonParse, ReferencesTravelAsMarkers) {
  RValue ref;
  ref.flags = 0;
  Value_InitRef(&ref, 0x8000001, 3);
  EXPECT_EQ(StringifyJson(ref), "\"@ref buffer(3)\"");
  RValue back = ParseJson("\"@ref buffer(3)\"");
  EXPECT_EQ(back.Kind(), KIND_REF);
  // Comparing the whole i64 covers both the type and the index of the reference.
  EXPECT_EQ(back.i64, ref.i64);
  // Unlike a malformed @i64@ marker, a @ref marker that cannot be resolved gives undefined and not
  // its text.
  for (const char* gone : {"\"@ref buffer\"", "\"@ref nosuchtype(1)\"", "\"@ref buffer(x)\""}) {
    back = ParseJson(gone);
    EXPECT_EQ(back.Kind(), KIND_UNDEFINED) << gone;
  }
}

TEST(JsonParse, ObjectsRoundTripAndErrors) {
  RValue s = ParseJson("{\"name\":\"hero\",\"hp\":3,\"pos\":[1.5,-2],\"tags\":[],\"n\":null,"
                   "\"big\":\"@i64@7fffffffffffffff$i64$\"}");
  ASSERT_EQ(s.Kind(), KIND_OBJECT);
  EXPECT_EQ(std::string(Value_StringText(JsonMember(s, "name"))), "hero");
  EXPECT_EQ(JsonMember(s, "hp")->real, 3);
  RValue* pos = JsonMember(s, "pos");
  ASSERT_EQ(pos->Kind(), KIND_ARRAY);
  ASSERT_EQ(pos->arr->length, 2);
  EXPECT_EQ(pos->arr->elements[1].real, -2);
  EXPECT_EQ(JsonMember(s, "tags")->Kind(), KIND_ARRAY);
  EXPECT_EQ(JsonMember(s, "tags")->arr->length, 0);
  EXPECT_EQ(JsonMember(s, "n")->Kind(), KIND_UNDEFINED);
  EXPECT_EQ(JsonMember(s, "big")->i64, INT64_MAX);

  // Text is compared, not values: one trip turns -2 into -2.0, and a second trip must change
  // nothing more.
  RValue again = ParseJson(StringifyJson(s).c_str());
  EXPECT_EQ(StringifyJson(again), StringifyJson(s));
  EXPECT_NE(StringifyJson(s).find("\"pos\":[1.5,-2.0]"), std::string::npos);

  EXPECT_EQ(ParseJson("null").Kind(), KIND_UNDEFINED);
  EXPECT_EQ(Call(json_parse, {Str("{\"a\":1} stray")}).error,
            "JSON parse error : extra characters at the end of JSON");
  EXPECT_EQ(Call(json_parse, {Str("{\"a\":1}  \r\n")}).error, "");
  EXPECT_NE(Call(json_parse, {Str("{\"a\":")}).error, "");
  EXPECT_NE(Call(json_parse, {Str("[1,2")}).error, "");
  EXPECT_NE(Call(json_parse, {Str("")}).error, "");
  EXPECT_EQ(Call(json_parse, {Num(3)}).error, "json_parse : expects a string argument");
  // Strict parsing is a setting that outlives the call, so it is turned back on below; otherwise
  // later tests would accept trailing text too.
  Json_JSONSetStrictParsing(false);
  EXPECT_EQ(Call(json_parse, {Str("{\"a\":1} stray")}).error, "");
  Json_JSONSetStrictParsing(true);

  RValue quiet;
  // This entry point reports failure by its return value and leaves the message in
  // Json_JSONLastParseError. A null text counts as success with an undefined result.
  EXPECT_FALSE(JSON_ParseText(&quiet, "[1,"));
  EXPECT_FALSE(Json_JSONLastParseError().empty());
  EXPECT_TRUE(JSON_ParseText(&quiet, nullptr));
  EXPECT_EQ(quiet.Kind(), KIND_UNDEFINED);
}

TEST(JsonParse, DeepNestingIsAnErrorNotACrash) {
  // Recursion without a depth limit could exhaust the stack on this many open brackets.
  std::string deep(100000, '[');
  EXPECT_NE(Call(json_parse, {Str(deep.c_str())}).error, "");
}

}  // namespace
}  // namespace bw

#include <cstring>

#include "runner/value/entry/entry_points.h"

namespace bw {
namespace {

// Filters as compiled routines: (key, value) -> value.
RValue& KeepValue(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc > 1) RValue_Assign(&result, args[1]);
  return result;
}
// Returns undefined for the key "x" and the value itself for other keys; a key without text is let
// through.
RValue& DropX(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  const char* key = argc > 0 ? Value_StringText(args[0]) : nullptr;
  if (key && std::strcmp(key, "x") == 0)
    Value_AssignUndefined(&result);
  else if (argc > 1)
    RValue_Assign(&result, args[1]);
  return result;
}
// Only reals are doubled. Arrays must pass through unchanged, or their nested elements would be
// lost.
RValue& DoubleNumbers(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  if (argc > 1 && args[1]->Kind() == KIND_REAL)
    Value_AssignReal(&result, args[1]->real * 2);
  else if (argc > 1)
    RValue_Assign(&result, args[1]);
  return result;
}

RValue FilterValue(CompiledRoutine routine) {
  RValue f;
  f.flags = 0;
  Method_CreateFromRoutine(&f, routine, nullptr);
  return f;
}

TEST(JsonFilters, ReviverAndReplacerSeeEveryValue) {
  const char* text = "{\"x\":1,\"y\":[2,{\"x\":3}]}";
  auto plain = Call(json_parse, {Str(text)});
  auto kept = Call(json_parse, {Str(text), FilterValue(KeepValue)});
  EXPECT_EQ(kept.error, "");
  // A filter that returns each value unchanged must give the same result as no filter.
  EXPECT_EQ(StringifyJson(kept.value), StringifyJson(plain.value));
  auto dropped = Call(json_parse, {Str(text), FilterValue(DropX)});
  ASSERT_EQ(dropped.value.Kind(), KIND_OBJECT);
  RValue* x = JsonMember(dropped.value, "x");
  ASSERT_NE(x, nullptr);  // the member stays, holding undefined
  EXPECT_EQ(x->Kind(), KIND_UNDEFINED);
  // The filter is the third argument here, after the pretty flag, but the second for json_parse.
  // The result 5.0 from 2.5 shows that nested elements reach it.
  auto doubled = Call(json_stringify, {ParseJson("[1,[2.5]]"), Num(0), FilterValue(DoubleNumbers)});
  EXPECT_EQ(doubled.text(), "[2.0,[5.0]]");
}

}  // namespace
}  // namespace bw
