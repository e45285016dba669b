// Opening the game window on a real window of the offscreen driver: the display is reached once.

#include <gtest/gtest.h>

#include <string>

#include "platform/sdl_window.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/window_record.h"
#include "runner/main/game_data.h"
#include "runner/main/window_create.h"
#include "runner/main/window_events.h"

namespace bw::window_create_test {

// The query of where the window goes (the displays' rectangles) and the window itself share one
// start of the video subsystem: bringing it up (the display connection, its input method and
// compose tables) is the dearest part of opening a window. Closing the window ends it.
TEST(WindowCreate, BringsTheVideoUpOnce) {
  const SharedRunnerBlock block = *Window_Block();
  const DisplayState display = Display_GetState();
  const std::string displayName = g_GameData.displayName;
  Window_Destroy();
  const int32_t before = PlatformVideo_Starts();
  ::Window_Create(320, 200);
  ASSERT_TRUE(Window_Exists());
  EXPECT_EQ(PlatformVideo_Starts() - before, 1);
  Window_Destroy();
  ::Window_Create(320, 200);  // a launch after the first opens its own once again
  ASSERT_TRUE(Window_Exists());
  EXPECT_EQ(PlatformVideo_Starts() - before, 2);
  Window_Destroy();
  *Window_Block() = block;
  Display_GetState() = display;
  Window_State() = WindowState{};
  g_GameData.displayName = displayName;
}

}  // namespace bw::window_create_test
