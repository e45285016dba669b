/*
 * Gives out the platform's microsecond clock or, while locked, a counter that both frame starts
 * and readings push forward.
 */
#include "runner/base/game_clock.h"

#include <algorithm>

#include "platform/monotonic_clock.h"

namespace bw {
namespace {

bool g_locked = false;
int64_t g_frameStart = 0;  // the current frame's start, locked
int64_t g_now = 0;         // the last reading, locked

}  // namespace

void Base_GameClockLockToFrames(bool locked) {
  g_locked = locked;
  g_frameStart = g_now = 0;
}

bool Base_GameClockLockedToFrames() { return g_locked; }

int64_t Base_GameClockFrameStarts(int64_t runnerNow, int64_t periodMicros) {
  if (!g_locked) return runnerNow;
  // After a start at 33334 and readings up to 53334, a period of 16667 gives 53335, not 50001, so
  // time never repeats.
  g_frameStart = std::max(g_frameStart + std::max<int64_t>(periodMicros, 1), g_now + 1);
  g_now = g_frameStart;
  return g_frameStart;
}

int64_t Base_GameClockNow() {
  if (!g_locked) return Platform_TimeMicroseconds();
  return ++g_now;
}

}  // namespace bw
