#include "runner/input/input_phase.h"

#include "runner/input/input_state.h"
#include "runner/input/os_pause_state.h"
#include "runner/input/room_coords.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw {

void Input_Phase() {
  Input_Update();
  Input_OSUpdatePausedState();
  g_inputVars.mouseRoomX = Input_MouseGetRoomX(0);
  g_inputVars.mouseRoomY = Input_MouseGetRoomY(0);
}

}  // namespace bw
