#include <gtest/gtest.h>

#include "tests/fixtures/runner/instance/collision_world_test_support.h"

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
  m->MoveContact(0, 0, false);
  EXPECT_FLOAT_EQ(m->x, 30) << "the next step would touch";
  m->SetPosition(0, 100);
  m->MoveContact(0, -1, false);
  EXPECT_NEAR(m->x, 1000, 1e-3) << "no limit given: at most 1000 unit steps";
  m->SetPosition(35, 0);
  m->MoveContact(180, 50, false);
  EXPECT_EQ(m->x, 35) << "starting in contact does not move";
  m->SetPosition(0, 0);
  m->MoveContact(0, 5, false);
  EXPECT_FLOAT_EQ(m->x, 5);
}

TEST_F(ContactMotion, MoveOutsideLeavesContactAndTheAllVariantSeesNonSolids) {
  CInstance* m = Add(35, 0, 1);
  Add(40, 0, 2);
  Add(200, 0, 3);
  m->MoveOutside(180, 0, false);
  EXPECT_FLOAT_EQ(m->x, 30);
  m->MoveOutside(180, 0, false);
  EXPECT_FLOAT_EQ(m->x, 30) << "starting free does not move";
  m->SetPosition(195, 0);
  m->MoveOutside(180, 0, false);
  EXPECT_EQ(m->x, 195) << "not solid: free for the solid variant";
  m->MoveOutside(180, 0, true);
  EXPECT_FLOAT_EQ(m->x, 190);
}

TEST_F(ContactMotion, SimpleBounceReversesTheBlockedComponents) {
  // A vertical wall to the right: only hspeed reverses.
  CInstance* m = Add(27, 50, 1);
  Add(40, 40, 2);
  Add(40, 50, 2);
  Add(40, 60, 2);
  m->SetHSpeed(4);
  m->SetVSpeed(1);
  m->MoveBounce(false, false);
  EXPECT_EQ(m->hspeed, -4);
  EXPECT_EQ(m->vspeed, 1);

  // A corner ahead: both single-axis moves are free, the diagonal is blocked.
  CInstance* c = Add(100, 100, 1);
  Add(114, 114, 2);
  c->SetHSpeed(5);
  c->SetVSpeed(5);
  c->MoveBounce(false, false);
  EXPECT_EQ(c->hspeed, -5);
  EXPECT_EQ(c->vspeed, -5);
}

TEST_F(ContactMotion, AdvancedBounceWithNothingAroundKeepsTheDirection) {
  CInstance* m = Add(300, 300, 1);
  m->SetDirection(33);
  m->SetSpeed(4);
  m->MoveBounce(true, false);
  EXPECT_FLOAT_EQ(m->direction, 33);

  // A wall straight ahead turns it back.
  Add(305, 290, 2);
  Add(305, 300, 2);
  Add(305, 310, 2);
  m->SetPosition(294, 300);
  m->xprevious = 294;
  m->SetDirection(0);
  m->MoveBounce(true, false);
  EXPECT_GT(m->direction, 90);
  EXPECT_LT(m->direction, 270);
}

TEST_F(ContactMotion, SnapAndTowardsPoint) {
  CInstance* m = Add(25, 37, 1);
  m->MoveSnap(10, 0);
  EXPECT_EQ(m->x, 20) << "ties to even";
  EXPECT_EQ(m->y, 37) << "a snap of 0 leaves the axis";
  m->MoveSnap(0, 5);
  EXPECT_EQ(m->x, 20);
  EXPECT_EQ(m->y, 35);
  m->MoveTowardsPoint(20, 135, 3);
  EXPECT_FLOAT_EQ(m->direction, 270);
  EXPECT_FLOAT_EQ(m->speed, 3);
  EXPECT_FLOAT_EQ(m->vspeed, 3);
}

}  // namespace
}  // namespace bw::instance_test
