/*
 * Exercises instances from construction to deletion: defaults, object types, activation, copying,
 * physics bodies and skeleton states. Changes of object and of activation work in two steps: the
 * call sets flags and enters the instance in g_pendingLists, and a later commit carries the change
 * through. Tests therefore check the flags and the pending lists separately, and clear the lists
 * midway to tell one call's effect from the last. The phase counter, drawing depth and game speed
 * are shared globals too, so some tests set them before the code that reads them and put them back
 * afterwards.
 */
#include "runner/instance/instance_ties.h"
#include "runner/base/instance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixtures/runner/instance/instance_test_fixture.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/object_types.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/physics_world.h"
#include "runner/instance/collision_trees.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/base/frame_clock.h"
#include "runner/base/frame_timing.h"
#include "runner/sprite/skeleton_kit.h"
#include "runner/sprite/skeleton_state.h"
#include "tests/fixtures/runner/sprite/skeleton_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/base/draw_depth.h"
#include "runner/sprite/instance_sprite_skeleton.h"

namespace bw::instance_test {

using InstanceRecord = InstanceTest;

TEST_F(InstanceRecord, NewInstanceHasConstructionDefaults) {
  // Set before the instance is made, because construction copies the counter into creationStamp.
  g_phaseCounter = 42;
  CInstance* inst = Make(3, 4);
  EXPECT_EQ(inst->objectKind, 1);
  EXPECT_EQ(inst->creationStamp, 42);
  EXPECT_EQ(inst->id, 100001);
  // The whole flag word is compared, so an additional flag set by construction would fail here.
  EXPECT_EQ(inst->instanceFlags, INSTANCE_DRAWN_BY_SEQUENCE);
  EXPECT_EQ(inst->xscale, 1.0f);
  EXPECT_EQ(inst->yscale, 1.0f);
  EXPECT_EQ(inst->alpha, 1.0f);
  EXPECT_EQ(inst->blend, 0xFFFFFFu);
  EXPECT_EQ(inst->imageSpeed, 1.0f);
  EXPECT_EQ(inst->gravityDirection, 270.0f);
  EXPECT_EQ(inst->xstart, 3.0f);
  EXPECT_EQ(inst->yprevious, 4.0f);
  EXPECT_EQ(inst->layer, -1);
  EXPECT_EQ(inst->skeletonFrameCount, -1.0f);
  EXPECT_EQ(inst->collisionStamp, -1);
  EXPECT_EQ(inst->deferredDestroyFrame, -1);
  EXPECT_FALSE(inst->collisionLink.Linked());
  for (int i = 0; i < kAlarmCount; ++i) EXPECT_EQ(inst->GetAlarm(i), -1);
  ASSERT_NE(inst->prototype, nullptr);
  EXPECT_STREQ(inst->prototype->className, "[[Instance]]");
  // The prototype is shared: a second instance gets the same pointer, not a copy.
  EXPECT_EQ(Make(0, 0, -1, 100002)->prototype, inst->prototype);
  EXPECT_GE(inst->gcSlot, 0);
}

TEST_F(InstanceRecord, ObjectIndexAppliesObjectDefaults) {
  ObjectAsset* o = Object(5, OBJECT_SOLID | OBJECT_VISIBLE | OBJECT_PERSISTENT | OBJECT_MANAGED, 7);
  o->depth = -20;
  o->maskIndex = 9;
  Sprite(7, 16, 16, 4);
  CInstance* inst = Make(0, 0, 5);
  EXPECT_EQ(inst->object, o);
  EXPECT_EQ(inst->objectIndex, 5);
  EXPECT_EQ(inst->spriteIndex, 7);
  EXPECT_EQ(inst->maskIndex, 9);
  EXPECT_EQ(inst->depth, -20.0f);
  // The first four mirror the object's own flags. The dirty box has no counterpart there and comes
  // from taking on the object.
  for (uint32_t f : {INSTANCE_SOLID, INSTANCE_VISIBLE, INSTANCE_PERSISTENT, INSTANCE_MANAGED,
                     INSTANCE_BBOX_DIRTY})
    EXPECT_TRUE(inst->HasFlag(f)) << std::hex << f;
  ASSERT_EQ(o->instances.size(), 1u);
  EXPECT_EQ(o->instances.front(), inst);

  // An index naming no object leaves the instance without one; -1 is kept as 0.
  Instance_SetObjectIndex(inst, -1, true);
  EXPECT_EQ(inst->object, nullptr);
  EXPECT_EQ(inst->objectIndex, 0);
  EXPECT_TRUE(o->instances.empty());
  Instance_SetObjectIndex(inst, 77, true);
  EXPECT_EQ(inst->objectIndex, 77);
  EXPECT_EQ(inst->object, nullptr);
}

// Valid indices run from 0 to 11. Writes to 12 and -1 are dropped, and reading them gives -1, the
// same as an alarm that was never set.
TEST_F(InstanceRecord, AlarmsOutsideTheTwelveAreIgnored) {
  CInstance* inst = Make(0, 0);
  inst->SetAlarm(11, 30);
  inst->SetAlarm(12, 5);
  inst->SetAlarm(-1, 5);
  EXPECT_EQ(inst->GetAlarm(11), 30);
  EXPECT_EQ(inst->GetAlarm(12), -1);
  EXPECT_EQ(inst->GetAlarm(-1), -1);
}

TEST_F(InstanceRecord, PlainDrawFlagNeedsExactIdentityTransform) {
  CInstance* inst = Make(0, 0);
  inst->UpdatePlainDrawFlag();
  EXPECT_TRUE(inst->HasFlag(INSTANCE_PLAIN_DRAW));
  // The comparison has no tolerance, so an alpha just below 1 already rules out plain drawing.
  inst->alpha = 0.999f;
  inst->UpdatePlainDrawFlag();
  EXPECT_FALSE(inst->HasFlag(INSTANCE_PLAIN_DRAW));
  // Alpha goes back to 1 so that only the blend colour can clear the flag next.
  inst->alpha = 1;
  inst->blend = 0xFFFFFE;
  inst->UpdatePlainDrawFlag();
  EXPECT_FALSE(inst->HasFlag(INSTANCE_PLAIN_DRAW));
}

TEST_F(InstanceRecord, ChangeObjectLeavesCollisionUnlessSolidOrKept) {
  Object(1, OBJECT_SOLID);
  ObjectAsset* plain = Object(2, 0);
  ObjectAsset* collides = Object(3, OBJECT_COLLIDES_EVENTS);
  ObjectAsset* first = Object(4, OBJECT_SOLID);
  CInstance* inst = Make(0, 0, 4);
  ASSERT_TRUE(inst->bboxLink.Linked());

  // Object 2 is neither solid nor marked as colliding, so the instance leaves the collision
  // structures.
  Instance_ChangeObject(inst, 2);
  EXPECT_FALSE(inst->bboxLink.Linked());
  EXPECT_FALSE(inst->HasFlag(INSTANCE_SOLID));
  EXPECT_TRUE(inst->HasFlag(INSTANCE_OBJECT_CHANGED));
  EXPECT_EQ(inst->object, plain);
  EXPECT_EQ(inst->preChangeObject, first);
  // The object lists change only when the change is committed.
  EXPECT_EQ(first->instances.size(), 1u);
  EXPECT_TRUE(plain->instances.empty());

  Instance_ChangeObject(inst, 1);
  EXPECT_TRUE(inst->HasFlag(INSTANCE_SOLID));
  EXPECT_TRUE(inst->bboxLink.Linked());
  // Still object 4, not 2. Until the commit, the instance sits in the list of the object it had
  // before the first change, so that is the one to remember.
  EXPECT_EQ(inst->preChangeObject, first);
  // A second change before the commit adds no second entry.
  EXPECT_EQ(g_pendingLists.changed.size(), 1u);

  // Object 3 is not solid, but its OBJECT_COLLIDES_EVENTS flag is enough to keep the link.
  Instance_ChangeObject(inst, 3);
  EXPECT_TRUE(inst->bboxLink.Linked()) << "objects that collide keep their instances queued";
  // The commit moves the instance straight from object 4's list to object 3's; objects 2 and 1
  // were only passed through.
  Instance_CommitObjectChange(inst);
  EXPECT_TRUE(first->instances.empty());
  ASSERT_EQ(collides->instances.size(), 1u);
  // Null again means no change is waiting, so the next change can record its own starting object.
  EXPECT_EQ(inst->preChangeObject, nullptr);

  // With every object switched into collision checking, nothing leaves.
  Collision_AllObjectsSwitch = true;
  Instance_ChangeObject(inst, 1);
  // This same switch to object 2 removed the link at the start of the test.
  Instance_ChangeObject(inst, 2);
  EXPECT_TRUE(inst->bboxLink.Linked());
}

TEST_F(InstanceRecord, ActivationFeedsTheChangeListOnce) {
  CInstance* inst = Make(0, 0);
  Instance_Deactivate(inst);
  // The repeated call finds the flag already set and must not enter the instance twice.
  Instance_Deactivate(inst);
  EXPECT_TRUE(inst->HasFlag(INSTANCE_DEACTIVATED));
  EXPECT_EQ(g_pendingLists.activation.size(), 1u);
  // Deactivating marks entry 0 and activating marks entry 1, as the check further down shows.
  EXPECT_TRUE(g_pendingLists.roomListsDirty[0]);

  // Activating an instance whose deactivation was never committed needs no list entry.
  g_pendingLists = Instance_PendingLists{};
  // Clearing the lists left the instance's flags alone, so it is still deactivated at this point,
  // but without the committed flag.
  Instance_Activate(inst);
  EXPECT_FALSE(inst->HasFlag(INSTANCE_DEACTIVATED));
  EXPECT_TRUE(g_pendingLists.activation.empty());
  EXPECT_TRUE(g_pendingLists.roomListsDirty[1]);

  // Setting the flag by hand imitates a deactivation that was carried through, which activation
  // then has to undo by way of the list.
  inst->instanceFlags |= INSTANCE_DEACTIVATED_COMMITTED;
  Instance_Activate(inst);
  EXPECT_EQ(g_pendingLists.activation.size(), 1u);

  g_pendingLists = Instance_PendingLists{};
  // Unlike Instance_Deactivate, this sets the flag without entering the instance in the activation
  // list.
  Instance_SetDeactivated(inst, true);
  Instance_SetDeactivated(inst, true);
  EXPECT_TRUE(g_pendingLists.activation.empty());
  EXPECT_TRUE(inst->HasFlag(INSTANCE_DEACTIVATED));

  // Destruction takes the instance off the pending lists.
  Instance_Deactivate(inst);
  inst->instanceFlags &= ~INSTANCE_DEACTIVATED_COMMITTED;
  Instance_Deactivate(inst);
  Forget(inst);
  delete inst;
  // An entry left behind would point at the deleted instance.
  EXPECT_TRUE(g_pendingLists.activation.empty());
}

TEST_F(InstanceRecord, CopyFromClampsPathPositionAndKeepsPathStart) {
  ObjectAsset* o = Object(6, OBJECT_VISIBLE, 1);
  Sprite(1, 8, 8);
  CInstance* src = Make(10, 20, 6, 100010);
  src->SetAlarm(3, 7);
  src->speed = 2;
  src->layer = 12;
  src->SetPathIndex(4);
  src->pathTimeline->pathPosition = 1.5f;  // only reachable by writing the record directly
  src->SetPathXStart(99);
  src->SetTimelineSpeed(3);
  src->GetOwnSlot(100000)->real = 8.5;
  src->GetOwnSlot(100000)->kind = KIND_REAL;

  // Its own path start and an extra member let the test tell what the copy replaces from what it
  // keeps.
  CInstance* dst = Make(0, 0, -1, 100011);
  dst->SetPathXStart(5);
  RValue* stale = dst->GetOwnSlot(100009);  // released by the copy, not leaked
  stale->flags = 0;
  RValue_InitString(stale, "stale");
  Instance_CopyFrom(dst, src, true);
  // The copy takes over the id as well, so both instances now carry 100010.
  EXPECT_EQ(dst->id, 100010);
  EXPECT_EQ(dst->x, 10.0f);
  EXPECT_EQ(dst->speed, 2.0f);
  EXPECT_EQ(dst->GetAlarm(3), 7);
  EXPECT_EQ(dst->layer, 12);
  EXPECT_EQ(dst->object, o);
  // The last argument being true made the copy join the object's list beside the source.
  EXPECT_EQ(o->instances.size(), 2u);
  EXPECT_EQ(dst->instanceFlags, src->instanceFlags);
  EXPECT_EQ(dst->pathTimeline->pathIndex, 4);
  // The source's 1.5 is limited to 1 on the way.
  EXPECT_EQ(dst->pathTimeline->pathPosition, 1.0f);
  // The destination keeps its own 5; the source's 99 is not taken over.
  EXPECT_EQ(dst->pathTimeline->pathXStart, 5.0f);
  EXPECT_EQ(dst->pathTimeline->timelineSpeed, 3.0f);
  RValue* member = dst->FindMapSlot(100000);
  ASSERT_NE(member, nullptr);
  // The members live in a map of the destination's own, so later writes to one instance do not
  // show in the other.
  EXPECT_NE(member, src->FindMapSlot(100000));
  EXPECT_EQ(member->real, 8.5);
  // The old members are replaced, not merged with the source's.
  EXPECT_EQ(dst->FindMapSlot(100009), nullptr);
}

TEST_F(InstanceRecord, DepthOrDefaultFallsBackToDrawingDepth) {
  CInstance* inst = Make(0, 0);
  inst->depth = 5;
  Draw_SetDepth(-3);
  EXPECT_EQ(CInstance::GetDepthOrDefault(inst), 5.0f);
  // A plain object is not a CInstance and has no depth to read, so the current drawing depth is
  // returned.
  VxObjectBase plain(0, KIND_UNSET);
  EXPECT_EQ(CInstance::GetDepthOrDefault(&plain), -3.0f);
  Draw_SetDepth(0);
}

TEST_F(InstanceRecord, PhysicsBodyFollowsShapeData) {
  PhysicsWorld world(0.5f, 60);
  CRoom room;
  room.physicsWorld = &world;
  Sprite(1, 8, 8);
  ObjectAsset* o = Object(8, 0, 1);
  o->usesPhysics = true;
  o->physics.shape = 1;
  // The numbers are x and y pairs, which makes a triangle of three corners.
  o->physics.points = {0, 0, 4, 0, 4, 2};
  o->physics.density = 0.7f;
  o->physics.kinematic = true;
  CInstance* inst = Make(0, 0, 8);
  // A negative scale on one axis mirrors the triangle and turns its corner order around.
  inst->xscale = -1;
  Instance_CreatePhysicsBody(inst, &room);
  ASSERT_NE(inst->physicsBody, nullptr);
  // Mirrored scale reverses the winding, so the polygon is still accepted.
  const b2Fixture* f = inst->physicsBody->body->GetFixtureList();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->GetShape()->GetType(), b2Shape::e_polygon);
  EXPECT_EQ(static_cast<const b2PolygonShape*>(f->GetShape())->m_count, 3);
  EXPECT_EQ(f->GetDensity(), 0.7f);
  EXPECT_EQ(inst->physicsBody->body->GetType(), b2_dynamicBody);  // density wins over kinematic
  EXPECT_EQ(world.world->GetBodyCount(), 1);

