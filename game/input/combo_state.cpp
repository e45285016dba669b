// A player's progress through one combo: one evaluation per step, success on the evaluation at
// which the last phase passes. Each phase after the first must pass within the phase timeout of
// the one before (not while a charge is timed), verbs taken by a hold or charge must stay held,
// and no other verb may be held unless a phase allowed it or the combo ignores it. A directional
// combo decides its orientation from the direction verb the player holds and rotates the phases'
// direction verbs to match.

#include <cmath>

#include "game/core/routine.h"

namespace bw::game::input_combo_state {

// Matches a player's verb states against a list of phases, keeping position, clocks and
// orientation in the fields of one struct. The constructor binds the routines to that struct and
// resets it; after that evaluate drives the rest. It settles the orientation, applies the timeout,
// tests the current phase and has next_phase advance, then asks check_valid, which can still
// reject the step. The allow dictionary and the require array link the two halves: passing phases
// change them, and check_valid judges held verbs by them. A timeout or a failed check sends
// everything back through reset.
BW_VAR(__name);
BW_VAR(__combo);
BW_VAR(__phase);
BW_VAR(__success);
// Whether the latest evaluation moved the phase: set when a phase passes, and also when a reset
// gives up progress from a phase other than 0.
BW_VAR(__new_phase);
BW_VAR(__start_time);
BW_VAR(__direction);
BW_VAR(__direction_mapping);
BW_VAR(__charge_trigger);
// Stays true past the end of a charge, until a phase of another kind passes or a reset, and holds
// off the phase timeout for that whole stretch.
BW_VAR(__charge_measure);
BW_VAR(__charge_start_time);
BW_VAR(__charge_end_time);
BW_VAR(__allow_hold_dict);
BW_VAR(__require_hold_array);
BW_VAR(__global);
BW_VAR(__combo_params);

BW_VAR(__evaluate);
BW_VAR(__reset);
BW_VAR(__next_phase);
BW_VAR(__check_valid);
BW_VAR(__add_to_allow_hold_dict);
BW_VAR(__remove_from_allow_hold_dict);
BW_VAR(__add_to_require_hold_array);
BW_VAR(__remove_from_require_hold_array);
BW_VAR(__determine_direction);
BW_VAR(__set_direction);

BW_VAR(__phase_array);
BW_VAR(__phase_timeout);
BW_VAR(__directional);
BW_VAR(__ignore_dict);
BW_VAR(__type);
BW_VAR(__verb);
BW_VAR(__min_time);
BW_VAR(__press);
BW_VAR(__release);
BW_VAR(__held);
BW_VAR(__inactive);
BW_VAR(__all_verb_array);
BW_VAR(__forward_verb);
BW_VAR(__counterclockwise_verb);
BW_VAR(__backward_verb);
BW_VAR(__clockwise_verb);
BW_VAR(__reference_direction);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_get_time);
BW_FUNCTION(__input_combo_state_evaluate);
BW_FUNCTION(__input_combo_state_reset);
BW_FUNCTION(__input_combo_state_next_phase);
BW_FUNCTION(__input_combo_state_check_valid);
BW_FUNCTION(__input_combo_state_add_to_allow_hold_dict);
BW_FUNCTION(__input_combo_state_remove_from_allow_hold_dict);
BW_FUNCTION(__input_combo_state_add_to_require_hold_array);
BW_FUNCTION(__input_combo_state_remove_from_require_hold_array);
BW_FUNCTION(__input_combo_state_determine_direction);
BW_FUNCTION(__input_combo_state_set_direction);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_remove);
BW_FUNCTION(is_struct);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);
BW_FUNCTION(array_delete);
BW_FUNCTION(method);
BW_FUNCTION_AS(this_struct, "@@This@@");

enum PhaseKind { kPress = 0, kRelease = 1, kPressOrRelease = 2, kHold = 3, kCharge = 4 };

// Relies on a local named me at the point of use. The method call ties the routine to that struct,
// so calling it through the member runs it with the struct as self.
#define BW_BIND(member, routine) Self(member) = Call(method, me, FunctionValue(routine))

