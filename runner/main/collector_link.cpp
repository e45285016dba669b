/*
 * Copies the headless switch into the shared collector view, and on disconnect zeroes its speed
 * and clears its headless and running flags.
 */
#include "runner/main/collector_link.h"

#include "runner/base/command_line.h"
#include "runner/value/memory/collector_view.h"

namespace bw {

void Main_CollectorLinkShowSwitches() { Value_CollectorView().headless.store(Base_Switches().headless); }

void Main_CollectorLinkDisconnect() {
  CollectorView& view = Value_CollectorView();
  view.gameSpeedFPS = 0.0;
  view.headless = false;
  view.gameRunning = false;
}

}  // namespace bw
