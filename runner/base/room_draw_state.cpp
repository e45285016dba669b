#include "runner/base/room_draw_state.h"

namespace bw {

RoomDrawState& RoomDraw_State() {
  static RoomDrawState state;
  return state;
}

int32_t& Draw_FrameCounter() {
  static int32_t counter = 0;
  return counter;
}

}  // namespace bw
