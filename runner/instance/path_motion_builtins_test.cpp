// path_start and path_end: instances following paths with point speeds, closed and smooth paths,
// leaving a path, and the calls that cannot start one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/fixtures/runner/instance/game_family_test_support.h"
#include "runner/instance/instance_motion.h"
#include "tests/fixtures/runner/instance/instance_test_fixture.h"
#include "runner/base/path_asset.h"
#include "runner/base/room.h"

namespace bw::path_motion_builtins_test {

using testing_game::CallAs;
using testing_io::Num;

// Each test lays out small paths, puts an instance on one through the path_start built-in and
// moves it with Instance_StepMotion, so the built-in and the motion step are checked together.
class PathFollowing : public instance_test::InstanceTest {
 protected:
  void SetUp() override {
    InstanceTest::SetUp();
    // The global points at a member of this fixture, so TearDown has to clear it before the
    // fixture and its room are destroyed.
    g_currentRoom = &room_;
    Object(0);
  }
  void TearDown() override {
    g_currentRoom = nullptr;
    InstanceTest::TearDown();
  }
  CRoom room_;
};

// Point speeds are percentages of the path speed, interpolated along the path.
TEST_F(PathFollowing, PointSpeedsScaleTheStep) {
  Path(1, {{0, 0, 100}, {100, 0, 50}});
  CInstance* inst = Make(0, 0);
  // Arguments are path, speed, end action and the absolute flag: path 1 at speed 10, end action 0,
  // in absolute coordinates.
  CallAs(inst, "path_start", {Num(1), Num(10), Num(0), Num(1)});
  Instance_StepMotion(inst, 0);
  EXPECT_FLOAT_EQ(inst->x, 10) << "full speed at the start";
  inst->SetPathPosition(0.5f);
  Instance_StepMotion(inst, 0);
  // Halfway between speeds 100 and 50 the factor is 75 per cent, so the step is 10 * 0.75 = 7.5.
  // On a path 100 long that adds 0.075 to the position 0.5.
  EXPECT_FLOAT_EQ(inst->pathTimeline->pathPosition, 0.575f) << "75 per cent in the middle";
  EXPECT_FLOAT_EQ(inst->x, 57.5f);
}

// A closed path runs back to its first point; restarting carries on round the loop.
TEST_F(PathFollowing, ClosedPathsLoopBackToTheirStart) {
  PathAsset* square = Path(1, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}});
  square->SetClosed(true);
  // Four sides of 100, counting the closing one from (0, 100) back to (0, 0). The check is fatal
  // because the step counts below rely on this length.
  ASSERT_FLOAT_EQ(square->GetLength(), 400);
  CInstance* inst = Make(0, 0);
  CallAs(inst, "path_start", {Num(1), Num(50), Num(1), Num(1)});
  for (int i = 0; i < 7; ++i) Instance_StepMotion(inst, 0);  // 350 along: on the closing side
  EXPECT_NEAR(inst->x, 0, 1e-3);
  EXPECT_NEAR(inst->y, 50, 1e-3);
  // y grows downwards, so moving from y = 100 towards y = 0 is direction 90.
  EXPECT_NEAR(inst->direction, 90, 1e-3) << "heading up the closing side";
  Instance_StepMotion(inst, 0);  // 400: the end, restart
  // The eighth step ended the lap and end action 1 put the instance back at the start, so this
  // ninth step covers the first 50 of the top side.
  Instance_StepMotion(inst, 0);
  EXPECT_NEAR(inst->x, 50, 1e-3);
  EXPECT_NEAR(inst->y, 0, 1e-3);
  EXPECT_EQ(inst->pathTimeline->pathIndex, 1);
}

// A smooth path is followed along its curve, which cuts the corners of its control points.
TEST_F(PathFollowing, SmoothPathsFollowTheCurve) {
  PathAsset* corner = Path(1, {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}});
  corner->SetKind(1);
  corner->SetPrecision(8);
  CInstance* inst = Make(0, 0);
  CallAs(inst, "path_start", {Num(1), Num(4), Num(0), Num(1)});
  float closest = 1e9f;
  // End action 0 takes the instance off the path at its end, which changes pathIndex and ends the
  // loop.
  while (inst->pathTimeline->pathIndex == 1) {
    Instance_StepMotion(inst, 0);
    closest = std::min(closest, std::hypot(inst->x - 100, inst->y));
    EXPECT_LE(inst->x, 100.001f);
    EXPECT_GE(inst->y, -0.001f);
  }
  EXPECT_GT(closest, 15) << "the corner at (100, 0) is cut";
  EXPECT_NEAR(inst->x, 100, 1e-3);
  EXPECT_NEAR(inst->y, 100, 1e-3) << "the open curve ends on its last point";
}

TEST_F(PathFollowing, RelativeStartsAndPathEnd) {
  Path(1, {{0, 0, 100}, {100, 0, 100}});
  CInstance* inst = Make(30, 40);
  // The path begins at (0, 0), so a relative start shifts it by the instance's (30, 40); one step
  // of 10 then gives (40, 40).
  CallAs(inst, "path_start", {Num(1), Num(10), Num(0), Num(0)});  // relative
  Instance_StepMotion(inst, 0);
  EXPECT_FLOAT_EQ(inst->x, 40);
  EXPECT_FLOAT_EQ(inst->y, 40);
  CallAs(inst, "path_end", {});
  EXPECT_EQ(inst->pathTimeline->pathIndex, -1);
  Instance_StepMotion(inst, 0);
  EXPECT_FLOAT_EQ(inst->x, 40) << "left the path";
}

TEST_F(PathFollowing, CallsThatStartNoPath) {
  Path(1, {{0, 0, 100}, {100, 0, 100}});
  Path(2, {});
  CInstance* inst = Make(0, 0);
  // Starting a real path first makes the -1 below show that the second call took the instance off
  // it.
  CallAs(inst, "path_start", {Num(1), Num(10), Num(0), Num(1)});
  CallAs(inst, "path_start", {Num(2), Num(10), Num(0), Num(1)});
  EXPECT_EQ(inst->pathTimeline->pathIndex, -1) << "a path of length 0 leaves the path";
  // The highest path made here is 2, so the 3 in the message is the path count, one past the last
  // valid index.
  EXPECT_NE(CallAs(inst, "path_start", {Num(9), Num(10), Num(0), Num(1)}).error.find(
                "invalid reference to (path) - requested 9 max is 3"),
            std::string::npos);
  EXPECT_EQ(CallAs(nullptr, "path_start", {Num(1), Num(10), Num(0), Num(1)}).error,
            "path_start :: function cannot be called from outside the scope of an instance");
  EXPECT_EQ(CallAs(nullptr, "path_end", {}).error,
            "path_end :: function cannot be called from outside the scope of an instance");
}

}  // namespace bw::path_motion_builtins_test
