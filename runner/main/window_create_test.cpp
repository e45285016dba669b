// Opening the game window on a real window of the offscreen driver: the display is reached once.

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gl_driver_preload.h"
#include "platform/sdl_window.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/window_record.h"
#include "runner/main/game_data.h"
#include "runner/main/window_create.h"
#include "runner/input/window_events.h"
#include "runner/base/room.h"
#include "runner/room/room_views.h"

namespace bw::window_create_test {

// The query of where the window goes (the displays' rectangles) and the window itself share one
// start of the video subsystem: bringing it up (the display connection, its input method and
// compose tables) is the dearest part of opening a window. Closing the window ends it.
TEST(WindowCreate, BringsTheVideoUpOnce) {
  const SharedRunnerBlock block = *Graphics_WindowBlock();
  const DisplayState display = Graphics_DisplayGetState();
  const std::string displayName = g_GameData.displayName;
  Window_Destroy();
  const int32_t before = PlatformVideo_Starts();
  bw::Window_Create(320, 200);
  ASSERT_TRUE(Window_Exists());
  EXPECT_EQ(PlatformVideo_Starts() - before, 1);
  Window_Destroy();
  bw::Window_Create(320, 200);  // a launch after the first opens its own once again
  ASSERT_TRUE(Window_Exists());
  EXPECT_EQ(PlatformVideo_Starts() - before, 2);
  Window_Destroy();
  *Graphics_WindowBlock() = block;
  Graphics_DisplayGetState() = display;
  Graphics_WindowState() = WindowState{};
  g_GameData.displayName = displayName;
}

// The window's graphics driver is loaded on a worker ahead of the window, so that the window's own
// load finds it loaded (the platform's test checks it is the same file).
TEST(WindowCreate, LoadsTheGraphicsDriverAheadOfTheWindow) {
  const SharedRunnerBlock block = *Graphics_WindowBlock();
  const DisplayState display = Graphics_DisplayGetState();
  const std::string displayName = g_GameData.displayName;
  Window_Destroy();
  bw::Window_Create(320, 200);
  ASSERT_TRUE(Window_Exists());
  const std::string ahead = host::GlDriver_WaitForPreload();
  const bool mesa = dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NOLOAD) != nullptr ||
                    dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_NOLOAD) != nullptr;
  Window_Destroy();
  *Graphics_WindowBlock() = block;
  Graphics_DisplayGetState() = display;
  Graphics_WindowState() = WindowState{};
  g_GameData.displayName = displayName;
  if (!mesa) GTEST_SKIP() << "the window's context is not Mesa's: nothing of it is loaded ahead";
  ASSERT_FALSE(ahead.empty());
  EXPECT_NE(dlopen(ahead.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << ahead;
}

// A window opens at the size the first room's start fits it to (its views limited to the
// display, 1920 x 1080 on the offscreen driver), not at the header's size clamped to the display
// less a frame: the room start then finds nothing to change, and the window, its back buffer and
// the frame target are made once, at the size the first frame has.
TEST(WindowCreate, OpensAtTheSizeTheFirstRoomFitsItTo) {
  struct Case {
    const char* what;
    uint32_t flags;
    int32_t portW, portH;  // the first room's one visible view port
    int32_t outW, outH;
  };
  constexpr uint32_t kKeep = kWindowFlagKeepAspect;
  const Case cases[] = {
      {"ports taller than the display less a frame", 0, 1920, 1080, 1920, 1080},
      {"ports larger than the display, aspect kept", kKeep, 2560, 1440, 1920, 1080},
      {"ports larger than the display, each side limited", 0, 2400, 1200, 1920, 1080},
      {"ports smaller than the display", 0, 1600, 900, 1600, 900},
  };
  const SharedRunnerBlock block = *Graphics_WindowBlock();
  const DisplayState display = Graphics_DisplayGetState();
  const GameDataState data = g_GameData;
  for (const Case& c : cases) {
    Window_Destroy();
    *Graphics_WindowBlock() = block;
    g_GameData.windowFlags = c.flags;
    g_GameData.firstRoomWindowWidth = c.portW;
    g_GameData.firstRoomWindowHeight = c.portH;
    bw::Window_Create(c.portW, c.portH);  // the header's size is the first room's, as the tools write it
    ASSERT_TRUE(Window_Exists()) << c.what;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PlatformWindow_GetClientSize(&w, &h));
    EXPECT_EQ(w, c.outW) << c.what;
    EXPECT_EQ(h, c.outH) << c.what;
    // What the room start asks of this window, on the display the swap chain's set-up records.
    const std::vector<DisplayRect> displays = Platform_Displays();
    ASSERT_FALSE(displays.empty());
    Graphics_DisplayGetState().displayWidth = displays[0].x + displays[0].w;
    Graphics_DisplayGetState().displayHeight = displays[0].y + displays[0].h;
    CRoom room;
    room.viewsEnabled = true;
    room.views[0].visible = true;
    room.views[0].xport = room.views[0].yport = 0;
    room.views[0].wport = c.portW;
    room.views[0].hport = c.portH;
    int32_t fitW = 0, fitH = 0;
    Room_WindowSizeOnDisplay(&room, &fitW, &fitH);
    EXPECT_EQ(fitW, w) << c.what;
    EXPECT_EQ(fitH, h) << c.what;
  }
  Window_Destroy();
  *Graphics_WindowBlock() = block;
  Graphics_DisplayGetState() = display;
  Graphics_WindowState() = WindowState{};
  g_GameData = data;
}

}  // namespace bw::window_create_test
