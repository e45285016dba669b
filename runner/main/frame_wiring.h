#pragma once
// Where the frame hooks are wired: the one entry a floor below the main loop calls up through (the
// error report's input clear) is filled here from its owner, runner/input. The frame's own
// graphics begin and end live here too.

namespace bw {

// Fills the frame hook table. Start-up calls it once, before the game data is read.
void Runner_WireFrame();

// The frame target cleared at the frame's start.
void Frame_ClearTarget();
// The frame's end: shown when `present`, paced on the vertical blank.
void Frame_EndTarget(bool present);

}  // namespace bw
