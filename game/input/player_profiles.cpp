// The input player's profiles: named sets of bindings, the current one, the automatic choice of a
// profile from the player's sources, and putting bindings, profiles or the whole player back to
// the game's defaults (the default player's profiles).

#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_player_profiles {

using input_records::CallOn;
using input_player::SelfValue;

// Manages the named binding sets in a player's __profiles_dict and the name of the current one in
// __profile_name. Many methods pass their name through __profile_get, where undefined stands for
// the current profile, and changes of profile go through __profile_set, which requires the profile
// to exist. The automatic choice looks only at the player's sources and mode and returns a name,
// leaving the switch to its callers. Resetting copies bindings from the default player's profiles,
// slot by slot, and removes profiles the game does not define by default.
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(input_binding_empty);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_remove);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);
BW_FUNCTION(array_create);
BW_FUNCTION(array_set);

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__ghost);
BW_VAR(__source_array);
BW_VAR(__source);
BW_VAR(__profiles_dict);
BW_VAR(__profile_name);
BW_VAR(__basic_verb_array);
BW_VAR(__default_profile_dict);
BW_VAR(__default_player);
BW_VAR(__source_mode);
BW_VAR(__axis_thresholds_dict);
BW_VAR(__gamepad_type_override);
BW_VAR(__vibration_strength);
BW_VAR(__gyro_axis_x);
BW_VAR(__gyro_axis_y);
BW_VAR(__gyro_sensitivity_x);
BW_VAR(__gyro_sensitivity_y);
BW_VAR(__cursor_inverted);

BW_VAR(__profile_create);
BW_VAR(__profile_destroy);
BW_VAR(__profile_exists);
BW_VAR(__profile_get_array);
BW_VAR(__profile_set);
BW_VAR(__profile_get);
BW_VAR(__profile_get_auto);
BW_VAR(__profile_set_auto);
BW_VAR(__profile_ensure);
BW_VAR(__verb_ensure);
BW_VAR(__binding_reset);
BW_VAR(__profile_reset_bindings);
BW_VAR(__reset);
BW_VAR(__duplicate);

// The slot loops here and the scan in player_bindings.cpp both rely on this length, so the two
// constants have to change together.
constexpr int kAlternates = 2;  // INPUT_MAX_ALTERNATE_BINDINGS

// Fills the new profile completely before entering it under its name. An existing name is an error
// here, while __profile_ensure accepts it quietly.
BW_PLAYER_METHOD(__profile_create) {
  const Value name = Arg(0);
  const Value profiles = Self(__profiles_dict);
  if (Call(variable_struct_exists, profiles, name).Truthy())
    Call(__input_error, "Profile \"", name, "\" already exists for player ", Self(__index).Get());
  const Value profile = NewStruct();
  const Value verbs = Member(Self(__global), __basic_verb_array);
  const int n = Call(array_length, verbs).Int();
  for (int i = 0; i < n; ++i) {
    // Every verb needs its own array, and every slot its own empty binding, or an edit to one
    // would show up in the others. Three verbs make three arrays and six calls for an empty
    // binding.
    Value slots = Call(array_create, kAlternates);
    for (int k = 0; k < kAlternates; ++k) slots.Set(k, Call(input_binding_empty));
    Call(variable_struct_set, profile, verbs[i], slots);
  }
  Call(variable_struct_set, profiles, name, profile);
}

BW_PLAYER_METHOD(__profile_destroy) {
  const Value name = Arg(0);
  if (Call(variable_struct_exists, Member(Self(__global), __default_profile_dict), name).Truthy())
    Call(__input_error, "Cannot remove profile \"", name, "\" as it is a default profile");
  // Forgetting the name first keeps __profile_name from pointing at a profile that is about to
  // vanish, and it is also the signal for the new choice below.
  if (Self(__profile_name).Get() == name) Self(__profile_name) = Value();
  Call(variable_struct_remove, Self(__profiles_dict), name);
  if (Self(__profile_name).Get().IsUndefined()) {
    const Value self = SelfValue(*this);
    // Runs after the removal, and also when the player had no current profile to begin with. For a
    // ghost or a player without sources the automatic choice is undefined; __profile_set then only
    // logs a warning, and the player is left without a current profile.
    CallOn(self, __profile_set, CallOn(self, __profile_get_auto));
  }
}

