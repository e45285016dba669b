// The public player functions: ghosts, resets, swaps, the players' status, activity and
// connection, copies, the gamepad a player uses and its type override, and re-applying a player's
// trigger effects.

#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"

namespace bw::game::input_player_functions {

using input_player::CheckedPlayer;
using input_records::CallOn;

// Turns player indices into player records and then reads a member, writes one or calls a method
// on the record. Functions that touch a record directly go through CheckedPlayer, mostly by way of
// PlayerArg; disconnecting and the four device tests instead hand the index on to the source
// functions. The shared state is the global __players array, in which a record's position and its
// __index have to agree. Setting a ghost and re-applying trigger effects also accept INPUT_ALL,
// which they handle by calling themselves once per player.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_class_source);
BW_FUNCTION(__input_player_apply_trigger_effects);
BW_FUNCTION(input_player_ghost_get);
BW_FUNCTION(input_player_ghost_set);
BW_FUNCTION(input_player_reset);
BW_FUNCTION(input_player_swap);
BW_FUNCTION(input_players_get_status);
BW_FUNCTION(input_players_using_source);
BW_FUNCTION(input_player_active_get);
BW_FUNCTION(input_player_active_set);
BW_FUNCTION(input_player_connected);
BW_FUNCTION(input_player_connected_count);
BW_FUNCTION(input_player_copy);
BW_FUNCTION(input_player_disconnect);
BW_FUNCTION(input_player_using_gamepad);
BW_FUNCTION(input_player_using_keyboard);
BW_FUNCTION(input_player_using_mouse);
BW_FUNCTION(input_player_using_touch);
BW_FUNCTION(input_player_gamepad_type_override_get);
BW_FUNCTION(input_player_gamepad_type_override_set);
BW_FUNCTION(input_player_get_gamepad);
BW_FUNCTION(input_player_get_gamepad_type);
BW_FUNCTION(input_player_get_invalid_gamepad_bindings);
BW_FUNCTION(input_player_export);
BW_FUNCTION(input_player_import);
BW_FUNCTION(input_source_clear);
BW_FUNCTION(input_source_using);
BW_FUNCTION(input_profile_exists);
BW_FUNCTION(input_value_is_binding);
BW_FUNCTION(input_gamepad_get_type);
BW_FUNCTION(is_instanceof);
BW_FUNCTION(instanceof);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(array_resize);
BW_FUNCTION_AS(typeof_fn, "typeof");

BW_VAR(__players);
BW_VAR(__players_status);
BW_VAR(__index);
BW_VAR(__ghost);
BW_VAR(__active);
BW_VAR(__connected);
BW_VAR(__gamepad_type_override);
BW_VAR(__trigger_effect_paused);
BW_VAR(__trigger_effect_left);
BW_VAR(__trigger_effect_right);
BW_VAR(__source_gamepad);
BW_VAR(__source_keyboard);
BW_VAR(__source_mouse);
BW_VAR(__source_touch);
BW_VAR(__source_mode);
BW_VAR(__use_is_instanceof);
BW_VAR(_using_result);

BW_VAR(__reset);
BW_VAR(__source_contains);
BW_VAR(__source_get_gamepad);
BW_VAR(__get_invalid_gamepad_bindings);
BW_VAR(__trigger_effect_set);
BW_VAR(__gamepad_get);

constexpr int kTriggerLeft = 32775;   // gp_shoulderlb
constexpr int kTriggerRight = 32776;  // gp_shoulderrb

// Fetches the array from the library's global state on each call, so an exchange made by
// input_player_swap is seen by the next function that runs.
static Value Players(ScriptFrame& f) { return f.Member(f.Call(__input_global), __players); }
// An omitted index means player 0. The argument number is passed because some functions take the
// player second, after the value to set.
static Value PlayerArg(ScriptFrame& f, int argument) {
  return CheckedPlayer(f, __input_error, Players(f), f.Arg(argument, 0));
}

BW_SCRIPT(input_player_ghost_get) { Return(Member(PlayerArg(*this, 0), __ghost)); }

BW_SCRIPT(input_player_ghost_set) {
  const Value state = Arg(0), index = Arg(1, 0);
  // Has to come before PlayerArg, which resolves a single player. Each repeated call gets a plain
  // index and so does its own check and its own comparison with the old state.
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(input_player_ghost_set, state, p);
    return;
  }
  const Value player = PlayerArg(*this, 1);
  // Setting the state a player already has does nothing, so a player who is already a ghost does
  // not have the sources cleared again.
  if (Member(player, __ghost).Get() == state) return;
  Member(player, __ghost) = state;
  // Becoming a ghost gives up the player's sources, and the flag is already set when they are
  // cleared. Ceasing to be a ghost leaves the sources to be assigned elsewhere.
  if (state.Truthy()) Call(input_source_clear, index);
}

BW_SCRIPT(input_player_reset) { CallOn(PlayerArg(*this, 0), __reset); }

