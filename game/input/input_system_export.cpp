// Saving, restoring, testing and resetting the input system's adjustable state: the
// accessibility settings, the mouse capture and every player's settings.
//
// An import checks the shape of everything it reads before it changes anything, and a player
// whose own import fails is put back as it was: the data comes back from a user file, and a
// damaged file must not leave the players half reset.

#include "game/core/routine.h"
#include "game/input/record_call.h"
#include "game/input/input_config.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::input_system_export {

BW_VAR(__toggle_momentary_state);
BW_VAR(__toggle_momentary_dict);
BW_VAR(__cooldown_state);
BW_VAR(__cooldown_dict);
BW_VAR(__mouse_capture);
BW_VAR(__mouse_capture_sensitivity);
BW_VAR(__players);
BW_VAR(__accessibility);
BW_VAR(__momentary_state);
BW_VAR(__momentary_verbs);
BW_VAR(__cooldown_verbs);
BW_VAR(__mouse);
BW_VAR(__capture);
BW_VAR(__sensitivity);
BW_VAR(accessibility);
BW_VAR(momentary_state);
BW_VAR(momentary_verbs);
BW_VAR(cooldown_state);
BW_VAR(cooldown_verbs);
BW_VAR(mouse);
BW_VAR(capture);
BW_VAR(sensitivity);
BW_VAR(players);
BW_VAR(__export);
BW_VAR(__import);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_snap_to_json);
BW_FUNCTION(input_system_export);
BW_FUNCTION(input_system_import);
BW_FUNCTION(input_system_reset);
BW_FUNCTION(input_player_reset);
BW_FUNCTION(input_mouse_capture_set);
BW_FUNCTION(json_parse);
BW_FUNCTION(json_stringify);
BW_FUNCTION(array_create);
BW_FUNCTION(array_length);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(is_string);
BW_FUNCTION(typeof);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_get);

namespace {

// A member that may be missing from what the user file held: undefined when it is.
Value Get(RoutineFrame& f, const Value& s, VariableName& name) { return f.Call(variable_struct_get, s, name.Name()); }

// Tests the member's value with the given type function. A missing member reads as undefined,
// which is neither a struct nor an array, so one call covers both absence and a wrong type.
bool Has(RoutineFrame& f, const Value& s, VariableName& name, FunctionName& test) {
  return f.Call(test, Get(f, s, name)).Truthy();
}

}  // namespace

// Gathers the state into a new struct and returns it as that struct, as indented text with sorted
// names, or as compact text. The second argument matters only when text is asked for. The struct
// form is what import and verify keep as their backup, so a restore does not pass through text.
BW_SCRIPT(input_system_export) {
  const bool asString = Arg(0, true).Truthy();
  const bool pretty = Arg(1, false).Truthy();
  const Value g = Call(__input_global);

  const Value playersArray = Call(array_create, INPUT_MAX_PLAYERS, Value());
  const Value access = NewStruct();
  Member(access, __momentary_state) = Member(g, __toggle_momentary_state);
  // The dictionaries serve as sets of verb names, so only their keys are saved; import rebuilds
  // them with true as each value.
  Member(access, __momentary_verbs) = Call(variable_struct_get_names, Member(g, __toggle_momentary_dict));
  Member(access, __cooldown_state) = Member(g, __cooldown_state);
  Member(access, __cooldown_verbs) = Call(variable_struct_get_names, Member(g, __cooldown_dict));
  const Value mouseSettings = NewStruct();
  Member(mouseSettings, __capture) = Member(g, __mouse_capture);
  Member(mouseSettings, __sensitivity) = Member(g, __mouse_capture_sensitivity);
  const Value root = NewStruct();
  Member(root, __accessibility) = access;
  Member(root, __mouse) = mouseSettings;
  Member(root, __players) = playersArray;
  for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) {
    const Value player = Member(g, __players)[p];
    // Each player exports its own part, and its place in the array is its player number, which
    // import relies on.
    Member(root, __players)[p] = input_records::CallOn(player, __export);
  }

  if (!asString) {
    Return(root);
  } else if (pretty) {
    Return(Call(__input_snap_to_json, root, true, true));
  } else {
    Return(Call(json_stringify, root));
  }
}

