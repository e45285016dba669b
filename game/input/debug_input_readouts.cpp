// Readouts for inspecting a game's input set-up: every input active right now, as new bindings in
// a fixed order (source by source; keys ascending, mouse buttons, the wheel, gamepad controls),
// from a list of sources with ignore and allow lists, or from one player's sources with the
// player's scan filters and axis thresholds.

#include <cmath>

#include "game/core/routine.h"
#include "game/input/player_index_check.h"
#include "game/input/record_call.h"

namespace bw::game::input_debug_readouts {

using input_records::CallOn;
using input_records::PlayerIndexValid;

// Two scripts share one scanner. Each builds a Readout with its filters and an empty result,
// settles a source list and hands it to ScanAll, which checks every entry, polls the devices
// behind it and appends a new binding for each active input that passes the filters. The all-input
// script turns its arguments into lookup structs with FilterSet, while the player script takes
// structs already held on the player record. Whether a player is set also decides one of the mouse
// conditions and where the axis thresholds come from.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_class_binding);
BW_FUNCTION(__input_class_source);
BW_FUNCTION(__input_keyboard_key);
BW_FUNCTION(__input_key_is_ignored);
BW_FUNCTION(__input_axis_is_directional);
BW_FUNCTION(input_binding_mouse_button);
BW_FUNCTION(input_binding_mouse_wheel_up);
BW_FUNCTION(input_binding_mouse_wheel_down);
BW_FUNCTION(input_binding_gamepad_axis);
BW_FUNCTION(input_binding_gamepad_button);
BW_FUNCTION(input_gamepad_is_axis);
BW_FUNCTION(input_gamepad_value);
BW_FUNCTION(input_gamepad_check);
BW_FUNCTION(input_axis_threshold_get);
BW_FUNCTION(keyboard_check);
BW_FUNCTION(mouse_check_button);
BW_FUNCTION(mouse_wheel_up);
BW_FUNCTION(mouse_wheel_down);
BW_FUNCTION(math_get_epsilon);
BW_FUNCTION(is_instanceof);
BW_FUNCTION(instanceof);
BW_FUNCTION(is_array);
BW_FUNCTION(is_string);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(ord);
BW_FUNCTION(string);

BW_VAR(__source_keyboard);
BW_VAR(__source_mouse);
BW_VAR(__source_touch);
BW_VAR(__source_gamepad);
BW_VAR(__use_is_instanceof);
BW_VAR(__any_keyboard_binding_defined);
BW_VAR(__any_gamepad_binding_defined);
BW_VAR(__mouse_allowed);
BW_VAR(__game_input_allowed);
BW_VAR(__window_focus_block_mouse);
BW_VAR(__source_mode);
BW_VAR(__players);
BW_VAR(__source);
BW_VAR(__gamepad);
BW_VAR(__rebind_source_filter);
BW_VAR(__rebind_ignore_struct);
BW_VAR(__rebind_allow_struct);
BW_VAR(__source_array);
BW_VAR(__ghost);
BW_VAR(__active);
BW_VAR(__connected);
BW_VAR(__source_contains);
BW_VAR(__set_key);
BW_VAR(__gamepad_set);
BW_VAR(__mini);
BW_VAR(__gp_paddle1);
BW_VAR(__gp_paddle2);
BW_VAR(__gp_paddle3);
BW_VAR(__gp_paddle4);
BW_VAR(__gp_guide);
BW_VAR(__gp_touchpad);
BW_VAR(__gp_misc1);

constexpr int kMultideviceMode = 4;

// State of one readout call. The scripts fill it by position, so the order of the fields must
// match their initialiser lists. The result array is made anew for each Readout, so no two calls
// append to the same list.
struct Readout {
  RoutineFrame& f;
  Value global;
  Value ignore, allow;
  Value player;  // undefined in the all-input readout
  Value playerIndex;
  Value result = RoutineFrame::Array({});

  // Filters are looked up by the text of the input, so key 65 is found as "65" and the wheel by
  // its name. The ignore test comes first, so an input in both lists is refused. A filter that is
  // not a struct has no effect, whereas an empty allow struct refuses everything.
  bool Passes(const Value& input) const {
    const Value name = f.Call(string, input);
    if (f.Call(is_struct, ignore).Truthy() && f.Call(variable_struct_exists, ignore, name).Truthy()) return false;
    if (f.Call(is_struct, allow).Truthy() && !f.Call(variable_struct_exists, allow, name).Truthy()) return false;
    return true;
  }
  bool Flag(VariableName& v) const { return RoutineFrame::Member(global, v).Truthy(); }
  void Add(const Value& binding) { f.Call(array_push, result, binding); }

