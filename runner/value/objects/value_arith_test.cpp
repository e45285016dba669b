/*
 * Runs the value operators on chosen operand pairs and checks the kind, payload, flags, error text
 * and string reference counts they leave. The compound forms are driven first, through a table of
 * number pairs, then strings, raised errors and suppressed errors. The two-value forms follow,
 * with attention to who owns a joined string and to a destination that is also an operand. The
 * last tests hold the inline paths against a reference, either std::fmod or the out-of-line
 * routine called directly, and compare bits rather than numbers. String operands own a counted
 * record, so a test releases what it creates, by hand or through a small owning helper.
 */
#include "runner/value/objects/value_arith.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/string_values.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace value_arith_test {

using bw::value_test::Bool;
using bw::value_test::Real;
RValue I32(int32_t i) { return bw::value_test::Int32(i); }
RValue I64(int64_t i) { return bw::value_test::Int64(i); }
RValue Ptr(void* p) {
  RValue v{};
  v.ptr = p;
  v.kind = KIND_PTR;
  return v;
}

// Owns a string value for the length of a test.
struct Str {
  // The operators may replace this value in place, even with one of another kind: "10" -= 4 leaves
  // a real here. The destructor therefore releases whatever the value holds at the end, not the
  // string it started with.
  RValue v{};
  explicit Str(const char* text) { bw::RValue_InitString(&v, text); }
  ~Str() { bw::RValue_ReleaseIfRef(&v); }
  // Taking the address of a Str yields the RValue inside, so &joined can be passed straight to an
  // operator. Code that names .v reaches the same value.
  RValue* operator&() { return &v; }
  // A null text pointer is replaced by a visible marker, because building a std::string from null
  // is undefined.
  std::string Text() const { return bw::Value_StringText(&v) ? bw::Value_StringText(&v) : "<null>"; }
};

// The message of the runtime error `fn` raises, or "" when it raises none.
template <typename Fn>
std::string ErrorOf(Fn fn) {
  // The helper's marker for a quiet run is mapped to an empty string, so a test that expects an
  // error fails on comparison when none is raised.
  const std::string text = bw::value_test::CaughtError(fn);
  return text == "<no error>" ? "" : text;
}

// One row of the number table. Only one of the two payload fields is compared, chosen by the
// expected kind; the other is filler.
struct Case {
  const char* name;
  RValue left;
  char op;
  RValue right;
  uint32_t kind;
  double real;    // expected payload for reals
  int64_t whole;  // expected payload for integers
};

