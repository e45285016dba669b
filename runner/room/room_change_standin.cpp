// Stand-in until runner/room builds room changes (see room_change_standin.h).
#include "runner/room/room_change_standin.h"

#include "runner/value/builtin_variable_state.h"

void PersistentInstances_Free() {}
namespace bw {
void ViewPorts_Reset() { g_gameVars.viewCurrent = 0; }
}  // namespace bw