BW_SCRIPT(input_player_swap) {
  Value players = Players(*this);
  const Value a = Arg(0), b = Arg(1);
  // Both indices are checked before anything is changed, each with its own wording so that the
  // report tells which argument was wrong.
  const Value playerA =
      CheckedPlayer(*this, __input_error, players, a, "Invalid player index A provided (", "Player index A too large (");
  const Value playerB =
      CheckedPlayer(*this, __input_error, players, b, "Invalid player index B provided (", "Player index B too large (");
  // Each record takes the other's number as well as its place. After swapping 0 and 1, the record
  // formerly at 0 has __index 1 and sits at position 1. Changing one without the other would make
  // code that uses __index, such as __profile_get_auto, act for the wrong player.
  Member(playerA, __index) = b;
  Member(playerB, __index) = a;
  // Both records were fetched above, so overwriting the first place loses nothing. Equal indices
  // put the same record back where it was.
  Member(Call(__input_global), __players)[a.Int()] = playerB;
  Member(Call(__input_global), __players)[b.Int()] = playerA;
}

BW_SCRIPT(input_players_get_status) { Return(Member(Call(__input_global), __players_status)); }

// Answers with an array of the connected players that use at least one of the given sources, or,
// when the second argument is true, with the lowest such index. If that search finds nobody, no
// result is set.
BW_SCRIPT(input_players_using_source) {
  const Value g = Call(__input_global);
  const bool returnFirst = Arg(1, false).Truthy();
  // One result array for the whole run: every call refills it.
  const Value statics = StaticsOf(input_players_using_source);
  if (statics.Raw()->obj->FindMapSlot(_using_result.Id()) == nullptr) Member(statics, _using_result) = Array({});
  const Value result = Member(statics, _using_result);
  // Emptied only when a list is wanted, so a first-player search leaves the previous list intact.
  // A caller that needs a list beyond the next listing call must copy it, since the same array is
  // refilled.
  if (!returnFirst) Call(array_resize, result, 0);
  Value sources = Arg(0);
  // A single source is wrapped in an array so that one loop serves both forms of the argument.
  if (!Call(is_array, sources).Truthy()) sources = Array({sources});
  const int n = Call(array_length, sources).Int();
  const Value players = Member(g, __players);
  const Value allGamepads = Member(g, __source_gamepad);
  const bool useIsInstanceof = Member(g, __use_is_instanceof).Truthy();
  for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) {
    const Value player = players[p];
    if (!Member(player, __connected).Truthy()) continue;
    for (int i = 0; i < n; ++i) {
      const Value source = sources[i];
      // An element may itself be the library's whole gamepad array, as when the keyboard source
      // and all gamepads are asked for together. It is recognised by being the very same array,
      // not by its contents, and it skips the instance test because an array is no source record.
      const bool wholeArray = source.Kind() == KIND_ARRAY && source.Raw()->ptr == allGamepads.Raw()->ptr;
      if (!wholeArray) {
        // The flag picks between two tests for the same thing: one compares with the constructor
        // itself, the other with the constructor's name as text.
        const bool isSource = useIsInstanceof ? Call(is_instanceof, source, FunctionValue(__input_class_source)).Truthy()
                                              : Call(instanceof, source) == Value("__input_class_source");
        if (!isSource) Call(__input_error, "Invalid source provided (", source, ")");
      }
      if (CallOn(player, __source_contains, source).Truthy()) {
        if (returnFirst) {
          Return(p);
          return;
        }
        Call(array_push, result, p);
        // One matching source settles the player, so an index appears at most once and the list
        // ascends. If players 0 and 2 match, the list is 0, 2 and the first-player form answers 0.
        break;
      }
    }
  }
  if (!returnFirst) Return(result);
}

BW_SCRIPT(input_player_active_get) { Return(Member(PlayerArg(*this, 0), __active)); }
// The state comes first and the player second, the reverse of what the getter's single argument
// might suggest.
BW_SCRIPT(input_player_active_set) { Member(PlayerArg(*this, 1), __active) = Arg(0); }

BW_SCRIPT(input_player_connected) {
  const Value player = PlayerArg(*this, 0);
  const bool includeGhosts = Arg(1, true).Truthy();
  // Ghosts count unless the second argument is false: a connected ghost gives true by default and
  // false when ghosts are excluded.
  Return(Member(player, __connected).Truthy() && (includeGhosts || !Member(player, __ghost).Truthy()));
}

// Applies the same rule as input_player_connected to every player. With three connected, one of
// them a ghost, it gives 3, or 2 when the argument is false.
BW_SCRIPT(input_player_connected_count) {
  const bool includeGhosts = Arg(0, true).Truthy();
  const Value players = Players(*this);
  int count = 0;
  for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) {
    const Value player = players[p];
    if (Member(player, __connected).Truthy() && (includeGhosts || !Member(player, __ghost).Truthy())) ++count;
  }
  Return(count);
}

