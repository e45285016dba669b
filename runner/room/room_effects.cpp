#include "runner/room/room_effects.h"

#include <vector>

#include "runner/draw/effects.h"
#include "runner/room/rooms.h"

namespace bw {
namespace {

// Every room asset by index (null where not made) and then, with `live`, every slot of the live
// room table.
std::vector<CRoom*> Rooms(bool live) {
  std::vector<CRoom*> rooms;
  for (int i = 0, n = Room_Count(); i < n; ++i) rooms.push_back(Room_GetMade(i));
  if (live)
    for (CRoom* room : RoomTable()) rooms.push_back(room);
  return rooms;
}

}  // namespace

void Room_InitEffects() { EffectsManager::Init(Rooms(false)); }
void Room_ClearEffects() { EffectsManager::Clear(Rooms(true)); }

}  // namespace bw
