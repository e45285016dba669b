/*
 * Runs the array built-ins that take a callback, using small native callbacks that log their
 * arguments as text in g_calls. Comparing that log with the expected one shows which elements were
 * visited, in what order and where the visit stopped, which the result alone does not tell. The
 * log and the other g_ variables are global, so tests that make several calls clear or reset them
 * in between. The later tests cover callbacks that misbehave by shortening the array, reporting an
 * error or overwriting their arguments.
 */
#include <gtest/gtest.h>

#include "runner/builtins/array_length.h"
#include "tests/fixtures/runner/builtins/array_test_support.h"
#include "runner/value/memory/runtime_error.h"

namespace bw::array_higher_order_test {
namespace {

using array_testing::ArgsText;
using array_testing::g_calls;
using testing_io::Called;
using testing_io::Num;
using testing_io::Undef;

// Multiplies its first argument, whatever the built-in puts there: the element for the visiting
// forms, the index for array_create_ext and the accumulator for array_reduce.
RValue& Tens(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_calls.push_back(ArgsText(argc, args));
  RValue_InitReal(&result, RValue_ToReal(args[0]) * 10);
  return result;
}

RValue& IsEven(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_calls.push_back(ArgsText(argc, args));
  // The remainder operator needs integers, so the real is cut to int64_t first.
  RValue_InitBool(&result, int64_t(RValue_ToReal(args[0])) % 2 == 0);
  return result;
}

RValue& BelowThree(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_calls.push_back(ArgsText(argc, args));
  RValue_InitBool(&result, RValue_ToReal(args[0]) < 3);
  return result;
}

// Written for array_reduce, which passes accumulator, element and index; the index is logged but
// not added.
RValue& Sum(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_calls.push_back(ArgsText(argc, args));
  RValue_InitReal(&result, RValue_ToReal(args[0]) + RValue_ToReal(args[1]));
  return result;
}

CInstance* g_self = nullptr;
CInstance* g_other = nullptr;
// Keeps the self and other of its latest call. It does not touch the log.
RValue& SeeSelf(CInstance* self, CInstance* other, RValue& result, int, RValue**) {
  g_self = self;
  g_other = other;
  RValue_InitBool(&result, true);
  return result;
}

// Cuts the array it is told about to one element on its first call.
RValue* g_victim = nullptr;
RValue& Shrinks(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_calls.push_back(ArgsText(argc, args));
  // Works on the array through g_victim, because the arguments carry just an element and its
  // index. The length test turns later calls into plain ones.
  if (g_victim != nullptr && g_victim->arr->length > 1) ScriptArray_SetLength(g_victim->arr, 1);
  // A true answer keeps filter, all and copy_while going, so it is the lost elements that end
  // their visit.
  RValue_InitBool(&result, true);
  return result;
}

RValue& FailsOnSecond(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_calls.push_back(ArgsText(argc, args));
  // args[1] is the index, so the report comes on the second element of a visit that starts at 0.
  if (RValue_ToReal(args[1]) == 1) Runtime_ReportError("boom");
  RValue_InitReal(&result, RValue_ToReal(args[0]) * 10);
  return result;
}

// Overwrites its argument variables, as a script may.
RValue& OverwritesArguments(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  // These are the counted copies made for this one call, so the array's own elements must not
  // change. The caller releases whatever they hold afterwards, here the new strings.
  for (int i = 0; i < argc; ++i) RValue_AssignString(args[i], "changed");
  RValue_InitBool(&result, true);
  return result;
}

class HigherOrder : public array_testing::ArrayBuiltinsTest {};

TEST_F(HigherOrder, EveryFormOfCallbackIsCalled) {
  // A method value, a built-in's function id and a script's function id.
  const struct {
    RValue callback;
    const char* mapped;
  } cases[] = {
      {MethodOf(Tens), "[ 10,20,30 ]"},
      {Fn("times_ten"), "[ 10,20,30 ]"},
      {Num(100000), "[ 2,4,6 ]"},
  };
  // The log is compared in full, so entries from the previous form have to go first.
  for (const auto& c : cases) {
    g_calls.clear();
    Called r = Call("array_map", {Reals({1, 2, 3}), c.callback});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(Show(r.value), c.mapped);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1,0", "2,1", "3,2"})) << "element and index";
  }
}

TEST_F(HigherOrder, EveryCallbackBuiltInTakesEveryFormOfFunction) {
  // Each form answers a truthy multiple of the element: a method value and a built-in id times
  // ten, a script id times two.
  const struct {
    RValue callback;
    int factor;
  } forms[] = {{MethodOf(Tens), 10}, {Fn("times_ten"), 10}, {Num(100000), 2}};
  const std::vector<std::string> all = {"1,0", "2,1", "3,2"};
  const std::vector<std::string> first = {"1,0"};
  const struct {
    const char* name;
    // Since the answers for 1, 2 and 3 are all truthy, filter, all and copy_while visit every
    // element, while find_index and any stop after the first.
    const std::vector<std::string>* calls;  // null: reduce, whose calls depend on the form
  } builtins[] = {{"array_map", &all},      {"array_map_ext", &all},  {"array_filter", &all},
                  {"array_filter_ext", &all}, {"array_foreach", &all},  {"array_all", &all},
                  {"array_copy_while", &all}, {"array_find_index", &first}, {"array_any", &first},
                  {"array_reduce", nullptr}};
  for (const auto& form : forms) {
    for (const auto& b : builtins) {
      g_calls.clear();
      // The array is built anew for each call because array_map_ext and array_filter_ext write
      // into theirs.
      Called r = Call(b.name, {Reals({1, 2, 3}), form.callback});
      EXPECT_EQ(r.error, "") << b.name;
      // With no initial value the first element becomes the accumulator and the visit starts at
      // index 1. For factor 10 the first call gets 1,2,1 and answers 1 * 10, so the second gets
      // 10,3,2.
      const std::vector<std::string> reduceCalls = {"1,2,1", std::to_string(form.factor) + ",3,2"};
      EXPECT_EQ(g_calls, b.calls != nullptr ? *b.calls : reduceCalls) << b.name << " factor " << form.factor;
    }
    g_calls.clear();
    Called created = Call("array_create_ext", {Num(2), form.callback});
    // Here the callback gets the index alone: 0 and 1 times 10 give [ 0,10 ].
    EXPECT_EQ(Show(created.value), "[ 0," + std::to_string(form.factor) + " ]");
  }
  // array_sort takes the same forms of a comparison.
  const RValue comparisons[] = {Fn("difference"), Num(100001)};
  for (const RValue& compare : comparisons) {
    RValue& a = Reals({3, 1, 2});
    EXPECT_EQ(Call("array_sort", {a, compare}).error, "");
    EXPECT_EQ(Show(a), "[ 1,2,3 ]");
  }
}

// The values in more are the offset and the count. Offset -1 with count -2 visits 3 then 2, and
// offset 5 in three elements settles on the last. Results follow the visiting order, so filtering
// backwards from index 3 gives 4 before 2, yet array_find_index answers the position in the array.
// On an empty array any is false and all is true.
TEST_F(HigherOrder, RangedVisitsAndResults) {
  RValue& tens = MethodOf(Tens);
  RValue& even = MethodOf(IsEven);
  RValue& below3 = MethodOf(BelowThree);
  const struct {
    const char* name;
    std::vector<double> array;
    RValue callback;
    std::vector<double> more;
    const char* result;
    // These also pin the early stops: array_copy_while calls once more for the 3 that fails,
    // leaves it out and does not reach the 1 behind it.
    std::vector<std::string> calls;
  } cases[] = {
      {"array_map", {1, 2, 3}, tens, {-1, -2}, "[ 30,20 ]", {"3,2", "2,1"}},
      {"array_map", {1, 2, 3}, tens, {5}, "[ 30 ]", {"3,2"}},
      {"array_map", {}, tens, {}, "[  ]", {}},
      {"array_filter", {1, 2, 3, 4}, even, {}, "[ 2,4 ]", {"1,0", "2,1", "3,2", "4,3"}},
      {"array_filter", {1, 2, 3, 4}, even, {3, -3}, "[ 4,2 ]", {"4,3", "3,2", "2,1"}},
      {"array_find_index", {1, 3, 4, 6}, even, {}, "2", {"1,0", "3,1", "4,2"}},
      {"array_find_index", {1, 3}, even, {}, "-1", {"1,0", "3,1"}},
      {"array_find_index", {2, 3, 4}, even, {-1, -3}, "2", {"4,2"}},
      {"array_any", {1, 2, 3}, even, {}, "1", {"1,0", "2,1"}},
      {"array_any", {}, even, {}, "0", {}},
      {"array_all", {2, 3, 4}, even, {}, "0", {"2,0", "3,1"}},
      {"array_all", {}, even, {}, "1", {}},
      {"array_copy_while", {1, 2, 3, 1}, below3, {}, "[ 1,2 ]", {"1,0", "2,1", "3,2"}},
      {"array_copy_while", {1, 2, 3}, below3, {1, -5}, "[ 2,1 ]", {"2,1", "1,0"}},
      {"array_foreach", {5, 6}, tens, {}, "undefined", {"5,0", "6,1"}},
  };
  for (const auto& c : cases) {
    g_calls.clear();
    std::vector<RValue> args{Reals(c.array), c.callback};
    for (double d : c.more) args.push_back(Num(d));
    Called r = Call(c.name, args);
    EXPECT_EQ(r.error, "") << c.name;
    EXPECT_EQ(Show(r.value), c.result) << c.name << " case " << (&c - cases);
    EXPECT_EQ(g_calls, c.calls) << c.name << " case " << (&c - cases);
  }
}

TEST_F(HigherOrder, InPlaceFormsRewriteTheRange) {
  RValue& a = Reals({1, 2, 3, 4});
  {
    Called r = Call("array_filter_ext", {a, MethodOf(IsEven)});
    EXPECT_EQ(r.real(), 2);
  }
  // The kept 2 and 4 move to indexes 0 and 1 and the rest stays, so the length is still 4. The
  // returned count tells the caller how many leading elements are results.
  EXPECT_EQ(Show(a), "[ 2,4,3,4 ]");
  RValue& b = Reals({1, 2, 3, 4, 5});
  {
    Called r = Call("array_filter_ext", {b, MethodOf(IsEven), Num(-1), Num(-5)});
    EXPECT_EQ(r.real(), 2) << "kept 4 and 2, written backwards from the end";
  }
  // The visit runs 5, 4, 3, 2, 1 and the write position steps back with it: 4 lands at index 4 and
  // 2 at index 3.
  EXPECT_EQ(Show(b), "[ 1,2,3,2,4 ]");
  RValue& c = Reals({1, 2, 3});
  {
    Called r = Call("array_map_ext", {c, MethodOf(Tens), Num(1)});
    // The result is the number of elements in the range, indexes 1 and 2, and the element before
    // it keeps its value.
    EXPECT_EQ(r.real(), 2);
  }
  EXPECT_EQ(Show(c), "[ 1,20,30 ]");
  RValue& fixed = Reals({1});
  fixed.arr->flags |= SCRIPT_ARRAY_IMMUTABLE;
  EXPECT_EQ(Error("array_map_ext", {fixed, MethodOf(Tens)}), "array_map_ext :: argument 0 cannot be an immutable array");
}

// The initial value takes the place after the function, so offset and count come one argument
// later than in the other built-ins. With 0, -1, -2 the sum runs backwards: 0 + 3 = 3, then 3 + 2
// = 5. A lone element with no initial value is returned without a call.
TEST_F(HigherOrder, ReduceStartsFromTheInitialValueOrTheFirstElement) {
  RValue& sum = MethodOf(Sum);
  const struct {
    std::vector<double> array;
    std::vector<double> more;
    const char* result;
    std::vector<std::string> calls;
  } cases[] = {
      {{1, 2, 3}, {}, "6", {"1,2,1", "3,3,2"}},
      {{1, 2, 3}, {10}, "16", {"10,1,0", "11,2,1", "13,3,2"}},
      {{}, {7}, "7", {}},
      {{5}, {}, "5", {}},
      {{1, 2, 3}, {0, -1, -2}, "5", {"0,3,2", "3,2,1"}},
  };
  for (const auto& c : cases) {
    g_calls.clear();
    std::vector<RValue> args{Reals(c.array), sum};
    for (double d : c.more) args.push_back(Num(d));
    Called r = Call("array_reduce", args);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(Show(r.value), c.result) << "case " << (&c - cases);
    EXPECT_EQ(g_calls, c.calls) << "case " << (&c - cases);
  }
  EXPECT_EQ(Error("array_reduce", {Reals({}), sum}), "array_reduce :: called with both empty array and no initial value");
}

TEST_F(HigherOrder, CreateExtCallsWithEachIndexInOrder) {
  Called r = Call("array_create_ext", {Num(3), Fn("times_ten")});
  EXPECT_EQ(Show(r.value), "[ 0,10,20 ]");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"0", "1", "2"}));
  // A size of zero gives an empty array and no calls.
  EXPECT_EQ(Show(Call("array_create_ext", {Num(0), Fn("times_ten")}).value), "[  ]");
  // The function is looked up before the size is read, so a bad one is reported whatever the size.
  EXPECT_EQ(Error("array_create_ext", {Num(2), S("nope")}),
            "array_create_ext :: argument 1 is neither a method or a function");
}

