// Where a player's cursor is, in any coordinate space, placing it, and a timed glide of it.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_cursor_position_api {

using input_player::CheckedPlayer;
using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_transform_coordinate);
BW_FUNCTION(input_cursor_set);

BW_VAR(__players);
BW_VAR(__cursor);
BW_VAR(__x);
BW_VAR(__y);
BW_VAR(__coord_space);
BW_VAR(__set);
BW_VAR(__translate);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

Value CursorOf(RoutineFrame& f, const Value& index) {
  const Value player = CheckedPlayer(f, __input_error, RoutineFrame::Member(f.Call(__input_global), __players), index);
  return RoutineFrame::Member(player, __cursor);
}

// The cursor's position converted from its own space into `space` (its own when undefined).
Value Converted(RoutineFrame& f, const Value& cursor, Value space) {
  const Value own = RoutineFrame::Member(cursor, __coord_space);
  if (space.IsUndefined() || space.Kind() == KIND_PTR) space = own;
  return f.Call(__input_transform_coordinate, RoutineFrame::Member(cursor, __x).Get(),
                RoutineFrame::Member(cursor, __y).Get(), own, space, Value());
}

// Arguments: player index, coordinate space.
BW_SCRIPT(input_cursor_x) { Return(Member(Converted(*this, CursorOf(*this, Arg(0, 0)), Arg(1)), x)); }
BW_SCRIPT(input_cursor_y) { Return(Member(Converted(*this, CursorOf(*this, Arg(0, 0)), Arg(1)), y)); }

// Arguments: x, y, player index (or -3 for every player), relative flag.
BW_SCRIPT(input_cursor_set) {
  const Value index = Arg(2, 0), relative = Arg(3, false);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_cursor_set, Arg(0), Arg(1), p, relative);
    return;
  }
  CallOn(CursorOf(*this, index), __set, Arg(0), Arg(1), relative);
}

// Arguments: x, y, duration in steps, player index, relative flag.
BW_SCRIPT(input_cursor_translate) {
  const Value relative = Arg(4, false);
  CallOn(CursorOf(*this, Arg(3, 0)), __translate, Arg(0), Arg(1), Arg(2), relative);
}

}  // namespace bw::game::input_cursor_position_api
