#include "runner/input/gamepad_record.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "runner/input/gamepad_builtins.h"
#include "runner/input/gamepad_mapping.h"
#include "runner/input/input_state.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/value/function_registry.h"

namespace bw::gamepad_record_test {

using testing_io::Num;
using testing_io::Str;

constexpr int32_t kFace1 = 32769, kShoulderLB = 32775, kAxisLH = 32785, kAxisLV = 32786;

TEST(GamepadRecordValues, DeadZoneThresholdAndTranslation) {
  GamepadRecord r;
  r.Construct(16, 4);
  r.SetConnected(true);
  r.SetValuesWithHats(std::vector<float>(16, 0.0f), {0.625f, 0.2f, -1.0f, 0.5f}, {});
  r.deadZone = 0.25f;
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
  EXPECT_EQ(r.AxisValue(0), 0.0f);
}

// A joystick of SDL's virtual driver, read through the input update into slot 4.
class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 1);
    ASSERT_GE(device_, 0) << SDL_GetError();
    Function_Clear();
    GamepadBuiltins_Register();
    IO_Init();
    IO_Update();
    joy_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
    ASSERT_NE(joy_, nullptr);
  }
  void TearDown() override {
    IO_Shutdown();
    if (!detached_) SDL_JoystickDetachVirtual(device_);
    Function_Clear();
    GamepadMapping_Clear();
  }
  static testing_io::Called Call(const char* name, std::vector<RValue> args) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    const char* n = nullptr;
    BuiltinRoutine routine = nullptr;
    int argc = 0;
    Function_GetInfo(id, &n, &routine, &argc);
    return testing_io::Invoke(routine, std::move(args));
  }
  int device_ = -1;
  bool detached_ = false;
  SDL_Joystick* joy_ = nullptr;
};

TEST_F(VirtualPad, ButtonsAxesAndHatsReachTheSlotInTheMappedLayout) {
  EXPECT_EQ(Call("gamepad_get_device_count", {}).real(), 12);
  EXPECT_EQ(Call("gamepad_is_connected", {Num(4)}).real(), 1);
  EXPECT_EQ(Call("gamepad_get_guid", {Num(4)}).text().size(), 32u);
  EXPECT_EQ(Call("gamepad_get_guid", {Num(0)}).text(), "none");
  EXPECT_EQ(Call("gamepad_get_guid", {Num(99)}).text(), "device index out of range");
  EXPECT_NE(Call("gamepad_get_mapping", {Num(4)}).text(), "no mapping");
  SDL_JoystickSetVirtualButton(joy_, 0, 1);
  SDL_JoystickSetVirtualAxis(joy_, 0, 16384);
  SDL_JoystickSetVirtualHat(joy_, 0, SDL_HAT_LEFT);
  IO_Update();
  EXPECT_EQ(Call("gamepad_button_check_pressed", {Num(4), Num(kFace1)}).real(), 1);
  EXPECT_NEAR(Call("gamepad_axis_value", {Num(4), Num(kAxisLH)}).real(), 0.5, 0.001);
  EXPECT_EQ(Call("gamepad_hat_value", {Num(4), Num(0)}).real(), 8);
  IO_Update();
  EXPECT_EQ(Call("gamepad_button_check_pressed", {Num(4), Num(kFace1)}).real(), 0);
  EXPECT_EQ(Call("gamepad_button_check", {Num(4), Num(kFace1)}).real(), 1);
  EXPECT_EQ(Call("gamepad_set_axis_deadzone", {Num(4), Num(1.5)}).error, "Axis dead zone is outside the accepted range");
  Call("gamepad_set_axis_deadzone", {Num(4), Num(1)});
  EXPECT_EQ(Call("gamepad_get_axis_deadzone", {Num(4)}).real(), 1);
  Call("gamepad_remove_mapping", {Num(4)});
  EXPECT_EQ(Call("gamepad_get_mapping", {Num(4)}).text(), "no mapping");
  SDL_JoystickDetachVirtual(device_);
  detached_ = true;
  IO_Update();
  EXPECT_EQ(Call("gamepad_is_connected", {Num(4)}).real(), 0);
  EXPECT_EQ(Call("gamepad_button_count", {Num(4)}).real(), 0);
}

}  // namespace bw::gamepad_record_test
