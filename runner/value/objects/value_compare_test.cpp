/*
 * Checks how two script values compare: a three-way result of -1, 0 or 1, with -2 for undefined
 * against a number, and the yes/no tests that go with it. Small helpers build values of a chosen
 * kind, and tables of pairs run them through RValue_Compare and the named tests. The tolerance is
 * either passed in or taken from the global MathEpsilon, which two tests change and put back.
 * Other tests pin down which pairs raise a runtime error and sweep reals around the edges of the
 * tolerance.
 */
#include "runner/value/heap/value_compare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace value_compare_test {

using bw::value_test::Bool;
using bw::value_test::Real;
RValue I32(int32_t i) { return bw::value_test::Int32(i); }
RValue I64(int64_t i) { return bw::value_test::Int64(i); }
// Stores the raw pointer under the given kind and takes no reference, so the pointee, often a
// local of the test, has to outlive the value.
RValue Of(uint32_t kind, void* p) {
  RValue v{};
  v.ptr = p;
  v.kind = kind;
  return v;
}
RValue Ref(uint32_t type, int32_t index) {
  RValue v{};
  bw::Value_InitRef(&v, type, index);
  return v;
}
RValue Undefined() {
  RValue v{};
  bw::Value_InitUndefined(&v);
  return v;
}
RValue Unset() {
  RValue v{};
  bw::RValue_InitUnset(&v);
  return v;
}
// A string value over a constant record (the record is kept for the whole test program).
RValue S(const char* text) {
  RValue v{};
  bw::RValue_InitConstString(&v, text);
  return v;
}

// The message of the runtime error `fn` raises, or "" when it raises none.
template <typename Fn>
std::string ErrorOf(Fn fn) {
  // CaughtError answers "<no error>" when nothing was raised; mapping that to an empty string lets
  // a test compare both outcomes with one EXPECT_EQ.
  const std::string text = bw::value_test::CaughtError(fn);
  return text == "<no error>" ? "" : text;
}

struct Case {
  const char* name;
  RValue left;
  RValue right;
  int expected;
};

