#pragma once
// The clock the game reads: current_time, get_timer, delta_time and the time sources. It is the
// runner's clock, except in a run of recorded input (played back or being recorded): there every
// frame lasts exactly one period of the game's speed however long the machine takes over it, so
// that a recording replays frame by frame on a busy machine as on a quiet one. Within a frame
// that clock stands but for one microsecond a reading, so that a script waiting for time to pass
// sees it pass, the same way in every run.

#include <cstdint>

namespace bw {

// Switched on while recorded input is played back or recorded; off, the game reads the runner's
// clock. Switching on starts the frame-locked clock at 0.
void Base_GameClockLockToFrames(bool locked);
bool Base_GameClockLockedToFrames();

// The start of a frame on the game's clock, from the runner's clock at that moment and the frame
// period of the game's speed: the runner's reading itself, or, locked, the last frame's start
// moved on by one period (later still when the last frame's readings went past it).
int64_t Base_GameClockFrameStarts(int64_t runnerNow, int64_t periodMicros);

// A reading of the game's clock, in microseconds.
int64_t Base_GameClockNow();

}  // namespace bw
