// The public source functions: giving sources to players, taking them away, who holds what, the
// source mode, and whether a source has just shown input.

#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_source_functions {

using input_player::CheckedPlayer;
using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_source_relinquish);
BW_FUNCTION(__input_class_source);
BW_FUNCTION(__input_keyboard_key);
BW_FUNCTION(__input_key_is_ignored);
// Some of these names are defined further down and are still reached through Call, because the
// functions build on one another: input_source_mode_set calls input_source_set, which calls
// input_source_clear, and input_source_detect_new calls input_source_detect_input, which calls
// itself and input_source_is_available.
BW_FUNCTION(input_source_add);
BW_FUNCTION(input_source_set);
BW_FUNCTION(input_source_share);
BW_FUNCTION(input_source_clear);
BW_FUNCTION(input_source_using);
BW_FUNCTION(input_source_get_array);
BW_FUNCTION(input_source_is_available);
BW_FUNCTION(input_source_mode_get);
BW_FUNCTION(input_source_mode_set);
BW_FUNCTION(input_source_detect_input);
BW_FUNCTION(input_source_detect_new);
BW_FUNCTION(input_gamepad_is_connected);
BW_FUNCTION(input_mouse_check);
BW_FUNCTION(keyboard_check_pressed);
BW_FUNCTION(mouse_wheel_up);
BW_FUNCTION(mouse_wheel_down);
BW_FUNCTION(device_mouse_check_button);
BW_FUNCTION(is_instanceof);
BW_FUNCTION(instanceof);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);

BW_VAR(__players);
BW_VAR(__source_array);
BW_VAR(__source_keyboard);
BW_VAR(__source_mouse);
BW_VAR(__source_touch);
BW_VAR(__source_gamepad);
BW_VAR(__source_mode);
BW_VAR(__previous_source_mode);
BW_VAR(__use_is_instanceof);
BW_VAR(__any_keyboard_binding_defined);
BW_VAR(__any_mouse_binding_defined);
BW_VAR(__any_gamepad_binding_defined);
BW_VAR(__keyboard_allowed);
BW_VAR(__mouse_allowed);
BW_VAR(__touch_allowed);
BW_VAR(__gamepad_allowed);
BW_VAR(__game_input_allowed);
BW_VAR(__pointer_index);
BW_VAR(__gamepads);
BW_VAR(__using_steamworks);
BW_VAR(__source);
BW_VAR(__gamepad);

// These name methods, not data. CallOn invokes the first four on a player and __get_any_pressed on
// an entry of __gamepads.
BW_VAR(__sources_clear);
BW_VAR(__source_add);
BW_VAR(__source_contains);
BW_VAR(__profile_set_auto);
BW_VAR(__get_any_pressed);

// Identity, not equality: true only when both values are objects or both are arrays and they share
// one pointer. Two separate arrays with equal contents differ, and numbers, strings or undefined
// never match, even against themselves.
static bool Same(const Value& a, const Value& b) {
  return a.Kind() == b.Kind() && (a.Kind() == KIND_OBJECT || a.Kind() == KIND_ARRAY) && a.Raw()->ptr == b.Raw()->ptr;
}

// The source check and the claim check of the functions that hand a source to players.
static void CheckClaimable(ScriptFrame& f, const Value& g, const Value& source) {
  // The flag picks how the type is tested: against the constructor itself with is_instanceof, or
  // by comparing the constructor's name as text.
  const bool isSource = f.Member(g, __use_is_instanceof).Truthy()
                            ? f.Call(is_instanceof, source, RoutineFrame::FunctionValue(__input_class_source)).Truthy()
                            : f.Call(instanceof, source) == Value("__input_class_source");
  if (!isSource) {
    // INPUT_GAMEPAD is the whole array of gamepad sources, so it fails the type test as well. It
    // is recognised first so that the caller is told to pick one element instead of getting the
    // general message.
    if (Same(source, f.Member(g, __source_gamepad)))
      f.Call(__input_error, "Cannot use INPUT_GAMEPAD for a source\nPlease use a specific gamepad e.g. INPUT_GAMEPAD[1]");
    f.Call(__input_error, "Invalid source provided (", source, ")");
  }
  // Either a keyboard or a mouse binding is enough to claim the keyboard source. A source of kind
  // 2 needs a gamepad binding, and other sources pass with no binding test.
  if (Same(source, f.Member(g, __source_keyboard))) {
    if (!f.Member(g, __any_keyboard_binding_defined).Truthy() && !f.Member(g, __any_mouse_binding_defined).Truthy())
      f.Call(__input_error, "Cannot claim ", source,
             ", no keyboard or mouse bindings have been created in a default profile (see __input_config_verbs())");
  } else if (f.Member(source, __source).Get() == Value(2)) {
    if (!f.Member(g, __any_gamepad_binding_defined).Truthy())
      f.Call(__input_error, "Cannot claim ", source,
             ", no gamepad bindings have been created in a default profile (see __input_config_verbs())");
  }
}

