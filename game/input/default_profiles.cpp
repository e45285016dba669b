// The start-up steps that turn the game's verb configuration into the library's verb and profile
// tables and give the default player and every player their default bindings, then the verb
// groups.

#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_default_profiles {

using input_records::CallOn;

// Two start-up steps that must run in order: the first collects the verbs from the configured
// profiles, the second accepts only verbs found there when it assigns groups. Both write their
// tables into the global record and create matching entries on the default player and on every
// player. Default bindings are set on the default player alone; the players receive profile, verb
// and group entries before input_system_reset is called. Mistakes in the configuration go to
// __input_error, while gaps such as a missing automatic profile are only traced.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_config_verbs);
BW_FUNCTION(__input_config_verb_groups);
BW_FUNCTION(__input_finalize_default_profiles);
BW_FUNCTION(__input_finalize_verb_groups);
BW_FUNCTION(input_binding_empty);
BW_FUNCTION(input_value_is_binding);
BW_FUNCTION(input_system_reset);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_names_count);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
// typeof is a keyword to some C++ compilers, so the C++ name differs from the script name.
BW_FUNCTION_AS(typeof_fn, "typeof");

BW_VAR(__default_profile_dict);
BW_VAR(__touch_allowed);
BW_VAR(__strict_binding_check);
BW_VAR(__profile_array);
BW_VAR(__profile_dict);
BW_VAR(__default_player);
BW_VAR(__players);
BW_VAR(__basic_verb_dict);
BW_VAR(__basic_verb_array);
BW_VAR(__all_verb_dict);
BW_VAR(__all_verb_array);
BW_VAR(__any_keyboard_binding_defined);
BW_VAR(__any_mouse_binding_defined);
BW_VAR(__any_gamepad_binding_defined);
BW_VAR(__any_touch_binding_defined);
BW_VAR(__cursor_verbs_valid);
BW_VAR(__group_to_verbs_dict);
BW_VAR(__verb_group_array);
BW_VAR(__verb_to_group_dict);

BW_VAR(__profile_ensure);
BW_VAR(__verb_ensure);
BW_VAR(__binding_set);
BW_VAR(__verb_group_ensure);
BW_VAR(__get_source_type);

constexpr const char* kDocumentation = "https://brasswick.game/input/docs";

