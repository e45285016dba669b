#pragma once
// Where the frame hooks are wired: the entries that floors below the main loop call up through
// (the safe point's pieces, the room change, the game's start and end, the input clear) are filled
// here from the routines of their owners. The frame's own graphics begin and end live here too.

namespace bw {

// Fills the frame hook table. Start-up calls it once, before the game data is read.
void Runner_WireFrame();

// The frame target cleared at the frame's start.
void Frame_ClearTarget();
// The frame's end: shown when `present`, paced on the vertical blank.
void Frame_EndTarget(bool present);

}  // namespace bw
