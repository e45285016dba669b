// Keeping a player's cursor inside a box, a circle or the visible area less a margin: only one
// kind at a time, applied at once by the setter and then by every step of the cursor.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_cursor_limits_api {

using input_player::CheckedPlayer;
using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(input_cursor_limit_aabb);
BW_FUNCTION(input_cursor_limit_circle);
BW_FUNCTION(input_cursor_limit_boundary);
BW_FUNCTION(input_cursor_limit_remove);

BW_VAR(__players);
BW_VAR(__cursor);
BW_VAR(__limit);
BW_VAR(__limit_l);
BW_VAR(__limit_t);
BW_VAR(__limit_r);
BW_VAR(__limit_b);
BW_VAR(__limit_x);
BW_VAR(__limit_y);
BW_VAR(__limit_radius);
BW_VAR(__limit_boundary_margin);
BW_VAR(__left);
BW_VAR(__top);
BW_VAR(__right);
BW_VAR(__bottom);
BW_VAR(__circle_x);
BW_VAR(__circle_y);
BW_VAR(__circle_radius);
BW_VAR(__boundary_margin);

Value CursorOf(RoutineFrame& f, const Value& index) {
  const Value player = CheckedPlayer(f, __input_error, RoutineFrame::Member(f.Call(__input_global), __players), index);
  return RoutineFrame::Member(player, __cursor);
}

// Writes all eight limit fields (undefined ones clear the other kinds) and applies the limit.
void SetLimit(const Value& cursor, const Value (&fields)[8]) {
  VariableName* names[8] = {&__limit_l, &__limit_t, &__limit_r, &__limit_b,
                            &__limit_x, &__limit_y, &__limit_radius, &__limit_boundary_margin};
  for (int i = 0; i < 8; ++i) RoutineFrame::Member(cursor, *names[i]) = fields[i];
  CallOn(cursor, __limit);
}

// Arguments: left, top, right, bottom, player index (or -3).
BW_SCRIPT(input_cursor_limit_aabb) {
  const Value index = Arg(4, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_cursor_limit_aabb, Arg(0), Arg(1), Arg(2), Arg(3), p);
    return;
  }
  SetLimit(CursorOf(*this, index), {Arg(0), Arg(1), Arg(2), Arg(3), Value(), Value(), Value(), Value()});
}

// Arguments: centre x, centre y, radius, player index (or -3).
BW_SCRIPT(input_cursor_limit_circle) {
  const Value index = Arg(3, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_cursor_limit_circle, Arg(0), Arg(1), Arg(2), p);
    return;
  }
  SetLimit(CursorOf(*this, index), {Value(), Value(), Value(), Value(), Arg(0), Arg(1), Arg(2), Value()});
}

// Arguments: margin (0 when left out), player index (or -3).
BW_SCRIPT(input_cursor_limit_boundary) {
  const Value margin = Arg(0, 0), index = Arg(1, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_cursor_limit_boundary, margin, p);
    return;
  }
  SetLimit(CursorOf(*this, index), {Value(), Value(), Value(), Value(), Value(), Value(), Value(), margin});
}

BW_SCRIPT(input_cursor_limit_remove) {
  const Value index = Arg(0, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_cursor_limit_remove, p);
    return;
  }
  SetLimit(CursorOf(*this, index), {Value(), Value(), Value(), Value(), Value(), Value(), Value(), Value()});
}

// A new record of the eight limit fields.
BW_SCRIPT(input_cursor_limit_get) {
  const Value cursor = CursorOf(*this, Arg(0, 0));
  const Value record = NewStruct();
  Member(record, __left) = Member(cursor, __limit_l).Get();
  Member(record, __top) = Member(cursor, __limit_t).Get();
  Member(record, __right) = Member(cursor, __limit_r).Get();
  Member(record, __bottom) = Member(cursor, __limit_b).Get();
  Member(record, __circle_x) = Member(cursor, __limit_x).Get();
  Member(record, __circle_y) = Member(cursor, __limit_y).Get();
  Member(record, __circle_radius) = Member(cursor, __limit_radius).Get();
  Member(record, __boundary_margin) = Member(cursor, __limit_boundary_margin).Get();
  Return(record);
}

}  // namespace bw::game::input_cursor_limits_api
