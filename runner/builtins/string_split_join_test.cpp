/*
 * Runs the split, concat and join built-ins by name through tables of cases and compares each
 * outcome with an expected text. Arguments are written as V values, turned into RValues and handed
 * to CallByName, which releases them after the call and catches a thrown script error into the
 * outcome. Split results are compared through Describe, so the kind of each element counts as well
 * as its content. Concat and join results go through Gives, which also fails when an error was
 * raised.
 */
#include <gtest/gtest.h>

#include "runner/builtins/string_builtins.h"
#include "tests/fixtures/runner/builtins/string_test_support.h"

namespace bw::string_split_join_test {

using namespace bw::string_testing;

using StringSplitJoin = StringBuiltinsTest;

// The values made here are owned by the caller, which passes them on to CallByName for release.
std::vector<RValue> Values(const std::vector<V>& vs) {
  std::vector<RValue> out;
  for (const V& v : vs) out.push_back(Make(v));
  return out;
}

// The arguments with `array` spliced in at position `at`.
std::vector<RValue> WithArray(std::vector<V> before, RValue array, std::vector<V> after) {
  // Ownership of the array and the made values moves into the returned list, so a caller must not
  // release the array again.
  std::vector<RValue> out = Values(before);
  out.push_back(array);
  for (RValue& v : Values(after)) out.push_back(v);
  return out;
}

TEST_F(StringSplitJoin, Split) {
  struct Row {
    std::vector<V> args;
    const char* pieces;
  };
  // The rows cover empty pieces kept and dropped, the limit on cuts, the unsplit results for an
  // empty delimiter or a maximum of 0 or less, and matching across multi-byte characters.
  for (const Row& row : std::vector<Row>{
           {{"a,b,,d", ","}, "['a', 'b', '', 'd']"},
           {{"a,b,,d", ",", V::Boolean(true)}, "['a', 'b', 'd']"},
           {{"a,b,d", ",", V::Boolean(false), 1}, "['a', 'b,d']"},
           {{",a,", ",", V::Boolean(true), 1}, "['a,']"},
           {{"a,b,", ","}, "['a', 'b', '']"},
           {{"abd", ""}, "['abd']"},
           {{42, ",", V::Boolean(false), 0}, "[42]"},
           {{42, ""}, "[42]"},
           {{"a,b", ",", V::Boolean(false), -1}, "['a,b']"},
           {{"", ","}, "['']"},
           {{"", ",", V::Boolean(true)}, "[]"},
           {{"a::b:::c", "::"}, "['a', 'b', ':c']"},
           {{"\xC3\xA9|\xC3\xA9", "|"}, "['\xC3\xA9', '\xC3\xA9']"},
           {{"\xE3|x|y", "|"}, "['\xE3|x', 'y']"},  // the first "|" belongs to the 3-byte character
           {{"1.50,2", ","}, "['1.50', '2']"},
       }) {
    Outcome out = CallWith("string_split", row.args);
    // Describe puts quotes around texts only, so the rows expecting [42] prove that the number was
    // not turned into a text.
    EXPECT_EQ(Describe(out.value), row.pieces) << Describe(row.args[0]) << out.error;
  }
}

TEST_F(StringSplitJoin, SplitExt) {
  struct Row {
    V text;
    std::vector<std::string> delimiters;
    std::vector<V> rest;
    const char* pieces;
  };
  // In the "xaaay" row "aaaa" never fits, so each of the three "a" cuts on its own and leaves two
  // empty pieces between 'x' and 'y'. The "ab" row shows that the delimiter listed first wins.
  for (const Row& row : std::vector<Row>{
           {"a-b+d", {"+", "-"}, {}, "['a', 'b', 'd']"},
           {"ab", {"ab", "a"}, {}, "['', '']"},
           {"abd", {}, {}, "['abd']"},
           {"abd", {"", ""}, {}, "['abd']"},
           {"a--b-+c", {"-", "+"}, {V::Boolean(true)}, "['a', 'b', 'c']"},
           {"a-b-c", {"-"}, {V::Boolean(false), 1}, "['a', 'b-c']"},
           {"a-b", {"-"}, {V::Boolean(false), 0}, "['a-b']"},
           {"xaaay", {"aaaa", "a"}, {}, "['x', '', '', 'y']"},
       }) {
    Outcome out = CallByName("string_split_ext", WithArray({row.text}, ArrayOfTexts(row.delimiters), row.rest));
    EXPECT_EQ(Describe(out.value), row.pieces) << Describe(row.text) << out.error;
  }
  // A plain text as the delimiter argument is refused, even though string_split accepts it.
  Outcome notArray = CallWith("string_split_ext", {"a,b", ","});
  EXPECT_EQ(notArray.error, "string_split_ext :: argument 1 is not an array");
  // A maximum of 0 gives the text argument itself, also for a number.
  Outcome number = CallByName("string_split_ext", WithArray({7}, ArrayOfTexts({","}), {V::Boolean(false), 0}));
  EXPECT_EQ(Describe(number.value), "[7]");
}

TEST_F(StringSplitJoin, ConcatAndJoin) {
  struct Row {
    const char* builtin;
    std::vector<V> args;
    const char* text;
  };
  // The fraction 2.5 is rendered with two decimals and the whole number 1 with none, so the first
  // row reads "a", "1", "2.50", "1", "undefined" run together.
  for (const Row& row : std::vector<Row>{
           {"string_concat", {"a", 1, 2.5, V::Boolean(true), V()}, "a12.501undefined"},
           {"string_concat", {"x"}, "x"},
           {"string_join", {", ", 1, 2.5, "x"}, "1, 2.50, x"},
           {"string_join", {", "}, ""},
           {"string_join", {"-", "only"}, "only"},
       }) {
    EXPECT_TRUE(Gives(CallWith(row.builtin, row.args), row.text)) << row.text;
  }
  Outcome none = CallWith("string_concat", {});
  EXPECT_EQ(none.error, "string_concat :: needs at least 1 argument to operate on");
  // An Outcome starts out undefined, so this shows that the failed call left no value behind.
  EXPECT_EQ(none.value.Kind(), KIND_UNDEFINED);
}

TEST_F(StringSplitJoin, ArrayRangesOfConcatAndJoin) {
  struct Row {
    std::vector<V> range;  // offset and length as given
    const char* concatenated;
    const char* joined;
  };
  // Offset and length pairs over the elements a, b, d. In {-1, -2} the start is index 2 and two
  // elements are taken backward, giving d, b. In {1.9, 1.9} both numbers are truncated to 1, which
  // selects b alone.
  for (const Row& row : std::vector<Row>{
           {{}, "abd", "a-b-d"},
           {{1}, "bd", "b-d"},
           {{5}, "d", "d"},
           {{-1}, "d", "d"},
           {{-9}, "abd", "a-b-d"},
           {{-1, -2}, "db", "d-b"},
           {{0, 2}, "ab", "a-b"},
           {{1, 0}, "", ""},
           {{2, -9}, "dba", "d-b-a"},
           {{0, 100}, "abd", "a-b-d"},
           {{1.9, 1.9}, "b", "b"},
       }) {
    // Both built-ins get the same range, which begins at argument 1 for concat and at argument 2
    // for join because of the delimiter.
    Outcome c = CallByName("string_concat_ext", WithArray({}, ArrayOfTexts({"a", "b", "d"}), row.range));
    EXPECT_TRUE(Gives(c, row.concatenated)) << row.concatenated;
    Outcome j = CallByName("string_join_ext", WithArray({"-"}, ArrayOfTexts({"a", "b", "d"}), row.range));
    EXPECT_TRUE(Gives(j, row.joined)) << row.joined;
  }
  EXPECT_TRUE(Gives(CallByName("string_concat_ext", {ArrayOfTexts({})}), ""));
  // The made numbers hold no references, so ArrayOf may take them directly with nothing left over
  // to release.
  EXPECT_TRUE(Gives(CallByName("string_join_ext", WithArray({"-"}, ArrayOf({Make(V(1)), Make(V(2.5))}), {})), "1-2.50"));
  EXPECT_TRUE(Gives(CallWith("string_join_ext", {"-"}), ""));

  Outcome notArray = CallWith("string_concat_ext", {"abd"});
  EXPECT_EQ(notArray.error, "string_concat_ext :: argument 0 is not an array");
  EXPECT_EQ(notArray.value.Kind(), KIND_UNDEFINED);
  notArray = CallWith("string_join_ext", {"-", "abd"});
  EXPECT_EQ(notArray.error, "string_join_ext :: argument 1 is not an array");
  EXPECT_EQ(notArray.value.Kind(), KIND_UNDEFINED);
}

}  // namespace bw::string_split_join_test
