#include "runner/main/frame_wiring.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "runner/base/frame_hooks.h"
#include "runner/base/room_change.h"
#include "runner/debug/windows/debug_overlay.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/graphics_frame.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/input/input_state.h"
#include "runner/main/main_loop.h"
#include "runner/input/window_events.h"

namespace bw::frame_wiring_test {

class FrameWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Base_FrameHooks();
    Main_RunnerWireFrame();
    Input_Init();
    IO_Update();
  }
  void TearDown() override {
    IO_Shutdown();
    Input_WindowResetEventState();
    Base_FrameHooks() = saved_;
    g_pendingRoomChange = kRoomChangeNone;
    Graphics_RenderStates().Reset();
  }
  FrameHooks saved_;
};

// Start-up wires the frame with this one routine: every entry of the table is then filled.
TEST_F(FrameWiring, EveryHookIsFilled) {
  const FrameHooks& h = Base_FrameHooks();
  const std::pair<const char*, bool> hooks[] = {
      {"inputClear", h.inputClear != nullptr},
      {"drawInWait", h.drawInWait != nullptr},
  };
  // The table above names every entry of the record: a hook added to it without a line here
  // changes the record's size and fails this.
  EXPECT_EQ(sizeof(FrameHooks), sizeof(void*) * std::size(hooks));
  for (const auto& [name, filled] : hooks) EXPECT_TRUE(filled) << name << " is empty after the frame is wired";
}

// A load (code -300) lets go of every key and button before the saved state comes in.
TEST_F(FrameWiring, ALoadClearsTheInputState) {
  IO_OnKeyDown(65, false);
  IO_OnMouseButtonDown(1, 10, 10);
  IO_Update();
  ASSERT_TRUE(IO_KeyDown(65));
  ASSERT_TRUE(IO_MouseButtonDown(1, 0));
  g_pendingRoomChange = kRoomChangeLoadGame;
  EXPECT_FALSE(Room_ProcessPendingChange());
  EXPECT_FALSE(IO_KeyDown(65));
  EXPECT_FALSE(IO_MouseButtonDown(1, 0));
}

// A restart lets go of every device, touch contacts beyond the first included.
TEST_F(FrameWiring, ARestartResetsEveryInputDevice) {
  IO_OnKeyDown(66, false);
  Input_OnTouchContact(3, 20, 20, true);
  IO_Update();
  ASSERT_TRUE(IO_KeyDown(66));
  ASSERT_TRUE(IO_MouseButtonDown(1, 3));
  Base_FrameHooks().inputClear();  // the load's clear keeps the other devices
  EXPECT_TRUE(IO_MouseButtonDown(1, 3));
  IO_ResetDevices();  // the restart's (main_loop_test: after the game's end, before its start)
  EXPECT_FALSE(IO_KeyDown(66));
  EXPECT_FALSE(IO_MouseButtonDown(1, 3));
}

// The frame's start hands the render states set since the last frame to the device record; a
// game's end puts the manager back to its defaults and the next game's start applies them all.
TEST_F(FrameWiring, RenderStatesAtTheFrameStartAndAroundAGame) {
  RenderStateManager& rs = Graphics_RenderStates();
  rs.Reset();
  rs.ApplyDirty();
  const int32_t before = rs.GetRenderState(kRsFillMode);
  rs.SetRenderState(kRsFillMode, before + 1);
  ASSERT_NE(rs.anyDirty, 0u);
  Graphics_FrameStart();
  EXPECT_EQ(rs.anyDirty, 0u);
  EXPECT_EQ(rs.GetRenderState(kRsFillMode), before + 1);
  Graphics_GameTeardown();
  EXPECT_EQ(rs.GetRenderState(kRsFillMode), before);
  Graphics_GameInit();
  EXPECT_EQ(rs.anyDirty, 0u);
}

// The frame's target, on a device, holds the debug overlay's frame: begun with it, ended (drawn)
// before it is presented; without a device there is neither.
TEST_F(FrameWiring, TheFrameOnTheDeviceHoldsTheOverlaysFrame) {
  ASSERT_FALSE(Graphics_DeviceExists());
  // A frame an earlier test began on a device it then closed is forgotten first.
  DebugOverlay_Init();
  Main_FrameClearTarget();
  EXPECT_FALSE(Debug_OverlayFrameBegun());
  ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(32, 32));
  DebugOverlay_Init();
  Main_FrameClearTarget();
  EXPECT_TRUE(Debug_OverlayFrameBegun());
  Main_FrameEndTarget(false);
  EXPECT_FALSE(Debug_OverlayFrameBegun());
  device_test_support::CloseDevice();
}

}  // namespace bw::frame_wiring_test
