/*
 * Holds the pending change; kRoomChangeEndAfterError doesn't count as an end request.
 */
#include "runner/base/room_change.h"

namespace bw {

int32_t g_pendingRoomChange = bw::kRoomChangeNone;
bool Base_GameEndRequested() { return g_pendingRoomChange == kRoomChangeEndGame; }

}  // namespace bw
