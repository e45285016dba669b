// The frame's pending lists (see frame_state.h).
#include "runner/base/frame_state.h"

#include <algorithm>

namespace bw {
bool g_integerCollisionMode = false;
int64_t g_phaseCounter = 0;
Instance_PendingLists g_pendingLists;
std::vector<CInstance*> g_depthChangeList;
}  // namespace bw

// Every occurrence of the instance goes, and the others keep their order. An instance in neither
// list changes nothing; the depth-change list is not touched here.
void bw::Instance_RemoveFromPendingLists(CInstance* inst) {
  auto& a = bw::g_pendingLists.activation;
  auto& c = bw::g_pendingLists.changed;
  a.erase(std::remove(a.begin(), a.end(), inst), a.end());
  c.erase(std::remove(c.begin(), c.end(), inst), c.end());
}
