#pragma once
// The frame's timing record: the frame's time (one record of it a frame) and the game speed, the
// measured rate, the wait method and the window-resize countdown. The main loop writes it; the
// device, drawing, animation, physics, sequences and time sources read it.

#include <cstdint>

namespace bw {

// One frame's time, made once at the frame's start by the main loop (Base_FrameBeginTime) from the
// three clocks: the runner's clock, the game's clock (game_clock.h) and the frame clock of the game
// speed (frame_clock.h). Everything that counts by the frame's time or the game speed reads it here
// (Base_FrameTime()), so within a frame every reader sees the same delta and the same speed. The speed
// is the one field that may change within a frame, and only on purpose: a script that sets the
// room speed goes through Base_FrameSetSpeed, and the rest of the frame runs at the new speed.
struct FrameTime {
  int64_t number = 0;          // the frame's number, from 0 (as frameNumber was when it began)
  int64_t runnerNow = 0;       // the runner's clock at the frame's start; the wait measures from it
  int64_t start = 0;           // the frame's start on the game's clock
  int64_t previousStart = 0;   // the last frame's start on the same clock
  int64_t delta = 0;           // start - previousStart: delta_time, the time sources, particles
  int64_t periodMicros = 0;    // one step of the game speed, which the locked game clock moves by
  // The game speed this frame runs at, frames a second: the frame clock's rate after this frame's
  // tick or after the last Base_FrameSetSpeed. 30 before either, as the clock answers then.
  double rate = 30;
};

// Frame timing state of the run.
struct FrameTiming {
  FrameTime time;              // this frame's time (written only by Base_FrameBeginTime, and tests)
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

FrameTiming& Base_FrameTiming();

// The current frame's time.
inline const FrameTime& Base_FrameTime() { return Base_FrameTiming().time; }

// Makes this frame's time from the runner's clock read at its start: the game's clock gives the
// start (moved on by one period when locked to frames), the frame clock ticks once on the same
// reading. Called once a frame, before anything reads the frame's time.
const FrameTime& Base_FrameBeginTime(int64_t runnerNow);

// Sets the game speed (frames a second; 0 or less for none, when the clock measures real time):
// the frame clock takes it and restarts, and this frame's record takes the clock's new rate. Every
// change of the speed goes through here, so the record never lags the clock.
void Base_FrameSetSpeed(double fps);

}  // namespace bw
