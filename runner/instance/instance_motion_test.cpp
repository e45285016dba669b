/*
 * Runs the motion setters, the step and the path functions on fixture-made instances and reads the
 * resulting fields back. The velocity tests rely on y growing downward, so direction 90 pairs with
 * a negative vspeed and 270 with a positive one. Some tests write a field directly to put the two
 * velocity forms out of step before the call under test. The path tests share a room, a 100-pixel
 * path and an event log, so a speed of 4 at scale 1 advances the path position by 0.04 per step.
 */
#include "runner/instance/instance_motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runner/base/instance.h"
#include "tests/fixtures/runner/instance/event_test_support.h"
#include "tests/fixtures/runner/instance/instance_test_fixture.h"
#include "runner/base/room.h"

namespace bw::instance_test {

using InstanceMotion = InstanceTest;

TEST_F(InstanceMotion, VelocityFormsStayConsistent) {
  struct Case {
    const char* what;
    float h, v;           // set first through Instance_SetHSpeed/SetVSpeed (NaN: skip)
    float dir, spd;       // then Instance_SetDirection/SetSpeed (NaN: skip)
    float wantH, wantV, wantSpeed, wantDir;
  };
  // NaN marks a skipped setter because 0 is a real input; it equals nothing, itself included, so
  // the loop has to test it with isnan.
  const float N = NAN;
  const Case cases[] = {
      {"3,4", 3, 4, N, N, 3, 4, 5, 306.869898f},
      {"up", N, N, 90, 2, 0, -2, 2, 90},
      {"left", N, N, 180, 3, -3, 0, 3, 180},
      {"negative direction wraps", N, N, -90, 1, 0, 1, 1, 270},
      {"direction past 360", N, N, 450, 1, 0, -1, 1, 90},
      {"straight down", 0, 5, N, N, 0, 5, 5, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CInstance* inst = Make(0, 0);
    if (!std::isnan(c.h)) bw::Instance_SetHSpeed(inst, c.h);
    if (!std::isnan(c.v)) bw::Instance_SetVSpeed(inst, c.v);
    if (!std::isnan(c.dir)) bw::Instance_SetDirection(inst, c.dir);
    if (!std::isnan(c.spd)) bw::Instance_SetSpeed(inst, c.spd);
    // Exact comparison holds only because near-whole results are snapped: in single precision
    // cos(90°) × 2 would otherwise leave a tiny nonzero hspeed.
    EXPECT_EQ(inst->hspeed, c.wantH);
    EXPECT_EQ(inst->vspeed, c.wantV);
    EXPECT_FLOAT_EQ(inst->speed, c.wantSpeed);
    EXPECT_NEAR(inst->direction, c.wantDir, 1e-3);
  }
}

// A zero vector has no angle, so recomputing direction from it would lose the 45; the setter has
// to leave direction alone when the speed becomes 0.
TEST_F(InstanceMotion, ZeroVelocityKeepsDirection) {
  CInstance* inst = Make(0, 0);
  bw::Instance_SetDirection(inst, 45);
  bw::Instance_SetHSpeed(inst, 0);
  inst->hspeed = 1;  // make the next setter see a change
  bw::Instance_SetHSpeed(inst, 0);
  EXPECT_EQ(inst->speed, 0.0f);
  EXPECT_EQ(inst->direction, 45.0f);
}

// 3 to the right plus 4 upward gives (3, -4), whose length is 5 and whose angle is atan(4/3),
// about 53.13 degrees.
TEST_F(InstanceMotion, AddMotionCombinesVectors) {
  CInstance* inst = Make(0, 0);
  bw::Instance_AddMotion(inst, 0, 3);
  bw::Instance_AddMotion(inst, 90, 4);
  EXPECT_FLOAT_EQ(inst->hspeed, 3);
  EXPECT_FLOAT_EQ(inst->vspeed, -4);
  EXPECT_FLOAT_EQ(inst->speed, 5);
  EXPECT_NEAR(inst->direction, 53.130102, 1e-3);
}

TEST_F(InstanceMotion, FrictionStopsWithoutReversing) {
  struct Case {
    float speed, friction, want;
  };
  // Friction works toward zero from either sign and is clamped there: 0.5 - 1 would give -0.5 and
  // reverse the motion, so 0 is wanted, while -3 becomes -2.
  const Case cases[] = {{0.5f, 1, 0}, {-0.5f, 1, 0}, {0, 1, 0}, {3, 1, 2}, {-3, 1, -2}};
  for (const Case& c : cases) {
    CInstance* inst = Make(0, 0);
    bw::Instance_SetDirection(inst, 0);
    // Writing the field directly leaves hspeed stale, so the hspeed check below also proves that
    // the friction step rebuilds the components.
    inst->speed = c.speed;
    inst->friction = c.friction;
    bw::Instance_ApplyFrictionAndGravity(inst);
    EXPECT_EQ(inst->speed, c.want) << c.speed;
    EXPECT_EQ(inst->hspeed, c.want) << c.speed;
  }
}

TEST_F(InstanceMotion, GravityAccumulatesAlongItsDirection) {
  CInstance* inst = Make(0, 0);
  inst->gravity = 0.5f;
  // Gravity is added before the position moves, so vspeed runs 0.5, 1.0, 1.5 and y already gains
  // 0.5 in the first step.
  for (int i = 0; i < 3; ++i) Instance_StepMotion(inst, 0);
  EXPECT_FLOAT_EQ(inst->vspeed, 1.5f);
  EXPECT_NEAR(inst->hspeed, 0, 1e-6);
  EXPECT_FLOAT_EQ(inst->y, 0.5f + 1.0f + 1.5f);
  EXPECT_NEAR(inst->direction, 270, 1e-3);
}

TEST_F(InstanceMotion, ImageTransformSettersMarkTheBox) {
  CInstance* inst = Make(0, 0);
  // The mark is cleared first, so that finding it set later can only come from a setter.
  inst->instanceFlags &= ~INSTANCE_BBOX_DIRTY;
  bw::Instance_SetImageXScale(inst, 1);  // unchanged: nothing
  EXPECT_FALSE(inst->HasFlag(INSTANCE_BBOX_DIRTY));
  bw::Instance_SetImageAngle(inst, 30);
  EXPECT_TRUE(inst->HasFlag(INSTANCE_BBOX_DIRTY));
  EXPECT_FALSE(inst->HasFlag(INSTANCE_PLAIN_DRAW));
  bw::Instance_SetImageAngle(inst, 0);
  EXPECT_TRUE(inst->HasFlag(INSTANCE_PLAIN_DRAW));

  std::string text = ReportedError([&] { bw::Instance_SetImageAngle(inst, NAN); });
  EXPECT_NE(text, "<none>");
  // The wording is compared only when the helper hands back a message; the bare "<reported>"
  // marker is accepted as proof of an error.
  if (text != "<reported>") {
    EXPECT_EQ(text, "Attempting to set image angle to NaN");
  }

  inst->instanceFlags &= ~INSTANCE_BBOX_DIRTY;
  bw::Instance_SetPosition(inst, inst->x, inst->y);
  EXPECT_FALSE(inst->HasFlag(INSTANCE_BBOX_DIRTY));
  bw::Instance_SetPosition(inst, 1, 0);
  EXPECT_TRUE(inst->HasFlag(INSTANCE_BBOX_DIRTY));
}

// A straight path from (0,0) to (100,0), full speed everywhere. Instances made without an
// object read as object 0, whose end-of-path event (7, 8) is recorded.
class InstancePath : public InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    Path(3, {{0, 0, 100}, {100, 0, 100}});
    event_test::Records().clear();
    endOfPath_ = event_test::RecordingEvent(0);
    (Object(0))->events.Insert(ObjectEventMap::Key(7, 8), endOfPath_.get());
    g_currentRoom = &room_;
  }
  void TearDown() override {
    // The room is a member of the fixture, so the global pointer must be dropped before the
    // fixture goes away.
    g_currentRoom = nullptr;
    InstanceTest::TearDown();
  }
  static int EndOfPathEvents() { return event_test::CountEvents(7, 8); }
  // Owns the event; the object's event map is given only the raw pointer, so this must live as
  // long as steps can fire it.
  std::unique_ptr<CEvent> endOfPath_;
  CRoom room_;
};

