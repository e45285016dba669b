#include "runner/json/json_value_read.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/json/json_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

using testing_io::Call;
using testing_io::Num;
using testing_io::Str;

// Both readers' values of the text, described; "refused" when the plain reader gives up, and the
// tree's error text when it fails.
struct Reads {
  bool plain = false;
  std::string direct, tree;
};

Reads ReadBoth(const std::string& text, bool markers = true) {
  Reads r;
  RValue v;
  r.plain = Json_ValueReadPlain(text.c_str(), text.size(), markers, &v);
  r.direct = r.plain ? Json_ValueReadDescribe(v) : "refused";
  RValue_ReleaseIfRef(&v);
  RValue t;
  r.tree = Json_JSONParseTextThroughTree(&t, text.c_str()) ? Json_ValueReadDescribe(t) : "error: " + Json_JSONLastParseError();
  RValue_ReleaseIfRef(&t);
  return r;
}

// What the plain reader takes it makes exactly as the tree makes it: kinds, number bits, string
// bytes, markers, members and nesting.
TEST(JsonValueRead, PlainTextsMakeTheTreesValues) {
  const char* texts[] = {
      "0", "-0", "7", "-12", "2147483646", "2147483647", "2147483648", "-2147483647", "-2147483648",
      "123456789012345678", "-123456789012345678", "0.5", "-0.0", "1e3", "1E-3", "2.5e+10", "0.1", "1.7976931348623157e308",
      "true", "false", "\"\"", "\"plain\"", "\"tab\\tnew\\nline\\\\ \\\" \\/ \\b\\f\\r\"", "\"\\u00e9\\u4e2d\\u0041\"",
      "\"caf\xc3\xa9 \xff raw bytes\"", "\"@@nan$$\"", "\"@@infinity$$\"", "\"@@-infinity$$\"", "\"@i64@ffffffffffffffff$i64$\"",
      "\"@ref nothing(1)\"", "\"@other\"", "[]", "{}", " [ 1 , [ ] , { } ] \n", "[null, true, [null]]",
      "{\"a\":1,\"b\":[1,2,{\"c\":\"d\"}],\"e\":{\"f\":null}}", "{\"\":0,\"z\":1,\"y\":2,\"x\":3}",
      "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
      // Siblings whose keys come in the order of the one before, in another order, with one more
      // or one fewer, with a new name in a known place, and objects of other keys at one depth.
      "[{\"a\":1,\"b\":2},{\"a\":3,\"b\":4},{\"b\":5,\"a\":6},{\"a\":7,\"c\":8,\"b\":9},{\"a\":0},"
      "{\"d\":1,\"b\":2},{\"x\":{\"a\":1,\"y\":[{\"b\":2},{\"a\":3}]},\"y\":{\"b\":4,\"x\":5}}]",
      // Keys in a known place that begin with the name met there, are its start only, spell it
      // with an escape, or hold a character a string escapes.
      "[{\"ab\":1,\"q\\\"\":2},{\"abc\":3,\"q\\\"\":4},{\"a\":5},{\"a\\u0062\":6,\"q\\\"x\":7},{\"ab\":8,\"q\":9}]",
      "[{\"q\\\\\":1},{\"q\\\"x\":2},{\"q\\\\\":3}]",
  };
  for (const char* text : texts) {
    const Reads r = ReadBoth(text);
    EXPECT_TRUE(r.plain) << text;
    EXPECT_EQ(r.direct, r.tree) << text;
  }
  // Plain strings keep their markers as text.
  const Reads kept = ReadBoth("[\"@@nan$$\"]", false);
  EXPECT_EQ(kept.direct, "[S7:@@nan$$,]");
}

