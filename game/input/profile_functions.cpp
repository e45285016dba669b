// The public profile and player-data functions: each checks the player index, picks the player
// and forwards to the player's method. The verify functions try an import and put the player back
// as it was whatever the trial did.

#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_profile_functions {

using input_player::CheckedPlayer;
using input_records::CallOn;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(string);
BW_FUNCTION(input_profile_create);
BW_FUNCTION(input_profile_destroy);
BW_FUNCTION(input_profile_exists);
BW_FUNCTION(input_profile_get);
BW_FUNCTION(input_profile_get_array);
BW_FUNCTION(input_profile_set);
BW_FUNCTION(input_profile_auto);
BW_FUNCTION(input_profile_reset_bindings);
BW_FUNCTION(input_profile_export);
BW_FUNCTION(input_profile_import);
BW_FUNCTION(input_profile_verify);
BW_FUNCTION(input_profile_copy);
BW_FUNCTION(input_player_export);
BW_FUNCTION(input_player_import);
BW_FUNCTION(input_player_verify);

BW_VAR(__players);
BW_VAR(__default_player);

BW_VAR(__profile_create);
BW_VAR(__profile_destroy);
BW_VAR(__profile_exists);
BW_VAR(__profile_get);
BW_VAR(__profile_get_array);
BW_VAR(__profile_set);
BW_VAR(__profile_set_auto);
BW_VAR(__profile_reset_bindings);
BW_VAR(__profile_export);
BW_VAR(__profile_import);
BW_VAR(__export);
BW_VAR(__import);

// The player at the index argument (0 when it is missing), after the player-index check.
static Value PlayerArg(ScriptFrame& f, int argument) {
  return CheckedPlayer(f, __input_error, f.Member(f.Call(__input_global), __players), f.Arg(argument, 0));
}

BW_SCRIPT(input_profile_create) { Return(CallOn(PlayerArg(*this, 1), __profile_create, Arg(0))); }
BW_SCRIPT(input_profile_destroy) { Return(CallOn(PlayerArg(*this, 1), __profile_destroy, Arg(0))); }
BW_SCRIPT(input_profile_get) { Return(CallOn(PlayerArg(*this, 0), __profile_get)); }
BW_SCRIPT(input_profile_get_array) { Return(CallOn(PlayerArg(*this, 0), __profile_get_array)); }
BW_SCRIPT(input_profile_set) { Return(CallOn(PlayerArg(*this, 1), __profile_set, Arg(0))); }
BW_SCRIPT(input_profile_auto) { Return(CallOn(PlayerArg(*this, 0), __profile_set_auto)); }
BW_SCRIPT(input_profile_reset_bindings) {
  Return(CallOn(PlayerArg(*this, 1), __profile_reset_bindings, Arg(0)));
}

BW_SCRIPT(input_profile_exists) {
  // "default" asks the default player, whose profiles are the game's default profiles.
  if (Arg(1) == Value("default")) {
    Return(CallOn(Member(Call(__input_global), __default_player), __profile_exists, Arg(0)));
    return;
  }
  Return(CallOn(PlayerArg(*this, 1), __profile_exists, Arg(0)));
}

// Left out, the last two arguments are true and false. The verify functions and input_profile_copy
// pass false for the first of them and hand the result straight to an import.
BW_SCRIPT(input_profile_export) {
  const Value player = PlayerArg(*this, 1);
  Return(CallOn(player, __profile_export, Arg(0), Arg(2, true), Arg(3, false)));
}

BW_SCRIPT(input_profile_import) { CallOn(PlayerArg(*this, 2), __profile_import, Arg(0), Arg(1)); }

// Runs the trial import; a raised error is traced after `what` and makes the answer false.
template <typename Trial>
static bool Tried(ScriptFrame& f, const char* what, Trial trial) {
  try {
    trial();
    return true;
  } catch (const VxBWSException& e) {
    f.Call(__input_trace, what, f.Call(string, Value(e.Value())));
    return false;
  }
}

// Tests the data by really importing it into the live player, so the profile is exported first and
// put back afterwards. The export runs outside Tried, so an error there goes to the caller before
// the trial has touched anything.
BW_SCRIPT(input_profile_verify) {
  const Value data = Arg(0), name = Arg(1), index = Arg(2, 0);
  const Value player = PlayerArg(*this, 2);
  const Value snapshot = Call(input_profile_export, name, index, false);
  const bool ok = Tried(*this, "input_profile_verify() failed with the following error: ",
                        [&] { CallOn(player, __profile_import, data, name); });
  // Runs after a success as well as a failure, because a successful trial has also changed the
  // profile. Skipping it when ok is true would turn the check into an import.
  Call(input_profile_import, snapshot, name, index);
  Return(ok);
}

// Takes the source player and profile, then the destination player and profile. Both indexes are
// checked up front with their own messages, so a bad destination is reported before anything is
// exported.
BW_SCRIPT(input_profile_copy) {
  const Value players = Member(Call(__input_global), __players);
  CheckedPlayer(*this, __input_error, players, Arg(0), "Invalid source player index provided (",
                "Source player index too large (");
  CheckedPlayer(*this, __input_error, players, Arg(2), "Invalid destination player index provided (",
                "Destination player index too large (");
  // The export takes the profile name before the player index, the reverse of this function's own
  // order, hence Arg(1) before Arg(0). The import below likewise takes Arg(3) before Arg(2).
  const Value data = Call(input_profile_export, Arg(1), Arg(0), false, false);
  Call(input_profile_import, data, Arg(3), Arg(2));
}

BW_SCRIPT(input_player_export) {
  Return(CallOn(PlayerArg(*this, 0), __export, Arg(1, true), Arg(2, false)));
}

BW_SCRIPT(input_player_import) { CallOn(PlayerArg(*this, 1), __import, Arg(0)); }

// Works like input_profile_verify, but on the player's whole exported data instead of one profile,
// so the snapshot and the restore go through the player functions.
BW_SCRIPT(input_player_verify) {
  const Value data = Arg(0), index = Arg(1, 0);
  const Value player = PlayerArg(*this, 1);
  // Must come before the trial, since afterwards the player may already hold the new data.
  const Value snapshot = Call(input_player_export, index, false);
  const bool ok = Tried(*this, "input_player_verify() failed with the following error: ",
                        [&] { CallOn(player, __import, data); });
  Call(input_player_import, snapshot, index);
  Return(ok);
}

}  // namespace bw::game::input_profile_functions
