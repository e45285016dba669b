/*
 * Runs the input work in a fixed order, so that the mouse variables are filled after IO_Update has
 * latched the pointer.
 */
#include "runner/input/input_phase.h"

#include "runner/input/input_state.h"
#include "runner/input/os_pause_state.h"
#include "runner/input/room_coords.h"
#include "runner/value/memory/builtin_variable_state.h"

namespace bw {

void Input_Phase() {
  IO_Update();
  OS_UpdatePausedState();
  g_inputVars.mouseRoomX = Mouse_GetRoomX(0);
  g_inputVars.mouseRoomY = Mouse_GetRoomY(0);
}

}  // namespace bw
