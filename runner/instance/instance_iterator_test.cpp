// Iteration by target id, the target counts and the nearest and furthest searches, and the
// with loops' shared slot stack.

#include "runner/instance/instance_iterator.h"

#include <vector>

#include "tests/fixtures/runner/instance/instance_lifecycle_test_support.h"
#include "runner/instance/object_changes.h"
#include "runner/instance/with_iteration.h"
#include "runner/instance/instance_ties.h"

namespace bw::registries_test {

class Iteration : public Lifecycle {
 protected:
  void SetUp() override {
    Lifecycle::SetUp();
    base_ = AddObject(1, "oBase");
    child_ = AddObject(2, "oChild", base_);
    other_ = AddObject(3, "oOther");
    a_ = Live(base_, 100001, 10, 0);
    b_ = Live(child_, 100002, 20, 0);
    c_ = Live(other_, 100003, 30, 0);
  }
  std::vector<CInstance*> Walk(int32_t target, bool withDeactivated = false,
                               CInstance* self = nullptr, CInstance* other = nullptr) {
    std::vector<CInstance*> out;
    InstanceIterator it;
    it.Begin(target, self, other, withDeactivated);
    for (CInstance* inst = it.Current(); inst != nullptr; it.Next(), inst = it.Current())
      out.push_back(inst);
    return out;
  }
  using List = std::vector<CInstance*>;
  ObjectAsset *base_, *child_, *other_;
  CInstance *a_, *b_, *c_;
};

TEST_F(Iteration, TargetsSelectTheirInstances) {
  EXPECT_EQ(Walk(-1, false, a_, b_), List{a_});
  EXPECT_EQ(Walk(-2, false, a_, b_), List{b_});
  EXPECT_EQ(Walk(-3), (List{a_, b_, c_}));
  EXPECT_EQ(Walk(1), (List{a_, b_})) << "an object's instances include its descendants'";
  EXPECT_EQ(Walk(2), List{b_});
  EXPECT_EQ(Walk(100003), List{c_});
  for (int32_t nothing : {-4, -5, -7, -100, 77, 100099}) EXPECT_TRUE(Walk(nothing).empty()) << nothing;
  g_currentRoom = nullptr;
  EXPECT_TRUE(Walk(-3).empty()) << "all instances without a room";
  g_currentRoom = room_.get();
  // Flags are the caller's business: a destroyed or deactivated instance is still met.
  b_->instanceFlags |= INSTANCE_DESTROYED;
  c_->instanceFlags |= INSTANCE_DEACTIVATED;
  EXPECT_EQ(Walk(-3), (List{a_, b_, c_}));
  EXPECT_EQ(Walk(100003), List{c_});
}

TEST_F(Iteration, PendingChangesAndDeactivatedInstancesComeAfterTheObjectsList) {
  // c changes into the child this step: it is still filed under oOther.
  Instance_ChangeObject(c_, 2);
  EXPECT_EQ(Walk(2), (List{b_, c_}));
  EXPECT_EQ(Walk(1), (List{a_, b_, c_}));
  EXPECT_EQ(Instance_CountTarget(2), 2);
  EXPECT_EQ(Instance_CountTarget(3), 0) << "counted for its new object only";
  // A deactivated instance filed in the room's deactivated list comes last when asked for.
  CInstance* d = Live(child_, 100004);
  room_->firstActive->roomNext->roomNext->roomNext = nullptr;  // d leaves the active list
  room_->firstDeactivated = d;
  d->roomPrev = nullptr;
  d->instanceFlags |= INSTANCE_DEACTIVATED | INSTANCE_DEACTIVATED_COMMITTED;
  child_->RemoveInstance(d);
  EXPECT_EQ(Walk(1), (List{a_, b_, c_}));
  EXPECT_EQ(Walk(1, true), (List{a_, b_, c_, d}));
  // Activated this step: found through the activation list, and counted.
  Instance_Activate(d);
  EXPECT_EQ(Walk(1), (List{a_, b_, c_, d}));
  EXPECT_EQ(Instance_CountTarget(1), 4);
  // The commit files c under its new object.
  g_pendingLists.activation.clear();
  Instance_CommitObjectChanges();
  EXPECT_EQ(child_->instances.size(), 2u);
  EXPECT_TRUE(other_->instances.empty());
  EXPECT_FALSE(c_->HasFlag(INSTANCE_OBJECT_CHANGED));
}

TEST_F(Iteration, CountsAndNearestSkipInstancesThatAreNotLive) {
  EXPECT_EQ(Instance_CountTarget(-3), 3);
  EXPECT_EQ(Instance_CountTarget(100002), 1);
  b_->instanceFlags |= INSTANCE_DESTROY_DEFERRED;
  EXPECT_EQ(Instance_CountTarget(-3), 2);
  EXPECT_EQ(Instance_CountTarget(1), 1);
  EXPECT_EQ(Instance_CountTarget(100002), 0);
  EXPECT_EQ(Instance_Nearest(19, 0, 1), a_) << "b is not live";
  b_->instanceFlags &= ~INSTANCE_DESTROY_DEFERRED;
  EXPECT_EQ(Instance_Nearest(19, 0, 1), b_);
  EXPECT_EQ(Instance_Furthest(19, 0, -3), c_);
  EXPECT_EQ(Instance_Nearest(15, 0, 1), a_) << "a tie goes to the first in list order";
  EXPECT_EQ(Instance_Furthest(15, 0, 1), a_);
  EXPECT_EQ(Instance_Nearest(0, 0, 100001), nullptr) << "ids select nothing here";
  g_currentRoom = nullptr;
  EXPECT_EQ(Instance_CountTarget(-3), 0);
  EXPECT_EQ(Instance_Nearest(0, 0, -3), nullptr);
}

// Nested with loops share one slot stack: each inner loop gets its own list above the outer
// one's, and the outer loop goes on where it was when the inner one ends (also when the inner
// one grew the stack).
TEST_F(Iteration, NestedWithLoopsKeepTheirOwnLists) {
  std::vector<CInstance*> many;
  for (int32_t i = 0; i < 600; ++i) many.push_back(Live(other_, 100100 + i));
  CInstance* self = a_;
  CInstance* other = nullptr;
  const RValue outerTarget = Real(1), innerTarget = Real(3);
  std::vector<std::pair<CInstance*, int>> outerSeen;
  WithIterator outer;
  if (WithIterator_Begin(&outer, &self, &other, &outerTarget) > 0) {
    do {
      CInstance* outerSelf = self;
      WithIterator inner;
      int innerRuns = 0;
      if (WithIterator_Begin(&inner, &self, &other, &innerTarget) > 0) {
        do {
          EXPECT_EQ(other, outerSelf);
          ++innerRuns;
        } while (WithIterator_Next(&inner, &self));
      }
      WithIterator_End(&inner, &self, &other);
      EXPECT_EQ(self, outerSelf);
      outerSeen.emplace_back(self, innerRuns);
    } while (WithIterator_Next(&outer, &self));
  }
  WithIterator_End(&outer, &self, &other);
  EXPECT_EQ(self, a_);
  EXPECT_EQ(other, nullptr);
  ASSERT_EQ(outerSeen.size(), 2u);
  EXPECT_EQ(outerSeen[0], std::make_pair(b_, 601));
  EXPECT_EQ(outerSeen[1], std::make_pair(a_, 601));
}

}  // namespace bw::registries_test
