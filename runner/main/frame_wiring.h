#pragma once
// Where the frame hooks are wired: the one entry a floor below the main loop calls up through (the
// error report's input clear) is filled here from its owner, runner/input. The frame's own
// graphics begin and end live here too.

namespace bw {

// Fills the frame hook table. Start-up calls it once, before the game data is read.
void Main_RunnerWireFrame();

// The frame target cleared at the frame's start.
void Main_FrameClearTarget();
// The frame's end: shown when `present`, paced on the vertical blank.
void Main_FrameEndTarget(bool present);

}  // namespace bw
