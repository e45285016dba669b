#pragma once
// Stand-in until runner/room builds what a game load does to the restored room: fitting the
// window to the room's views and putting instances on their room layer are only counted.

#include <cstdint>

class CInstance;
struct CRoom;

namespace bw {
void Room_FitWindowToViews(CRoom* room);
void RoomLayers_AddInstance(CRoom* room, CInstance* inst);
struct RoomRestoreCalls {
  int32_t windowFits = 0;
  int32_t layerPlacements = 0;
};
RoomRestoreCalls& Room_RestoreCalls();  // test support
}  // namespace bw
