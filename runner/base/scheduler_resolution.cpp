/*
 * Keeps one scheduler period for the process and lowers the platform's sleep margin to it while it
 * is in force. Setting a period first undoes the previous one, so margins never stack up.
 */
#include "runner/base/scheduler_resolution.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "runner/io/platform_support.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {
int32_t g_period = 0;
// Only meaningful while g_period is not 0.
int32_t g_savedMargin = 0;
constexpr int32_t kMaximumPeriod = 1000000;
}  // namespace

int32_t Base_SchedulerResolutionMinimumPeriod() {
  timespec res{};
  if (clock_getres(CLOCK_MONOTONIC, &res) != 0) return 1;
  // A resolution of 4000000 ns gives 4; one of 1 ns gives 0, which is raised to 1.
  const int64_t ms = (static_cast<int64_t>(res.tv_sec) * 1000000000 + res.tv_nsec) / 1000000;
  return static_cast<int32_t>(std::max<int64_t>(ms, 1));
}

int32_t Base_SchedulerResolutionCurrent() { return g_period; }

}  // namespace bw

int32_t bw::SchedulerResolution_Get() {
  const int32_t period = bw::g_period;
  return period != 0 ? period : -1;
}

void bw::SchedulerResolution_Set(int32_t period) {
  char text[128];
  if (bw::g_period != 0) {
    std::snprintf(text, sizeof text, "Unsetting previous scheduler resolution of %d\n", bw::g_period);
    bw::Value_MainConsolePrintf("%s", text);
    bw::g_period = 0;
    // The old margin must be back before it is saved again below, or the lowered value would be
    // taken for the original.
    bw::Io_PlatformSetSleepMargin(bw::g_savedMargin);
  }
  if (period <= 0) return;
  period = std::clamp(period, bw::Base_SchedulerResolutionMinimumPeriod(), bw::kMaximumPeriod);
  bw::g_period = period;
  std::snprintf(text, sizeof text, "Setting scheduler resolution to %d\n", period);
  bw::Value_MainConsolePrintf("%s", text);
  bw::g_savedMargin = bw::Io_PlatformGetSleepMargin();
  bw::Io_PlatformSetSleepMargin(std::min(bw::g_savedMargin, period));
}