BW_PLAYER_METHOD(__profile_exists) {
  const Value name = Arg(0);
  // Undefined counts as existing because it stands for the current profile, even at a time when
  // none is set.
  Return(name.IsUndefined() || Call(variable_struct_exists, Self(__profiles_dict), name).Truthy());
}

BW_PLAYER_METHOD(__profile_get_array) { Return(Call(variable_struct_get_names, Self(__profiles_dict))); }

BW_PLAYER_METHOD(__profile_set) {
  const Value name = Arg(0);
  // An undefined name leaves the current profile in place and is logged, not raised as an error,
  // since the automatic choice can produce it.
  if (name.IsUndefined()) {
    Call(__input_trace, "Warning! Failed to set profile for player ", Self(__index).Get(), " (was ", name, ")");
    return;
  }
  if (!Call(variable_struct_exists, Self(__profiles_dict), name).Truthy())
    Call(__input_error, "Profile \"", name, "\" doesn't exist for player ", Self(__index).Get());
  // Logged only when the name differs, so setting the same profile repeatedly does not fill the
  // log.
  if (Self(__profile_name).Get() != name)
    Call(__input_trace, "Setting player ", Self(__index).Get(), " profile to \"", name, "\"");
  Self(__profile_name) = name;
}

// Resolves a profile argument for the other methods: undefined becomes the current name, which may
// be undefined too, and a given name must exist. Callers therefore still have to test the answer
// for undefined.
BW_PLAYER_METHOD(__profile_get) {
  const Value name = Arg(0);
  if (name.IsUndefined()) {
    Return(Self(__profile_name));
    return;
  }
  if (!Call(variable_struct_exists, Self(__profiles_dict), name).Truthy())
    Call(__input_error, "Profile \"", name, "\" doesn't exist for player ", Self(__index).Get());
  Return(name);
}

// Gives no result for a ghost or for a player without sources. The name is not checked against the
// player's profiles; that happens in __profile_set.
BW_PLAYER_METHOD(__profile_get_auto) {
  if (Self(__ghost).Truthy()) return;
  // Tested before the sources are counted, so in multidevice mode player 0 gets this answer even
  // with no source at all.
  if (Member(Self(__global), __source_mode).Get() == Value(4) && Self(__index).Get() == Value(0)) {
    Return("multidevice");
    return;
  }
  const Value sources = Self(__source_array);
  const int n = Call(array_length, sources).Int();
  if (n == 0) return;
  // Any two sources give "mixed", including a keyboard and a mouse held as separate sources. Only
  // a single source is judged by its kind.
  if (n >= 2) {
    Return("mixed");
    return;
  }
  const Value kind = Member(sources[0], __source);
  if (kind == Value(0)) {
    Return("keyboard");
  } else if (kind == Value(1)) {
    Return("mouse");
  } else if (kind == Value(3)) {
    Return("touch");
  } else if (kind == Value(2)) {
    Return("gamepad");
  } else {
    Call(__input_error, "Invalid source (", kind, ")");
  }
}

BW_PLAYER_METHOD(__profile_set_auto) {
  const Value self = SelfValue(*this);
  const Value name = CallOn(self, __profile_get_auto);
  // Skipping undefined avoids the warning in __profile_set and keeps the last profile when the
  // player's sources have gone.
  if (!name.IsUndefined()) CallOn(self, __profile_set, name);
}

