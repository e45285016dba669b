#include "runner/room/room_effects.h"

#include <vector>

#include "runner/draw/effects.h"
#include "runner/room/rooms.h"

namespace bw {
namespace {

// Every room asset made so far, by index, and then, with `live`, every slot of the live room
// table. A large game's rooms mostly wait to be made and have no layers yet: they are left out,
// so a game of 20,000 rooms does not build a list of 20,000 null entries at its start.
std::vector<CRoom*> Rooms(bool live) {
  std::vector<CRoom*> rooms;
  for (int i = 0, n = Room_Count(); i < n; ++i)
    if (CRoom* room = Room_GetMade(i)) rooms.push_back(room);
  if (live)
    for (CRoom* room : Room_Table()) rooms.push_back(room);
  return rooms;
}

}  // namespace

void Room_InitEffects() { EffectsManager::Init(Rooms(false)); }
void Room_ClearEffects() { EffectsManager::Clear(Rooms(true)); }

}  // namespace bw