TEST(ValueCompare, PairsOfKindsFollowTheirRules) {
  // Both arrays are zero-initialised and so have the same contents. The table still expects 1 for
  // arrayA against arrayB, which shows that identity decides and not the elements.
  ScriptArray arrayA{};
  ScriptArray arrayB{};
  // Two cells of one array give addresses with a known order, &cells[0] below &cells[1]. The lower
  // address is expected to compare as 1, hence "descending".
  int cells[2] = {0, 0};
  // A string record whose text pointer is null, as opposed to a record with empty text. It equals
  // "", yet gives 1 against "a" from either side, so this pair does not mirror.
  SharedString nullText = {nullptr, 1, 0};
  RValue nullTextValue = Of(KIND_STRING, &nullText);
  // Some numbers are picked to expose a conversion. 16777217 is 2^24 + 1, which single precision
  // rounds to 16777216, so it equals that int32. "4294967297" is 2^32 + 1, whose low 32 bits are
  // 1. Byte 0xC3 is 195 and sorts above 'z' (122), but would be negative as a signed char. Ref
  // type 0x1000001 with index 4 sorts below 0x1000002 with index 1, because the type outweighs the
  // index.
  const Case cases[] = {
      {"0.1 + 0.2 equals 0.3 within epsilon", Real(0.1 + 0.2), Real(0.3), 0},
      {"1 is below 1.00002", Real(1), Real(1.00002), -1},
      {"NaN compares as greater", Real(NAN), Real(1), 1},
      {"equal infinities are equal", Real(INFINITY), Real(INFINITY), 0},
      {"bool against real", Bool(true), Real(1), 0},
      {"real against int32 in single precision", Real(16777217), I32(16777216), 0},
      {"int32 against real", I32(2), Real(2.5), -1},
      {"real against ref counts its index", Real(3), Ref(0x1000001, 3), 0},
      {"real against int64", Real(5), I64(4), 1},
      {"int64 against real", I64(4), Real(5), -1},
      {"strings bytewise", S("abc"), S("abd"), -1},
      {"strings compare unsigned bytes", S("\xC3\xA9"), S("z"), 1},
      {"null text equals empty", nullTextValue, S(""), 0},
      {"null text against non-empty", nullTextValue, S("a"), 1},
      {"non-empty against null text", S("a"), nullTextValue, 1},
      {"string against real parses", S("10"), Real(10), 0},
      {"real against string keeps sides", Real(9), S("10"), -1},
      {"non-number string against real", S("x"), Real(10), 1},
      {"string against int32 uses low 32 bits", S("4294967297"), I32(1), 0},
      {"int32 against string mirrored", I32(0), S("5"), -1},
      {"string against int64", S("7"), I64(9), -1},
      {"string against bool", S("true"), Bool(true), 0},
      {"int32 against int64 widens", I32(-1), I64(0x100000000LL), -1},
      {"bool truncates against int32", Bool(true), I32(1), 0},
      {"ref against int32 by index", Ref(0x1000001, 4), I32(4), 0},
      {"ref against ref by whole payload", Ref(0x1000001, 4), Ref(0x1000002, 1), -1},
      {"same array", Of(KIND_ARRAY, &arrayA), Of(KIND_ARRAY, &arrayA), 0},
      {"different arrays", Of(KIND_ARRAY, &arrayA), Of(KIND_ARRAY, &arrayB), 1},
      {"null arrays are not equal", Of(KIND_ARRAY, nullptr), Of(KIND_ARRAY, nullptr), 1},
      {"array against undefined", Of(KIND_ARRAY, &arrayA), Undefined(), 1},
      {"null array against undefined", Undefined(), Of(KIND_ARRAY, nullptr), 0},
      {"array against number", Of(KIND_ARRAY, &arrayA), Real(1), 1},
      {"pointers in descending address order", Of(KIND_PTR, &cells[0]), Of(KIND_PTR, &cells[1]), 1},
      {"pointers reversed", Of(KIND_PTR, &cells[1]), Of(KIND_PTR, &cells[0]), -1},
      {"same struct", Of(KIND_OBJECT, &cells[0]), Of(KIND_OBJECT, &cells[0]), 0},
      {"undefined pair", Undefined(), Undefined(), 0},
      {"undefined against number", Undefined(), Real(0), -2},
      {"number against undefined", I32(0), Undefined(), -2},
      {"pointer against real", Of(KIND_PTR, &cells[0]), Real(1), 1},
      {"real against pointer", Real(1), Of(KIND_PTR, &cells[0]), -1},
      {"string against undefined", S("a"), Undefined(), 1},
      {"unset against string, no error", Unset(), S("a"), 1},
  };
  for (const Case& c : cases) {
    // With false as the last argument, pairs such as "x" against 10 yield a result where
    // RValue_Greater would raise an error.
    EXPECT_EQ(bw::RValue_Compare(&c.left, &c.right, MathEpsilon, false), c.expected) << c.name;
  }
}

// Undefined against zero compares as -2, which belongs to none of the greater, less or equal
// result sets, so those four tests answer false. The not-equal test is the one that accepts it.
TEST(ValueCompare, TestsAcceptTheirResultSets) {
  const RValue undefined = Undefined();
  const RValue zero = Real(0);
  EXPECT_FALSE(bw::RValue_Greater(&undefined, &zero));
  EXPECT_FALSE(bw::RValue_GreaterEqual(&undefined, &zero));
  EXPECT_FALSE(bw::RValue_Less(&undefined, &zero));
  EXPECT_FALSE(bw::RValue_Equals(&undefined, &zero));

  const RValue two = Real(2);
  EXPECT_TRUE(bw::RValue_Greater(&two, &zero));
  EXPECT_TRUE(bw::RValue_GreaterEqual(&two, &two));
  EXPECT_TRUE(bw::RValue_Less(&zero, &two));
  EXPECT_TRUE(bw::RValue_EqualsInt(&two, 2));
  EXPECT_TRUE(bw::RValue_GreaterInt(&two, 1));
  // 1 << 40 has zeros in its low 32 bits. Narrowed to 32 bits it would be 0, and the "at least 1"
  // check below would fail.
  const RValue big = I64(1LL << 40);
  EXPECT_TRUE(bw::RValue_EqualsInt64(&big, 1LL << 40));
  EXPECT_TRUE(bw::RValue_NotEqualsInt64(&big, 1));
  EXPECT_TRUE(bw::RValue_GreaterEqualInt64(&big, 1));
  EXPECT_TRUE(bw::RValue_NotEqualsInt64(&undefined, 0)) << "-2 is not equal";
}

