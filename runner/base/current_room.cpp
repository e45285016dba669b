// The current room and its index (runner/base/room.h): read on every floor that draws, converts
// coordinates or walks instances, written by the room start.

#include "runner/base/room.h"

namespace bw {

CRoom* g_currentRoom = nullptr;
int32_t g_currentRoomIndex = 0;

}  // namespace bw
