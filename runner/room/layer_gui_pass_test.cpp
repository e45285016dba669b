// Layers drawn in view-port space: the viewport and the active camera around such a layer.

#include <gtest/gtest.h>

#include "platform/sdl_window.h"
#include "tests/fixtures/runner/graphics/device_test_support.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/view_ports.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/room/camera_view_area.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/room/layer_gui_pass.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw::layer_gui_pass_test {

struct Rect {
  int32_t x, y, w, h;
  bool operator==(const Rect&) const = default;
};

Rect Viewport() {
  const DeviceViewportRecord& v = Graphics_DeviceViewport();
  return {v.x, v.y, v.w, v.h};
}

class LayerGuiPass : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(device_test_support::OpenDevice(64, 64));
  }
  static void TearDownTestSuite() {
    GR_Shutdown();
    Window_Destroy();
  }
  void SetUp() override {
    CameraRegistry_Init();
    Camera_CreateDefault();
    saved_ = g_currentRoom;
    g_currentRoom = &room_;
    RoomView& view = room_.views[3];
    view.xport = 20, view.yport = 10, view.wport = 300, view.hport = 200;
    g_gameVars.viewCurrent = 3;
    GR_SetViewport(1, 2, 640, 480);
    camera_ = TestCamera_Make(100, 50, 320, 240, 30);
    Camera()->RebuildFromRect();
    CameraRegistry::SetActiveCamera(camera_);
    layer_.drawPassBits = 2;
  }
  void TearDown() override {
    g_currentRoom = saved_;
    g_gameVars.viewCurrent = 0;
    Graphics_ViewPortSetScale(1, 1);
    CameraRegistry_Init();
  }
  ViewCamera* Camera() { return CameraRegistry::GetCamera(camera_); }
  static void ExpectArea(const ViewCamera* c, float x, float y, float w, float h, float angle) {
    EXPECT_FLOAT_EQ(c->viewX, x);
    EXPECT_FLOAT_EQ(c->viewY, y);
    EXPECT_FLOAT_EQ(c->viewW, w);
    EXPECT_FLOAT_EQ(c->viewH, h);
    EXPECT_FLOAT_EQ(c->angle, angle);
    EXPECT_FALSE(c->dirty);
  }

  CRoom room_;
  CRoom* saved_ = nullptr;
  RoomLayer layer_;
  int32_t camera_ = -1;
};

// Inside the pass the drawn view's port (scaled to surface pixels) is the viewport and the
// active camera sees the port area from (0, 0); afterwards the viewport, the active camera and
// what that camera looks at are as before.
TEST_F(LayerGuiPass, PortSpaceLayerDrawsInTheScaledPortAndPutsViewportAndCameraBack) {
  struct Case {
    float scaleX, scaleY;
    Rect port;
  };
  for (const Case& c : {Case{1, 1, {20, 10, 300, 200}}, Case{1.5f, 0.5f, {30, 5, 450, 100}}}) {
    SCOPED_TRACE(c.scaleX);
    Graphics_ViewPortSetScale(c.scaleX, c.scaleY);
    CameraRegistry::SetActiveCamera(camera_);
    float matrices[16];
    for (int i = 0; i < 16; ++i) matrices[i] = Camera()->viewProjection.m[i];

    Room_LayerEnterGuiPass(&layer_);
    EXPECT_EQ(Viewport(), c.port);
    EXPECT_EQ(CameraRegistry::GetActiveCamera(), Camera());
    ExpectArea(Camera(), 0, 0, static_cast<float>(c.port.w), static_cast<float>(c.port.h), 0);
    EXPECT_EQ(layer_.savedCamera, camera_);

    // Whatever the layer's drawing made active, the camera from before comes back.
    CameraRegistry::SetActiveCamera(DefaultCameraId);
    Room_LayerLeaveGuiPass(&layer_);
    EXPECT_EQ(Viewport(), (Rect{1, 2, 640, 480}));
    EXPECT_EQ(CameraRegistry::GetActiveCamera(), Camera());
    ExpectArea(Camera(), 100, 50, 320, 240, 30);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(Camera()->viewProjection.m[i], matrices[i]) << i;
  }
}

// Only draw-pass bits of exactly 2 mean view-port space; an ordinary or a GUI-of-GUI layer
// leaves everything alone on both sides.
TEST_F(LayerGuiPass, OtherLayersLeaveViewportAndCameraAlone) {
  for (int32_t bits : {1, 4, 0, 3}) {
    SCOPED_TRACE(bits);
    layer_.drawPassBits = bits;
    CameraRegistry::SetActiveCamera(camera_);
    Room_LayerEnterGuiPass(&layer_);
    EXPECT_EQ(Viewport(), (Rect{1, 2, 640, 480}));
    EXPECT_EQ(Camera()->viewW, 320.0f);
    EXPECT_EQ(layer_.savedCamera, -1);
    CameraRegistry::SetActiveCamera(DefaultCameraId);
    Room_LayerLeaveGuiPass(&layer_);
    EXPECT_EQ(Viewport(), (Rect{1, 2, 640, 480}));
    EXPECT_EQ(CameraRegistry::GetActiveCamera(), CameraRegistry::GetCamera(DefaultCameraId));
  }
}

// With no active camera only the viewport follows the port, and none is active afterwards.
TEST_F(LayerGuiPass, WithoutAnActiveCameraOnlyTheViewportMoves) {
  CameraRegistry::SetActiveCamera(-1);
  Room_LayerEnterGuiPass(&layer_);
  EXPECT_EQ(Viewport(), (Rect{20, 10, 300, 200}));
  EXPECT_EQ(layer_.savedCamera, -1);
  EXPECT_EQ(CameraRegistry::GetActiveCamera(), nullptr);
  ExpectArea(Camera(), 100, 50, 320, 240, 30);
  CameraRegistry::SetActiveCamera(camera_);
  Room_LayerLeaveGuiPass(&layer_);
  EXPECT_EQ(Viewport(), (Rect{1, 2, 640, 480}));
  EXPECT_EQ(CameraRegistry::GetActiveCamera(), nullptr);
}

// The active camera is an id looked up on use: a dropped camera, an unknown id and a cleared
// registry all leave none active.
TEST_F(LayerGuiPass, ActiveCameraIsNoneOnceItsCameraIsGone) {
  const int32_t clone = CameraRegistry::CloneCamera(camera_)->id;
  CameraRegistry::SetActiveCamera(clone);
  EXPECT_EQ(CameraRegistry::GetActiveCamera(), CameraRegistry::GetCamera(clone));
  CameraRegistry::RoomEnd();
  EXPECT_EQ(CameraRegistry::GetActiveCamera(), nullptr);
  EXPECT_EQ(TestCamera_Make(0, 0, 1, 1, 0), clone);  // the slot is given to a new camera
  EXPECT_EQ(CameraRegistry::GetActiveCamera(), nullptr);
  CameraRegistry::SetActiveCamera(999);
  EXPECT_EQ(CameraRegistry::GetActiveCamera(), nullptr);
  CameraRegistry::SetActiveCamera(camera_);
  CameraRegistry_Init();
  EXPECT_EQ(CameraRegistry::GetActiveCamera(), nullptr);
}

}  // namespace bw::layer_gui_pass_test
