#include "runner/value/memory/collector_view.h"

namespace bw {

CollectorView& Collector_View() {
  static CollectorView view;
  return view;
}

double Runner_GameSpeedFPS() {
  const double fps = Collector_View().gameSpeedFPS.load(std::memory_order_acquire);
  return fps > 0 ? fps : 60.0;
}

bool Runner_IsHeadless() { return Collector_View().headless.load(std::memory_order_acquire); }

bool Runner_IsGameRunning() { return Collector_View().gameRunning.load(std::memory_order_acquire); }

}  // namespace bw
