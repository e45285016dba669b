#include "runner/main/collector_link.h"

#include "runner/base/command_line.h"
#include "runner/value/memory/collector_view.h"

namespace bw {

void CollectorLink_ShowSwitches() { Collector_View().headless.store(Switches().headless); }

void CollectorLink_Disconnect() {
  CollectorView& view = Collector_View();
  view.gameSpeedFPS = 0.0;
  view.headless = false;
  view.gameRunning = false;
}

}  // namespace bw
