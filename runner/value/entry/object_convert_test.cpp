/*
 * Exercises the script-level conversions and property operations on values: to number, to text,
 * get, put, delete, callability, error objects and instance checks. Each test builds values or
 * structs with the fixture's helpers, calls the operation and inspects the result value, its kind
 * or the reported error. Strings made or returned along the way are reference counted, so tests
 * release them before reusing the variable. Operations that take a strict flag are run with it
 * off, where a refusal is silent, and in some tests also on, where it is reported.
 */
#include "runner/value/objects/object_convert.h"

#include <cmath>
#include <cstring>

#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/objects/error_objects.h"
#include "runner/value/objects/method.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/heap/object_pool.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw::code_test {
namespace {

class ObjectConvert : public CodeTest {};

// Gives the raw bit pattern of a double. NaN never compares equal to itself, so a particular NaN
// can only be checked through its bits; memcpy reads them without breaking the aliasing rules.
uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// One text and the number expected from it. The value is a double even for int64 results, which is
// exact here because the integers used are small or powers of two.
struct NumberCase {
  const char* text;
  bool keepInteger;
  uint32_t kind;
  double value;  // NaN: the conversion's own NaN
};

TEST_F(ObjectConvert, StringToNumberFollowsTheTextGrammar) {
  const double nan = std::nan("");
  // Whitespace around the number is ignored and blank text counts as 0. Hex such as 0x1F gives a
  // real, but 0x80000000 no longer fits a signed 32-bit integer and gives an int64; keepInteger
  // makes even 0x10 an int64. Trailing letters, a signed hex prefix and the C spellings "inf" and
  // "nan" all end in NaN, while the call still returns 0.
  const NumberCase cases[] = {
      {"  0x1F  ", false, KIND_REAL, 31},
      {"0X1f", false, KIND_REAL, 31},
      {"0x100000000", false, KIND_INT64, 4294967296.0},
      {"0x80000000", false, KIND_INT64, 2147483648.0},
      {"0x10", true, KIND_INT64, 16},
      {"0xG1", false, KIND_REAL, nan},
      {"0x", false, KIND_REAL, nan},
      {"12abc", false, KIND_REAL, nan},
      {"-Infinity", false, KIND_REAL, -HUGE_VAL},
      {"+Infinity", false, KIND_REAL, HUGE_VAL},
      {" Infinity ", false, KIND_REAL, HUGE_VAL},
      {"", false, KIND_REAL, 0},
      {" \t\n", false, KIND_REAL, 0},
      {"1.5e3", false, KIND_REAL, 1500},
      {".5", false, KIND_REAL, 0.5},
      {"-7 ", false, KIND_REAL, -7},
      {".", false, KIND_REAL, nan},
      {"-0x10", false, KIND_REAL, nan},
      {"inf", false, KIND_REAL, nan},
      {"+nan", false, KIND_REAL, nan},
      {"abc", false, KIND_REAL, nan},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    RValue s = String(c.text);
    RValue out;
    ASSERT_EQ(JS_ToNumber(&out, &s, c.keepInteger), 0);
    EXPECT_EQ(out.kind, c.kind);
    // The kind must be tested before the payload is read, since an int64 result lives in i64 and
    // not in real.
    if (c.kind == KIND_INT64) {
      EXPECT_EQ(double(out.i64), c.value);
    } else if (std::isnan(c.value)) {
      // Pins the exact NaN, with every bit but the sign set; isnan alone would accept others.
      EXPECT_EQ(Bits(out.real), 0x7FFFFFFFFFFFFFFFull);
    } else {
      EXPECT_EQ(out.real, c.value);
    }
    RValue_Release(&s);
  }
}

TEST_F(ObjectConvert, NonStringKindsToNumber) {
  RValue u = Undefined();
  RValue out;
  ASSERT_EQ(JS_ToNumber(&out, &u, false), 0);
  // Undefined becomes 0 here, where standard JavaScript would give NaN.
  EXPECT_EQ(out.real, 0.0);
  RValue b;
  RValue_InitBool(&b, true);
  JS_ToNumber(&out, &b, false);
  EXPECT_EQ(out.real, 1.0);
  RValue i;
  Value_InitInt32(&i, -12);
  JS_ToNumber(&out, &i, false);
  EXPECT_EQ(out.real, -12.0);
  RValue unset;
  RValue_InitUnset(&unset);
  // A return of 1 says that no conversion took place; the successful calls return 0.
  EXPECT_EQ(JS_ToNumber(&out, &unset, false), 1);
}

TEST_F(ObjectConvert, NumbersToShortestText) {
  // The text is the shortest that reads back as the same double, so 0.1 stays "0.1" and a third
  // needs sixteen digits. Negative zero loses its sign, and 1e21 is written with an exponent, as
  // in JavaScript.
  const std::pair<double, const char*> cases[] = {
      {0.1, "0.1"},    {-0.0, "0"},        {0.0, "0"},         {3.0, "3"},
      {-2.5, "-2.5"},  {1e21, "1e+21"},    {1.0 / 3, "0.3333333333333333"},
      {HUGE_VAL, "Infinity"}, {-HUGE_VAL, "-Infinity"}, {std::nan(""), "NaN"},
  };
  for (const auto& [d, text] : cases) {
    RValue v = Real(d);
    RValue out;
    ASSERT_EQ(JS_ToString(&out, &v), 0);
    EXPECT_STREQ(Value_StringText(&out), text);
    RValue_Release(&out);
  }
}

TEST_F(ObjectConvert, OtherKindsToText) {
  RValue out;
  RValue u = Undefined();
  JS_ToString(&out, &u);
  EXPECT_STREQ(Value_StringText(&out), "undefined");
  RValue_Release(&out);
  RValue n;
  n.i64 = 0;
  n.kind = KIND_NULL;
  JS_ToString(&out, &n);
  EXPECT_STREQ(Value_StringText(&out), "null");
  RValue_Release(&out);
  RValue b;
  RValue_InitBool(&b, false);
  JS_ToString(&out, &b);
  EXPECT_STREQ(Value_StringText(&out), "false");
  RValue_Release(&out);
  RValue s = String("same");
  JS_ToString(&out, &s);
  EXPECT_EQ(out.str, s.str) << "a string converts to itself, shared";
  // Both values refer to one string, and each is released on its own.
  RValue_Release(&out);
  RValue_Release(&s);
}

// A native "valueOf" that answers 5, and a "toString" that answers "text".
void AnswerFive(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_InitReal(&result, 5);
}
void AnswerText(RValue& result, CInstance*, CInstance*, int, RValue*) {
  RValue_InitString(&result, "text");
}

// Stores a function object as a member of obj. The flags value 7 combines enumerable, configurable
// and writable.
void SetMember(VxObjectBase* obj, const char* name, VxObjectBase* fn) {
  RValue v;
  v.obj = fn;
  v.flags = 7;
  v.kind = KIND_OBJECT;
  VxObjectBase::SetValue(obj, name, &v, 7);
}

// The two methods give different answers, so the result shows which one ran: a number conversion
// yields 5 from "valueOf", a text conversion yields "text" from "toString".
TEST_F(ObjectConvert, StructsConvertThroughValueOfAndToString) {
  VxObjectBase* s = NewStruct();
  SetMember(s, "valueOf", FunctionObject_CreateNative(AnswerFive, 0, false));
  SetMember(s, "toString", FunctionObject_CreateNative(AnswerText, 0, false));
  RValue v = Object(s);
  RValue out;
  ASSERT_EQ(JS_ToNumber(&out, &v, false), 0);
  EXPECT_EQ(out.real, 5.0);
  ASSERT_EQ(JS_ToString(&out, &v), 0);
  EXPECT_STREQ(Value_StringText(&out), "text");
  RValue_Release(&out);

  // Without a hint, a "Date" asks "toString" first; any other struct only "valueOf".
  RValue prim;
  Value_InitUndefined(&prim);
  s->className = "Date";
  // The hint 5 is the number of the undefined kind, which stands for no preference between number
  // and text.
  ASSERT_EQ(JS_DefaultValue(s, &prim, 5), 0);
  EXPECT_STREQ(Value_StringText(&prim), "text");
  // Must be released before prim takes the second answer, or the string's reference would be lost.
  RValue_Release(&prim);
  s->className = "Object";
  ASSERT_EQ(JS_DefaultValue(s, &prim, 5), 0);
  EXPECT_EQ(prim.real, 5.0);
}

TEST_F(ObjectConvert, StructWithoutValueOfIsNotANumber) {
  RValue v = Object(NewStruct());
  RValue out;
  // A struct that offers no primitive is not a failure: the call returns 0 and the result is NaN.
  ASSERT_EQ(JS_ToNumber(&out, &v, false), 0);
  EXPECT_TRUE(std::isnan(out.real));
}

TEST_F(ObjectConvert, DeletingRespectsTheConfigurableBit) {
  VxObjectBase* s = NewStruct();
  RValue one = Real(1);
  VxObjectBase::SetValue(s, "fixed", &one, PROPERTY_WRITABLE);
  VxObjectBase::SetValue(s, "loose", &one, PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
  RValue result;
  Value_InitUndefined(&result);
  // The last argument is the strict flag. Without it a refused delete only writes 0 to the result;
  // with it the same refusal reports an error. A delete that succeeds writes 1.
  Object_DeleteDefault(s, &result, "fixed", false);
  EXPECT_EQ(result.real, 0.0);
  EXPECT_TRUE(VxObjectBase::HasVariable(s, "fixed"));
  EXPECT_EQ(ReportedError([&] { Object_DeleteDefault(s, &result, "fixed", true); }),
            "Trying to delete a non-configurable variable in a strict mode script.");
  Object_DeleteDefault(s, &result, "loose", false);
  EXPECT_EQ(result.real, 1.0);
  EXPECT_FALSE(VxObjectBase::HasVariable(s, "loose"));
}

TEST_F(ObjectConvert, PutHonoursWritabilityAndExtensibility) {
  VxObjectBase* s = NewStruct();
  RValue one = Real(1);
  RValue two = Real(2);
  JS_Put(s, &one, "a", false);
  RValue got;
  JS_Get(s, &got, "a");
  EXPECT_EQ(got.real, 1.0);
  EXPECT_EQ(got.flags, 7u) << "new members are enumerable, configurable and writable";

  // Leaving out the writable bit makes the member read-only: the loose put below is dropped and
  // the old 1 remains, while the strict put reports.
  VxObjectBase::SetValue(s, "ro", &one, PROPERTY_CONFIGURABLE);
  JS_Put(s, &two, "ro", false);
  JS_Get(s, &got, "ro");
  EXPECT_EQ(got.real, 1.0);
  EXPECT_EQ(ReportedError([&] { JS_Put(s, &two, "ro", true); }), "NoMessage");

  // Clearing this bit stops new members from being added; the loose put of "fresh" then does
  // nothing.
  s->flags &= ~VXOBJ_EXTENSIBLE;
  JS_Put(s, &two, "fresh", false);
  EXPECT_FALSE(JS_HasProperty(s, "fresh"));
}

TEST_F(ObjectConvert, InheritedMembersAreFoundAndDefinedOnTheObject) {
  VxObjectBase* base = NewStruct();
  VxObjectBase* derived = NewStruct();
  derived->prototype = base;
  RValue one = Real(1);
  JS_Put(base, &one, "shared", false);
  EXPECT_TRUE(JS_HasProperty(derived, "shared"));
  RValue own;
  // The own lookup does not follow the prototype, so it leaves an unset value although
  // JS_HasProperty has just found the inherited member.
  JS_GetOwn(derived, &own, "shared");
  EXPECT_EQ(own.kind & KIND_MASK, KIND_UNSET);
  RValue two = Real(2);
  // The put creates a member on the child that hides the inherited one, so base keeps 1 while
  // derived reads 2.
  JS_Put(derived, &two, "shared", false);
  RValue got;
  JS_Get(base, &got, "shared");
  EXPECT_EQ(got.real, 1.0) << "writing through the child never changes the prototype";
  JS_Get(derived, &got, "shared");
  EXPECT_EQ(got.real, 2.0);
}

TEST_F(ObjectConvert, StructTextListsMembersAndCatchesRecursion) {
  VxObjectBase* s = NewStruct();
  RValue one = Real(1);
  RValue text = String("hi");
  VxObjectBase::SetValue(s, "a", &one, 7);
  VxObjectBase::SetValue(s, "b", &text, 7);
  // The struct holds itself as a member. Printing it must stop at the second visit and write a
  // warning text, otherwise it would recurse without end.
  RValue self = Object(s);
  VxObjectBase::SetValue(s, "me", &self, 7);
  RValue out;
  Value_InitUndefined(&out);
  Struct_ToString(out, Value_AsInstance(s), nullptr, 0, nullptr);
  const std::string t = Value_StringText(&out);
  // Searching backwards from position 0 makes this a prefix test. The members are then looked for
  // one by one, so their order in the text is left open.
  EXPECT_EQ(t.rfind("{ ", 0), 0u);
  EXPECT_NE(t.find("a : 1"), std::string::npos);
  EXPECT_NE(t.find("b : \"hi\""), std::string::npos);
  EXPECT_NE(t.find("me : \"Warning: recursive struct found\""), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 2), " }");
  RValue_Release(&out);
  RValue_Release(&text);
}

TEST_F(ObjectConvert, ArrayObjectsKeepElementsInTheirStorage) {
  // An array object is a struct with the class name "Array" whose own slot 1 refers to a separate
  // storage object. Elements live in that storage, not among the named members.
  VxObjectBase* array = NewStruct();
  array->className = "Array";
  VxObjectBase* storage = VxObjectBase_AllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  *array->GetOwnSlot(1) = Object(storage);
  RValue seven = Real(7);
  // The index arrives as text. Writing index 2 into empty storage grows it to 2 + 1 = 3 slots.
  ArrayObject_Put(array, &seven, "2", false);
  EXPECT_EQ(storage->slotCount, 3u) << "the length follows the highest index";
  RValue out = Undefined();
  RValue key = Real(0);
  RValue arrayValue = Object(array);
  ASSERT_TRUE(ArrayObject_GetMember(&arrayValue, &key, &out));
  EXPECT_EQ(out.kind, KIND_UNDEFINED) << "the gap below a new element reads undefined";
  key = Real(2);
  ASSERT_TRUE(ArrayObject_GetMember(&arrayValue, &key, &out));
  EXPECT_EQ(out.real, 7.0);
  // Index 9 lies past the length of 3, yet the read still returns true with undefined, just as for
  // the gap at 0.
  key = Real(9);
  ASSERT_TRUE(ArrayObject_GetMember(&arrayValue, &key, &out));
  EXPECT_EQ(out.kind, KIND_UNDEFINED);

  RValue result = Undefined();
  Object_DeleteDefault(array, &result, "2", false);
  EXPECT_EQ(result.real, 1.0);
  Object_DeleteDefault(array, &result, "5", false);
  EXPECT_EQ(result.real, 0.0) << "an index past the length deletes nothing";
}

TEST_F(ObjectConvert, CallabilityByKind) {
  RValue r = Real(3);
  EXPECT_FALSE(JS_IsCallable(&r));
  RValue m = Object(FunctionObject_CreateNative(AnswerFive, 0, false));
  EXPECT_TRUE(JS_IsCallable(&m));
  RValue s = Object(NewStruct());
  EXPECT_FALSE(JS_IsCallable(&s));
  // An array is neither callable nor simply refused: its kind raises an error, so this case goes
  // through ReportedError.
  RValue arr;
  arr.arr = nullptr;
  arr.kind = KIND_ARRAY;
  EXPECT_EQ(ReportedError([&] { JS_IsCallable(&arr); }), "unhandled type for JS_IsCallable 2");
}

TEST_F(ObjectConvert, ErrorObjectsCarryTheirParts) {
  RValue msg = String("boom");
  RValue err;
  Value_InitUndefined(&err);
  // The arguments after the result are a count and the values, here the message alone. The given
  // name ends up in the "name" member, while the class name is "Error".
  ErrorObject_Create("ReferenceError", nullptr, &err, 1, &msg);
  VxObjectBase* e = err.obj;
  EXPECT_STREQ(e->className, "Error");
  EXPECT_EQ(e->prototype, nullptr);
  RValue got;
  JS_Get(e, &got, "message");
  EXPECT_STREQ(Value_StringText(&got), "boom");
  JS_Get(e, &got, "name");
  EXPECT_STREQ(Value_StringText(&got), "ReferenceError");
  JS_Get(e, &got, "callstack");
  EXPECT_STREQ(Value_StringText(&got), "");
  // Map slot 0 holds an object whose "constructor" leads back to the error itself, which makes the
  // two a reference cycle. The asserts stop the test before a missing slot is dereferenced.
  RValue* first = e->FindMapSlot(0);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->kind, KIND_OBJECT);
  JS_Get(first->obj, &got, "constructor");
  EXPECT_EQ(got.obj, e);
  RValue_Release(&msg);
}

// The function's own slot 0 holds the prototype object that is searched for along the instance's
// prototype chain. Answers are 1 for found, 0 for not found or not an object, and 2 when the
// function has no prototype to compare with.
TEST_F(ObjectConvert, FunctionHasInstanceWalksThePrototypeChain) {
  VxObjectBase* fn = FunctionObject_CreateNative(AnswerFive, 0, true);
  VxObjectBase* proto = NewStruct();
  RValue p = Object(proto);
  *fn->GetOwnSlot(0) = p;
  VxObjectBase* inst = NewStruct();
  inst->prototype = proto;
  RValue v = Object(inst);
  EXPECT_EQ(Function_HasInstance(fn, &v), 1);
  RValue other = Object(NewStruct());
  EXPECT_EQ(Function_HasInstance(fn, &other), 0);
  RValue num = Real(1);
  EXPECT_EQ(Function_HasInstance(fn, &num), 0);
  // Created with false and given nothing in slot 0, unlike fn, so the answer is 2 even for an
  // instance that fn accepts.
  VxObjectBase* bare = FunctionObject_CreateNative(AnswerFive, 0, false);
  EXPECT_EQ(Function_HasInstance(bare, &v), 2);
}

}  // namespace
}  // namespace bw::code_test
