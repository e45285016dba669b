/*
 * Drives one record by hand, outside the slot table, and checks how its values read back through
 * dead zone, threshold, translated codes and disconnection.
 */
#include "runner/input/gamepad_record.h"

#include <gtest/gtest.h>


namespace bw::gamepad_record_test {

constexpr int32_t kShoulderLB = 32775, kAxisLV = 32786;

TEST(GamepadRecordValues, DeadZoneThresholdAndTranslation) {
  GamepadRecord r;
  r.Construct(16, 4);
  r.SetConnected(true);
  r.SetValuesWithHats(std::vector<float>(16, 0.0f), {0.625f, 0.2f, -1.0f, 0.5f}, {});
  r.deadZone = 0.25f;
  // (0.625 - 0.25) / (1 - 0.25) is 0.5, while axis 1 at 0.2 lies inside the dead zone.
  EXPECT_FLOAT_EQ(r.AxisValue(0), 0.5f);
  EXPECT_FLOAT_EQ(r.AxisValue(1), 0.0f);
  r.deadZone = 1;
  EXPECT_FLOAT_EQ(r.AxisValue(2), -1.0f);
  r.deadZone = 0;
  EXPECT_FLOAT_EQ(r.AxisValue(Gamepad_TranslateAxis(0, kAxisLV)), -0.2f);  // up is negative there
  EXPECT_EQ(Gamepad_TranslateAxis(5, kAxisLV), 1);
  std::vector<float> buttons(16, 0.0f);
  buttons[10] = 0.5f;  // the left trigger on the first four slots
  r.SetValuesWithHats(buttons, {0, 0, 0, 0}, {});
  // Button 10 sits exactly on the default threshold of 0.5, which counts as held.
  EXPECT_TRUE(r.ButtonHeld(Gamepad_TranslateButton(0, kShoulderLB)));
  EXPECT_TRUE(r.ButtonPressed(10));
  r.SetValuesWithHats(buttons, {0, 0, 0, 0}, {});
  EXPECT_FALSE(r.ButtonPressed(10));  // once per press
  EXPECT_EQ(Gamepad_TranslateButton(0, 32799), -1);
  EXPECT_EQ(Gamepad_TranslateButton(6, 32799), 16);
  r.SetVibration(2, -1);
  EXPECT_EQ(r.VibrationLeft(), 1.0f);
  EXPECT_EQ(r.VibrationRight(), 0.0f);
  r.SetConnected(false);
  EXPECT_EQ(r.ButtonCount(), 0);
  // Disconnecting zeroes the stored values, not just the counts.
  EXPECT_EQ(r.AxisValue(0), 0.0f);
}

}  // namespace bw::gamepad_record_test
