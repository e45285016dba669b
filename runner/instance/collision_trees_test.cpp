/*
 * Checks which instances are filed in the collision trees, when a moved instance is refiled, and
 * how an entry is taken out again. Each test defines objects by their flags, links instances into
 * the active list of the current room, then drives a rebuild, a query preparation or a queue
 * drain. The results are read back through the in-tree flag of the instance, the entry count of a
 * tree and, for moves, a search of a small rectangle.
 */
#include "runner/instance/collision_trees.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/instance/instance_test_fixture.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_motion.h"

namespace bw::instance_test {
namespace {

constexpr uint32_t kMayEnter = OBJECT_MAY_ENTER_TREES;

class CollisionTrees : public InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    Sprite(1, 10, 10);
    g_currentRoom = &room_;
  }
  void TearDown() override {
    // The room is a member of the fixture, so the global pointer to it must be cleared before the
    // fixture is destroyed. The list head is dropped before the base teardown so that the room no
    // longer leads to the instances.
    g_currentRoom = nullptr;
    room_.firstActive = nullptr;
    InstanceTest::TearDown();
    // This flag is global and outlives the fixture. Clearing it here keeps a test that leaves
    // early from passing rollback mode on to the next one.
    RollbackGameRunning = false;
  }
  // An instance at (x, y) appended to the room's active list.
  CInstance* Add(float x, float y, int32_t object, int32_t id) {
    CInstance* inst = Make(x, y, object, id);
    // The pointer names the link to fill, first the list head and then each roomNext, so an empty
    // list needs no case of its own. Appending keeps the list in the order of the calls, which the
    // removal test uses to reach its second and third instance.
    CInstance** tail = &room_.firstActive;
    while (*tail != nullptr) tail = &(*tail)->roomNext;
    *tail = inst;
    return inst;
  }
  static int InTree(int32_t index) { return CollisionTrees_Get(index)->Count(); }

  CRoom room_;
};

TEST_F(CollisionTrees, OnlyCollidingOrSolidInstancesEnterUntilAQueryNamesTheirObject) {
  Object(1, kMayEnter, 1);                     // takes part in nothing
  Object(2, kMayEnter | OBJECT_SOLID, 1);      // solid, no collision events
  Object(3, kMayEnter | OBJECT_COLLIDES, 1);   // has collision events
  Object(4, OBJECT_COLLIDES, 1);               // may never enter a tree
  CInstance* plain = Add(0, 0, 1, 100001);
  CInstance* solid = Add(20, 0, 2, 100002);
  CInstance* colliding = Add(40, 0, 3, 100003);
  CInstance* barred = Add(60, 0, 4, 100004);
  CollisionTrees_Rebuild(true);
  EXPECT_FALSE(plain->HasFlag(INSTANCE_IN_COLLISION_TREE));
  EXPECT_TRUE(solid->HasFlag(INSTANCE_IN_COLLISION_TREE));
  EXPECT_TRUE(colliding->HasFlag(INSTANCE_IN_COLLISION_TREE));
  EXPECT_FALSE(barred->HasFlag(INSTANCE_IN_COLLISION_TREE));
  // Only the solid and the colliding instance count: the first lacks both flags, and the last
  // lacks the permission to enter.
  EXPECT_EQ(InTree(0), 2);

  // A query naming the plain object files its instances and marks the object.
  ObjectAsset* found = nullptr;
  EXPECT_EQ(CollisionTrees_PrepareTarget(1, &found), 1);
  EXPECT_EQ(found, ObjectTable_Find(1));
  EXPECT_TRUE(plain->HasFlag(INSTANCE_IN_COLLISION_TREE));
  EXPECT_TRUE(found->flags & OBJECT_COLLIDES_EVENTS);
  CollisionTrees_Rebuild(false);
  EXPECT_TRUE(plain->HasFlag(INSTANCE_IN_COLLISION_TREE)) << "stays in until a clearing rebuild";
  // The clearing rebuild takes back the mark the query left on the object, so the object no longer
  // qualifies and its instance drops out.
  CollisionTrees_Rebuild(true);
  EXPECT_FALSE(plain->HasFlag(INSTANCE_IN_COLLISION_TREE));
  EXPECT_FALSE(found->flags & OBJECT_COLLIDES_EVENTS);
}

TEST_F(CollisionTrees, PrepareTargetChoosesTreeWalkOrNothing) {
  Object(1, kMayEnter, 1);
  Object(5, kMayEnter, 1);  // no instances
  Add(0, 0, 1, 100001);
  // A non-null junk pointer, so that the null check below proves the call writes the result even
  // when it finds nothing.
  ObjectAsset* found = reinterpret_cast<ObjectAsset*>(1);
  EXPECT_EQ(CollisionTrees_PrepareTarget(9, &found), -1);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(CollisionTrees_PrepareTarget(5, &found), -1);
  // An instance id is answered with 2, a walk, and files nothing: the tree count is still 0
  // afterwards. The target -3 needs the tree, so it turns on the switch for all objects and the
  // count becomes 1.
  EXPECT_EQ(CollisionTrees_PrepareTarget(100001, &found), 2);
  EXPECT_EQ(InTree(0), 0);
  EXPECT_EQ(CollisionTrees_PrepareTarget(-3, &found), 1);
  EXPECT_TRUE(Collision_AllObjectsSwitch);
  EXPECT_EQ(InTree(0), 1);
}

