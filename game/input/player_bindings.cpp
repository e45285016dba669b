// The input player's binding slots (read with a fallback profile, set with the device-profile
// checks, removed), its per-axis thresholds, and the list of bindings its gamepads cannot produce.

#include <string_view>

#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_player_bindings {

using input_records::CallOn;
using input_player::SelfValue;

// Edits and reads the nested data behind a player's controls: a profile name leads to a struct, a
// verb name in it to an array, and an alternate index to one binding. The binding methods turn
// their first argument into a profile name through __profile_get, so undefined there stands for
// the player's current profile, and an undefined answer means the player has none. Writes change
// the arrays in place, after BindingRefusal has matched the binding's device kind against the
// profile. The thresholds live in a separate struct keyed by axis, which is filled as axes are
// first asked for.
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_class_player);
BW_FUNCTION(__input_axis_is_directional);
BW_FUNCTION(input_binding_empty);
BW_FUNCTION(input_binding_get_name);
BW_FUNCTION(input_gamepad_constant_get_name);
BW_FUNCTION(input_gamepad_get_map);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);
BW_FUNCTION(array_set);
BW_FUNCTION(array_push);
BW_FUNCTION(ord);

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__profiles_dict);
BW_VAR(__source_array);
BW_VAR(__gamepad);
BW_VAR(__value);
BW_VAR(__axis_thresholds_dict);
BW_VAR(__mini);
BW_VAR(__maxi);
BW_VAR(__basic_verb_array);
BW_VAR(__keyboard_allowed);
BW_VAR(__mouse_allowed);
BW_VAR(__gamepad_allowed);
BW_VAR(__touch_allowed);
BW_VAR(__any_keyboard_binding_defined);
BW_VAR(__any_mouse_binding_defined);
BW_VAR(__any_gamepad_binding_defined);
BW_VAR(__on_desktop);
BW_VAR(__on_mobile);
BW_VAR(__on_steam_deck);
BW_VAR(__strict_binding_check);
BW_VAR(_empty_binding);
BW_VAR(verb);
BW_VAR(alternate);
BW_VAR_AS(bw_member, "bw");

BW_VAR(__binding_get);
BW_VAR(__binding_set);
BW_VAR(__binding_remove);
BW_VAR(__axis_threshold_set);
BW_VAR(__axis_threshold_get);
BW_VAR(__get_invalid_gamepad_bindings);
BW_VAR(__profile_get);
BW_VAR(__get_source_type);

// Must agree with the constant of the same name in player_profiles.cpp, which sets the length of
// the slot arrays __profile_create builds. With 3 here and 2 there, the scan in
// __get_invalid_gamepad_bindings would reach for index 2 of a two-slot array.
constexpr int kAlternates = 2;  // INPUT_MAX_ALTERNATE_BINDINGS

// Takes the profile name, verb, alternate index and a flag that permits the fallback. The fallback
// is tried only when no profile was named and the player has no current one; a named profile is
// used as it stands.
BW_PLAYER_METHOD(__binding_get) {
  // One empty binding answers every lookup that finds no profile, for every player.
  const Value statics = StaticsOf(__input_class_player);
  // Tests whether the static exists rather than its value, so the empty binding is built on the
  // first call alone. Callers share that record: a change made to it would show in later lookups
  // that come up empty.
  if (statics.Raw()->obj->FindMapSlot(_empty_binding.Id()) == nullptr) Member(statics, _empty_binding) = Call(input_binding_empty);
  const Value empty = Member(statics, _empty_binding);

  Value name = CallOn(SelfValue(*this), __profile_get, Arg(0));
  if (name.IsUndefined()) {
    if (Arg(3) != Value(true)) {
      Return(empty);
      return;
    }
    const Value g = Self(__global);
    // A device is a candidate only when the game allows it and some binding was defined for it;
    // touch needs just the permission.
    const bool keyboard = Member(g, __keyboard_allowed).Truthy() && Member(g, __any_keyboard_binding_defined).Truthy();
    const bool mouse = Member(g, __mouse_allowed).Truthy() && Member(g, __any_mouse_binding_defined).Truthy();
    const bool gamepad = Member(g, __gamepad_allowed).Truthy() && Member(g, __any_gamepad_binding_defined).Truthy();
    const bool touch = Member(g, __touch_allowed).Truthy();
    // The order of the tests decides. With keyboard and gamepad both usable on desktop the answer
    // is "keyboard", but with the Steam Deck flag also set this branch is passed over and the
    // gamepad branch can win. A usable mouse alone also gives "keyboard".
    if (Member(g, __on_desktop).Truthy() && (keyboard || mouse) && !(Member(g, __on_steam_deck).Truthy() && gamepad)) {
      name = "keyboard";  // keyboard and mouse are assigned together
    } else if (Member(g, __on_mobile).Truthy() && touch) {
      name = "touch";
    } else if (gamepad) {
      name = "gamepad";
    } else {
      Return(empty);
      return;
    }
  }
  const Value profile = Call(variable_struct_get, Self(__profiles_dict), name);
  // A fallback profile the player lacks has no binding to give.
  if (!Call(is_struct, profile).Truthy()) {
    Return(empty);
    return;
  }
  // A verb without an array in the profile ends the method with no result set, whereas a missing
  // profile gives the shared empty binding.
  const Value slots = Call(variable_struct_get, profile, Arg(1));
  if (slots.Kind() != KIND_ARRAY) return;
  Return(slots[Arg(2).Int()]);
}

}  // namespace bw::game::input_player_bindings

