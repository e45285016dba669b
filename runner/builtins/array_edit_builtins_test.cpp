/*
 * Calls the array editing, joining, copying and comparing built-ins by name through the shared
 * fixture, then reads the arrays back as text. Several tests are tables in which a row gives the
 * starting array, the arguments and the expected text or error. An array argument refers to the
 * same array record as the test's own variable, so an in-place edit shows through that variable.
 * Further tests check what the text cannot show: the reorder counter, the reference counts of
 * elements and the record that a shared array's write lands in.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/runner/builtins/array_test_support.h"
#include "runner/value/memory/runtime_error.h"

namespace bw::array_testing {
namespace {

using ArrayEdit = ArrayBuiltinsTest;

// Negative positions count from the end: inserting at -1 in {1,2,3} goes to index 3 - 1 = 2,
// before the 3, while -10 stops at the front. Inserting at 10 in {1,2} first fills indexes 2 to 9
// with zeros. A negative delete count runs towards the front and includes its start, so 2 with -10
// removes indexes 2, 1 and 0 and leaves the 4. A delete offset past the end, 9 in four elements,
// settles on the last one.
TEST_F(ArrayEdit, InPlaceEditsFollowTheirRules) {
  const struct {
    std::vector<double> start;
    const char* name;
    std::vector<double> args;  // after the array
    const char* shown;
  } cases[] = {
      {{1, 2, 3}, "array_insert", {-1, 9}, "[ 1,2,9,3 ]"},
      {{1, 2, 3}, "array_insert", {-10, 9}, "[ 9,1,2,3 ]"},
      {{1, 2, 3}, "array_insert", {1, 7, 8}, "[ 1,7,8,2,3 ]"},
      {{1, 2}, "array_insert", {10, 9}, "[ 1,2,0,0,0,0,0,0,0,0,9 ]"},
      {{1, 2, 3, 4}, "array_delete", {-1, -2}, "[ 1,2 ]"},
      {{1, 2, 3, 4}, "array_delete", {1, 100}, "[ 1 ]"},
      {{1, 2, 3, 4}, "array_delete", {2, -10}, "[ 4 ]"},
      {{1, 2, 3, 4}, "array_delete", {1, 0}, "[ 1,2,3,4 ]"},
      {{1, 2, 3, 4}, "array_delete", {9, 1}, "[ 1,2,3 ]"},
      {{1, 2}, "array_push", {3, 4, 5}, "[ 1,2,3,4,5 ]"},
      {{1, 2}, "array_push", {}, "[ 1,2 ]"},
      {{1, 2, 3}, "array_resize", {-4}, "[  ]"},
      {{1, 2, 3}, "array_resize", {1}, "[ 1 ]"},
      {{1}, "array_resize", {3}, "[ 1,0,0 ]"},
  };
  for (const auto& c : cases) {
    RValue& a = Reals(c.start);
    std::vector<RValue> args{a};
    for (double d : c.args) args.push_back(Num(d));
    EXPECT_EQ(Call(c.name, args).error, "") << c.name;
    // Names repeat between rows, so the pointer difference adds the row number to the failure
    // message.
    EXPECT_EQ(Show(a), c.shown) << c.name << " case " << (&c - cases);
  }
}

// Every built-in that moves elements to other places of the same array says so
// (Value_ScriptArrayNoteReorder): the collector resumes a walk paused inside an array only while none
// has moved. Element writes and growth at the end leave the others where they are.
TEST_F(ArrayEdit, EveryEditThatMovesElementsNotesIt) {
  const struct {
    const char* name;
    std::vector<RValue> args;  // after the array
    bool text;                 // the array holds a string, not only reals
    bool moves;
  } cases[] = {
      {"array_shift", {}, true, true},
      {"array_insert", {Num(1), Num(9)}, true, true},
      {"array_delete", {Num(1), Num(1)}, true, true},
      {"array_sort", {Num(1)}, false, true},
      {"array_sort", {Num(1)}, true, true},
      {"array_sort", {Fn("difference")}, false, true},
      {"array_reverse_ext", {}, true, true},
      {"array_shuffle_ext", {}, true, true},
      {"array_push", {Num(9)}, true, false},
      {"array_pop", {}, true, false},
      {"array_set", {Num(1), Num(9)}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Neither array starts in ascending order, so a sort has elements to move. A new array per row
    // keeps one edit from shaping the next.
    RValue& a = c.text ? Arr({S("a"), Num(3), Num(1), Num(2)}) : Reals({4, 3, 1, 2});
    // The counter is compared for change and not for amount, so a built-in may note one edit
    // several times. The check works both ways: push, pop and set must leave it untouched.
    const uint32_t before = a.arr->reorders;
    std::vector<RValue> args{a};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Call(c.name, args).error, "");
    EXPECT_EQ(a.arr->reorders != before, c.moves);
  }
}

// The array begins as text, 1, text, text, which adds three references. Deleting two from index 2
// drops two, the insert and the push add one each, the pop and the shift take one each, and the
// resize to zero releases the last.
TEST_F(ArrayEdit, EditsKeepReferenceCountsOfTheirElements) {
  RValue& text = S("held");
  const int32_t before = text.str->refcount;
  RValue& a = Arr({text, Num(1), text, text});
  EXPECT_EQ(text.str->refcount, before + 3);
  Call("array_delete", {a, Num(2), Num(2)});
  EXPECT_EQ(text.str->refcount, before + 1);
  Call("array_insert", {a, Num(0), text});
  Call("array_push", {a, text});
  EXPECT_EQ(text.str->refcount, before + 3);
  { Called popped = Call("array_pop", {a}); EXPECT_EQ(popped.text(), "held"); }
  { Called shifted = Call("array_shift", {a}); EXPECT_EQ(shifted.text(), "held"); }
  // The popped and shifted results sit in blocks of their own, so they are gone before the count
  // below is read. A result still holding the string would raise it.
  EXPECT_EQ(Show(a), "[ \"held\",1 ]");
  EXPECT_EQ(text.str->refcount, before + 1);
  Call("array_resize", {a, Num(0)});
  EXPECT_EQ(text.str->refcount, before);
}

TEST_F(ArrayEdit, PopShiftFirstAndLast) {
  RValue& a = Reals({1, 2, 3});
  // First and last leave the array alone: the pop and the shift that follow still find 3 and 1 at
  // the ends.
  EXPECT_EQ(Call("array_first", {a}).real(), 1);
  EXPECT_EQ(Call("array_last", {a}).real(), 3);
  EXPECT_EQ(Call("array_pop", {a}).real(), 3);
  EXPECT_EQ(Call("array_shift", {a}).real(), 1);
  EXPECT_EQ(Show(a), "[ 2 ]");
  RValue& empty = Reals({});
  for (const char* name : {"array_pop", "array_shift", "array_first", "array_last"}) {
    Called r = Call(name, {empty});
    EXPECT_EQ(r.error, "") << name;
    EXPECT_EQ(r.value.Kind(), KIND_UNDEFINED) << name;
    // Taking from an empty array gives undefined without an error, and the length must stay 0
    // instead of dropping to -1.
    EXPECT_EQ(empty.arr->length, 0) << name;
  }
}

// The rows also fix the order of the checks. A wrong argument count is reported even when argument
// 0 is immutable, as with array_insert and array_delete here. array_concat complains of the 5 in
// argument 1 and not of the immutable array before it.
TEST_F(ArrayEdit, MutableFormsRefuseImmutableAndNonArrays) {
  RValue& fixed = Reals({1});
  fixed.arr->flags |= SCRIPT_ARRAY_IMMUTABLE;
  const struct {
    const char* name;
    std::vector<RValue> args;
    const char* error;
  } cases[] = {
      {"array_push", {fixed, Num(1)}, "array_push :: argument 0 cannot be an immutable array"},
      {"array_resize", {fixed, Num(0)}, "array_resize :: argument 0 cannot be an immutable array"},
      {"array_pop", {Num(2)}, "array_pop :: argument 0 is not an array"},
      {"array_insert", {fixed, Num(0)}, "array_insert :: takes at least 3 arguments."},
      {"array_delete", {fixed, Num(0)}, "array_delete :: takes 3 arguments."},
      {"array_copy", {fixed, Num(0), fixed, Num(0)}, "array_copy :: takes 5 arguments"},
      {"array_copy", {fixed, Num(0), fixed, Num(0), Num(1)}, "array_copy :: argument 0 cannot be an immutable array"},
      {"array_concat", {fixed}, "array_concat :: needs at least 2 arguments to operate on"},
      {"array_concat", {fixed, Num(5)}, "array_concat :: argument 1 is not an array"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Error(c.name, c.args), c.error) << c.name << " case " << (&c - cases);
  }
  // The refused calls must not have changed the array before reporting.
  EXPECT_EQ(Show(fixed), "[ 1 ]");
}

// The count's sign gives the direction: from index 2 with -2, the source {1,2,3,4} yields 3 then
// 2. A destination of -1 in three elements means index 2, -10 stops at 0, and 1.7 is cut to 1.
// Writing at 3 in a single-element array fills indexes 1 and 2 with zeros, and a count of 9 ends
// with the source.
TEST_F(ArrayEdit, CopyWalksTheSourceRangeAndPlacesItAtTheDestination) {
  const struct {
    std::vector<double> destination;
    double at;
    double from;
    double count;
    const char* shown;
  } cases[] = {
      {{}, 0, 2, -2, "[ 3,2 ]"},
      {{7, 7, 7}, -1, 0, 2, "[ 7,7,1,2 ]"},
      {{7}, 3, 1, 2, "[ 7,0,0,2,3 ]"},
      {{7, 7}, -10, 0, 1, "[ 1,7 ]"},
      {{7}, 0, 0, 0, "[ 7 ]"},
      {{9}, 1.7, 0, 9, "[ 9,1,2,3,4 ]"},
  };
  for (const auto& c : cases) {
    RValue& d = Reals(c.destination);
    RValue& s = Reals({1, 2, 3, 4});
    EXPECT_EQ(Call("array_copy", {d, Num(c.at), s, Num(c.from), Num(c.count)}).error, "");
    EXPECT_EQ(Show(d), c.shown) << "case " << (&c - cases);
  }
}

TEST_F(ArrayEdit, CopyWithinOneArrayReadsEachElementBeforeItsStore) {
  // Source and destination are one array that must grow: every source element is fetched after
  // the previous store, from wherever the elements now live.
  RValue& a = Arr({S("a"), S("b"), S("c")});
  // The ranges overlap at index 2, the last source slot and the first destination slot. The result
  // must end in the original "c", where a plain front to back copy would read back the "a" just
  // stored there.
  EXPECT_EQ(Call("array_copy", {a, Num(2), a, Num(0), Num(3)}).error, "");
  EXPECT_EQ(Show(a), "[ \"a\",\"b\",\"a\",\"b\",\"c\" ]");
}

TEST_F(ArrayEdit, ConcatJoinsInArgumentOrder) {
  RValue& a = Reals({1, 2});
  RValue& b = Arr({S("x")});
  RValue& empty = Reals({});
  EXPECT_EQ(Show(Call("array_concat", {a, empty, b, a}).value), "[ 1,2,\"x\",1,2 ]");
  EXPECT_EQ(Show(Call("array_concat", {empty, empty}).value), "[  ]");
  // With the report ignored the result is the empty array.
  ErrorSuppressionScope quiet;
  Called bad = Call("array_concat", {a, Num(5)});
  // Not even the valid leading {1,2} is kept once a later argument turns out not to be an array.
  EXPECT_EQ(Show(bad.value), "[  ]");
}

TEST_F(ArrayEdit, EqualsComparesDeeplyWithTheEpsilon) {
  RValue& nested1 = Arr({Num(1), Reals({2})});
  RValue& nested2 = Arr({Num(1), Reals({2})});
  RValue& cycle = Reals({1});
  // Index 1 is one past the end, so the write grows the array and makes it an element of itself.
  // Comparing two such arrays by plain recursion would never end.
  ArrayValue_SetElement(&cycle, &cycle, nullptr, 1);  // cycle[1] = cycle
  RValue& cycle2 = Reals({1});
  ArrayValue_SetElement(&cycle2, &cycle2, nullptr, 1);
  const struct {
    RValue a;
    RValue b;
    bool equal;
  } cases[] = {
      {nested1, nested2, true},
      {Reals({1}), Reals({1, 2}), false},
      {Reals({1}), Reals({1.000001}), true},
      {Reals({1}), Reals({1.1}), false},
      {Arr({S("a")}), Arr({S("a")}), true},
      {Arr({S("a")}), Arr({S("b")}), false},
      {Reals({1}), Num(1), false},
      {cycle, cycle2, true},
  };
  for (const auto& c : cases) {
    Called r = Call("array_equals", {c.a, c.b});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.value.Kind(), KIND_BOOL);
    EXPECT_EQ(r.real() != 0, c.equal) << "case " << (&c - cases);
  }
  EXPECT_EQ(Error("array_equals", {nested1}), "array_equals :: takes 2 arguments");
  ErrorSuppressionScope quiet;
  // The extra argument is reported, but with reports suppressed the first two are still compared.
  EXPECT_EQ(Call("array_equals", {nested1, nested2, Num(0)}).real(), 1) << "goes on after the report";
}

}  // namespace
}  // namespace bw::array_testing

namespace bw::array_testing {
namespace {

TEST_F(ArrayEdit, PushAndInsertWriteIntoTheArgumentsOwnRecordEvenWhenShared) {
  // A shared array (two holders, a stamp other than the current owner stamp) would be copied by a
  // plain element write; push and insert write with the array's own stamp, so the record the
  // caller holds changes and the owner stamp comes back as it was.
  for (const char* name : {"array_push", "array_insert"}) {
    RValue& a = Reals({1, 2});
    RValue second;
    second.flags = 0;
    RValue_CopyInit(&second, &a);
    Own(second);
    // The two stamps need only differ from each other; that, with the second holder, is what makes
    // a plain write copy.
    a.arr->stamp = 4242;
    ArrayOwnerStamp = 17;
    ScriptArray* record = a.arr;
    std::vector<RValue> args{a};
    // Insert takes a position before the value, so its list is (a, 0, 9) and push's is (a, 9).
    if (std::string(name) == "array_insert") args.push_back(Num(0));
    args.push_back(Num(9));
    EXPECT_EQ(Call(name, args).error, "") << name;
    EXPECT_EQ(a.arr, record) << name;
    EXPECT_EQ(record->length, 3) << name;
    EXPECT_EQ(ArrayOwnerStamp, 17) << name;
  }
  // The rule they follow: the same write through the plain element writer copies.
  RValue& shared = Reals({1});
  RValue other;
  other.flags = 0;
  RValue_CopyInit(&other, &shared);
  Own(other);
  // ArrayOwnerStamp is still 17 from the loop above, so this array too is shared under a foreign
  // stamp.
  shared.arr->stamp = 4242;
  RValue nine = Num(9);
  RValue_SetIndexed(&shared, &nine, nullptr, 1);
  // The writer moved to a new record, and the other holder keeps the old one with its single
  // element.
  EXPECT_NE(shared.arr, other.arr);
  EXPECT_EQ(other.arr->length, 1);
}

}  // namespace
}  // namespace bw::array_testing
