// Reading and writing a player's binding slots (player, profile, basic verb, alternate): get, set
// (which consumes every verb of the player, so no verb reads until its input is let go and
// pressed again), remove, swap, and the slots that hold a given physical input.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_index_check.h"
#include "game/input/record_call.h"

namespace bw::game::input_binding_slots {

using input_records::CallOn;
using input_records::BasicVerbValid;
using input_records::PlayerIndexValid;

BW_VAR(__players);
BW_VAR(__default_player);
BW_VAR(__basic_verb_array);
BW_VAR(__binding_get);
BW_VAR(__binding_set);
BW_VAR(__binding_remove);
BW_VAR(__profile_get);
BW_VAR(__duplicate);
BW_VAR(__label);
BW_VAR(__verb);
BW_VAR(__alternate);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(input_profile_exists);
BW_FUNCTION(input_value_is_binding);
BW_FUNCTION(input_verb_consume);
BW_FUNCTION(input_binding_get);
BW_FUNCTION(input_binding_set);
BW_FUNCTION(input_binding_remove);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_string);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_push);
BW_FUNCTION(array_length);

constexpr int kAll = -3;

bool AlternateValid(RoutineFrame& f, const Value& alternate) {
  if (alternate < Value(0)) {
    f.Call(__input_error, "Invalid \"alternate\" argument (", alternate, ")");
    return false;
  }
  if (alternate >= Value(INPUT_MAX_ALTERNATE_BINDINGS)) {
    f.Call(__input_error, "\"alternate\" argument too large (", alternate, " must be less than ",
           INPUT_MAX_ALTERNATE_BINDINGS,
           ")\nIncrease INPUT_MAX_ALTERNATE_BINDINGS for more alternate binding slots");
    return false;
  }
  return true;
}

bool ProfileValid(RoutineFrame& f, const Value& profile, const Value& index) {
  if (f.Call(input_profile_exists, profile, index).Truthy()) return true;
  f.Call(__input_error, "Profile name \"", profile, "\" doesn't exist");
  return false;
}

Value PlayerAt(const Value& global, const Value& index) {
  return RoutineFrame::Member(global, __players)[index.Int()];
}

// Arguments: verb, player index (or "default"), alternate, profile name.
BW_SCRIPT(input_binding_get) {
  const Value verb = Arg(0), index = Arg(1, 0), alternate = Arg(2, 0), profile = Arg(3);
  const Value global = Call(__input_global);
  if (!AlternateValid(*this, alternate) || !BasicVerbValid(*this, global, verb)) return;
  // A player named by any text but "default" is refused before the profile is looked up for it:
  // the profile lookup knows only player numbers and "default".
  const bool named = Call(is_string, index).Truthy();
  if (named && index != Value("default")) {
    Call(__input_error, "Player \"", index, "\" not supported");
    return;
  }
  if (!ProfileValid(*this, profile, index)) return;
  if (named) {
    if (profile.IsUndefined()) {
      Call(__input_error, "Source must be specified when getting a binding from the default player");
      return;
    }
    const Value binding = CallOn(Member(global, __default_player), __binding_get, profile, verb, alternate, false);
    return Return(CallOn(binding, __duplicate));
  }
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  Return(CallOn(PlayerAt(global, index), __binding_get, profile, verb, alternate, true));
}

// Arguments: verb, binding, player index, alternate, profile name.
BW_SCRIPT(input_binding_set) {
  const Value verb = Arg(0), binding = Arg(1), index = Arg(2, 0), alternate = Arg(3, 0), profile = Arg(4);
  const Value global = Call(__input_global);
  if (!PlayerIndexValid(*this, __input_error, index) || !AlternateValid(*this, alternate) ||
      !BasicVerbValid(*this, global, verb) || !ProfileValid(*this, profile, index))
    return;
  if (!Call(input_value_is_binding, binding).Truthy()) {
    Call(__input_error, "Value provided is not a binding");
    return;
  }
  CallOn(PlayerAt(global, index), __binding_set, profile, verb, alternate, binding);
  Call(input_verb_consume, kAll, index);
}

// Arguments: verb, player index, alternate, profile name. Consumes nothing.
BW_SCRIPT(input_binding_remove) {
  const Value verb = Arg(0), index = Arg(1, 0), alternate = Arg(2, 0), profile = Arg(3);
  if (!PlayerIndexValid(*this, __input_error, index) || !AlternateValid(*this, alternate) ||
      !ProfileValid(*this, profile, index))
    return;
  CallOn(PlayerAt(Call(__input_global), index), __binding_remove, profile, verb, alternate);
}

// Arguments: verb a, alternate a, verb b, alternate b, player index, profile name. The two
// records change places; both slots are read, and so checked, before either is written.
BW_SCRIPT(input_binding_swap) {
  const Value verbA = Arg(0), alternateA = Arg(1), verbB = Arg(2), alternateB = Arg(3);
  const Value index = Arg(4, 0), profile = Arg(5);
  if (!PlayerIndexValid(*this, __input_error, index) || !ProfileValid(*this, profile, index)) return;
  const Value a = Call(input_binding_get, verbA, index, alternateA, profile);
  const Value b = Call(input_binding_get, verbB, index, alternateB, profile);
  if (!b.IsUndefined())
    Call(input_binding_set, verbA, b, index, alternateA, profile);
  else
    Call(input_binding_remove, verbA, index, alternateA, profile);
  if (!a.IsUndefined())
    Call(input_binding_set, verbB, a, index, alternateB, profile);
  else
    Call(input_binding_remove, verbB, index, alternateB, profile);
}

// Arguments: binding, player index, profile name. Every slot whose binding has the same label.
BW_SCRIPT(input_binding_get_verbs) {
  const Value binding = Arg(0), index = Arg(1, 0);
  Value profile = Arg(2);
  if (!PlayerIndexValid(*this, __input_error, index) || !ProfileValid(*this, profile, index)) return;
  if (!Call(input_value_is_binding, binding).Truthy()) {
    Call(__input_error, "Value provided is not a binding");
    return;
  }
  const Value result = Array({});
  const Value global = Call(__input_global);
  const Value player = PlayerAt(global, index);
  profile = CallOn(player, __profile_get, profile);
  if (profile.IsUndefined()) {
    Call(__input_trace, "Warning! Cannot get verbs from binding, profile was <undefined>");
    return Return(result);
  }
  const Value label = Member(binding, __label);
  const Value verbs = Member(global, __basic_verb_array);
  const int32_t n = Call(array_length, verbs).Int();
  for (int32_t i = 0; i < n; ++i) {
    const Value verb = verbs[i];
    for (int alternate = 0; alternate < INPUT_MAX_ALTERNATE_BINDINGS; ++alternate) {
      const Value slot = CallOn(player, __binding_get, profile, verb, alternate, false);
      if (Call(is_struct, slot).Truthy() && Member(slot, __label).Get() == label) {
        const Value entry = NewStruct();
        Member(entry, __verb) = verb;
        Member(entry, __alternate) = alternate;
        Call(array_push, result, entry);
      }
    }
  }
  Return(result);
}

}  // namespace bw::game::input_binding_slots
