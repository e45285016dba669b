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

uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

struct NumberCase {
  const char* text;
  bool keepInteger;
  uint32_t kind;
  double value;  // NaN: the conversion's own NaN
};

TEST_F(ObjectConvert, StringToNumberFollowsTheTextGrammar) {
  const double nan = std::nan("");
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
    ASSERT_EQ(Value_JSToNumber(&out, &s, c.keepInteger), 0);
    EXPECT_EQ(out.kind, c.kind);
    if (c.kind == KIND_INT64) {
      EXPECT_EQ(double(out.i64), c.value);
    } else if (std::isnan(c.value)) {
      EXPECT_EQ(Bits(out.real), 0x7FFFFFFFFFFFFFFFull);
    } else {
      EXPECT_EQ(out.real, c.value);
    }
    Value_Release(&s);
  }
}

TEST_F(ObjectConvert, NonStringKindsToNumber) {
  RValue u = Undefined();
  RValue out;
  ASSERT_EQ(Value_JSToNumber(&out, &u, false), 0);
  EXPECT_EQ(out.real, 0.0);
  RValue b;
  Value_InitBool(&b, true);
  Value_JSToNumber(&out, &b, false);
  EXPECT_EQ(out.real, 1.0);
  RValue i;
  Value_InitInt32(&i, -12);
  Value_JSToNumber(&out, &i, false);
  EXPECT_EQ(out.real, -12.0);
  RValue unset;
  Value_InitUnset(&unset);
  EXPECT_EQ(Value_JSToNumber(&out, &unset, false), 1);
}

TEST_F(ObjectConvert, NumbersToShortestText) {
  const std::pair<double, const char*> cases[] = {
      {0.1, "0.1"},    {-0.0, "0"},        {0.0, "0"},         {3.0, "3"},
      {-2.5, "-2.5"},  {1e21, "1e+21"},    {1.0 / 3, "0.3333333333333333"},
      {HUGE_VAL, "Infinity"}, {-HUGE_VAL, "-Infinity"}, {std::nan(""), "NaN"},
  };
  for (const auto& [d, text] : cases) {
    RValue v = Real(d);
    RValue out;
    ASSERT_EQ(Value_JSToString(&out, &v), 0);
    EXPECT_STREQ(Value_StringText(&out), text);
    Value_Release(&out);
  }
}

TEST_F(ObjectConvert, OtherKindsToText) {
  RValue out;
  RValue u = Undefined();
  Value_JSToString(&out, &u);
  EXPECT_STREQ(Value_StringText(&out), "undefined");
  Value_Release(&out);
  RValue n;
  n.i64 = 0;
  n.kind = KIND_NULL;
  Value_JSToString(&out, &n);
  EXPECT_STREQ(Value_StringText(&out), "null");
  Value_Release(&out);
  RValue b;
  Value_InitBool(&b, false);
  Value_JSToString(&out, &b);
  EXPECT_STREQ(Value_StringText(&out), "false");
  Value_Release(&out);
  RValue s = String("same");
  Value_JSToString(&out, &s);
  EXPECT_EQ(out.str, s.str) << "a string converts to itself, shared";
  Value_Release(&out);
  Value_Release(&s);
}

// A native "valueOf" that answers 5, and a "toString" that answers "text".
void AnswerFive(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_InitReal(&result, 5);
}
void AnswerText(RValue& result, CInstance*, CInstance*, int, RValue*) {
  Value_InitString(&result, "text");
}

void SetMember(VxObjectBase* obj, const char* name, VxObjectBase* fn) {
  RValue v;
  v.obj = fn;
  v.flags = 7;
  v.kind = KIND_OBJECT;
  VxObjectBase::SetValue(obj, name, &v, 7);
}

TEST_F(ObjectConvert, StructsConvertThroughValueOfAndToString) {
  VxObjectBase* s = NewStruct();
  SetMember(s, "valueOf", Value_FunctionObjectCreateNative(AnswerFive, 0, false));
  SetMember(s, "toString", Value_FunctionObjectCreateNative(AnswerText, 0, false));
  RValue v = Object(s);
  RValue out;
  ASSERT_EQ(Value_JSToNumber(&out, &v, false), 0);
  EXPECT_EQ(out.real, 5.0);
  ASSERT_EQ(Value_JSToString(&out, &v), 0);
  EXPECT_STREQ(Value_StringText(&out), "text");
  Value_Release(&out);

  // Without a hint, a "Date" asks "toString" first; any other struct only "valueOf".
  RValue prim;
  Value_InitUndefined(&prim);
  s->className = "Date";
  ASSERT_EQ(Value_JSDefaultValue(s, &prim, 5), 0);
  EXPECT_STREQ(Value_StringText(&prim), "text");
  Value_Release(&prim);
  s->className = "Object";
  ASSERT_EQ(Value_JSDefaultValue(s, &prim, 5), 0);
  EXPECT_EQ(prim.real, 5.0);
}

