#pragma once
// A room's part of a saved game state (room_state.cpp).

struct CRoom;
class IBuffer;

namespace bw {
// Writes the room's settings, views, layers and both instance lists.
void Room_SaveState(CRoom* room, IBuffer* buffer);
// Reads a state Room_SaveState wrote into a freshly constructed room; false when the state is
// damaged (it ends early or a count exceeds what is left). Only the current room's instances
// join the id map and their layers.
bool Room_LoadState(CRoom* room, IBuffer* buffer, bool isCurrent);
}  // namespace bw