BW_SCRIPT(input_player_copy) {
  const Value players = Players(*this);
  // The two checks are made for their reports alone, and the records they answer with are dropped.
  // They run first so that a wrong index is named as source or destination before the export
  // begins.
  CheckedPlayer(*this, __input_error, players, Arg(0), "Invalid source player index provided (",
                "Source player index too large (");
  CheckedPlayer(*this, __input_error, players, Arg(1), "Invalid destination player index provided (",
                "Destination player index too large (");
  Call(input_player_import, Call(input_player_export, Arg(0), false, false), Arg(1));
}

// Disconnecting amounts to taking away the player's sources; no member of the record is written
// here.
BW_SCRIPT(input_player_disconnect) { Call(input_source_clear, Arg(0)); }

BW_SCRIPT(input_player_using_gamepad) {
  // The player index goes on exactly as given, so what an omitted index means is settled by
  // input_source_using. The three functions below work the same way with their own device.
  Return(Call(input_source_using, Member(Call(__input_global), __source_gamepad), Arg(0)));
}
BW_SCRIPT(input_player_using_keyboard) {
  Return(Call(input_source_using, Member(Call(__input_global), __source_keyboard), Arg(0)));
}
BW_SCRIPT(input_player_using_mouse) {
  Return(Call(input_source_using, Member(Call(__input_global), __source_mouse), Arg(0)));
}
BW_SCRIPT(input_player_using_touch) {
  Return(Call(input_source_using, Member(Call(__input_global), __source_touch), Arg(0)));
}

BW_SCRIPT(input_player_gamepad_type_override_get) { Return(Member(PlayerArg(*this, 0), __gamepad_type_override)); }

BW_SCRIPT(input_player_gamepad_type_override_set) {
  const Value type = Arg(0);
  const Value player = PlayerArg(*this, 1);
  // Undefined is accepted without a lookup because it removes the override, the state __reset also
  // restores. Any other value must equal one of the listed names exactly, so "ps5" is known and
  // "PS5" is reported.
  if (!type.IsUndefined()) {
    bool known = false;
    for (const char* name : {"xbox one", "xbox 360", "ps5", "ps4", "psx", "switch", "switch joycon left",
                             "switch joycon right", "gamecube"})
      if (type == Value(name)) known = true;
    if (!known) Call(__input_error, "Gamepad type \"", type, "\" not supported");
  }
  Member(player, __gamepad_type_override) = type;
}

// The gamepad a binding is tied to in the multidevice mode, else undefined.
static Value TiedGamepad(ScriptFrame& f, const Value& binding) {
  // The mode is tested first, so outside multidevice mode the binding argument is ignored and not
  // even checked for being a binding. Undefined can also come from the binding's own
  // __gamepad_get; callers treat both cases alike and turn to the player's gamepad.
  if (f.Member(f.Call(__input_global), __source_mode).Get() != Value(4) || binding.IsUndefined()) return Value();
  if (!f.Call(input_value_is_binding, binding).Truthy())
    f.Call(__input_error, "Parameter is not a binding (typeof=", f.Call(typeof_fn, binding), ")");
  return CallOn(binding, __gamepad_get);
}

BW_SCRIPT(input_player_get_gamepad) {
  const Value player = PlayerArg(*this, 0);
  const Value tied = TiedGamepad(*this, Arg(1));
  Return(tied.IsUndefined() ? CallOn(player, __source_get_gamepad) : tied);
}

BW_SCRIPT(input_player_get_gamepad_type) {
  // Called only for its index check, so that a bad index is reported even when the binding alone
  // decides the gamepad.
  PlayerArg(*this, 0);
  const Value tied = TiedGamepad(*this, Arg(1));
  // The binding is not passed on, since it has already been found to name no gamepad; the inner
  // call then goes straight to the player's source.
  const Value index = tied.IsUndefined() ? Call(input_player_get_gamepad, Arg(0, 0)) : tied;
  Return(Call(input_gamepad_get_type, index));
}

BW_SCRIPT(input_player_get_invalid_gamepad_bindings) {
  const Value index = Arg(0, 0);
  const Value player = PlayerArg(*this, 0);
  const Value name = Arg(1);
  // The name is checked against this player's index before the record's method runs, so an unknown
  // profile is reported in this function's words.
  if (!Call(input_profile_exists, name, index).Truthy())
    Call(__input_error, "Profile name \"", name, "\" doesn't exist");
  Return(CallOn(player, __get_invalid_gamepad_bindings, name));
}

BW_SCRIPT(__input_player_apply_trigger_effects) {
  const Value index = Arg(0);
  if (index == Value(INPUT_ALL)) {
    for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) Call(__input_player_apply_trigger_effects, p);
    return;
  }
  const Value player = PlayerArg(*this, 0);
  // While the player's effects are paused nothing is sent; the left and right effects stay stored
  // on the record for a later call.
  if (Member(player, __trigger_effect_paused).Truthy()) return;
  // Hands the stored effect of each trigger back to the method that sets effects, one call per
  // trigger.
  CallOn(player, __trigger_effect_set, kTriggerLeft, Member(player, __trigger_effect_left).Get(), false);
  CallOn(player, __trigger_effect_set, kTriggerRight, Member(player, __trigger_effect_right).Get(), false);
}

}  // namespace bw::game::input_player_functions
