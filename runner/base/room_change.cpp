#include "runner/base/room_change.h"

#include "runner/base/frame_hooks.h"

namespace bw {

int32_t g_pendingRoomChange = bw::kRoomChangeNone;
bool GameEndRequested() { return g_pendingRoomChange == kRoomChangeEndGame; }

}  // namespace bw

void Room_Switch(int32_t index) {
  const bw::FrameHooks& h = bw::Frame_Hooks();
  if (h.roomEnd != nullptr) h.roomEnd(false);
  // The change is taken before the room starts, so one asked for during its start stays pending
  // for the next frame.
  bw::g_pendingRoomChange = bw::kRoomChangeNone;
  if (h.roomStart != nullptr) h.roomStart(index, false);
}
