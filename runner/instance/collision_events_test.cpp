/*
 * Runs the collision event pass over small hand-built worlds and checks which events it performs,
 * for which side and how often. A test makes objects, gives them events, places instances and only
 * then builds the lists and trees, since the pass finds partners through those. Performed events
 * pile up in the fixture's records, which Hits counts by direction. The pass works on process-wide
 * state (trees, check queue, sprite table, mode flags), so the fixture resets what it touches
 * before and after a test.
 */
#include "runner/instance/collision_events.h"

#include <gtest/gtest.h>

#include "runner/instance/collision_trees.h"
#include "runner/instance/instance_bbox.h"
#include "runner/instance/instance_motion.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/base/profiler.h"
#include "runner/value/memory/rollback_running.h"
#include "runner/base/frame_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/instance/instance_ties.h"

namespace bw::event_test {
namespace {

// The event type that the pass performs. The event's number is the object index of the other
// instance, so AddEvent(a, kCollision, 2) reacts to instances of object 2.
constexpr int32_t kCollision = 4;

class CollisionPass : public EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    Sprite_TableClear();
    CollisionTrees_Reset();
    g_integerCollisionMode = false;
    sprite_.width = sprite_.height = 10;
    sprite_.frameCount = 1;
    sprite_.bbox[0] = sprite_.bbox[1] = 0;
    // With edges 0 to 9, instances at 0 and 5 have boxes 0 to 9 and 5 to 14 and overlap, while
    // boxes starting at 20 and 30 do not.
    sprite_.bbox[2] = sprite_.bbox[3] = 9;
    Sprite_TablePut(1, &sprite_);
  }
  void TearDown() override {
    // Instances are taken out of collision first, while the trees and the sprite table still stand
    // and before the base fixture ends.
    for (CInstance* inst : instances_) Instance_RemoveFromCollision(inst);
    CollisionTrees_Reset();
    Sprite_TableClear();
    g_integerCollisionMode = false;
    EventWorld::TearDown();
  }
  ObjectAsset* Obj(int32_t index, uint32_t flags = 0) {
    ObjectAsset* o = AddObject(index);
    o->flags = OBJECT_MAY_ENTER_TREES | flags;
    o->spriteIndex = 1;
    return o;
  }
  // Lists built (which flags the colliding objects), trees rebuilt as at room start.
  void Start() {
    BuildLists();
    CollisionTrees_Rebuild(true);
  }
  // Counts one direction only: self running its event against other. Records are kept between
  // passes, so the count is a running total until a test clears them.
  int Hits(CInstance* self, CInstance* other) {
    int n = 0;
    for (const EventRecord& r : Records())
      n += r.self == self && r.other == other && r.context.type == kCollision;
    return n;
  }
  CSprite sprite_;
};

// Both instances are examined, yet the pair is recorded once: the first one examined is stamped
// with the pass number, and the second one's search skips partners carrying that stamp.
TEST_F(CollisionPass, EachOverlappingPairRunsBothEventsOnceFirstInstanceFirst) {
  ObjectAsset* a = Obj(1);
  ObjectAsset* b = Obj(2);
  AddEvent(a, kCollision, 2);
  AddEvent(b, kCollision, 1);
  CInstance* ia = AddInstance(a, 0, 0);
  CInstance* ib = AddInstance(b, 5, 5);
  Start();
  Collision_ProcessEvents();
  ASSERT_EQ(Records().size(), 2u);
  // The pair's first instance is the one examined first: the head of the check queue.
  CInstance* first = Records()[0].self;
  CInstance* second = first == ia ? ib : ia;
  EXPECT_EQ(Records()[0].other, second);
  EXPECT_EQ(Records()[1].self, second);
  EXPECT_EQ(Records()[1].other, first);
  EXPECT_EQ(Records()[0].context.number, second->objectIndex);

  // Standing still, they keep touching: the pair fires again every frame.
  for (int frame = 0; frame < 3; ++frame) Collision_ProcessEvents();
  // One pass plus three more gives 4. The pair survives because dispatching it queues its second
  // instance again, and that instance finds the first in the next pass.
  EXPECT_EQ(Hits(ia, ib), 4);
  EXPECT_EQ(Hits(ib, ia), 4);
}

