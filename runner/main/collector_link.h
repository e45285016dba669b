#pragma once
// Connects the collector's view of the game (runner/value/collector_view.h) to the frame: the
// game speed of the main loop, "-headless" from the command line and the launch's running flag.
// The process entry connects it before the first launch starts and disconnects it when the last
// launch has shut down.

namespace bw {

void CollectorLink_Connect();
void CollectorLink_Disconnect();

}  // namespace bw
