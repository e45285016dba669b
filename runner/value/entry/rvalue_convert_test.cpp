/*
 * Checks the value conversions to bool, integers, pointer and real, together with kind names,
 * handle type names and hashes. Most conversions are driven by tables: a Maker describes the
 * input, a Case adds the expected result and message, and RunCases converts the input both with
 * errors reported and with them suppressed. The remaining tests call the functions directly where
 * a table would not fit, such as structs with a "valueOf" method or string records that keep their
 * CRC.
 */
#include "runner/value/heap/rvalue_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/struct_making.h"
#include "runner/value/objects/object_convert.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/strings/string_parse.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"
#include "runner/value/heap/vx_object.h"

namespace bw::rvalue_convert_test {

using namespace bw::value_test;

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// A value made by a case; strings are released by the case after use.
struct Maker {
  const char* text;  // non-null: a string value with this text
  RValue value;
};

// A maker without text returns its stored value unchanged. A text gives a newly made string, which
// the caller has to release.
RValue Make(const Maker& m) {
  if (m.text == nullptr) return m.value;
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, m.text);
  return v;
}

// S describes a string input and V any ready-made value.
Maker S(const char* t) { return {t, {}}; }
Maker V(RValue v) { return {nullptr, v}; }

// The expected result is checked even when an error is listed, because a failing conversion still
// returns a fallback. "12abc" to a 32-bit integer, for instance, reports an error and yields 12.
template <class T>
struct Case {
  Maker in;
  T expected;
  const char* error;  // the reported message, or nullptr
};

// Runs convert twice per case, because one run cannot show both the message and the fallback: a
// reported error leaves the first call without a usable result. The comparison uses plain
// equality, so a case cannot expect NaN.
template <class T, class F>
void RunCases(const std::vector<Case<T>>& cases, F convert) {
  for (const Case<T>& c : cases) {
    RValue v = Make(c.in);
    SCOPED_TRACE(c.in.text != nullptr ? c.in.text : Value_KindNameOfKind(v.kind));
    const std::string error = CaughtError([&] { convert(&v); });
    EXPECT_EQ(error, c.error != nullptr ? c.error : "<no error>");
    // With reporting suppressed the conversion returns the fallback and marks the error pending.
    ErrorSuppressionScope quiet;
    // The pending mark outlives a single call, so it is cleared first; otherwise a mark left by an
    // earlier case would make this one fail.
    Value_SetErrorPending(false);
    const T got = convert(&v);
    EXPECT_EQ(Value_ErrorPending(), c.error != nullptr);
    EXPECT_EQ(got, c.expected);
    RValue_ReleaseIfRef(&v);
  }
}

TEST(RValueConvert, ToBool) {
  // Reals and numeric strings are true only above 0.5, so 0.5 itself is false. A negative int32 is
  // false too. The int64 case of 2^40 has its low 32 bits all zero, so it fails if the value is
  // narrowed before the test. Undefined is quietly false, whereas unset reports.
  RunCases<bool>(
      {
          {V(Real(0.6)), true, nullptr},
          {V(Real(0.5)), false, nullptr},
          {V(Bool(true)), true, nullptr},
          {S("TRUE"), true, nullptr},
          {S("0.6"), true, nullptr},
          {S("0.5"), false, nullptr},
          {S("yes"), false, "unable to convert string \"yes\" to bool"},
          {V(OfKind(KIND_ARRAY)), false, "bool argument is array"},
          {V(Ptr(nullptr)), false, nullptr},
          {V(Int32(-1)), false, nullptr},
          {V(Ref(0x1000001, 2)), true, nullptr},
          {V(Int64(int64_t{1} << 40)), true, nullptr},
          {V(Undefined()), false, nullptr},
          {V(Unset()), false, "bool argument is unset"},
          {V(OfKind(KIND_NULL)), false, "bool argument incorrect type 12"},
      },
      [](const RValue* v) { return RValue_ToBool(v); });
}

