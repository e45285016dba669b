/*
 * Checks how values of each tested kind turn into text, along with the parts used on the way: a
 * growing text buffer, StringBuilder, and the sorted set of containers being rendered. Most cases
 * go through Render, which copies the text and frees the block it came in. The nesting depth and
 * the visit set are shared between renderings, so tests check that both are back to their resting
 * state afterwards. Tests with callable toString members run on the CodeTest fixture, the others
 * without it.
 */
#include "runner/value/objects/value_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runner/value/objects/array_access.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/script_array.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"
#include "runner/value/heap/vx_object.h"

namespace bw::value_text_test {

using namespace bw::value_test;

// The caller owns the returned block, which must go back through MemoryManager::Free, so the text
// is copied out first.
std::string Render(const RValue& v) {
  char* text = Value_RenderValueText(&v);
  std::string s = text;
  MemoryManager::Free(text);
  return s;
}

RValue NewArrayValue(int32_t length) {
  RValue v = OfKind(KIND_ARRAY);
  v.arr = ScriptArray_Create();
  Value_ScriptArrayResize(v.arr, length);
  return v;
}

TEST(ValueText, ScalarKinds) {
  // Whole reals print without decimals and others with two, so 0.5 gives "0.50". 1e20 is whole but
  // too large for a 64-bit integer and prints with ".00", and -0.0 loses its sign. A null value
  // gives empty text, whereas an object kind without an object gives "null".
  const struct {
    RValue value;
    const char* text;
  } cases[] = {
      {Real(3), "3"},
      {Real(-2.5), "-2.50"},
      {Real(0.5), "0.50"},
      {Real(1e20), "100000000000000000000.00"},
      {Real(-0.0), "0"},
      {Real(-std::numeric_limits<double>::infinity()), "-inf"},
      {Real(std::numeric_limits<double>::infinity()), "inf"},
      {Real(std::nan("")), "NaN"},
      {Bool(true), "1"},
      {Bool(false), "0"},
      {Int32(-7), "-7"},
      {Int64(int64_t{1} << 40), "1099511627776"},
      {Undefined(), "undefined"},
      {Ptr(nullptr), "null"},
      {Ptr(reinterpret_cast<void*>(uintptr_t{0xABC123})), "0000000000ABC123"},
      {Ref(0x1000001, 3), "ref sprite 3"},
      {Ref(0x7777, 1), "ref unknown 1"},
      {OfKind(KIND_NULL), ""},
      {OfKind(KIND_OBJECT), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(Render(c.value), c.text);
  Str s("plain");
  EXPECT_EQ(Render(s.value()), "plain");  // top-level strings are not quoted
  // Unset has no text form: rendering it raises an error.
  RValue unset = Unset();
  EXPECT_EQ(CaughtError([&] { Render(unset); }), "STRING argument is unset");
}

TEST(ValueText, Arrays) {
  RValue a = NewArrayValue(3);
  RValue_InitReal(&a.arr->elements[0], 1);
  RValue_InitReal(&a.arr->elements[1], 2.5);
  RValue_InitString(&a.arr->elements[2], "s");
  EXPECT_EQ(Render(a), "[ 1,2.50,\"s\" ]");

  RValue empty = NewArrayValue(0);
  EXPECT_EQ(Render(empty), "[  ]");

  RValue outer = NewArrayValue(2);
  outer.arr->elements[0] = empty;  // nested arrays, strings quoted inside
  outer.arr->elements[1] = a;
  EXPECT_EQ(Render(outer), "[ [  ],[ 1,2.50,\"s\" ] ]");

  RValue self = NewArrayValue(1);
  // Rendering puts the outer array in the visit set, then meets the same pointer as element 0 and
  // writes the warning in its place instead of descending forever.
  self.arr->elements[0] = self;  // an array that holds itself
  EXPECT_EQ(Render(self), "[ \"Warning: recursive array found\" ]");
  EXPECT_EQ(Value_TextNestingDepth(), 0);
  EXPECT_FALSE(TextVisitSet_Contains(self.arr));

  // An array value without an array behind it gives the same warning, here with no brackets around
  // it.
  RValue nullArray = OfKind(KIND_ARRAY);
  EXPECT_EQ(Render(nullArray), "\"Warning: recursive array found\"");
  RValue_Release(&a.arr->elements[2]);
}

// The getter receives the element's index as its single int64 argument, so element 1 yields 100 +
// 1 = 101.
RValue& AccessorGetter(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  EXPECT_EQ(argc, 1);
  EXPECT_EQ(args[0]->kind, static_cast<uint32_t>(KIND_INT64));
  RValue_InitReal(&result, 100 + static_cast<double>(args[0]->i64));
  return result;
}

TEST(ValueText, AccessorElementsRenderWhatTheirGetterGives) {
  VxObjectBase owner(0, KIND_UNSET);
  RValue a = NewArrayValue(2);
  RValue_InitReal(&a.arr->elements[0], 5);
  a.arr->elements[1] = OfKind(KIND_OBJECT);
  a.arr->elements[1].obj = Accessor_Create(&owner, AccessorGetter, nullptr);
  EXPECT_EQ(Render(a), "[ 5,101 ]");
}

TEST(ValueText, StructWithoutToStringRendersNothing) {
  VxObjectBase object(0, KIND_UNSET);
  RValue v = OfKind(KIND_OBJECT);
  v.obj = &object;
  // With no toString to call the text is empty, but the object must still leave the visit set and
  // the depth must return to 0.
  EXPECT_EQ(Render(v), "");
  EXPECT_EQ(Value_TextNestingDepth(), 0);
  EXPECT_FALSE(TextVisitSet_Contains(&object));
}

TEST(ValueText, BlockGrowsToTwiceOrWhatIsNeeded) {
  char* start = nullptr;
  char* cursor = nullptr;
  int32_t capacity = 0;
  // Start, cursor and capacity are passed by address because growing can move the block. The null
  // start is valid and makes the first append allocate.
  TextBuffer_Append(&cursor, &start, &capacity, "abc");
  EXPECT_EQ(capacity, 5);  // used 0 + 3 + 2
  // Five characters plus 2 need 7, more than the 5 available, so the block grows to the larger of
  // 7 and twice 5.
  TextBuffer_Append(&cursor, &start, &capacity, "de");
  EXPECT_EQ(capacity, 10);  // twice 5
  EXPECT_STREQ(start, "abcde");
  EXPECT_EQ(cursor - start, 5);
  const std::string big(100, 'z');
  TextBuffer_Append(&cursor, &start, &capacity, big.c_str());
  EXPECT_EQ(capacity, 107);  // 5 + 100 + 2 beats twice 10
  EXPECT_EQ(std::string(start), "abcde" + big);
  MemoryManager::Free(start);
}

TEST(ValueText, StringBuilderKeepsRoomForTheTerminator) {
  StringBuilder sb{};
  char* at = StringBuilder_Reserve(&sb, 1);
  ASSERT_NE(at, nullptr);
  // The room asked for comes on top of the current length, plus one byte for the terminator.
  EXPECT_GE(sb.capacity, sb.length + 1 + 1);
  StringBuilder_Reserve(&sb, 10);
  // Reserving does not advance length, which is still 0 here, so 10 characters and a terminator
  // need 11.
  EXPECT_GE(sb.capacity, 11);

  RValue r = Real(2.5);
  StringBuilder_AppendValue(&sb, &r);
  RValue b = Bool(true);
  StringBuilder_AppendValue(&sb, &b);
  Value_StringBuilderAppendText(&sb, "!");
  // The pieces are "2.50", "1" and "!", six characters in all with nothing between them.
  EXPECT_STREQ(sb.text, "2.501!");
  EXPECT_EQ(sb.length, 6);
  StringBuilder_Free(&sb);
  EXPECT_EQ(sb.text, nullptr);
  EXPECT_EQ(sb.capacity, 0);
  EXPECT_EQ(sb.length, 0);
}

TEST(ValueText, VisitSetStaysSorted) {
  int cells[12];
  // Addresses rise with the index, so this shuffled order forces insertions at the front, in the
  // middle and at the end.
  for (int i : {5, 1, 9, 0, 11, 3, 7, 2, 10, 4, 8, 6}) TextVisitSet_Add(&cells[i]);  // grows past 10
  for (int& c : cells) EXPECT_TRUE(TextVisitSet_Contains(&c));
  for (int i = 0; i < 12; i += 2) TextVisitSet_Remove(&cells[i]);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(TextVisitSet_Contains(&cells[i]), i % 2 == 1) << i;
  TextVisitSet_Remove(&cells[0]);  // absent: reported on the error console, nothing changes
  // Empties the set again, since it is shared with the renderings of other tests.
  for (int i = 1; i < 12; i += 2) TextVisitSet_Remove(&cells[i]);
  for (int& c : cells) EXPECT_FALSE(TextVisitSet_Contains(&c));
}

// A suite name of its own is needed: GoogleTest does not allow TEST and TEST_F to be mixed in one
// suite.
class ValueTextToString : public bw::code_test::CodeTest {};

void AnswerOwnText(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_InitString(&result, "own text");
}

RValue MethodOver(BuiltinRoutine routine) {
  RValue m = OfKind(KIND_OBJECT);
  m.obj = FunctionObject_CreateNative(routine, 0, false);
  return m;
}

// A struct's own callable toString gives its text, whether or not the struct has the property
// hooks of script structs (engine records are made bare), and wins over its prototype's.
TEST_F(ValueTextToString, AStructsOwnCallableToStringGivesItsText) {
  RValue method = MethodOver(AnswerOwnText);
  RValue bare = OfKind(KIND_OBJECT);
  bare.obj = VxObjectBase_AllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  bare.obj->flags |= VXOBJ_EXTENSIBLE;
  RValue scripted = OfKind(KIND_OBJECT);
  RValue_InitNewObject(&scripted);
  for (RValue* s : {&bare, &scripted}) {
    VxObjectBase::SetValue(s->obj, "toString", &method, 7);
    EXPECT_EQ(Render(*s), "own text");
    RValue holder = NewArrayValue(1);
    // The array takes its own copy of the struct value, because releasing holder also releases its
    // elements.
    RValue_CopyInit(&holder.arr->elements[0], s);
    // Text from toString goes in without quotes, unlike a string element, which would be quoted.
    EXPECT_EQ(Render(holder), "[ own text ]");
    RValue_Release(&holder);
  }
}

// A toString member that cannot be called renders nothing and stays the struct's own: rendering
// only borrows it.
TEST_F(ValueTextToString, AToStringMemberThatCannotBeCalledIsOnlyBorrowed) {
  RValue s = OfKind(KIND_OBJECT);
  RValue_InitNewObject(&s);
  RValue text = OfKind(KIND_UNDEFINED);
  RValue_InitString(&text, "kept");
  VxObjectBase::SetValue(s.obj, "toString", &text, 7);
  // This points at the live slot inside the struct, not at a copy, so the refcount read below is
  // that of the stored string.
  const RValue* member = VxObjectBase::FindSlotByName(s.obj, "toString");
  ASSERT_NE(member, nullptr);
  const int32_t count = member->str->refcount;
  // Three passes make a reference gained or lost per rendering show up in the count.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Render(s), "");
  EXPECT_EQ(member->str->refcount, count);
  EXPECT_STREQ(Value_StringText(member), "kept");
  RValue_Release(&text);
}

}  // namespace bw::value_text_test