TEST_F(CollisionTrees, MovesAreQueuedAndAppliedWhenTheQueueIsDrained) {
  Object(3, kMayEnter | OBJECT_COLLIDES, 1);
  CInstance* a = Add(0, 0, 3, 100001);
  CInstance* b = Add(50, 0, 3, 100002);
  CollisionTrees_Rebuild(true);
  // Drains whatever the rebuild left queued, so that the heads checked below come from the moves
  // alone.
  CollisionTrees_RefreshQueued();
  EXPECT_EQ(Instance_CollisionQueueRefreshHead(), nullptr);

  // Three moves of two instances leave two entries. The queue reads a, then b a, then a b, because
  // queuing a again moves its entry instead of adding another.
  bw::Instance_SetPosition(a, 200, 200);
  bw::Instance_SetPosition(b, 300, 300);
  bw::Instance_SetPosition(a, 210, 200);  // queued again: moves to the head
  EXPECT_EQ(Instance_CollisionQueueRefreshHead(), a);
  EXPECT_EQ(Instance_CollisionQueueNext(a, false), b);
  EXPECT_EQ(Instance_CollisionQueueCheckHead(), a);
  EXPECT_EQ(CollisionTrees_Get(0)->SearchWith(RTreeRect{205, 195, 215, 205},
                                             [](CInstance*) { return true; }),
            0) << "the tree is not touched before the drain";
  // Set after the move was queued, so the drain itself meets a deactivated instance. Its box keeps
  // the left edge 50 instead of taking 300, and its tree entry stays, which is why the count is
  // still 2.
  b->instanceFlags |= INSTANCE_DEACTIVATED;
  CollisionTrees_RefreshQueued();
  EXPECT_EQ(Instance_CollisionQueueRefreshHead(), nullptr);
  EXPECT_EQ(a->bboxLeft, 210);
  EXPECT_EQ(b->bboxLeft, 50) << "a deactivated instance keeps its box";
  EXPECT_EQ(CollisionTrees_Get(0)->SearchWith(RTreeRect{205, 195, 215, 205},
                                             [](CInstance*) { return true; }),
            1);
  EXPECT_EQ(InTree(0), 2);
}

TEST_F(CollisionTrees, RemovalFindsEntriesWhoseBoxOrTreeChanged) {
  Object(3, kMayEnter | OBJECT_COLLIDES, 1);
  for (int i = 0; i < 30; ++i) Add(i * 15.0f, 0, 3, 100001 + i);
  CollisionTrees_Rebuild(true);
  ASSERT_EQ(InTree(0), 30);
  CInstance* stale = room_.firstActive->roomNext;
  // Writing x directly goes round Instance_SetPosition. The tree still holds the entry for x = 15
  // while the instance's box now lies at 5000, so a search by the current box alone would miss it.
  stale->x = 5000;
  Instance_ComputeBoundingBox(stale, false);  // box moved without the tree
  Instance_RemoveFromCollision(stale);
  EXPECT_FALSE(stale->HasFlag(INSTANCE_IN_COLLISION_TREE));
  EXPECT_EQ(InTree(0), 29);

  // Filed in tree 0, then its layer gives it tree 1: removal still takes it out of tree 0.
  CInstance* moved = stale->roomNext;
  moved->instanceFlags |= INSTANCE_TREE_A;
  Instance_RemoveFromCollision(moved);
  EXPECT_EQ(InTree(0), 28);
  EXPECT_EQ(InTree(1), 0);
}

TEST_F(CollisionTrees, ManagedInstancesStayOutWhileRollbackRuns) {
  Object(3, kMayEnter | OBJECT_COLLIDES | OBJECT_MANAGED, 1);
  CInstance* a = Add(0, 0, 3, 100001);
  ASSERT_TRUE(a->HasFlag(INSTANCE_MANAGED));
  RollbackGameRunning = true;
  CollisionTrees_BeginRollbackMode();
  CollisionTrees_RefreshQueued();
  bw::Instance_SetPosition(a, 5, 5);
  CollisionTrees_RefreshQueued();
  EXPECT_FALSE(a->HasFlag(INSTANCE_IN_COLLISION_TREE));
  EXPECT_EQ(CollisionTrees_PrepareTarget(3, nullptr), 2) << "managed objects are walked";
  // The flag goes down before the mode ends. The instance must then be in the tree at once, with
  // no further drain.
  RollbackGameRunning = false;
  CollisionTrees_EndRollbackMode();
  EXPECT_TRUE(a->HasFlag(INSTANCE_IN_COLLISION_TREE));
}

TEST_F(CollisionTrees, LayerFlagsChooseTheTree) {
  Object(3, kMayEnter | OBJECT_COLLIDES, 1);
  CInstance* a = Add(0, 0, 3, 100001);
  CInstance* b = Add(0, 0, 3, 100002);
  CInstance* c = Add(0, 0, 3, 100003);
  b->instanceFlags |= INSTANCE_TREE_A;
  c->instanceFlags |= INSTANCE_TREE_A | INSTANCE_TREE_B;
  // The flags must be set before the rebuild, since the tree is chosen when an instance is filed.
  // No flag gives tree 0, the first flag alone tree 1, and both together tree 2.
  CollisionTrees_Rebuild(true);
  EXPECT_EQ(Instance_GetCollisionTree(a), 0);
  EXPECT_EQ(Instance_GetCollisionTree(b), 1);
  EXPECT_EQ(Instance_GetCollisionTree(c), 2);
  EXPECT_EQ(InTree(0), 1);
  EXPECT_EQ(InTree(1), 1);
  EXPECT_EQ(InTree(2), 1);
}

}  // namespace
}  // namespace bw::instance_test
