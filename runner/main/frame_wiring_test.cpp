#include "runner/main/frame_wiring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/base/frame_hooks.h"
#include "runner/base/room_change.h"
#include "runner/graphics/graphics_frame.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/input/input_state.h"
#include "runner/main/main_loop.h"
#include "runner/main/window_events.h"

namespace bw::frame_wiring_test {

// Hooks the running program may leave empty, each with what its null entry means.
struct Optional {
  const char* name;
  const char* nullAnswer;
};
const Optional kOptional[] = {
    {"audioTick", "audio off or not started: no voices to advance"},
    {"gameLoadFromFile", "nothing sets the load code: game_load queues its load directly"},
};

bool IsOptional(const std::string& name) {
  for (const Optional& o : kOptional)
    if (name == o.name) return true;
  return false;
}

class FrameWiring : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Frame_Hooks();
    Runner_WireFrame();
    IO_Init();
    IO_Update();
  }
  void TearDown() override {
    IO_Shutdown();
    Window_ResetEventState();
    Frame_Hooks() = saved_;
    g_pendingRoomChange = kRoomChangeNone;
    RenderStates().Reset();
  }
  FrameHooks saved_;
};

// Start-up wires the frame with this one routine; every hook the main loop calls is then filled,
// or is one the program may leave empty.
TEST_F(FrameWiring, EveryHookTheMainLoopCallsIsFilled) {
  const FrameHooks& h = Frame_Hooks();
  std::vector<std::pair<std::string, bool>> hooks = {
      {"audioTick", h.audioTick != nullptr},
      {"roomEnd", h.roomEnd != nullptr},
      {"roomStart", h.roomStart != nullptr},
      {"firstRoom", h.firstRoom != nullptr},
      {"gameInit", h.gameInit != nullptr},
      {"gameTeardown", h.gameTeardown != nullptr},
      {"inputClear", h.inputClear != nullptr},
      {"inputReset", h.inputReset != nullptr},
      {"gameLoadFromFile", h.gameLoadFromFile != nullptr},
  };
  // The table above names every entry of the record: a hook added to it without a line here
  // changes the record's size and fails this.
  EXPECT_EQ(sizeof(FrameHooks), sizeof(void*) * hooks.size());
  for (const auto& [name, filled] : hooks)
    EXPECT_TRUE(filled || IsOptional(name)) << name << " is empty after the frame is wired";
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
  IO_OnTouchContact(3, 20, 20, true);
  IO_Update();
  ASSERT_TRUE(IO_KeyDown(66));
  ASSERT_TRUE(IO_MouseButtonDown(1, 3));
  Frame_Hooks().inputClear();  // the load's clear keeps the other devices
  EXPECT_TRUE(IO_MouseButtonDown(1, 3));
  Frame_Hooks().inputReset();
  EXPECT_FALSE(IO_KeyDown(66));
  EXPECT_FALSE(IO_MouseButtonDown(1, 3));
}

// The frame's start hands the render states set since the last frame to the device record; a
// game's end puts the manager back to its defaults and the next game's start applies them all.
TEST_F(FrameWiring, RenderStatesAtTheFrameStartAndAroundAGame) {
  RenderStateManager& rs = RenderStates();
  rs.Reset();
  rs.ApplyDirty();
  const int32_t before = rs.GetRenderState(kRsFillMode);
  rs.SetRenderState(kRsFillMode, before + 1);
  ASSERT_NE(rs.anyDirty, 0u);
  Graphics_FrameStart();
  EXPECT_EQ(rs.anyDirty, 0u);
  EXPECT_EQ(rs.GetRenderState(kRsFillMode), before + 1);
  Frame_Hooks().gameTeardown();
  EXPECT_EQ(rs.GetRenderState(kRsFillMode), before);
  Frame_Hooks().gameInit();
  EXPECT_EQ(rs.anyDirty, 0u);
}

}  // namespace bw::frame_wiring_test
