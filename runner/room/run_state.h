#pragma once
// The run state the room and game commands share with the built-in variables: score, lives,
// health, their caption texts and show flags, the transition kind, the cursor sprite, the
// current view and the game id.

namespace bw {
// The initial values, with the three caption texts made anew.
void RunState_Init();
// The caption texts freed and the run state reset; then a full collection, and the objects kept
// in the collector's free lists are deleted.
void RunState_Shutdown();
}  // namespace bw
