#include "runner/main/collector_link.h"

#include "runner/base/command_line.h"
#include "runner/main/main_loop.h"
#include "runner/value/collector_view.h"
#include "runner/base/frame_clock.h"

namespace bw {

void CollectorLink_Connect() {
  CollectorView& view = Collector_View();
  view.gameSpeedFPS = &FrameClock::GetFPS;
  view.headless = [] { return Switches().headless; };
  view.gameRunning = &Game_IsRunning;
}

void CollectorLink_Disconnect() {
  CollectorView& view = Collector_View();
  view.gameSpeedFPS = nullptr;
  view.headless = nullptr;
  view.gameRunning = nullptr;
}

}  // namespace bw
