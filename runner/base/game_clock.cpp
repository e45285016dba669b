#include "runner/base/game_clock.h"

#include <algorithm>

#include "platform/monotonic_clock.h"

namespace bw::game_clock_detail {

bool g_locked = false;
int64_t g_frameStart = 0;  // the current frame's start, locked
int64_t g_now = 0;         // the last reading, locked

}  // namespace bw::game_clock_detail

namespace bw {

namespace gcd = game_clock_detail;

void GameClock_LockToFrames(bool locked) {
  gcd::g_locked = locked;
  gcd::g_frameStart = gcd::g_now = 0;
}

bool GameClock_LockedToFrames() { return gcd::g_locked; }

int64_t GameClock_FrameStarts(int64_t runnerNow, int64_t periodMicros) {
  if (!gcd::g_locked) return runnerNow;
  gcd::g_frameStart = std::max(gcd::g_frameStart + std::max<int64_t>(periodMicros, 1), gcd::g_now + 1);
  gcd::g_now = gcd::g_frameStart;
  return gcd::g_frameStart;
}

int64_t GameClock_Now() {
  if (!gcd::g_locked) return Platform_TimeMicroseconds();
  return ++gcd::g_now;
}

}  // namespace bw
