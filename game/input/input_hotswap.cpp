// Hotswap: player 0 follows the device the user touched last. Each step, after a short quiet time
// since the player's last input, fresh activity on a gamepad, the keyboard, touch or the mouse
// gives that device to player 0 and runs the game's callback.

#include <cmath>

#include "game/core/routine.h"
#include "game/input/record_call.h"
#include "game/input/record_sites.h"
#include "game/input/input_config.h"
#include "runner/value/heap/value_compare.h"

namespace bw::game::input_hotswap {

// Gives player 0 a new input source when another device shows fresh activity. The tick routine
// checks that a swap is allowed now, asks the input routine for a source, applies it and then runs
// the callback. The input routine tries devices in a fixed order (player 0's own gamepad, other
// gamepads, keyboard, touch, mouse) and returns the first match, or undefined when nothing
// qualifies. The axis routine tells it whether a pad's analogue control has just moved. They share
// the state struct from `__input_global`, so start-up must have filled it first.
BW_VAR(__players);
BW_VAR(__ghost);
BW_VAR(__active);
BW_VAR(__last_input_time);
BW_VAR(__rebind_state);
BW_VAR(__rebind_source_filter);
BW_VAR(__game_input_allowed);
BW_VAR(__current_time);
BW_VAR(__frame);
BW_VAR(__window_focus_frame);
BW_VAR(__using_steamworks);
BW_VAR(__any_gamepad_binding_defined);
BW_VAR(__any_keyboard_binding_defined);
BW_VAR(__gamepad_connections_native);
BW_VAR(__gamepads);
BW_VAR(__source_gamepad);
BW_VAR(__keyboard_allowed);
BW_VAR(__source_keyboard);
BW_VAR(__touch_allowed);
BW_VAR(__source_touch);
BW_VAR(__mouse_allowed);
BW_VAR(__source_mouse);
BW_VAR(__pointer_index);
BW_VAR(__pointer_moved);
BW_VAR(__hotswap_callback);
BW_VAR(__source_get_gamepad);
BW_VAR(__axis_threshold_get);
BW_VAR(__get_any_pressed);
BW_VAR(__get_value);
BW_VAR(__get_delta);
BW_VAR(__description);
BW_VAR(__disconnection_frame);
BW_VAR(__mini);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_hotswap_tick_input);
BW_FUNCTION(__input_hotswap_axis_delta);
BW_FUNCTION(__input_keyboard_key);
BW_FUNCTION(__input_key_is_ignored);
BW_FUNCTION(input_source_set);
BW_FUNCTION(input_source_is_available);
BW_FUNCTION(device_mouse_check_button_pressed);
BW_FUNCTION(mouse_wheel_up);
BW_FUNCTION(mouse_wheel_down);
BW_FUNCTION(is_method);
BW_FUNCTION(is_numeric);
BW_FUNCTION(is_array);
BW_FUNCTION(is_struct);
BW_FUNCTION(typeof);
BW_FUNCTION(script_exists);
BW_FUNCTION(script_execute);
BW_FUNCTION(array_length);

// Returns false only for a ghost or inactive player. Every other way out, a completed swap
// included, returns undefined, so the result does not tell a caller whether a swap happened.
BW_SCRIPT(__input_hotswap_tick) {
  const Value g = Call(__input_global);
  const Value player = Member(g, __players)[0];
  if (Member(player, __ghost).Truthy()) {
    Call(__input_trace, "Warning! Cannot hotswap because player 0 is a ghost");
    Return(false);
    return;
  }
  if (!Member(player, __active).Truthy()) {
    Return(false);
    return;
  }
  if (!Member(g, __game_input_allowed).Truthy()) return;
  // A negative time skips the wait. Otherwise the gap must be strictly longer than the delay: with
  // a delay of 100 and a last input at 1000, time 1100 is still refused and 1101 passes.
  const double last = Member(player, __last_input_time).Real();
  if (!(last < 0 || Member(g, __current_time).Real() - last > INPUT_HOTSWAP_DELAY)) return;
  // A rebind in progress blocks the swap only when its source filter is a non-empty array; with no
  // filter or an empty one, hotswapping goes on during the rebind.
  const Value filter = Member(player, __rebind_source_filter);
  if (Member(player, __rebind_state).Real() > 0 && Call(is_array, filter).Truthy() &&
      Call(array_length, filter).Real() > 0)
    return;

  const Value source = Call(__input_hotswap_tick_input);
  if (source.IsUndefined()) return;
  Call(input_source_set, source, 0, INPUT_HOTSWAP_AUTO_PROFILE, Value());

  // The source is set before the callback runs, so the callback already sees player 0 on the new
  // device. Undefined means no callback; a value that is neither a method nor an existing script
  // is reported as an error.
  const Value callback = Member(g, __hotswap_callback);
  if (Call(is_method, callback).Truthy()) {
    CallMethod(callback);
  } else if (Call(is_numeric, callback).Truthy() && Call(script_exists, callback).Truthy()) {
    Call(script_execute, callback);
  } else if (!callback.IsUndefined()) {
    Call(__input_error, "Hotswap callback set to an illegal value (typeof=", Call(typeof, callback), ")");
  }
}

