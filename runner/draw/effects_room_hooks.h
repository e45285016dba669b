#pragma once
// The rooms the layer effects are set up on and cleared from: the room table lives with the
// rooms, a floor above, which fill this at start-up (Rooms_FillEffectsHooks, from
// Runner_FillRuntimeHooks). Empty: the effects manager meets no room.

struct CRoom;

namespace bw {

struct EffectsRoomHooks {
  // Hands `visit` every room asset by index (empty indices as null) and then, with `live`, every
  // slot of the live room table.
  void (*forEachRoom)(bool live, void (*visit)(CRoom* room)) = nullptr;
};

EffectsRoomHooks& Effects_RoomHooks();

}  // namespace bw