// Faults and the lenient forms json-c takes are left to the general reader, which words the
// error or makes the value; json_parse reports exactly what it reported before.
TEST(JsonValueRead, EverythingElseGoesTheGeneralWay) {
  const struct {
    const char* text;
    const char* error;  // json_parse's report; empty where the text parses
  } cases[] = {
      {"", "JSON parse error : unexpected end of data"},
      {"   ", "JSON parse error : unexpected end of data"},
      {"[1 2]", "JSON parse error : array value separator ',' expected"},
      {"{\"a\" 1}", "JSON parse error : object property name separator ':' expected"},
      {"{\"a\":1 \"b\":2}", "JSON parse error : object value separator ',' expected"},
      {"[1,2", "JSON parse error : unexpected end of data"},
      // Strings already made when the fault comes: each is released once, by whoever holds it.
      {"[\"x\",\"x\"", "JSON parse error : unexpected end of data"},
      {"{\"k\":\"x\" \"j\":\"x\"}", "JSON parse error : object value separator ',' expected"},
      {"[{\"k\":\"x\",\"k\":\"y\"},\"x\"]", ""},
      {"\"open", "JSON parse error : unexpected end of data"},
      {"-", "JSON parse error : unexpected end of data"},
      {"nul", "JSON parse error : unexpected end of data"},
      {"[1] x", "JSON parse error : extra characters at the end of JSON"},
      {"\"\\q\"", "JSON parse error : invalid string sequence"},
      {"[1,]", ""}, {"{'a':1}", ""}, {"TRUE", ""}, {"NaN", ""}, {"01", ""}, {"1.", ""}, {"null", ""},
      {"12345678901234567890", ""}, {"1e400", ""}, {"{\"a\":1,\"a\":2}", ""},
      {"[{\"a\":1,\"b\":2},{\"a\":3,\"a\":4}]", ""}, {"[{\"a\":1,\"b\":2},{\"b\":3,\"b\":4}]", ""},
      {"{\"a\":1,\"\":0e10,\"\":0e10}", ""}, {"\"a\\u0000b\"", ""},
      {"\"\\ud83d\\ude00\"", ""}, {"\"a\tb\"", ""}, {"/* c */ 1", ""},
      {"\xef\xbb\xbf[1]", "JSON parse error : unexpected character"},
      {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", ""},
  };
  for (const auto& c : cases) {
    const std::string text = c.text;
    RValue v;
    EXPECT_FALSE(Json_ValueReadPlain(text.c_str(), text.size(), true, &v)) << text;
    EXPECT_EQ(v.Kind(), KIND_UNDEFINED) << text;
    const auto r = Call(json_parse, {Str(c.text)});
    EXPECT_EQ(r.error, c.error) << text;
    if (c.error[0] == '\0') {
      const Reads both = ReadBoth(text);
      EXPECT_EQ(Json_ValueReadDescribe(r.value), both.tree) << text;
    }
  }
  EXPECT_EQ(Call(json_parse, {Num(3)}).error, "json_parse : expects a string argument");
}

// What the result held before is not the reader's: a text it gives up on at once (empty, blank,
// a top-level null), at its end or part way leaves a value the caller still owns (json_parse's
// fresh local held a freed string from an earlier call) unreleased.
TEST(JsonValueRead, AValueTheResultHeldBeforeIsNeverReleased) {
  for (const std::string text : {"", "  ", "null", "[1] x", "[1,"}) {
    RValue held;
    RValue_InitString(&held, "kept");
    SharedString* record = held.str;
    const int32_t references = record->refcount;
    RValue v = held;  // the bits only: no reference of its own
    EXPECT_FALSE(Json_ValueReadPlain(text.c_str(), text.size(), true, &v)) << text;
    EXPECT_EQ(v.Kind(), KIND_UNDEFINED) << text;
    EXPECT_EQ(record->refcount, references) << "\"" << text << "\" released a value it does not own";
    RValue_ReleaseIfRef(&held);
  }
}

// A short string met again in the same text is one more count of the record made the first time
// (the game's templates name the empty text twelve thousand times); each value holds its own
// count, the reader keeps none once done, and a long string or a marker is made anew each time.
TEST(JsonValueRead, RepeatedStringsOfOneTextShareTheirRecord) {
  const std::string longText(80, 'x');
  const std::string text = "[\"a\",{\"k\":\"a\",\"e\":\"\"},\"\",\"" + longText + "\",\"" + longText +
                           "\",\"@@nan$$\",\"@@nan$$\",\"b\"]";
  const Reads r = ReadBoth(text);
  EXPECT_TRUE(r.plain);
  EXPECT_EQ(r.direct, r.tree);
  RValue v;
  ASSERT_TRUE(Json_ValueReadPlain(text.c_str(), text.size(), true, &v));
  ASSERT_EQ(v.Kind(), KIND_ARRAY);
  const RValue* e = v.arr->elements;
  EXPECT_EQ(e[0].str->refcount, 2);  // e[0] and the struct's "k", none kept by the reader
  EXPECT_EQ(e[2].str->refcount, 2);  // e[2] and the struct's "e"
  EXPECT_EQ(e[7].str->refcount, 1);
  EXPECT_NE(e[3].str, e[4].str);
  EXPECT_EQ(e[3].str->refcount, 1);
  EXPECT_EQ(e[5].Kind(), KIND_REAL);
  RValue other;
  ASSERT_TRUE(Json_ValueReadPlain("\"a\"", 3, true, &other));  // another text: a record of its own
  EXPECT_NE(other.str, e[0].str);
  EXPECT_EQ(other.str->refcount, 1);
  RValue_ReleaseIfRef(&other);
  RValue_ReleaseIfRef(&v);
}

// The game's own template files, read both ways, make the same values.
TEST(JsonValueRead, ShippedTemplatesReadAlike) {
  const char* build = std::getenv("BW_BUILD_DIR");
  if (build == nullptr) GTEST_SKIP() << "BW_BUILD_DIR names no build folder";
  for (const char* name : {"data_r", "data_d"}) {
    std::ifstream in(std::string(build) + "/data/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    const Reads r = ReadBoth(text.str());
    EXPECT_TRUE(r.plain) << name;
    EXPECT_GT(r.direct.size(), 1000u) << name;
    EXPECT_TRUE(r.direct == r.tree) << name;  // not printed: each is the size of the file
  }
}

}  // namespace
}  // namespace bw