namespace bw::game::input_player {

// Only words the refusal; __binding_set decides whether it becomes an error or a warning. The
// source kinds are 0 for keyboard, 1 for mouse, 2 for gamepad and 3 for touch, the same numbers
// __profile_get_auto reads from a source.
Value BindingRefusal(RoutineFrame& f, const Value& binding, const Value& profile, const Value& verb) {
  using namespace input_player_bindings;
  const char* p = profile.Text();
  // A string_view must not be built from a null pointer, so a profile value without text is
  // replaced before the comparisons.
  const std::string_view profileText = p != nullptr ? p : "";
  if (profileText != "keyboard" && profileText != "mouse" && profileText != "touch" && profileText != "gamepad")
    return Value();
  const Value kind = CallOn(binding, __get_source_type);
  const Value name = f.Call(input_binding_get_name, binding);
  // Keyboard and mouse profiles accept each other's bindings. A key binding (kind 0) therefore
  // passes for "mouse" and is refused for "touch" and "gamepad"; a mouse binding (kind 1) follows
  // the same rule below.
  if (kind == Value(0) && profileText != "keyboard" && profileText != "mouse") {
    // A key code that is a gamepad constant was meant as a gamepad input.
    const Value constant = f.Call(input_gamepad_constant_get_name, f.Call(ord, name));
    // "unknown" is the lookup's answer for a code that matches no gamepad constant; such a key
    // gets the ordinary keyboard message instead.
    if (constant != Value("unknown"))
      return Value("Gamepad constant value ") + constant + " cannot be used as keyboard binding for verb " + verb +
             " in profile " + profile;
    return Value("Keyboard binding \"") + name + "\" not supported for profile \"" + profile + "\"";
  }
  if (kind == Value(1) && profileText != "mouse" && profileText != "keyboard")
    return Value("Mouse binding \"") + name + "\" not supported for profile \"" + profile + "\"";
  if (kind == Value(3) && profileText != "touch")
    return Value("Touchscreen binding \"") + name + "\" not supported for profile \"" + profile + "\"";
  if (kind == Value(2) && profileText != "gamepad")
    return Value("Gamepad binding \"") + name + "\" not supported for profile \"" + profile + "\"";
  return Value();
}

}  // namespace bw::game::input_player

