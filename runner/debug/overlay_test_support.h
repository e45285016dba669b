#pragma once
// Test support: a hidden window with the graphics device, the built-in images registered (the
// debug-text font), and the overlay's GUI made by a first frame with its settings file turned
// off. Frames run through the graphics frame, as the game's do.

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <functional>

#include "runner/debug/debug_overlay.h"
#include "runner/debug/debug_window.h"
#include "runner/graphics/device_test_support.h"
#include "runner/graphics/embedded_images.h"
#include "runner/input/input_state.h"

namespace bw::overlay_test_support {

class OverlayDevice : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 1280, kHeight = 720;

  static void SetUpTestSuite() {
    EmbeddedImages_Register(BuiltinImages_Table());
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kWidth, kHeight));
    DebugFlags() = 0;
    ASSERT_TRUE(GR_BeginFrame());
    {
      DebugOverlayContextScope scope;
      ImGui::GetIO().IniFilename = nullptr;  // no settings file beside the tests
    }
    GR_EndFrame(false);
  }
  static void TearDownTestSuite() {
    DebugFlags() = 0;
    DebugCollapseFlags() = 0;
    GR_Shutdown();
    Window_Destroy();
  }
  void SetUp() override {
    DebugFlags() = 0;
    DebugCollapseFlags() = 0;
    DebugOverlay_State() = DebugOverlayState{};
    Input_Step() = InputStepState{};
    Input_SetPointer(0, 0, 0);
  }
  void TearDown() override {
    Input_Step() = InputStepState{};
    DebugFlags() = 0;
    DebugOverlay_State() = DebugOverlayState{};
  }

  // One graphics frame on a cleared target; `gui` runs in the overlay's GUI frame, and `after`
  // once the frame has ended (the frame's target is still bound, to read pixels back).
  static void Frame(const std::function<void()>& gui = {}, const std::function<void()>& after = {},
                    uint32_t clear = 0xff000000u) {
    RenderStates().Reset();
    Device_SetViewport(0, 0, kWidth, kHeight, 0, 1);
    Device_SetScissorRect(0, 0, kWidth, kHeight);
    RenderStates().Flush();
    ASSERT_TRUE(GR_BeginFrame());
    Graphics::Clear(clear, 1.0f, 0, 7);
    if (gui) {
      DebugOverlayContextScope scope;
      gui();
    }
    GR_EndFrame(false);
    if (after) after();
  }

  static ImGuiIO& Io() { return ImGui::GetIO(); }
};

// Runs `f` with the overlay's GUI context current.
template <class F>
auto InOverlay(F f) {
  DebugOverlayContextScope scope;
  return f();
}

}  // namespace bw::overlay_test_support