// Works in two passes over the profiles. The first reads definitions and sets the default player's
// bindings; the second fills in verbs that some profiles lack, which needs the complete verb list
// from the first.
BW_SCRIPT(__input_finalize_default_profiles) {
  const Value g = Call(__input_global);
  const Value config = Call(__input_config_verbs);
  Member(g, __default_profile_dict) = config;
  if (!Call(is_struct, config).Truthy())
    Call(__input_error, "__input_config_verbs() must contain a struct (was ", Call(typeof_fn, config),
         ")\nDocumentation on __input_config_verbs() can be found offline in __input_config_verbs()\nOnline "
         "documentation can be found at ",
         kDocumentation);
  // Counted before the touch profile is added, so that an empty configuration is still reported
  // when touch is allowed.
  if (Call(variable_struct_names_count, config).Int() <= 0)
    Call(__input_error, "__input_config_verbs() must contain at least one profile");
  // The empty profile has to be in place before the names are read below, or the loops would pass
  // it by. It then counts as a profile that lacks every basic verb.
  if (Member(g, __touch_allowed).Truthy() && Call(variable_struct_get, config, "touch").IsUndefined())
    Call(variable_struct_set, config, "touch", NewStruct());

  // Stays on while the tables are built and during input_system_reset, and is switched off as the
  // very last step.
  Member(g, __strict_binding_check) = true;
  const Value profileNames = Call(variable_struct_get_names, config);
  Member(g, __profile_array) = profileNames;
  const Value profileDict = NewStruct();
  Member(g, __profile_dict) = profileDict;
  const Value defaultPlayer = Member(g, __default_player);
  const Value basicDict = Member(g, __basic_verb_dict);
  const Value allDict = Member(g, __all_verb_dict);
  const int profileCount = Call(array_length, profileNames).Int();

  for (int p = 0; p < profileCount; ++p) {
    const Value profile = profileNames[p];
    const Value definition = Call(variable_struct_get, config, profile);
    if (!Call(is_struct, definition).Truthy())
      Call(__input_error, "Profile \"", profile, "\" definition must be a struct (was ", Call(typeof_fn, definition), ")");
    Call(variable_struct_set, profileDict, profile, definition);
    // The default player is built up from the outside in: the profile here, then the verb, then
    // its bindings.
    CallOn(defaultPlayer, __profile_ensure, profile);

    const Value verbs = Call(variable_struct_get_names, definition);
    const int verbCount = Call(array_length, verbs).Int();
    for (int v = 0; v < verbCount; ++v) {
      const Value verb = verbs[v];
      // Guards all four tables, so a verb used by several profiles is listed once, in the order
      // first met. If two profiles both define "jump", the second finds it in the dictionary and
      // pushes nothing.
      if (!Call(variable_struct_exists, basicDict, verb).Truthy()) {
        Call(array_push, Member(g, __basic_verb_array).Get(), verb);
        Call(variable_struct_set, basicDict, verb, true);
        Call(array_push, Member(g, __all_verb_array).Get(), verb);
        Call(variable_struct_set, allDict, verb, true);
      }
      Value alternates = Call(variable_struct_get, definition, verb);
      // A lone binding, or a lone undefined, becomes a list of one. An empty array is left as it
      // is: its verb is still created on the default player, but no binding is set for it.
      if (!Call(is_array, alternates).Truthy()) alternates = Array({alternates});
      const int count = Call(array_length, alternates).Int();
      // A list of exactly the maximum length is accepted.
      if (count > INPUT_MAX_ALTERNATE_BINDINGS)
        Call(__input_error, "Verb \"", verb, "\" for default profile \"", profile, "\" has too many alternate bindings (",
             count, " versus max ", INPUT_MAX_ALTERNATE_BINDINGS,
             ")\nPlease increase INPUT_MAX_ALTERNATE_BINDINGS if you'd like to use more alternate bindings");
      CallOn(defaultPlayer, __verb_ensure, profile, verb);
      for (int k = 0; k < count; ++k) {
        Value binding = alternates[k];
        // An undefined entry fills its slot with an empty binding, so later alternates keep their
        // index: in a list of a key, undefined and a button, the button remains alternate 2. It
        // raises none of the device flags.
        if (binding.IsUndefined()) {
          binding = Call(input_binding_empty);
        } else if (Call(input_value_is_binding, binding).Truthy()) {
          // The flags are raised if any profile uses the device, and this step never lowers them.
          // The input readouts depend on them: with the keyboard or gamepad flag down,
          // Readout::Scan skips those devices.
          const Value kind = CallOn(binding, __get_source_type);
          if (kind == Value(0)) {
            Member(g, __any_keyboard_binding_defined) = true;
          } else if (kind == Value(1)) {
            Member(g, __any_mouse_binding_defined) = true;
          } else if (kind == Value(2)) {
            Member(g, __any_gamepad_binding_defined) = true;
          } else if (kind == Value(3)) {
            Member(g, __any_touch_binding_defined) = true;
          }
        } else {
          Call(__input_error, "Binding for profile \"", profile, "\", verb \"", verb, "\", alternate ", k,
               " is not a binding\nPlease use one of the input_binding_*() functions to create bindings");
        }
        CallOn(defaultPlayer, __binding_set, profile, verb, k, binding);
      }
    }
  }

  const struct {
    const char* role;
    const char* name;
  } automatic[] = {{"keyboard", INPUT_AUTO_PROFILE_FOR_KEYBOARD},
                   {"mouse", INPUT_AUTO_PROFILE_FOR_MOUSE},
                   {"gamepad", INPUT_AUTO_PROFILE_FOR_GAMEPAD},
                   {"mixed", INPUT_AUTO_PROFILE_FOR_MIXED},
                   {"multidevice", INPUT_AUTO_PROFILE_FOR_MULTIDEVICE}};
  // A missing automatic profile is traced and start-up goes on, so a game may leave out the ones
  // it does not use.
  for (const auto& a : automatic)
    if (!Call(variable_struct_exists, profileDict, a.name).Truthy())
      Call(__input_trace, "Warning! Default profile for ", a.role, " \"", a.name,
           "\" has not been defined in __input_config_verbs()");

  // Starts true and falls at the first cursor verb that no profile defines. The loop still runs
  // on, so every missing verb gets its own trace.
  Member(g, __cursor_verbs_valid) = true;
  const struct {
    const char* role;
    const char* name;
  } cursor[] = {{"up", INPUT_CURSOR_VERB_UP},
                {"down", INPUT_CURSOR_VERB_DOWN},
                {"left", INPUT_CURSOR_VERB_LEFT},
                {"right", INPUT_CURSOR_VERB_RIGHT}};
  for (const auto& c : cursor) {
    if (!Call(variable_struct_exists, basicDict, c.name).Truthy()) {
      Call(__input_trace, "Warning! Default cursor ", c.role, " verb \"", c.name, "\" has not been defined for any profile");
      Member(g, __cursor_verbs_valid) = false;
    }
  }

  const Value players = Member(g, __players);
  // Only now is the list of basic verbs complete. If the first profile defines "jump" and the
  // second "jump" and "dash", the first pass never gave "dash" to the first profile; this one
  // finds the gap, traces it and creates the entry.
  for (int p = 0; p < profileCount; ++p) {
    const Value profile = profileNames[p];
    const Value definition = Call(variable_struct_get, config, profile);
    for (int i = 0; i < INPUT_MAX_PLAYERS; ++i) CallOn(players[i], __profile_ensure, profile);
    const Value basic = Member(g, __basic_verb_array);
    const int n = Call(array_length, basic).Int();
    for (int v = 0; v < n; ++v) {
      const Value verb = basic[v];
      if (!Call(variable_struct_exists, definition, verb).Truthy()) {
        Call(__input_trace, "Warning! Default profile \"", profile, "\" does not include a definition for basic verb \"",
             verb, "\"");
        // Creates the entry without setting a binding, and the configuration struct itself is not
        // changed.
        CallOn(defaultPlayer, __verb_ensure, profile, verb);
      }
      // Runs for every verb, whether or not the profile defines it, so all players end up with the
      // same set of verbs in each profile.
      for (int i = 0; i < INPUT_MAX_PLAYERS; ++i) CallOn(players[i], __verb_ensure, profile, verb);
    }
  }

  // Called once every player has all profiles and verbs, and while the strict check is still on.
  Call(input_system_reset);
  Member(g, __strict_binding_check) = false;
}

