// Straight-line and potential-field planning: steps, recorded paths, the settings, blocked goals
// and dead ends.

#include "runner/instance/motion_planning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "tests/fixtures/runner/instance/collision_world_test_support.h"
#include "tests/fixtures/runner/instance/game_family_test_support.h"
#include "runner/base/path_asset.h"
#include "runner/instance/instance_motion.h"

namespace bw::motion_planning_test {

using testing_game::CallAs;
using testing_io::Num;

// Screen y grows downwards, so a point below the start, such as (0, 5), is at 270. Angles run from
// 0 up to 360, never negative: (5, 5) gives 315, not -45. The first case is the zero vector, which
// gives 0.
TEST(MotionPlanning, DirectionTowardsAPoint) {
  struct Case {
    float x2, y2, want;
  } cases[] = {{0, 0, 0}, {0, 5, 270}, {0, -5, 90}, {5, 0, 0}, {-5, 0, 180}, {5, -5, 45}, {5, 5, 315}, {-5, 5, 225}};
  for (const Case& c : cases) EXPECT_NEAR(Motion_PointDirection(0, 0, c.x2, c.y2), c.want, 1e-4) << c.x2 << "," << c.y2;
}

// Puts a mover of object 1 at (100, 100) beside an empty path. Tests add their own obstacles and
// reach the planners through the built-ins' names.
class Planning : public instance_test::CollisionWorld {
 protected:
  void SetUp() override {
    CollisionWorld::SetUp();
    // The settings are shared by all planning calls and outlive a test. SettingsAreAtLeastOne
    // leaves them at 1, 1, 1 and false, with which the expected turns of 25 and 30 degrees would
    // not come out.
    Instance_MotionPlanSetSettings(30, 10, 3, true);
    Obj(1);
    Obj(5, OBJECT_SOLID);
    me_ = Add(100, 100, 1);
    path_ = Path_Add();
  }
  void TearDown() override {
    Instance_MotionPlanSetSettings(30, 10, 3, true);
    CollisionWorld::TearDown();
  }
  CInstance* Wall(float x, float y) { return Add(x, y, 5); }
  // Copies the points into plain pairs so that a whole route can be compared at once. The path is
  // looked up anew on each call, after the planner has changed it.
  std::vector<std::pair<float, float>> Points() const {
    std::vector<std::pair<float, float>> out;
    for (const auto& p : PathAsset_Get(path_)->points) out.push_back({p.x, p.y});
    return out;
  }
  // Keeps only the number. Tests that need the error text or the kind of the result use CallAs
  // directly.
  double Call(const char* name, std::vector<RValue> args) { return CallAs(me_, name, std::move(args)).real(); }
  CInstance* me_ = nullptr;
  int32_t path_ = -1;
};

using Route = std::vector<std::pair<float, float>>;

TEST_F(Planning, LinearStepsStopAtObstacles) {
  Wall(110, 100);
  // The goal is within the step but blocked: reached, yet the instance stays.
  EXPECT_EQ(Call("mp_linear_step", {Num(103), Num(100), Num(5), Num(0)}), 1);
  EXPECT_EQ(me_->x, 100);
  // Towards open ground: one step of the given size, facing the goal.
  EXPECT_EQ(Call("mp_linear_step", {Num(100), Num(200), Num(5), Num(0)}), 0);
  EXPECT_EQ(me_->y, 105);
  EXPECT_EQ(me_->direction, 270);
  // The object form tests only that object; any instance blocks with check all.
  Obj(6);
  // The mover is at y 105 here. Its next step to 110 meets this instance, which has no solid flag.
  Add(100, 115, 6);
  EXPECT_EQ(Call("mp_linear_step", {Num(100), Num(200), Num(5), Num(0)}), 0);
  EXPECT_EQ(me_->y, 110) << "a non-solid instance does not block";
  // The last argument is the check-all flag here, but the object to test for in
  // mp_linear_step_object below.
  EXPECT_EQ(Call("mp_linear_step", {Num(100), Num(200), Num(5), Num(1)}), 0);
  EXPECT_EQ(me_->y, 110) << "with check all it does";
  EXPECT_EQ(Call("mp_linear_step_object", {Num(100), Num(200), Num(5), Num(5)}), 0);
  EXPECT_EQ(me_->y, 115) << "only object 5 counts";
  EXPECT_EQ(Call("mp_linear_step", {Num(100), Num(115), Num(5), Num(0)}), 1) << "standing on the goal";
}

TEST_F(Planning, LinearPathsRecordTheWalkAndPutTheInstanceBack) {
  bw::Instance_SetDirection(me_, 123);
  // The goal is 20 away: two full steps of 7 reach 114, and the remaining 6 is less than a step,
  // so the last point is the goal itself. Facing 123 beforehand makes a missing restore visible,
  // since the walk itself faces 0.
  EXPECT_EQ(Call("mp_linear_path", {Num(path_), Num(120), Num(100), Num(7), Num(0)}), 1);
  EXPECT_EQ(Points(), (Route{{100, 100}, {107, 100}, {114, 100}, {120, 100}}));
  EXPECT_FLOAT_EQ(PathAsset_Get(path_)->GetLength(), 20);
  EXPECT_FALSE(PathAsset_Get(path_)->IsClosed());
  EXPECT_EQ(me_->x, 100);
  EXPECT_EQ(me_->direction, 123);

  Wall(110, 100);
  // The same path is used again, so the single point also shows that recording starts by dropping
  // the four earlier points.
  EXPECT_EQ(Call("mp_linear_path", {Num(path_), Num(200), Num(100), Num(5), Num(0)}), 0);
  EXPECT_EQ(Points(), (Route{{100, 100}})) << "the first step is blocked";
  EXPECT_EQ(Call("mp_linear_path", {Num(path_), Num(200), Num(100), Num(0), Num(0)}), 0);
  EXPECT_EQ(Points(), (Route{{100, 100}})) << "a step of 0 changes nothing";

  const auto missing = CallAs(me_, "mp_linear_path", {Num(99), Num(0), Num(0), Num(5), Num(0)});
  EXPECT_EQ(missing.error, "Trying to assign to a non-existing path.");
  EXPECT_EQ(missing.value.Kind(), KIND_UNDEFINED);
  EXPECT_EQ(CallAs(nullptr, "mp_linear_step", {Num(0), Num(0), Num(5), Num(0)}).error,
            "current self is not an instance");
}

TEST_F(Planning, SettingsAreAtLeastOne) {
  // Runs without an instance, as the settings belong to none. The fourth argument is a flag and is
  // not raised to 1 like the three numbers.
  CallAs(nullptr, "mp_potential_settings", {Num(0.5), Num(0), Num(0), Num(0)});
  const MotionPlanSettings& s = Instance_MotionPlanSettings();
  EXPECT_EQ(s.maxTurn, 1);
  EXPECT_EQ(s.turnStep, 1);
  EXPECT_EQ(s.lookAhead, 1);
  EXPECT_FALSE(s.turnOnSpot);
}

TEST_F(Planning, PotentialStepsTurnNoMoreThanTheMaximum) {
  // Facing right with the goal at 45 degrees: 45, 35 and 55 turn too far; 25 is the first try.
  bw::Instance_SetDirection(me_, 0);
  // The goal is 100 right and 100 up, hence 45 degrees. With a turn step of 10 the tries are 45,
  // 35, 55, 25, and 25 is the first within the maximum turn of 30.
  EXPECT_EQ(Call("mp_potential_step", {Num(200), Num(0), Num(5), Num(0)}), 0);
  EXPECT_NEAR(me_->direction, 25, 1e-4);
  EXPECT_NEAR(me_->x, 100 + 5 * std::cos(25 * 3.1415927f / 180), 1e-4);
  EXPECT_NEAR(me_->y, 100 - 5 * std::sin(25 * 3.1415927f / 180), 1e-4);
  // Within reach of the goal: straight onto it.
  bw::Instance_SetPosition(me_, 100, 100);
  // 3 across and 4 down is a distance of exactly 5, so a goal just one full step away still counts
  // as reached.
  EXPECT_EQ(Call("mp_potential_step", {Num(103), Num(104), Num(5), Num(0)}), 1);
  EXPECT_EQ(me_->x, 103);
  EXPECT_EQ(me_->y, 104);
}

TEST_F(Planning, PotentialDeadEndTurnsOnTheSpotAndThePathGivesUp) {
  for (float dx : {-10.0f, 0.0f, 10.0f})
    for (float dy : {-10.0f, 0.0f, 10.0f})
      if (dx != 0 || dy != 0) Wall(100 + dx, 100 + dy);
  bw::Instance_SetDirection(me_, 0);
  EXPECT_EQ(Call("mp_potential_step", {Num(300), Num(100), Num(4), Num(0)}), 0);
  EXPECT_EQ(me_->x, 100);
  EXPECT_EQ(me_->direction, 30) << "turned on the spot by the maximum turn";

  bw::Instance_SetDirection(me_, 10);
  // Turning on the spot adds no length, so the limit of 200 * 4 = 800 is never met; the count of
  // passes without progress ends the walk.
  EXPECT_EQ(Call("mp_potential_path", {Num(path_), Num(300), Num(100), Num(4), Num(4), Num(0)}), 0);
  const Route r = Points();
  ASSERT_EQ(r.size(), 102u) << "the start and 101 passes without progress";
  for (const auto& p : r) EXPECT_EQ(p, (std::pair<float, float>{100, 100}));
  EXPECT_EQ(me_->x, 100);
  EXPECT_EQ(me_->direction, 10);

  // The 102 points are those of the previous call, so this check must follow it.
  EXPECT_EQ(Call("mp_potential_path", {Num(path_), Num(300), Num(100), Num(4), Num(0.5), Num(0)}), 0);
  EXPECT_EQ(Points().size(), 102u) << "a factor below 1 changes nothing";
}

TEST_F(Planning, PotentialPathsWalkAroundObstaclesToTheExactGoal) {
  // A wall straight ahead; the walk bends around it and ends on the goal.
  for (float y : {80.0f, 90.0f, 100.0f, 110.0f, 120.0f}) Wall(140, y);
  bw::Instance_SetDirection(me_, 0);
  EXPECT_EQ(Call("mp_potential_path", {Num(path_), Num(200), Num(105), Num(4), Num(3), Num(0)}), 1);
  const Route r = Points();
  EXPECT_EQ(r.front(), (std::pair<float, float>{100, 100}));
  EXPECT_EQ(r.back(), (std::pair<float, float>{200, 105}));
  // The goal is about 100.12 away, so steps of 4 need at least 26 moves on any route.
  EXPECT_GT(r.size(), 25u);
  EXPECT_EQ(me_->x, 100);
  EXPECT_EQ(me_->y, 100);
  // The longest allowed walk is the straight distance times the factor.
  EXPECT_EQ(Call("mp_potential_path", {Num(path_), Num(200), Num(105), Num(4), Num(1), Num(0)}), 0);
  // 100.2 is the straight distance rounded up, and the 4 leaves room for the one step that crosses
  // the limit.
  EXPECT_LE(PathAsset_Get(path_)->GetLength(), 100.2f * 1 + 4);
}

}  // namespace bw::motion_planning_test