namespace bw::game::input_player_bindings {

// Takes the profile name, verb, alternate index and binding. The refusal check comes before the
// slot lookup, so a binding that does not fit leaves the profile as it was.
BW_PLAYER_METHOD(__binding_set) {
  const Value profile = CallOn(SelfValue(*this), __profile_get, Arg(0));
  const Value verbName = Arg(1), slot = Arg(2), binding = Arg(3);
  if (profile.IsUndefined()) {
    Call(__input_trace, "Warning! Cannot set binding, profile was <undefined>");
    return;
  }
  const Value refusal = input_player::BindingRefusal(*this, binding, profile, verbName);
  if (!refusal.IsUndefined()) {
    // The strict flag changes only how loudly a refusal is reported. In both cases the method
    // returns without writing.
    if (Member(Self(__global), __strict_binding_check).Truthy()) {
      Call(__input_error, refusal);
    } else {
      Call(__input_trace, "Warning! ", refusal);
    }
    return;
  }
  const Value slots = Call(variable_struct_get, Call(variable_struct_get, Self(__profiles_dict), profile), verbName);
  if (slots.Kind() != KIND_ARRAY) return;  // a verb the profile lacks has no slot to write
  // Writes into the array the profile already holds, so nothing has to be stored back. The binding
  // goes in as passed, without the __duplicate step __binding_reset uses, so a caller that keeps
  // the record still holds the one in the slot.
  Call(array_set, slots, slot, binding);
  Call(__input_trace, "Binding for profile \"", profile, "\" verb \"", verbName, "\" alternate ", slot, " set to \"",
       Call(input_binding_get_name, binding), "\"");
}

BW_PLAYER_METHOD(__binding_remove) {
  const Value profile = CallOn(SelfValue(*this), __profile_get, Arg(0));
  if (profile.IsUndefined()) {
    Call(__input_trace, "Warning! Cannot remove binding, profile was <undefined>");
    return;
  }
  const Value slots = Call(variable_struct_get, Call(variable_struct_get, Self(__profiles_dict), profile), Arg(1));
  if (slots.Kind() != KIND_ARRAY) return;
  // Removing overwrites the slot with a newly requested empty binding and does not shorten the
  // array. After removing alternate 0, alternate 1 is still found at index 1.
  Call(array_set, slots, Arg(2), Call(input_binding_empty));
}

// Changes the axis's existing entry where there is one, so code holding an entry from an earlier
// call sees the new limits. The entry is returned, which lets __axis_threshold_get pass it
// straight on.
BW_PLAYER_METHOD(__axis_threshold_set) {
  const Value thresholds = Self(__axis_thresholds_dict);
  Value entry = Call(variable_struct_get, thresholds, Arg(0));
  if (!Call(is_struct, entry).Truthy()) {
    entry = NewStruct();
    Call(variable_struct_set, thresholds, Arg(0), entry);
  }
  Member(entry, __mini) = Arg(1);
  Member(entry, __maxi) = Arg(2);
  Return(entry);
}

// Reading an unknown axis also stores it: the defaults go through __axis_threshold_set, and the
// next read finds that entry. __reset swaps in a new struct, after which the defaults are created
// again on demand.
BW_PLAYER_METHOD(__axis_threshold_get) {
  const Value axis = Arg(0);
  const Value entry = Call(variable_struct_get, Self(__axis_thresholds_dict), axis);
  if (Call(is_struct, entry).Truthy()) {
    Return(entry);
    return;
  }
  const bool directional = Call(__input_axis_is_directional, axis).Truthy();
  // A directional axis starts with the range 0.3 to 0.95, any other axis with 0.02 to 1.0.
  Return(CallOn(SelfValue(*this), __axis_threshold_set, axis, directional ? 0.3 : 0.02, directional ? 0.95 : 1.0));
}

// Compares each bound value with the mapping of each of the player's sources in turn. The result
// is ordered by source, then verb, then alternate, and a value missing from two sources' maps is
// listed twice. With no profile or no sources it is an empty array, not undefined.
BW_PLAYER_METHOD(__get_invalid_gamepad_bindings) {
  const Value result = Array({});
  const Value profileName = CallOn(SelfValue(*this), __profile_get, Arg(0));
  if (profileName.IsUndefined()) {
    Call(__input_trace, "Warning! Cannot get invalid bindings, profile was <undefined>");
    Return(result);
    return;
  }
  const Value verbs = Member(Self(__global), __basic_verb_array);
  const int verbCount = Call(array_length, verbs).Int();
  const Value sources = Self(__source_array);
  const int sourceCount = Call(array_length, sources).Int();
  for (int s = 0; s < sourceCount; ++s) {
    const Value profile = Call(variable_struct_get, Self(__profiles_dict), profileName);
    if (!Call(is_struct, profile).Truthy()) continue;
    const Value map = Call(input_gamepad_get_map, Member(sources[s], __gamepad));
    const int mapCount = Call(array_length, map).Int();
    for (int v = 0; v < verbCount; ++v) {
      const Value slots = Call(variable_struct_get, profile, verbs[v]);
      for (int k = 0; k < kAlternates; ++k) {
        const Value binding = slots[k];
        // A slot can hold something other than a binding: __binding_reset writes undefined when
        // the default profile has no array for the verb. Such slots are passed over.
        if (!Call(is_struct, binding).Truthy()) continue;
        const Value value = Member(binding, __value);
        bool found = false;
        // The search stops at the first match, so one appearance in the map is enough to keep the
        // binding off the list.
        for (int m = 0; m < mapCount && !found; ++m) found = map[m] == value;
        if (found) continue;
        const Value entry = NewStruct();
        Member(entry, verb) = verbs[v];
        Member(entry, alternate) = k;
        Member(entry, bw_member) = value;
        Call(array_push, result, entry);
      }
    }
  }
  Return(result);
}

}  // namespace bw::game::input_player_bindings