TEST_F(ObjectConvert, StructWithoutValueOfIsNotANumber) {
  RValue v = Object(NewStruct());
  RValue out;
  ASSERT_EQ(Value_JSToNumber(&out, &v, false), 0);
  EXPECT_TRUE(std::isnan(out.real));
}

TEST_F(ObjectConvert, DeletingRespectsTheConfigurableBit) {
  VxObjectBase* s = NewStruct();
  RValue one = Real(1);
  VxObjectBase::SetValue(s, "fixed", &one, PROPERTY_WRITABLE);
  VxObjectBase::SetValue(s, "loose", &one, PROPERTY_CONFIGURABLE | PROPERTY_WRITABLE);
  RValue result;
  Value_InitUndefined(&result);
  Value_ObjectDeleteDefault(s, &result, "fixed", false);
  EXPECT_EQ(result.real, 0.0);
  EXPECT_TRUE(VxObjectBase::HasVariable(s, "fixed"));
  EXPECT_EQ(ReportedError([&] { Value_ObjectDeleteDefault(s, &result, "fixed", true); }),
            "Trying to delete a non-configurable variable in a strict mode script.");
  Value_ObjectDeleteDefault(s, &result, "loose", false);
  EXPECT_EQ(result.real, 1.0);
  EXPECT_FALSE(VxObjectBase::HasVariable(s, "loose"));
}

TEST_F(ObjectConvert, PutHonoursWritabilityAndExtensibility) {
  VxObjectBase* s = NewStruct();
  RValue one = Real(1);
  RValue two = Real(2);
  Value_JSPut(s, &one, "a", false);
  RValue got;
  Value_JSGet(s, &got, "a");
  EXPECT_EQ(got.real, 1.0);
  EXPECT_EQ(got.flags, 7u) << "new members are enumerable, configurable and writable";

  VxObjectBase::SetValue(s, "ro", &one, PROPERTY_CONFIGURABLE);
  Value_JSPut(s, &two, "ro", false);
  Value_JSGet(s, &got, "ro");
  EXPECT_EQ(got.real, 1.0);
  EXPECT_EQ(ReportedError([&] { Value_JSPut(s, &two, "ro", true); }), "NoMessage");

  s->flags &= ~VXOBJ_EXTENSIBLE;
  Value_JSPut(s, &two, "fresh", false);
  EXPECT_FALSE(Value_JSHasProperty(s, "fresh"));
}

TEST_F(ObjectConvert, InheritedMembersAreFoundAndDefinedOnTheObject) {
  VxObjectBase* base = NewStruct();
  VxObjectBase* derived = NewStruct();
  derived->prototype = base;
  RValue one = Real(1);
  Value_JSPut(base, &one, "shared", false);
  EXPECT_TRUE(Value_JSHasProperty(derived, "shared"));
  RValue own;
  Value_JSGetOwn(derived, &own, "shared");
  EXPECT_EQ(own.kind & KIND_MASK, KIND_UNSET);
  RValue two = Real(2);
  Value_JSPut(derived, &two, "shared", false);
  RValue got;
  Value_JSGet(base, &got, "shared");
  EXPECT_EQ(got.real, 1.0) << "writing through the child never changes the prototype";
  Value_JSGet(derived, &got, "shared");
  EXPECT_EQ(got.real, 2.0);
}

TEST_F(ObjectConvert, StructTextListsMembersAndCatchesRecursion) {
  VxObjectBase* s = NewStruct();
  RValue one = Real(1);
  RValue text = String("hi");
  VxObjectBase::SetValue(s, "a", &one, 7);
  VxObjectBase::SetValue(s, "b", &text, 7);
  RValue self = Object(s);
  VxObjectBase::SetValue(s, "me", &self, 7);
  RValue out;
  Value_InitUndefined(&out);
  Value_StructToString(out, Value_AsInstance(s), nullptr, 0, nullptr);
  const std::string t = Value_StringText(&out);
  EXPECT_EQ(t.rfind("{ ", 0), 0u);
  EXPECT_NE(t.find("a : 1"), std::string::npos);
  EXPECT_NE(t.find("b : \"hi\""), std::string::npos);
  EXPECT_NE(t.find("me : \"Warning: recursive struct found\""), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 2), " }");
  Value_Release(&out);
  Value_Release(&text);
}