BW_PLAYER_METHOD(__profile_ensure) {
  const Value name = Arg(0);
  if (name == Value("")) Call(__input_error, "Profile name cannot be an empty string");
  const Value profiles = Self(__profiles_dict);
  if (Call(is_struct, Call(variable_struct_get, profiles, name)).Truthy()) return;
  // The profile is entered before its verbs are added because __verb_ensure receives only the
  // profile's name and has to find it in the player's struct.
  Call(variable_struct_set, profiles, name, NewStruct());
  const Value verbs = Member(Self(__global), __basic_verb_array);
  const int n = Call(array_length, verbs).Int();
  const Value self = SelfValue(*this);
  for (int i = 0; i < n; ++i) CallOn(self, __verb_ensure, name, verbs[i]);
}

// Copies one slot from the default player's profile of the same name into this player's. The name
// is resolved first, so undefined resets a slot of the current profile.
BW_PLAYER_METHOD(__binding_reset) {
  const Value self = SelfValue(*this);
  const Value name = CallOn(self, __profile_get, Arg(0));
  const Value verb = Arg(1), slot = Arg(2);
  if (name.IsUndefined()) {
    Call(__input_trace, "Warning! Cannot reset binding, profile was <undefined>");
    return;
  }
  const Value defaultPlayer = Member(Self(__global), __default_player);
  const Value defaults = Call(variable_struct_get, Member(defaultPlayer, __profiles_dict), name);
  if (!Call(is_struct, defaults).Truthy()) Call(__input_error, "Profile \"", name, "\" doesn't exist as a default profile");
  const Value defaultSlots = Call(variable_struct_get, defaults, verb);
  Value binding;
  // If the default profile has no array for the verb, the binding stays undefined and that is what
  // the slot receives, so readers of slots must be ready for a value that is not a struct.
  if (defaultSlots.Kind() == KIND_ARRAY) binding = defaultSlots[slot.Int()];
  // The player never shares a binding record with the default player.
  if (Call(is_struct, binding).Truthy()) binding = CallOn(binding, __duplicate);
  Value slots = Call(variable_struct_get, Call(variable_struct_get, Self(__profiles_dict), name), verb);
  if (slots.Kind() != KIND_ARRAY) return;  // a verb the profile lacks: nothing to restore into
  Call(array_set, slots, slot, binding);
}

// Resets every alternate of every basic verb, so three verbs mean six calls. The profile argument
// is passed on unresolved and __binding_reset settles it each time.
BW_PLAYER_METHOD(__profile_reset_bindings) {
  const Value verbs = Member(Self(__global), __basic_verb_array);
  const int n = Call(array_length, verbs).Int();
  const Value self = SelfValue(*this);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < kAlternates; ++k) CallOn(self, __binding_reset, Arg(0), verbs[i], k);
}

BW_PLAYER_METHOD(__reset) {
  const Value self = SelfValue(*this);
  // The names are collected into an array beforehand, so the loop is not disturbed when
  // __profile_destroy removes entries from the struct.
  const Value names = Call(variable_struct_get_names, Self(__profiles_dict));
  const Value defaults = Member(Self(__global), __default_profile_dict);
  const int n = Call(array_length, names).Int();
  for (int i = 0; i < n; ++i) {
    const Value name = names[i];
    if (Call(variable_struct_exists, defaults, name).Truthy()) {
      // Profiles the game defines are refilled in place and the others are destroyed. Destroying
      // the current one makes __profile_destroy pick another, so a reset can change which profile
      // is in use.
      CallOn(self, __profile_reset_bindings, name);
    } else {
      CallOn(self, __profile_destroy, name);
    }
  }
  // A new struct drops every stored threshold at once. An entry obtained earlier from
  // __axis_threshold_get no longer belongs to the player, and changing it has no further effect.
  Self(__axis_thresholds_dict) = NewStruct();
  // From here on plain settings return to fixed starting values, not to values read from the
  // default player. The player's index, ghost flag and sources are not assigned here.
  Self(__gamepad_type_override) = Value();
  Self(__vibration_strength) = 1.0;
  Self(__gyro_axis_x) = int64_t{1};
  Self(__gyro_axis_y) = int64_t{0};
  Self(__gyro_sensitivity_x) = 2.0;
  Self(__gyro_sensitivity_y) = -2.0;
  Self(__cursor_inverted) = false;
}

}  // namespace bw::game::input_player_profiles
