/*
 * Runs the array search and set built-ins by name through the fixture's Call and compares what
 * they return, as text, with tables of expected results. A row holds a built-in's name, its
 * arguments and the text or error it must give. The argument values belong to the fixture, which
 * releases them in TearDown, so the tables hold plain RValues and release nothing.
 * array_unique_ext has its own test because it changes its argument and returns a count.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/runner/builtins/array_test_support.h"

namespace bw::array_search_set_test {
namespace {

using testing_io::Called;
using testing_io::Num;

// Gives an int32 to set against the real of the same number: Reals({1}) and Int(1) must stay two
// values in a union.
RValue Int(int32_t n) {
  RValue v;
  v.flags = 0;
  Value_InitInt32(&v, n);
  return v;
}

RValue Bool(bool b) {
  RValue v;
  v.flags = 0;
  RValue_InitBool(&v, b);
  return v;
}

class ArraySearchSet : public array_testing::ArrayBuiltinsTest {};

// The third and fourth arguments of array_contains and array_get_index choose where the search
// starts and how far it goes, a negative length going backwards. Over {5, 6, 5}, start -1 and
// length -3 visit index 2 first, so 5 is found at 2 and not at 0. A length of -5 from index 2
// stops at the array's front.
TEST_F(ArraySearchSet, SearchesCompareWithTheEpsilonInRangeOrder) {
  const struct {
    const char* name;
    std::vector<RValue> args;
    const char* result;
  } cases[] = {
      {"array_contains", {Reals({1, 2, 3}), Num(2.000001)}, "1"},
      {"array_contains", {Reals({1, 2, 3}), Num(2.1)}, "0"},
      {"array_contains", {Arr({S("a"), S("b")}), S("b")}, "1"},
      {"array_contains", {Reals({1, 2, 3}), Num(1), Num(1)}, "0"},
      {"array_contains", {Reals({1, 2, 3}), Num(1), Num(2), Num(-5)}, "1"},
      {"array_contains", {Reals({}), Num(1)}, "0"},
      {"array_get_index", {Reals({5, 6, 5}), Num(5), Num(-1), Num(-3)}, "2"},
      {"array_get_index", {Reals({5, 6, 5}), Num(5)}, "0"},
      {"array_get_index", {Reals({5, 6, 5}), Num(7)}, "-1"},
      {"array_get_index", {Reals({5, 6, 5}), Num(6), Num(2)}, "-1"},
      {"array_contains_ext", {Reals({1, 2}), Reals({})}, "1"},
      {"array_contains_ext", {Reals({}), Reals({})}, "1"},
      {"array_contains_ext", {Reals({1, 2}), Reals({3, 2})}, "1"},
      {"array_contains_ext", {Reals({1, 2}), Reals({3, 2}), Bool(true)}, "0"},
      {"array_contains_ext", {Reals({1, 1}), Reals({1, 2}), Bool(true)}, "1"},
      {"array_contains_ext", {Reals({1, 2, 2}), Reals({1, 2}), Bool(true)}, "0"},
      {"array_contains_ext", {Reals({1, 2, 3}), Reals({1, 2}), Bool(true), Num(1)}, "0"},
      {"array_contains_ext", {Reals({1, 2, 3}), Reals({3}), Bool(false), Num(0), Num(2)}, "0"},
  };
  // Names repeat within the table, so the row's index, taken from its address, tells which case
  // failed.
  for (const auto& c : cases) {
    Called r = Call(c.name, c.args);
    EXPECT_EQ(r.error, "") << c.name;
    EXPECT_EQ(Show(r.value), c.result) << c.name << " case " << (&c - cases);
  }
  EXPECT_EQ(Error("array_contains", {Num(1), Num(1)}), "array_contains :: argument 0 is not an array");
  EXPECT_EQ(Error("array_contains_ext", {Reals({1}), Num(1)}), "array_contains_ext :: argument 1 is not an array");
}

TEST_F(ArraySearchSet, SetOperationsUseTheValueHash) {
  // The reference stays good while later rows add values, because the fixture keeps them in a
  // deque that only grows at its end. Of the three arrays in the identity row, two are this one,
  // so two remain.
  RValue& shared = Reals({9});
  const struct {
    const char* name;
    std::vector<RValue> args;
    const char* result;
  } cases[] = {
      {"array_union", {Reals({1, 2}), Reals({2, 3}), Reals({3, 1, 4})}, "[ 1,2,3,4 ]"},
      {"array_union", {Reals({1}), Arr({Int(1)})}, "[ 1,1 ]"},  // a real and an int32 differ
      {"array_union", {Arr({S("a"), S("a")}), Arr({S("b"), S("a")})}, "[ \"a\",\"b\" ]"},
      {"array_union", {Arr({shared, shared}), Arr({Reals({9})})}, "[ [ 9 ],[ 9 ] ]"},  // arrays by identity
      {"array_intersection", {Reals({1, 2, 2, 3}), Reals({2, 3}), Reals({3, 2})}, "[ 2,3 ]"},
      {"array_intersection", {Reals({1}), Reals({1.0})}, "[ 1 ]"},
      {"array_intersection", {Reals({1, 2, 3}), Reals({2, 3}), Reals({1, 2})}, "[ 2 ]"},
      {"array_intersection", {Reals({3, 2, 1}), Reals({1, 2, 3}), Reals({})}, "[  ]"},
      {"array_intersection", {Num(1), Reals({1})}, "[  ]"},
      {"array_unique", {Arr({Num(1), S("a"), Num(1), S("a"), Num(2)})}, "[ 1,\"a\",2 ]"},
      {"array_unique", {Reals({1, 2, 1, 3}), Num(-1), Num(-3)}, "[ 3,1,2 ]"},
      {"array_unique", {Reals({})}, "[  ]"},
  };
  for (const auto& c : cases) {
    Called r = Call(c.name, c.args);
    EXPECT_EQ(r.error, "") << c.name;
    EXPECT_EQ(Show(r.value), c.result) << c.name << " case " << (&c - cases);
  }
}

// Only the front of the range is rewritten and the array keeps its length: {1, 2, 1, 3, 2} gives
// 3, and the last two places still hold 3 and 2.
TEST_F(ArraySearchSet, UniqueExtPacksTheDistinctElementsToTheRangeFront) {
  const struct {
    std::vector<double> start;
    std::vector<double> more;
    double count;
    const char* shown;
  } cases[] = {
      {{1, 2, 1, 3, 2}, {}, 3, "[ 1,2,3,3,2 ]"},
      {{1, 2, 2, 3}, {-1, -4}, 3, "[ 1,1,2,3 ]"},
      {{4, 4, 4}, {1}, 1, "[ 4,4,4 ]"},
      {{}, {}, 0, "[  ]"},
  };
  for (const auto& c : cases) {
    // Call works on its own RValues that point to the same array, so the check on `a` passes only
    // if the elements are written in place.
    RValue& a = Reals(c.start);
    std::vector<RValue> args{a};
    for (double d : c.more) args.push_back(Num(d));
    Called r = Call("array_unique_ext", args);
    EXPECT_EQ(r.real(), c.count) << "case " << (&c - cases);
    EXPECT_EQ(Show(a), c.shown) << "case " << (&c - cases);
  }
}

// Argument numbers in the messages count from 0.
TEST_F(ArraySearchSet, SetOperationsReportTheirArguments) {
  const struct {
    const char* name;
    std::vector<RValue> args;
    const char* error;
  } cases[] = {
      {"array_union", {Reals({1})}, "array_union :: needs at least 2 arguments to operate on"},
      {"array_intersection", {Reals({1})}, "array_intersection :: needs at least 2 arguments to operate on"},
      {"array_union", {Reals({1}), Num(5)}, "array_union :: argument 1 is not an array"},
      {"array_intersection", {Reals({1}), Reals({1}), S("x")}, "array_intersection :: argument 2 is not an array"},
      {"array_unique", {S("x")}, "array_unique :: argument 0 is not an array"},
  };
  for (const auto& c : cases) EXPECT_EQ(Error(c.name, c.args), c.error) << c.name;
}

}  // namespace
}  // namespace bw::array_search_set_test
