#pragma once
// The runner's clock: CLOCK_MONOTONIC, microseconds since Platform_InitClock. Safe from any
// thread once the clock is set up (start-up does it before other threads exist).

#include <cstdint>

void Platform_InitClock();
int64_t Platform_TimeMicroseconds();
// The raw clock reading (nanoseconds) taken by Platform_InitClock.
int64_t Platform_StartCounter();

// Runs that need no wall pace (tests that play hundreds of frames) skip the wait between frames:
// BW_UNPACED=1 in the environment. The clock then moves on by each skipped wait at once, so a
// frame still lasts its whole period on the clock the game reads (frame lengths, time sources,
// current_time), and nothing but the waiting is left out.
bool Platform_Unpaced();
// Sets the mode for the rest of the process (tests of the mode itself).
void Platform_SetUnpaced(bool unpaced);
// Moves the clock on by `microseconds` (not below 0) without waiting: an unpaced run's frame wait.
void Platform_SkipAhead(int64_t microseconds);
// The waits skipped so far, in nanoseconds: a clock of its own (the audio mixer's) adds them to
// keep time with the frames.
int64_t Platform_SkippedNanoseconds();
