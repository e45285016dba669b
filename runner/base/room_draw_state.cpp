/*
 * Keeps the drawing state and frame counter in function statics, shared by reference.
 */
#include "runner/base/room_draw_state.h"

namespace bw {

RoomDrawState& Base_RoomDrawState() {
  static RoomDrawState state;
  return state;
}

int32_t& Base_DrawFrameCounter() {
  static int32_t counter = 0;
  return counter;
}

}  // namespace bw
