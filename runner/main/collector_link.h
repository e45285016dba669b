#pragma once
// The collector's view of the game (runner/value/memory/collector_view.h) from the frame: the frame clock
// writes its rate and the main loop its running flag as they change; the process entry writes
// "-headless" once the command line is read, and resets the view when the last launch has shut
// down, so that a collection after it sees no game.

namespace bw {

// "-headless" as the command line gave it.
void Main_CollectorLinkShowSwitches();
void Main_CollectorLinkDisconnect();

}  // namespace bw
