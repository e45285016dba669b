#pragma once
// Stand-in until runner/room builds room changes: the instances carried between rooms (none are
// yet) and the view state a launch resets.

void PersistentInstances_Free();
namespace bw {
// The current view back to 0.
void ViewPorts_Reset();
}  // namespace bw
