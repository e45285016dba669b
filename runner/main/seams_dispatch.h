#pragma once
// Stand-ins for what event dispatch, the event phases and the saved game state need from
// subsystems that are not in the tree yet. Each entry names its owner; delete it when the
// owner's real definition arrives. They are small but real: tables that tests fill, blocks that
// round-trip through a saved state.

#include <cstdint>
#include <string>
#include <vector>

class IBuffer;
class CInstance;
struct CRoom;

namespace bw {

// --- owner: rooms (the frame's room table): one slot per room index, the CRoom made for it
// while it lives.
std::vector<CRoom*>& RoomTable();

// --- owner: input: the virtual keys block of a saved game state, and mouse events of the
// joystick phase.
struct VirtualKey {
  int32_t key = 0, x = 0, y = 0, w = 0, h = 0;
};
std::vector<VirtualKey>& VirtualKeys();
void VirtualKeys_SaveState(IBuffer* buffer);
bool VirtualKeys_LoadState(IBuffer* buffer);
// Mouse event `number` on every live instance of the objects listed for (6, number), with a
// fresh phase stamp.
void IO_PerformMouseEvent(int32_t number);

// --- owner: rooms: the window fitted to the room's views, collision trees rebuilt, instances
// put on their room layer after a load.
void Room_FitWindowToViews(CRoom* room);
void CollisionTrees_Rebuild(bool clear);
void RoomLayers_AddInstance(CRoom* room, CInstance* inst);
void Instance_RefreshCollision(CInstance* inst);
// A room record torn down (CRoom::~CRoom): clean up (event 12) on every instance not yet
// destroyed, then its instances and the record are freed.
void Room_Destroy(CRoom* room);
struct RoomRestoreCalls {
  int32_t windowFits = 0;
  int32_t treeRebuilds = 0;
  int32_t layerPlacements = 0;
};
RoomRestoreCalls& Room_RestoreCalls();  // test support

// --- owner: debugging: messages queued for the IDE debugger (category 2: game flow).
void Debug_QueueMessage(int32_t category, const char* text);
const std::vector<std::string>& Debug_QueuedMessages();  // test support
void Debug_ClearQueuedMessages();

// --- owner: drawing (draw pass): the draw frame counter, the cursor sprite's image index.
int32_t& Draw_FrameCounter();

}  // namespace bw
