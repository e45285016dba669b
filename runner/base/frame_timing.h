#pragma once
// The frame's timing record: when this frame and the last began, the measured rate, the wait
// method and the window-resize countdown. The main loop writes it; the device, drawing and time
// sources read it.

#include <cstdint>

namespace bw {

// Frame timing state of the run.
struct FrameTiming {
  int64_t frameStart = 0;      // current frame's start
  int64_t previousStart = 0;   // previous frame's start
  int64_t waitFrom = 0;        // the point the timing wait measures from
  int64_t secondStart = 0;     // start of the second the fps counter is counting
  int32_t framesThisSecond = 0;
  int32_t fps = 0;             // measured frames per second
  int32_t targetFps = 60;      // the rate the display code uses
  int32_t timingMethod = 1;    // 0 sleep, 1 prefer vertical sync, 2 no wait here
  bool frameLimiting = true;
  bool vsync = true;
  float refreshRate = 60.0f;
  int32_t swapInterval = 1;
  bool vsyncReverted = false;  // the display code fell back to sleep-based timing
  bool debuggerHold = false;
  bool drawEventsEnabled = true;
  int64_t frameNumber = 0;
  int64_t lastSleepMicros = 0; // what the last wait slept (for tools)
  // Window resizes: the countdown starts at 10; frames above 1 apply the size, 1 resets the
  // display. The size to apply is -1 by -1 when either side was 0.
  int32_t resizeCountdown = 0;
  bool resizedByUser = false;
  int32_t requestedWidth = 0, requestedHeight = 0;
};

FrameTiming& Frame_Timing();

// Microseconds from the previous frame's start to this one's; the time sources count by it.
int64_t Frame_MicrosSinceLastPass();

}  // namespace bw
