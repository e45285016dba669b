#pragma once
// The safe point between the frame's phases. What a phase asked of the current room's lists while
// its events ran (activations, object changes, depth changes, particle system depths, the audio's
// deferred work, destroyed instances) takes effect here, in that order, so that no event walks a
// list that changes under it. The main loop runs it after each phase; the room drawing after each
// draw event pass.

namespace bw {
// Activation changes, object changes, depth changes, particle depths, the audio's deferred work
// (while the audio runs), then the destroyed instances leave the room's lists.
void Room_ProcessPendingLists();

// The current room's destroyed instances leave its lists (the safe point's last piece, and the
// frame's step before drawing).
void Room_PurgeDestroyed();
}  // namespace bw