TEST_F(InstancePath, StepMovesAlongThePathWithZeroSpeed) {
  CInstance* inst = Make(10, 10);
  // A relative start shifts the path to begin at (10, 10), which is why x reaches 14 while the
  // velocity fields stay 0.
  bw::Instance_StartPath(inst, 3, 4, 1, 0, true, 0);
  Instance_StepMotion(inst, 0);
  EXPECT_FLOAT_EQ(inst->x, 14);
  EXPECT_FLOAT_EQ(inst->y, 10);
  EXPECT_EQ(inst->speed, 0.0f);
  EXPECT_EQ(inst->hspeed, 0.0f);
  EXPECT_EQ(inst->vspeed, 0.0f);
  EXPECT_EQ(inst->direction, 0.0f);
  EXPECT_FLOAT_EQ(inst->pathTimeline->pathPosition, 0.04f);
}

TEST_F(InstancePath, AbsoluteStartPlacesTheInstanceOnThePath) {
  CInstance* inst = Make(50, 50);
  // A negative speed begins at the far end, position 1, and a non-relative start puts the instance
  // there at once, at (100, 0).
  bw::Instance_StartPath(inst, 3, -2, 1, 0, false, 0);
  EXPECT_EQ(inst->x, 100.0f);
  EXPECT_EQ(inst->y, 0.0f);
  EXPECT_EQ(inst->pathTimeline->pathPosition, 1.0f);
  EXPECT_EQ(inst->pathTimeline->pathXStart, 0.0f);
}