TEST(ValueCompare, EpsilonIsTheProcessWideMathEpsilon) {
  // The epsilon is global, so it is restored for the tests that run afterwards. EXPECT macros do
  // not leave the function on failure, so a failed check still reaches the restore.
  const double saved = MathEpsilon;
  const RValue a = Real(1);
  const RValue b = Real(1.001);
  EXPECT_FALSE(bw::RValue_Equals(&a, &b));
  // The two reals differ by 0.001: outside the default tolerance, inside 0.01.
  MathEpsilon = 0.01;
  EXPECT_TRUE(bw::RValue_Equals(&a, &b));
  MathEpsilon = saved;
}

// Equality lets an array or an unparsable string through as "not equal", while the ordering tests
// raise an error for the same operands. An unset operand raises even in equality.
TEST(ValueCompare, StrictModeReportsArraysAndUnparsableStrings) {
  ScriptArray array{};
  const RValue arrayValue = Of(KIND_ARRAY, &array);
  const RValue one = Real(1);
  const RValue x = S("x");
  EXPECT_FALSE(bw::RValue_Equals(&x, &one)) << "no error in an equality test";
  // The message names the type the string was to be converted to, which follows from the other
  // operand: float for a real, int64 and bool in the checks below.
  EXPECT_EQ(ErrorOf([&] { bw::RValue_Greater(&x, &one); }), "unable to convert string \"x\" to float");
  const RValue i64 = I64(1);
  EXPECT_EQ(ErrorOf([&] { bw::RValue_Greater(&x, &i64); }), "unable to convert string \"x\" to int64");
  const RValue yes = Bool(true);
  EXPECT_EQ(ErrorOf([&] { bw::RValue_Less(&yes, &x); }), "unable to convert string \"x\" to bool");
  EXPECT_EQ(ErrorOf([&] { bw::RValue_Equals(&arrayValue, &one); }), "");
  EXPECT_EQ(ErrorOf([&] { bw::RValue_Greater(&arrayValue, &one); }), "Illegal array use");

  const RValue unset = Unset();
  EXPECT_EQ(ErrorOf([&] { bw::RValue_Equals(&unset, &one); }), "Cannot compare unset variables");
  // While this scope lives, the unset comparison returns 0 instead of raising. It lasts to the end
  // of the test, so the checks that expect a message come before it.
  bw::ErrorSuppressionScope quiet;
  EXPECT_EQ(bw::RValue_Compare(&unset, &one, MathEpsilon, false), 0);
}

