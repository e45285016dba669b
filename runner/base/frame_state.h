#pragma once
// The frame's pending lists, which instances join during a step and the frame's safe points
// commit (object changes, activation changes), the depth-change list, and the integer collision
// switch that the options chunk sets.

#include <cstdint>
#include <vector>

class CInstance;

namespace bw {
extern bool g_integerCollisionMode;        // options flag word bit 27
// The phase counter: a new instance takes its value as its creation stamp.
extern int64_t g_phaseCounter;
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
namespace bw {
void Instance_RemoveFromPendingLists(CInstance* inst);
}  // namespace bw
