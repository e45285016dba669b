// The input player's binding scan: a small state machine stepped once per frame that waits until
// nothing is held, then captures the next input of the permitted sources as a new binding, and
// the two ways a scan ends (a binding for the success callback, a failure code for the other).

#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_player_binding_scan {

using input_records::CallOn;
using input_player::SelfValue;

BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_class_source);
BW_FUNCTION(input_value_is_binding);
BW_FUNCTION(is_instanceof);
BW_FUNCTION(instanceof);
BW_FUNCTION(is_method);
BW_FUNCTION(is_numeric);
BW_FUNCTION(is_array);
BW_FUNCTION_AS(typeof_fn, "typeof");
BW_FUNCTION(script_exists);
BW_FUNCTION(script_execute);
BW_FUNCTION(array_length);
BW_FUNCTION(string);

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__source_array);
BW_VAR(__ghost);
BW_VAR(__active);
BW_VAR(__connected);
BW_VAR(__rebind_state);
BW_VAR(__rebind_start_time);
BW_VAR(__rebind_success_callback);
BW_VAR(__rebind_failure_callback);
BW_VAR(__rebind_source_filter);
BW_VAR(__rebind_ignore_struct);
BW_VAR(__rebind_allow_struct);
BW_VAR(__current_time);
BW_VAR(__source_touch);
BW_VAR(__use_is_instanceof);

BW_VAR(__tick_binding_scan);
BW_VAR(__binding_scan_success);
BW_VAR(__binding_scan_failure);
BW_VAR(__source_contains);
BW_VAR(__sources_any_rebind_allowed_input);
BW_VAR(__scan_for_binding);

constexpr double kScanTimeout = 10000;  // INPUT_BINDING_SCAN_TIMEOUT, milliseconds

static bool NonEmptyArray(RoutineFrame& f, const Value& v) {
  return f.Call(is_array, v).Truthy() && f.Call(array_length, v).Int() > 0;
}

BW_PLAYER_METHOD(__tick_binding_scan) {
  const Value self = SelfValue(*this);
  const Value global = Self(__global);
  const Value index = Self(__index);
  Value filter = Self(__rebind_source_filter);
  if (filter.IsUndefined() || filter.Kind() == KIND_PTR) filter = Self(__source_array);

  // The trace names the player by its index, then the scan ends with the code.
  const auto fail = [&](const char* before, const char* after, int code) {
    if (after == nullptr) {
      Call(__input_trace, before);
    } else {
      Call(__input_trace, before, index, after);
    }
    CallOn(self, __binding_scan_failure, code);
  };
  if (CallOn(self, __source_contains, Member(global, __source_touch).Get(), false).Truthy()) {
    fail("Binding scan failed: Player ", " is using INPUT_TOUCH which cannot be rebound", -10);
  } else if (!NonEmptyArray(*this, Self(__source_array))) {
    fail("Binding scan failed: Source array for player ", " is empty (the player has no source assigned)", -10);
  } else if (!NonEmptyArray(*this, filter)) {
    fail("Binding scan failed: Source filter array for player ", " is empty (no sources are permitted)", -15);
  } else if (Self(__ghost).Truthy()) {
    fail("Binding scan failed: Player ", " is a ghost", -15);
  } else if (!Self(__active).Truthy()) {
    fail("Binding scan failed: Player ", " is inactive", -17);
  } else if (!Self(__connected).Truthy()) {
    fail("Binding scan failed: Player ", " disconnected", -16);
  } else if (Member(global, __current_time).Get() - Self(__rebind_start_time).Get() > Value(kScanTimeout)) {
    fail("Binding scan failed: Timed out", nullptr, -20);
  } else if (Self(__rebind_state).Get() == Value(1)) {
    if (!CallOn(self, __sources_any_rebind_allowed_input).Truthy()) {
      Call(__input_trace, "Now scanning for a new binding from player ", index);
      Self(__rebind_state) = 2;
    }
  } else if (Self(__rebind_state).Get() == Value(2)) {
    Value captured;
    const bool useIsInstanceof = Member(global, __use_is_instanceof).Truthy();
    const int n = Call(array_length, filter).Int();
    for (int i = 0; i < n; ++i) {
      const Value source = filter[i];
      const bool isSource = useIsInstanceof ? Call(is_instanceof, source, FunctionValue(__input_class_source)).Truthy()
                                            : Call(instanceof, source) == Value("__input_class_source");
      if (!isSource) Call(__input_error, "Value in filter array is not a source (index ", i, ", ", source, ")");
      // Every source is asked: the latest in the filter's order wins.
      const Value binding = CallOn(source, __scan_for_binding, index, false, Self(__rebind_ignore_struct).Get(),
                                   Self(__rebind_allow_struct).Get());
      if (!binding.IsUndefined()) captured = binding;
    }
    if (Call(input_value_is_binding, captured).Truthy()) CallOn(self, __binding_scan_success, captured);
  }
}

// Ends the scan and calls the callback with its one argument; the scan is over before the callback
// runs, so the callback may start the next one.
static void EndScan(ScriptFrame& f, VariableName& callbackField, const Value& argument, const char* which) {
  f.Self(__rebind_state) = 0;
  const Value callback = f.Self(callbackField);
  if (f.Call(is_method, callback).Truthy()) {
    f.CallMethod(callback, argument);
  } else if (f.Call(is_numeric, callback).Truthy() && f.Call(script_exists, callback).Truthy()) {
    f.Call(script_execute, callback, argument);
  } else if (!callback.IsUndefined()) {
    f.Call(__input_error, "Binding scan ", which, " callback set to an illegal value (typeof=", f.Call(typeof_fn, callback),
           ")");
  }
}

BW_PLAYER_METHOD(__binding_scan_success) {
  const Value binding = Arg(0);
  Call(__input_trace, "Binding found for player ", Self(__index).Get(), ": \"", binding, "\"");
  EndScan(*this, __rebind_success_callback, binding, "success");
}

BW_PLAYER_METHOD(__binding_scan_failure) {
  const Value code = Arg(0);
  Call(__input_trace, "Binding scan for player ", Self(__index).Get(), " failed (error=", code, ")");
  EndScan(*this, __rebind_failure_callback, code, "failure");
}

}  // namespace bw::game::input_player_binding_scan