// Real against real for every kind of difference and tolerance: within it, either side of it, a
// NaN difference (equal only between infinities, else greater), and tolerances of zero, below
// zero and NaN.
TEST(ValueCompare, RealPairsFollowTheToleranceRule) {
  struct Case {
    double left, right, epsilon;
    int want;
  };
  // Two rows are easy to misread. 1.0 + 1e-5 is rounded when stored and ends up slightly more than
  // 1e-5 above 1.0, so it falls outside the tolerance and gives -1. With a tolerance of -1 not
  // even equal values are within it: 2 against 2 gives 1, and NaN against 1 gives -1, where 1e-5
  // gives 1.
  const Case cases[] = {
      {1.0, 1.0, 1e-5, 0},        {1.0, 1.000001, 1e-5, 0},  {1.0, 1.1, 1e-5, -1},
      {1.1, 1.0, 1e-5, 1},        {1.0, 1.0 + 1e-5, 1e-5, -1}, {0.0, -0.0, 0.0, 0},
      {2.0, 3.0, 0.0, -1},        {3.0, 2.0, 0.0, 1},        {2.0, 2.0, -1.0, 1},
      {2.0, 2.5, -1.0, -1},       {2.5, 2.0, -1.0, 1},       {NAN, 1.0, 1e-5, 1},
      {1.0, NAN, 1e-5, 1},        {NAN, NAN, 1e-5, 1},       {INFINITY, INFINITY, 1e-5, 0},
      {-INFINITY, -INFINITY, 1e-5, 0}, {INFINITY, -INFINITY, 1e-5, 1},
      {-INFINITY, INFINITY, 1e-5, -1}, {INFINITY, NAN, 1e-5, 1}, {NAN, 1.0, -1.0, -1},
      {INFINITY, INFINITY, -1.0, 1}, {1.0, 2.0, NAN, -1},     {1.0, 1.0, NAN, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " vs " + std::to_string(c.right) + " within " +
                 std::to_string(c.epsilon));
    // The pair is checked twice, as plain doubles and then wrapped in values, so the general
    // comparison cannot drift from the real-only one.
    EXPECT_EQ(bw::Value_CompareReals(c.left, c.right, c.epsilon), c.want);
    RValue l = Real(c.left);
    RValue r = Real(c.right);
    EXPECT_EQ(bw::RValue_Compare(&l, &r, c.epsilon, true), c.want);
  }
}

// The ordering tests of two reals answer exactly what the three-way comparison answers, at the
// tolerance's edges and for zeros, infinities, NaNs and an epsilon that is zero, negative or NaN.
TEST(ValueCompare, OrderingTestsOfRealsAnswerAsTheThreeWayComparison) {
  const double saved = MathEpsilon;
  // Twenty values on both sides and six epsilons give 2400 combinations. They include neighbours
  // 1e-5 apart, both zeros, the smallest denormal and the largest int32.
  const double values[] = {0.0,  -0.0, 1.0,       -1.0,      1.0 + 1e-5, 1.0 - 1e-5, 1.00001, 0.99999,
                           1e-5, -1e-5, 2.5,      1000.0,    1000.00001, INFINITY,   -INFINITY, NAN,
                           1e300, -1e300, 5e-324, 2147483647.0};
  const double epsilons[] = {1e-5, 0.0, -1.0, 0.5, NAN, INFINITY};
  for (double epsilon : epsilons) {
    // The ordering tests take no tolerance argument, so the global has to match the epsilon handed
    // to Value_CompareReals.
    MathEpsilon = epsilon;
    for (double left : values) {
      for (double right : values) {
        SCOPED_TRACE(std::to_string(left) + " vs " + std::to_string(right) + " within " + std::to_string(epsilon));
        const int c = bw::Value_CompareReals(left, right, epsilon);
        const RValue l = Real(left);
        const RValue r = Real(right);
        EXPECT_EQ(bw::RValue_Greater(&l, &r), c == 1);
        EXPECT_EQ(bw::RValue_Less(&l, &r), c == -1);
        EXPECT_EQ(bw::RValue_GreaterEqual(&l, &r), c == 0 || c == 1);
        // Converting a double that does not fit to int32 is undefined, so just whole numbers in
        // range go on. NaN fails the first half, since it does not equal itself; infinities and
        // 1e300 fail the second.
        if (right == std::trunc(right) && std::fabs(right) < 2147483648.0) {
          EXPECT_EQ(bw::RValue_GreaterInt(&l, static_cast<int32_t>(right)), c == 1);
        }
      }
    }
  }
  // The last epsilon tried is infinite and would change the outcome of later comparisons in this
  // process.
  MathEpsilon = saved;
}

}  // namespace value_compare_test