  // Without is_instanceof the check falls back to comparing the constructor's name as text, so
  // renaming __input_class_source means changing the string here too.
  void CheckSource(const Value& entry, int i) {
    const bool isSource = Flag(__use_is_instanceof)
                              ? f.Call(is_instanceof, entry, RoutineFrame::FunctionValue(__input_class_source)).Truthy()
                              : f.Call(instanceof, entry) == Value("__input_class_source");
    if (!isSource) f.Call(__input_error, "Value in filter array is not a source (index ", i, ", ", entry, ")");
  }

  void Scan(const Value& entry) {
    // Sources match by object identity, not by content. Both sides must be objects, so an
    // undefined source never equals an undefined global.
    const auto same = [](const Value& a, const Value& b) {
      return a.Kind() == KIND_OBJECT && b.Kind() == KIND_OBJECT && a.Raw()->obj == b.Raw()->obj;
    };
    if (same(entry, RoutineFrame::Member(global, __source_keyboard)) && Flag(__any_keyboard_binding_defined)) {
      // Codes 8 to 255 are polled directly. The turn at 256 stands for no key of its own: it takes
      // the code from __input_keyboard_key and goes on only if that is above 256. A returned 65
      // ends the loop, since 65 was already polled, while 300 goes through the same checks as the
      // others.
      for (int counter = 8; counter <= 256; ++counter) {
        Value candidate = counter;
        if (counter == 256) {
          candidate = f.Call(__input_keyboard_key);
          if (candidate <= Value(256)) break;
        }
        if (f.Call(keyboard_check, candidate).Truthy() && candidate >= Value(8) && candidate <= Value(57343) &&
            !f.Call(__input_key_is_ignored, candidate).Truthy() && Passes(candidate)) {
          const Value binding = f.New(__input_class_binding);
          // What __set_key returns is what gets listed, so that method has to hand back the
          // binding.
          Add(f.CallMethod(RoutineFrame::Member(binding, __set_key), candidate, true));
        }
      }
    }
    // A separate test rather than an else, so an entry that is both the keyboard and the mouse
    // source is scanned for both.
    if (same(entry, RoutineFrame::Member(global, __source_mouse))) {
      // These conditions cover the buttons only; the wheel is read outside them. The game-input
      // flag counts for a player's readout and is skipped when no player is set.
      if (Flag(__mouse_allowed) && !Flag(__window_focus_block_mouse) && (player.IsUndefined() || Flag(__game_input_allowed))) {
        for (int button : {1, 3, 2, 4, 5})
          if (Passes(button) && f.Call(mouse_check_button, button).Truthy()) Add(f.Call(input_binding_mouse_button, button));
      }
      if (f.Call(mouse_wheel_up).Truthy() && Passes("mouse wheel up")) Add(f.Call(input_binding_mouse_wheel_up));
      if (f.Call(mouse_wheel_down).Truthy() && Passes("mouse wheel down")) Add(f.Call(input_binding_mouse_wheel_down));
    }
    if (RoutineFrame::Member(entry, __source).Get() == Value(2) && Flag(__any_gamepad_binding_defined)) {
      const Value pad = RoutineFrame::Member(entry, __gamepad);
      // The order of this table is the order of the gamepad bindings in the result. The last seven
      // codes are read from the global record on each scan rather than fixed here.
      const Value controls[] = {32769, 32770, 32771, 32772, 32781, 32782, 32783, 32784, 32773, 32774,
                                32775, 32776, 32778, 32777, 32779, 32780, 32785, 32786, 32787, 32788,
                                RoutineFrame::Member(global, __gp_paddle1), RoutineFrame::Member(global, __gp_paddle2),
                                RoutineFrame::Member(global, __gp_paddle3), RoutineFrame::Member(global, __gp_paddle4),
                                RoutineFrame::Member(global, __gp_guide),   RoutineFrame::Member(global, __gp_touchpad),
                                RoutineFrame::Member(global, __gp_misc1)};
      for (const Value& control : controls) {
        Value binding;
        if (f.Call(input_gamepad_is_axis, pad, control).Truthy()) {
          const Value v = f.Call(input_gamepad_value, pad, control);
          Value threshold;
          if (player.IsUndefined()) {
            // With no player there are no thresholds to ask for, so fixed ones serve: 0.3 for a
            // directional axis, 0.02 for another.
            threshold = f.Call(__input_axis_is_directional, control).Truthy() ? 0.3 : 0.02;
          } else {
            threshold = RoutineFrame::Member(f.Call(input_axis_threshold_get, control, playerIndex), __mini);
          }
          // The sign is dropped for the test and kept for the binding. With a threshold of 0.3, a
          // value of -0.5 leaves 0.2, which is above the epsilon, and gives a binding with the
          // negative flag set; a value of 0.3 leaves nothing and is skipped.
          if (!(Value(std::fabs(v.Real())) - threshold > f.Call(math_get_epsilon)) || !Passes(control)) continue;
          binding = f.Call(input_binding_gamepad_axis, control, v < Value(0));
        } else {
          if (!f.Call(input_gamepad_check, pad, control).Truthy() || !Passes(control)) continue;
          binding = f.Call(input_binding_gamepad_button, control);
        }
        // In this mode the binding is also given the pad it was read from, so equal buttons on two
        // pads can be told apart.
        if (RoutineFrame::Member(global, __source_mode).Get() == Value(kMultideviceMode))
          f.CallMethod(RoutineFrame::Member(binding, __gamepad_set), pad);
        Add(binding);
      }
    }
  }

