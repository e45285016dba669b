/*
 * Calls the timeline built-ins through the test support's Call and checks their results, their
 * error texts and the timelines behind them. One test follows timelines through adding, naming and
 * deleting, the other follows the moments of a single timeline. Both work on the shared timeline
 * list, which the fixture resets around each test.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/main/timeline_builtins.h"
#include "runner/instance/timelines.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"

namespace bw::timeline_builtins_test {

using testing_io::Call;
using testing_io::Num;

class TimelineBuiltins : public ::testing::Test {
 protected:
  // The list outlives a test, so it is reset first: the tests count on the first added timeline
  // having index 0.
  void SetUp() override { Timelines_Init(); }
  void TearDown() override { Timelines_Init(); }
  static double Get(BuiltinRoutine fn, int32_t t) { return Call(fn, {Num(t)}).real(); }
};

TEST_F(TimelineBuiltins, AddExistsNameAndDelete) {
  const auto added = Call(F_timeline_add, {});
  EXPECT_EQ(added.value.kind, KIND_REF);
  EXPECT_EQ(Value_RefTypeCode(added.value.i64), 0x1000007u);
  EXPECT_EQ(Value_RefIndex(added.value.i64), 0);
  Call(F_timeline_add, {});
  EXPECT_EQ(Call(F_timeline_get_name, {Num(1)}).text(), "__newtimeline1");

  // Exists answers with a reference-kind value whose payload is 1 or 0; silent for any index.
  const auto yes = Call(F_timeline_exists, {Num(1)});
  EXPECT_EQ(yes.value.kind, KIND_REF);
  EXPECT_EQ(yes.value.i64, 1);
  const auto no = Call(F_timeline_exists, {Num(9)});
  EXPECT_EQ(no.value.i64, 0);
  EXPECT_EQ(no.error, "");

  EXPECT_EQ(Call(F_timeline_delete, {Num(0)}).real(), 1);
  // The later timeline moved down; the last slot is empty (missing without a range report).
  EXPECT_EQ(Call(F_timeline_get_name, {Num(0)}).text(), "__newtimeline1");
  EXPECT_EQ(Call(F_timeline_delete, {Num(1)}).error, "Trying to delete non-existing timeline.");
  // Slot 1 is empty but within the count, so the queries answer -1.
  EXPECT_EQ(Get(F_timeline_size, 1), -1);
  EXPECT_EQ(Get(F_timeline_max_moment, 1), -1);
  // The maximum is still 2 after the delete: the list kept its slot count.
  EXPECT_EQ(Call(F_timeline_size, {Num(7)}).error,
            "Unknown Function argument 1 invalid reference to (timeline) - requested 7 max is 2");
  // With errors suppressed the call's own result can be checked, the 0 set ahead of the report.
  ErrorSuppressionScope quiet;
  EXPECT_EQ(Call(F_timeline_delete, {Num(1)}).real(), 0);
}

TEST_F(TimelineBuiltins, MomentsStayInTimeOrder) {
  const int32_t t = Value_RefIndex(Call(F_timeline_add, {}).value.i64);
  EXPECT_EQ(Get(F_timeline_max_moment, t), 0) << "no moments";
  // Added out of order, each with script time + 1, so that an action shows which moment it came
  // with.
  for (int time : {20, 0, 10}) Call(F_timeline_moment_add_script, {Num(t), Num(time), Num(time + 1)});
  const CTimeLine* line = Timeline_Get(t);
  ASSERT_EQ(line->GetMomentCount(), 3);
  EXPECT_EQ(line->GetMomentTime(1), 10);
  // An action holds twice the script index plus one: script 11 at time 10 gives 23.
  EXPECT_EQ(line->GetAction(1), 2u * 11 + 1);
  EXPECT_EQ(Get(F_timeline_max_moment, t), 20);

  // A moment at that time takes the new script instead of a second moment.
  Call(F_timeline_moment_add_script, {Num(t), Num(10), Num(4)});
  EXPECT_EQ(Get(F_timeline_size, t), 3);
  EXPECT_EQ(line->GetAction(1), 2u * 4 + 1);

  Call(F_timeline_moment_clear, {Num(t), Num(15)});  // no moment there: nothing
  EXPECT_EQ(line->GetMomentTime(1), 10);
  Call(F_timeline_moment_clear, {Num(t), Num(10)});
  // With 10 gone, the moment at 20 moves from position 2 to 1 and brings its own action, 43.
  EXPECT_EQ(line->GetMomentTime(1), 20);
  EXPECT_EQ(line->GetAction(1), 2u * 21 + 1);

  const auto r = Call(F_timeline_clear, {Num(t)});
  EXPECT_EQ(r.value.kind, KIND_UNDEFINED) << "setters leave the result alone";
  EXPECT_EQ(Get(F_timeline_size, t), 0);
}

}  // namespace bw::timeline_builtins_test
