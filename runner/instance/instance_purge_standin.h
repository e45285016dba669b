#pragma once
// Stand-in until runner/instance builds the purge of destroyed instances: nothing is removed.

struct CRoom;

namespace bw {
// Removes the instances destroyed since the last purge.
void Room_PurgeDestroyedInstances(CRoom* room, bool roomEnding);
}  // namespace bw