TEST(ValueArith, NumberPairsKeepOrWidenTheirKind) {
  // Wrapping rows keep the low bits of the exact result: 0x10000 * 0x10000 is 2^32, whose low 32
  // bits are 0, and INT32_MAX + 1 comes out as INT32_MIN. Integer remainders follow the dividend,
  // so -9 % 4 is -1, not 3.
  const Case cases[] = {
      {"int32 / int32 truncates", I32(7), '/', I32(2), KIND_INT32, 0, 3},
      {"int32 / real", I32(7), '/', Real(2), KIND_REAL, 3.5, 0},
      {"int32 % int32 takes dividend sign", I32(-7), '%', I32(2), KIND_INT32, 0, -1},
      {"int32 += real", I32(5), '+', Real(0.5), KIND_REAL, 5.5, 0},
      {"int32 += int64", I32(5), '+', I64(2), KIND_INT64, 0, 7},
      {"int32 += int32 wraps", I32(INT32_MAX), '+', I32(1), KIND_INT32, 0, INT32_MIN},
      {"int32 -= bool", I32(5), '-', Bool(true), KIND_INT32, 0, 4},
      {"int32 * int32 wraps", I32(0x10000), '*', I32(0x10000), KIND_INT32, 0, 0},
      {"int32 * real", I32(3), '*', Real(0.5), KIND_REAL, 1.5, 0},
      {"int64 * int32", I64(1LL << 40), '*', I32(4), KIND_INT64, 0, 1LL << 42},
      {"int64 -= real", I64(10), '-', Real(0.25), KIND_REAL, 9.75, 0},
      {"int64 % int32", I64(-9), '%', I32(4), KIND_INT64, 0, -1},
      {"bool on the left becomes real", Bool(true), '+', I32(1), KIND_REAL, 2, 0},
      {"real % real uses fmod", Real(-7.5), '%', Real(2), KIND_REAL, -1.5, 0},
      {"most negative int32 / -1 wraps", I32(INT32_MIN), '/', I32(-1), KIND_INT32, 0, INT32_MIN},
      {"most negative int32 % -1 is 0", I32(INT32_MIN), '%', I32(-1), KIND_INT32, 0, 0},
      {"most negative int64 / -1 wraps", I64(INT64_MIN), '/', I64(-1), KIND_INT64, 0, INT64_MIN},
      {"real / 0 is infinite, no error", Real(1), '/', Real(0), KIND_REAL, INFINITY, 0},
  };
  for (const Case& c : cases) {
    // The compound forms write into their left operand, so each row works on a copy and the table
    // stays const.
    RValue v = c.left;
    switch (c.op) {
      case '+': bw::RValue_AddAssign(&v, &c.right); break;
      case '-': bw::RValue_SubAssign(&v, &c.right); break;
      case '*': bw::RValue_MulAssign(&v, &c.right); break;
      case '/': bw::RValue_DivAssign(&v, &c.right); break;
      case '%': bw::RValue_ModAssign(&v, &c.right); break;
    }
    // The kind is checked before the payload because it decides which payload field has a meaning.
    EXPECT_EQ(v.kind, c.kind) << c.name;
    if (c.kind == KIND_REAL) {
      // Exact comparison is sound here: the expected reals, such as 3.5 and 9.75, have exact
      // binary forms, and infinity equals itself.
      EXPECT_EQ(v.real, c.real) << c.name;
    } else if (c.kind == KIND_INT32) {
      EXPECT_EQ(v.i32, c.whole) << c.name;
    } else {
      EXPECT_EQ(v.i64, c.whole) << c.name;
    }
  }
}

