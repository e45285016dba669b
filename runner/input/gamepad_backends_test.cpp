/*
 * Runs both gamepad back ends against SDL virtual devices and checks the result through the
 * gamepad built-ins. A test attaches a device, starts the input system, sets virtual buttons, axes
 * or hats, and runs IO_Update before it queries a slot. Plugging joysticks in or out after the
 * start also needs Input_OnDeviceChange, since that is what lists them again. The window-active
 * answer and the rumble values are globals, because the code under test reaches them through plain
 * function pointers, and the fixture resets the active flag and the rumble count for each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runner/input/device_change.h"
#include "runner/input/dinput_backend.h"
#include "runner/input/gamepad_builtins.h"
#include "runner/input/gamepad_mapping.h"
#include "runner/input/gamepad_record.h"
#include "runner/input/input_state.h"
#include "runner/input/xinput_backend.h"
#include "tests/fixtures/runner/io/builtin_by_name_test_support.h"
#include "runner/base/command_line.h"
#include "runner/base/game_data_state.h"
#include "runner/value/objects/function_registry.h"

namespace bw::gamepad_backends_test {

using testing_io::Num;
using testing_io::Str;

// Script constants for the standard inputs. Small numbers passed to the same built-ins, such as 12
// or 3, are raw indexes instead.
constexpr int32_t kFace1 = 32769, kShoulderLB = 32775, kPadU = 32781, kAxisLH = 32785, kAxisLV = 32786;

bool g_active = true;
bool Active() { return g_active; }
int g_rumbles = 0;
Uint16 g_low = 0, g_high = 0;
// Stands in for the motors: it keeps the last two strengths and counts the calls, and its 0 tells
// SDL that the rumble worked.
int SDLCALL Rumble(void*, Uint16 low, Uint16 high) {
  ++g_rumbles;
  g_low = low;
  g_high = high;
  return 0;
}

// SDL's virtual devices read through the input update: controllers in slots 0..3, other
// joysticks in 4..11.
class GamepadBackends : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has SDL report buttons by position rather than by printed label, so the A button means the
    // same place on every pad.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER), 0);
    flags_ = g_GameData.windowFlags;
    // Bit 4 turns on the first four pads; the old flags are kept so the teardown can put them
    // back.
    g_GameData.windowFlags |= 4;
    g_active = true;
    g_rumbles = 0;
    Input_XInputSetWindowActiveProbe(&Active);
    Function_Clear();
    Input_GamepadBuiltinsRegister();
  }
  void TearDown() override {
    // The input system is shut down while its devices still exist; only then are they detached.
    IO_Shutdown();
    // Detaching a device shifts the indexes of those after it, so the loop runs from the last to
    // the first.
    for (int d = SDL_NumJoysticks() - 1; d >= 0; --d)
      if (SDL_JoystickIsVirtual(d)) SDL_JoystickDetachVirtual(d);
    Function_Clear();
    // Drops mappings a test has added, so an override cannot reach the next test.
    Input_GamepadMappingClear();
    Input_XInputSetWindowActiveProbe(nullptr);
    Input_XInputSetUnavailableForTests(false);
    g_GameData.windowFlags = flags_;
    Base_Switches().noDirectInput = false;
  }
  // Attaches a virtual device and returns its SDL device index, which can change when an earlier
  // device is detached. The type decides the back end: GAMECONTROLLER goes to slots 0 to 3,
  // UNKNOWN is read as a joystick. Vendor and product ids of 0 leave the device with SDL's own
  // GUID.
  static int Attach(SDL_JoystickType type, int axes, int buttons, int hats, Uint16 vendor = 0, Uint16 product = 0,
                    const char* name = "Test Pad") {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = static_cast<Uint16>(type);
    desc.naxes = static_cast<Uint16>(axes);
    desc.nbuttons = static_cast<Uint16>(buttons);
    desc.nhats = static_cast<Uint16>(hats);
    desc.vendor_id = vendor;
    desc.product_id = product;
    desc.name = name;
    desc.Rumble = &Rumble;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(device, 0) << SDL_GetError();
    return device;
  }
  // The device's joystick, opened so its virtual values can be set.
  SDL_Joystick* Joy(int device) {
    // The lookup by instance id finds the joystick only if it is already open; otherwise it is
    // opened here.
    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    if (j == nullptr) j = SDL_JoystickOpen(device);
    opened_.push_back(j);
    return j;
  }
  static testing_io::Called Call(const char* name, std::vector<RValue> args) {
    return testing_io::InvokeNamed(name, std::move(args));
  }
  uint32_t flags_ = 0;
  std::vector<SDL_Joystick*> opened_;
};

TEST_F(GamepadBackends, AControllerFillsSlotZeroInTheFirstFourPadsLayout) {
  const int device = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  Input_Init();
  IO_Update();
  EXPECT_EQ(Call("gamepad_is_supported", {}).real(), 1);
  EXPECT_EQ(Call("gamepad_get_device_count", {}).real(), 12);
  ASSERT_EQ(Call("gamepad_is_connected", {Num(0)}).real(), 1);
  EXPECT_EQ(Call("gamepad_is_connected", {Num(4)}).real(), 0);  // controllers never show as joysticks
  EXPECT_EQ(Call("gamepad_get_description", {Num(0)}).text(), "XInput STANDARD GAMEPAD");
  EXPECT_EQ(Call("gamepad_get_guid", {Num(0)}).text(), "none");
  EXPECT_EQ(Call("gamepad_get_mapping", {Num(0)}).text(), "no mapping");
  EXPECT_EQ(Call("gamepad_button_count", {Num(0)}).real(), 16);
  EXPECT_EQ(Call("gamepad_axis_count", {Num(0)}).real(), 4);

  SDL_GameController* gc = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(gc, nullptr);
  SDL_Joystick* joy = SDL_GameControllerGetJoystick(gc);
  // Looks up which virtual button or axis SDL has bound to the standard input, so the test does
  // not depend on how the virtual device numbers them.
  auto button = [&](SDL_GameControllerButton b, Uint8 v) {
    SDL_JoystickSetVirtualButton(joy, SDL_GameControllerGetBindForButton(gc, b).value.button, v);
  };
  auto axis = [&](SDL_GameControllerAxis a, Sint16 v) {
    SDL_JoystickSetVirtualAxis(joy, SDL_GameControllerGetBindForAxis(gc, a).value.axis, v);
  };
  button(SDL_CONTROLLER_BUTTON_A, 1);
  button(SDL_CONTROLLER_BUTTON_DPAD_UP, 1);
  axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
  // A full trigger counts both as the value 1.0 and as a pressed shoulder button, which the last
  // two checks of this step show.
  axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  IO_Update();
  EXPECT_EQ(Call("gamepad_button_check_pressed", {Num(0), Num(kFace1)}).real(), 1);
  EXPECT_EQ(Call("gamepad_button_check", {Num(0), Num(kPadU)}).real(), 1);
  EXPECT_EQ(Call("gamepad_button_check", {Num(0), Num(12)}).real(), 1);  // raw index: A is bit 12
  EXPECT_FLOAT_EQ(static_cast<float>(Call("gamepad_axis_value", {Num(0), Num(kAxisLH)}).real()), -1.0f);
  // Up is positive in the stick word; the vertical constant reads it negated.
  EXPECT_FLOAT_EQ(static_cast<float>(Call("gamepad_axis_value", {Num(0), Num(kAxisLV)}).real()), -1.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(Call("gamepad_button_value", {Num(0), Num(kShoulderLB)}).real()), 1.0f);
  EXPECT_EQ(Call("gamepad_button_check", {Num(0), Num(kShoulderLB)}).real(), 1);

  // While the window is not active values and edges freeze.
  g_active = false;
  button(SDL_CONTROLLER_BUTTON_A, 0);
  IO_Update();
  EXPECT_EQ(Call("gamepad_button_check_pressed", {Num(0), Num(kFace1)}).real(), 1);
  g_active = true;
  IO_Update();
  EXPECT_EQ(Call("gamepad_button_check_released", {Num(0), Num(kFace1)}).real(), 1);

  // Vibration goes out every step.
  Call("gamepad_set_vibration", {Num(0), Num(0.5), Num(2)});
  // Counts only the calls made by the next update. Strength 0.5 gives 32767, half of 65535 rounded
  // down, and 2 is limited to 1, which gives 65535.
  g_rumbles = 0;
  IO_Update();
  EXPECT_GE(g_rumbles, 1);
  EXPECT_EQ(g_low, 32767);
  EXPECT_EQ(g_high, 65535);

  // Pulling the controller out disconnects the slot and empties its description.
  SDL_JoystickDetachVirtual(device);
  // For a controller the update alone notices the loss; no device change has to be sent.
  IO_Update();
  EXPECT_EQ(Call("gamepad_is_connected", {Num(0)}).real(), 0);
  EXPECT_EQ(Call("gamepad_get_description", {Num(0)}).text(), "");
  EXPECT_EQ(Call("gamepad_button_count", {Num(0)}).real(), 0);
}

// Each case gives the flag bit, whether the subsystem is made unavailable, and the expected
// answers. Without the flag gamepads are still supported but slot 0 stays empty; without the
// subsystem support itself reads 0. Slot 4 is connected in all three cases.
TEST_F(GamepadBackends, TheFirstFourPadsNeedTheHeaderFlagAndAWorkingSubsystemButJoysticksDoNot) {
  struct Case {
    uint32_t flagBit;
    bool unavailable;
    double supported, connected;
  } cases[] = {{4, false, 1, 1}, {0, false, 1, 0}, {4, true, 0, 0}};
  for (const Case& c : cases) {
    // Bit 4 is cleared from the saved flags first, so that the case alone decides it.
    g_GameData.windowFlags = (flags_ & ~4u) | c.flagBit;
    Input_XInputSetUnavailableForTests(c.unavailable);
    const int device = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    const int stick = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0, 0x1111, 0x0001, "Stick");
    Input_Init();
    IO_Update();
    EXPECT_EQ(Call("gamepad_is_supported", {}).real(), c.supported) << c.flagBit << c.unavailable;
    EXPECT_EQ(Call("gamepad_is_connected", {Num(0)}).real(), c.connected) << c.flagBit << c.unavailable;
    // The joysticks are read whatever becomes of the first four pads.
    EXPECT_EQ(Call("gamepad_is_connected", {Num(4)}).real(), 1) << c.flagBit << c.unavailable;
    IO_Shutdown();
    // The stick was attached last and goes first, so the controller's index is still valid for the
    // next call.
    SDL_JoystickDetachVirtual(stick);
    SDL_JoystickDetachVirtual(device);
  }
}

TEST_F(GamepadBackends, StickWordsAndDescriptionsFollowTheControllerTables) {
  EXPECT_FLOAT_EQ(Input_XInputStickValue(-32768), -1.0f);
  EXPECT_FLOAT_EQ(Input_XInputStickValue(32767), 1.0f);
  // The range -32768 to 32767 has no exact middle, so a word of 0 reads as 1/65535, about
  // 0.0000153, and not as 0.
  EXPECT_NEAR(Input_XInputStickValue(0), 0.0000153, 0.0000005);
  // Several sub-types share the guitar name, and numbers without a name of their own, here 0 and
  // 9, get the general one.
  const std::pair<int32_t, const char*> names[] = {
      {1, "XInput STANDARD GAMEPAD"}, {2, "XInput WHEEL"},       {3, "XInput ARCADE STICK"},
      {4, "XInput FLIGHT STICK"},     {5, "XInput DANCE PAD"},   {6, "XInput GUITAR"},
      {7, "XInput GUITAR"},           {11, "XInput GUITAR"},     {8, "XInput DRUM KIT"},
      {19, "XInput ARCADE PAD"},      {0, "XInput device"},      {9, "XInput device"}};
  for (const auto& [subType, text] : names) EXPECT_STREQ(Input_XInputDescriptionForSubType(subType), text) << subType;
}

TEST_F(GamepadBackends, TheBuiltInListIsLoadedFirstAndLaterMappingsWin) {
  // The same 16 bytes as the hexadecimal GUID at the start of the line added below. The first
  // lookup succeeds before any text is added, so the built-in list needs no separate load.
  const uint8_t rudder[16] = {3, 0, 0, 0, 0xfa, 0x2d, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
  const GamepadMapping* m = GamepadMapping_Find(rudder);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, "3dRudder Foot Motion Controller");
  const std::string line = "03000000fa2d00000100000000000000,Own Rudder,leftx:a0,platform:Windows,";
  GamepadMapping_AddText(line.c_str(), static_cast<int32_t>(line.size()));
  // Both entries match the GUID; the one added later is returned.
  EXPECT_EQ(GamepadMapping_Find(rudder)->name, "Own Rudder");
  // An entry the added line does not touch must still be found.
  const uint8_t box[16] = {3, 0, 0, 0, 0x30, 0x0f, 0, 0, 0x0a, 0x01, 0, 0, 0, 0, 0, 0};
  ASSERT_NE(GamepadMapping_Find(box), nullptr);
  EXPECT_EQ(GamepadMapping_Find(box)->name, "3 In 1 Conversion Box");
}

TEST_F(GamepadBackends, MappingGuidsTakeTheVendorAndProductForm) {
  uint8_t system[16];
  // Sixteen different bytes, so a wrong or partial copy of the system GUID would show.
  for (int i = 0; i < 16; ++i) system[i] = static_cast<uint8_t>(0xA0 + i);
  uint8_t out[16];
  auto text = [&]() {
    std::string t;
    char hex[3];
    for (uint8_t b : out) std::snprintf(hex, sizeof hex, "%02x", b), t += hex;
    return t;
  };
  // With ids present the system GUID is not used: 0x045E and 0x028E appear as 5e04 and 8e02 behind
  // the leading 03.
  Input_DInputMappingGuid(system, 0x045E, 0x028E, out);
  EXPECT_EQ(text(), "030000005e0400008e02000000000000");
  Input_DInputMappingGuid(system, 0, 0, out);
  EXPECT_EQ(0, std::memcmp(out, system, 16));
}

TEST_F(GamepadBackends, AJoystickShowsRawThenMappedInSlotFour) {
  // A device with 3 axes, 20 buttons and 1 hat, first without a mapping: counts and indexes are
  // then the device's own.
  const int device = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 20, 1, 0x1234, 0x5678, "Odd Stick");
  Input_Init();
  IO_Update();
  ASSERT_EQ(Call("gamepad_is_connected", {Num(4)}).real(), 1);
  EXPECT_EQ(Call("gamepad_get_guid", {Num(4)}).text(), "03000000341200007856000000000000");
  EXPECT_EQ(Call("gamepad_get_description", {Num(4)}).text(), "Odd Stick");
  EXPECT_EQ(Call("gamepad_get_mapping", {Num(4)}).text(), "no mapping");
  EXPECT_EQ(Call("gamepad_button_count", {Num(4)}).real(), 20);
  EXPECT_EQ(Call("gamepad_hat_count", {Num(4)}).real(), 1);
  SDL_Joystick* joy = Joy(device);
  SDL_JoystickSetVirtualButton(joy, 3, 1);
  SDL_JoystickSetVirtualAxis(joy, 2, 16384);
  SDL_JoystickSetVirtualHat(joy, 0, SDL_HAT_LEFT);
  IO_Update();
  EXPECT_EQ(Call("gamepad_button_check_pressed", {Num(4), Num(3)}).real(), 1);
  // 16384 is half of the positive range, within the tolerance; the hat reads 8, the bit of
  // SDL_HAT_LEFT.
  EXPECT_NEAR(Call("gamepad_axis_value", {Num(4), Num(2)}).real(), 0.5, 0.001);
  EXPECT_EQ(Call("gamepad_hat_value", {Num(4), Num(0)}).real(), 8);

  // A mapping for its GUID: found when the device is set up again (pulled and plugged in).
  const std::string line =
      "03000000341200007856000000000000,Mapped Stick,a:b3,leftx:a2,dpleft:h0.8,platform:Windows,";
  GamepadMapping_AddText(line.c_str(), static_cast<int32_t>(line.size()));
  SDL_JoystickDetachVirtual(device);
  // The rescan itself disconnects the returned record, so slot 4 reads as empty without an update
  // in between.
  Input_OnDeviceChange();
  EXPECT_EQ(Call("gamepad_is_connected", {Num(4)}).real(), 0);
  const int again = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 20, 1, 0x1234, 0x5678, "Odd Stick");
  Input_OnDeviceChange();
  SDL_Joystick* joy2 = Joy(again);
  SDL_JoystickSetVirtualButton(joy2, 3, 1);
  SDL_JoystickSetVirtualAxis(joy2, 2, -32768);
  SDL_JoystickSetVirtualHat(joy2, 0, SDL_HAT_LEFT);
  IO_Update();
  EXPECT_EQ(Call("gamepad_get_description", {Num(4)}).text(), "Mapped Stick");
  EXPECT_EQ(Call("gamepad_button_check", {Num(4), Num(kFace1)}).real(), 1);
  EXPECT_EQ(Call("gamepad_button_check", {Num(4), Num(32783)}).real(), 1);  // gp_padl from the hat
  EXPECT_FLOAT_EQ(static_cast<float>(Call("gamepad_axis_value", {Num(4), Num(kAxisLH)}).real()), -1.0f);
  // 28 standard buttons, then the 19 raw ones no entry names; 4 sticks, then raw axes 0 and 1.
  EXPECT_EQ(Call("gamepad_button_count", {Num(4)}).real(), 28 + 19);
  EXPECT_EQ(Call("gamepad_axis_count", {Num(4)}).real(), 4 + 2);
}

// The first device takes slot 4 and the second slot 5. Pulling the second puts its record back on
// top of the free stack, so the third device shows in slot 5 while the first keeps slot 4.
TEST_F(GamepadBackends, APulledJoystickFreesItsSlotForTheNextOne) {
  const int first = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0, 0x1111, 0x0001, "First");
  Input_Init();
  const int second = Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0, 0x1111, 0x0002, "Second");
  Input_OnDeviceChange();
  IO_Update();
  EXPECT_EQ(Call("gamepad_get_description", {Num(4)}).text(), "First");
  EXPECT_EQ(Call("gamepad_get_description", {Num(5)}).text(), "Second");
  SDL_JoystickDetachVirtual(second);
  IO_Update();  // read before the device change arrives: the lost device disconnects
  EXPECT_EQ(Call("gamepad_is_connected", {Num(5)}).real(), 0);
  // This notice returns the second device's record. The third is attached only afterwards, and the
  // next notice lends it that record.
  Input_OnDeviceChange();
  Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0, 0x1111, 0x0003, "Third");
  Input_OnDeviceChange();
  IO_Update();
  EXPECT_EQ(Call("gamepad_get_description", {Num(5)}).text(), "Third");
  EXPECT_EQ(Call("gamepad_is_connected", {Num(5)}).real(), 1);
  EXPECT_EQ(Call("gamepad_get_description", {Num(4)}).text(), "First");
  (void)first;
}

TEST_F(GamepadBackends, WithoutJoysticksOnlyTheFirstFourSlotsExist) {
  // Has to be set before Input_Init, which then starts the slots with no joystick slots. The count
  // falls from 12 to 4, and slot 4 is out of range even though a stick is attached.
  Base_Switches().noDirectInput = true;
  Attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0, 0x1111, 0x0001, "First");
  Input_Init();
  IO_Update();
  EXPECT_EQ(Call("gamepad_get_device_count", {}).real(), 4);
  EXPECT_EQ(Call("gamepad_is_connected", {Num(4)}).real(), 0);
  EXPECT_EQ(Call("gamepad_get_guid", {Num(4)}).text(), "device index out of range");
}

}  // namespace bw::gamepad_backends_test