// An event on either side is enough for the pair to be recorded and dispatched; the side without
// one leaves no record.
TEST_F(CollisionPass, OnlyTheSideWithTheEventRunsIt) {
  ObjectAsset* a = Obj(1);
  ObjectAsset* b = Obj(2);
  AddEvent(a, kCollision, 2);
  CInstance* ia = AddInstance(a, 0, 0);
  CInstance* ib = AddInstance(b, 5, 5);
  Start();
  Collision_ProcessEvents();
  EXPECT_EQ(Hits(ia, ib), 1);
  EXPECT_EQ(Hits(ib, ia), 0);
  ASSERT_EQ(Records().size(), 1u);
}

TEST_F(CollisionPass, SolidsAreMovedBackBeforeTheEventsAndAgainWhenStillTouching) {
  for (bool compat : {false, true}) {
    SCOPED_TRACE(compat);
    g_integerCollisionMode = compat;
    Records().clear();
    // The second round uses fresh object indexes, so its events and instances do not mix with
    // those of the first.
    ObjectAsset* a = Obj(compat ? 3 : 1);
    ObjectAsset* wall = Obj(compat ? 4 : 2, OBJECT_SOLID);
    AddEvent(a, kCollision, wall->index);
    CInstance* mover = AddInstance(a, 0, 0);
    CInstance* w = AddInstance(wall, 30, 0);
    Start();
    // Moving right at 2 per step from x = 20 into the wall at 30.
    mover->xprevious = 20;
    mover->yprevious = 0;
    bw::Instance_SetHSpeed(mover, 2);
    // Box 25 to 34 now meets the wall's 30 to 39. Moved back to 20 it ends at 29 and is clear; in
    // compatibility mode the speed takes it to 22, where 22 to 31 meets the wall again, so it
    // returns to 20.
    bw::Instance_SetPosition(mover, 25, 0);
    float seenX = -1;
    OnEvent() = [&](CInstance* self, CInstance*) { seenX = self->x; };
    Collision_ProcessEvents();
    // The handler refers to seenX, which ends with this round, so it must not outlive it.
    OnEvent() = nullptr;
    EXPECT_EQ(seenX, 20) << "back at the previous position when the event runs";
    EXPECT_EQ(mover->x, 20) << (compat ? "moved by its speed, still touching, moved back"
                                       : "stays at the previous position");
    EXPECT_EQ(w->x, 30);
    Instance_RemoveFromCollision(mover);
    Instance_RemoveFromCollision(w);
    // Deactivation keeps this round's instances out of the next one, even though Start rebuilds
    // the trees.
    mover->instanceFlags |= INSTANCE_DEACTIVATED;
    w->instanceFlags |= INSTANCE_DEACTIVATED;
  }
}

TEST_F(CollisionPass, DeactivatedAndOtherTreeInstancesTakePartInNoPair) {
  ObjectAsset* a = Obj(1);
  ObjectAsset* b = Obj(2);
  AddEvent(a, kCollision, 2);
  CInstance* ia = AddInstance(a, 0, 0);
  CInstance* asleep = AddInstance(b, 5, 5);
  CInstance* elsewhere = AddInstance(b, 5, 5);
  asleep->instanceFlags |= INSTANCE_DEACTIVATED;
  // Overlaps just as well, but is filed in another tree, and the pass searches only the examined
  // instance's own.
  elsewhere->instanceFlags |= INSTANCE_TREE_A;
  Start();
  Collision_ProcessEvents();
  EXPECT_EQ(Records().size(), 0u);

  // The same instance filed in the examined instance's tree collides.
  elsewhere->instanceFlags &= ~INSTANCE_TREE_A;
  // Clearing the flag does not move the instance between trees; the rebuild files it anew.
  CollisionTrees_Rebuild(true);
  Collision_ProcessEvents();
  EXPECT_EQ(Hits(ia, elsewhere), 1);
  EXPECT_EQ(Hits(ia, asleep), 0);
}

TEST_F(CollisionPass, StillInstancesLeaveTheQueueUnlessTheirPreciseMaskAnimates) {
  ObjectAsset* a = Obj(1);
  ObjectAsset* b = Obj(2);
  AddEvent(a, kCollision, 2);
  CInstance* ia = AddInstance(a, 0, 0);
  CInstance* ib = AddInstance(b, 100, 100);  // apart
  Start();
  Collision_ProcessEvents();
  // The pass empties the queue, and with no touching pair nothing is put back.
  EXPECT_EQ(Instance_CollisionQueueCheckHead(), nullptr);

  CSprite animated;
  animated.width = animated.height = 10;
  animated.bbox[2] = animated.bbox[3] = 9;
  // More than one frame is half of the condition for being carried over; the precise mask flag,
  // asserted below, is the other half.
  animated.frameCount = 3;
  animated.collisionKind = 1;
  Sprite_TablePut(2, &animated);
  Instance_SetSpriteIndex(ia, 2);
  Instance_ComputeBoundingBox(ia, true);
  ASSERT_TRUE(ia->HasFlag(INSTANCE_PRECISE_MASK));
  Instance_QueueCollisionCheck(ia);
  Collision_ProcessEvents();
  EXPECT_EQ(Instance_CollisionQueueCheckHead(), ia) << "examined again next frame";
  // Nothing queues the instance by hand this time: it is examined because the previous pass
  // carried it over.
  Collision_ProcessEvents();
  EXPECT_EQ(Instance_CollisionQueueCheckHead(), ia);
  (void)ib;
}

