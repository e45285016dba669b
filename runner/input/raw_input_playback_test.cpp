// Playback of the raw frame file: a played-back mouse reaches the pointer devices, the movement
// and the desktop cursor as live input does, so every mouse, pointer and device-space query reads
// the recorded position.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "runner/base/command_line.h"
#include "runner/base/shared_runner_block.h"
#include "runner/graphics/display_state.h"
#include "runner/graphics/window_record.h"
#include "runner/graphics/window_placement.h"
#include "runner/input/input_state.h"
#include "runner/input/os_pause_state.h"
#include "runner/input/raw_input_file.h"
#include "runner/input/window_mouse.h"

namespace bw::raw_input_playback_test {

struct PlayedMouse {
  int32_t x, y;
  bool leftHeld;
};

class RawInputPlayback : public ::testing::Test {
 protected:
  void TearDown() override {
    IO_Shutdown();
    Base_Switches().playback = false;
    Base_Switches().recording = false;
    Base_Switches().inputFile.clear();
    Graphics_WindowBlock()->hasFocus = 1;
    if (!path_.empty()) {
      std::filesystem::remove(path_);
      std::filesystem::remove(path_ + ".focus");
    }
  }
  // Writes one record per step and starts the run playing them back.
  void Play(const std::vector<PlayedMouse>& steps) {
    char tmpl[] = "/tmp/bw_rawplayback_XXXXXX";
    const int fd = mkstemp(tmpl);
    ASSERT_GE(fd, 0);
    path_ = tmpl;
    std::FILE* f = fdopen(fd, "wb");
    ASSERT_NE(f, nullptr);
    bool wasHeld = false;
    for (const PlayedMouse& m : steps) {
      InputStepState s{};
      s.mouseX = m.x;
      s.mouseY = m.y;
      s.buttonHeld[0] = m.leftHeld;
      s.buttonPressed[0] = m.leftHeld && !wasHeld;
      s.buttonReleased[0] = !m.leftHeld && wasHeld;
      wasHeld = m.leftHeld;
      uint8_t record[kRawInputRecordSize];
      Input_RawInputPack(s, record);
      ASSERT_EQ(std::fwrite(record, 1, sizeof record, f), sizeof record);
    }
    std::fclose(f);
    Base_Switches().playback = true;
    Base_Switches().inputFile = path_;
    Input_Init();
    ASSERT_TRUE(Input_RawInputFilePlaying());
  }
  std::string path_;
};

TEST_F(RawInputPlayback, TheRecordedMouseDrivesPointerDeviceZeroAndTheDesktopCursor) {
  const std::vector<PlayedMouse> steps = {{40, 30, false}, {60, 30, true}, {85, 72, true}, {85, 72, false}};
  Play(steps);
  int32_t previousX = 0, previousY = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    IO_Update();
    EXPECT_FALSE(Input_RawInputFilePlaybackEnded());
    const PlayedMouse& m = steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_EQ(Input_PointerX(0), m.x);
    EXPECT_EQ(Input_PointerY(0), m.y);
    EXPECT_EQ(Window_GetMouseX(), m.x);
    // Device space: the desktop cursor less the window's position.
    EXPECT_EQ(Display_GetMouseX() - Window_GetClientX(), m.x);
    EXPECT_EQ(Display_GetMouseY() - Window_GetClientY(), m.y);
    if (i > 0) {
      EXPECT_EQ(Window_GetMouseDeltaX(), m.x - previousX);
      EXPECT_EQ(Window_GetMouseDeltaY(), m.y - previousY);
    }
    previousX = m.x;
    previousY = m.y;
    EXPECT_EQ(IO_MouseButtonDown(1, 0), m.leftHeld);
    EXPECT_EQ(IO_MouseButtonPressed(1, 0), i == 1);
    EXPECT_EQ(IO_MouseButtonReleased(1, 0), i == 3);
  }
  // Past the end of the file the last position stays; other devices never moved.
  IO_Update();
  EXPECT_TRUE(Input_RawInputFilePlaybackEnded());
  EXPECT_EQ(Input_PointerX(0), 85);
  EXPECT_EQ(Input_PointerX(1), 0);
}

// The focus the window had at each recorded step is kept beside the recording, and a replay sees
// it, whatever the replaying window's focus: a game that pauses when its window loses the focus
// pauses on the step the recording did (the system pause included), and nowhere else. A recording
// without the track replays as focused throughout.
TEST_F(RawInputPlayback, APlaybackFollowsTheRecordingsFocusNotTheWindows) {
  char tmpl[] = "/tmp/bw_rawfocus_XXXXXX";
  const int fd = mkstemp(tmpl);
  ASSERT_GE(fd, 0);
  close(fd);
  path_ = tmpl;
  const std::vector<int> recorded = {1, 1, 0, 0, 1};
  Base_Switches().recording = true;
  Base_Switches().inputFile = path_;
  Input_Init();
  for (int focus : recorded) {
    Graphics_WindowBlock()->hasFocus = focus;
    IO_Update();
  }
  IO_Shutdown();
  Base_Switches().recording = false;
  for (const bool trackKept : {true, false}) {
    if (!trackKept) std::filesystem::remove(path_ + ".focus");
    for (const int windowFocus : {1, 0}) {
      SCOPED_TRACE(std::string(trackKept ? "with" : "without") + " the track, the window's focus " +
                   std::to_string(windowFocus));
      Graphics_WindowBlock()->hasFocus = windowFocus;
      Base_Switches().playback = true;
      Base_Switches().inputFile = path_;
      Input_Init();
      ASSERT_TRUE(Input_RawInputFilePlaying());
      for (size_t i = 0; i < recorded.size(); ++i) {
        IO_Update();
        OS_UpdatePausedState();
        const bool expected = trackKept ? recorded[i] != 0 : true;
        EXPECT_EQ(Input_RawInputFileFocused(windowFocus != 0), expected) << "step " << i;
        EXPECT_EQ(Input_OSIsPaused(), trackKept && i == 2) << "step " << i;
      }
      IO_Shutdown();
      OS_UpdatePausedState();
    }
  }
  // Outside a replay the window's own focus is the game's.
  EXPECT_FALSE(Input_RawInputFileFocused(false));
  EXPECT_TRUE(Input_RawInputFileFocused(true));
}

}  // namespace bw::raw_input_playback_test
