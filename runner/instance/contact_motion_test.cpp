/*
 * Checks moving to contact, moving out of it, bouncing, snapping and heading for a point against
 * real placement tests in a small room. Each test places a mover and some obstacles, makes one
 * call and reads the position or the speed back. Object 1 is the mover, object 2 the solid wall
 * and object 3 an obstacle that only the all variants meet.
 */
#include <gtest/gtest.h>

#include "tests/fixtures/runner/instance/collision_world_test_support.h"
#include "runner/instance/contact_motion.h"
#include "runner/instance/instance_motion.h"

namespace bw::instance_test {
namespace {

// A solid wall piece is 10 × 10; the mover is 10 × 10 too.
class ContactMotion : public CollisionWorld {
 protected:
  void SetUp() override {
    CollisionWorld::SetUp();
    Obj(1);
    Obj(2, OBJECT_SOLID);
    Obj(3);  // not solid, but met by the "all" variants
  }
};

TEST_F(ContactMotion, MoveContactStopsBeforeTheWallOrAfterAThousandSteps) {
  CInstance* m = Add(0, 0, 1);
  Add(40, 0, 2);
  bw::Instance_MoveContact(m, 0, 0, false);
  EXPECT_FLOAT_EQ(m->x, 30) << "the next step would touch";
  // Moves to a row the wall at y = 0 does not reach, so only the step limit can end the run.
  bw::Instance_SetPosition(m, 0, 100);
  bw::Instance_MoveContact(m, 0, -1, false);
  EXPECT_NEAR(m->x, 1000, 1e-3) << "no limit given: at most 1000 unit steps";
  // From 35 the mover reaches 45 and overlaps the wall at 40.
  bw::Instance_SetPosition(m, 35, 0);
  bw::Instance_MoveContact(m, 180, 50, false);
  EXPECT_EQ(m->x, 35) << "starting in contact does not move";
  bw::Instance_SetPosition(m, 0, 0);
  bw::Instance_MoveContact(m, 0, 5, false);
  EXPECT_FLOAT_EQ(m->x, 5);
}

TEST_F(ContactMotion, MoveOutsideLeavesContactAndTheAllVariantSeesNonSolids) {
  CInstance* m = Add(35, 0, 1);
  Add(40, 0, 2);
  Add(200, 0, 3);
  bw::Instance_MoveOutside(m, 180, 0, false);
  EXPECT_FLOAT_EQ(m->x, 30);
  bw::Instance_MoveOutside(m, 180, 0, false);
  EXPECT_FLOAT_EQ(m->x, 30) << "starting free does not move";
  bw::Instance_SetPosition(m, 195, 0);
  bw::Instance_MoveOutside(m, 180, 0, false);
  EXPECT_EQ(m->x, 195) << "not solid: free for the solid variant";
  bw::Instance_MoveOutside(m, 180, 0, true);
  EXPECT_FLOAT_EQ(m->x, 190);
}

TEST_F(ContactMotion, SimpleBounceReversesTheBlockedComponents) {
  // A vertical wall to the right: only hspeed reverses.
  CInstance* m = Add(27, 50, 1);
  // Three pieces stacked from y = 40 to 70 cover the mover's side, so a step of 4 to x = 31 is
  // blocked while the vertical step stays free.
  Add(40, 40, 2);
  Add(40, 50, 2);
  Add(40, 60, 2);
  bw::Instance_SetHSpeed(m, 4);
  bw::Instance_SetVSpeed(m, 1);
  bw::Instance_MoveBounce(m, false, false);
  EXPECT_EQ(m->hspeed, -4);
  EXPECT_EQ(m->vspeed, 1);

  // A corner ahead: both single-axis moves are free, the diagonal is blocked.
  CInstance* c = Add(100, 100, 1);
  // The mover ends at 110 on both axes. A step of 5 on one axis still misses the piece at 114 on
  // the other, but both steps together reach 115 and overlap it.
  Add(114, 114, 2);
  bw::Instance_SetHSpeed(c, 5);
  bw::Instance_SetVSpeed(c, 5);
  bw::Instance_MoveBounce(c, false, false);
  EXPECT_EQ(c->hspeed, -5);
  EXPECT_EQ(c->vspeed, -5);
}

TEST_F(ContactMotion, AdvancedBounceWithNothingAroundKeepsTheDirection) {
  CInstance* m = Add(300, 300, 1);
  bw::Instance_SetDirection(m, 33);
  bw::Instance_SetSpeed(m, 4);
  bw::Instance_MoveBounce(m, true, false);
  // The exact 33 shows that the direction was not replaced by its rounded value 30.
  EXPECT_FLOAT_EQ(m->direction, 33);

  // A wall straight ahead turns it back.
  Add(305, 290, 2);
  Add(305, 300, 2);
  Add(305, 310, 2);
  // At 294 the mover ends at 304, just short of the wall at 305, so it starts free and the turn
  // comes from the probed angles alone.
  bw::Instance_SetPosition(m, 294, 300);
  m->xprevious = 294;
  bw::Instance_SetDirection(m, 0);
  bw::Instance_MoveBounce(m, true, false);
  EXPECT_GT(m->direction, 90);
  EXPECT_LT(m->direction, 270);
}

TEST_F(ContactMotion, SnapAndTowardsPoint) {
  CInstance* m = Add(25, 37, 1);
  bw::Instance_MoveSnap(m, 10, 0);
  // 25 / 10 is 2.5, which rounds to the even 2 and so gives 20, not 30.
  EXPECT_EQ(m->x, 20) << "ties to even";
  EXPECT_EQ(m->y, 37) << "a snap of 0 leaves the axis";
  bw::Instance_MoveSnap(m, 0, 5);
  EXPECT_EQ(m->x, 20);
  EXPECT_EQ(m->y, 35);
  // The target lies straight below, an offset of 0 and 100. That is direction 270, and with speed
  // 3 all of it goes into vspeed.
  bw::Instance_MoveTowardsPoint(m, 20, 135, 3);
  EXPECT_FLOAT_EQ(m->direction, 270);
  EXPECT_FLOAT_EQ(m->speed, 3);
  EXPECT_FLOAT_EQ(m->vspeed, 3);
}

}  // namespace
}  // namespace bw::instance_test
