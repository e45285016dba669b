// The public gamepad queries: connection, description, type, mapping and the state of single
// controls of a gamepad slot, the game's input focus, the gamepad tester switch, and the
// direction and distance of four direction verbs. Every query answers from what the last system
// tick recorded; a bad slot or an empty one gets the query's neutral answer, never an error.

#include "game/core/routine.h"
#include "game/input/record_call.h"
#include "game/input/input_config.h"

namespace bw::game::input_gamepad_queries {

BW_VAR(__game_input_allowed);
BW_VAR(__gamepad_allowed);
BW_VAR(__cleared);
BW_VAR(__gamepads);
// input_gamepad_is_connected answers from this array, while the queries that need a slot's record
// go through __gamepads. Each is checked against its own length.
BW_VAR(__gamepad_connections_internal);
BW_VAR(__gamepads_status);
BW_VAR(__gp_guide);
BW_VAR(__gp_misc1);
BW_VAR(__gp_touchpad);
BW_VAR(__gp_paddle1);
BW_VAR(__gp_paddle2);
BW_VAR(__gp_paddle3);
BW_VAR(__gp_paddle4);
BW_VAR(__allow_gamepad_tester);
BW_VAR(__gamepad_tester_data);
BW_VAR(__enabled);
BW_VAR(__description);
BW_VAR(__simple_type);
BW_VAR(__mapping_array);
// A struct whose keys are control codes turned into strings, as the lookup in
// input_gamepad_map_contains shows.
BW_VAR(__mapping_bw_to_raw);
BW_VAR(__bw);
BW_VAR(__get_held);
BW_VAR(__get_pressed);
BW_VAR(__get_released);
BW_VAR(__get_delta);
BW_VAR(__is_axis);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_gamepad_value_internal);
BW_FUNCTION(__input_gamepad_tester_build_gui);
BW_FUNCTION(__input_gamepad_tester_destroy_gui);
BW_FUNCTION(input_gamepad_is_connected);
BW_FUNCTION(input_gamepad_constant_get_name);
BW_FUNCTION(input_xy);
BW_FUNCTION(os_is_paused);
BW_FUNCTION(array_length);
BW_FUNCTION(array_create);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(is_string);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(string);
BW_FUNCTION(point_direction);
BW_FUNCTION(point_distance);

namespace {

// The slot's gamepad record, or undefined when the index is missing, out of range or the slot is
// empty.
Value SlotRecord(RoutineFrame& f, const Value& g, const Value& index) {
  if (index.IsUndefined()) return Value();
  const Value pads = f.Member(g, __gamepads);
  // Valid indexes run from 0 to length - 1, and the test must come before the element is read. A
  // missing index has already left above, so the comparisons work on a given value.
  if (index < Value(0) || index >= f.Call(array_length, pads)) return Value();
  const Value record = pads[index.Int()];
  // Whatever is not a struct becomes undefined, so callers need a single IsUndefined test for all
  // kinds of bad slot.
  return f.Call(is_struct, record).Truthy() ? record : Value();
}

// Separate bits, so a query can combine the conditions that may refuse it.
enum Gate : unsigned { kFocus = 1, kGamepad = 2, kCleared = 4 };

// True means that the query is refused. The flags do not all point the same way: focus and gamepad
// refuse when their flag is false, cleared refuses when its flag is true. For kFocus | kGamepad,
// which is 3, the test 3 & 4 gives 0 and __cleared is not looked at.
bool Gated(RoutineFrame& f, const Value& g, unsigned gates) {
  if ((gates & kFocus) && !f.Member(g, __game_input_allowed).Truthy()) return true;
  if ((gates & kGamepad) && !f.Member(g, __gamepad_allowed).Truthy()) return true;
  if ((gates & kCleared) && f.Member(g, __cleared).Truthy()) return true;
  return false;
}

// A control query: its gates, then the slot test, then the record's method of the control.
void ControlQuery(ScriptFrame& f, unsigned gates, VariableName& method, const Value& refused) {
  const Value g = f.Call(__input_global);
  // The gates come before the slot, so a refused query does not touch the gamepad records.
  if (Gated(f, g, gates)) {
    f.Return(refused);
    return;
  }
  const Value record = SlotRecord(f, g, f.Arg(0));
  if (record.IsUndefined()) {
    f.Return(refused);
    return;
  }
  f.Return(input_records::CallOn(record, method, f.Arg(1)));
}

}  // namespace