// Turns a player index into its record, with a refused index reported through __input_error under
// the library's own checks.
static Value PlayerAt(ScriptFrame& f, const Value& g, const Value& index) {
  return CheckedPlayer(f, __input_error, f.Member(g, __players), index);
}

BW_SCRIPT(input_source_add) {
  const Value g = Call(__input_global);
  const Value source = Arg(0);
  // The index and the source are both checked before the source is taken from its holders, so a
  // refused call changes nobody. The player's other sources and its profile are left alone, unlike
  // in input_source_set.
  const Value player = PlayerAt(*this, g, Arg(1, 0));
  CheckClaimable(*this, g, source);
  if (Arg(2, true).Truthy()) Call(__input_source_relinquish, source);
  CallOn(player, __source_add, source);
}

BW_SCRIPT(input_source_set) {
  const Value g = Call(__input_global);
  const Value source = Arg(0);
  const Value player = PlayerAt(*this, g, Arg(1, 0));
  const bool autoProfile = Arg(2, true).Truthy(), exclusive = Arg(3, true).Truthy();
  // INPUT_ALL is not a source record, so this branch skips CheckClaimable and goes by the allowed
  // flags instead. Exclusive empties every player first; otherwise the allowed sources are added
  // to what the player already has.
  if (source == Value(INPUT_ALL)) {
    if (exclusive) Call(input_source_clear, INPUT_ALL);
    if (Member(g, __keyboard_allowed).Truthy()) CallOn(player, __source_add, Member(g, __source_keyboard).Get());
    if (Member(g, __mouse_allowed).Truthy()) CallOn(player, __source_add, Member(g, __source_mouse).Get());
    if (Member(g, __touch_allowed).Truthy()) CallOn(player, __source_add, Member(g, __source_touch).Get());
    if (Member(g, __gamepad_allowed).Truthy()) {
      // Gamepads are held as an array, so each element is added as a source of its own, with no
      // test here for whether it is connected.
      const Value gamepads = Member(g, __source_gamepad);
      const int n = Call(array_length, gamepads).Int();
      for (int i = 0; i < n; ++i) CallOn(player, __source_add, gamepads[i]);
    }
  } else {
    CheckClaimable(*this, g, source);
    if (exclusive) Call(__input_source_relinquish, source);
    // Clearing has to come before adding, or the new source would be dropped along with the old
    // ones.
    CallOn(player, __sources_clear);
    CallOn(player, __source_add, source);
  }
  // Runs last, when the player's new set of sources is in place.
  if (autoProfile) CallOn(player, __profile_set_auto);
}

BW_SCRIPT(input_source_share) {
  const Value g = Call(__input_global);
  const Value source = Arg(0), indices = Arg(1);
  const bool autoProfile = Arg(2, true).Truthy(), exclusive = Arg(3, true).Truthy();
  CheckClaimable(*this, g, source);
  // Done once, ahead of the loop. Inside it, each turn would take the source back from the players
  // just given it.
  if (exclusive) Call(__input_source_relinquish, source);
  if (!Call(is_array, indices).Truthy()) return;
  const int n = Call(array_length, indices).Int();
  for (int i = 0; i < n; ++i) {
    const Value player = PlayerAt(*this, g, indices[i]);
    CallOn(player, __sources_clear);
    CallOn(player, __source_add, source);
    if (autoProfile) CallOn(player, __profile_set_auto);
  }
}

BW_SCRIPT(input_source_clear) {
  const Value g = Call(__input_global);
  const Value index = Arg(0, 0);
  // Tested before PlayerAt, since INPUT_ALL stands for all players and is not an index to look up.
  if (index == Value(INPUT_ALL)) {
    const Value players = Member(g, __players);
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) CallOn(players[p], __sources_clear);
    return;
  }
  CallOn(PlayerAt(*this, g, index), __sources_clear);
}

BW_SCRIPT(input_source_using) {
  const Value g = Call(__input_global);
  Return(CallOn(PlayerAt(*this, g, Arg(1, 0)), __source_contains, Arg(0)));
}

BW_SCRIPT(input_source_get_array) {
  const Value g = Call(__input_global);
  Return(Member(PlayerAt(*this, g, Arg(0, 0)), __source_array));
}

// Available means that no player holds the source, so one held by the very player asking counts as
// taken.
BW_SCRIPT(input_source_is_available) {
  const Value players = Member(Call(__input_global), __players);
  for (int p = 0; p < INPUT_MAX_PLAYERS; ++p)
    if (CallOn(players[p], __source_contains, Arg(0)).Truthy()) {
      // Return only sets the result. Without the plain return after it, control would run on to
      // the Return(true) below.
      Return(false);
      return;
    }
  Return(true);
}

BW_SCRIPT(input_source_mode_get) { Return(Member(Call(__input_global), __source_mode)); }