  o->physics.shape = 0;
  // For a circle the values are the centre (1, 2) and the radius 3, with the fourth number unused
  // in the results below.
  o->physics.points = {1, 2, 3, 0};
  inst->xscale = 2;
  inst->yscale = 2;
  Instance_RecreatePhysicsBody(inst, &room);
  EXPECT_EQ(world.world->GetBodyCount(), 1);  // the old body went
  f = inst->physicsBody->body->GetFixtureList();
  ASSERT_EQ(f->GetShape()->GetType(), b2Shape::e_circle);
  // The radius 3 at scale 2 is 6, and the world's factor of 0.5 brings it back to 3.
  EXPECT_EQ(f->GetShape()->m_radius, 3.0f);
  // The offset is the centre times the scale, negated: -(1 * 2) = -2 and -(2 * 2) = -4. The
  // world's factor is not applied to it. With the instance at 0, the body lands at (0 + 2) * 0.5 =
  // 1 and (0 + 4) * 0.5 = 2.
  EXPECT_EQ(inst->physicsBody->offsetX, -2.0f);
  EXPECT_EQ(inst->physicsBody->offsetY, -4.0f);
  // Origin mode: the body origin sits at the instance position minus the offset.
  EXPECT_FLOAT_EQ(inst->physicsBody->body->GetPosition().x, 1.0f);
  EXPECT_FLOAT_EQ(inst->physicsBody->body->GetPosition().y, 2.0f);

