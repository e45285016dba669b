// Rebinding without leaving one physical input on two verbs of a player: the list of slots of a
// profile that already hold a binding of the same input, and the set that first moves the verb's
// old binding into the slot it collides with.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_index_check.h"
#include "game/input/record_call.h"

namespace bw::game::input_binding_collisions {

using input_records::BasicVerbValid;
using input_records::CallOn;
using input_records::PlayerIndexValid;

// Finds which verb slots of a player's profile already hold a given input, and rebinds a verb
// without leaving the displaced binding behind. The test walks the global verb list slot by slot
// and returns an array of structs, each naming a verb and an alternate slot. The safe set takes
// that array and resolves only its first entry: it swaps the two slots, then writes the new
// binding. Nothing is cached between calls, so each set works from a fresh scan.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(input_value_is_binding);
BW_FUNCTION(input_binding_get_name);
BW_FUNCTION(input_binding_set);
BW_FUNCTION(input_binding_swap);
BW_FUNCTION(input_binding_test_collisions);
BW_FUNCTION(input_verb_get_group);
BW_FUNCTION(input_profile_exists);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(is_struct);

BW_VAR(__players);
BW_VAR(__basic_verb_array);
BW_VAR(__source_mode);
BW_VAR(__profile_get);
BW_VAR(__binding_get);
BW_VAR(__label);
BW_VAR(__gamepad_index);
BW_VAR(__verb);
BW_VAR(__alternate);

constexpr int kMultideviceMode = 4;

// Arguments: verb, candidate binding, player index, profile name.
BW_SCRIPT(input_binding_test_collisions) {
  const Value verb = Arg(0), binding = Arg(1), index = Arg(2, 0), profile = Arg(3);
  const Value global = Call(__input_global);
  // The index has to pass here before it is used to subscript the players array below. A failed
  // argument check ends the script without a return value, which callers can tell apart from an
  // empty list.
  if (!BasicVerbValid(*this, global, verb) || !PlayerIndexValid(*this, __input_error, index)) return;
  if (!Call(input_profile_exists, profile, index).Truthy()) {
    Call(__input_error, "Profile name \"", profile, "\" doesn't exist");
    return;
  }
  if (!Call(input_value_is_binding, binding).Truthy()) {
    Call(__input_error, "Value provided is not a binding");
    return;
  }
  const Value group = Call(input_verb_get_group, verb);
  const Value result = Array({});
  const Value player = Member(global, __players).Get()[index.Int()];
  const Value resolved = CallOn(player, __profile_get, profile);
  if (resolved.IsUndefined()) {
    Call(__input_trace, "Warning! Cannot test binding collisions, profile was <undefined>");
    // An unresolved profile gives an empty array, so a caller can still take its length and sees
    // no collisions.
    return Return(result);
  }
  const Value label = Member(binding, __label);
  const Value gamepad = Member(binding, __gamepad_index);
  const bool multidevice = Member(global, __source_mode).Get() == Value(kMultideviceMode);
  const Value verbs = Member(global, __basic_verb_array);
  const int n = Call(array_length, verbs).Int();
  for (int i = 0; i < n; ++i) {
    const Value other = verbs[i];
    // Verbs collide unless both have a group and the groups differ. A verb without a group is
    // therefore compared with every verb, and every grouped verb is also compared with the
    // ungrouped ones.
    if (!group.IsUndefined()) {
      const Value otherGroup = Call(input_verb_get_group, other);
      if (!otherGroup.IsUndefined() && otherGroup != group) continue;
    }
    for (int a = 0; a < INPUT_MAX_ALTERNATE_BINDINGS; ++a) {
      const Value held = CallOn(player, __binding_get, resolved, other, a, false);
      // The struct test comes first because a slot may hold something without a label to read. The
      // verb's own slots are not skipped: the safe set relies on finding them to notice an
      // unchanged binding or a move between two slots of one verb.
      if (!Call(is_struct, held).Truthy() || Member(held, __label).Get() != label) continue;
      const Value heldGamepad = Member(held, __gamepad_index);
      // Equal labels on different gamepads count as separate inputs only in multidevice mode, and
      // only when both bindings name a gamepad. There, gamepads 0 and 1 do not collide, but 0 and
      // undefined do.
      if (multidevice && !gamepad.IsUndefined() && !heldGamepad.IsUndefined() && gamepad != heldGamepad) continue;
      const Value entry = NewStruct();
      Member(entry, __verb) = other;
      Member(entry, __alternate) = a;
      Call(array_push, result, entry);
    }
  }
  Return(result);
}

// Arguments: verb, binding, player index, alternate slot, profile name.
BW_SCRIPT(input_binding_set_safe) {
  // The result is true when the binding is in place, including when it already was, and false when
  // the value is no binding or the profile cannot be resolved.
  const Value verb = Arg(0), binding = Arg(1), index = Arg(2, 0), alternate = Arg(3, 0);
  Value profile = Arg(4);
  const Value global = Call(__input_global);
  if (!BasicVerbValid(*this, global, verb) || !PlayerIndexValid(*this, __input_error, index)) return;
  if (alternate < Value(0)) {
    Call(__input_error, "Invalid \"alternate\" argument (", alternate, ")");
    return;
  }
  // Slots count from zero, so with a limit of 2 the slots 0 and 1 pass and 2 is refused.
  if (alternate >= Value(INPUT_MAX_ALTERNATE_BINDINGS)) {
    Call(__input_error, "\"alternate\" argument too large (", alternate, " must be less than ",
         INPUT_MAX_ALTERNATE_BINDINGS, ")\nIncrease INPUT_MAX_ALTERNATE_BINDINGS for more alternate binding slots");
    return;
  }
  // Checking here turns a non-binding into a trace and false, before the collision test could
  // report it as an error.
  if (!Call(input_value_is_binding, binding).Truthy()) {
    Call(__input_trace, "Warning! Value isn't a binding, ignoring");
    return Return(false);
  }
  const Value collisions = Call(input_binding_test_collisions, verb, binding, index, profile);
  const int count = Call(array_length, collisions).Int();
  if (count > 0) {
    if (count > 1) Call(__input_trace, "Warning! More than one binding collision found, resolution may not be desirable");
    // From here on the resolved profile replaces the argument, so the traces, the swap and the set
    // all name the same one.
    profile = CallOn(Member(global, __players).Get()[index.Int()], __profile_get, profile);
    if (profile.IsUndefined()) {
      Call(__input_trace, "Warning! Cannot set binding, profile was <undefined>");
      return Return(false);
    }
    const Value first = collisions[0];
    const Value collidingVerb = Member(first, __verb), collidingSlot = Member(first, __alternate);
    if (collidingVerb == verb && collidingSlot == alternate) {
      Call(__input_trace, "New binding (", Call(input_binding_get_name, binding), ") is the same as existing binding for profile=",
           profile, ", verb=", verb, ", alternate=", alternate);
      return Return(true);
    }
    Call(__input_trace, "Collision found in profile=", profile, ", verb=", collidingVerb, ", alternate=", collidingSlot);
    // The swap must come before the set, or the verb's old binding is lost. With ctrl in sword 0
    // and Z in item 0, putting Z on sword 0 first swaps them, leaving ctrl on item; setting first
    // would overwrite ctrl and leave Z in both.
    Call(input_binding_swap, verb, alternate, collidingVerb, collidingSlot, index, profile);
  }
  Call(input_binding_set, verb, binding, index, alternate, profile);
  Return(true);
}

}  // namespace bw::game::input_binding_collisions
