/*
 * Calls the gesture built-ins by their script names and checks them against the shared settings:
 * the defaults, the rounding of times, and that a setter and its reader use the same field.
 */
#include "runner/input/gesture_settings.h"

#include <gtest/gtest.h>

#include "tests/fixtures/runner/io/builtin_by_name_test_support.h"
#include "runner/value/objects/function_registry.h"

namespace bw::gesture_settings_test {

using testing_io::Num;

// The settings and the function registry are process-wide, so the fixture saves the settings and
// registers the built-ins afresh, then restores the settings and empties the registry.
class GestureBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Input_GestureSettings();
    Function_Clear();
    Gesture_RegisterBuiltins();
  }
  void TearDown() override {
    Function_Clear();
    Input_GestureSettings() = saved_;
  }
  static double Call(const char* name, std::vector<RValue> args = {}) {
    return testing_io::CallNamed(name, std::move(args)).real();
  }
  GestureSettings saved_;
};

TEST_F(GestureBuiltins, DefaultsReadBackInSecondsAndDegrees) {
  EXPECT_DOUBLE_EQ(Call("gesture_get_drag_time"), 0.16);
  EXPECT_DOUBLE_EQ(Call("gesture_get_double_tap_time"), 0.1);
  EXPECT_DOUBLE_EQ(Call("gesture_get_rotate_angle"), 5);
  EXPECT_DOUBLE_EQ(Call("gesture_get_tap_count"), 1);
  EXPECT_FLOAT_EQ(Call("gesture_get_flick_speed"), 2.0f);
}

TEST_F(GestureBuiltins, TimesAreStoredAsWholeMicroseconds) {
  Call("gesture_drag_time", {Num(0.25)});
  EXPECT_DOUBLE_EQ(Call("gesture_get_drag_time"), 0.25);
  // 0.0000015 s is 1.5 microseconds and is cut to 1, so it reads back as 0.000001.
  Call("gesture_drag_time", {Num(0.0000015)});
  EXPECT_EQ(Input_GestureSettings().dragTime, 1);
  EXPECT_DOUBLE_EQ(Call("gesture_get_drag_time"), 0.000001);
  Call("gesture_rotate_time", {Num(-2)});  // stored as it comes
  EXPECT_DOUBLE_EQ(Call("gesture_get_rotate_time"), -2);
}

TEST_F(GestureBuiltins, EachSetterWritesWhatItsReaderReads) {
  // The values differ from the defaults, so a setter that did nothing, or wrote another field,
  // would fail. Drag and rotate time are covered by the test above.
  const struct {
    const char *set, *get;
    double value;
  } cases[] = {
      {"gesture_drag_distance", "gesture_get_drag_distance", 0.5},
      {"gesture_flick_speed", "gesture_get_flick_speed", 3.5},
      {"gesture_double_tap_time", "gesture_get_double_tap_time", 0.3},
      {"gesture_double_tap_distance", "gesture_get_double_tap_distance", 0.25},
      {"gesture_pinch_distance", "gesture_get_pinch_distance", 0.75},
      {"gesture_pinch_angle_towards", "gesture_get_pinch_angle_towards", 30},
      {"gesture_pinch_angle_away", "gesture_get_pinch_angle_away", 60},
      {"gesture_rotate_angle", "gesture_get_rotate_angle", 12.5},
      {"gesture_tap_count", "gesture_get_tap_count", 0},
  };
  for (const auto& c : cases) {
    Call(c.set, {Num(c.value)});
    // Compared as floats because most of these settings are stored as float; the setter's name
    // marks the failing row.
    EXPECT_FLOAT_EQ(Call(c.get), static_cast<float>(c.value)) << c.set;
  }
}

}  // namespace bw::gesture_settings_test