// Arguments: name, combo definition.
BW_SCRIPT(__input_class_combo_state) {
  const Value me = Call(this_struct);
  const Value global = Call(__input_global);
  Self(__global) = global;
  Self(__combo_params) = Member(global, __combo_params);
  BW_BIND(__evaluate, __input_combo_state_evaluate);
  BW_BIND(__reset, __input_combo_state_reset);
  BW_BIND(__next_phase, __input_combo_state_next_phase);
  BW_BIND(__check_valid, __input_combo_state_check_valid);
  BW_BIND(__add_to_allow_hold_dict, __input_combo_state_add_to_allow_hold_dict);
  BW_BIND(__remove_from_allow_hold_dict, __input_combo_state_remove_from_allow_hold_dict);
  BW_BIND(__add_to_require_hold_array, __input_combo_state_add_to_require_hold_array);
  BW_BIND(__remove_from_require_hold_array, __input_combo_state_remove_from_require_hold_array);
  BW_BIND(__determine_direction, __input_combo_state_determine_direction);
  BW_BIND(__set_direction, __input_combo_state_set_direction);
  Self(__name) = Arg(0);
  Self(__combo) = Arg(1);
  Self(__phase) = 0;
  Self(__success) = false;
  Call(__input_combo_state_reset);
}

#undef BW_BIND

BW_SCRIPT(__input_combo_state_reset) {
  Self(__success) = false;
  Self(__direction) = Value();
  // Must be worked out before the phase is cleared on the next line: a reset from phase 2 gives
  // true, one from phase 0 gives false.
  Self(__new_phase) = Self(__phase).Get() != Value(0);
  Self(__phase) = 0;
  Self(__start_time) = Call(__input_get_time);
  Self(__charge_trigger) = true;
  Self(__charge_measure) = false;
  Self(__charge_start_time) = Value();
  Self(__charge_end_time) = Value();
  Self(__allow_hold_dict) = NewStruct();
  Self(__require_hold_array) = Array({});
  Self(__direction_mapping) = NewStruct();
}

// A verb as the current orientation maps it.
Value Mapped(RoutineFrame& f, const Value& verb) {
  const Value mapped = f.Call(variable_struct_get, f.Self(__direction_mapping), verb);
  // Having no entry is normal for an unrotated combo and for verbs that are not directions; the
  // verb then stands for itself.
  if (mapped.IsUndefined() || mapped.Kind() == KIND_PTR) return verb;
  return mapped;
}

void Trace(RoutineFrame& f, const Value& phase, const char* passed, const Value& verb) {
  f.Call(__input_trace, "Combo \"", f.Self(__name), "\" phase ", phase, passed, verb, "\")");
}