  struct Case {
    std::vector<float> points;
    float yscale;
    const char* error;
  };
  // The first case has too few values for a circle. The second has enough, but xscale is still 2
  // from above while yscale is 1.
  const Case cases[] = {
      {{1, 2}, 2, "Corrupt shape data for oThing\n"},
      {{1, 2, 3, 0}, 1,
       "Image scale for physics object using circle collision should not vary across axes: "
       "oThing\n"},
  };
  for (const Case& c : cases) {
    o->physics.points = c.points;
    inst->yscale = c.yscale;
    // The old body has to go first, or the null check at the end of the loop would say nothing
    // about the failed creation.
    Instance_PhysicsBodyRelease(inst);
    std::string text = ReportedError([&] { Instance_CreatePhysicsBody(inst, &room); });
    if (text != "<reported>") {
      EXPECT_EQ(text, c.error);
    }
    EXPECT_NE(text, "<none>");
    EXPECT_EQ(inst->physicsBody, nullptr);
  }

  // An empty point list prints one console line and leaves the instance without a body.
  EXPECT_EQ(ConsoleLinesDuring([&] {
    o->physics.points.clear();
    Instance_CreatePhysicsBody(inst, &room);
  }), 1);
  EXPECT_EQ(inst->physicsBody, nullptr);
}

