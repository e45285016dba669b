// The update phases the rooms put into the frame: the pre-step remembers positions, the motion
// step moves instances by their speeds, and the purge has a frame slot of its own beside the
// graphics' step before drawing.

#include <gtest/gtest.h>

#include "runner/base/instance.h"
#include "runner/instance/instance_lifecycle.h"
#include "runner/instance/instance_motion.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "runner/room/safe_point.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/room/room_frame_phases.h"
#include "runner/room/rooms.h"

namespace bw::room_frame_phases_test {

class RoomPhases : public event_test::EventWorld {
 protected:
  void SetUp() override {
    EventWorld::SetUp();
    AddObject(0);
  }
  void TearDown() override {
    Instance_RoomRemoveAllActiveInstances(room_.get());
    EventWorld::TearDown();
  }
};

TEST_F(RoomPhases, MotionMovesLiveInstancesBySpeedAndPreStepRemembersWhereTheyWere) {
  CInstance* a = Instance_RoomCreateInstance(room_.get(), 10, 20, 0);
  CInstance* b = Instance_RoomCreateInstance(room_.get(), 50, 20, 0);
  CInstance* gone = Instance_RoomCreateInstance(room_.get(), 90, 20, 0);
  for (CInstance* inst : {a, b, gone}) bw::Instance_SetHSpeed(inst, 4);
  bw::Instance_SetVSpeed(b, -2);
  gone->SetFlag(INSTANCE_DESTROYED, true);

  Room_StepMotion(room_.get());
  EXPECT_EQ(a->x, 14);
  EXPECT_EQ(b->x, 54);
  EXPECT_EQ(b->y, 18);
  EXPECT_EQ(gone->x, 90) << "a destroyed instance stays where it was";
  EXPECT_EQ(a->xprevious, 10) << "only the pre-step moves the previous position";

  Room_PreStep(room_.get());
  EXPECT_EQ(a->xprevious, 14);
  EXPECT_EQ(b->yprevious, 18);

  // A room with a physics world moves its instances through the world.
  room_->physics = true;
  Room_StepMotion(room_.get());
  EXPECT_EQ(a->x, 14);
  room_->physics = false;
}

// The frame's purge before drawing, and the safe point, whose last piece it is.
TEST_F(RoomPhases, TheSafePointAndTheFramesPurgeTakeTheDestroyedInstancesOut) {
  struct Case {
    const char* name;
    void (*purge)();
  };
  for (const Case& k : {Case{"the safe point", &Room_ProcessPendingLists}, Case{"the purge", &Room_PurgeDestroyed}}) {
    CInstance* a = Instance_RoomCreateInstance(room_.get(), 0, 0, 0);
    Instance_RoomCreateInstance(room_.get(), 0, 0, 0)->SetFlag(INSTANCE_DESTROYED, true);
    g_destroyedInstanceCount = 1;
    k.purge();
    EXPECT_EQ(room_->instanceCount, 1) << k.name;
    EXPECT_EQ(room_->firstActive, a) << k.name;
    Instance_RoomRemoveAllActiveInstances(room_.get());
  }
}

}  // namespace bw::room_frame_phases_test