// Argument: the player's verb states by name. True on the evaluation at which the combo completes.
BW_SCRIPT(__input_combo_state_evaluate) {
  const Value states = Arg(0);
  Self(__new_phase) = false;
  // After a success the phase equals the phase count, one past the last record, so the reset has
  // to come before the list is indexed. The same evaluation then goes on to test phase 0.
  if (Self(__success).Truthy()) Call(__input_combo_state_reset);

  const Value combo = Self(__combo);
  const Value phases = Member(combo, __phase_array);
  const int32_t count = Call(array_length, phases).Int();
  if (count <= 0) return Return(false);

  const Value phase = Self(__phase);
  const Value record = phases[phase.Int()];
  const Value kind = Member(record, __type);
  Value verb = Member(record, __verb);
  // Tried again on later evaluations while the direction stays undefined. It takes the unmapped
  // verb, because the rotation is found from that verb's place among the four directions; only
  // afterwards can the verb be mapped.
  if (Self(__direction).Get().IsUndefined() && Member(combo, __directional).Truthy())
    Call(__input_combo_state_determine_direction, states, verb);
  verb = Mapped(*this, verb);

  const Value now = Call(__input_get_time);
  // While a charge is timed the timeout is skipped. Otherwise the limit is inclusive: with a
  // timeout of 20 and the last pass at time 100, time 120 is still good and 121 resets. This comes
  // before the phase test, so a late press is not counted, not even towards phase 0.
  if (Self(__charge_measure).Truthy()) {
    Self(__charge_end_time) = now;
  } else if (phase > Value(0) && now - Self(__start_time) > Member(combo, __phase_timeout).Get()) {
    Call(__input_trace, "Combo \"", Self(__name), "\" timeout failed (phase=", phase, ")");
    Call(__input_combo_state_reset);
    return Return(false);
  }

  const Value state = Call(variable_struct_get, states, verb);
  if (Call(is_struct, state).Truthy() && !Member(state, __inactive).Truthy()) {
    const bool pressed = Member(state, __press).Truthy();
    const bool released = Member(state, __release).Truthy();
    const bool held = Member(state, __held).Truthy();
    switch (kind.Int()) {
      case kPress:
        if (pressed) {
          Trace(*this, phase, " passed (press \"", verb);
          // The verb is usually still held when check_valid runs below, so without this entry the
          // phase's own verb could fail the combo.
          Call(__input_combo_state_add_to_allow_hold_dict, verb);
          Call(__input_combo_state_next_phase, phases, true);
        }
        break;
      case kRelease:
        // Tests the held state and not the release flag, so the phase passes on the first
        // evaluation that finds the verb up, even if it was let go earlier.
        if (!held) {
          Trace(*this, phase, " passed (release \"", verb);
          Call(__input_combo_state_remove_from_allow_hold_dict, verb);
          // Must happen before check_valid: if an earlier hold required this verb, the very
          // release this phase asked for would otherwise fail the combo.
          Call(__input_combo_state_remove_from_require_hold_array, verb);
          Call(__input_combo_state_next_phase, phases, true);
        }
        break;
      case kPressOrRelease:
        if (pressed) {
          Trace(*this, phase, " passed (PRESS or release \"", verb);
          Call(__input_combo_state_add_to_allow_hold_dict, verb);
          Call(__input_combo_state_next_phase, phases, true);
        } else if (released) {
          Trace(*this, phase, " passed (press or RELEASE \"", verb);
          Call(__input_combo_state_remove_from_allow_hold_dict, verb);
          Call(__input_combo_state_remove_from_require_hold_array, verb);
          Call(__input_combo_state_next_phase, phases, true);
        }
        break;
      case kHold:
        if (held) {
          Trace(*this, phase, " passed (hold \"", verb);
          Call(__input_combo_state_add_to_allow_hold_dict, verb);
          Call(__input_combo_state_add_to_require_hold_array, verb);
          Call(__input_combo_state_next_phase, phases, true);
        }
        break;
      case kCharge:
        // Before the charge has started this just waits. Once it has started the verb is in the
        // require array, so letting go makes check_valid fail the combo.
        if (!held) break;
        // The first evaluation with the verb held only starts the clock. With a __min_time of 30
        // and a start at time 100, the phase passes at the first evaluation later than 130, not at
        // 130 itself.
        if (Self(__charge_trigger).Truthy()) {
          Self(__charge_trigger) = false;
          Self(__charge_measure) = true;
          Call(__input_trace, "Combo \"", Self(__name), "\" phase ", phase, " charge started (verb \"", verb, "\")");
          Call(__input_combo_state_add_to_allow_hold_dict, verb);
          Call(__input_combo_state_add_to_require_hold_array, verb);
          Self(__charge_start_time) = now;
          Self(__charge_end_time) = now;
        } else if (now - Self(__charge_start_time) > Member(record, __min_time).Get()) {
          Call(__input_trace, "Combo \"", Self(__name), "\" phase ", phase, " passed (charge \"", verb, "\" for over ",
               Member(record, __min_time), " frames", ")");
          Call(__input_combo_state_next_phase, phases, false);
        }
        break;
      default: break;
    }
  }

  // Also runs on the evaluation that passes a phase, so a stray held verb can reject the last
  // phase before success is reported.
  if (!Call(__input_combo_state_check_valid, states).Truthy()) {
    Call(__input_combo_state_reset);
    return Return(false);
  }
  if (Self(__phase).Get() >= Value(count)) {
    Call(__input_trace, "Combo \"", Self(__name), "\" success");
    Self(__success) = true;
    return Return(true);
  }
  Return(false);
}

