#pragma once
// One frame of the game: clocks, the timing wait, the update and draw inside the frame lock, the
// present and the pending room change.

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

// A resize reported by the window (a size change, or the end of a sizing drag when `dragEnd`).
// Ignored while full screen or while a countdown runs, unless it ends a drag.
void Frame_NoteWindowResized(int32_t width, int32_t height, bool fullscreen, bool dragEnd);

FrameTiming& Frame_Timing();

// Microseconds from the previous frame's start to this one's; the time sources count by it.
int64_t Frame_MicrosSinceLastPass();

// When the game is prepared: the first room's speed, the game-wide values, and the cursor the
// options ask for.
void Prepare_ResetTiming();

// The running flag of the launch loop.
bool Game_IsRunning();
void Game_SetRunning(bool running);

// Sleep and swap interval for one frame: the result of the timing decision.
struct FrameWait {
  int64_t sleepMicros = 0;
  int32_t swapInterval = 0;
};
// busy: microseconds since the wait's starting point; fps: the game speed's fps (0 when set
// as a period).
FrameWait Frame_ComputeWait(int64_t busy, double fps, int32_t method, bool vsync,
                            float refreshRate, bool vsyncReverted);

}  // namespace bw

int32_t MainLoop_RunFrame();
// Deletes pooled script objects, checking the clock after every 8th object of a list, until
// the budget is spent; returns the microseconds left (never negative).
int64_t DeferredWork_Run(int64_t budgetMicros);
void MainLoop_UpdateAndDraw();
void MainLoop_Update();
void Room_ProcessPendingLists();
// True when the game ends.
bool Room_ProcessPendingChange();
void Room_Switch(int32_t index);
bool Game_Init();
void Game_Teardown();
void Game_RunStart();

// Ends the game at the next safe point (the game-end code entries, then room change code -100).
