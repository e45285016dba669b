#pragma once
// The codes of the pending room change that the frame takes at its end: a room index (0 and up)
// goes to that room, the negative codes below ask for the other changes.

#include <cstdint>

namespace bw {

enum RoomChangeCode : int32_t {
  kRoomChangeNone = -1,
  kRoomChangeEndGame = -100,
  kRoomChangeRestartGame = -200,
  kRoomChangeLoadGame = -300,
  kRoomChangeEndAfterError = -400,
};

// The pending room change, kRoomChangeNone when there is none.
extern int32_t g_pendingRoomChange;
// Whether the pending room change asks the game to end.
bool Base_GameEndRequested();

}  // namespace bw
