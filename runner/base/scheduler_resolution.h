#pragma once
// The scheduler resolution: while a period is in force the precise sleep's margin is lowered to
// it, so the frame wait spins no longer than one timer period.

#include <cstdint>

namespace bw {
// Ends the period in force (restoring the sleep margin), then sets `period` milliseconds
// clamped to the timer's range; 0 or less sets none.
void SchedulerResolution_Set(int32_t periodMs);
// The period in force in milliseconds, -1 when none is.
int32_t SchedulerResolution_Get();

// The timer's smallest period in milliseconds (at least 1).
int32_t Base_SchedulerResolutionMinimumPeriod();
int32_t Base_SchedulerResolutionCurrent();  // 0 when none is in force
}  // namespace bw
