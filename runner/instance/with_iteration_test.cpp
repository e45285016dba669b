#include "runner/instance/with_iteration.h"

#include <utility>
#include <vector>

#include "runner/base/instance.h"
#include "tests/fixtures/runner/instance/room_instances_test_support.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/base/room.h"
#include "tests/fixtures/runner/value/entry/code_test_fixture.h"
#include "runner/value/entry/entry_points.h"
#include "runner/value/objects/script_calls.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/frame_state.h"

namespace bw::code_test {
namespace {

class With : public RoomInstancesTest {
 protected:
  // Runs a with loop over target and records (self, other) of every pass.
  std::vector<std::pair<CInstance*, CInstance*>> Run(const RValue& target, int* count) {
    CInstance* self = self_;
    CInstance* other = other_;
    WithIterator it;
    std::vector<std::pair<CInstance*, CInstance*>> passes;
    *count = WithIterator_Begin(&it, &self, &other, &target);
    if (*count > 0) {
      do passes.emplace_back(self, other);
      while (WithIterator_Next(&it, &self));
    }
    WithIterator_End(&it, &self, &other);
    EXPECT_EQ(self, self_) << "self is restored";
    EXPECT_EQ(other, other_) << "other is restored";
    return passes;
  }
};

// An unwind path frees an inner loop's list: the outer loop then runs on over its own list, and
// a second free (or a free of a loop that never had a list) does nothing.
TEST_F(With, FreeGivesBackTheListAndLeavesSelfAlone) {
  const RValue all = Real(-3);
  const RValue nobody = Real(-4);
  CInstance* self = self_;
  CInstance* other = other_;
  WithIterator outer;
  ASSERT_EQ(WithIterator_Begin(&outer, &self, &other, &all), 3);
  CInstance* const firstOuter = self;
  CInstance* innerSelf = self;
  CInstance* innerOther = other;
  WithIterator inner;
  ASSERT_EQ(WithIterator_Begin(&inner, &innerSelf, &innerOther, &all), 3);
  WithIterator_Free(&inner);
  EXPECT_EQ(inner.list, -1);
  EXPECT_EQ(innerSelf, c_) << "self is not restored by a free";
  WithIterator_Free(&inner);
  int passes = 1;
  while (WithIterator_Next(&outer, &self)) ++passes;
  EXPECT_EQ(firstOuter, c_);
  EXPECT_EQ(passes, 3);
  WithIterator_End(&outer, &self, &other);
  EXPECT_EQ(self, self_);
  WithIterator none;
  int n = WithIterator_Begin(&none, &self, &other, &nobody);
  EXPECT_EQ(n, -1);
  WithIterator_Free(&none);
  WithIterator_End(&none, &self, &other);
}

TEST_F(With, SpecialTargets) {
  int n;
  auto p = Run(Real(-1), &n);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], std::make_pair(self_, self_));
  p = Run(Real(-2), &n);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0], std::make_pair(other_, self_));
  for (double t : {-4.0, -5.0, -7.0}) {
    EXPECT_TRUE(Run(Real(t), &n).empty());
    EXPECT_EQ(n, -1) << t;
  }
  EXPECT_TRUE(Run(Undefined(), &n).empty());
  EXPECT_EQ(n, -1);
  for (double t : {-8.0, -9.0, -20.0}) {
    EXPECT_TRUE(Run(Real(t), &n).empty());
    EXPECT_EQ(n, 0) << t;
  }
}

TEST_F(With, AllVisitsActiveInstancesInReverseListOrder) {
  b_->instanceFlags |= 0x1;  // destroyed: skipped
  int n;
  auto p = Run(Real(-3), &n);
  EXPECT_EQ(n, 2);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0], std::make_pair(c_, self_));
  EXPECT_EQ(p[1], std::make_pair(a_, self_));
  b_->instanceFlags &= ~0x1u;
  p = Run(Real(-3), &n);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].first, c_);
  EXPECT_EQ(p[1].first, b_);
  EXPECT_EQ(p[2].first, a_);
}

// The room's list (and an object's lists) are walked as they stand when the loop starts:
// instances that joined or left them since are seen or missed accordingly, and without a room
// nothing is selected.
TEST_F(With, FollowsTheRoomsListAsItChanges) {
  CInstance* late = Make(100004, 3);
  c_->roomNext = late;
  late->roomPrev = c_;
  b_->roomNext = nullptr;  // c and the late one leave the list
  c_->object->RemoveInstance(c_);  // as an instance leaving its room leaves its object's lists
  int n;
  EXPECT_EQ((Run(Real(-3), &n), n), 2);
  EXPECT_EQ(InstanceIterator_FirstOf(self_, other_, 4), b_);
  b_->roomNext = late;
  late->roomPrev = b_;
  auto p = Run(Real(3), &n);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(p[0].first, late);
  room_.firstActive = b_;
  EXPECT_EQ(InstanceIterator_FirstOf(self_, other_, -3), b_);
  g_currentRoom = nullptr;  // no current room: nothing to select
  EXPECT_EQ((Run(Real(-3), &n), n), 0);
  EXPECT_EQ(InstanceIterator_FirstOf(self_, other_, -3), nullptr);
}

TEST_F(With, ObjectIndexIncludesDescendantsAndPendingChanges) {
  int n;
  auto p = Run(Real(4), &n);
  ASSERT_EQ(n, 2);
  EXPECT_EQ(p[0].first, c_);
  EXPECT_EQ(p[1].first, b_);
  p = Run(Real(3), &n);
  EXPECT_EQ(n, 3) << "the parent's instances include its children's";
  CInstance* late = Make(100004, 4);
  g_pendingLists.changed.push_back(late);
  EXPECT_EQ((Run(Real(4), &n), n), 3);
  EXPECT_EQ((Run(Real(77), &n), n), 0) << "an object that does not exist";
}

TEST_F(With, InstanceIdStructAndBadKinds) {
  int n;
  auto p = Run(Real(100002), &n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(p[0], std::make_pair(b_, self_));
  b_->instanceFlags &= ~0x4u;  // deactivated
  EXPECT_EQ((Run(Real(100002), &n), n), 0);
  EXPECT_EQ((Run(Real(100999), &n), n), 0);

  VxObjectBase* s = NewStruct();
  p = Run(Object(s), &n);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(p[0], std::make_pair(Value_AsInstance(s), self_));

  RValue arr;
  arr.arr = nullptr;
  arr.flags = 0;
  arr.kind = KIND_ARRAY;
  EXPECT_EQ(ReportedError([&] { Run(arr, &n); }), "invalid with reference");
  ErrorSuppressionScope quiet;
  EXPECT_TRUE(Run(arr, &n).empty());
  EXPECT_EQ(n, 0);
}

TEST_F(With, FirstInstanceATargetSelects) {
  EXPECT_EQ(InstanceIterator_FirstOf(self_, other_, -1), self_);
  EXPECT_EQ(InstanceIterator_FirstOf(self_, other_, -2), other_);
  EXPECT_EQ(InstanceIterator_FirstOf(self_, other_, -3), a_);
  EXPECT_EQ(InstanceIterator_FirstOf(self_, other_, -4), nullptr);
  EXPECT_EQ(InstanceIterator_FirstOf(self_, other_, 4), b_);
  EXPECT_EQ(InstanceIterator_FirstOf(self_, other_, 100003), c_);
  c_->instanceFlags |= 0x1;  // destroyed
  EXPECT_EQ(InstanceIterator_FirstOf(self_, other_, 100003), nullptr);
}

}  // namespace
}  // namespace bw::code_test
