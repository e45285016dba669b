// Type tests, conversions, handle texts and character codes through the built-in table.
#include "runner/builtins/type_builtins.h"

#include <cmath>
#include <limits>

#include "runner/ds/ds_services.h"
#include "runner/ds/ds_tables.h"
#include "tests/fixtures/runner/builtins/math_group_test_support.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/method.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/objects/weak_ref_making.h"

namespace bw::type_builtins_test {

using namespace math_testing;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

RValue OfKind(uint32_t kind) {
  RValue v;
  v.flags = 0;
  v.i64 = 0;
  v.kind = kind;
  return v;
}

RValue NewStruct(const char* prototypeClass) {
  RValue v;
  v.flags = 0;
  RValue_InitNewObject(&v);
  if (prototypeClass != nullptr) {
    VxObjectBase* proto = Prototype_Create();
    proto->className = prototypeClass;
    v.obj->prototype = proto;
  }
  return v;
}

RValue MethodValue(BuiltinRoutine routine) {
  RValue v;
  v.flags = 0;
  v.kind = KIND_OBJECT;
  v.obj = FunctionObject_CreateNative(routine, 0, false);
  return v;
}

void Nothing(RValue&, CInstance*, CInstance*, int, RValue*) {}

bool Answer(const char* name, RValue arg) {
  Named r(name, {arg});
  EXPECT_EQ(r.error, "") << name;
  EXPECT_EQ(r.value.kind, uint32_t(KIND_BOOL)) << name;
  return r.real() != 0;
}

bool Answer2(const char* name, RValue a, RValue b) {
  Named r(name, {a, b});
  EXPECT_EQ(r.error, "") << name;
  EXPECT_EQ(r.value.kind, uint32_t(KIND_BOOL)) << name;
  return r.real() != 0;
}

TEST(TypeBuiltins, KindTestsLookAtTheKindWord) {
  RValue marked = Num(1);
  marked.kind |= 0x80000000u;  // a mark bit in the top byte
  RValue method = MethodValue(Nothing);
  struct Case {
    const char* name;
    RValue arg;
    bool expected;
  } cases[] = {
      {"is_real", Num(1), true},          {"is_real", Bool(true), false},
      {"is_real", marked, false},         {"is_numeric", marked, true},
      {"is_numeric", Bool(true), true},   {"is_numeric", Str("5"), false},
      {"is_numeric", Int64(5), true},     {"is_numeric", OfKind(KIND_REF), true},
      {"is_numeric", OfKind(KIND_INT32), true}, {"is_numeric", Undef(), false},
      {"is_bool", Bool(false), true},     {"is_string", Str("x"), true},
      {"is_array", ArrayOf({}), true},    {"is_ptr", OfKind(KIND_PTR), true},
      {"is_undefined", Undef(), true},    {"is_undefined", Num(0), false},
      {"is_int32", OfKind(KIND_INT32), true}, {"is_int64", Int64(1), true},
      {"is_handle", OfKind(KIND_REF), true},  {"is_handle", Num(3), false},
      {"is_struct", NewStruct(nullptr), true}, {"is_struct", method, true},
      {"is_struct", OfKind(KIND_OBJECT), false},
      {"is_array", Num(1), false},        {"is_array", NewStruct(nullptr), false},
      {"is_struct", ArrayOf({}), false},  {"is_struct", Str("s"), false},
      {"is_method", method, true},        {"is_method", NewStruct(nullptr), false},
      {"is_callable", method, true},      {"is_callable", Str("abs"), false},
      {"is_nan", Str("abc"), true},       {"is_nan", Str("12"), false},
      {"is_nan", ArrayOf({}), true},      {"is_nan", Undef(), true},
      {"is_nan", Num(kNaN), true},        {"is_nan", Num(5), false},
      {"is_nan", NewStruct(nullptr), true}, {"is_nan", OfKind(KIND_STRING), true},
      {"is_infinity", Num(-kInf), true},  {"is_infinity", Num(1e308), false},
      {"is_infinity", Str("abc"), false},
  };
  for (Case& c : cases) EXPECT_EQ(Answer(c.name, c.arg), c.expected) << c.name << " #" << (&c - cases);
}

// is_nan and is_infinity read a value that does not convert without reporting, and leave the
// report state as they found it.
TEST(TypeBuiltins, NanTestsNeverReport) {
  RValue pointer = OfKind(KIND_PTR);
  Named r("is_nan", {pointer});
  EXPECT_EQ(r.error, "");
  EXPECT_FALSE(Value_ErrorReportingSuppressed());
  EXPECT_FALSE(Value_ErrorPending());
}

TEST(TypeBuiltins, TypeofNamesTheKind) {
  struct Case {
    RValue arg;
    const char* expected;
  } cases[] = {
      {Num(1), "number"},      {Str("s"), "string"},  {ArrayOf({}), "array"},
      {Undef(), "undefined"},  {Bool(true), "bool"},  {Int64(3), "int64"},
      {MethodValue(Nothing), "method"}, {NewStruct(nullptr), "struct"},
      {OfKind(KIND_REF), "ref"}, {OfKind(KIND_PTR), "ptr"}, {OfKind(KIND_NULL), "null"},
  };
  for (Case& c : cases) EXPECT_EQ(Named("typeof", {c.arg}).text(), c.expected);
  Named unset("typeof", {OfKind(KIND_UNSET)});
  EXPECT_EQ(unset.error, "typeof : argument is unset");
  EXPECT_EQ(unset.value.kind, uint32_t(KIND_UNDEFINED));
}

TEST(TypeBuiltins, InstanceofNamesTheMaker) {
  auto* weak = new CWeakRef();
  RValue weakValue = OfKind(KIND_OBJECT);
  weakValue.obj = weak;
  struct Case {
    RValue arg;
    const char* expected;  // null: undefined
  } cases[] = {
      {NewStruct("bws_Script_Enemy"), "Enemy"},
      {NewStruct("___struct___12"), "struct"},
      {NewStruct("Vector"), "Vector"},
      {MethodValue(Nothing), "function"},
      {weakValue, "weakref"},
      {Num(5), nullptr},
      {OfKind(KIND_OBJECT), nullptr},
  };
  for (Case& c : cases) {
    Named r("instanceof", {c.arg});
    EXPECT_EQ(r.error, "");
    if (c.expected == nullptr) {
      EXPECT_EQ(r.value.kind, uint32_t(KIND_UNDEFINED));
    } else {
      EXPECT_EQ(r.text(), c.expected);
    }
  }
  Named two("instanceof", {Num(1), Num(2)});
  EXPECT_EQ(two.error, "too many arguments to instanceof");
  EXPECT_EQ(two.value.kind, uint32_t(KIND_UNDEFINED));
}

// A struct is an instance of every constructor along its prototype chain (its own class name
// does not count); a constructor given as a method names its script.
TEST(TypeBuiltins, IsInstanceofWalksThePrototypeChain) {
  CScript parent("bws_Script_A");
  CScript child("bws_Script_B");
  RValue a = MethodValue(Nothing), b = MethodValue(Nothing);
  static_cast<CScriptRef*>(a.obj)->script = &parent;
  static_cast<CScriptRef*>(b.obj)->script = &child;

  RValue made = NewStruct("bws_Script_B");
  VxObjectBase* grand = Prototype_Create();
  grand->className = "bws_Script_A";
  made.obj->prototype->prototype = grand;
  RValue own = NewStruct(nullptr);
  own.obj->className = "bws_Script_B";

  EXPECT_TRUE(Answer2("is_instanceof", made, b));
  EXPECT_TRUE(Answer2("is_instanceof", made, a));
  EXPECT_FALSE(Answer2("is_instanceof", own, b));
  EXPECT_FALSE(Answer2("is_instanceof", made, Num(-1)));
  EXPECT_FALSE(Answer2("is_instanceof", Num(3), b));
  EXPECT_FALSE(Answer2("is_instanceof", made, MethodValue(Nothing)));  // a built-in names no script
  EXPECT_FALSE(Answer2("is_instanceof", made, NewStruct(nullptr)));
  // A built-in index names that built-in; a method value is an instance of "function".
  RValue named = NewStruct("abs");
  EXPECT_TRUE(Answer2("is_instanceof", named, Num(MathId("abs"))));
  static_cast<CScriptRef*>(a.obj)->script = nullptr;
  static_cast<CScriptRef*>(b.obj)->script = nullptr;
}

// A handle text reads back as a reference only while what it names exists; unknown type names
// give the type code -1, which the validity test accepts.
TEST(TypeBuiltins, HandleParseReadsReferenceTexts) {
  Ds_FreeAll();
  const int32_t list = DsList_Create();
  const std::string text = "ref ds_list " + std::to_string(list);
  Named parsed("handle_parse", {Str(text.c_str())});
  ASSERT_EQ(parsed.value.kind, uint32_t(KIND_REF));
  EXPECT_EQ(Value_RefTypeCode(parsed.value.i64), uint32_t(kHandleDsList));
  EXPECT_EQ(Value_RefIndex(parsed.value.i64), list);
  Named unknown("handle_parse", {Str("ref no_such_kind 12 trailing")});
  ASSERT_EQ(unknown.value.kind, uint32_t(KIND_REF));
  EXPECT_EQ(Value_RefTypeCode(unknown.value.i64), 0xFFFFFFFFu);
  EXPECT_EQ(Value_RefIndex(unknown.value.i64), 12);
  Named negative("handle_parse", {Str("ref layer -7")});
  EXPECT_EQ(Value_RefIndex(negative.value.i64), -7);
  // Assets count only where one exists (no sprites are loaded here); an instance id must have been
  // given out.
  const char* undefinedCases[] = {"ref ds_list", "ds_list 0", "reference ds_list 0", "",
                                  "ref ds_list 99", "ref sprite 0", "ref instance 2000000000",
                                  "ref ds_map " /* the list's index is no map */};
  for (const char* t : undefinedCases) {
    Named r("handle_parse", {Str(t)});
    EXPECT_EQ(r.error, "") << t;
    EXPECT_EQ(r.value.kind, uint32_t(KIND_UNDEFINED)) << t;
  }
  Ds_FreeAll();
  Named gone("handle_parse", {Str(text.c_str())});
  EXPECT_EQ(gone.value.kind, uint32_t(KIND_UNDEFINED));
}

TEST(TypeBuiltins, CharacterCodes) {
  struct Case {
    const char* name;
    double code;
    std::string bytes;
  } cases[] = {
      {"chr", 0x41, "A"},
      {"chr", 0xE9, "\xC3\xA9"},
      {"chr", 0x20AC, "\xE2\x82\xAC"},
      {"chr", 0x10000, "\xF0\x90\x80\x80"},
      {"chr", 0, ""},
      {"ansi_char", 0x141, "A"},
      {"ansi_char", 0xE9, "\xE9"},
      {"ansi_char", 0x100, ""},
  };
  for (const Case& c : cases) {
    Named r(c.name, {Num(c.code)});
    ASSERT_EQ(r.value.Kind(), uint32_t(KIND_STRING)) << c.name;
    EXPECT_EQ(r.text(), c.bytes) << c.name << " " << c.code;
  }
  struct OrdCase {
    const char* text;
    double code;
  } ords[] = {{"", 0}, {"A", 65}, {"\xE2\x82\xAC and more", 8364}, {"\xF0\x90\x80\x80", 0x10000}};
  for (const OrdCase& c : ords) EXPECT_EQ(Named("ord", {Str(c.text)}).real(), c.code) << c.text;
}

TEST(TypeBuiltins, ConversionsGiveTheirKinds) {
  Named r("real", {Str("2.5")});
  EXPECT_EQ(r.value.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(r.real(), 2.5);
  Named b("bool", {Num(0.7)});
  EXPECT_EQ(b.value.kind, uint32_t(KIND_BOOL));
  EXPECT_EQ(b.real(), 1);
  Named i("int64", {Num(-3.9)});
  EXPECT_EQ(i.value.kind, uint32_t(KIND_INT64));
  EXPECT_EQ(i.value.i64, -3);
  Named p("ptr", {Str("ff")});
  EXPECT_EQ(p.value.kind, uint32_t(KIND_PTR));
  EXPECT_EQ(p.value.i64, 0xff);
  Named undefinedPointer("ptr", {Undef()});
  EXPECT_EQ(undefinedPointer.error, "PTR argument is undefined");
}

}  // namespace bw::type_builtins_test
