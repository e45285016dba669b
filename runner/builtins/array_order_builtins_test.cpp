/*
 * Runs the sorting, reversing and shuffling built-ins by name through the fixture's Call and Error
 * helpers, then compares the array, the returned value or the error text. Script comparisons are
 * stood in for by native callbacks wrapped with MethodOf. Some of these callbacks reach their
 * test's data through file-level globals, which the test has to set before it calls the sort. The
 * shuffle and random-data tests seed the shared generator first, so their draws repeat from run to
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runner/builtins/array_length.h"
#include "tests/fixtures/runner/builtins/array_test_support.h"
#include "runner/io/random_gen.h"
#include "runner/value/memory/runtime_error.h"

namespace bw::array_order_test {
namespace {

using testing_io::Called;
using testing_io::Num;

// Raised by ByFirst and never reset there, so a test that reads it must zero it first.
int g_comparisons = 0;

// Orders two-element rows by their first element only.
RValue& ByFirst(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  ++g_comparisons;
  RValue_InitReal(&result, args[0]->arr->elements[0].real - args[1]->arr->elements[0].real);
  return result;
}

// Second minus first: for 5 and 1 it answers -4, and a negative answer puts the first argument
// ahead, so larger numbers lead.
RValue& Descending(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  RValue_InitReal(&result, RValue_ToReal(args[1]) - RValue_ToReal(args[0]));
  return result;
}

// Answers without any consistent order.
RValue& Erratic(CInstance*, CInstance*, RValue& result, int, RValue**) {
  // Draws 0, 1 or 2 and shifts it to -1, 0 or 1. The signed cast comes before the subtraction, so
  // a draw of 0 becomes -1 and cannot wrap to a huge unsigned number.
  RValue_InitReal(&result, double(int32_t(Random_IntBelow(3)) - 1));
  return result;
}

// The array that ShrinksAndOverwrites damages. While it is null the callback only compares.
RValue* g_victim = nullptr;
RValue& ShrinksAndOverwrites(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  // The length test makes the damage happen once: the first comparison cuts the array to one
  // element, and later ones find nothing left to cut.
  if (g_victim != nullptr && g_victim->arr->length > 1) {
    ScriptArray_SetLength(g_victim->arr, 1);
    RValue_AssignString(&g_victim->arr->elements[0], "overwritten");
  }
  // A pair with a string in it answers 0, so strings tie with everything and only pairs of numbers
  // are ordered.
  const bool numbers = args[0]->Kind() == KIND_REAL && args[1]->Kind() == KIND_REAL;
  RValue_InitReal(&result, numbers ? args[0]->real - args[1]->real : 0.0);
  return result;
}

RValue& FailsAtOnce(CInstance*, CInstance*, RValue& result, int, RValue**) {
  Runtime_ReportError("comparison failed");
  return result;
}

// Sorts another array descending (a nested sort through the built-in table) before answering
// ascending for its own pair.
RValue* g_inner = nullptr;
// Set together with g_inner before the outer sort starts, since SortsInside dereferences both
// without a null check.
RValue* g_innerComparator = nullptr;
RValue& SortsInside(CInstance* self, CInstance* other, RValue& result, int, RValue** args) {
  int id = -1;
  // Looking the built-in up by name and calling it by id enters array_sort as a script would, so
  // the nested sort pushes and pops its own comparison.
  Function_Find("array_sort", &id);
  RValue inner[2] = {*g_inner, *g_innerComparator};
  RValue* pointers[2] = {&inner[0], &inner[1]};
  RValue scratch;
  scratch.flags = 0;
  Value_InitUndefined(&scratch);
  Builtin_Call(self, other, scratch, 2, id, pointers);
  RValue_InitReal(&result, RValue_ToReal(args[0]) - RValue_ToReal(args[1]));
  return result;
}

class ArrayOrder : public array_testing::ArrayBuiltinsTest {
 protected:
  // Gives the exact doubles where Show would round them. It reads the real field without checking
  // the kind, so it suits arrays of numbers only.
  std::vector<double> RealsOf(const RValue& a) {
    std::vector<double> out;
    for (int32_t i = 0; i < a.arr->length; ++i) out.push_back(a.arr->elements[i].real);
    return out;
  }
};

TEST_F(ArrayOrder, BuiltInOrdersSortInPlace) {
  RValue yes, no;
  yes.flags = no.flags = 0;
  RValue_InitBool(&yes, true);
  RValue_InitBool(&no, false);
  const struct {
    RValue array;
    RValue order;
    const char* shown;
  } table[] = {
      {Reals({3, 1, 2}), yes, "[ 1,2,3 ]"},
      {Reals({1, 3, 2}), no, "[ 3,2,1 ]"},
      {Arr({S("b"), S("a"), S("c")}), yes, "[ \"a\",\"b\",\"c\" ]"},
      // Equal within the epsilon: the order they came in stays.
      {Reals({1.000001, 0.5, 1.0}), yes, "[ 0.50,1.00,1 ]"},
      {Reals({}), yes, "[  ]"},
  };
  // The copied array value in the table still refers to the same array record, which is why the
  // in-place sort shows through c.array. In the epsilon row 1.000001 prints as 1.00 and 1.0 prints
  // as 1, so the text tells the tied elements apart.
  for (const auto& c : table) {
    EXPECT_EQ(Call("array_sort", {c.array, c.order}).error, "");
    EXPECT_EQ(Show(c.array), c.shown) << "case " << (&c - table);
  }
  RValue& stable = Reals({1.000001, 0.5, 1.0});
  Call("array_sort", {stable, yes});
  // 1.000001 and 1.0 tie within the epsilon, so 1.000001 stays ahead in both directions. Turning
  // an ascending result around would put 1.0 first in the descending one.
  EXPECT_EQ(RealsOf(stable), (std::vector<double>{0.5, 1.000001, 1.0}));
  Call("array_sort", {stable, no});
  EXPECT_EQ(RealsOf(stable), (std::vector<double>{1.000001, 1.0, 0.5}));
}

TEST_F(ArrayOrder, OnlyABoolSelectsABuiltInOrder) {
  // The real 1 is a function id (here array_length_1d, which answers 0 for two numbers: all equal).
  RValue& a = Reals({3, 1, 2});
  // With every pair equal, a stable sort has to leave 3,1,2 untouched. Had the 1 been taken as
  // true, the result would be 1,2,3.
  EXPECT_EQ(Call("array_sort", {a, Num(1)}).error, "");
  EXPECT_EQ(Show(a), "[ 3,1,2 ]");
  EXPECT_EQ(Error("array_sort", {a, S("up")}), "array_sort :: argument 1 is neither a method or a function");
  RValue& fixed = Reals({2, 1});
  // The array is fetched for writing before the order argument is looked at, so the flag alone is
  // enough to stop the sort.
  fixed.arr->flags |= SCRIPT_ARRAY_IMMUTABLE;
  RValue yes;
  yes.flags = 0;
  RValue_InitBool(&yes, true);
  EXPECT_EQ(Error("array_sort", {fixed, yes}), "array_sort :: argument 0 cannot be an immutable array");
}

TEST_F(ArrayOrder, ScriptComparisonsSortStably) {
  std::vector<RValue> rows;
  const char* tags[] = {"a", "b", "c", "d", "e"};
  const double keys[] = {2, 1, 2, 1, 0};
  // Keys repeat while tags do not: b must stay ahead of d under key 1, and a ahead of c under key
  // 2.
  for (int i = 0; i < 5; ++i) rows.push_back(Arr({Num(keys[i]), S(tags[i])}));
  RValue& table = Arr(rows);
  EXPECT_EQ(Call("array_sort", {table, MethodOf(ByFirst)}).error, "");
  EXPECT_EQ(Show(table), "[ [ 0,\"e\" ],[ 1,\"b\" ],[ 1,\"d\" ],[ 2,\"a\" ],[ 2,\"c\" ] ]");
  // Long enough to be merged, not only run through the insertion of short runs.
  std::vector<RValue> many;
  // The keys cycle through 0, 1 and 2, and the second field records the original position. Among
  // rows with equal keys that position must therefore still rise after the sort.
  for (int i = 0; i < 200; ++i) many.push_back(Reals({double((i * 7) % 3), double(i)}));
  RValue& longTable = Arr(many);
  g_comparisons = 0;
  EXPECT_EQ(Call("array_sort", {longTable, MethodOf(ByFirst)}).error, "");
  EXPECT_GT(g_comparisons, 0);
  for (int32_t i = 1; i < longTable.arr->length; ++i) {
    const ScriptArray* previous = longTable.arr->elements[i - 1].arr;
    const ScriptArray* row = longTable.arr->elements[i].arr;
    const double k0 = previous->elements[0].real, k1 = row->elements[0].real;
    ASSERT_TRUE(k0 < k1 || (k0 == k1 && previous->elements[1].real < row->elements[1].real)) << i;
  }
  RValue& b = Reals({1, 5, 3});
  EXPECT_EQ(Call("array_sort", {b, MethodOf(Descending)}).error, "");
  EXPECT_EQ(Show(b), "[ 5,3,1 ]");
}

TEST_F(ArrayOrder, LargeRealArraysSortLikeTheStandardSort) {
  Random_SetSeed(7);
  std::vector<double> values;
  for (int i = 0; i < 5000; ++i) values.push_back(Random_Real(1000.0) - 500.0);
  RValue& a = Reals(values);
  RValue yes;
  yes.flags = 0;
  RValue_InitBool(&yes, true);
  Call("array_sort", {a, yes});
  std::vector<double> expected = values;
  // The reference uses the same epsilon comparison as the built-in order, not a plain less-than,
  // and starts from the unsorted values.
  std::stable_sort(expected.begin(), expected.end(),
                   [](double x, double y) { return Value_CompareReals(x, y, MathEpsilon) < 0; });
  EXPECT_EQ(RealsOf(a), expected);
}

TEST_F(ArrayOrder, InconsistentOrStrangeComparisonsOnlyPermute) {
  Random_SetSeed(11);
  std::vector<double> values;
  for (int i = 0; i < 600; ++i) values.push_back(double(i % 97));
  // One NaN among the numbers, which compares false with everything and so checks that the element
  // is carried through as it is.
  values[5] = std::nan("");
  RValue& a = Reals(values);
  EXPECT_EQ(Call("array_sort", {a, MethodOf(Erratic)}).error, "");
  std::vector<double> got = RealsOf(a);
  ASSERT_EQ(got.size(), values.size());
  // Ordering by raw bytes gives std::sort a consistent order even with a NaN present. The order
  // itself means nothing; it only lines both lists up, so a lost or doubled element shows as a
  // difference.
  auto byBits = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) < 0; };
  std::sort(got.begin(), got.end(), byBits);
  std::sort(values.begin(), values.end(), byBits);
  // Compares bytes because a NaN is not equal to itself and would fail an ordinary vector
  // comparison.
  EXPECT_EQ(0, std::memcmp(got.data(), values.data(), sizeof(double) * got.size()));
}

TEST_F(ArrayOrder, AComparisonThatChangesTheArrayCannotBreakIt) {
  RValue& text = S("element");
  // Taken before the array is built. The array then adds two references, and both must be gone at
  // the end.
  const int32_t before = text.str->refcount;
  RValue& a = Arr({Num(3), text, Num(1), text, Num(2)});
  g_victim = &a;
  Called r = Call("array_sort", {a, MethodOf(ShrinksAndOverwrites)});
  // Cleared before the checks, since a failing ASSERT leaves the test at once and would keep a
  // pointer to this test's array.
  g_victim = nullptr;
  EXPECT_EQ(r.error, "");
  ASSERT_EQ(a.arr->length, 1);
  // Emptying the array drops whatever the write-back put into the one remaining element, so the
  // count below can return to its starting value.
  Call("array_resize", {a, Num(0)});
  EXPECT_EQ(text.str->refcount, before) << "no count gained or lost on the way";
}

TEST_F(ArrayOrder, AFailingComparisonLeavesTheArrayAndTheComparatorStack) {
  RValue& text = S("t");
  const int32_t before = text.str->refcount;
  RValue& a = Arr({Num(2), text, Num(1)});
  EXPECT_EQ(Error("array_sort", {a, MethodOf(FailsAtOnce)}), "comparison failed");
  EXPECT_EQ(Show(a), "[ 2,\"t\",1 ]");
  // The one extra reference is the array's own. A higher count would mean the sort's working
  // copies were not released when the comparison failed.
  EXPECT_EQ(text.str->refcount, before + 1);
  // The stack was popped: a later sort by script uses its own function.
  RValue& b = Reals({1, 3, 2});
  Call("array_sort", {b, MethodOf(Descending)});
  EXPECT_EQ(Show(b), "[ 3,2,1 ]");
}

TEST_F(ArrayOrder, ABuiltInOrderThatCannotCompareLeavesTheArray) {
  RValue& a = Arr({S("b"), Num(2), Num(3), Num(1)});
  // The string in front keeps the array off the path for plain reals, so the unset element meets
  // the general comparators.
  RValue_InitUnset(&a.arr->elements[1]);
  RValue yes;
  yes.flags = 0;
  RValue_InitBool(&yes, true);
  EXPECT_EQ(Error("array_sort", {a, yes}), "Cannot compare unset variables");
  EXPECT_EQ(a.arr->elements[0].Kind(), KIND_STRING);
  EXPECT_EQ(a.arr->elements[1].Kind(), KIND_UNSET);
  EXPECT_EQ(a.arr->elements[3].real, 1);
  RValue_InitReal(&a.arr->elements[1], 2);
}

TEST_F(ArrayOrder, AComparisonMaySortAnotherArray) {
  RValue& inner = Reals({1, 2, 3});
  RValue& innerComparator = MethodOf(Descending);
  g_inner = &inner;
  g_innerComparator = &innerComparator;
  RValue& outer = Reals({3, 1, 2});
  // Outer sorts ascending and inner descending, so a mixed-up comparison would turn the outer
  // result into 3,2,1.
  EXPECT_EQ(Call("array_sort", {outer, MethodOf(SortsInside)}).error, "");
  EXPECT_EQ(Show(outer), "[ 1,2,3 ]") << "the outer sort kept its own comparison";
  EXPECT_EQ(Show(inner), "[ 3,2,1 ]");
}

TEST_F(ArrayOrder, ReverseVisitsTheRange) {
  const struct {
    std::vector<double> more;
    const char* shown;
  } cases[] = {
      {{}, "[ 4,3,2,1 ]"}, {{1, 2}, "[ 3,2 ]"}, {{2, -3}, "[ 1,2,3 ]"}, {{-1, 1}, "[ 4 ]"}, {{0, 0}, "[  ]"},
  };
  // For {2, -3} the walk starts at index 2 and goes down, visiting 3,2,1; reversing that visit
  // gives 1,2,3. For {-1, 1} the start is 4 - 1 = 3, the last element alone.
  for (const auto& c : cases) {
    std::vector<RValue> args{Reals({1, 2, 3, 4})};
    for (double d : c.more) args.push_back(Num(d));
    EXPECT_EQ(Show(Call("array_reverse", args).value), c.shown) << "case " << (&c - cases);
  }
  RValue& a = Reals({1, 2, 3, 4, 5});
  EXPECT_EQ(Call("array_reverse_ext", {a, Num(1), Num(3)}).real(), 3);
  EXPECT_EQ(Show(a), "[ 1,4,3,2,5 ]");
  // Covers indices 3 down to 0 of 1,4,3,2,5 and swaps 3 with 0 and 2 with 1. The 5 lies outside
  // and stays.
  EXPECT_EQ(Call("array_reverse_ext", {a, Num(3), Num(-4)}).real(), 4);
  EXPECT_EQ(Show(a), "[ 2,3,4,1,5 ]");
  EXPECT_EQ(Call("array_reverse_ext", {Reals({})}).real(), 0);
}

TEST_F(ArrayOrder, ShuffleDrawsTwicePerSwapEightSwapsPerElement) {
  for (const char* name : {"array_shuffle", "array_shuffle_ext"}) {
    RValue& a = Reals({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    Random_SetSeed(99);
    Called r = Call(name, {a, Num(6), Num(-4)});  // the span 3..6
    // The draw right after the call marks how far the generator moved. Replaying the seed and
    // skipping 2 x 8 x 4 = 64 draws must land on the same number.
    const uint32_t next = Random_Next();
    Random_SetSeed(99);
    for (int i = 0; i < 2 * 8 * 4; ++i) Random_Next();
    EXPECT_EQ(Random_Next(), next) << name;
    const RValue& shuffled = std::string(name) == "array_shuffle" ? r.value : a;
    std::vector<double> got = RealsOf(shuffled);
    if (std::string(name) == "array_shuffle") {
      ASSERT_EQ(got.size(), 4u);
    } else {
      // The in-place form may touch only indices 3 to 6, so the elements on both sides must be
      // unchanged before the span is cut out.
      EXPECT_EQ(std::vector<double>(got.begin(), got.begin() + 3), (std::vector<double>{1, 2, 3}));
      EXPECT_EQ(std::vector<double>(got.begin() + 7, got.end()), (std::vector<double>{8, 9, 10}));
      got = std::vector<double>(got.begin() + 3, got.begin() + 7);
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<double>{4, 5, 6, 7})) << name;
  }
  // The same seed gives the same order.
  Random_SetSeed(5);
  Called first = Call("array_shuffle", {Reals({1, 2, 3, 4, 5, 6})});
  Random_SetSeed(5);
  Called second = Call("array_shuffle", {Reals({1, 2, 3, 4, 5, 6})});
  EXPECT_EQ(Show(first.value), Show(second.value));
  EXPECT_EQ(Show(Call("array_shuffle", {Reals({})}).value), "[  ]");
}

}  // namespace
}  // namespace bw::array_order_test
