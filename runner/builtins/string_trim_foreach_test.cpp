#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runner/builtins/string_builtins.h"
#include "tests/fixtures/runner/builtins/string_test_support.h"
#include "runner/value/objects/object_convert.h"

namespace bw::string_trim_foreach_test {

using namespace bw::string_testing;

using StringTrimForeach = StringBuiltinsTest;

TEST_F(StringTrimForeach, WhiteSpace) {
  const std::string tab = "\t", ideographic = "\xE3\x80\x80", bom = "\xEF\xBB\xBF", nbsp = "\xC2\xA0";
  struct Row {
    std::string text;
    std::string both;
    std::string start;
    std::string end;
  };
  for (const Row& row : std::vector<Row>{
           {"  a b  ", "a b", "a b  ", "  a b"},
           {tab + ideographic + "a" + bom, "a", "a" + bom, tab + ideographic + "a"},
           {nbsp + "\r\n\v\f", "", "", ""},
           {"", "", "", ""},
           {"\xE2\x80\x8E" "a", "\xE2\x80\x8E" "a", "\xE2\x80\x8E" "a", "\xE2\x80\x8E" "a"},  // U+200E is not white
           {"a \xE2\x80", "a \xE2\x80", "a \xE2\x80", "a \xE2\x80"},  // cut short: not white
       }) {
    EXPECT_TRUE(Gives(CallWith("string_trim", {row.text}), row.both)) << Hex(row.text);
    EXPECT_TRUE(Gives(CallWith("string_trim_start", {row.text}), row.start)) << Hex(row.text);
    EXPECT_TRUE(Gives(CallWith("string_trim_end", {row.text}), row.end)) << Hex(row.text);
  }
}

TEST_F(StringTrimForeach, GivenStrings) {
  struct Row {
    const char* builtin;
    const char* text;
    std::vector<std::string> strings;
    const char* trimmed;
  };
  for (const Row& row : std::vector<Row>{
           {"string_trim_start", "xxyxa", {"x", "y"}, "a"},
           {"string_trim_end", "a.;.;", {".;"}, "a"},
           {"string_trim", "xyaxy", {"xy"}, "a"},
           {"string_trim", "xyxy", {"xy"}, ""},  // the end never passes the new start
           {"string_trim", "aba", {"ab", "a"}, ""},
           {"string_trim_start", "abd", {"", "a"}, "bd"},
           {"string_trim_end", "abd", {}, "abd"},
           {"string_trim_start", "  a", {"x"}, "  a"},
       }) {
    Outcome out = CallByName(row.builtin, {Make(V(row.text)), ArrayOfTexts(row.strings)});
    EXPECT_TRUE(Gives(out, row.trimmed)) << row.builtin << " " << row.text;
  }
}

TEST_F(StringTrimForeach, Errors) {
  struct Row {
    const char* builtin;
    const char* arrayMessage;
    const char* countMessage;
  };
  for (const Row& row : std::vector<Row>{
           {"string_trim", "string_trim :: argument1 should be an array of strings",
            "string_trim :: function expects either 1 or 2 arguments"},
           {"string_trim_start", "string_trim_start :: argument1 should be an array of strings",
            "string_trim_start:: function expects either 1 or 2 arguments"},
           {"string_trim_end", "string_trim_end :: argument1 should be an array of strings",
            "string_trim_end :: function expects either 1 or 2 arguments"},
       }) {
    Outcome mixed = CallByName(row.builtin, {Make(V("a")), ArrayOf({Make(V("x")), Make(V(1))})});
    EXPECT_EQ(mixed.error, row.arrayMessage);
    EXPECT_EQ(mixed.value.Kind(), KIND_UNDEFINED);
    Outcome none = CallWith(row.builtin, {});
    EXPECT_EQ(none.error, row.countMessage);
    Outcome three = CallWith(row.builtin, {"a", "b", "c"});
    EXPECT_EQ(three.error, row.countMessage);
    Outcome notArray = CallWith(row.builtin, {"a", "b"});
    EXPECT_EQ(notArray.error, std::string(row.builtin) + " :: argument 1 is not an array");
    EXPECT_EQ(notArray.value.Kind(), KIND_UNDEFINED);
  }
}

// The calls a function given to string_foreach received: (character, position).
std::vector<std::pair<std::string, double>> g_calls;

void RecordCall(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  ASSERT_EQ(argc, 2);
  const char* t = Value_StringText(&args[0]);
  g_calls.emplace_back(t != nullptr ? t : "<not a string>", args[1].real);
  RValue_InitReal(&result, 99);  // discarded
}

RValue& RecordCompiledCall(CInstance* self, CInstance* other, RValue& result, int argc, RValue** args) {
  std::vector<RValue> copies;
  for (int i = 0; i < argc; ++i) copies.push_back(*args[i]);
  RecordCall(result, self, other, argc, copies.data());
  return result;
}

std::string Calls() {
  std::string s;
  for (const auto& [c, position] : g_calls) s += c + "@" + std::to_string(static_cast<int>(position)) + " ";
  return s;
}

TEST_F(StringTrimForeach, ForeachCallsTheMethodForEachCharacterInOrder) {
  struct Row {
    std::string text;
    std::vector<V> range;
    const char* calls;
  };
  const std::vector<Row> rows = {
      {"abd", {}, "a@1 b@2 d@3 "},
      {"abd", {-1, -3}, "d@3 b@2 a@1 "},
      {"abd", {2}, "b@2 d@3 "},
      {"abd", {0, 2}, "a@1 b@2 "},
      {"abd", {9}, "d@3 "},
      {"abd", {-9, 1}, "a@1 "},
      {"abd", {2, -5}, "b@2 a@1 "},
      {"abd", {3, 0}, ""},
      {"abd", {1.5, 1.5}, "a@1 "},
      {"h\xC3\xA9\xE2\x82\xAC!", {-1, -4}, "!@4 \xE2\x82\xAC@3 \xC3\xA9@2 h@1 "},
      {"\x80" "ab", {}, "\x80" "a@1 b@2 "},  // a stray continuation byte takes the next byte
      {"", {}, ""},
  };
  for (bool compiled : {false, true}) {
    for (const Row& row : rows) {
      g_calls.clear();
      RValue method;
      method.flags = 0;
      if (compiled) {
        RValue_InitMethod(&method, RecordCompiledCall, nullptr);
      } else {
        method.kind = KIND_OBJECT;
        method.obj = FunctionObject_CreateNative(RecordCall, 2, false);
      }
      std::vector<RValue> args = {Make(V(row.text)), method};
      for (const V& v : row.range) args.push_back(Make(v));
      Outcome out = CallByName("string_foreach", std::move(args));
      EXPECT_EQ(Calls(), row.calls) << Hex(row.text) << (compiled ? " compiled" : " native");
      EXPECT_EQ(out.value.Kind(), KIND_UNDEFINED);
      EXPECT_EQ(out.error, "");
    }
  }
}

TEST_F(StringTrimForeach, ForeachRefusesWhatCannotBeCalled) {
  g_calls.clear();
  Outcome out = CallWith("string_foreach", {"abd", "not a function"});
  EXPECT_EQ(out.error, "string_foreach :: argument 1 is neither a method or a function");
  EXPECT_TRUE(g_calls.empty());
}

}  // namespace bw::string_trim_foreach_test
