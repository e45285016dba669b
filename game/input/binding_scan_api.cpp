// The public face of a player's binding scan: starting one with its two callbacks, aborting it,
// asking whether one runs and how long it has left, and the scan's filters (inputs to ignore,
// the only inputs to allow, the sources to listen to). The scan itself is the player's
// (player_binding_scan.cpp).

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_binding_scan_api {

using input_player::CheckedPlayer;
using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(input_binding_scan_abort);
BW_FUNCTION(is_method);
BW_FUNCTION(is_numeric);
BW_FUNCTION(is_array);
BW_FUNCTION(is_string);
BW_FUNCTION(is_struct);
BW_FUNCTION(script_exists);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(array_length);
BW_FUNCTION(ord);
BW_FUNCTION(string);
BW_FUNCTION_AS(typeof_fn, "typeof");

BW_VAR(__players);
BW_VAR(__current_time);
BW_VAR(__rebind_state);
BW_VAR(__rebind_start_time);
BW_VAR(__rebind_success_callback);
BW_VAR(__rebind_failure_callback);
BW_VAR(__rebind_source_filter);
BW_VAR(__rebind_ignore_struct);
BW_VAR(__rebind_allow_struct);
BW_VAR(__binding_scan_failure);
BW_VAR(__ignore_array);
BW_VAR(__allow_array);
BW_VAR(__source_filter);

constexpr int kScanFailCancelled = -30;

Value ScanPlayer(RoutineFrame& f, const Value& index) {
  return CheckedPlayer(f, __input_error, RoutineFrame::Member(f.Call(__input_global), __players), index);
}

// A method, or the index of a script that exists.
bool CallableCallback(RoutineFrame& f, const Value& callback) {
  if (f.Call(is_method, callback).Truthy()) return true;
  return f.Call(is_numeric, callback).Truthy() && f.Call(script_exists, callback).Truthy();
}

// The filter struct of a list of inputs: one key per input, a character standing for its code;
// undefined when there is no list.
Value FilterStruct(RoutineFrame& f, const Value& list) {
  if (!f.Call(is_array, list).Truthy()) return Value();
  const Value set = RoutineFrame::NewStruct();
  const int n = f.Call(array_length, list).Int();
  for (int i = 0; i < n; ++i) {
    Value input = list[i];
    if (f.Call(is_string, input).Truthy() && input != Value("mouse wheel up") && input != Value("mouse wheel down"))
      input = f.Call(ord, input);
    f.Call(variable_struct_set, set, f.Call(string, input), true);
  }
  return set;
}

Value KeysOf(RoutineFrame& f, const Value& set) {
  return f.Call(is_struct, set).Truthy() ? f.Call(variable_struct_get_names, set) : Value();
}

// Arguments: success callback, failure callback, player index.
BW_SCRIPT(input_binding_scan_start) {
  const Value success = Arg(0), failure = Arg(1), index = Arg(2, 0);
  const Value player = ScanPlayer(*this, index);
  if (!Call(is_numeric, index).Truthy() && !index.IsUndefined())
    Call(__input_error, "Usage of input_binding_scan_start() has changed. Please refer to documentation for details");
  if (!CallableCallback(*this, success))
    Call(__input_error, "Binding scan success callback set to an illegal value (typeof=", Call(typeof_fn, success), ")");
  if (!CallableCallback(*this, failure) && !failure.IsUndefined())
    Call(__input_error, "Binding scan failure callback set to an illegal value (typeof=", Call(typeof_fn, failure), ")");
  Member(player, __rebind_state) = 1;
  Member(player, __rebind_start_time) = Member(Call(__input_global), __current_time).Get();
  Member(player, __rebind_success_callback) = success;
  Member(player, __rebind_failure_callback) = failure;
  Call(__input_trace, "Binding scan started for player ", index);
}

// Argument: player index, or -3 for every player.
BW_SCRIPT(input_binding_scan_abort) {
  const Value index = Arg(0, 0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_binding_scan_abort, p);
    return;
  }
  const Value player = ScanPlayer(*this, index);
  if (Member(player, __rebind_state).Get() > Value(0)) CallOn(player, __binding_scan_failure, kScanFailCancelled);
}

BW_SCRIPT(input_binding_scan_in_progress) {
  Return(Member(ScanPlayer(*this, Arg(0, 0)), __rebind_state).Get() > Value(0));
}

// Milliseconds before the running scan times out; 0 without a scan.
BW_SCRIPT(input_binding_scan_time_remaining) {
  const Value player = ScanPlayer(*this, Arg(0, 0));
  if (!(Member(player, __rebind_state).Get() > Value(0))) return Return(0);
  const double elapsed =
      (Member(Call(__input_global), __current_time).Get() - Member(player, __rebind_start_time).Get()).Real();
  const double left = INPUT_BINDING_SCAN_TIMEOUT - elapsed;
  Return(left < 0 ? 0.0 : (left > INPUT_BINDING_SCAN_TIMEOUT ? INPUT_BINDING_SCAN_TIMEOUT : left));
}

// Arguments: ignore list, allow list, source filter, player index. Every filter is replaced: one
// left undefined is cleared.
BW_SCRIPT(input_binding_scan_params_set) {
  Value ignore = Arg(0), allow = Arg(1), sources = Arg(2);
  const Value player = ScanPlayer(*this, Arg(3, 0));
  if (Call(is_numeric, sources).Truthy())
    Call(__input_error, "Usage of input_binding_scan_params_set() has changed. Please refer to documentation for details");
  if (!Call(is_array, allow).Truthy() && !allow.IsUndefined()) allow = Array({allow});
  if (!Call(is_array, ignore).Truthy() && !ignore.IsUndefined()) ignore = Array({ignore});
  const Value ignoreSet = FilterStruct(*this, ignore);
  const Value allowSet = FilterStruct(*this, allow);
  if (!sources.IsUndefined() && !Call(is_array, sources).Truthy()) sources = Array({sources});
  Member(player, __rebind_ignore_struct) = ignoreSet;
  Member(player, __rebind_allow_struct) = allowSet;
  Member(player, __rebind_source_filter) = sources;
}

BW_SCRIPT(input_binding_scan_params_get) {
  const Value player = ScanPlayer(*this, Arg(0, 0));
  const Value result = NewStruct();
  Member(result, __ignore_array) = KeysOf(*this, Member(player, __rebind_ignore_struct).Get());
  Member(result, __allow_array) = KeysOf(*this, Member(player, __rebind_allow_struct).Get());
  Member(result, __source_filter) = Member(player, __rebind_source_filter).Get();
  Return(result);
}

BW_SCRIPT(input_binding_scan_params_clear) {
  const Value player = ScanPlayer(*this, Arg(0, 0));
  Member(player, __rebind_ignore_struct) = Value();
  Member(player, __rebind_allow_struct) = Value();
  Member(player, __rebind_source_filter) = Value();
}

}  // namespace bw::game::input_binding_scan_api
