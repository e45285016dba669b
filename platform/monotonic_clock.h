#pragma once
// The runner's clock: CLOCK_MONOTONIC, microseconds since Platform_InitClock. Safe from any
// thread once the clock is set up (start-up does it before other threads exist).

#include <cstdint>

void Platform_InitClock();
int64_t Platform_TimeMicroseconds();
// The raw clock reading (nanoseconds) taken by Platform_InitClock.
int64_t Platform_StartCounter();
