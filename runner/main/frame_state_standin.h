#pragma once
// Stand-in until runner/main builds the frame's pending lists: the lists are kept but nothing
// processes them. The options chunk sets the integer collision switch.

#include <cstdint>
#include <vector>

class CInstance;

namespace bw {
extern bool g_integerCollisionMode;        // options flag word bit 27
}  // namespace bw

// Frame pending lists: the activation-change list and the changed-object list.
struct Instance_PendingLists {
  std::vector<CInstance*> activation;
  std::vector<CInstance*> changed;
  bool roomListsDirty[2] = {false, false};
};
namespace bw {
extern Instance_PendingLists g_pendingLists;
// The frame's depth-change list: instances whose depth changed this frame.
extern std::vector<CInstance*> g_depthChangeList;
}
void Instance_RemoveFromPendingLists(CInstance* inst);