TEST_F(InstanceRecord, IdMapDeleteAllDeletesRegisteredInstances) {
  ObjectAsset* o = Object(2);
  // Both are made with plain new and passed to no other owner here, because
  // InstanceIdMap_DeleteAll is what deletes them.
  auto* a = new CInstance(0, 0, 100100, 2, true);
  auto* b = new CInstance(0, 0, 100101, 2, true);
  Base_InstanceIdMapAdd(a->id, a);
  Base_InstanceIdMapAdd(b->id, b);
  EXPECT_EQ(o->instances.size(), 2u);
  InstanceIdMap_DeleteAll();
  EXPECT_EQ(Base_InstanceIdMapFind(100100), nullptr);
  // The deletion also took both instances out of their object's list, which would otherwise hold
  // dangling pointers.
  EXPECT_TRUE(o->instances.empty());
}

}  // namespace bw::instance_test

namespace bw::instance_test {

TEST_F(InstanceRecord, SkeletonStatesFollowSpriteAndMask) {
  // The skeleton shows no bounding box, so its bounds are empty.
  std::string json = skeleton_test::kJson;
  // The erased text is exactly 21 characters long, so the JSON around it stays well formed.
  json.erase(json.find(", \"attachment\": \"hit\""), 21);
  std::unique_ptr<SkeletonSpriteData> owned = skeleton_test::Load(-1, json);
  ASSERT_TRUE(owned->IsValid()) << owned->GetError();
  SkeletonSpriteData* bones = owned.get();
  CSprite* skeletal = Sprite(1, 8, 8, 1, 0, 0, 3);
  skeletal->kind = 2;
  // The sprite receives the raw pointer and the unique_ptr lets go of it; bones remains for the
  // comparison below.
  skeletal->skeleton = owned.release();
  skeletal->speedType = 1;
  Sprite(2, 8, 8);
  CInstance* inst = Make(5, 6);
  Base_FrameSetSpeed(10);

  Instance_SetSpriteIndex(inst, 1);
  SkeletonState* sk = inst->spriteSkeleton;
  ASSERT_NE(sk, nullptr);
  EXPECT_EQ(sk->spriteData, bones);
  EXPECT_TRUE(Sprite_InstanceHasSkeletonCollision(inst));
  EXPECT_EQ(Instance_GetCollisionSkeleton(inst), sk);

  // image_index is rescaled when the animation's length changes under it: "walk" lasts one
  // second (10 frames at 10 per second), then the game speed doubles it to 20.
  inst->imageIndex = 4;
  EXPECT_EQ(Sprite_InstanceGetImageIndex(inst), 4.0f);
  EXPECT_EQ(Sprite_InstanceGetImageNumber(inst), 10.0f);
  Base_FrameSetSpeed(20);
  sk->frame = 1;
  // The index keeps its relative place in the animation: 4 * 20 / 10 = 8. The state's own frame is
  // scaled by the same factor, from 1 to 2.
  EXPECT_EQ(Sprite_InstanceGetImageIndex(inst), 8.0f);
  EXPECT_EQ(sk->frame, 2.0f);
  FrameClock::Reset();

  // A skeleton without bounds leaves a point box and no tree update.
  inst->instanceFlags |= INSTANCE_PRECISE_MASK;
  EXPECT_FALSE(Instance_ComputeBoundingBox(inst, true));
  // The box collapses to the instance's position (5, 6).
  EXPECT_EQ(inst->bboxLeft, 5.0f);
  EXPECT_EQ(inst->bboxBottom, 6.0f);
  EXPECT_FALSE(inst->HasFlag(INSTANCE_PRECISE_MASK));
  EXPECT_FALSE(inst->HasFlag(INSTANCE_IN_COLLISION_TREE));

  // A mask whose collision kind is skeleton gets its own state; another mask drops it.
  Instance_SetSpriteIndex(inst, 2);
  // Sprite 2 has no skeleton, so the state made for sprite 1 is dropped.
  EXPECT_EQ(inst->spriteSkeleton, nullptr);
  Instance_SetMaskIndex(inst, 1);
  SkeletonState* mask = Instance_GetMaskSkeleton(inst);
  ASSERT_NE(mask, nullptr);
  // With no skeleton on the sprite, the mask's state serves for collisions.
  EXPECT_EQ(Instance_GetCollisionSkeleton(inst), mask);
  Instance_SetMaskIndex(inst, 2);
  EXPECT_EQ(Instance_GetMaskSkeleton(inst), nullptr);
  EXPECT_FALSE(Sprite_InstanceHasSkeletonCollision(inst));
}

TEST_F(InstanceRecord, SkeletonStatesOfReplacedSkeletonDataAreDropped) {
  CSprite* skeletal = Sprite(1, 8, 8, 1, 0, 0, 3);
  skeletal->kind = 2;
  skeletal->skeleton = skeleton_test::Load(-1, skeleton_test::kJson).release();
  CInstance* inst = Make(5, 6);
  Instance_SetSpriteIndex(inst, 1);
  ASSERT_NE(inst->spriteSkeleton, nullptr);

  // The sprite takes new data, as a replace does, and the old data is freed.
  std::unique_ptr<SkeletonSpriteData> old(skeletal->skeleton);
  skeletal->skeleton = skeleton_test::Load(-1, skeleton_test::kJson).release();
  // From here the old state's data pointer dangles, so the calls below have to tell that it is
  // stale without reading through it.
  old.reset();
  // The stale state goes unread; the next request makes one from the new data.
  EXPECT_FALSE(Sprite_InstanceHasSkeletonCollision(inst));
  // Merely asking about collision dropped the stale state; it did not build a new one.
  EXPECT_EQ(inst->spriteSkeleton, nullptr);
  SkeletonState* fresh = Sprite_InstanceGetSkeletonInstance(inst);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->spriteData, skeletal->skeleton);
  EXPECT_TRUE(Sprite_InstanceHasSkeletonCollision(inst));
  EXPECT_EQ(Instance_GetCollisionSkeleton(inst), fresh);
  Sprite_InstanceGetImageIndex(inst);
  // The state matches the sprite's current data, so reading the image index must neither drop nor
  // rebuild it.
  EXPECT_EQ(inst->spriteSkeleton, fresh);
}

}  // namespace bw::instance_test