TEST_F(CollisionPass, EventsThatDestroyAPartnerDropItsLaterPairs) {
  ObjectAsset* a = Obj(1);
  ObjectAsset* b = Obj(2);
  AddEvent(a, kCollision, 2);
  AddEvent(b, kCollision, 1);
  CInstance* ia = AddInstance(a, 0, 0);
  CInstance* ib = AddInstance(b, 5, 5);
  Start();
  OnEvent() = [&](CInstance* self, CInstance* other) {
    (void)self;
    // Runs for both events of the pair, so each instance ends up marked by the other. The marks
    // are not looked at between the two events, which is why the total is 2.
    other->instanceFlags |= INSTANCE_DESTROYED;
  };
  Collision_ProcessEvents();
  OnEvent() = nullptr;
  // The first event destroyed the second instance; its own event still ran within the pair.
  EXPECT_EQ(Hits(ia, ib) + Hits(ib, ia), 2);
  Collision_ProcessEvents();
  EXPECT_EQ(Hits(ia, ib) + Hits(ib, ia), 2) << "destroyed instances are not examined again";
}

TEST_F(CollisionPass, TheFramesCollisionPhaseRunsThePassOutsidePhysicsRooms) {
  ObjectAsset* a = Obj(1);
  ObjectAsset* b = Obj(2);
  AddEvent(a, kCollision, 2);
  CInstance* ia = AddInstance(a, 0, 0);
  CInstance* ib = AddInstance(b, 5, 5);
  Start();
  // The phase returns without running the pass, so the check queue filled by Start is still there
  // for the second call.
  room_->physics = true;
  Instance_CollisionPhase();
  EXPECT_EQ(Hits(ia, ib), 0) << "a physics world reports contacts instead";
  room_->physics = false;
  Profiler::Init(nullptr, 0);
  // Must come before the phase, because the pass reads the profiler switch once at its start.
  Profiler::SetActive(true);
  Profiler::BeginFrame();
  Instance_CollisionPhase();
  Profiler::EndFrame();
  EXPECT_EQ(Hits(ia, ib), 1);
  EXPECT_EQ(Profiler::CallsOf(kProfileEngine, kEngineSectionHandleCollision), 1)
      << "the pass is timed while profiling";
  // An empty stack shows that the section the pass opened was closed again.
  EXPECT_TRUE(Profiler::Get().stack.empty());
  Profiler::Shutdown();
}

TEST_F(CollisionPass, ManagedPairsAreTestedDirectlyWhileRollbackRuns) {
  ObjectAsset* a = Obj(1, OBJECT_MANAGED);
  ObjectAsset* b = Obj(2);
  AddEvent(a, kCollision, 2);
  CInstance* ia = AddInstance(a, 0, 0);
  CInstance* ib = AddInstance(b, 5, 5);
  CInstance* far = AddInstance(b, 200, 200);
  BuildLists();
  Instance_CreateColPairs();  // a managed object asks for the pair set
  ASSERT_EQ(Instance_CollisionPairSetSize(), 1);
  RollbackGameRunning = true;
  CollisionTrees_BeginRollbackMode();
  EXPECT_FALSE(ia->HasFlag(INSTANCE_IN_COLLISION_TREE));
  Collision_ProcessEvents();
  // Both the flag and the tree mode are global and are put back before the checks, so that later
  // tests start in normal mode.
  RollbackGameRunning = false;
  CollisionTrees_EndRollbackMode();
  EXPECT_EQ(Hits(ia, ib), 1) << "found although it is in no tree";
  // The pair set holds pairs of objects, not instances: both instances of object 2 are tested
  // against the managed one, and only the one at 5,5 overlaps it.
  EXPECT_EQ(Hits(ia, far), 0);
}

}  // namespace
}  // namespace bw::event_test
