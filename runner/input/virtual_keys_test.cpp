// Virtual keys drawn over the frame on a real context.

#include "runner/input/virtual_keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gl_device.h"
#include "platform/sdl_window.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/render_state_manager.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/window_placement.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/display_state.h"

namespace bw::virtual_keys_test {

constexpr int32_t kSize = 64;

class VirtualKeyDrawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(kSize, kSize));
  }
  static void TearDownTestSuite() { device_test_support::CloseDevice(); }
  void SetUp() override {
    block_ = *Graphics_WindowBlock();
    Graphics_WindowBlock()->clientWidth = Graphics_WindowBlock()->clientHeight = kSize;
    // Keys map from the application surface to the window: both are kSize here, whatever size
    // an earlier test's window left behind.
    display_ = Graphics_DisplayGetState();
    Graphics_DisplayGetState().appSurfaceWidth = Graphics_DisplayGetState().appSurfaceHeight = kSize;
    Input_VirtualKeyCreateTable();
    Graphics_RenderStates().Reset();
    GR_SetViewArea(0, 0, kSize, kSize, 0);
    Graphics_DeviceSetViewport(0, 0, kSize, kSize, 0, 1);
    Graphics_DeviceSetScissorRect(0, 0, kSize, kSize);
    Graphics_RenderStates().Flush();
    ASSERT_TRUE(GR_BeginFrame());
    Graphics::Clear(0xff000000u, 1.0f, 0, 7);
    Graphics::FlushBatch();
  }
  void TearDown() override {
    GR_EndFrame(false);
    Input_VirtualKeyFreeTable();
    *Graphics_WindowBlock() = block_;
    Graphics_DisplayGetState() = display_;
  }
  static VirtualKey* Add(int32_t x, int32_t y, int32_t w, int32_t h, bool shown) {
    VirtualKey* k = VirtualKey_FindFree();
    k->flags = static_cast<uint16_t>(1 | (shown ? 2 : 0));
    k->x = x;
    k->y = y;
    k->width = w;
    k->height = h;
    k->right = x + w;
    k->bottom = y + h;
    k->key = 65;
    return k;
  }
  static uint32_t Pixel(int32_t x, int32_t y) {
    return device_test_support::BackBufferPixel(x, y) | 0xff000000u;
  }
  SharedRunnerBlock block_;
  DisplayState display_;
};

// Shown keys become opaque white rectangles in window pixels; hidden ones are not drawn, and the
// view that was set before comes back.
TEST_F(VirtualKeyDrawing, ShownKeysAreWhiteRectanglesAndHiddenOnesAreNot) {
  Add(8, 8, 16, 16, true);
  Add(40, 8, 16, 16, false);
  Add(40, 40, 8, 8, true);
  Matrix4 before;
  Graphics::GetMatrix(kMatrixProjection, &before);
  VirtualKey_Draw();
  EXPECT_EQ(Pixel(10, 10), 0xffffffffu);
  EXPECT_EQ(Pixel(23, 23), 0xffffffffu);
  EXPECT_EQ(Pixel(30, 30), 0xff000000u);
  EXPECT_EQ(Pixel(45, 12), 0xff000000u);  // hidden
  EXPECT_EQ(Pixel(44, 44), 0xffffffffu);
  Matrix4 after;
  Graphics::GetMatrix(kMatrixProjection, &after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after.m[i], before.m[i]) << i;
}

}  // namespace bw::virtual_keys_test