// The checks run in the order count, array, function, and the first to fail is the one reported.
TEST_F(HigherOrder, ArgumentErrorsNameTheBuiltIn) {
  const struct {
    const char* name;
    std::vector<RValue> args;
    const char* error;
  } cases[] = {
      {"array_map", {Reals({1})}, "array_map : requires at least 2 arguments"},
      {"array_map", {Num(1), Fn("times_ten")}, "array_map :: argument 0 is not an array"},
      {"array_filter", {Reals({1}), S("f")}, "array_filter :: argument 1 is neither a method or a function"},
      {"array_any", {Reals({1}), Undef()}, "array_any :: argument 1 is neither a method or a function"},
  };
  for (const auto& c : cases) EXPECT_EQ(Error(c.name, c.args), c.error) << c.name;
}

TEST_F(HigherOrder, BoundMethodsRunWithTheirSelfAndTheCallerAsOther) {
  VxObjectBase* target = NewStruct();
  Own(Object(target));
  Call("array_foreach", {Reals({1}), MethodOf(SeeSelf, target)});
  EXPECT_EQ(Value_AsObject(g_self), target);
  EXPECT_EQ(g_other, nullptr) << "the caller's self (none here) becomes other";
  // g_self still holds the target from the call before, so finding null below shows that this call
  // ran and replaced it.
  Call("array_foreach", {Reals({1}), MethodOf(SeeSelf)});
  EXPECT_EQ(g_self, nullptr) << "an unbound method runs with the caller's self";
}

