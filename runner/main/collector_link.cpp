#include "runner/main/collector_link.h"

#include "runner/main/command_line.h"
#include "runner/main/main_loop.h"
#include "runner/value/collector_view.h"

namespace bw {

void CollectorLink_Connect() {
  CollectorView& view = Collector_View();
  view.gameSpeedFPS = [] {
    // A speed given as a frame period reads 0 here; the frame then runs at 60.
    const double fps = GameSpeed_GetFPS();
    return fps > 0 ? fps : 60.0;
  };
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
