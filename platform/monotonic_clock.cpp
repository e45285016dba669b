/*
 * Each reading is the kernel's monotonic nanoseconds plus the skipped waits, less the start
 * reading, and is cut to microseconds only after the sum. The start is a plain variable, so it
 * must be set before other threads read it; the skipped total and the mode are atomic.
 */
#include "platform/monotonic_clock.h"

#include <time.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace bw {
namespace {

int64_t g_clockStartNs = 0;
// The waits an unpaced run skipped, added to every reading; read from any thread.
std::atomic<int64_t> g_skippedNs{0};
// -1 until the environment is read.
std::atomic<int> g_unpaced{-1};

int64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

}  // namespace
}  // namespace bw

void Platform_InitClock() {
  bw::g_clockStartNs = bw::MonotonicNs();
}

int64_t Platform_TimeMicroseconds() {
  return (bw::MonotonicNs() + Platform_SkippedNanoseconds() - bw::g_clockStartNs) / 1000;
}

int64_t Platform_StartCounter() { return bw::g_clockStartNs; }

// Unset, empty and "0" mean paced. After Platform_SetUnpaced the environment is not consulted.
bool Platform_Unpaced() {
  int known = bw::g_unpaced.load();
  if (known < 0) {
    const char* value = std::getenv("BW_UNPACED");
    known = value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0 ? 1 : 0;
    bw::g_unpaced.store(known);
  }
  return known == 1;
}

void Platform_SetUnpaced(bool unpaced) { bw::g_unpaced.store(unpaced ? 1 : 0); }

int64_t Platform_SkippedNanoseconds() {
  return bw::g_skippedNs.load(std::memory_order_relaxed);
}

void Platform_SkipAhead(int64_t microseconds) {
  // Zero or negative waits are dropped, so the clock cannot step back.
  if (microseconds > 0) bw::g_skippedNs.fetch_add(microseconds * 1000);
}