BW_SCRIPT(input_system_import) {
  const Value data = Arg(0);
  const Value g = Call(__input_global);
  // Text is parsed while a struct is taken as it is. This happens before the backup and the reset,
  // so an error raised in parsing leaves the current state alone.
  const Value root = Call(is_string, data).Truthy() ? Call(json_parse, data) : data;
  if (!Call(is_struct, root).Truthy()) {
    Call(__input_error, "Input must be valid JSON (typeof=", Call(typeof, data), ")");
    return;
  }

  // The older form's keys become the current ones, as they always have; then every part is
  // checked before the first change.
  if (!Has(*this, root, __accessibility, is_struct) && Has(*this, root, accessibility, is_struct)) {
    const Value old = Member(root, accessibility);
    // Both keys now refer to one struct, so the members filled in below are seen through the new
    // key as well. If the caller passed a struct rather than text, it is that struct that gains
    // the new keys.
    Member(root, __accessibility) = old;
    Member(old, __momentary_state) = Get(*this, old, momentary_state);
    // A member the old form lacks becomes undefined here and is then refused by the array check
    // further down.
    Member(old, __momentary_verbs) = Get(*this, old, momentary_verbs);
    Member(old, __cooldown_state) = Get(*this, old, cooldown_state);
    Member(old, __cooldown_verbs) = Get(*this, old, cooldown_verbs);
  }
  if (!Has(*this, root, __mouse, is_struct) && Has(*this, root, mouse, is_struct)) {
    const Value old = Member(root, mouse);
    Member(root, __mouse) = old;
    Member(old, __capture) = Get(*this, old, capture);
    Member(old, __sensitivity) = Get(*this, old, sensitivity);
  }
  if (!Has(*this, root, __players, is_array) && Has(*this, root, players, is_array))
    Member(root, __players) = Member(root, players);

  if (!Has(*this, root, __accessibility, is_struct)) {
    Call(__input_error, "Accessibility settings are corrupted");
    return;
  }
  const Value access = Member(root, __accessibility);
  if (!Has(*this, access, __momentary_verbs, is_array)) {
    Call(__input_error, "Momentary toggle verbs are corrupted");
    return;
  }
  if (!Has(*this, access, __cooldown_verbs, is_array)) {
    Call(__input_error, "Cooldown verbs are corrupted");
    return;
  }
  if (!Has(*this, root, __mouse, is_struct)) {
    Call(__input_error, "Mouse settings are corrupted");
    return;
  }
  if (!Has(*this, root, __players, is_array)) {
    Call(__input_error, "Player settings are corrupted");
    return;
  }
  const Value found = Call(array_length, Member(root, __players));
  const Value expected = Call(array_length, Member(g, __players));
  // The counts must match exactly, which lets the player loop below use one index for both arrays.
  // Data saved with four players is refused by a game set up for two.
  if (found != expected) {
    Call(__input_error, "Player settings length mismatch\nFound ", found, " players in JSON but we are expecting ",
         expected, " players");
    return;
  }

  // A player's own import may still refuse what it reads: put everything back before the error
  // goes on.
  const Value backup = Call(input_system_export, false);
  try {
    Call(input_system_reset);
    Member(g, __toggle_momentary_state) = Get(*this, access, __momentary_state);
    // Starting from an empty struct drops the verbs that were on before the import; adding the
    // names to the old one would merge the two sets. A name listed twice simply sets the same key
    // again.
    Member(g, __toggle_momentary_dict) = NewStruct();
    const Value momentary = Member(access, __momentary_verbs);
    for (int i = 0, n = Call(array_length, momentary).Int(); i < n; ++i)
      Call(variable_struct_set, Member(g, __toggle_momentary_dict), momentary[i], true);
    Member(g, __cooldown_state) = Get(*this, access, __cooldown_state);
    Member(g, __cooldown_dict) = NewStruct();
    const Value cooldown = Member(access, __cooldown_verbs);
    for (int i = 0, n = Call(array_length, cooldown).Int(); i < n; ++i)
      Call(variable_struct_set, Member(g, __cooldown_dict), cooldown[i], true);
    const Value mouseSettings = Member(root, __mouse);
    Call(input_mouse_capture_set, Get(*this, mouseSettings, __capture), Get(*this, mouseSettings, __sensitivity));
    const Value playerData = Member(root, __players);
    for (int p = 0, n = expected.Int(); p < n; ++p)
      input_records::CallOn(Member(g, __players)[p], __import, playerData[p]);
  } catch (const VxBWSException&) {
    // Restores through this same function: the backup is in the current form and has the right
    // number of players, so it goes through the same checks and steps. The bare throw then passes
    // the original error on to the caller.
    Call(input_system_import, backup);
    throw;
  }
}

// Tests data by really importing it and then putting the earlier state back. While it runs the
// live settings are replaced, and the players are reset and loaded twice, once from the data and
// once from the backup.
BW_SCRIPT(input_system_verify) {
  const bool returnError = Arg(1, false).Truthy();
  const Value backup = Call(input_system_export, false);
  // Stays undefined unless the import throws, and so serves as the success mark at the end.
  Value error;
  try {
    Call(input_system_import, Arg(0));
  } catch (const VxBWSException& e) {
    error = Value(e.Value());
    Call(__input_trace, "input_system_verify() failed with the following error: ", error);
  }
  // Runs after success and failure alike, because a successful trial import has changed the live
  // state too. It must stay after the catch block for that reason.
  Call(input_system_import, backup);
  // The two forms have opposite senses: with the second argument set, undefined means the data was
  // accepted and anything else is the error; without it, true means accepted.
  if (returnError) {
    Return(error);
  } else {
    Return(error.IsUndefined());
  }
}

// Resets every player slot from 0 to INPUT_MAX_PLAYERS - 1. The import calls this before it writes
// the accessibility and mouse settings, so the imported values are the ones that remain.
BW_SCRIPT(input_system_reset) {
  for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_player_reset, p);
}

}  // namespace bw::game::input_system_export
