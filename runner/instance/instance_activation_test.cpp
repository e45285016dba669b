// Deactivating and re-activating instances: all at once, by target, by region, with changes still
// pending on the room's lists.

#include "runner/instance/instance_activation.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/instance/collision_world_test_support.h"
#include "tests/fixtures/runner/instance/game_family_test_support.h"
#include "runner/instance/object_types.h"
#include "runner/instance/instance_ties.h"

namespace bw::instance_activation_test {

using testing_game::CallAs;
using testing_io::Num;

class Activation : public instance_test::CollisionWorld {
 protected:
  // Repeats the flag test of the implementation, so the checks do not depend on the snapshots they
  // also examine.
  static bool Active(const CInstance* i) {
    return (i->instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_DESTROY_DEFERRED)) == 0;
  }
};

TEST_F(Activation, DeactivateAllButMe) {
  Obj(1);
  CInstance* me = Add(0, 0, 1);
  CInstance* a = Add(50, 0, 1);
  CInstance* b = Add(100, 0, 1);
  CallAs(me, "instance_deactivate_all", {Num(1)});
  EXPECT_TRUE(Active(me));
  EXPECT_FALSE(Active(a));
  EXPECT_FALSE(Active(b));
  // Just the caller is left: it was deactivated with the rest and activated again within the same
  // call.
  EXPECT_EQ(Instance_ActivationActiveSnapshot().size(), 1u);
  EXPECT_EQ(Instance_ActivationDeactivatedSnapshot().size(), 2u) << "pending changes: still on the active list";
  // With notme 0 the caller itself goes down, yet it can still be the self of the next call.
  CallAs(me, "instance_deactivate_all", {Num(0)});
  EXPECT_FALSE(Active(me));
  CallAs(me, "instance_activate_all", {});
  for (CInstance* i : {me, a, b}) EXPECT_TRUE(Active(i));
}

TEST_F(Activation, RegionsCountTouchingEdgesAsInside) {
  Obj(1);
  CInstance* inside = Add(100, 100, 1);
  CInstance* touching = Add(640, 200, 1);  // its left edge on the region's right edge
  CInstance* outside = Add(700, 100, 1);
  CInstance* me = Add(10, 10, 1);
  // The arguments are left, top, width, height, inside and notme, so the region spans 0 to 640 and
  // 0 to 480. The caller at (10, 10) lies in it and stays active through notme alone.
  CallAs(me, "instance_deactivate_region", {Num(0), Num(0), Num(640), Num(480), Num(1), Num(1)});
  EXPECT_FALSE(Active(inside));
  EXPECT_FALSE(Active(touching));
  EXPECT_TRUE(Active(outside));
  EXPECT_TRUE(Active(me)) << "notme";
  CallAs(me, "instance_activate_region", {Num(0), Num(0), Num(640), Num(480), Num(1)});
  EXPECT_TRUE(Active(inside));
  EXPECT_TRUE(Active(touching));

  // inside false: only the wholly outside ones.
  CallAs(me, "instance_deactivate_region", {Num(0), Num(0), Num(640), Num(480), Num(0), Num(0)});
  EXPECT_TRUE(Active(inside));
  EXPECT_TRUE(Active(touching));
  EXPECT_FALSE(Active(outside));
  EXPECT_TRUE(Active(me));
  // Spans 650 to 750 and 90 to 190, around the instance at (700, 100), the one instance still
  // deactivated here.
  CallAs(me, "instance_activate_region", {Num(650), Num(90), Num(100), Num(100), Num(1)});
  EXPECT_TRUE(Active(outside));
}

// Without a sprite or a mask an instance has no box: its position decides.
TEST_F(Activation, RegionReactivatesInstancesWithoutSpriteByPosition) {
  Object(3, OBJECT_MAY_ENTER_TREES, -1);
  CInstance* bare = Add(300, 300, 3);
  CInstance* far = Add(900, 900, 3);
  Instance_Deactivate(bare);
  Instance_Deactivate(far);
  // The region runs from 300 to 310 both ways, so (300, 300) sits on its corner and (900, 900) is
  // beyond it. Region activation does not use self, so null will do.
  CallAs(nullptr, "instance_activate_region", {Num(300), Num(300), Num(10), Num(10), Num(1)});
  EXPECT_TRUE(Active(bare)) << "a point on the region's corner is inside";
  EXPECT_FALSE(Active(far));
}

TEST_F(Activation, ActivateObjectByAncestorOrByIdAndNeverTheDestroyed) {
  ObjectAsset* parent = Obj(1);
  ObjectAsset* child = Obj(2);
  child->parent = parent;
  Obj(4);
  CInstance* p = Add(0, 0, 1);
  CInstance* c = Add(20, 0, 2);
  CInstance* unrelated = Add(40, 0, 4);
  CInstance* gone = Add(60, 0, 2);
  for (CInstance* i : {p, c, unrelated, gone}) Instance_Deactivate(i);
  // Both bits are now set, which is no longer exactly deactivated; the search by object must pass
  // this instance over although its object matches.
  gone->instanceFlags |= INSTANCE_DESTROYED;
  CallAs(nullptr, "instance_activate_object", {Num(1)});
  EXPECT_TRUE(Active(p));
  EXPECT_TRUE(Active(c)) << "the child object's instance";
  EXPECT_FALSE(Active(unrelated));
  EXPECT_TRUE(gone->HasFlag(INSTANCE_DEACTIVATED)) << "a destroyed instance is never re-activated";

  // An id takes the lookup path instead of the search through the deactivated instances.
  CallAs(nullptr, "instance_activate_object", {Num(unrelated->id)});
  EXPECT_TRUE(Active(unrelated));
  // The same destroyed instance asked for by id, which does not go through the snapshot and so
  // needs its own refusal.
  Instance_ActivateTarget(nullptr, nullptr, gone->id);
  EXPECT_TRUE(gone->HasFlag(INSTANCE_DEACTIVATED));

  // By target: self and other, and -3 for every one.
  Instance_Deactivate(p);
  Instance_Deactivate(c);
  // Target -2 means the second argument, so c comes back while p, passed as self, stays down.
  Instance_ActivateTarget(p, c, -2);
  EXPECT_TRUE(Active(c));
  EXPECT_FALSE(Active(p));
  Instance_ActivateTarget(p, c, -1);
  EXPECT_TRUE(Active(p));
  CallAs(p, "instance_deactivate_object", {Num(1)});
  EXPECT_FALSE(Active(p));
  EXPECT_FALSE(Active(c)) << "the parent selects its child's instances";
  EXPECT_TRUE(Active(unrelated));
  // Target -3 reads neither self nor other, so both may be null.
  Instance_ActivateTarget(nullptr, nullptr, -3);
  EXPECT_TRUE(Active(p));
  EXPECT_TRUE(Active(c));
}

// Deactivated and re-activated in the same step the instance is active again; nothing asks the
// room to move it since it never left the active list.
TEST_F(Activation, DeactivatedAndReactivatedInOneStepStaysActive) {
  Obj(1);
  CInstance* i = Add(0, 0, 1);
  CallAs(nullptr, "instance_deactivate_object", {Num(1)});
  // The deactivation has queued one change that no room pass has handled yet, so the activation
  // below must find the instance on the active list.
  EXPECT_EQ(g_pendingLists.activation.size(), 1u);
  CallAs(nullptr, "instance_activate_object", {Num(1)});
  EXPECT_TRUE(Active(i));
  EXPECT_FALSE(i->HasFlag(INSTANCE_DEACTIVATED_COMMITTED));
}

}  // namespace bw::instance_activation_test