TEST(RValueConvert, ToInt32) {
  // Reals are cut toward zero, and NaN or an out-of-range 3e9 gives INT32_MIN without an error. An
  // int64 keeps its low 32 bits, so 0x100000005 becomes 5. A ref gives its index.
  RunCases<int32_t>(
      {
          {V(Real(-2.7)), -2, nullptr},
          {V(Real(3e9)), INT32_MIN, nullptr},
          {V(Real(kNaN)), INT32_MIN, nullptr},
          {V(Bool(true)), 1, nullptr},
          {S("12"), 12, nullptr},
          {S("0x1F"), 31, nullptr},
          {S("12abc"), 12, "unable to convert string \"12abc\" to integer"},
          {V(OfKind(KIND_ARRAY)), 0, "I32 argument is array"},
          {V(Int64(0x100000005)), 5, nullptr},
          {V(Ref(0x1000001, 9)), 9, nullptr},
          {V(Undefined()), 0, "I32 argument is undefined"},
          {V(Unset()), 0, "I32 argument is unset"},
          {V(OfKind(KIND_VEC3)), 0, "I32 argument incorrect type 4"},
      },
      [](const RValue* v) { return RValue_ToInt32(v); });
}

// The inline conversion of a real answers what the general one does at every edge of the 32-bit
// range: truncation toward zero inside it, the most negative integer for NaN and beyond it.
TEST(RValueConvert, InlineRealToInt32MatchesTheGeneralRule) {
  // The values sit on both sides of each limit, because truncation widens the accepted range by
  // almost one: 2147483647.9 still becomes 2147483647 and -2147483648.9 still becomes -2147483648.
  const double cases[] = {0.0,           -0.0,          0.5,           -0.5,
                          2.9,           -2.9,          2147483647.0,  2147483647.9,
                          2147483648.0,  2147483648.5,  -2147483648.0, -2147483648.9,
                          -2147483649.0, -2147483649.5, 1e300,         -1e300,
                          kInf,          -kInf,         kNaN,          4.9e-324};
  for (double d : cases) {
    SCOPED_TRACE(std::to_string(d));
    // Both bounds are exclusive and tested before the cast, since casting a double outside the
    // range is undefined in C++. NaN fails both comparisons and so takes the INT32_MIN branch.
    const int32_t want = d > -2147483649.0 && d < 2147483648.0 ? static_cast<int32_t>(d) : INT32_MIN;
    RValue real = Real(d);
    RValue asBool = real;
    asBool.kind = KIND_BOOL;  // the same payload, through the out-of-line conversion
    EXPECT_EQ(RValue_ToInt32(&real), want);
    EXPECT_EQ(Value_ToInt32Slow(&asBool), want);
    EXPECT_EQ(bw::Value_TruncateRealToInt32(d), want);
  }
}

TEST(RValueConvert, ToInt64) {
  // Infinities go to the nearest limit, but a finite value that is too large, such as 1e300, gives
  // INT64_MIN, and NaN gives 0 where the 32-bit conversion gives INT32_MIN. Underscores between
  // digits are skipped, so "1_000" is 1000.
  RunCases<int64_t>(
      {
          {V(Real(kInf)), INT64_MAX, nullptr},
          {V(Real(-kInf)), INT64_MIN, nullptr},
          {V(Real(1e300)), INT64_MIN, nullptr},
          {V(Real(kNaN)), 0, nullptr},
          {V(Real(-7.9)), -7, nullptr},
          {S("1_000"), 1000, nullptr},
          {S("-5"), -5, nullptr},
          {S("x"), 0, "unable to convert string \"x\" to int64"},
          {V(OfKind(KIND_ARRAY)), 0, "INT64 argument is array"},
          {V(Int32(-5)), -5, nullptr},
          {V(Ref(0x1000001, -1)), -1, nullptr},
          {V(Undefined()), 0, "I64 argument is undefined"},
          {V(Unset()), 0, "I64 argument is unset"},
          {V(OfKind(KIND_NULL)), 0, "I64 argument incorrect type 12"},
      },
      [](const RValue* v) { return RValue_ToInt64(v); });
}

TEST(RValueConvert, ToPointer) {
  // Strings are read as hexadecimal without a prefix, so "ff" is 255, and text that does not parse
  // gives 0 with no error. An int32 is sign-extended: -1 stays -1 in 64 bits.
  RunCases<int64_t>(
      {
          {V(Real(4096.9)), 4096, nullptr},
          {S("ff"), 255, nullptr},
          {S("zz"), 0, nullptr},
          {V(Int32(-1)), -1, nullptr},
          {V(Int64(int64_t{1} << 50)), int64_t{1} << 50, nullptr},
          {V(Undefined()), 0, "PTR argument is undefined"},
          {V(Unset()), 0, "PTR argument is unset"},
          {V(OfKind(KIND_ACCESSOR)), 0, "PTR argument incorrect type 11"},
      },
      [](const RValue* v) { return RValue_ToPointer(v); });
}

