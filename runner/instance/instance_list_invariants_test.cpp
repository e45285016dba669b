// The instance lists' internal checks: an instance listed twice, asked to leave an object whose
// list does not hold it, missing from an ancestor's family list, in a room list whose count does
// not follow its links, in a collision queue whose links are bent, or taking another instance's id
// out of the map stops a checked build where it happens, before a list keeps a node of a freed
// instance.
#include <gtest/gtest.h>

#include <functional>

#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/collision_trees.h"
#include "tests/fixtures/runner/instance/instance_world_test_support.h"
#include "runner/instance/instance_list.h"
#include "runner/instance/object_types.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/value/memory/invariant.h"

namespace bw::instance_list_invariants_test {

using InstanceListInvariants = registries_test::World;

TEST_F(InstanceListInvariants, AnInstanceListedTwiceOrInTheWrongListStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  ObjectAsset* wall = AddObject(0, "wall");
  ObjectAsset* door = AddObject(1, "door");
  CInstance* inst = AddInstance(wall, 100001);
  ASSERT_EQ(inst->objectListings, 1);
  ASSERT_EQ(wall->instances.Count(), 1);

  EXPECT_DEATH(wall->AddInstance(inst), "invariant broken: an instance joins an object's list only while in none");
  // Its object changed with no commit of the lists: it is still filed under the wall.
  EXPECT_DEATH(door->RemoveInstance(inst),
               "invariant broken: a listed instance leaves the object whose list holds it");
  EXPECT_DEATH(
      {
        CInstance other(0, 0, inst->id, door->index, false);
        Base_InstanceIdMapAdd(inst->id, &other);  // filed again under the same id
        InstanceIdMap::Remove(inst);
      },
      "invariant broken: an instance takes only its own node out of the id map");

  // The sound path passes every check.
  wall->RemoveInstance(inst);
  EXPECT_EQ(inst->objectListings, 0);
  door->AddInstance(inst);
  EXPECT_EQ(door->instances.Count(), 1);
  door->RemoveInstance(inst);
  InstanceIdMap::Remove(inst);
  EXPECT_EQ(Base_InstanceIdMapFind(100001), nullptr);
}

TEST_F(InstanceListInvariants, AnInstanceDestroyedWithAListingLeftStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  ObjectAsset* wall = AddObject(0, "wall");
  CInstance* inst = AddInstance(wall, 100002);
  // Counted in two lists, the instance leaves only the one its object names when it goes.
  EXPECT_DEATH(
      {
        ++inst->objectListings;
        InstanceIdMap::Remove(inst);
        delete inst;
      },
      "invariant broken: a destroyed instance is in no object's list");
  EXPECT_EQ(inst->objectListings, 1);
}

// An object given a parent after its instance was listed has a family list short of it; a room
// list whose count was bent no longer follows its links. Either stops at the next removal, before
// a family walk or a count that the room's loops trust misses an instance.
TEST_F(InstanceListInvariants, AFamilyListShortOfAnInstanceOrABentRoomCountStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  ObjectAsset* base = AddObject(0, "base");
  ObjectAsset* child = AddObject(1, "child");
  CInstance* inst = AddInstance(child, 100003);
  ASSERT_EQ(child->instancesWithChildren.Count(), 1);
  EXPECT_DEATH(
      {
        child->parent = base;
        child->RemoveInstance(inst);
      },
      "invariant broken: an object's instance is in the family list of each of its ancestors");
  EXPECT_DEATH(
      {
        room_->instanceCount = 2;
        Instance_RoomTakeOutInstance(room_.get(), inst);
      },
      "invariant broken: a room list's count follows its links");

  // Unbent, the same removals pass every check.
  child->RemoveInstance(inst);
  EXPECT_EQ(base->instancesWithChildren.Count(), 0);
  Instance_RoomTakeOutInstance(room_.get(), inst);
  EXPECT_EQ(room_->instanceCount, 0);
  EXPECT_EQ(room_->firstActive, nullptr);
}

// A queued instance whose neighbours no longer link back to it, or a link that looks linked while
// it names no queue, stops at the next unlink or queueing, before the queue walks a freed
// instance's links.
TEST_F(InstanceListInvariants, ABentCollisionQueueLinkStopsTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  ObjectAsset* wall = AddObject(0, "wall");
  wall->flags |= OBJECT_COLLIDES;  // only a colliding object's instances are queued for checks
  CInstance* inst = AddInstance(wall, 100004);
  CInstance* other = AddInstance(wall, 100005);
  Instance_QueueCollisionCheck(inst);
  Instance_RemoveFromCollision(other);
  ASSERT_TRUE(inst->collisionLink.Linked());
  ASSERT_FALSE(other->collisionLink.Linked());
  EXPECT_DEATH(
      {
        inst->collisionLink.prev = &inst->collisionLink;
        Instance_RemoveFromCollision(inst);
      },
      "invariant broken: a queued instance's neighbours link back to it");
  EXPECT_DEATH(
      {
        other->collisionLink.next = &inst->collisionLink;  // linked, yet in no queue
        Instance_QueueCollisionCheck(other);
      },
      "invariant broken: an unlinked queue link points at itself");

  // Unbent, the same steps pass every check.
  Instance_QueueCollisionCheck(other);
  Instance_RemoveFromCollision(inst);
  Instance_RemoveFromCollision(other);
  EXPECT_FALSE(inst->collisionLink.Linked());
  EXPECT_FALSE(other->collisionLink.Linked());
}

// A list whose links were bent stops at the next append or removal, before it frees a node one
// end still reaches or leaves a new one out of a walk from the head.
TEST(InstanceListLinks, BentLinksStopTheProgram) {
  if (!kInvariantsChecked) GTEST_SKIP() << "the internal checks are compiled out of this build type";
  // The list never reads an instance: distinct addresses stand for them.
  static char standIns[3];
  CInstance* const a = reinterpret_cast<CInstance*>(&standIns[0]);
  CInstance* const b = reinterpret_cast<CInstance*>(&standIns[1]);
  CInstance* const c = reinterpret_cast<CInstance*>(&standIns[2]);
  struct Case {
    const char* what;
    std::function<void(InstanceList&)> bend;  // on the list a, b, c
    std::function<void(InstanceList&)> act;
    const char* message;
  };
  const Case cases[] = {
      {"the tail points on past itself", [](InstanceList& l) { l.Head()->next->next->next = l.Head(); },
       [&](InstanceList& l) { l.Append(a); }, "an instance list's ends and count agree"},
      {"the last node points back past its neighbour",
       [](InstanceList& l) { l.Head()->next->next->prev = l.Head(); }, [&](InstanceList& l) { l.Remove(c); },
       "an instance list's links point both ways"},
      {"the head's successor skips a node", [](InstanceList& l) { l.Head()->next = l.Head()->next->next; },
       [&](InstanceList& l) { l.Remove(a); }, "an instance list's links point both ways"},
      {"a node behind the head", [](InstanceList& l) { l.Head()->prev = l.Head()->next; },
       [&](InstanceList& l) { l.Remove(a); }, "an instance list's links point both ways"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_DEATH(
        {
          InstanceList list;
          list.Append(a);
          list.Append(b);
          list.Append(c);
          k.bend(list);
          k.act(list);
        },
        std::string("invariant broken: ") + k.message);
  }
  // Unbent, the same steps pass every check.
  InstanceList list;
  for (CInstance* i : {a, b, c}) list.Append(i);
  EXPECT_TRUE(list.Remove(c));
  EXPECT_TRUE(list.Remove(a));
  list.Append(a);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.front(), b);
}

}  // namespace bw::instance_list_invariants_test
