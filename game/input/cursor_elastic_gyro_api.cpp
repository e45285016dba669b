// The two optional influences on a player's cursor: an elastic anchor its step pulls it towards,
// and a gamepad's gyro as a driver, with the axes, sensitivities and gamepad it uses.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_cursor_elastic_gyro_api {

using input_player::CheckedPlayer;
using input_player::FieldById;
using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(input_cursor_elastic_set);
BW_FUNCTION(input_cursor_gyro_params_set);
BW_FUNCTION(input_cursor_gyro_params_get);

BW_VAR(__players);
BW_VAR(__cursor);
BW_VAR(__set);
BW_VAR(__elastic_x);
BW_VAR(__elastic_y);
BW_VAR(__elastic_strength);
BW_VAR(__gyro_enabled);
BW_VAR(__gyro_enabled_set);
BW_VAR(__gyro_gamepad);
BW_VAR(__gyro_axis_x);
BW_VAR(__gyro_axis_y);
BW_VAR(__gyro_sensitivity_x);
BW_VAR(__gyro_sensitivity_y);
BW_VAR(__axis_x);
BW_VAR(__axis_y);
BW_VAR(__sensitivity_x);
BW_VAR(__sensitivity_y);
BW_VAR(__gamepad);
BW_VAR(__gyro_result);
BW_VAR(strength);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

Value PlayerOf(RoutineFrame& f, const Value& index) {
  return CheckedPlayer(f, __input_error, RoutineFrame::Member(f.Call(__input_global), __players), index);
}

// Arguments: anchor x, y, strength, player index (or -3), move flag (true when left out): moving
// the anchor moves the cursor with it, keeping its offset and its movement this step.
BW_SCRIPT(input_cursor_elastic_set) {
  const Value ax = Arg(0), ay = Arg(1), pull = Arg(2), index = Arg(3, 0), move = Arg(4, true);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_cursor_elastic_set, ax, ay, pull, p, move);
    return;
  }
  const Value cursor = Member(PlayerOf(*this, index), __cursor);
  const Value oldX = Member(cursor, __elastic_x), oldY = Member(cursor, __elastic_y);
  if (move.Truthy() && !oldX.IsUndefined() && !oldY.IsUndefined()) CallOn(cursor, __set, ax - oldX, ay - oldY, true);
  Member(cursor, __elastic_x) = ax;
  Member(cursor, __elastic_y) = ay;
  Member(cursor, __elastic_strength) = pull;
}

BW_SCRIPT(input_cursor_elastic_get) {
  const Value cursor = Member(PlayerOf(*this, Arg(0, 0)), __cursor);
  const Value record = NewStruct();
  Member(record, x) = Member(cursor, __elastic_x).Get();
  Member(record, y) = Member(cursor, __elastic_y).Get();
  Member(record, strength) = Member(cursor, __elastic_strength).Get();
  Return(record);
}

BW_SCRIPT(input_cursor_elastic_remove) {
  const Value cursor = Member(PlayerOf(*this, Arg(0, 0)), __cursor);
  Member(cursor, __elastic_x) = Value();
  Member(cursor, __elastic_y) = Value();
  Member(cursor, __elastic_strength) = 0;
}

BW_SCRIPT(input_cursor_gyro_enabled_get) { Return(Member(PlayerOf(*this, Arg(0, 0)), __gyro_enabled)); }

BW_SCRIPT(input_cursor_gyro_enabled_set) { CallOn(PlayerOf(*this, Arg(1, 0)), __gyro_enabled_set, Arg(0)); }

// The same struct on every call, refilled from the player.
BW_SCRIPT(input_cursor_gyro_params_get) {
  const Value statics = StaticsOf(input_cursor_gyro_params_get);
  Value result = FieldById(statics, __gyro_result.Id());
  if (result.IsUndefined()) {
    result = NewStruct();
    Member(statics, __gyro_result) = result;
  }
  const Value player = PlayerOf(*this, Arg(0, 0));
  Member(result, __axis_x) = Member(player, __gyro_axis_x).Get();
  Member(result, __axis_y) = Member(player, __gyro_axis_y).Get();
  Member(result, __sensitivity_x) = Member(player, __gyro_sensitivity_x).Get();
  Member(result, __sensitivity_y) = Member(player, __gyro_sensitivity_y).Get();
  Member(result, __gamepad) = Member(player, __gyro_gamepad).Get();
  Return(result);
}

// Arguments: axis x, axis y, sensitivity x, sensitivity y, player index (or -3), gamepad. An
// undefined argument leaves its setting as it is.
BW_SCRIPT(input_cursor_gyro_params_set) {
  const Value index = Arg(4, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p)
      Call(input_cursor_gyro_params_set, Arg(0), Arg(1), Arg(2), Arg(3), p, Arg(5));
    return;
  }
  const Value player = PlayerOf(*this, index);
  const struct {
    int argument;
    VariableName* field;
  } settings[] = {{5, &__gyro_gamepad},
                  {0, &__gyro_axis_x},
                  {1, &__gyro_axis_y},
                  {2, &__gyro_sensitivity_x},
                  {3, &__gyro_sensitivity_y}};
  for (const auto& s : settings)
    if (!Arg(s.argument).IsUndefined()) Member(player, *s.field) = Arg(s.argument);
}

}  // namespace bw::game::input_cursor_elastic_gyro_api
