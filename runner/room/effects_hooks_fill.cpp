#include "runner/room/effects_hooks_fill.h"

#include "runner/draw/effects_room_hooks.h"
#include "runner/room/rooms.h"

namespace bw::effects_hooks_fill_detail {

// The effects look at rooms' layers: a room asset not made yet has none, so it is not made for
// them.
void ForEachRoom(bool live, void (*visit)(CRoom* room)) {
  for (int i = 0, n = Room_Count(); i < n; ++i) visit(Room_GetMade(i));
  if (!live) return;
  for (CRoom* room : RoomTable()) visit(room);
}

}  // namespace bw::effects_hooks_fill_detail

namespace bw {

void Rooms_FillEffectsHooks() { Effects_RoomHooks().forEachRoom = &effects_hooks_fill_detail::ForEachRoom; }

}  // namespace bw
