// Stand-in until runner/instance builds the purge of destroyed instances (see
// instance_purge_standin.h).
#include "runner/instance/instance_purge_standin.h"

namespace bw {
void Room_PurgeDestroyedInstances(CRoom*, bool) {}
}  // namespace bw
