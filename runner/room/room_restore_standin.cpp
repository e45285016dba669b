// Stand-in until runner/room builds what a game load does to the restored room (see
// room_restore_standin.h).
#include "runner/room/room_restore_standin.h"

namespace bw::room_restore_standin_detail {
RoomRestoreCalls g_restoreCalls;
}  // namespace bw::room_restore_standin_detail

namespace bw {
void Room_FitWindowToViews(CRoom*) { ++room_restore_standin_detail::g_restoreCalls.windowFits; }
void RoomLayers_AddInstance(CRoom*, CInstance*) {
  ++room_restore_standin_detail::g_restoreCalls.layerPlacements;
}
RoomRestoreCalls& Room_RestoreCalls() { return room_restore_standin_detail::g_restoreCalls; }
}  // namespace bw
