/*
 * Keeps one process-wide table of function pointers and answers each query through its entry, or
 * with a default when that is null.
 */
#include "runner/value/collector_view.h"

namespace bw {

CollectorView& Collector_View() {
  static CollectorView view;
  return view;
}

double Runner_GameSpeedFPS() {
  // Loaded once, so the pointer tested is the pointer called.
  double (*read)() = Collector_View().gameSpeedFPS.load(std::memory_order_acquire);
  return read != nullptr ? read() : 60.0;
}

bool Runner_IsHeadless() {
  bool (*read)() = Collector_View().headless.load(std::memory_order_acquire);
  return read != nullptr && read();
}

bool Runner_IsGameRunning() {
  bool (*read)() = Collector_View().gameRunning.load(std::memory_order_acquire);
  return read != nullptr && read();
}

}  // namespace bw
