#include "runner/base/frame_timing.h"

#include <gtest/gtest.h>

#include <vector>

#include "runner/base/frame_clock.h"
#include "runner/base/game_clock.h"

namespace bw::frame_timing_test {

// A frame's time is made once, from one reading of the runner's clock, and everything in it agrees:
// the delta is the game clock's step from the last frame's start (the wall's time unlocked, one
// period locked to frames however long the machine took), and the frame clock ticked on the same
// reading (its measured rate, with no speed set, is the readings' spacing).
TEST(FrameTime, OneReadingMakesTheFramesStartDeltaAndRate) {
  struct Case {
    const char* what;
    double speed;
    bool locked;
    std::vector<int64_t> readings;  // the runner's clock at each frame's start
    int64_t start, delta, period;   // the last frame's
    double rate;
  };
  const Case cases[] = {
      {"unlocked: the wall's time", 60, false, {1000000, 1050000}, 1050000, 50000, 16666, 60},
      {"locked: one period a frame", 60, true, {1000000, 9000000, 9000001}, 3 * 16666, 16666, 16666, 60},
      {"locked at a slower speed", 25, true, {5, 6}, 80000, 40000, 40000, 25},
      {"no speed: the rate is the readings' spacing", 0, false, {1000000, 1025000}, 1025000, 25000, 1000000, 40},
  };
  FrameTiming& t = Base_FrameTiming();
  const FrameTiming kept = t;
  const double keptSpeed = FrameClock::Speed();
  for (const Case& c : cases) {
    FrameClock::SetFPS(c.speed);
    Base_GameClockLockToFrames(c.locked);
    t.time = FrameTime{};
    const FrameTime* time = nullptr;
    for (int64_t reading : c.readings) time = &Base_FrameBeginTime(reading);
    EXPECT_EQ(time, &Base_FrameTime()) << c.what;
    EXPECT_EQ(time->runnerNow, c.readings.back()) << c.what;
    EXPECT_EQ(time->start, c.start) << c.what;
    EXPECT_EQ(time->delta, c.delta) << c.what;
    EXPECT_EQ(time->delta, time->start - time->previousStart) << c.what;
    EXPECT_EQ(time->periodMicros, c.period) << c.what;
    EXPECT_DOUBLE_EQ(time->rate, c.rate) << c.what;
  }
  Base_GameClockLockToFrames(false);
  FrameClock::SetFPS(keptSpeed);
  t = kept;
}

}  // namespace bw::frame_timing_test
