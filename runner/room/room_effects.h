#pragma once
// The layer effects of every room, set up when a game starts and taken off when it ends: the
// effects manager (runner/draw) works on the rooms the room table hands it.

namespace bw {
// Once per game: the effects manager's start on every room asset made so far (a room asset not
// made yet has no layers, so it is not made for them).
void Room_InitEffects();
// Game end: the effects off every room asset's and every live room's layers.
void Room_ClearEffects();
}  // namespace bw
