/*
 * Keeps one process-wide hook table, constructed on first use.
 */
#include "runner/value/room_hooks.h"

namespace bw {

RoomHooks& Room_Hooks() {
  static RoomHooks hooks;
  return hooks;
}

}  // namespace bw
