/*
 * Runs the typed argument readers on hand-built values and checks their results, their error texts
 * and the values they hand back while errors are suppressed. The fixture makes an entry named
 * draw_thing current, and that name opens the messages until one test sets the current entry to
 * null. Failing reads go through ErrorOf, which turns the raised error into a string to compare.
 * Indexes passed to the readers start at 0, while the "incorrect type" and "invalid reference"
 * texts count from 1.
 */
#include "runner/value/entry/arg_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/nursery.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/script_array.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"
#include "runner/value/heap/vx_object.h"

namespace bw::arg_readers_test {

using namespace bw::value_test;

// Makes a named built-in current for the duration of a test.
class ArgReaders : public ::testing::Test {
 protected:
  // Setting the current entry returns the one it replaces. TearDown must put that back, because
  // entry_ dies with the fixture and the global would otherwise keep pointing at it.
  void SetUp() override { previous_ = Value_SetCurrentBuiltin(&entry_); }
  void TearDown() override { Value_SetCurrentBuiltin(previous_); }
  // The routine is null because no test calls this entry; only its name matters here.
  BuiltinFunctionEntry entry_{"draw_thing", nullptr, 2};
  const BuiltinFunctionEntry* previous_ = nullptr;
};

template <class F>
std::string ErrorOf(F&& read) {
  return CaughtError(std::forward<F>(read));
}

TEST_F(ArgReaders, NumberReaders) {
  // 3e9 lies outside the range the inline reader accepts, so the general reader answers and wraps
  // it: 3000000000 - 4294967296 = -1294967296. RValue_ToInt32 treats the same value differently,
  // so the two conversions are not interchangeable.
  RValue big = Real(3e9);
  EXPECT_EQ(Arg_GetInt32(&big, 0), -1294967296);
  EXPECT_EQ(RValue_ToInt32(&big), INT32_MIN);

  // -1 and 4294967295 share the same low 32 bits, so both read as 0xFFFFFFFF.
  RValue minusOne = Real(-1);
  RValue top = Real(4294967295.0);
  EXPECT_EQ(Arg_GetUInt32(&minusOne, 0), 0xFFFFFFFFu);
  EXPECT_EQ(Arg_GetUInt32(&top, 0), 0xFFFFFFFFu);

  // Which strings count as numbers depends on the reader: the real and int32 readers refuse "-3",
  // while the float reader parses it.
  Str minusThree("-3");
  EXPECT_EQ(ErrorOf([&] { Arg_GetReal(minusThree.get(), 0); }),
            "draw_thing argument 1 incorrect type (string) expecting a Number (ZaDA)");
  EXPECT_EQ(Arg_GetFloat(minusThree.get(), 0), -3.0f);
  EXPECT_EQ(ErrorOf([&] { Arg_GetInt32(minusThree.get(), 0); }),
            "draw_thing argument 1 incorrect type (string) expecting a Number (VxGI32)");

  Str twelve("12");
  EXPECT_EQ(Arg_GetReal(twelve.get(), 0), 12.0);
  EXPECT_EQ(Arg_GetInt32(twelve.get(), 0), 12);
  // The hex text is 2^32, one more than 32 bits can hold, so the result also shows that the upper
  // half survives.
  Str hex("0x100000000");
  EXPECT_EQ(Arg_GetInt64(hex.get(), 0), int64_t{4294967296});
  // A leading blank makes the text no number. The int64 reader's message also ends without a tag
  // in parentheses, unlike the real and int32 ones.
  Str spaced(" 12");
  EXPECT_EQ(ErrorOf([&] { Arg_GetInt64(spaced.get(), 0); }),
            "draw_thing argument 1 incorrect type (string) expecting a Number");

  // The second value is 2^33 + 7; reading it as int32 keeps the low 32 bits, which are 7. A
  // reference read as a number gives its index, here 4, and drops its type code.
  RValue args[] = {Int32(-2), Int64(int64_t{1} << 33 | 7), Ref(0x1000001, 4), Bool(true)};
  EXPECT_EQ(Arg_GetInt32(args, 1), 7);
  EXPECT_EQ(Arg_GetInt64(args, 0), -2);
  EXPECT_EQ(Arg_GetInt64(args, 2), 4);
  EXPECT_EQ(Arg_GetReal(args, 3), 1.0);
  EXPECT_EQ(Arg_GetFloat(args, 0), -2.0f);
  EXPECT_EQ(Arg_GetUInt32(args, 3), 1u);
}

TEST_F(ArgReaders, TypeMessagesNameTheBuiltinTheArgumentAndTheKind) {
  RValue args[] = {Real(1), OfKind(KIND_ARRAY), Unset(), Undefined()};
  // The lambdas capture nothing, so they convert to plain function pointers and fit one table. The
  // empty string they return only satisfies that type, since each read is expected to raise first.
  const struct {
    std::string (*read)(RValue*);
    int index;
    const char* message;
  } cases[] = {
      {[](RValue* a) { Arg_GetBool(a, 1); return std::string(); }, 1,
       "draw_thing argument 2 incorrect type (array) expecting a Boolean (VxGB)"},
      {[](RValue* a) { Arg_GetFloat(a, 2); return std::string(); }, 2,
       "draw_thing argument 3 incorrect type (unknown) expecting a Number (VxGF)"},
      {[](RValue* a) { Arg_GetUInt32(a, 3); return std::string(); }, 3,
       "draw_thing argument 4 incorrect type (undefined) expecting a Number (VxGU32)"},
      {[](RValue* a) { Arg_GetString(a, 2); return std::string(); }, 2,
       "draw_thing argument 3 incorrect type (unknown) expecting a String (VxGS)"},
      {[](RValue* a) { Arg_GetPointer(a, 0); return std::string(); }, 0,
       "draw_thing argument 1 incorrect type (number) expecting a Pointer"},
      {[](RValue* a) { Arg_GetNumberOrPointer(a, 3); return std::string(); }, 3,
       "draw_thing argument 4 incorrect type (undefined) expecting a Number or Pointer"},
      {[](RValue* a) { Arg_GetStruct(a, 0); return std::string(); }, 0,
       "draw_thing argument 1 incorrect type (number) needs to be a struct"},
      {[](RValue* a) { Arg_GetArray(a, 0, false); return std::string(); }, 0,
       "draw_thing :: argument 0 is not an array"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf([&] { c.read(args); }), c.message);
}

TEST_F(ArgReaders, ErrorResultsWhileSuppressed) {
  ErrorSuppressionScope quiet;
  RValue args[] = {Unset(), OfKind(KIND_NULL)};
  EXPECT_FALSE(Arg_GetBool(args, 0));
  EXPECT_EQ(Arg_GetFloat(args, 0), 0.0f);
  EXPECT_EQ(Arg_GetInt32(args, 0), 0);
  EXPECT_EQ(Arg_GetInt64(args, 0), 0);
  EXPECT_EQ(Arg_GetUInt32(args, 0), 0u);
  EXPECT_EQ(Arg_GetReal(args, 0), 0.0);
  EXPECT_STREQ(Arg_GetString(args, 1), "");
  EXPECT_EQ(Arg_GetPointer(args, 0), nullptr);
  // -1 is the error result here, unlike the zero, null or empty results of the other readers.
  EXPECT_EQ(Arg_GetNumberOrPointer(args, 0), -1);
  EXPECT_EQ(Arg_GetStruct(args, 0), nullptr);
  EXPECT_EQ(Arg_GetArray(args, 0, false), nullptr);
}

TEST_F(ArgReaders, StringRendersOtherKinds) {
  RValue args[] = {Real(2.5), Undefined(), Bool(false), Ref(0x1000002, 1), OfKind(KIND_STRING)};
  EXPECT_STREQ(Arg_GetString(args, 0), "2.50");
  EXPECT_STREQ(Arg_GetString(args, 1), "undefined");
  EXPECT_STREQ(Arg_GetString(args, 2), "0");
  EXPECT_STREQ(Arg_GetString(args, 3), "ref sound 1");
  EXPECT_STREQ(Arg_GetString(args, 4), "");
  // The rendered texts live in scratch memory, so the reset has to follow the last comparison.
  Nursery_Reset();
}

TEST_F(ArgReaders, BoolAndPointerAndStruct) {
  VxObjectBase object(0, KIND_UNSET);
  RValue structValue = OfKind(KIND_OBJECT);
  structValue.obj = &object;
  // 0.51 sits just above the inline reader's threshold: a real is true only when it is greater
  // than 0.5, so 0.5 itself would read as false.
  RValue args[] = {Real(0.51), Bool(false), Real(std::nan("")), Ptr(&object), structValue, Int32(0)};
  EXPECT_TRUE(Arg_GetBool(args, 0));
  EXPECT_FALSE(Arg_GetBool(args, 1));
  args[1].real = std::nan("");
  EXPECT_TRUE(Arg_GetBool(args, 1));  // a bool payload of NaN is not 0.0
  // The same NaN held as a real fails the test v.real > 0.5 and reads as false.
  EXPECT_FALSE(Arg_GetBool(args, 2));
  EXPECT_TRUE(Arg_GetBool(args, 3));
  EXPECT_FALSE(Arg_GetBool(args, 5));
  EXPECT_EQ(Arg_GetPointer(args, 3), &object);
  EXPECT_EQ(Arg_GetStruct(args, 4), &object);
  // The value itself is unchanged; only the object's own kind now differs. The message still says
  // "struct" because it names the kind of the value.
  object.objectKind = OBJECT_KIND_INSTANCE;
  EXPECT_EQ(ErrorOf([&] { Arg_GetStruct(args, 4); }),
            "draw_thing argument 5 incorrect type (struct) needs to be a struct");
  args[4].kind |= 0x01000000;  // the struct test compares the whole kind word
  // Making the object a struct again leaves the extra bit in the kind word as the only reason for
  // the refusal.
  object.objectKind = OBJECT_KIND_STRUCT;
  EXPECT_NE(ErrorOf([&] { Arg_GetStruct(args, 4); }), "<no error>");
}

TEST_F(ArgReaders, Arrays) {
  RValue v = OfKind(KIND_ARRAY);
  v.arr = ScriptArray_Create();
  EXPECT_EQ(Arg_GetArray(&v, 0, true), v.arr);
  // The immutable flag matters only to callers that pass mustBeMutable as true.
  v.arr->flags |= SCRIPT_ARRAY_IMMUTABLE;
  EXPECT_EQ(Arg_GetArray(&v, 0, false), v.arr);
  EXPECT_EQ(ErrorOf([&] { Arg_GetArray(&v, 0, true); }), "draw_thing :: argument 0 cannot be an immutable array");
  // An array value with a null array passes the kind test and comes back as null without an error,
  // so callers must handle null even when errors are not suppressed.
  RValue nullArray = OfKind(KIND_ARRAY);
  EXPECT_EQ(Arg_GetArray(&nullArray, 0, true), nullptr);
}

TEST_F(ArgReaders, Handles) {
  RValue args[] = {Ref(0x1000001, 3), Ref(0x1000002, 3), Real(2), Undefined()};
  EXPECT_EQ(Arg_GetHandle(args, 0, 0x1000001, false), 3);
  EXPECT_EQ(ErrorOf([&] { Arg_GetHandle(args, 0, 0x1000002, false); }),
            "draw_thing argument 1 incorrect type (sprite) expecting a sound");
  // Lenient turns a type mismatch into -1 instead of an error.
  EXPECT_EQ(Arg_GetHandle(args, 0, 0x1000002, true), -1);
  EXPECT_EQ(Arg_GetHandle(args, 2, 0x1000002, false), 2);  // numbers are read as indexes
  EXPECT_EQ(ErrorOf([&] { Arg_GetHandle(args, 3, 0x1000002, false); }),
            "draw_thing argument 4 incorrect type (undefined) expecting a sound");
  // A type code with no known name is printed as "unknown".
  EXPECT_EQ(ErrorOf([&] { Arg_GetHandle(args, 3, 0x99, false); }),
            "draw_thing argument 4 incorrect type (undefined) expecting a unknown");

  // The count is exclusive: index 3 fails with a count of 3 and passes with 4.
  EXPECT_EQ(ErrorOf([&] { Arg_GetHandleInRange(args, 0, 0x1000001, 3, nullptr, false, false); }),
            "draw_thing argument 1 invalid reference to (sprite) - requested 3 max is 3");
  EXPECT_EQ(Arg_GetHandleInRange(args, 0, 0x1000001, 4, nullptr, false, false), 3);
  // Slot 3 is null, so index 3 is refused although it is below the count. The text is the same as
  // for a range error, hence "requested 3 max is 4".
  void* table[4] = {&args, &args, &args, nullptr};
  EXPECT_EQ(ErrorOf([&] { Arg_GetHandleInRange(args, 0, 0x1000001, 4, table, false, false); }),
            "draw_thing argument 1 invalid reference to (sprite) - requested 3 max is 4");
  // allowInvalid lets index 3 through even though the count is 2.
  EXPECT_EQ(Arg_GetHandleInRange(args, 0, 0x1000001, 2, nullptr, true, false), 3);
  {
    ErrorSuppressionScope quiet;
    EXPECT_EQ(Arg_GetHandleInRange(args, 0, 0x1000001, 2, nullptr, false, false), 3);  // returned anyway
  }

  // 3 is odd and fails the test unless skipTest is set. The plain number 2 is tested as well, and
  // passes.
  auto even = [](int32_t i) { return i % 2 == 0; };
  EXPECT_EQ(ErrorOf([&] { Arg_GetHandleChecked(args, 0, 0x1000001, even, false, false); }),
            "draw_thing argument 1 invalid reference to (sprite) - requested 3");
  EXPECT_EQ(Arg_GetHandleChecked(args, 0, 0x1000001, even, true, false), 3);
  EXPECT_EQ(Arg_GetHandleChecked(args, 2, 0x1000001, even, false, false), 2);
}

TEST_F(ArgReaders, InstanceContextAndBuiltinName) {
  EXPECT_EQ(ErrorOf([] { Builtin_RequireInstance(nullptr); }), "draw_thing() must be called in an instance context");
  // With no current entry the readers fall back to the name given for null, as the last check
  // shows.
  Value_SetCurrentBuiltin(nullptr);
  EXPECT_STREQ(BuiltinFunction_Name(nullptr), "Unknown Function");
  RValue u = Unset();
  EXPECT_EQ(ErrorOf([&] { Arg_GetReal(&u, 0); }),
            "Unknown Function argument 1 incorrect type (unknown) expecting a Number (ZaDA)");
}

// Multiplying by ten shows both that this routine ran and which index reached it: 7 becomes 70.
// The undefined first argument means the wrapped function is bound to no instance.
void FakeMethodBuiltin(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  // Stands in for the `method` built-in: records the function index it was given.
  EXPECT_EQ(argc, 2);
  EXPECT_EQ(args[0].kind, static_cast<uint32_t>(KIND_UNDEFINED));
  RValue_InitReal(&result, args[1].real * 10);
}

TEST_F(ArgReaders, CallableWrapsFunctionIndexes) {
  VxObjectBase method(0, KIND_UNSET);
  method.objectKind = OBJECT_KIND_METHOD;
  RValue args[] = {OfKind(KIND_OBJECT), Real(7), Ref(0x1000005, 4), Ref(0x1000001, 4), Undefined()};
  args[0].obj = &method;
  // A method object is not wrapped: the very address of the argument comes back.
  EXPECT_EQ(Arg_GetCallable(args, 0, nullptr, nullptr), &args[0]);
  // Wrapping an index goes through the built-in registered as "method", so it has to be added
  // before the first index is read.
  Function_Add("method", FakeMethodBuiltin, 2);
  RValue* wrapped = Arg_GetCallable(args, 1, nullptr, nullptr);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_EQ(wrapped->real, 70.0);
  // A reference is accepted for one type code only: index 4 under 0x1000005 is wrapped, while the
  // same index under 0x1000001 is refused below. These messages count arguments from 0.
  EXPECT_EQ(Arg_GetCallable(args, 2, nullptr, nullptr)->real, 40.0);
  EXPECT_EQ(ErrorOf([&] { Arg_GetCallable(args, 3, nullptr, nullptr); }),
            "draw_thing :: argument 3 is neither a method or a function");
  EXPECT_EQ(ErrorOf([&] { Arg_GetCallable(args, 4, nullptr, nullptr); }),
            "draw_thing :: argument 4 is neither a method or a function");
  Nursery_Reset();
}

}  // namespace bw::arg_readers_test
