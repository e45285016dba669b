#include "runner/main/seams_dispatch.h"

#include "runner/io/buffer.h"
#include "runner/main/event_dispatch.h"
#include "runner/main/event_lists.h"
#include "runner/instance/instance.h"
#include "runner/value/memory_manager.h"
#include "runner/value/rvalue_copy.h"

namespace bw::seams_dispatch_detail {

std::vector<VirtualKey> g_virtualKeys;
RoomRestoreCalls g_restoreCalls;
std::vector<std::string> g_debugMessages;
int32_t g_drawFrameCounter = 0;

}  // namespace bw::seams_dispatch_detail

namespace bw {

namespace sdd = seams_dispatch_detail;

std::vector<CRoom*>& RoomTable() {
  static std::vector<CRoom*> table;
  return table;
}

std::vector<VirtualKey>& VirtualKeys() { return sdd::g_virtualKeys; }

// Writes the count, then five 32-bit numbers per key, so two keys make 1 + 2 * 5 = 11 numbers.
// VirtualKeys_LoadState depends on this order.
void VirtualKeys_SaveState(IBuffer* buffer) {
  bw::Buffer_WriteNumber(buffer, buffer_s32, static_cast<double>(sdd::g_virtualKeys.size()));
  for (const VirtualKey& k : sdd::g_virtualKeys)
    for (int32_t v : {k.key, k.x, k.y, k.w, k.h}) bw::Buffer_WriteNumber(buffer, buffer_s32, v);
}

bool VirtualKeys_LoadState(IBuffer* buffer) {
  double count = 0;
  if (!bw::Buffer_ReadNumber(buffer, buffer_s32, &count) || count < 0) return false;
  // Keys gather in a local list, so a read that fails midway leaves the current table as it was. A
  // count of 0 succeeds and empties the table.
  std::vector<VirtualKey> keys;
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    double f[5] = {};
    for (double& v : f)
      if (!bw::Buffer_ReadNumber(buffer, buffer_s32, &v)) return false;
    keys.push_back({static_cast<int32_t>(f[0]), static_cast<int32_t>(f[1]),
                    static_cast<int32_t>(f[2]), static_cast<int32_t>(f[3]),
                    static_cast<int32_t>(f[4])});
  }
  sdd::g_virtualKeys = std::move(keys);
  return true;
}

void Room_FitWindowToViews(CRoom*) { ++sdd::g_restoreCalls.windowFits; }
void CollisionTrees_Rebuild(bool) { ++sdd::g_restoreCalls.treeRebuilds; }
void RoomLayers_AddInstance(CRoom*, CInstance*) { ++sdd::g_restoreCalls.layerPlacements; }
void Instance_RefreshCollision(CInstance* inst) {
  inst->instanceFlags |= INSTANCE_BBOX_DIRTY;
  inst->ComputeBoundingBox(false);
  Instance_QueueCollisionUpdate(inst);
}
void Room_Destroy(CRoom* room) {
  if (room == nullptr) return;
  // Clean up events run for active and deactivated instances before either list is cleared, so
  // handlers still find the room populated.
  for (CInstance* list : {room->firstActive, room->firstDeactivated}) {
    for (CInstance* inst = list; inst != nullptr; inst = inst->roomNext)
      if (!inst->HasFlag(INSTANCE_DESTROYED)) PerformEventCatching(inst, inst, 12, 0);
  }
  room->ClearActiveInstances();
  room->ClearDeactivatedInstances();
  delete room;  // the record frees its own texts
}

RoomRestoreCalls& Room_RestoreCalls() { return sdd::g_restoreCalls; }

// The text is copied, so the caller may reuse its buffer, but it must not be null. The category is
// dropped.
void Debug_QueueMessage(int32_t, const char* text) { sdd::g_debugMessages.emplace_back(text); }
const std::vector<std::string>& Debug_QueuedMessages() { return sdd::g_debugMessages; }
void Debug_ClearQueuedMessages() { sdd::g_debugMessages.clear(); }

int32_t& Draw_FrameCounter() { return sdd::g_drawFrameCounter; }

}  // namespace bw
