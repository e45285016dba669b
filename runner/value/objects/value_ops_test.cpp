// The small out-of-line value operations compiled routines call: constructors and assignments,
// real + value, post-increment, the real comparison and the release forms of unwind paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/objects/value_arith.h"
#include "runner/value/heap/value_compare.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace value_ops_test {

using bw::value_test::Bool;
using bw::value_test::CaughtError;
using bw::value_test::Int32;
using bw::value_test::Int64;
using bw::value_test::Real;
using bw::value_test::Undefined;

TEST(ValueOps, ConstructorsAndAssignmentsKeepFlagsAndReleaseOnlyWhenAssigning) {
  RValue v{};
  // Set before the first init so that the later checks can show that neither assigning nor
  // initialising touches the flags.
  v.flags = 0x5;
  bw::RValue_InitString(&v, "held");
  SharedString* record = v.str;
  // The count goes from 1 to 2 here, and the assignment below has to bring it back to 1. Without
  // this extra reference the record could be gone before its count is read.
  bw::Value_SharedStringAddRef(record);  // a second holder sees whether the assignment released
  EXPECT_EQ(bw::RValue_AssignReal(&v, 2.5), &v);
  EXPECT_EQ(v.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(v.real, 2.5);
  EXPECT_EQ(v.flags, 0x5u);
  EXPECT_EQ(record->refcount, 1) << "the old string lost its reference";
  bw::SharedString_Release(record);

  // 0.1f widened to double is about 0.1000000015, not the double 0.1, so the two are easy to tell
  // apart.
  bw::RValue_AssignRealFromFloat(&v, 0.1f);
  EXPECT_EQ(v.real, double(0.1f)) << "widened, not re-rounded";

  // A made-up address that is not dereferenced: the init just has to store it. For the same reason
  // v is not released at the end.
  auto* marker = reinterpret_cast<VxObjectBase*>(uintptr_t{0x1000});
  EXPECT_EQ(bw::RValue_InitObject(&v, marker), &v);
  EXPECT_EQ(v.kind, uint32_t(KIND_OBJECT));
  EXPECT_EQ(v.obj, marker);
  EXPECT_EQ(v.flags, 0x5u);
}

struct AddCase {
  const char* name;
  double left;
  RValue right;
  double sum;
};

// Whatever the right operand's kind, the result is stored as a real: 1 plus the int64 1 gives the
// real 2, and the string "5" is parsed to give 6. An undefined operand raises an error.
TEST(ValueOps, RealPlusValueIsAlwaysAReal) {
  RValue five{};
  bw::RValue_InitString(&five, "5");
  const AddCase cases[] = {
      {"real", 1, Real(0.5), 1.5},         {"int32", 1, Int32(2), 3},
      {"int64", 1, Int64(1) , 2},          {"bool", 1, Bool(true), 2},
      {"parsed string", 1, five, 6},
  };
  for (const AddCase& c : cases) {
    RValue dest{};
    // The destination starts as unset, so a result that failed to write the kind would show up.
    bw::RValue_InitUnset(&dest);
    bw::RValue_RealAdd(&dest, c.left, &c.right);
    EXPECT_EQ(dest.kind, uint32_t(KIND_REAL)) << c.name;
    EXPECT_EQ(dest.real, c.sum) << c.name;
  }
  RValue dest{};
  RValue undefined = Undefined();
  EXPECT_NE(CaughtError([&] { bw::RValue_RealAdd(&dest, 1, &undefined); }), "<no error>");
  bw::RValue_ReleaseIfRef(&five);
}

// The check reads newReal or newWhole according to newKind; the other one is left at 0.
struct IncrementCase {
  const char* name;
  RValue value;
  uint32_t oldKind;
  uint32_t newKind;
  double newReal;
  int64_t newWhole;
};

TEST(ValueOps, PostIncrementHandsBackTheOldValue) {
  const IncrementCase cases[] = {
      {"real", Real(1.5), KIND_REAL, KIND_REAL, 2.5, 0},
      {"bool turns real", Bool(true), KIND_BOOL, KIND_REAL, 2, 0},
      {"int32 wraps", Int32(INT32_MAX), KIND_INT32, KIND_INT32, 0, INT32_MIN},
      {"int64", Int64(7), KIND_INT64, KIND_INT64, 0, 8},
  };
  // Taken by copy, because the increment changes c.value and the table is const.
  for (IncrementCase c : cases) {
    RValue out{};
    const RValue before = c.value;
    EXPECT_EQ(bw::RValue_PostIncrement(&c.value, &out), &out);
    EXPECT_EQ(out.kind, c.oldKind) << c.name;
    // Comparing i64 checks the whole 64-bit payload, so the old value must come back bit for bit.
    EXPECT_EQ(out.i64, before.i64) << c.name;
    EXPECT_EQ(c.value.kind, c.newKind) << c.name;
    if (c.newKind == KIND_REAL) {
      EXPECT_EQ(c.value.real, c.newReal) << c.name;
    } else if (c.newKind == KIND_INT32) {
      EXPECT_EQ(c.value.i32, int32_t(c.newWhole)) << c.name;
    } else {
      EXPECT_EQ(c.value.i64, c.newWhole) << c.name;
    }
  }

  // A string: the copy keeps its own reference to the old text; the value becomes a real.
  RValue four{};
  bw::RValue_InitString(&four, "4");
  RValue out{};
  bw::RValue_PostIncrement(&four, &out);
  // ASSERT stops the test here if the copy is not a string, since the next lines read its string
  // record.
  ASSERT_EQ(out.kind, uint32_t(KIND_STRING));
  EXPECT_EQ(std::string(bw::Value_StringText(&out)), "4");
  // The copy raises the count to 2, and the value drops its own reference when it becomes the real
  // 5, which leaves 1.
  EXPECT_EQ(out.str->refcount, 1);
  EXPECT_EQ(four.kind, uint32_t(KIND_REAL));
  EXPECT_EQ(four.real, 5.0);
  bw::RValue_ReleaseIfRef(&out);

  // An increment that fails releases the copy it already took.
  RValue word{};
  bw::RValue_InitString(&word, "abc");
  SharedString* record = word.str;
  // Init and this call make the count 2. The copy taken by the increment would make it 3, so
  // reading 2 after the error proves the copy was released. For that reason `failed` needs no
  // release.
  bw::Value_SharedStringAddRef(record);
  RValue failed{};
  EXPECT_NE(CaughtError([&] { bw::RValue_PostIncrement(&word, &failed); }), "<no error>");
  EXPECT_EQ(record->refcount, 2) << "the value's and the extra holder's, not the copy's";
  bw::RValue_ReleaseIfRef(&word);
  bw::SharedString_Release(record);

  RValue undefined = Undefined();
  EXPECT_NE(CaughtError([&] { bw::RValue_PostIncrement(&undefined, &failed); }), "<no error>");
}

TEST(ValueOps, LessEqualRealCountsEqualWithinEpsilonAndRefusesUnordered) {
  const double saved = MathEpsilon;
  // A fixed epsilon makes the table exact: 2.0000005 is 5e-7 above 2 and counts as equal, 2.00001
  // is 1e-5 above and does not. NaN and undefined have no order against a number, so "less or
  // equal" is false for them.
  MathEpsilon = 0.000001;
  struct Case {
    RValue value;
    double d;
    bool expected;
  } cases[] = {
      {Real(1), 2, true},
      {Real(2), 2, true},
      {Real(2.0000005), 2, true},  // within epsilon counts as equal
      {Real(2.00001), 2, false},
      {Real(std::nan("")), 2, false},
      {Undefined(), 0, false},
      {Int32(3), 3, true},
      {Bool(false), 0.5, true},
  };
  for (const Case& c : cases) EXPECT_EQ(bw::RValue_LessEqualReal(&c.value, c.d), c.expected) << c.d;
  MathEpsilon = saved;
}

TEST(ValueOps, ReleaseFormsOfUnwindPaths) {
  RValue v{};
  bw::RValue_InitString(&v, "x");
  SharedString* record = v.str;
  bw::Value_SharedStringAddRef(record);
  // The count drops from 2 to 1; the extra reference keeps the record readable for the check. A
  // number holds no reference, so the same call below leaves it as it was.
  bw::RValue_ReleaseIfRefNoThrowAlt(&v);
  EXPECT_EQ(record->refcount, 1);
  bw::SharedString_Release(record);
  RValue number = Real(3);
  bw::RValue_ReleaseIfRefNoThrowAlt(&number);
  EXPECT_EQ(number.real, 3.0);
}

// The destructor of a record whose count reached zero: frees its own text but never a constant
// one, frees the record only when asked, and leaves a record that is still held alone.
TEST(ValueOps, SharedStringDeleteFreesTextUnlessConstant) {
  static const char kConstant[] = "constant";
  RValue c{};
  SharedString* constant = bw::RValue_InitConstString(&c, kConstant);
  // Set by hand, because the delete leaves a record alone while its count is above zero.
  constant->refcount = 0;
  // With 0 as the second argument the record itself survives, so its cleared fields can be
  // inspected. The later call with 1 frees the record, whose text is already null.
  EXPECT_EQ(bw::SharedString_Delete(constant, 0), constant);
  EXPECT_EQ(constant->text, nullptr);
  EXPECT_EQ(constant->length, 0u);
  EXPECT_STREQ(kConstant, "constant");
  bw::SharedString_Delete(constant, 1);

  RValue owned{};
  bw::RValue_InitString(&owned, "owned");
  SharedString* record = owned.str;
  // The count is still 1, so even a request to free the record does nothing and the text stays
  // readable.
  EXPECT_EQ(bw::SharedString_Delete(record, 1), record) << "still held: left alone";
  EXPECT_STREQ(record->text, "owned");
  // Stands for dropping the last reference. After the delete, `owned` points at a freed record and
  // must not be released.
  record->refcount = 0;
  bw::SharedString_Delete(record, 1);  // text and record freed (the leak checkers see it)
}

}  // namespace value_ops_test