// Arguments: the phase list, whether a phase other than a charge passed.
BW_SCRIPT(__input_combo_state_next_phase) {
  const Value phases = Arg(0);
  const bool endCharge = Arg(1).Truthy();
  const Value phase = Self(__phase);
  if (Self(__charge_measure).Truthy()) {
    // A phase of another kind ends the timing and brings the timeout back. When the charge itself
    // passes, timing goes on but its verb stops being required, so the next phase may ask for its
    // release; the allow entry remains, so it may also stay held.
    if (endCharge) {
      Self(__charge_measure) = false;
    } else {
      Call(__input_combo_state_remove_from_require_hold_array, Mapped(*this, Member(phases[phase.Int()], __verb)));
    }
  }
  // Arms the next charge phase, so that it takes its own start time and not that of the charge
  // just passed.
  if (phase < Call(array_length, phases) && Member(phases[phase.Int()], __type).Get() == Value(kCharge))
    Self(__charge_trigger) = true;
  Self(__phase) = phase + Value(1);
  Self(__new_phase) = true;
  Self(__start_time) = Call(__input_get_time);
}

BW_SCRIPT(__input_combo_state_check_valid) {
  const Value states = Arg(0);
  const Value required = Self(__require_hold_array);
  const int32_t requiredCount = Call(array_length, required).Int();
  for (int32_t i = 0; i < requiredCount; ++i) {
    const Value verb = required[i];
    if (!Member(Call(variable_struct_get, states, verb), __held).Truthy()) {
      Call(__input_trace, "Combo \"", Self(__name), "\" failed, verb \"", verb, "\" not held (phase=", Self(__phase), ")");
      return Return(false);
    }
  }
  const Value verbs = Member(Self(__global), __all_verb_array);
  const Value ignored = Member(Self(__combo), __ignore_dict);
  const int32_t n = Call(array_length, verbs).Int();
  for (int32_t i = 0; i < n; ++i) {
    const Value verb = verbs[i];
    const Value state = Call(variable_struct_get, states, verb);
    if (Member(state, __inactive).Truthy()) continue;
    const bool held = Member(state, __held).Truthy();
    if (Call(variable_struct_exists, Self(__allow_hold_dict), verb).Truthy()) {
      // Permission lasts only as long as the hold: an allowed verb found up loses its entry, and
      // holding it again fails the combo unless a phase allows it anew or it is ignored.
      if (!held) Call(__input_combo_state_remove_from_allow_hold_dict, verb);
      continue;
    }
    if (held && !Call(variable_struct_exists, ignored, Mapped(*this, verb)).Truthy()) {
      if (Self(__phase).Get() != Value(0))
        Call(__input_trace, "Combo \"", Self(__name), "\" failed, verb \"", verb, "\" pressed erroneously (phase=",
             Self(__phase), ")");
      return Return(false);
    }
  }
  Return(true);
}

BW_SCRIPT(__input_combo_state_add_to_allow_hold_dict) { Call(variable_struct_set, Self(__allow_hold_dict), Arg(0), true); }

BW_SCRIPT(__input_combo_state_remove_from_allow_hold_dict) {
  if (Call(variable_struct_exists, Self(__allow_hold_dict), Arg(0)).Truthy())
    Call(variable_struct_remove, Self(__allow_hold_dict), Arg(0));
}

// Keeps each verb at most once, which the removal relies on because it deletes only the first
// match. A hold followed by a charge on the same verb adds it a single time.
BW_SCRIPT(__input_combo_state_add_to_require_hold_array) {
  const Value required = Self(__require_hold_array);
  const int32_t n = Call(array_length, required).Int();
  for (int32_t i = 0; i < n; ++i)
    if (required[i] == Arg(0)) return;
  Call(array_push, required, Arg(0));
}

