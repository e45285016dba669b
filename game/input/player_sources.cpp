// The input player's sources: the devices it owns, in the order added. Changing the list fails a
// running binding scan, resets the colour and trigger effects of a gamepad that leaves, applies
// them to what arrives, and moves the on-screen buttons to the player that owns the mouse or touch.

#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_player_sources {

using input_records::CallOn;
using input_player::SelfValue;

BW_FUNCTION(__input_gamepad_reset_color);
BW_FUNCTION(__input_gamepad_stop_trigger_effects);
BW_FUNCTION(__input_virtual_player_set);
BW_FUNCTION(__input_player_apply_trigger_effects);
BW_FUNCTION(input_gamepad_is_connected);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(array_delete);
BW_FUNCTION(array_resize);

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__source_array);
BW_VAR(__last_input_time);
BW_VAR(__rebind_state);
BW_VAR(__color);
BW_VAR(__rebind_ignore_struct);
BW_VAR(__rebind_allow_struct);
BW_VAR(__current_time);
BW_VAR(__touch_player);
BW_VAR(__touch_allowed);
BW_VAR(__source_mouse);
BW_VAR(__source_touch);
BW_VAR(__source_gamepad);
BW_VAR(__source);
BW_VAR(__gamepad);

BW_VAR(__sources_clear);
BW_VAR(__source_add);
BW_VAR(__source_remove);
BW_VAR(__source_contains);
BW_VAR(__source_get_gamepad);
BW_VAR(__sources_any_rebind_allowed_input);
BW_VAR(__sources_validate_binding);
BW_VAR(__binding_scan_failure);
BW_VAR(__color_set);
BW_VAR(__equal_to);
BW_VAR(__scan_for_binding);
BW_VAR(__validate_binding);

constexpr int kScanFailSourcesReassigned = -11;

// Two values are the same record: identity, not likeness.
static bool Same(const Value& a, const Value& b) {
  // Numbers, strings and undefined are never the same here, so two missing values do not match.
  // Arrays count because __source_contains compares its argument with the whole __source_gamepad
  // list.
  return a.Kind() == b.Kind() && (a.Kind() == KIND_OBJECT || a.Kind() == KIND_ARRAY) && a.Raw()->ptr == b.Raw()->ptr;
}

// A request about the mouse stands for touch where touch is in use, and the other way round.
static Value Translated(RoutineFrame& f, const Value& global, const Value& source) {
  // One direction applies at a time: with touch allowed the mouse becomes touch and touch stays
  // itself; otherwise touch becomes the mouse and the mouse stays. Any other source passes
  // through.
  const bool touchAllowed = f.Member(global, __touch_allowed).Truthy();
  const Value mouse = f.Member(global, __source_mouse), touch = f.Member(global, __source_touch);
  if (touchAllowed && Same(source, mouse)) return touch;
  if (!touchAllowed && Same(source, touch)) return mouse;
  return source;
}

static bool IsGamepadSource(RoutineFrame& f, const Value& source) {
  // Kind 2 is a gamepad, the same number the step's ReadSources tests before it reads a gamepad.
  return f.Member(source, __source).Get() == Value(2);
}

BW_PLAYER_METHOD(__sources_clear) {
  const Value self = SelfValue(*this);
  const Value global = Self(__global);
  const Value sources = Self(__source_array);
  const int n = Call(array_length, sources).Int();
  // The length is part of the test: clearing an empty list leaves a running scan going, and the
  // next __source_add ends it instead.
  if (Self(__rebind_state).Get() > Value(0) && n > 0) CallOn(self, __binding_scan_failure, kScanFailSourcesReassigned);
  for (int i = 0; i < n; ++i) {
    const Value source = sources[i];
    if (!IsGamepadSource(*this, source)) continue;
    // Must run before the resize below, as the slots to reset are read from the sources still
    // listed.
    Call(__input_gamepad_reset_color, Member(source, __gamepad).Get());
    Call(__input_gamepad_stop_trigger_effects, Member(source, __gamepad).Get());
  }
  // Undefined takes the on-screen buttons away from this player; when another player holds them
  // they are left alone.
  if (Same(Member(global, __touch_player), self)) Call(__input_virtual_player_set, Value());
  // Emptied in place: whoever holds the list sees it empty.
  Call(array_resize, Self(__source_array).Get(), 0);
  Self(__last_input_time) = Member(global, __current_time).Get();
}

BW_PLAYER_METHOD(__source_add) {
  const Value source = Arg(0);
  const Value self = SelfValue(*this);
  const Value global = Self(__global);
  const Value sources = Self(__source_array);
  const int n = Call(array_length, sources).Int();
  // A record already listed ends the call before anything else happens: no scan failure, no new
  // input time, no colour or trigger call.
  for (int i = 0; i < n; ++i)
    if (Same(sources[i], source)) return;
  if (Self(__rebind_state).Get() > Value(0)) CallOn(self, __binding_scan_failure, kScanFailSourcesReassigned);
  Call(array_push, Self(__source_array).Get(), source);
  Self(__last_input_time) = Member(global, __current_time).Get();
  // The player's own stored colour is set again, and the trigger effects likewise, only after the
  // push, so the newcomer is in the list when they run.
  CallOn(self, __color_set, Self(__color).Get());
  Call(__input_player_apply_trigger_effects, Self(__index).Get());
  if (Same(source, Member(global, __source_touch)) || Same(source, Member(global, __source_mouse)))
    Call(__input_virtual_player_set, self);
}

