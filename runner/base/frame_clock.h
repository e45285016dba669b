#pragma once
// The game speed in frames per second and the frame clock. With a speed set each tick advances
// by exactly one frame period; without one the clock measures real time. The collector's thread
// reads the rate while the main thread ticks, so every field is atomic.

#include <cstdint>

struct FrameClock {
  // The speed when above 0; else the measured rate of the last frame; else 30.
  static double GetFPS();
  // The speed setting itself, 0 or below when none is set.
  static double Speed();
  // Stores the speed and restarts the clock. The runner sets the speed through Frame_SetSpeed
  // (frame_timing.h), which keeps this frame's record in step, and reads it from that record; the
  // collector's thread alone reads GetFPS here.
  static void SetFPS(double fps);
  // Restarts the clock keeping the speed.
  static void Reset();
  // One frame, on the runner's clock read at the frame's start (Frame_BeginTime, frame_timing.h),
  // before the frame works out its wait.
  static void Tick(int64_t runnerNow);
  // One frame on a fresh reading of the runner's clock (tests).
  static void Tick();
  // Test support: the clock's fields.
  static int64_t LastTick();
  static int64_t LastFrameTime();
};
