#pragma once
// The performance clock in nanoseconds and the mix clock that keeps playback in step with wall
// time when one output device replaces another.
#include <cstdint>

namespace bw {
int64_t Clock_NowNs();
// The conversion of a counter reading at a counter frequency to nanoseconds.
int64_t Audio_ClockCounterToNs(int64_t counter, int64_t frequency);
void MixClock_SetBase(int64_t time_ns, int64_t frames, int64_t rate);
int MixClock_WaitFrames(int frames, int rate);
}  // namespace bw
