/*
 * Checks the texts that script values turn into: reals, other kinds, arrays and structs through
 * string, placeholder filling through string and string_ext, and padded numbers through
 * string_format. The table-driven tests call a built-in by name and compare its outcome with the
 * row's text, which is also printed when a row fails. CallWith takes plain values, while
 * CallByName takes RValues built beforehand, which is how arrays, structs and unset values get in.
 * Error cases look at both halves of an Outcome: the reported message and a result still
 * undefined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runner/builtins/string_builtins.h"
#include "tests/fixtures/runner/builtins/string_test_support.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/heap/vx_object.h"

namespace bw::string_conversion_test {

using namespace bw::string_testing;

using StringConversion = StringBuiltinsTest;

TEST_F(StringConversion, RealsOfEveryMagnitude) {
  struct Row {
    double value;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Row& row : std::vector<Row>{
           {0.0, "0"},
           {-0.0, "0"},
           {5, "5"},
           {-5, "-5"},
           {2.5, "2.50"},
           {0.5, "0.50"},
           {-0.001, "-0.00"},
           {0.005, "0.01"},
           {1e-300, "0.00"},
           {std::numeric_limits<double>::denorm_min(), "0.00"},
           {123456.789, "123456.79"},
           {9007199254740993.0, "9007199254740992"},  // past 2^53: the double's own value
           {9007199254740994.0, "9007199254740994"},
           {-9223372036854775808.0, "-9223372036854775808"},
           {9223372036854775808.0, "9223372036854775808.00"},  // outside the 64-bit range
           {1e30, "1000000000000000019884624838656.00"},
           {-1e30, "-1000000000000000019884624838656.00"},
           {std::nan(""), "NaN"},
           {inf, "inf"},
           {-inf, "-inf"},
       }) {
    EXPECT_TRUE(Gives(CallWith("string", {row.value}), row.text)) << row.text;
  }
  // The largest double prints all 309 of its integer digits.
  Outcome largest = CallWith("string", {std::numeric_limits<double>::max()});
  // 309 integer digits plus the point and two decimals make 312 bytes.
  EXPECT_EQ(largest.text().size(), 309u + 3u);
  EXPECT_EQ(largest.text().substr(0, 6), "179769");
  EXPECT_EQ(largest.text().substr(309), ".00");
}

TEST_F(StringConversion, OtherKindsAndArrays) {
  RValue i32;
  i32.flags = 0;
  Value_InitInt32(&i32, -7);
  RValue i64;
  i64.flags = 0;
  // 2^60 has its own 64-bit kind here, so it must print as an integer with every digit.
  RValue_InitInt64(&i64, int64_t{1} << 60);
  RValue inner = ArrayOfTexts({"xy"});
  RValue one = Make(V(1)), two = Make(V(2.5));
  // Texts are quoted inside an array but not on their own, and a nested array renders in place
  // with the same rules, so this one gives [ 1,[ "xy" ],2.50 ].
  RValue mixed = ArrayOf({one, inner, two});
  RValue nested = ArrayOf({Make(V(1)), Make(V(2))});
  struct Row {
    RValue value;
    const char* text;
  };
  std::vector<Row> rows = {
      {Make(V(5)), "5"},
      {Make(V::Boolean(true)), "1"},
      {Make(V::Boolean(false)), "0"},
      {Make(V()), "undefined"},
      {i32, "-7"},
      {i64, "1152921504606846976"},
      {nested, "[ 1,2 ]"},
      {inner, "[ \"xy\" ]"},
      {mixed, "[ 1,[ \"xy\" ],2.50 ]"},
      {Make(V("plain")), "plain"},
  };
  for (Row& row : rows) {
    std::vector<RValue> args(1);
    // The call gets its own copy, so the row's value is still there to be released after the loop.
    RValue_CopyInit(&args[0], &row.value);
    EXPECT_TRUE(Gives(CallByName("string", std::move(args)), row.text)) << row.text;
  }
  for (Row& row : rows) RValue_ReleaseIfRef(&row.value);
  RValue_ReleaseIfRef(&one);
  RValue_ReleaseIfRef(&two);
}

TEST_F(StringConversion, AnUnsetValueIsReported) {
  RValue unset;
  unset.flags = 0;
  RValue_InitUnset(&unset);
  Outcome out = CallByName("string", {unset});
  EXPECT_EQ(out.error, "STRING argument is unset");
  // A reported argument leaves no partial text behind: the result is still undefined.
  EXPECT_EQ(out.value.Kind(), KIND_UNDEFINED);
  // The kept rendering block is fine for the next call.
  EXPECT_TRUE(Gives(CallWith("string", {2.5}), "2.50"));
}

TEST_F(StringConversion, AnArrayHoldingItselfPrintsTheWarning) {
  RValue a = ArrayOf({Make(V(1)), Make(V(0))});
  // Slot 1 now refers to the array that contains it, so rendering meets the same array again one
  // level down and must stop there with the warning.
  RValue_CopyInit(&a.arr->elements[1], &a);
  std::vector<RValue> args(1);
  RValue_CopyInit(&args[0], &a);
  EXPECT_TRUE(Gives(CallByName("string", std::move(args)), "[ 1,\"Warning: recursive array found\" ]"));
  // The array holds a reference to itself, so its count could not reach zero through the last
  // release alone. The inner reference is dropped first, and the slot is then set to undefined so
  // that freeing the array does not release it a second time.
  RValue_Release(&a.arr->elements[1]);
  Value_InitUndefined(&a.arr->elements[1]);
  RValue_ReleaseIfRef(&a);
}

TEST_F(StringConversion, FormatsWithPlaceholders) {
  struct Row {
    std::vector<V> args;
    const char* text;
  };
  // Only a number in braces that names an existing value is replaced. With the single value "a",
  // "{2}" stays as written, and so do "{}", "{x}" and an unclosed "{0".
  for (const Row& row : std::vector<Row>{
           {{"x", 1}, "x"},
           {{"{0}{0}", 7}, "77"},
           {{"{1}-{0}-{1}", "a", "b"}, "b-a-b"},
           {{"{2}", "a"}, "{2}"},
           {{"{0}", 2.5}, "2.50"},
           {{"{0}"}, "{0}"},  // one argument: the text itself
           {{"{ {0} }{}{x}{0", "a"}, "{ a }{}{x}{0"},
           {{"\xC3\xA9{0}\xC3\xA9", V::Boolean(true)}, "\xC3\xA9" "1\xC3\xA9"},
           {{"{0}", "{0}"}, "{0}"},  // inserted text is not scanned again
           {{"{0}{1}", V(), "x"}, "undefinedx"},
       }) {
    EXPECT_TRUE(Gives(CallWith("string", row.args), row.text)) << row.text;
  }
  // With eleven values "{10}" is value 10, never value 1 followed by "0".
  std::vector<V> args = {"{10}|{1}|{0}"};
  // Pushes the eleven texts "a" to "k", so value 10 is "k" and value 1 is "b".
  for (int i = 0; i <= 10; ++i) args.push_back(V(std::string(1, static_cast<char>('a' + i))));
  EXPECT_TRUE(Gives(CallWith("string", args), "k|b|a"));
}

TEST_F(StringConversion, PlaceholderFormatterOnItsOwn) {
  const char* texts[] = {"a", "b"};
  struct Row {
    const char* format;
    int32_t count;
    const char* text;
  };
  // A null format gives an empty text rather than null, and a count of 0 leaves the placeholders
  // standing.
  for (const Row& row : std::vector<Row>{{nullptr, 2, ""}, {"{0}{1}", 0, "{0}{1}"}, {"{1}{0}", 2, "ba"}, {"", 2, ""}}) {
    char* t = String_FormatPlaceholders(row.format, texts, row.count);
    EXPECT_STREQ(t, row.text);
    // The formatter returns a new memory-manager text that the caller must free, even when it is
    // empty.
    MemoryManager::Free(t);
  }
}

TEST_F(StringConversion, StringExt) {
  RValue values = ArrayOf({Make(V("a")), Make(V(3))});
  // The values come from the array by index: {1} is 3, {0} is "a", and {2} has no element, so it
  // stays.
  std::vector<RValue> args = {Make(V("{1}{0}{2}")), values};
  EXPECT_TRUE(Gives(CallByName("string_ext", std::move(args)), "3a{2}"));
  args = {Make(V("{0}")), ArrayOf({})};
  EXPECT_TRUE(Gives(CallByName("string_ext", std::move(args)), "{0}"));

  // The format must really be a string: 5 is refused here, not read as its text form.
  Outcome notText = CallByName("string_ext", {Make(V(5)), ArrayOf({})});
  EXPECT_EQ(notText.error, "string_ext :: argument 0 is not a string");
  EXPECT_EQ(notText.value.Kind(), KIND_UNDEFINED);
  Outcome notArray = CallWith("string_ext", {"{0}", 5});
  EXPECT_EQ(notArray.error, "string_ext :: argument 1 is not an array");
  EXPECT_EQ(notArray.value.Kind(), KIND_UNDEFINED);
}

TEST_F(StringConversion, StringFormat) {
  struct Row {
    V value;
    int total;
    int decimals;
    const char* text;
  };
  // The total counts the places before the decimal point, so the full width is total + 1 +
  // decimals when there are decimals. 3.14159 with 5 and 2 fills 8 characters: four spaces and
  // "3.14". Wider numbers are not cut, negative sizes act as 0, and a text value ignores both
  // sizes.
  for (const Row& row : std::vector<Row>{
           {3.14159, 5, 2, "    3.14"},
           {-2, 3, 0, " -2"},
           {"xyz", 9, 9, "xyz"},
           {1, -3, -1, "1"},
           {2.675, 0, 1, "2.7"},
           {1234567, 2, 0, "1234567"},
           {0.5, 0, 0, "0"},
           {-0.0, 4, 1, "  -0.0"},
           {V::Boolean(true), 2, 1, " 1.0"},
           {std::nan(""), 0, 2, "nan"},
       }) {
    EXPECT_TRUE(Gives(CallWith("string_format", {row.value, row.total, row.decimals}), row.text)) << row.text;
  }
  // A text that outgrows the 256-byte print buffer is given whole.
  Outcome wide = CallWith("string_format", {1.5, 300, 2});
  // 300 places, the point and 2 decimals make 303 bytes, so the last six are two spaces and
  // "1.50".
  ASSERT_EQ(wide.text().size(), 303u);
  EXPECT_EQ(wide.text().substr(297), "  1.50");
  Outcome huge = CallWith("string_format", {1e300, 0, 3});
  EXPECT_EQ(huge.text().size(), 301u + 4u);
}

// A native routine answering the text "made by toString".
void AnswerToString(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_InitString(&result, "made by toString");
}

// A struct with a toString method renders as that method's answer, whether it is the argument
// itself, an array element or a placeholder value. Inside an array the answer stands without the
// quotes that a plain text element gets.
TEST_F(StringConversion, StructsRenderThroughTheirOwnToString) {
  RValue s;
  s.flags = 0;
  RValue_InitNewObject(&s);
  RValue method;
  method.flags = 0;
  method.kind = KIND_OBJECT;
  method.obj = FunctionObject_CreateNative(AnswerToString, 0, false);
  VxObjectBase::SetValue(s.obj, "toString", &method, 7);
  std::vector<RValue> args(1);
  RValue_CopyInit(&args[0], &s);
  EXPECT_TRUE(Gives(CallByName("string", std::move(args)), "made by toString"));
  RValue holder = ArrayOf({s});
  args.assign(1, holder);
  EXPECT_TRUE(Gives(CallByName("string", std::move(args)), "[ made by toString ]"));
  args = {Make(V("<{0}>")), s};
  EXPECT_TRUE(Gives(CallByName("string", std::move(args)), "<made by toString>"));
}

}  // namespace bw::string_conversion_test
