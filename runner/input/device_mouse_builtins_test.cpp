/*
 * Calls the pointer and virtual key built-ins by name and checks them against the input state.
 * Each test starts with a fresh registry and input state, feeds contacts or mouse events in, and
 * runs IO_Update to turn them into key and button edges. The teardown also resets the pointer
 * table, which would otherwise carry contacts into the next test.
 */
#include "runner/input/device_mouse_builtins.h"

#include <gtest/gtest.h>

#include "runner/input/input_state.h"
#include "runner/input/virtual_keys.h"
#include "tests/fixtures/runner/io/builtin_by_name_test_support.h"
#include "runner/input/pointer_records.h"
#include "runner/value/objects/function_registry.h"

namespace bw::device_mouse_builtins_test {

using testing_io::Num;

class DeviceMouse : public ::testing::Test {
 protected:
  void SetUp() override {
    Function_Clear();
    Input_DeviceMouseBuiltinsRegister();
    Input_Init();
    IO_Update();
  }
  void TearDown() override {
    IO_Shutdown();
    // The window's pointer table as the event handling leaves it with no contact.
    for (PointerRecord& p : g_pointerRecords) p = PointerRecord{0, 0, 0, 0, -1};
    Function_Clear();
  }
  static testing_io::CallResult Call(const char* name, std::vector<RValue> args = {}) {
    return testing_io::CallNamed(name, std::move(args));
  }
  // A contact on the previous pass's pointer record `slot`, as the frame's pump leaves it.
  static void Contact(int slot, int32_t x, int32_t y) {
    Input_WindowPreviousPointerRecords()[slot] = PointerRecord{0x80000002u, x, y, 0, 100 + slot};
  }
};

// The table holds 128 keys, so handles 1 to 128 fill it and the next add returns -1. Deleting
// handle 1 frees index 0, which the following add takes again. Handles 0 and 129 become indexes -1
// and 128, just outside either end.
TEST_F(DeviceMouse, VirtualKeyHandlesCountFromOneAndBadHandlesAreReported) {
  EXPECT_EQ(Call("virtual_key_add", {Num(0), Num(0), Num(10), Num(10), Num(65)}).real(), 1);
  for (int i = 2; i <= 128; ++i) Call("virtual_key_add", {Num(0), Num(0), Num(1), Num(1), Num(66)});
  EXPECT_EQ(Call("virtual_key_add", {Num(0), Num(0), Num(1), Num(1), Num(66)}).real(), -1);
  Call("virtual_key_delete", {Num(1)});
  EXPECT_EQ(Call("virtual_key_add", {Num(0), Num(0), Num(1), Num(1), Num(66)}).real(), 1);
  EXPECT_EQ(Call("virtual_key_show", {Num(0)}).error, "Illegal virtual key handle");
  EXPECT_EQ(Call("virtual_key_show", {Num(129)}).error, "Illegal virtual key handle");
  // Showing a deleted key leaves flags 2: the record is not taken again until deleted.
  Call("virtual_key_delete", {Num(2)});
  Call("virtual_key_show", {Num(2)});
  EXPECT_EQ(Input_VirtualKeyTable()[1].flags, 2);
  EXPECT_EQ(Call("virtual_key_add", {Num(0), Num(0), Num(1), Num(1), Num(66)}).real(), -1);
}

// The key covers 10 to 30 on both axes, so both contacts are inside it. A contact must be written
// again before each update to keep the key held; the update without one releases it.
TEST_F(DeviceMouse, AContactOnAVirtualKeyPressesHoldsAndReleasesIt) {
  Call("virtual_key_add", {Num(10), Num(10), Num(20), Num(20), Num(32)});  // hidden still works
  Contact(0, 15, 15);
  Contact(1, 16, 16);  // two contacts on one key count as one
  IO_Update();
  EXPECT_TRUE(IO_KeyPressed(32));
  EXPECT_TRUE(IO_KeyDown(32));
  EXPECT_EQ(Input_WindowPreviousPointerRecords()[0].state, 0u);  // each contact is consumed once
  Contact(0, 15, 15);
  IO_Update();
  EXPECT_FALSE(IO_KeyPressed(32));
  EXPECT_TRUE(IO_KeyDown(32));
  IO_Update();  // lifted
  EXPECT_TRUE(IO_KeyReleased(32));
  EXPECT_FALSE(IO_KeyDown(32));
}

TEST_F(DeviceMouse, OnlyTheFirst32KeysReact) {
  // These 32 keys sit at x 1000, away from the contact, and only use up the places that are looked
  // at. The next key, index 32, does cover (5, 5) but stays up.
  for (int i = 0; i < 32; ++i) Call("virtual_key_add", {Num(1000), Num(0), Num(1), Num(1), Num(40)});
  Call("virtual_key_add", {Num(0), Num(0), Num(50), Num(50), Num(65)});
  Contact(0, 5, 5);
  IO_Update();
  EXPECT_FALSE(IO_KeyDown(65));
}

TEST_F(DeviceMouse, PositionsAndButtonsOfDevices) {
  Input_OnMouseMove(30, 40);
  IO_OnMouseButtonDown(2, 30, 40);
  IO_Update();
  EXPECT_EQ(Call("device_mouse_raw_x", {Num(0)}).real(), 30);
  EXPECT_EQ(Call("device_mouse_raw_y", {Num(0)}).real(), 40);
  EXPECT_EQ(Call("device_mouse_raw_x", {Num(10)}).real(), 0);
  EXPECT_EQ(Call("device_mouse_x", {Num(0)}).real(), 30);  // no room: the window position
  // The GUI matrix is still the identity here, so the position comes back unchanged.
  EXPECT_EQ(Call("device_mouse_x_to_gui", {Num(0)}).real(), 30);
  EXPECT_EQ(Call("device_mouse_x_to_gui", {Num(10)}).value.Kind(), KIND_UNDEFINED);
  // Button -1 matches any button, so the press of button 2 on device 0 counts.
  EXPECT_EQ(Call("device_mouse_check_button", {Num(0), Num(-1)}).real(), 1);
  EXPECT_EQ(Call("device_mouse_check_button_pressed", {Num(0), Num(2)}).real(), 1);
  EXPECT_EQ(Call("device_mouse_check_button", {Num(1), Num(2)}).real(), 0);
}

}  // namespace bw::device_mouse_builtins_test
