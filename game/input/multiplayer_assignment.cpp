// The join mode's step, which hands sources that show new input to free player slots and lets
// joined players leave with the leave verb, and the radial-sector test over four direction verbs.

#include <cmath>

#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_multiplayer_assignment {

using input_records::CallOn;

// Runs one step of joining and tests a direction against an angular sector. The tick clears slots
// beyond the maximum, offers new sources to unconnected slots, clears slots whose leave verb was
// pressed, and last acts on an abort. An abort is only noted while joining is handled; the source
// mode and the callback wait until both passes are done, and the flag is the tick's result.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_multiplayer_assignment_tick);
BW_FUNCTION(input_radial_sector);
BW_FUNCTION(input_player_connected);
BW_FUNCTION(input_player_connected_count);
BW_FUNCTION(input_source_detect_new);
BW_FUNCTION(input_source_clear);
BW_FUNCTION(input_source_mode_set);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(input_verb_consume);
BW_FUNCTION(input_xy);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_method);
BW_FUNCTION(is_numeric);
BW_FUNCTION(script_exists);
BW_FUNCTION(script_execute);
BW_FUNCTION(point_distance);
BW_FUNCTION(point_direction);
BW_FUNCTION(angle_difference);
BW_FUNCTION_AS(typeof_fn, "typeof");

BW_VAR(__join_player_min);
BW_VAR(__join_player_max);
BW_VAR(__join_leave_verb);
BW_VAR(__join_abort_callback);
BW_VAR(__join_drop_down);
BW_VAR(__basic_verb_dict);
BW_VAR(__players);
BW_VAR(__source_mode);
BW_VAR(__previous_source_mode);

BW_VAR(__source_add);
BW_VAR(__profile_set_auto);
BW_VAR(__tick);

BW_SCRIPT(__input_multiplayer_assignment_tick) {
  const Value g = Call(__input_global);
  const Value leaveVerb = Member(g, __join_leave_verb);
  // An undefined leave verb is accepted and turns off both leaving and aborting.
  if (!leaveVerb.IsUndefined() && !Call(variable_struct_exists, Member(g, __basic_verb_dict), leaveVerb).Truthy())
    Call(__input_error, "Multiplayer leave verb \"", leaveVerb,
         "\" doesn't exist\n(You should call input_join_params_set() to set the leave verb)");
  bool abort = false;
  // With one player slot there is no lower free slot to drop a player into: the drop-down pass has
  // nothing to move.

  const int maxPlayers = Member(g, __join_player_max).Int();
  // Runs on each tick, so lowering the maximum drops the players above it at the next one.
  for (int p = maxPlayers; p < INPUT_MAX_PLAYERS; ++p) Call(input_source_clear, p);

  const Value players = Member(g, __players);
  for (int p = 0; p < maxPlayers && p < INPUT_MAX_PLAYERS; ++p) {
    if (Call(input_player_connected, p).Truthy()) continue;
    const Value source = Call(input_source_detect_new);
    if (source.IsUndefined()) continue;
    const Value player = players[p];
    CallOn(player, __source_add, source);
    CallOn(player, __profile_set_auto);
    // Ticked at once, so that the check below can see what the new source is pressing in this
    // step.
    CallOn(player, __tick);
    const Value minimum = Member(g, __join_player_min);
    // With a minimum of 2 and a count of 1 the leave press aborts; at a count of 2 it is an
    // ordinary join.
    if (!leaveVerb.IsUndefined() && Call(input_check_pressed, leaveVerb, p).Truthy() &&
        Call(input_player_connected_count) < minimum && minimum > Value(1) &&
        !Member(g, __join_abort_callback).Get().IsUndefined()) {
      Call(__input_trace, "Assignment: Player ", p, " aborted source assignment");
      abort = true;
    } else {
      Call(__input_trace, "Assignment: Player ", p, " joined");
    }
    // Uses up the joining press; otherwise a leave verb pressed while joining would drop the
    // player again in the pass below.
    Call(input_verb_consume, INPUT_ALL, p);
  }

  for (int p = 0; p < maxPlayers && p < INPUT_MAX_PLAYERS; ++p) {
    if (!leaveVerb.IsUndefined() && Call(input_check_pressed, leaveVerb, p).Truthy()) {
      Call(__input_trace, "Assignment: Player ", p, " left");
      Call(input_source_clear, p);
    }
  }

  const Value callback = Member(g, __join_abort_callback);
  if (abort && !callback.IsUndefined()) {
    Call(__input_trace, "Assignment: Restoring source mode ", Member(g, __previous_source_mode).Get());
    Call(input_source_mode_set, Member(g, __previous_source_mode).Get());
    // Written after the switch, so a later restore doesn't return to the join mode.
    Member(g, __previous_source_mode) = Member(g, __source_mode).Get();
    // The mode is already restored here, so a mode set by the callback stays.
    if (Call(is_method, callback).Truthy()) {
      CallMethod(callback);
    } else if (Call(is_numeric, callback).Truthy() && Call(script_exists, callback).Truthy()) {
      Call(script_execute, callback);
    } else {
      Call(__input_error, "Multiplayer abort callback set to an illegal value (typeof=", Call(typeof_fn, callback), ")");
    }
  }
  Return(abort);
}

BW_SCRIPT(input_radial_sector) {
  const Value angleStart = Arg(4, 0), angleEnd = Arg(5, 360), minThreshold = Arg(6, 0), maxThreshold = Arg(7, 1);
  const Value xy = Call(input_xy, Arg(0), Arg(1), Arg(2), Arg(3), Arg(8), false);
  const Value vx = Call(variable_struct_get, xy, "x"), vy = Call(variable_struct_get, xy, "y");
  const Value magnitude = double(float(Call(point_distance, 0, 0, vx, vy).Real()));
  const Value floor = minThreshold > Value(0) ? minThreshold : Value(0);
  // The lower bound is exclusive and never below 0, so a centred input lies in no sector; the
  // upper bound is inclusive.
  if (magnitude <= floor || magnitude > maxThreshold) {
    Return(false);
    return;
  }
  // Ends that meet, such as the default 0 and 360, mean the full circle. Below, their width would
  // be 0 and match nothing.
  if (Call(angle_difference, angleStart, angleEnd) == Value(0)) {
    Return(true);
    return;
  }
  // Measuring from the start lets a sector cross 0: from 350 to 20, s is 350 and w is 30, and a
  // direction of 10 gives d = 20, inside.
  double s = std::fmod(angleStart.Real(), 360.0);
  if (s < 0) s += 360;
  double w = std::fmod(angleEnd.Real(), 360.0) - s;
  if (w < 0) w += 360;
  Value d = Value(double(float(Call(point_direction, 0, 0, vx, vy).Real()))) - Value(s);
  if (d < Value(0)) d += Value(360);
  // The start edge is inside and the end edge outside, so adjoining sectors don't both claim the
  // edge they share.
  Return(d < Value(w));
}

}  // namespace bw::game::input_multiplayer_assignment