// Held state has no kCleared gate, while pressed and released do: while __cleared is set, a held
// control can still be reported but its edges are not.
BW_SCRIPT(input_gamepad_check) { ControlQuery(*this, kFocus | kGamepad, __get_held, false); }
BW_SCRIPT(input_gamepad_check_pressed) { ControlQuery(*this, kFocus | kGamepad | kCleared, __get_pressed, false); }
BW_SCRIPT(input_gamepad_check_released) { ControlQuery(*this, kFocus | kGamepad | kCleared, __get_released, false); }
BW_SCRIPT(input_gamepad_delta) { ControlQuery(*this, kCleared, __get_delta, false); }
// With no gates, a bad or empty slot is the only thing that makes the helper refuse.
BW_SCRIPT(input_gamepad_is_axis) { ControlQuery(*this, 0, __is_axis, false); }

// Checks just the gates and answers 0, a number, when refused. The slot is not tested here; both
// arguments go on as they came.
BW_SCRIPT(input_gamepad_value) {
  const Value g = Call(__input_global);
  if (Gated(*this, g, kFocus | kGamepad)) {
    Return(0);
    return;
  }
  Return(Call(__input_gamepad_value_internal, Arg(0), Arg(1)));
}

BW_SCRIPT(input_gamepad_get_description) {
  const Value record = SlotRecord(*this, Call(__input_global), Arg(0));
  // Both branches are wrapped in Value to give the conditional a single type. The fallback has a
  // capital letter here and none in input_gamepad_get_type, which matters to a caller that
  // compares the text.
  Return(record.IsUndefined() ? Value("Unknown") : Value(Member(record, __description)));
}

BW_SCRIPT(input_gamepad_get_type) {
  const Value record = SlotRecord(*this, Call(__input_global), Arg(0));
  Return(record.IsUndefined() ? Value("unknown") : Value(Member(record, __simple_type)));
}

// Lists the control codes that the slot's mappings lead to, in mapping order. The result is a new
// array, and a bad slot gives an empty one, so a caller can loop over it without a special case.
BW_SCRIPT(input_gamepad_get_map) {
  const Value record = SlotRecord(*this, Call(__input_global), Arg(0));
  if (record.IsUndefined()) {
    Return(Array({}));
    return;
  }
  const Value mappings = Member(record, __mapping_array);
  const int n = Call(array_length, mappings).Int();
  Value map = Call(array_create, n, Value());
  for (int i = 0; i < n; ++i) map.Set(i, Member(mappings[i], __bw));
  Return(map);
}

// True only when all the given controls are mapped; the first one that is not ends the search. An
// empty list on a filled slot gives true, because nothing in it fails.
BW_SCRIPT(input_gamepad_map_contains) {
  const Value record = SlotRecord(*this, Call(__input_global), Arg(0));
  if (record.IsUndefined()) {
    Return(false);
    return;
  }
  // A single control is wrapped in an array so that one loop serves both kinds of argument.
  const Value controls = Call(is_array, Arg(1)).Truthy() ? Arg(1) : Array({Arg(1)});
  const int n = Call(array_length, controls).Int();
  for (int i = 0; i < n; ++i) {
    const Value control = controls[i];
    // A code without a known name is refused before the mapping is searched. The key is the code
    // as a string, so 32769 is looked up as "32769".
    if (Call(input_gamepad_constant_get_name, control) == Value("unknown") ||
        Call(variable_struct_get, Member(record, __mapping_bw_to_raw), Call(string, control)).IsUndefined()) {
      Return(false);
      return;
    }
  }
  Return(true);
}

BW_SCRIPT(input_gamepad_is_connected) {
  const Value g = Call(__input_global);
  const Value index = Arg(0);
  const Value connections = Member(g, __gamepad_connections_internal);
  if (index.IsUndefined() || index < Value(0) || index >= Call(array_length, connections)) {
    Return(false);
    return;
  }
  Return(connections[index.Int()]);
}

BW_SCRIPT(input_gamepad_is_any_connected) {
  const int n = Call(array_length, Member(Call(__input_global), __gamepads)).Int();
  // The count comes from __gamepads but each answer from the connection array, whose own bounds
  // test turns a slot beyond its end into false.
  for (int slot = 0; slot < n; ++slot) {
    if (Call(input_gamepad_is_connected, slot).Truthy()) {
      Return(true);
      return;
    }
  }
  Return(false);
}