BW_SCRIPT(__input_hotswap_tick_input) {
  const Value g = Call(__input_global);
  const Value player = Member(g, __players)[0];
  const Value native = Member(g, __gamepad_connections_native);
  const Value pads = Member(g, __gamepads);
  const Value sources = Member(g, __source_gamepad);

  if (Member(g, __any_gamepad_binding_defined).Truthy()) {
    // The player's own pad is tried first and wins over all other activity. An index of -1 must be
    // stopped here, before it is used on the slot arrays.
    const int own = input_records::CallOn(player, __source_get_gamepad).Int();
    if (own > -1 && native[own].Truthy() && Call(is_struct, pads[own]).Truthy()) {
      const Value pad = pads[own];
      if (input_records::CallOn(pad, __get_any_pressed).Truthy() || Call(__input_hotswap_axis_delta, pad).Truthy()) {
        // Stamping the time here makes the next ticks wait out the delay again.
        Member(player, __last_input_time) = Member(g, __current_time);
        Return(sources[own]);
        return;
      }
    }
    // Other pads are ignored until two frames after the window gained focus; the player's own pad
    // above is not held back. Start-up sets the focus frame to minus infinity, so the difference
    // is infinite and the test passes until a real frame is stored.
    if (Member(g, __frame).Real() - Member(g, __window_focus_frame).Real() >= 2) {
      // Without the platform layer's ordering the highest slot is the newest pad: scan downwards.
      const int sortOrder = Member(g, __using_steamworks).Truthy() ? 1 : -1;
      const int sourceCount = input_records::ArrayLengthOf(sources);
      const int count = sourceCount >= 0 ? sourceCount : Call(array_length, sources).Int();
      for (int k = 0; k < count; ++k) {
        // With four slots and a downward scan, k = 0, 1, 2, 3 visits slots 3, 2, 1, 0. The order
        // matters because the first active pad ends the search.
        const int i = sortOrder > 0 ? k : count - 1 - k;
        const RValue* live = input_records::ElementAt(native, i);
        if (i == own || !(live != nullptr ? RValue_ToBool(live) : native[i].Truthy()) || !Call(is_struct, pads[i]).Truthy())
          continue;
        const Value pad = pads[i];
        // A pad with a disconnection frame recorded is passed over, even if its slot still reads
        // as connected.
        if (!Member(pad, __disconnection_frame).Get().IsUndefined()) continue;
        const char* how = nullptr;
        if (input_records::CallOn(pad, __get_any_pressed).Truthy()) {
          how = "\" button press";
        } else if (Call(__input_hotswap_axis_delta, pad).Truthy()) {
          how = "\" axis press";
        }
        if (how != nullptr) {
          Call(__input_trace, "Hotswapping on gamepad ", sources[i], " \"", Member(pad, __description), how);
          Member(player, __last_input_time) = Member(g, __current_time);
          Return(sources[i]);
          return;
        }
      }
    }
  }

  if (Member(g, __keyboard_allowed).Truthy() && Member(g, __any_keyboard_binding_defined).Truthy()) {
    const Value key = Call(__input_keyboard_key);
    if (key.Real() > 0 && !Call(__input_key_is_ignored, key).Truthy() &&
        Call(input_source_is_available, Member(g, __source_keyboard)).Truthy()) {
      Call(__input_trace, "Hotswapping on keyboard press");
      Return(Member(g, __source_keyboard));
      return;
    }
  }

  // Once touch is allowed this branch always ends the routine, touched or not, so the mouse checks
  // below run only where touch is off.
  if (Member(g, __touch_allowed).Truthy()) {
    if (Call(device_mouse_check_button_pressed, Member(g, __pointer_index), 1).Truthy() &&
        Call(input_source_is_available, Member(g, __source_touch)).Truthy()) {
      Call(__input_trace, "Hotswapping on touch");
      Return(Member(g, __source_touch));
    }
    return;
  }

  if (Member(g, __mouse_allowed).Truthy()) {
    const bool button = Call(device_mouse_check_button_pressed, Member(g, __pointer_index), -1).Truthy();
    // Remembers that a button or wheel already led to the availability question, so that a refusal
    // is not followed by asking again for pointer movement in the same tick.
    bool asked = false;
    if (button || Call(mouse_wheel_up).Truthy() || Call(mouse_wheel_down).Truthy()) {
      asked = true;
      if (Call(input_source_is_available, Member(g, __source_mouse)).Truthy()) {
        Call(__input_trace, button ? "Hotswapping on mouse button press" : "Hotswapping on mouse wheel");
        Return(Member(g, __source_mouse));
        return;
      }
    }
    if (INPUT_HOTSWAP_ON_MOUSE_MOVEMENT && Member(g, __pointer_moved).Truthy() && !asked &&
        Call(input_source_is_available, Member(g, __source_mouse)).Truthy()) {
      Call(__input_trace, "Hotswapping on mouse pointer movement");
      Return(Member(g, __source_mouse));
      return;
    }
  }
}

BW_SCRIPT(__input_hotswap_axis_delta) {
  // The two triggers and the four stick axes, by the codes that the start-up look-up table gives
  // them.
  static constexpr int kControls[] = {32775, 32776, 32786, 32785, 32787, 32788};
  const Value g = Call(__input_global);
  const Value player = Member(g, __players)[0];
  const Value pad = Arg(0);
  const double epsilon = MathEpsilon;
  for (int control : kControls) {
    // The threshold comes from player 0 even when the pad belongs to another slot, so one setting
    // governs every candidate.
    const Value threshold = input_records::CallOn(player, __axis_threshold_get, control);
    const double v = std::fabs(input_records::CallOn(pad, __get_value, control).Real()) - Member(threshold, __mini).Real();
    const double delta = std::fabs(input_records::CallOn(pad, __get_delta, control).Real()) - 0.1;
    // The control must be beyond its minimum and also have moved by more than 0.1 in this step.
    // With a minimum of 0.3, a stick resting at 0.5 with a change of 0.05 fails, since 0.05 - 0.1
    // is negative; a jump from 0 to 0.5 passes. A stick held still thus never steals the player.
    if (v - epsilon > epsilon && delta > epsilon) {
      Return(true);
      return;
    }
  }
  Return(false);
}

}  // namespace bw::game::input_hotswap
