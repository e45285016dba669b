// Where the mouse pointer is and how far it moved this step, in any of the library's coordinate
// spaces, as the system tick stored them, and the space used when a caller names none.

#include "game/core/routine.h"

namespace bw::game::input_mouse_position_api {

BW_FUNCTION(__input_global);

BW_VAR(__pointer_coord_space);
BW_VAR(__pointer_x);
BW_VAR(__pointer_y);
BW_VAR(__pointer_dx);
BW_VAR(__pointer_dy);

// The entry of one of the pointer arrays for `space` (the default space when undefined).
Value Entry(RoutineFrame& f, VariableName& array, Value space) {
  const Value global = f.Call(__input_global);
  if (space.IsUndefined() || space.Kind() == KIND_PTR) space = RoutineFrame::Member(global, __pointer_coord_space);
  return RoutineFrame::Member(global, array).Get()[space.Int()];
}

BW_SCRIPT(input_mouse_x) { Return(Entry(*this, __pointer_x, Arg(0))); }
BW_SCRIPT(input_mouse_y) { Return(Entry(*this, __pointer_y, Arg(0))); }
BW_SCRIPT(input_mouse_dx) { Return(Entry(*this, __pointer_dx, Arg(0))); }
BW_SCRIPT(input_mouse_dy) { Return(Entry(*this, __pointer_dy, Arg(0))); }
BW_SCRIPT(input_mouse_coord_space_get) { Return(Member(Call(__input_global), __pointer_coord_space)); }
BW_SCRIPT(input_mouse_coord_space_set) { Member(Call(__input_global), __pointer_coord_space) = Arg(0); }

}  // namespace bw::game::input_mouse_position_api