BW_SCRIPT(__input_finalize_verb_groups) {
  const Value g = Call(__input_global);
  const Value groups = Call(__input_config_verb_groups);
  Member(g, __group_to_verbs_dict) = groups;
  if (!Call(is_struct, groups).Truthy())
    Call(__input_error, "__input_config_verb_groups() must contain a struct (was ", Call(typeof_fn, groups),
         ")\nDocumentation on __input_config_verb_groups() can be found offline in __input_config_verbs()\nOnline "
         "documentation can be found at ",
         kDocumentation);
  const Value names = Call(variable_struct_get_names, groups);
  Member(g, __verb_group_array) = names;
  const Value defaultPlayer = Member(g, __default_player);
  const Value players = Member(g, __players);
  const Value basicDict = Member(g, __basic_verb_dict);
  // Filled in place and not emptied here, so a verb already in it from before counts as grouped.
  const Value verbToGroup = Member(g, __verb_to_group_dict);
  const int n = Call(array_length, names).Int();
  for (int i = 0; i < n; ++i) {
    const Value group = names[i];
    const Value verbs = Call(variable_struct_get, groups, group);
    // The group is created before its verbs are examined, so one whose value is not an array still
    // exists for all players, just without verbs.
    CallOn(defaultPlayer, __verb_group_ensure, group);
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) CallOn(players[p], __verb_group_ensure, group);
    if (!Call(is_array, verbs).Truthy()) continue;
    const int count = Call(array_length, verbs).Int();
    for (int v = 0; v < count; ++v) {
      const Value verb = verbs[v];
      if (!Call(variable_struct_exists, basicDict, verb).Truthy())
        Call(__input_error, "Verb \"", verb, "\" doesn't exist\nPlease check __input_config_verb_groups() matches __input_config_verbs()");
      // A verb belongs to one group at most, and listing it twice within a group is caught as
      // well. If "jump" is in "move" and again in "menu", the second meeting is reported, and the
      // message names "menu", the group being read, not the one that already holds the verb.
      if (Call(variable_struct_exists, verbToGroup, verb).Truthy())
        Call(__input_error, "Verb \"", verb, "\" already has a group (", group, ")");
      Call(variable_struct_set, verbToGroup, verb, group);
    }
  }
}

}  // namespace bw::game::input_default_profiles