TEST_F(ObjectConvert, ArrayObjectsKeepElementsInTheirStorage) {
  VxObjectBase* array = NewStruct();
  array->className = "Array";
  VxObjectBase* storage = Value_VxObjectBaseAllocPooled(0, KIND_UNSET, OBJECT_KIND_STRUCT);
  *array->GetOwnSlot(1) = Object(storage);
  RValue seven = Real(7);
  Value_ArrayObjectPut(array, &seven, "2", false);
  EXPECT_EQ(storage->slotCount, 3u) << "the length follows the highest index";
  RValue out = Undefined();
  RValue key = Real(0);
  RValue arrayValue = Object(array);
  ASSERT_TRUE(Value_ArrayObjectGetMember(&arrayValue, &key, &out));
  EXPECT_EQ(out.kind, KIND_UNDEFINED) << "the gap below a new element reads undefined";
  key = Real(2);
  ASSERT_TRUE(Value_ArrayObjectGetMember(&arrayValue, &key, &out));
  EXPECT_EQ(out.real, 7.0);
  key = Real(9);
  ASSERT_TRUE(Value_ArrayObjectGetMember(&arrayValue, &key, &out));
  EXPECT_EQ(out.kind, KIND_UNDEFINED);

  RValue result = Undefined();
  Value_ObjectDeleteDefault(array, &result, "2", false);
  EXPECT_EQ(result.real, 1.0);
  Value_ObjectDeleteDefault(array, &result, "5", false);
  EXPECT_EQ(result.real, 0.0) << "an index past the length deletes nothing";
}

TEST_F(ObjectConvert, CallabilityByKind) {
  RValue r = Real(3);
  EXPECT_FALSE(Value_JSIsCallable(&r));
  RValue m = Object(Value_FunctionObjectCreateNative(AnswerFive, 0, false));
  EXPECT_TRUE(Value_JSIsCallable(&m));
  RValue s = Object(NewStruct());
  EXPECT_FALSE(Value_JSIsCallable(&s));
  RValue arr;
  arr.arr = nullptr;
  arr.kind = KIND_ARRAY;
  EXPECT_EQ(ReportedError([&] { Value_JSIsCallable(&arr); }), "unhandled type for JS_IsCallable 2");
}

TEST_F(ObjectConvert, ErrorObjectsCarryTheirParts) {
  RValue msg = String("boom");
  RValue err;
  Value_InitUndefined(&err);
  Value_ErrorObjectCreate("ReferenceError", nullptr, &err, 1, &msg);
  VxObjectBase* e = err.obj;
  EXPECT_STREQ(e->className, "Error");
  EXPECT_EQ(e->prototype, nullptr);
  RValue got;
  Value_JSGet(e, &got, "message");
  EXPECT_STREQ(Value_StringText(&got), "boom");
  Value_JSGet(e, &got, "name");
  EXPECT_STREQ(Value_StringText(&got), "ReferenceError");
  Value_JSGet(e, &got, "callstack");
  EXPECT_STREQ(Value_StringText(&got), "");
  RValue* first = e->FindMapSlot(0);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->kind, KIND_OBJECT);
  Value_JSGet(first->obj, &got, "constructor");
  EXPECT_EQ(got.obj, e);
  Value_Release(&msg);
}

TEST_F(ObjectConvert, FunctionHasInstanceWalksThePrototypeChain) {
  VxObjectBase* fn = Value_FunctionObjectCreateNative(AnswerFive, 0, true);
  VxObjectBase* proto = NewStruct();
  RValue p = Object(proto);
  *fn->GetOwnSlot(0) = p;
  VxObjectBase* inst = NewStruct();
  inst->prototype = proto;
  RValue v = Object(inst);
  EXPECT_EQ(Value_FunctionHasInstance(fn, &v), 1);
  RValue other = Object(NewStruct());
  EXPECT_EQ(Value_FunctionHasInstance(fn, &other), 0);
  RValue num = Real(1);
  EXPECT_EQ(Value_FunctionHasInstance(fn, &num), 0);
  VxObjectBase* bare = Value_FunctionObjectCreateNative(AnswerFive, 0, false);
  EXPECT_EQ(Value_FunctionHasInstance(bare, &v), 2);
}

}  // namespace
}  // namespace bw::code_test