  void ScanAll(const Value& sources) {
    const int n = f.Call(array_length, sources).Int();
    for (int i = 0; i < n; ++i) {
      const Value entry = sources[i];
      // The type check precedes the scan because Scan reads members of the entry.
      CheckSource(entry, i);
      Scan(entry);
    }
  }
};

// The filter set of an argument: undefined (no filter), one input or an array of inputs.
Value FilterSet(RoutineFrame& f, Value list) {
  // A single input becomes an array of one. Undefined stays as it is and leaves as undefined,
  // which Passes treats as no filter; an empty array yields an empty struct instead.
  if (!f.Call(is_array, list).Truthy() && !list.IsUndefined()) list = RoutineFrame::Array({list});
  if (!f.Call(is_array, list).Truthy()) return Value();
  const Value set = RoutineFrame::NewStruct();
  const int n = f.Call(array_length, list).Int();
  for (int i = 0; i < n; ++i) {
    Value input = list[i];
    // Text other than the two wheel names becomes a character code, so "A" is stored under "65",
    // the same entry as the number 65. The wheel names stay text because Passes is asked for them
    // by name.
    if (f.Call(is_string, input).Truthy() && input != Value("mouse wheel up") && input != Value("mouse wheel down"))
      input = f.Call(ord, input);
    f.Call(variable_struct_set, set, f.Call(string, input), true);
  }
  return set;
}

// Anything but an array counts as length 0, so a source passed without an array around it gives an
// empty readout.
int Length(RoutineFrame& f, const Value& v) { return f.Call(is_array, v).Truthy() ? f.Call(array_length, v).Int() : 0; }

// Arguments: ignore list, allow list, sources (the keyboard-and-mouse source and every gamepad
// source when left out).
BW_SCRIPT(input_debug_all_input) {
  const Value global = Call(__input_global);
  Readout r{*this, global, FilterSet(*this, Arg(0)), FilterSet(*this, Arg(1)), Value(), Value()};
  Value sources = Arg(2);
  if (sources.IsUndefined()) {
    // The list is a new array, so pushing the pads onto it leaves the global gamepad list
    // unchanged.
    sources = Array({Member(global, __source_keyboard)});
    const Value pads = Member(global, __source_gamepad);
    const int n = Call(array_length, pads).Int();
    for (int i = 0; i < n; ++i) Call(array_push, sources, pads[i]);
  }
  if (Length(*this, sources) < 1) return Return(r.result);
  r.ScanAll(sources);
  Return(r.result);
}

// Argument: player index.
BW_SCRIPT(input_debug_player_input) {
  const Value index = Arg(0, 0);
  // The index is checked before it is used to reach into the players array; a refused index
  // returns no list at all.
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  const Value global = Call(__input_global);
  const Value player = Member(global, __players).Get()[index.Int()];
  Readout r{*this, global, Member(player, __rebind_ignore_struct), Member(player, __rebind_allow_struct), player, index};
  Value sources = Member(player, __rebind_source_filter);
  // A source filter that is undefined or of pointer kind gives way to the player's own sources.
  if (sources.IsUndefined() || sources.Kind() == KIND_PTR) sources = Member(player, __source_array);
  // Each of these cases returns an empty array, so callers can still take its length. The player's
  // own source array is tested as well as the chosen list, so a filter cannot bring input to a
  // player who has no sources.
  if (CallOn(player, __source_contains, Member(global, __source_touch).Get(), false).Truthy() ||
      Length(*this, Member(player, __source_array)) == 0 || Length(*this, sources) == 0 ||
      Member(player, __ghost).Truthy() || !Member(player, __active).Truthy() || !Member(player, __connected).Truthy())
    return Return(r.result);
  r.ScanAll(sources);
  Return(r.result);
}

}  // namespace bw::game::input_debug_readouts