TEST_F(InstancePath, StartPathRejectsMissingPathsAndNegativeScale) {
  Path(4, {});
  CInstance* inst = Make(0, 0);
  // Path 4 exists but has no points, and 99 was not set up here; both must leave no path active.
  for (int32_t path : {4, 99}) {
    bw::Instance_StartPath(inst, path, 1, 1, 0, true, 0);
    EXPECT_EQ(inst->pathTimeline->pathIndex, -1) << path;
  }
  bw::Instance_StartPath(inst, 3, 1, -1, 0, true, 0);
  EXPECT_EQ(inst->pathTimeline->pathIndex, -1);
  EXPECT_FALSE(bw::Instance_AdvancePath(inst));
}

TEST_F(InstancePath, EndActions) {
  struct Case {
    const char* what;
    int32_t action;
    float speed;
    float wantPosition, wantSpeed;
    int32_t wantIndex;
  };
  const Case cases[] = {
      {"stop", 0, 60, 1, 60, -1},
      {"restart wraps to the start", 1, 60, 0, 60, 3},
      {"continue", 2, 60, 0, 60, 3},
      {"reverse", 3, 60, 1, -60, 3},
      {"unknown stops at the end", 7, 60, 1, 60, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The log outlives each case, so without this the second case would count two events.
    event_test::Records().clear();
    CInstance* inst = Make(0, 0);
    bw::Instance_StartPath(inst, 3, c.speed, 1, 0, true, c.action);
    Instance_StepMotion(inst, 0);  // 0.6
    Instance_StepMotion(inst, 0);  // 1.2: the end
    EXPECT_EQ(EndOfPathEvents(), 1);
    EXPECT_NEAR(inst->pathTimeline->pathPosition, c.wantPosition, 1e-5);
    EXPECT_EQ(inst->pathTimeline->pathSpeed, c.wantSpeed);
    EXPECT_EQ(inst->pathTimeline->pathIndex, c.wantIndex);
    // Continuing resets the position to 0 but moves the path's origin to where the instance ended,
    // so the next lap starts from x = 100.
    if (c.action == 2) {
      EXPECT_EQ(inst->pathTimeline->pathXStart, 100.0f);
    }
  }
}

// Overshoot is clamped, not reflected: 1.2 becomes 1 and then -0.2 becomes 0, and the speed
// changes sign at each end.
TEST_F(InstancePath, ReverseTurnsAroundAtBothEnds) {
  CInstance* inst = Make(0, 0);
  bw::Instance_StartPath(inst, 3, 60, 1, 0, true, 3);
  EXPECT_FALSE(bw::Instance_AdvancePath(inst));  // 0.6
  EXPECT_TRUE(bw::Instance_AdvancePath(inst));   // the end: turn back
  EXPECT_EQ(inst->pathTimeline->pathSpeed, -60.0f);
  EXPECT_FALSE(bw::Instance_AdvancePath(inst));  // 0.4
  EXPECT_TRUE(bw::Instance_AdvancePath(inst));   // the start: forward again
  EXPECT_EQ(inst->pathTimeline->pathSpeed, 60.0f);
  EXPECT_EQ(inst->pathTimeline->pathPosition, 0.0f);
  EXPECT_EQ(inst->x, 0.0f);
}

TEST_F(InstancePath, EndOfPathEventSkipsInstancesMadeDuringThePhase) {
  CInstance* inst = Make(0, 0);
  inst->creationStamp = 5;
  // Speed 200 passes the end in one step. Creation stamp 5 is later than phase stamp 4, so the
  // event is withheld, yet the stop action still clears the path.
  bw::Instance_StartPath(inst, 3, 200, 1, 0, true, 0);
  Instance_StepMotion(inst, 4);
  EXPECT_EQ(EndOfPathEvents(), 0);
  EXPECT_EQ(inst->pathTimeline->pathIndex, -1);
}

TEST_F(InstancePath, OrientationAndScaleTransformThePath) {
  CInstance* inst = Make(10, 10);
  // Scale 2 doubles the path to 200 pixels, so speed 10 advances the position by 0.05 and y goes
  // from 10 to 0.
  bw::Instance_StartPath(inst, 3, 10, 2, 90, true, 0);
  Instance_StepMotion(inst, 0);
  // Rotated 90° (up on screen) and scaled 2: 10 path pixels at half the rate become 10 up.
  EXPECT_NEAR(inst->x, 10, 1e-4);
  EXPECT_NEAR(inst->y, 0, 1e-4);
  EXPECT_NEAR(inst->direction, 90, 1e-3);
}

}  // namespace bw::instance_test
