#include "platform/monotonic_clock.h"

#include <time.h>

namespace bw::monotonic_clock_detail {

int64_t g_clockStartNs = 0;

int64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace bw::monotonic_clock_detail

void Platform_InitClock() {
  bw::monotonic_clock_detail::g_clockStartNs = bw::monotonic_clock_detail::MonotonicNs();
}

int64_t Platform_TimeMicroseconds() {
  namespace d = bw::monotonic_clock_detail;
  return (d::MonotonicNs() - d::g_clockStartNs) / 1000;
}

int64_t Platform_StartCounter() { return bw::monotonic_clock_detail::g_clockStartNs; }
