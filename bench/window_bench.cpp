// The window's per-frame and per-query work: converting a window point to the room through the
// view ports (the mouse position every frame, the view mouse queries), and handling input events.

#include <benchmark/benchmark.h>

#include "platform/sdl_window.h"
#include "tests/fixtures/runner/room/camera_test_support.h"
#include "runner/graphics/display_state.h"
#include "runner/base/shared_runner_block.h"
#include "runner/input/window_events.h"
#include "runner/graphics/window_placement.h"
#include "runner/graphics/view_ports.h"
#include "runner/input/room_coords.h"
#include "runner/base/room.h"

namespace bw {
namespace {

// A 1280 x 720 window, letterboxed surface, a room with two views side by side, one with a camera.
struct WindowScene {
  CRoom room;
  WindowScene() {
    DisplayState& ds = Graphics_DisplayGetState();
    ds.backBufferWidth = 1280;
    ds.backBufferHeight = 720;
    ds.appSurfaceWidth = 1024;
    ds.appSurfaceHeight = 768;
    ds.keepAspectRatio = true;
    Graphics_WindowBlock()->clientWidth = 1280;
    Graphics_WindowBlock()->clientHeight = 720;
    ViewPort_ResetAll();
    room.width = 4000;
    room.height = 3000;
    for (int n = 0; n < 2; ++n) {
      room.views[n].visible = true;
      room.views[n].surfaceId = -1;
    }
    ViewPort_Register(0, 0, 0, 512, 768, 0, 0, 512, 768, 0, -1, -1);
    ViewPort_Register(1, 512, 0, 512, 768, 0, 0, 512, 768, 0, -1, TestCamera_Make(0, 0, 512, 768, 0));
    g_currentRoom = &room;
  }
  ~WindowScene() {
    g_currentRoom = nullptr;
    ViewPort_ResetAll();
    CameraRegistry_Init();
  }
};

void BM_WindowToRoomCoords(benchmark::State& state) {
  WindowScene scene;
  int32_t x = 0, y = 0, i = 0;
  for (auto _ : state) {
    Window_ToRoomCoords(100 + (i & 1023), 300, &x, &y);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    ++i;
  }
}
BENCHMARK(BM_WindowToRoomCoords);

void BM_WindowKeyDownUp(benchmark::State& state) {
  PlatformEvent down;
  down.kind = PlatformEventKind::kKeyDown;
  down.key = 0x11;
  down.rightSide = true;
  PlatformEvent up = down;
  up.kind = PlatformEventKind::kKeyUp;
  for (auto _ : state) {
    Input_WindowHandleEvent(down);
    Input_WindowHandleEvent(up);
  }
}
BENCHMARK(BM_WindowKeyDownUp);

}  // namespace
}  // namespace bw