TEST(RValueConvert, ToReal) {
  // Besides decimal and hex text, a string in the form "ref 12" gives the number after the word.
  // Undefined reports an error here, although JS_ToNumber turns it into 0.
  RunCases<double>(
      {
          {V(Real(2.25)), 2.25, nullptr},
          {V(Bool(true)), 1.0, nullptr},
          {S("0x1F"), 31.0, nullptr},
          {S("ref 12"), 12.0, nullptr},
          {S("abc"), 0.0, "unable to convert string \"abc\" to number"},
          {V(Int32(-3)), -3.0, nullptr},
          {V(Int64(int64_t{1} << 40)), 1099511627776.0, nullptr},
          {V(Ref(0x1000001, 7)), 7.0, nullptr},
          {V(Undefined()), 0.0, "REAL argument incorrect type undefined"},
          {V(OfKind(KIND_ARRAY)), 0.0, "REAL argument incorrect type array"},
          {V(Unset()), 0.0, "REAL argument is unset"},
      },
      [](const RValue* v) { return RValue_ToReal(v); });
  RValue plain = Real(1.5);
  EXPECT_EQ(RValue_AsReal(&plain), 1.5);
  RValue i = Int32(4);
  EXPECT_EQ(RValue_AsRealAlt(&i), 4.0);
}

// Serves as a script "valueOf". The fraction in 7.75 tells truncation from rounding: the integer
// conversions must give 7, not 8.
RValue& ValueOfSeven(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitReal(&result, 7.75);
  return result;
}

TEST(RValueConvert, StructsConvertThroughTheirPrimitiveNumber) {
  RValue s;
  s.flags = 0;
  RValue_InitNewStruct(&s);
  RValue method;
  method.flags = 0;
  RValue_InitMethod(&method, ValueOfSeven, nullptr);
  Value_ObjectSetDefaultHooks(s.obj);  // as script structs get them
  VxObjectBase::SetValue(s.obj, "valueOf", &method, 0);
  EXPECT_EQ(RValue_ToReal(&s), 7.75);
  EXPECT_EQ(RValue_ToInt32(&s), 7);
  EXPECT_EQ(RValue_ToInt64(&s), 7);
  // The argument readers take the argument list and an index; a single value serves as a list of
  // one.
  EXPECT_EQ(Arg_GetReal(&s, 0), 7.75);
  EXPECT_EQ(Arg_GetInt32(&s, 0), 7);
}

// A string value with no string behind it gives false or zero in all of these calls, while
// unreadable text such as "x" makes the int64 conversion report an error.
TEST(RValueConvert, NullStringsConvertQuietly) {
  RValue v = OfKind(KIND_STRING);
  EXPECT_FALSE(RValue_ToBool(&v));
  EXPECT_EQ(RValue_ToInt32(&v), 0);
  EXPECT_EQ(RValue_ToInt64(&v), 0);
  EXPECT_EQ(RValue_ToPointer(&v), 0);
  EXPECT_EQ(RValue_ToReal(&v), 0.0);
  EXPECT_EQ(RValue_Hash(&v), 0);
}

TEST(RValueConvert, KindNames) {
  // The last entry has bits set above the kind itself; they are masked off, so 0x05000000 is named
  // like kind 0. Numbers past the known kinds are "unknown".
  const struct {
    uint32_t kind;
    const char* name;
  } cases[] = {{0, "number"}, {1, "string"}, {2, "array"}, {3, "ptr"}, {4, "vec3"}, {5, "undefined"},
               {6, "struct"}, {7, "int32"}, {8, "vec4"}, {9, "vec44"}, {10, "int64"}, {11, "accessor"},
               {12, "null"}, {13, "bool"}, {14, "iterator"}, {15, "ref"}, {KIND_UNSET, "unknown"},
               {16, "unknown"}, {0x05000000, "number"}};
  for (const auto& c : cases) {
    RValue v = OfKind(c.kind);
    EXPECT_STREQ(RValue_KindName(&v), c.name) << c.kind;
  }
  // Objects share one kind, and the name comes from the object's own objectKind. Changing that
  // field alone turns "method" into "struct", while RValue_KindOf stays the same. The object lives
  // on the stack, so m must not outlive it.
  VxObjectBase method(0, KIND_UNSET);
  method.objectKind = OBJECT_KIND_METHOD;
  RValue m = OfKind(KIND_OBJECT);
  m.obj = &method;
  EXPECT_STREQ(RValue_KindName(&m), "method");
  method.objectKind = OBJECT_KIND_STRUCT;
  EXPECT_STREQ(RValue_KindName(&m), "struct");
  EXPECT_EQ(RValue_KindOf(&m), static_cast<uint32_t>(KIND_OBJECT));
}

