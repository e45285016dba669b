#include "runner/room/room_effects.h"

#include <vector>

#include "runner/draw/effects.h"
#include "runner/room/rooms.h"

namespace bw::room_effects_detail {

// Every room asset by index (null where not made) and then, with `live`, every slot of the live
// room table.
std::vector<CRoom*> Rooms(bool live) {
  std::vector<CRoom*> rooms;
  for (int i = 0, n = Room_Count(); i < n; ++i) rooms.push_back(Room_GetMade(i));
  if (live)
    for (CRoom* room : RoomTable()) rooms.push_back(room);
  return rooms;
}

}  // namespace bw::room_effects_detail

namespace bw {

void Room_InitEffects() { EffectsManager::Init(room_effects_detail::Rooms(false)); }
void Room_ClearEffects() { EffectsManager::Clear(room_effects_detail::Rooms(true)); }

}  // namespace bw