BW_SCRIPT(__input_combo_state_remove_from_require_hold_array) {
  const Value required = Self(__require_hold_array);
  const int32_t n = Call(array_length, required).Int();
  for (int32_t i = 0; i < n; ++i) {
    if (required[i] == Arg(0)) {
      Call(array_delete, required, i, 1);
      return;
    }
  }
}

// The four direction verbs of the combo parameters, forward first, counter-clockwise order.
struct Directions {
  // Neighbouring slots are a quarter turn apart, so adding k to an index modulo 4 turns the verb
  // by k times 90 degrees. A slot may be undefined.
  Value verb[4];
};

Directions DirectionVerbs(RoutineFrame& f) {
  const Value params = f.Self(__combo_params);
  return {{RoutineFrame::Member(params, __forward_verb), RoutineFrame::Member(params, __counterclockwise_verb),
           RoutineFrame::Member(params, __backward_verb), RoutineFrame::Member(params, __clockwise_verb)}};
}

// Arguments: the player's verb states, the (unmapped) phase verb.
BW_SCRIPT(__input_combo_state_determine_direction) {
  const Value states = Arg(0), phaseVerb = Arg(1);
  const Value params = Self(__combo_params);
  if (Member(params, __reset).Truthy()) return;
  const Directions d = DirectionVerbs(*this);
  auto held = [&](const Value& verb) {
    if (verb.IsUndefined()) return false;
    const Value state = Call(variable_struct_get, states, verb);
    return Call(is_struct, state).Truthy() && !Member(state, __inactive).Truthy() && Member(state, __held).Truthy();
  };
  int own = -1;
  for (int i = 0; i < 4 && own < 0; ++i)
    if (!d.verb[i].IsUndefined() && phaseVerb == d.verb[i]) own = i;
  // A phase verb that is not a direction gives nothing to measure from. The direction stays
  // undefined and evaluate tries again, perhaps with a later phase's verb.
  if (own < 0) return;
  static const char* const kRoles[4] = {"\" used as forward verb \"", "\" used as counter-clockwise verb \"",
                                        "\" used as backward verb \"", "\" used as clockwise verb \""};
  // Searches counter-clockwise from the phase's own verb and takes the first one held, so the
  // smallest rotation wins. For a clockwise phase verb, index 3, with only the forward verb held,
  // step 1 reaches (3 + 1) % 4 = 0 and gives a rotation of 90.
  for (int step = 0; step < 4; ++step) {
    const int at = (own + step) % 4;
    if (!held(d.verb[at])) continue;
    Call(__input_combo_state_set_direction, step * 90);
    Call(__input_trace, "Combo \"", Self(__name), "\" direction determined from verb \"", d.verb[at], kRoles[own],
         phaseVerb, "\", direction=", Self(__direction), " (phase=", Self(__phase), ")");
    return;
  }
}

// Argument: rotation in degrees (0, 90, 180 or 270). Each direction verb maps to the verb the
// rotation further counter-clockwise.
BW_SCRIPT(__input_combo_state_set_direction) {
  const Value rotation = Arg(0);
  const Directions d = DirectionVerbs(*this);
  int steps = -1;
  for (int k = 0; k < 4; ++k)
    if (rotation == Value(k * 90)) steps = k;
  if (steps < 0) {
    Call(__input_error, "Unhandled direction ", rotation);
  } else if (steps > 0) {
    // For 270, steps is 3, so forward (0) maps to clockwise (3) and counter-clockwise (1) maps to
    // forward (0). A rotation of 0 writes nothing and depends on the mapping being empty, as reset
    // leaves it.
    const Value mapping = Self(__direction_mapping);
    for (int i = 0; i < 4; ++i)
      if (!d.verb[i].IsUndefined()) Call(variable_struct_set, mapping, d.verb[i], d.verb[(i + steps) % 4]);
  }
  // Adding 3600, ten full turns, keeps the fmod result from going negative for a reference down to
  // -3600: rotation 0 with reference -90 gives 3510, which reduces to 270.
  Self(__direction) = std::fmod(rotation.Real() + Member(Self(__combo_params), __reference_direction).Real() + 3600, 360);
}

}  // namespace bw::game::input_combo_state