TEST_F(HigherOrder, ACallbackThatShortensTheArrayEndsTheVisit) {
  // After the call for index 0 the length is 1, so the bounds check before index 1 ends the visit
  // without an error. array_find_index would stop there anyway, as the callback answers true.
  for (const char* name : {"array_map", "array_filter", "array_foreach", "array_map_ext", "array_filter_ext",
                           "array_all", "array_copy_while", "array_find_index"}) {
    g_calls.clear();
    RValue& a = Reals({1, 2, 3, 4});
    g_victim = &a;
    Called r = Call(name, {a, MethodOf(Shrinks)});
    // Cleared so that the callback cannot reach this array once its turn is over.
    g_victim = nullptr;
    EXPECT_EQ(r.error, "") << name;
    EXPECT_EQ(g_calls.size(), 1u) << name << ": no element past the new end is read";
  }
}

TEST_F(HigherOrder, AScriptErrorInACallbackPropagatesAndKeepsEarlierWrites) {
  RValue& a = Reals({1, 2, 3});
  EXPECT_EQ(Error("array_map_ext", {a, MethodOf(FailsOnSecond)}), "boom");
  // Each answer is stored before the next call, so 10 is already in place when index 1 fails; 2
  // and 3 are left as they were.
  EXPECT_EQ(Show(a), "[ 10,2,3 ]");
}

TEST_F(HigherOrder, ACallbackOverwritingItsArgumentsLeavesTheElementsAlone) {
  RValue& text = S("kept");
  const int32_t before = text.str->refcount;
  RValue& a = Arr({text, text});
  Called r = Call("array_filter", {a, MethodOf(OverwritesArguments)});
  // The filter stores the element copy it kept for itself and not the argument the callback
  // overwrote.
  EXPECT_EQ(Show(r.value), "[ \"kept\",\"kept\" ]");
  Called s = Call("array_reduce", {a, MethodOf(OverwritesArguments), S("start")});
  // The callback's true becomes the accumulator, replacing the string "start", and is returned as
  // the result.
  EXPECT_EQ(s.value.Kind(), KIND_BOOL);
  EXPECT_EQ(Show(a), "[ \"kept\",\"kept\" ]");
  // r is still alive here and accounts for two of the four. A higher count would mean that a copy
  // made for a call was not released.
  EXPECT_EQ(text.str->refcount, before + 4) << "two in the array, two in the filtered copy";
}

}  // namespace
}  // namespace bw::array_higher_order_test