BW_SCRIPT(input_source_mode_set) {
  const Value g = Call(__input_global);
  const Value mode = Arg(0);
  // Setting the current mode again keeps the stored previous mode. Going from 0 to 3 stores 0, and
  // then from 3 to 4 stores 3.
  if (mode != Member(g, __source_mode).Get()) {
    Member(g, __previous_source_mode) = Member(g, __source_mode).Get();
    if (mode == Value(1)) {
      Call(__input_trace, "Storing previous source mode (", Member(g, __previous_source_mode).Get(), ")");
    } else if (mode == Value(3) || mode == Value(4)) {
      // Exclusive is left at its default of true, so every player is cleared before player 0
      // receives all allowed sources; the false only skips the automatic profile. The new mode is
      // not yet written at this point, so code called from here still reads the old one.
      Call(input_source_set, INPUT_ALL, 0, false);
    }
  }
  Member(g, __source_mode) = mode;
}

BW_SCRIPT(input_source_detect_input) {
  const Value g = Call(__input_global);
  const Value source = Arg(0);
  const Value availableOnly = Arg(1, true);
  if (!Member(g, __game_input_allowed).Truthy()) {
    Return(false);
    return;
  }
  if (source == Value(INPUT_ALL)) {
    // The last element is itself an array. The recursive call takes the list apart, and the array
    // branch below then takes the gamepads apart in the same way.
    const Value all = Array({Member(g, __source_keyboard).Get(), Member(g, __source_mouse).Get(),
                             Member(g, __source_touch).Get(), Member(g, __source_gamepad).Get()});
    Return(Call(input_source_detect_input, all, availableOnly));
    return;
  }
  if (Call(is_array, source).Truthy()) {
    const int n = Call(array_length, source).Int();
    // Stops at the first source that shows input; an empty array answers false.
    for (int i = 0; i < n; ++i)
      if (Call(input_source_detect_input, source[i], availableOnly).Truthy()) {
        Return(true);
        return;
      }
    Return(false);
    return;
  }
  // A lambda, so that the walk over all players happens only once the cheaper allowed and binding
  // tests have passed.
  const auto available = [&] { return !availableOnly.Truthy() || Call(input_source_is_available, source).Truthy(); };
  const Value kind = Member(source, __source);
  if (kind == Value(0)) {
    // Kind 0 covers the keyboard and then the mouse. A failed keyboard test does not end the
    // branch: with an ignored key pressed and the wheel turned in the same step, the answer is
    // still true if the mouse is allowed and the source available.
    if (Member(g, __keyboard_allowed).Truthy() && Member(g, __any_keyboard_binding_defined).Truthy() && available() &&
        Call(keyboard_check_pressed, 1).Truthy() &&
        !Call(__input_key_is_ignored, Call(__input_keyboard_key)).Truthy()) {
      Return(true);
      return;
    }
    if (!Member(g, __mouse_allowed).Truthy() || !available()) {
      Return(false);
      return;
    }
    Return(Call(input_mouse_check, -1).Truthy() || Call(mouse_wheel_up).Truthy() || Call(mouse_wheel_down).Truthy());
  } else if (kind == Value(3)) {
    Return(Member(g, __touch_allowed).Truthy() && available() &&
           Call(device_mouse_check_button, Member(g, __pointer_index).Get(), 1).Truthy());
  } else if (kind == Value(2)) {
    bool pressed = false;
    if (Member(g, __gamepad_allowed).Truthy() && Member(g, __any_gamepad_binding_defined).Truthy()) {
      const Value index = Member(source, __gamepad);
      // The connection is tested before the index is used on __gamepads, so a disconnected
      // gamepad's entry is not touched.
      if (Call(input_gamepad_is_connected, index).Truthy() && available())
        pressed = CallOn(Member(g, __gamepads).Get()[index.Int()], __get_any_pressed).Truthy();
    }
    Return(pressed);
  } else {
    Return(false);
  }
}

BW_SCRIPT(input_source_detect_new) {
  const Value g = Call(__input_global);
  const Value gamepads = Member(g, __source_gamepad);
  const int n = Call(array_length, gamepads).Int();
  const bool upward = Member(g, __using_steamworks).Truthy();
  for (int k = 0; k < n; ++k) {
    // The first match wins, so direction decides between gamepads pressed in the same step. With
    // four, the order is 0, 1, 2, 3 under Steamworks and 3, 2, 1, 0 otherwise.
    const Value source = gamepads[upward ? k : n - 1 - k];
    // The second argument defaults to true, so sources that a player already holds are passed
    // over.
    if (Call(input_source_detect_input, source).Truthy()) {
      Return(source);
      return;
    }
  }
  // Tried only after every gamepad, so a gamepad wins over these when both show input. If none of
  // them does either, the function ends without setting a result.
  for (VariableName* field : {&__source_keyboard, &__source_mouse, &__source_touch}) {
    const Value source = Member(g, *field);
    if (Call(input_source_detect_input, source).Truthy()) {
      Return(source);
      return;
    }
  }
}

}  // namespace bw::game::input_source_functions
