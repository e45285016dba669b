// A player's cursor settings: its coordinate space (switching jumps it onto the pointer in the
// new space), its movement this step in any space, its aim speed, and the player's vertical
// inversion and mouse switch that the cursor's step reads.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_cursor_settings_api {

using input_player::CheckedPlayer;
using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_transform_coordinate);
BW_FUNCTION(input_cursor_coord_space_set);
BW_FUNCTION(input_cursor_inverted_set);
BW_FUNCTION(input_cursor_speed_set);

BW_VAR(__players);
BW_VAR(__cursor);
BW_VAR(__x);
BW_VAR(__y);
BW_VAR(__prev_x);
BW_VAR(__prev_y);
BW_VAR(__coord_space);
BW_VAR(__speed);
BW_VAR(__cursor_inverted);
BW_VAR(__mouse_enabled);
BW_VAR(__mouse_enabled_set);
BW_VAR(__pointer_x);
BW_VAR(__pointer_y);
BW_VAR(__pointer_dx);
BW_VAR(__pointer_dy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

Value PlayerOf(RoutineFrame& f, const Value& index) {
  return CheckedPlayer(f, __input_error, RoutineFrame::Member(f.Call(__input_global), __players), index);
}
Value CursorOf(RoutineFrame& f, const Value& index) { return RoutineFrame::Member(PlayerOf(f, index), __cursor); }

// The cursor's movement this step converted into `space` (its own when undefined), as a point.
Value Movement(RoutineFrame& f, const Value& cursor, Value space) {
  const Value own = RoutineFrame::Member(cursor, __coord_space);
  if (space.IsUndefined() || space.Kind() == KIND_PTR) space = own;
  return f.Call(__input_transform_coordinate,
                RoutineFrame::Member(cursor, __x).Get() - RoutineFrame::Member(cursor, __prev_x).Get(),
                RoutineFrame::Member(cursor, __y).Get() - RoutineFrame::Member(cursor, __prev_y).Get(), own, space,
                Value());
}

BW_SCRIPT(input_cursor_coord_space_get) { Return(Member(CursorOf(*this, Arg(0, 0)), __coord_space)); }

// Arguments: coordinate space, player index (or -3 for every player).
BW_SCRIPT(input_cursor_coord_space_set) {
  const Value space = Arg(0), index = Arg(1, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_cursor_coord_space_set, space, p);
    return;
  }
  const Value cursor = CursorOf(*this, index);
  if (Member(cursor, __coord_space).Get() == space) return;
  const Value global = Call(__input_global);
  const int s = space.Int();
  const Value px = Member(global, __pointer_x).Get()[s], py = Member(global, __pointer_y).Get()[s];
  Member(cursor, __x) = px;
  Member(cursor, __y) = py;
  Member(cursor, __prev_x) = px - Member(global, __pointer_dx).Get()[s];
  Member(cursor, __prev_y) = py - Member(global, __pointer_dy).Get()[s];
  Member(cursor, __coord_space) = space;
}

// Arguments: player index, coordinate space.
BW_SCRIPT(input_cursor_dx) { Return(Member(Movement(*this, CursorOf(*this, Arg(0, 0)), Arg(1)), x)); }
BW_SCRIPT(input_cursor_dy) { Return(Member(Movement(*this, CursorOf(*this, Arg(0, 0)), Arg(1)), y)); }

BW_SCRIPT(input_cursor_inverted_get) { Return(Member(PlayerOf(*this, Arg(0, 0)), __cursor_inverted)); }

BW_SCRIPT(input_cursor_inverted_set) {
  const Value index = Arg(1, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_cursor_inverted_set, Arg(0), p);
    return;
  }
  Member(PlayerOf(*this, index), __cursor_inverted) = Arg(0);
}

BW_SCRIPT(input_cursor_mouse_enabled_get) { Return(Member(PlayerOf(*this, Arg(0, 0)), __mouse_enabled)); }

BW_SCRIPT(input_cursor_mouse_enabled_set) { CallOn(PlayerOf(*this, Arg(1, 0)), __mouse_enabled_set, Arg(0)); }

BW_SCRIPT(input_cursor_speed_get) { Return(Member(CursorOf(*this, Arg(0, 0)), __speed)); }

BW_SCRIPT(input_cursor_speed_set) {
  const Value index = Arg(1, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_cursor_speed_set, Arg(0), p);
    return;
  }
  Member(CursorOf(*this, index), __speed) = Arg(0);
}

}  // namespace bw::game::input_cursor_settings_api