TEST(RValueConvert, HandleTypes) {
  EXPECT_STREQ(HandleType_Name(0x1000005), "script");
  EXPECT_STREQ(HandleType_Name(0x8000007), "flexpanel");
  EXPECT_STREQ(HandleType_Name(0x1234), "unknown");
  // Names must match in full; a truncated one gives -1.
  EXPECT_EQ(HandleType_FromName("ds_lis"), -1);
  EXPECT_EQ(HandleType_FromName("tileset"), 0x100000D);
  EXPECT_EQ(HandleType_FromName("instance"), 0x4000001);
  // The round trip also fails if two entries have the same name but different codes, as one of
  // them would get the other's code.
  for (const HandleTypeEntry& e : HandleTypeTable) EXPECT_EQ(HandleType_FromName(e.name), e.code);
}

TEST(RValueConvert, Hashes) {
  Str abc("abc");
  // CRC-32 of "abc" without the final inversion.
  EXPECT_EQ(RValue_Hash(abc.get()), 0xCADBBE3DLL);
  EXPECT_EQ(RValue_Hash32(abc.get()), 0xCADBBE3Du);
  RValue u = Undefined();
  EXPECT_EQ(RValue_Hash(&u), 1);
  EXPECT_EQ(RValue_Hash32(&u), 1u);
  RValue i = Int32(-1);
  EXPECT_EQ(RValue_Hash(&i), -1);
  RValue r = Real(1.0);
  EXPECT_EQ(RValue_Hash(&r), 0x3FF0000000000000LL);  // reals hash by their bits
  RValue r2 = Real(3.7);
  // The 32-bit hash of a real is its truncated integer value, 3 for 3.7, unlike the 64-bit hash,
  // which takes the bits.
  EXPECT_EQ(RValue_Hash32(&r2), 3u);
  ScriptArray a{};
  // An array hashes by the address of its elements, of which the 32-bit hash keeps the low half:
  // 0x1234567890 becomes 0x34567890. The address is made up and must never be dereferenced.
  a.elements = reinterpret_cast<RValue*>(uintptr_t{0x1234567890});
  RValue av = OfKind(KIND_ARRAY);
  av.arr = &a;
  EXPECT_EQ(RValue_Hash32(&av), 0x34567890u);
  RValue unset = Unset();
  EXPECT_EQ(CaughtError([&] { RValue_Hash(&unset); }), "HASH argument is unset");
  EXPECT_EQ(CaughtError([&] { RValue_Hash32(&unset); }), "HASH argument is unset");
  // With no bytes to process, the CRC stays at its starting value of all ones, the same for null
  // and empty text.
  EXPECT_EQ(Value_TextCrc32(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(Value_TextCrc32(""), 0xFFFFFFFFu);
}

// A string's CRC is kept in its record: asking again, and asking through the value hashes, gives
// the text's CRC each time, for made, constant and text-less records alike.
TEST(RValueConvert, StringCrcIsTheTextsAndStaysSo) {
  Str made("a text made at run time");
  RValue constant;
  constant.flags = 0;
  RValue_InitConstString(&constant, "a literal");
  // A record that exists but has no text; it must give the same CRC as a null text.
  SharedString noText = {nullptr, 1, 0};
  const struct {
    const SharedString* record;
    const char* text;
  } cases[] = {{made.get()->str, "a text made at run time"}, {constant.str, "a literal"}, {&noText, nullptr}};
  for (const auto& c : cases) {
    // The second round asks a record that has already answered once, so a wrongly stored CRC shows
    // up there.
    for (int round = 0; round < 2; ++round) EXPECT_EQ(Value_StringCrc32(c.record), Value_TextCrc32(c.text));
  }
  EXPECT_EQ(RValue_Hash32(made.get()), Value_TextCrc32("a text made at run time"));
  // The unsigned CRC is widened with zeros, so a CRC with its top bit set remains a positive
  // 64-bit hash.
  EXPECT_EQ(RValue_Hash(&constant), static_cast<int64_t>(Value_TextCrc32("a literal")));
  RValue_ReleaseIfRef(&constant);
}

}  // namespace bw::rvalue_convert_test
