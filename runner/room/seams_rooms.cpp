// Stand-ins for what rooms need from subsystems that are not in the tree yet (see seams_rooms.h).

#include "runner/main/room_change.h"
#include "runner/room/seams_rooms.h"

#include <vector>

#include "runner/value/function_registry.h"
#include "runner/value/method.h"
#include "runner/value/scripts.h"

namespace bw {

void RoomLayers_BuildForRoom(CRoom*) {}
void RoomLayers_EndRoom(CRoom*) {}


void Room_PurgeDestroyedInstances(CRoom*, bool) {}

}  // namespace bw

void Game_End() { bw::g_pendingRoomChange = bw::kRoomChangeEndGame; }