BW_PLAYER_METHOD(__source_remove) {
  const Value self = SelfValue(*this);
  const Value global = Self(__global);
  // Swapped before any comparison, so a request to remove touch while touch is not allowed removes
  // the mouse record, and pointerSource is judged on that record.
  const Value source = Translated(*this, global, Arg(0));
  const bool pointerSource = Same(source, Member(global, __source_touch)) || Same(source, Member(global, __source_mouse));
  const Value sources = Self(__source_array);
  const int steps = Call(array_length, sources).Int();
  int index = 0;
  // Deleting moves the later elements down, so index advances only past elements that stay, while
  // step counts up to the starting length. With [A, S, B] and S to remove: step 0 keeps A, step 1
  // deletes at index 1, step 2 finds B at index 1. The index thus stays inside the shrinking list.
  for (int step = 0; step < steps; ++step) {
    const Value element = Self(__source_array).Get()[index];
    if (!Same(element, source)) {
      ++index;
      continue;
    }
    if (IsGamepadSource(*this, element)) {
      Call(__input_gamepad_reset_color, Member(element, __gamepad).Get());
      Call(__input_gamepad_stop_trigger_effects, Member(element, __gamepad).Get());
    }
    if (pointerSource && Same(Member(global, __touch_player), self)) Call(__input_virtual_player_set, Value());
    Call(array_delete, Self(__source_array).Get(), index, 1);
  }
}

BW_PLAYER_METHOD(__source_contains) {
  const Value global = Self(__global);
  Value source = Arg(0);
  // Left out, the second argument is true; passing false asks about exactly the record given.
  const Value swap = Arg(1, true);
  const Value sources = Self(__source_array);
  const int n = Call(array_length, sources).Int();
  // The whole gamepad list as the argument asks for a gamepad of whatever slot. Only the kind
  // counts, so a disconnected one still answers true.
  if (Same(source, Member(global, __source_gamepad))) {
    for (int i = 0; i < n; ++i)
      if (IsGamepadSource(*this, sources[i])) {
        Return(true);
        return;
      }
    Return(false);
    return;
  }
  if (swap.Truthy()) source = Translated(*this, global, source);
  // The record itself is in the list (the usual question): it equals itself when its kind is one
  // of the four, without a call of its comparison.
  if (source.Kind() == KIND_OBJECT) {
    const Value kind = Member(source, __source);
    // Not finding the record here is no answer yet: the loop below still asks the sources'
    // __equal_to, since a different record may compare as equal.
    if (kind == Value(0) || kind == Value(1) || kind == Value(2) || kind == Value(3)) {
      for (int i = 0; i < n; ++i)
        if (Same(sources[i], source)) {
          Return(true);
          return;
        }
    }
  }
  for (int i = 0; i < n; ++i)
    if (CallOn(sources[i], __equal_to, source).Truthy()) {
      Return(true);
      return;
    }
  Return(false);
}

BW_PLAYER_METHOD(__source_get_gamepad) {
  const Value sources = Self(__source_array);
  const int n = Call(array_length, sources).Int();
  for (int i = 0; i < n; ++i) {
    const Value gamepad = Member(sources[i], __gamepad);
    // No slot below 0 (the other kinds' undefined) is ever connected.
    if (gamepad.IsUndefined() || gamepad < Value(0)) continue;
    if (Call(input_gamepad_is_connected, gamepad).Truthy()) {
      Return(gamepad);
      return;
    }
  }
  Return(-1.0);
}

BW_PLAYER_METHOD(__sources_any_rebind_allowed_input) {
  const Value sources = Self(__source_array);
  const int n = Call(array_length, sources).Int();
  for (int i = 0; i < n; ++i) {
    // The sources scan with the player's own ignore and allow filters, and the first truthy answer
    // ends the loop. No sources means false.
    if (CallOn(sources[i], __scan_for_binding, Self(__index).Get(), true, Self(__rebind_ignore_struct).Get(),
               Self(__rebind_allow_struct).Get())
            .Truthy()) {
      Return(true);
      return;
    }
  }
  Return(false);
}

BW_PLAYER_METHOD(__sources_validate_binding) {
  const Value sources = Self(__source_array);
  const int n = Call(array_length, sources).Int();
  // One accepting source is enough; a player with no sources accepts no binding.
  for (int i = 0; i < n; ++i)
    if (CallOn(sources[i], __validate_binding, Arg(0)).Truthy()) {
      Return(true);
      return;
    }
  Return(false);
}

}  // namespace bw::game::input_player_sources
