/*
 * Holds one process-wide record of atomics, built on first use, and reads it back with acquire
 * loads.
 */
#include "runner/value/memory/collector_view.h"

namespace bw {

CollectorView& Value_CollectorView() {
  static CollectorView view;
  return view;
}

double Value_RunnerGameSpeedFPS() {
  const double fps = Value_CollectorView().gameSpeedFPS.load(std::memory_order_acquire);
  // Zero, negative and NaN rates all fail this test, so callers can divide by the result.
  return fps > 0 ? fps : 60.0;
}

bool Value_RunnerIsHeadless() { return Value_CollectorView().headless.load(std::memory_order_acquire); }

bool Value_RunnerIsGameRunning() { return Value_CollectorView().gameRunning.load(std::memory_order_acquire); }

}  // namespace bw
