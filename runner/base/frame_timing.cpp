#include "runner/base/frame_timing.h"

#include "runner/base/frame_clock.h"
#include "runner/base/game_clock.h"

namespace bw {

FrameTiming& Base_FrameTiming() {
  static FrameTiming timing;
  return timing;
}

const FrameTime& Base_FrameBeginTime(int64_t runnerNow) {
  FrameTiming& t = Base_FrameTiming();
  FrameTime& time = t.time;
  // The period is the speed's before this frame's tick: the game clock moves on by the step the
  // last frame was timed at.
  const double periodRate = FrameClock::GetFPS();
  time.number = t.frameNumber;
  time.runnerNow = runnerNow;
  time.periodMicros = static_cast<int64_t>(1000000.0 / (periodRate > 0 ? periodRate : 60.0));
  time.previousStart = time.start;
  time.start = Base_GameClockFrameStarts(runnerNow, time.periodMicros);
  time.delta = time.start - time.previousStart;
  FrameClock::Tick(runnerNow);
  time.rate = FrameClock::GetFPS();
  return time;
}

void Base_FrameSetSpeed(double fps) {
  FrameClock::SetFPS(fps);
  Base_FrameTiming().time.rate = FrameClock::GetFPS();
}

}  // namespace bw
