#pragma once
// Where the frame is wired: every hook the main loop calls is filled here, from the routines of
// the folders below, so a reader finds each frame phase's owner in one place.

namespace bw {

// Fills the frame hook table. Start-up calls it once, before the game data is read.
void Runner_WireFrame();

}  // namespace bw