// Searches the fixed codes first, then the codes held in the global record, so a fixed name wins
// if both have the same code. The "unknown" at the end is also what input_gamepad_map_contains
// tests for; the two must change together.
BW_SCRIPT(input_gamepad_constant_get_name) {
  static constexpr struct {
    int code;
    const char* name;
  } kFixed[] = {{32769, "gp_face1"},     {32770, "gp_face2"},      {32771, "gp_face3"},  {32772, "gp_face4"},
                {32782, "gp_padd"},      {32781, "gp_padu"},       {32783, "gp_padl"},   {32784, "gp_padr"},
                {32773, "gp_shoulderl"}, {32774, "gp_shoulderr"},  {32775, "gp_shoulderlb"},
                {32776, "gp_shoulderrb"}, {32785, "gp_axislh"},    {32786, "gp_axislv"}, {32787, "gp_axisrh"},
                {32788, "gp_axisrv"},    {32778, "gp_start"},      {32777, "gp_select"}, {32779, "gp_stickl"},
                {32780, "gp_stickr"}};
  const Value control = Arg(0);
  for (const auto& c : kFixed) {
    if (control == Value(c.code)) {
      Return(c.name);
      return;
    }
  }
  const Value g = Call(__input_global);
  // These controls have no constant code here: the table holds the field names, and the codes are
  // read from the global record at each call.
  const struct {
    VariableName* field;
    const char* name;
  } kExtended[] = {{&__gp_guide, "gp_guide"},     {&__gp_misc1, "gp_misc1"},     {&__gp_touchpad, "gp_touchpad"},
                   {&__gp_paddle1, "gp_paddle1"}, {&__gp_paddle2, "gp_paddle2"}, {&__gp_paddle3, "gp_paddle3"},
                   {&__gp_paddle4, "gp_paddle4"}};
  for (const auto& c : kExtended) {
    if (control == Member(g, *c.field).Get()) {
      Return(c.name);
      return;
    }
  }
  Return("unknown");
}

BW_SCRIPT(input_gamepads_get_status) { Return(Member(Call(__input_global), __gamepads_status)); }

BW_SCRIPT(input_game_has_focus) {
  const Value g = Call(__input_global);
  // Combines the recorded permission with the pause state asked for at this moment; either one can
  // make the answer false.
  Return(Member(g, __game_input_allowed).Truthy() && !Call(os_is_paused).Truthy());
}

BW_SCRIPT(input_gamepad_tester_get) {
  const Value g = Call(__input_global);
  // When the tester is not allowed, the left side settles the answer and the tester's data is not
  // read.
  Return(Member(g, __allow_gamepad_tester).Truthy() && Member(Member(g, __gamepad_tester_data), __enabled).Truthy());
}

BW_SCRIPT(input_gamepad_tester_set) {
  const Value g = Call(__input_global);
  if (!Member(g, __allow_gamepad_tester).Truthy()) {
    Call(__input_error, "Gamepad tester not available on Brasswick versions before 2023.8");
    return;
  }
  const Value data = Member(g, __gamepad_tester_data);
  const Value state = Arg(0);
  // Asking for the present state does nothing, so the GUI is not built twice or destroyed when it
  // is not there.
  if (Member(data, __enabled).Get() == state) return;
  if (state.Truthy()) {
    Call(__input_gamepad_tester_build_gui);
    // Set after the build, so an error thrown while building leaves the flag as it was. The
    // literals here and below store a plain bool whatever truthy or falsy value was passed.
    Member(data, __enabled) = true;
  } else {
    Call(__input_gamepad_tester_destroy_gui);
    Member(data, __enabled) = false;
  }
}

BW_SCRIPT(input_direction) {
  const Value fallback = Arg(0);
  if (Call(is_string, fallback).Truthy())
    Call(__input_error, "Usage of input_direction() has changed. Please refer to documentation for details");
  // The verbs start at the second argument because the first is the fallback, so each index is one
  // higher than in input_distance. The last argument defaults to false.
  const Value xy = Call(input_xy, Arg(1), Arg(2), Arg(3), Arg(4), Arg(5), Arg(6, false));
  const Value x0 = Member(xy, x), y0 = Member(xy, y);
  // A zero vector points nowhere, so the caller's fallback is returned in place of an angle.
  if (x0 == Value(0) && y0 == Value(0)) {
    Return(fallback);
    return;
  }
  Return(Call(point_direction, 0, 0, x0, y0));
}

// Needs no fallback, unlike input_direction: with no direction held, the vector is 0, 0 and its
// length is a meaningful 0.
BW_SCRIPT(input_distance) {
  const Value xy = Call(input_xy, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), Arg(5, false));
  Return(Call(point_distance, 0, 0, Member(xy, x), Member(xy, y)));
}

}  // namespace bw::game::input_gamepad_queries
