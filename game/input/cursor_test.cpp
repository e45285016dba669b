// A player's cursor through the public functions and the player's step: placing it, the timed
// glide, the elastic pull, the three limits (and a coordinate space with no visible area), the
// coordinate-space switch, reading it in another space and back, and the gyro settings.

#include <cmath>

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_cursor_test {

BW_VAR(__players);
BW_VAR(__cursor);
BW_VAR(__coord_space);
BW_VAR(__translation_end_x);
BW_VAR(__translation_end_y);
BW_VAR(__axis_x);
BW_VAR(__sensitivity_x);
BW_VAR(__sensitivity_y);
BW_VAR(__gamepad);
BW_VAR(__circle_x);
BW_VAR(__circle_radius);
BW_VAR(__left);
BW_VAR(__boundary_margin);
BW_VAR(strength);
BW_BUILTIN_VAR(x);
BW_FUNCTION(__input_global);

BW_TEST_SCRIPT(TestCursor_Record) { Return(Member(Member(Call(__input_global), __players).Get()[0], __cursor)); }

class Cursor : public test::VerbWorld {
 protected:
  void SetUp() override {
    VerbWorld::SetUp();
    UseKeyboard();
    Step();
  }
  static double X() { return CallScript("input_cursor_x").Real(); }
  static double Y() { return CallScript("input_cursor_y").Real(); }
  static Value Record() { return CallScript("TestCursor_Record"); }
  static Value Field(const Value& record, VariableName& v) { return RoutineFrame::Member(record, v).Get(); }
};

TEST_F(Cursor, PlacingSetsThePositionAndTheStepsMovementWhileRelativePlacingKeepsTheMovement) {
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(Field(Record(), __coord_space), Value(int64_t{0}));
  CallScript("input_cursor_set", {100, 50});
  EXPECT_EQ(X(), 100);
  EXPECT_EQ(Y(), 50);
  EXPECT_EQ(CallScript("input_cursor_dx").Real(), 0);
  CallScript("input_cursor_set", {10, 0, -3, true});
  EXPECT_EQ(X(), 110);
  EXPECT_EQ(CallScript("input_cursor_dx").Real(), 0) << "the previous position moved too";
}

TEST_F(Cursor, AGlideMovesOnlyTheAxesWithATargetAndEnds) {
  CallScript("input_cursor_translate", {100, Value(), 10});
  Step();
  EXPECT_DOUBLE_EQ(X(), 10);
  for (int i = 0; i < 9; ++i) Step();
  EXPECT_DOUBLE_EQ(X(), 100);
  EXPECT_EQ(Y(), 0);
  EXPECT_TRUE(Field(Record(), __translation_end_x).IsUndefined());
  EXPECT_TRUE(Field(Record(), __translation_end_y).IsUndefined());
  CallScript("input_cursor_translate", {50, 50, 10, 0, true});
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_DOUBLE_EQ(X(), 150);
  EXPECT_DOUBLE_EQ(Y(), 50);
  // A glide of no length reaches its target at the next step, never a position that is no number.
  CallScript("input_cursor_translate", {7, 8, 0});
  Step();
  EXPECT_DOUBLE_EQ(X(), 7);
  EXPECT_DOUBLE_EQ(Y(), 8);
}

TEST_F(Cursor, TheElasticPullHoldsTheCursorOnItsAnchorAndMovesWithIt) {
  CallScript("input_cursor_set", {30, 40});
  CallScript("input_cursor_elastic_set", {100, 100, 0.2});
  EXPECT_EQ(X(), 30) << "the first anchor never moves the cursor";
  CallScript("input_cursor_elastic_set", {120, 90, 0.2});
  EXPECT_EQ(X(), 50);
  EXPECT_EQ(Y(), 30);
  CallScript("input_cursor_elastic_set", {0, 0, 1, 0, false});
  EXPECT_EQ(X(), 50) << "without the move flag only the anchor moves";
  Step();
  EXPECT_EQ(X(), 0);
  EXPECT_EQ(Y(), 0);
  CallScript("input_cursor_elastic_remove");
  const Value elastic = CallScript("input_cursor_elastic_get");
  EXPECT_TRUE(RoutineFrame::Member(elastic, x).Get().IsUndefined());
  EXPECT_EQ(RoutineFrame::Member(elastic, strength).Get(), Value(0));
}

TEST_F(Cursor, OneLimitAppliesAtOnceAndEveryStep) {
  struct Case {
    const char* what;
    double fromX, fromY;
    std::vector<Value> limit;  // function, then its arguments
    double x, y;
  };
  const Case cases[] = {
      {"box", 150, 40, {"input_cursor_limit_aabb", 0, 0, 100, 100}, 100, 40},
      {"box turned inside out", 50, 50, {"input_cursor_limit_aabb", 80, 0, 20, 100}, 20, 50},
      {"circle", 30, 50, {"input_cursor_limit_circle", 100, 50, 20}, 80, 50},
      {"circle, on its centre", 100, 50, {"input_cursor_limit_circle", 100, 50, 20}, 100, 50},
      {"box without a bottom", 150, 40, {"input_cursor_limit_aabb", 0, 0, 100}, 150, 40},
  };
  for (const Case& c : cases) {
    CallScript("input_cursor_set", {c.fromX, c.fromY});
    std::vector<Value> args(c.limit.begin() + 1, c.limit.end());
    CallScript(c.limit[0].Text(), args);
    EXPECT_DOUBLE_EQ(X(), c.x) << c.what;
    EXPECT_DOUBLE_EQ(Y(), c.y) << c.what;
    CallScript("input_cursor_set", {c.fromX, c.fromY});
    Step();
    EXPECT_DOUBLE_EQ(X(), c.x) << c.what << ", after a step";
  }
  CallScript("input_cursor_limit_circle", {100, 50, 20});
  const Value limit = CallScript("input_cursor_limit_get");
  EXPECT_EQ(RoutineFrame::Member(limit, __circle_x).Get(), Value(100));
  EXPECT_EQ(RoutineFrame::Member(limit, __circle_radius).Get(), Value(20));
  EXPECT_TRUE(RoutineFrame::Member(limit, __left).Get().IsUndefined());
  CallScript("input_cursor_limit_remove", {-3});
  EXPECT_TRUE(RoutineFrame::Member(CallScript("input_cursor_limit_get"), __circle_x).Get().IsUndefined());
  EXPECT_NE(CallReporting("input_cursor_limit_get", {-3}).find("Invalid player index provided (-3)"), std::string::npos);
}

// The boundary in GUI space is the GUI's size less the margin; a space with no visible area
// leaves the cursor where it is.
TEST_F(Cursor, TheBoundaryKeepsTheMarginFromTheVisibleAreasEdges) {
  CallScript("input_cursor_coord_space_set", {1});
  const double w = CallScript("display_get_gui_width").Real(), h = CallScript("display_get_gui_height").Real();
  CallScript("input_cursor_set", {-50, h + 50});
  CallScript("input_cursor_limit_boundary", {8});
  EXPECT_DOUBLE_EQ(X(), std::min(8.0, w - 8));
  EXPECT_DOUBLE_EQ(Y(), h - 8);
  EXPECT_EQ(RoutineFrame::Member(CallScript("input_cursor_limit_get"), __boundary_margin).Get(), Value(8));
  RoutineFrame::Member(Record(), __coord_space) = 5;
  CallScript("input_cursor_set", {-50, -60});
  Step();
  EXPECT_DOUBLE_EQ(CallScript("input_cursor_x", {0, 5}).Real(), -50);
  EXPECT_DOUBLE_EQ(CallScript("input_cursor_y", {0, 5}).Real(), -60);
}

// Reading the cursor in GUI space converts it, and placing it there and reading it in room space
// gives the point again. (Device space needs a window, which the in-process runner lacks; the
// end-to-end probe converts through it.)
TEST_F(Cursor, ReadingInAnotherSpaceAndBackGivesThePointAgain) {
  CallScript("input_cursor_coord_space_set", {0});
  CallScript("input_cursor_set", {64, 48});
  for (int space : {1}) {
    const double ox = CallScript("input_cursor_x", {0, space}).Real(), oy = CallScript("input_cursor_y", {0, space}).Real();
    ASSERT_TRUE(std::isfinite(ox) && std::isfinite(oy)) << space;
    CallScript("input_cursor_coord_space_set", {space});
    CallScript("input_cursor_set", {ox, oy});
    EXPECT_NEAR(CallScript("input_cursor_x", {0, 0}).Real(), 64, 1e-6) << space;
    EXPECT_NEAR(CallScript("input_cursor_y", {0, 0}).Real(), 48, 1e-6) << space;
    CallScript("input_cursor_coord_space_set", {0});
    CallScript("input_cursor_set", {64, 48});
  }
  EXPECT_EQ(CallScript("input_cursor_coord_space_get"), Value(0));
}

TEST_F(Cursor, TheGyroSettingsAreSharedStoredAndLeftAloneWhenUndefined) {
  const Value params = CallScript("input_cursor_gyro_params_get");
  EXPECT_EQ(RoutineFrame::Member(params, __axis_x).Get(), Value(1));
  EXPECT_EQ(RoutineFrame::Member(params, __sensitivity_y).Get(), Value(-2));
  EXPECT_TRUE(RoutineFrame::Member(params, __gamepad).Get().IsUndefined());
  CallScript("input_cursor_gyro_params_set", {Value(), Value(), 3, Value(), -3});
  EXPECT_EQ(CallScript("input_cursor_gyro_params_get"), params);
  EXPECT_EQ(RoutineFrame::Member(params, __sensitivity_x).Get(), Value(3));
  EXPECT_EQ(RoutineFrame::Member(params, __axis_x).Get(), Value(1));
  CallScript("input_cursor_gyro_enabled_set", {1});
  EXPECT_EQ(CallScript("input_cursor_gyro_enabled_get"), Value(1)) << "stored as given";
  EXPECT_NE(CallReporting("input_cursor_gyro_enabled_set", {true, -3}).find("Invalid player index provided (-3)"),
            std::string::npos);
  CallScript("input_cursor_inverted_set", {1, -3});
  EXPECT_EQ(CallScript("input_cursor_inverted_get"), Value(1));
  CallScript("input_cursor_speed_set", {-4, -3});
  EXPECT_EQ(CallScript("input_cursor_speed_get"), Value(-4));
  EXPECT_NE(CallReporting("input_cursor_speed_get", {1}).find("Player index too large (1 must be less than 1)"),
            std::string::npos);
}

}  // namespace bw::game::input_cursor_test