TEST(ValueArith, StringsJoinRepeatAndParse) {
  Str joined("ab");
  Str tail("cd");
  bw::RValue_AddAssign(&joined, &tail);
  EXPECT_EQ(joined.Text(), "abcd");

  // This value starts as a real and ends as a string with its own reference. It is not held by a
  // Str, so the test has to release it by hand.
  RValue three = Real(3);
  Str ab("ab");
  bw::RValue_MulAssign(&three, &ab);
  ASSERT_EQ(three.Kind(), uint32_t(KIND_STRING));
  EXPECT_EQ(std::string(bw::Value_StringText(&three)), "ababab");
  bw::RValue_ReleaseIfRef(&three);

  // A negative repeat count gives an empty string and no error, and the result is still a string
  // value that needs releasing.
  RValue none = I32(-2);
  bw::RValue_MulAssign(&none, &ab);
  ASSERT_EQ(none.Kind(), uint32_t(KIND_STRING));
  EXPECT_EQ(std::string(bw::Value_StringText(&none)), "");
  bw::RValue_ReleaseIfRef(&none);

  Str ten("10");
  RValue four = Real(4);
  // Subtraction reads the left string as a number: "10" becomes 10, minus 4 is 6, and the variable
  // changes from string to real.
  bw::RValue_SubAssign(&ten.v, &four);
  EXPECT_EQ(ten.v.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(ten.v.real, 6.0);
}

TEST(ValueArith, ErrorsUseTheirTextsAndLeaveTheValue) {
  Str ten("10");
  RValue four = Real(4);
  // Addition does not parse a string on the left as subtraction does; it refuses a number on the
  // right. The text must still be "10" afterwards.
  EXPECT_EQ(ErrorOf([&] { bw::RValue_AddAssign(&ten.v, &four); }), "unable to add a number to string");
  EXPECT_EQ(ten.Text(), "10");
  // The integer form runs its slow routine on a local copy and stores it back only on return, so
  // an error leaves the caller's value as it was.
  EXPECT_EQ(ErrorOf([&] { bw::RValue_AddAssignInt(&ten.v, 1); }), "unable to add a number to string");

  Str ab("ab");
  RValue three = Real(3);
  // Order matters for products: 3 * "ab" repeats the string, while "ab" * 3 is refused. The
  // message shows both operands with their kind numbers, 1 for the string and 0 for the real.
  EXPECT_EQ(ErrorOf([&] { bw::RValue_MulAssign(&ab.v, &three); }),
            "invalid type for *= lhs=ab (type=1), rhs=3 (type=0)");

  // The printed form of an address is not fixed, so the message is checked in two pieces around
  // it. Searching backwards from position 0 can match only at the start, which makes the rfind
  // call a prefix test.
  int anything = 0;
  RValue five = Real(5);
  RValue pointer = Ptr(&anything);
  const std::string message = ErrorOf([&] { bw::RValue_DivAssign(&five, &pointer); });
  EXPECT_EQ(message.rfind("invalid type for /= lhs=5 (type=0), rhs=", 0), 0u) << message;
  EXPECT_NE(message.find("(type=3)"), std::string::npos) << message;
  EXPECT_EQ(five.real, 5.0);

  // An integer divisor of zero raises an error when the left side is an integer too, unlike the
  // real zero divisor in the number table, which gives infinity.
  RValue seven = I32(7);
  RValue zero = I32(0);
  EXPECT_EQ(ErrorOf([&] { bw::RValue_DivAssign(&seven, &zero); }), "divide by zero");
  EXPECT_EQ(ErrorOf([&] { bw::RValue_ModAssign(&seven, &zero); }), "unable to mod by 0");
  // The modulo check covers real divisors as well: a real zero is refused for an int32 on the
  // left, and NaN is refused like zero.
  RValue realZero = Real(0);
  RValue nan = Real(NAN);
  EXPECT_EQ(ErrorOf([&] { bw::RValue_ModAssign(&seven, &realZero); }), "unable to mod by 0");
  RValue r = Real(2);
  EXPECT_EQ(ErrorOf([&] { bw::RValue_ModAssign(&r, &nan); }), "unable to mod by 0");
  // None of the failed operations on this value may have written to it.
  EXPECT_EQ(seven.i32, 7);
}

TEST(ValueArith, SuppressedErrorsGoOnWithTheirFallbacks) {
  // Held for the rest of the test, so a reported error does not leave the operator and the code
  // after the report runs on to its fallback.
  bw::ErrorSuppressionScope quiet;
  RValue seven = I32(7);
  RValue zero = I32(0);
  // The fallback for an integer division or modulo by zero is the left value itself, kind
  // included.
  bw::RValue_DivAssign(&seven, &zero);
  EXPECT_EQ(seven.kind, uint32_t(KIND_INT32));
  EXPECT_EQ(seven.i32, 7);
  bw::RValue_ModAssign(&seven, &zero);
  EXPECT_EQ(seven.i32, 7);

  RValue real = Real(7);
  RValue realZero = Real(0);
  // For reals the fallback is NaN, which is also what fmod gives for a zero divisor.
  bw::RValue_ModAssign(&real, &realZero);
  EXPECT_TRUE(std::isnan(real.real));

  RValue undefinedLeft{};
  bw::Value_InitUndefined(&undefinedLeft);
  RValue one = Real(1);
  // An unsupported left kind stays undefined; the right value is not taken over.
  bw::RValue_AddAssign(&undefinedLeft, &one);
  EXPECT_EQ(undefinedLeft.kind, uint32_t(KIND_UNDEFINED));
}

// Two strings join into a new record of count 1, a null record reading as empty, with the left
// value's flags and the plain string kind; neither operand's record gains or loses a count.
TEST(ValueArith, TwoStringsJoinIntoANewRecordAndLeaveTheOperandsCounts) {
  // Hides the outer Case inside this test. A null text stands for a string value without a record,
  // which is different from an empty text that has one.
  struct Case {
    const char* name;
    const char* left;  // null: a string value with a null record
    const char* right;
    uint32_t leftFlags;
    bool sameValue;  // right is the left value itself
    const char* joined;
  };
  const Case cases[] = {
      {"two texts", "ab", "cd", 0, false, "abcd"},   {"empty left", "", "x", 0, false, "x"},
      {"empty right", "x", "", 0, false, "x"},       {"null left", nullptr, "yz", 0, false, "yz"},
      {"null right", "yz", nullptr, 0, false, "yz"}, {"both null", nullptr, nullptr, 0, false, ""},
      {"flags of the left", "p", "q", 0x30, false, "pq"}, {"a value and itself", "ha", nullptr, 0, true, "haha"},
  };
  auto make = [](const char* text, uint32_t flags) {
    RValue v{};
    if (text != nullptr) {
      bw::RValue_InitString(&v, text);
    } else {
      v.str = nullptr;
      v.kind = KIND_STRING;
    }
    // Set after either branch, so both kinds of string leave with exactly the requested flags.
    v.flags = flags;
    return v;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RValue left = make(c.left, c.leftFlags);
    // For the same-value row this is a plain copy of the struct: both operands share one record,
    // and the test holds a single count for the two.
    RValue right = c.sameValue ? left : make(c.right, 0);
    // The counts are noted before the addition so that a reference taken and not given back shows
    // up afterwards. A null record has no count to read.
    const int32_t leftCount = left.str != nullptr ? left.str->refcount : 0;
    const int32_t rightCount = right.str != nullptr ? right.str->refcount : 0;
    RValue dest{};
    bw::RValue_Add(&dest, &left, &right);
    ASSERT_EQ(dest.kind, uint32_t(KIND_STRING));
    ASSERT_NE(dest.str, nullptr);
    EXPECT_EQ(std::string(bw::Value_StringText(&dest)), c.joined);
    EXPECT_EQ(dest.str->refcount, 1);
    // A new record is required even when one side is empty: "x" joined with "" must not simply
    // share the record of "x".
    EXPECT_NE(dest.str, left.str);
    EXPECT_NE(dest.str, right.str);
    EXPECT_EQ(dest.flags, c.leftFlags);
    if (left.str != nullptr) {
      EXPECT_EQ(left.str->refcount, leftCount);
    }
    if (right.str != nullptr) {
      EXPECT_EQ(right.str->refcount, rightCount);
    }
    bw::RValue_ReleaseIfRef(&dest);
    bw::RValue_ReleaseIfRef(&left);
    // With a shared record the release of left has already given up the one count; a second
    // release would be one too many.
    if (!c.sameValue) bw::RValue_ReleaseIfRef(&right);
  }
}

// A joined string's text lives in its record's block: releasing the last count frees that one
// block once (the next two blocks of its size are it and another), with no separate text freed.
TEST(ValueArith, AJoinedStringIsOneBlockFreedOnceWithItsRecord) {
  MemoryManager::Init();
  Str left("join");
  Str right("ed");
  RValue joined{};
  bw::RValue_Add(&joined, &left.v, &right.v);
  ASSERT_EQ(std::string(bw::Value_StringText(&joined)), "joined");
  // Kept only as an address to compare with later. After the release below it must not be read
  // through.
  SharedString* record = joined.str;
  EXPECT_EQ(bw::Value_StringLength(record), 6u);
  // The block size to ask for: the record header plus six characters of "joined" and the
  // terminator. Another size could be served from elsewhere and would prove nothing about this
  // block.
  const size_t size = sizeof(SharedString) + 7;
  bw::RValue_ReleaseIfRef(&joined);
  // The allocator is expected to hand back the block just freed. Had it been freed twice, the
  // second request could receive the same address again, which the inequality below rules out.
  void* first = MemoryManager::Alloc(size, __FILE__, __LINE__, false);
  void* second = MemoryManager::Alloc(size, __FILE__, __LINE__, false);
  EXPECT_EQ(first, static_cast<void*>(record));
  EXPECT_NE(second, first);
  MemoryManager::Free(first);
  MemoryManager::Free(second);
}

TEST(ValueArith, TwoValueFormsCopyTheLeftAndReleaseTheDestinationOnError) {
  Str left("ab");
  Str right("cd");
  RValue dest{};
  bw::RValue_Add(&dest, &left.v, &right.v);
  EXPECT_EQ(std::string(bw::Value_StringText(&dest)), "abcd");
  EXPECT_EQ(left.Text(), "ab");
  // The out-of-line form works on a copy of left that holds a reference for a while; the count
  // must be back at 1 once the join is done.
  EXPECT_EQ(left.v.str->refcount, 1);
  bw::RValue_ReleaseIfRef(&dest);

  RValue number = Real(1);
  // When the slow path raises, the error leaves before the destination is assigned. This value
  // thus keeps its initial state, can serve again in later failing calls and needs no release.
  RValue failed{};
  EXPECT_EQ(ErrorOf([&] { bw::RValue_Add(&failed, &left.v, &number); }),
            "unable to add a number to string");
  EXPECT_EQ(left.v.str->refcount, 1) << "the copy's reference was released";

  // The two-value product: a number times a string repeats it, a string on the left is refused
  // with the compound form's text and its copy released, undefined is refused.
  RValue two = Real(2);
  RValue repeated{};
  // A real 2 repeats "ab" twice into a string of its own, released below; the operand keeps its
  // text.
  bw::Value_Mul(&repeated, &two, &left.v);
  ASSERT_EQ(repeated.Kind(), uint32_t(KIND_STRING));
  EXPECT_EQ(std::string(bw::Value_StringText(&repeated)), "abab");
  bw::RValue_ReleaseIfRef(&repeated);
  EXPECT_EQ(ErrorOf([&] { bw::Value_Mul(&failed, &left.v, &two); }),
            "invalid type for *= lhs=ab (type=1), rhs=2 (type=0)");
  EXPECT_EQ(left.v.str->refcount, 1) << "the copy's reference was released";
  RValue undefined{};
  bw::Value_InitUndefined(&undefined);
  EXPECT_NE(ErrorOf([&] { bw::Value_Mul(&failed, &undefined, &two); }).find("invalid type for *="), std::string::npos);

  RValue three = I32(3);
  RValue product{};
  bw::RValue_MulInt(&product, &three, 2);  // the integer travels as a real value
  EXPECT_EQ(product.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(product.real, 6.0);
  RValue sum{};
  // An int32 left is added inline as 3 + 2 and stays int32, whereas the product above turned its
  // constant into a real and so gave a real 6.
  bw::RValue_AddInt(&sum, &three, 2);  // as RValue_AddAssignInt: int32 stays int32
  EXPECT_EQ(sum.kind, uint32_t(KIND_INT32));
  EXPECT_EQ(sum.i32, 5);
  RValue quotient{};
  bw::RValue_DivReal(&quotient, &three, 2.0);
  EXPECT_EQ(quotient.real, 1.5);
  RValue remainder{};
  // Only a real left value takes the inline remainder. An int32 goes through the general modulo
  // with the constant as a real, so 3 % 2 gives a real 1.
  bw::RValue_ModInt(&remainder, &three, 2);
  EXPECT_EQ(remainder.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(remainder.real, 1.0);
  RValue difference{};
  bw::RValue_RealSub(&difference, 10.0, &three);
  EXPECT_EQ(difference.real, 7.0);
}

// A two-value form whose destination is one of its operands reads both operands as they were:
// the forms the inline paths pass on (strings, 64-bit integers, mixed kinds) give what they give
// into a fresh destination.
TEST(ValueArith, TwoValueFormsReadBothOperandsBeforeWritingADestinationThatIsOne) {
  using Form = RValue* (*)(RValue*, const RValue*, const RValue*);
  const struct {
    const char* name;
    Form form;
  } forms[] = {{"+", bw::RValue_Add}, {"-", bw::RValue_Sub}, {"*", bw::Value_Mul}, {"/", bw::RValue_Div}};
  // These own the records that the table below refers to by plain copies without counts, so they
  // have to be declared before it and outlive it.
  Str ab("ab"), cd("cd");
  const struct {
    const char* name;
    RValue left, right;
    bool strings;
  } pairs[] = {{"int64, int64", I64(20), I64(4), false},
               {"int64, real", I64(9), Real(2), false},
               {"int32, int64", I32(-6), I64(3), false},
               {"bool, int32", Bool(true), I32(7), false},
               {"string, string", ab.v, cd.v, true}};
  for (const auto& f : forms) {
    for (const auto& p : pairs) {
      // Only addition joins two strings, so the string pair is left out for the other operators.
      if (p.strings && f.form != bw::RValue_Add) continue;
      for (const bool intoRight : {true, false}) {
        SCOPED_TRACE(std::string(p.name) + " " + f.name + (intoRight ? " into the right" : " into the left"));
        RValue fresh{};
        f.form(&fresh, &p.left, &p.right);
        RValue operand{};
        bw::RValue_CopyInit(&operand, intoRight ? &p.right : &p.left);
        // The destination is also one of the inputs. For 20 - 4 into the right, operand starts as
        // 4 and must end as 16; writing any part of it before both inputs are read would spoil the
        // result.
        f.form(&operand, intoRight ? &p.left : &operand, intoRight ? &operand : &p.right);
        EXPECT_EQ(operand.kind, fresh.kind);
        if (p.strings) {
          EXPECT_EQ(std::string(bw::Value_StringText(&operand)), std::string(bw::Value_StringText(&fresh)));
        } else {
          // Comparing the payload as a 64-bit integer covers integers and reals alike, and for
          // reals it means equal bits.
          EXPECT_EQ(operand.i64, fresh.i64);
        }
        bw::RValue_ReleaseIfRef(&operand);
        bw::RValue_ReleaseIfRef(&fresh);
      }
    }
  }
}

// A real modulo a constant gives fmod's result bit for bit, sign of zero included, whatever path
// the left value takes (whole within 32 bits, beyond, fractional, not finite).
TEST(ValueArith, RealModuloAConstantIsFmodBitForBit) {
  // The values straddle the edges of the 32-bit shortcut: 2147483647 and -2147483648 still fit,
  // while their outer neighbours, 1e15 + 3 and the fractions must fall through to fmod.
  const double lefts[] = {0.0,         -0.0,        7.0,          -7.0,       1024.0,
                          -1024.0,     2147483647.0, -2147483648.0, 2147483648.0, -2147483649.0,
                          1e15 + 3.0,  -1e300,      5.5,          -5.5,       0.25,
                          INFINITY,    -INFINITY,   NAN};
  // -1 has its own branch in the shortcut, since INT32_MIN % -1 cannot be computed as a 32-bit
  // division. Zero is absent because it is an error case, not an fmod result.
  const int32_t rights[] = {1, -1, 2, -3, 1024, INT32_MAX, INT32_MIN};
  for (double x : lefts) {
    for (int32_t r : rights) {
      RValue left = Real(x);
      // A nonzero flag word shows that the left value's flags reach the result.
      left.flags = 0x40;
      RValue out{};
      bw::RValue_ModInt(&out, &left, r);
      const double want = std::fmod(x, double(r));
      SCOPED_TRACE(std::to_string(x) + " % " + std::to_string(r));
      EXPECT_EQ(out.kind, uint32_t(KIND_REAL));
      EXPECT_EQ(out.flags, 0x40u);
      // NaN compares unequal even to itself, so it needs its own test. Infinite lefts end up here
      // too.
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(out.real));
      } else {
        EXPECT_EQ(out.real, want);
        // Equality cannot tell 0.0 from -0.0, hence the separate sign check. For -1024 % 1024 the
        // integer remainder is 0 and takes the sign of the left value, giving -0.
        EXPECT_EQ(std::signbit(out.real), std::signbit(want));
      }
    }
  }
}

// The inline two-value forms give what the general forms give, bit for bit with flags and kind,
// for the pairs they answer inline and for the ones that only look alike (a real whose kind word
// carries upper bits, mixed kinds).
TEST(ValueArith, InlineTwoValueFormsMatchTheGeneralOnes) {
  RValue flaggedReal = Real(2.5);
  // The inline test looks at the whole kind word, so this extra bit sends the value to the
  // out-of-line routine although its payload is an ordinary real.
  flaggedReal.kind |= 0x01000000u;
  const RValue values[] = {Real(1.5), Real(-0.0), Real(NAN), Real(INFINITY), I32(7), I32(INT32_MAX),
                           I64(5), Bool(true), flaggedReal};
  using Form = RValue* (*)(RValue*, const RValue*, const RValue*);
  const struct {
    char op;
    Form inlineForm, general;
    bool realConstant;  // the right operand is a constant of the routine: a real
  } forms[] = {
      {'+', bw::RValue_Add, bw::Value_AddSlow, false},
      {'-', bw::RValue_Sub, bw::Value_SubSlow, false},
      {'*', bw::Value_Mul, bw::Value_MulSlow, false},
      {'*', [](RValue* d, const RValue* l, const RValue* r) { return bw::RValue_MulReal(d, l, r->real); },
       [](RValue* d, const RValue* l, const RValue* r) { return bw::Value_MulRealSlow(d, l, r->real); }, true},
      {'/', bw::RValue_Div, bw::Value_DivSlow, false},
  };
  for (const auto& f : forms) {
    for (RValue left : values) {
      // The loop variable is a copy, so setting flags here leaves the shared table alone.
      left.flags = 0x20;
      for (const RValue& right : values) {
        // The constant forms read right->real directly, which would misread an integer payload.
        // The real with upper kind bits is skipped as well.
        if (f.realConstant && right.kind != KIND_REAL) continue;
        SCOPED_TRACE(std::string(1, f.op) + (f.realConstant ? " constant" : "") + " kinds " + std::to_string(left.kind) + ", " +
                     std::to_string(right.kind));
        RValue fast{}, slow{};
        f.inlineForm(&fast, &left, &right);
        f.general(&slow, &left, &right);
        // Compared as bits so that NaN results can match and -0 differs from 0. For int32 results
        // it also checks the upper half of the payload, which the inline path fills with zeros.
        EXPECT_EQ(fast.i64, slow.i64);
        EXPECT_EQ(fast.flags, slow.flags);
        EXPECT_EQ(fast.kind, slow.kind);
      }
    }
  }
  using Compound = RValue* (*)(RValue*, const RValue*);
  const struct {
    char op;
    Compound inlineForm, general;
  } compounds[] = {{'+', bw::RValue_AddAssign, bw::Value_AddAssignSlow},
                   {'-', bw::RValue_SubAssign, bw::Value_SubAssignSlow},
                   {'*', bw::RValue_MulAssign, bw::Value_MulAssignSlow},
                   {'/', bw::RValue_DivAssign, bw::Value_DivAssignSlow}};
  for (const auto& f : compounds) {
    for (const RValue& left : values) {
      for (const RValue& right : values) {
        SCOPED_TRACE(std::string(1, f.op) + "= kinds " + std::to_string(left.kind) + ", " +
                     std::to_string(right.kind));
        // The compound forms overwrite their left operand, so each side starts from its own copy
        // with the same flags.
        RValue fast = left, slow = left;
        fast.flags = slow.flags = 0x20;
        f.inlineForm(&fast, &right);
        f.general(&slow, &right);
        EXPECT_EQ(fast.i64, slow.i64);
        EXPECT_EQ(fast.flags, slow.flags);
        EXPECT_EQ(fast.kind, slow.kind);
      }
    }
  }
}

}  // namespace value_arith_test
