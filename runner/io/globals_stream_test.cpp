/*
 * Checks the saved form of the globals by saving into a memory buffer, changing the live globals
 * so that stale values cannot pass for loaded ones, seeking back to the start and loading.
 * Refusals are checked twice over: by the false result, and by reading the globals afterwards to
 * see that they kept their values. Where a load is expected to report an error, an
 * ErrorSuppressionScope lets the test go on and look at the result.
 */
#include "runner/io/globals_stream.h"

#include <gtest/gtest.h>

#include "runner/io/buffer.h"
#include "runner/value/objects/array_access.h"
#include "tests/fixtures/runner/value/objects/globals_test_support.h"
#include "tests/fixtures/runner/value/objects/registries_test_support.h"

namespace bw::globals_stream_test {

using bw::registries_test::RaisedError;
using bw::registries_test::Real;
using bw::registries_test::Unset;
using GlobalsStream = bw::globals_test::GlobalsWorld;

TEST_F(GlobalsStream, SavedFormRoundTripsEveryKindAndNormalisesFlags) {
  Write(0, Real(1.5));
  Write(1, Text("hello"));
  RValue i32;
  i32.i64 = 0;
  i32.i32 = -7;
  i32.flags = 0;
  i32.kind = KIND_INT32;
  Write(2, i32);
  // Index 1 is set before index 0, so the array has to grow past an unset element; the loaded copy
  // must have length 2 with both values in place.
  RValue array = Unset();
  RValue_SetIndexed(&array, &i32, nullptr, 1);
  RValue inner = Text("in");
  RValue_SetIndexed(&array, &inner, nullptr, 0);
  RValue_ReleaseIfRef(&inner);
  Write(100000, array);
  RValue big;
  // The low 32 bits of this value are all zero, so a form that kept just an s32 would read back 0.
  big.i64 = int64_t(1) << 40;
  big.flags = 0;
  big.kind = KIND_INT64;
  Write(100001, big);
  RValue ref;
  ref.i64 = int64_t((uint64_t(0x1000003) << 32) | 4u);
  ref.flags = 0;
  ref.kind = KIND_REF;
  Write(100002, ref);
  RValue yes;
  yes.real = 1;
  yes.flags = 0;
  yes.kind = KIND_BOOL;
  Write(100003, yes);
  RValue undef;
  undef.i64 = 0;
  undef.flags = 0;
  undef.kind = KIND_UNDEFINED;
  Write(100004, undef);
  // A flag that is set but not 1: the load must bring it back as 1.
  GlobalVariableFlags.bytes[3] = 5;

  IBuffer buffer;
  GlobalVariables_Save(&buffer);
  // Compared with the read position after the load, this shows that the load consumes exactly what
  // the save wrote.
  const int32_t used = buffer.m_UsedSize;

  Write(0, Real(99));
  Write(1, Real(0));
  Write(100000, Real(0));
  Write(100001, Real(0));
  Write(100002, Real(0));
  GlobalVariableFlags.bytes[3] = 0;

  buffer.Seek(buffer_seek_start, 0);
  ASSERT_TRUE(GlobalVariables_Load(&buffer));
  EXPECT_EQ(buffer.m_Position, used);
  EXPECT_EQ(Read(0).real, 1.5);
  RValue s = Read(1);
  ASSERT_EQ(s.Kind(), KIND_STRING);
  EXPECT_STREQ(s.str->text, "hello");
  RValue_ReleaseIfRef(&s);
  EXPECT_EQ(Read(2).i32, -7);
  RValue* a = global_->FindMapSlot(100000);
  ASSERT_EQ(a->Kind(), KIND_ARRAY);
  ASSERT_EQ(a->arr->length, 2);
  EXPECT_STREQ(a->arr->elements[0].str->text, "in");
  EXPECT_EQ(a->arr->elements[1].Kind(), KIND_INT32);
  EXPECT_EQ(Read(100001).i64, int64_t(1) << 40);
  EXPECT_EQ(Read(100002).i64, ref.i64);
  EXPECT_EQ(Read(100003).Kind(), KIND_BOOL);
  EXPECT_EQ(Read(100004).Kind(), KIND_UNDEFINED);
  EXPECT_EQ(GlobalVariableFlags.length, bw::kGlobalFlagCount);
  EXPECT_EQ(GlobalVariableFlags.bytes[3], 1);
}

TEST_F(GlobalsStream, AStateWithAnotherSlotCountIsRefusedBeforeAnythingChanges) {
  Write(0, Real(1));
  IBuffer buffer;
  GlobalVariables_Save(&buffer);
  Write(0, Real(2));
  GlobalVariableFlags.bytes[0] = 1;
  // The section starts with G = 3 while the game now claims 4 slots, so the mismatch shows in the
  // first number read.
  global_->slotCount = 4;
  buffer.Seek(buffer_seek_start, 0);
  EXPECT_EQ(RaisedError([&] { GlobalVariables_Load(&buffer); }), "Save game format has changed");
  {
    bw::ErrorSuppressionScope quiet;
    buffer.Seek(buffer_seek_start, 0);
    EXPECT_FALSE(GlobalVariables_Load(&buffer));
  }
  global_->slotCount = 3;
  EXPECT_EQ(Read(0).real, 2);
  EXPECT_EQ(GlobalVariableFlags.bytes[0], 1);
}

TEST_F(GlobalsStream, ADamagedStateIsRefusedWithoutChangingTheGlobals) {
  Write(0, Text("a fairly long text value"));
  Write(100000, Real(4));
  IBuffer buffer;
  GlobalVariables_Save(&buffer);
  Write(0, Real(8));
  // The cuts lose the last byte of the map part, end inside the text of slot 0 (which starts at
  // offset 8, after G and the kind word), and end inside that kind word.
  for (int32_t cut : {buffer.m_UsedSize - 1, 20, 6}) {
    IBuffer damaged;
    damaged.WriteBlock(buffer.m_pData, 1, cut);
    damaged.Seek(buffer_seek_start, 0);
    bw::ErrorSuppressionScope quiet;
    EXPECT_FALSE(GlobalVariables_Load(&damaged)) << cut;
    EXPECT_EQ(Read(0).real, 8);
  }
  // An array claiming more elements than the bytes left is refused too.
  IBuffer lying;
  RValue n = Real(3);
  lying.Write(buffer_s32, n);
  RValue kindArray = Real(KIND_ARRAY);
  lying.Write(buffer_s32, kindArray);
  // No element bytes follow, so the length has to be checked against the bytes left before it is
  // used.
  RValue huge = Real(0x7fffffff);
  lying.Write(buffer_s32, huge);
  lying.Seek(buffer_seek_start, 0);
  bw::ErrorSuppressionScope quiet;
  EXPECT_FALSE(GlobalVariables_Load(&lying));
}

TEST_F(GlobalsStream, ADifferentMapEntryCountIsReportedButStillLoaded) {
  Write(100005, Real(6));
  IBuffer buffer;
  GlobalVariables_Save(&buffer);
  Write(100005, Real(1));
  Write(100006, Real(1));  // one more map entry than the saved state has
  buffer.Seek(buffer_seek_start, 0);
  bw::ErrorSuppressionScope quiet;
  // Cleared first, so that a pending error seen below comes from this load.
  Value_SetErrorPending(false);
  EXPECT_TRUE(GlobalVariables_Load(&buffer));
  EXPECT_TRUE(Value_ErrorPending());
  EXPECT_EQ(Read(100005).real, 6);
}

}  // namespace bw::globals_stream_test
