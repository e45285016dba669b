// Stand-in until game/input builds the gamepad records and the controller databases: no gamepad
// is ever recognised, the databases stay empty and nothing reaches a gamepad's lights, triggers
// or the tester view.

#include "game/core/routine.h"

namespace bw::game::gamepad_library_standin {

BW_VAR(__index);
BW_VAR(__tick);
BW_VAR(__gamepad_tester_data);
BW_VAR(__enabled);
BW_VAR(__block_input);
BW_VAR(__simple_type_lookup);
BW_VAR(__gamepads);
BW_FUNCTION(array_length);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_gamepad_gone);

// A gamepad the library cannot read: it reports itself gone at its first step, so its slot
// empties again.
BW_SCRIPT(__input_class_gamepad) {
  Self(__index) = Arg(0);
  Self(__tick) = FunctionValue(__input_gamepad_gone);
}
BW_SCRIPT(__input_gamepad_gone) { Return(false); }

BW_SCRIPT(__input_load_sdl2_from_file) { Return(false); }
BW_SCRIPT(__input_load_sdl2_from_string) {}
BW_SCRIPT(__input_load_type_csv) {}
BW_SCRIPT(__input_load_blacklist_csv) {}

BW_SCRIPT(__input_define_gamepad_types) { Member(Call(__input_global), __simple_type_lookup) = NewStruct(); }
BW_SCRIPT(__input_gamepad_type_swap_ab) { Return(false); }

BW_SCRIPT(__input_gamepad_tester_init) {
  const Value data = NewStruct();
  Member(data, __enabled) = false;
  Member(data, __block_input) = false;
  Member(Call(__input_global), __gamepad_tester_data) = data;
}
BW_SCRIPT(__input_gamepad_tester_tick) {}
BW_SCRIPT(__input_gamepad_tester_build_gui) {}
BW_SCRIPT(__input_gamepad_tester_destroy_gui) {}

// A value of a slot's control: 0 for a slot index out of range, false for a slot without a
// gamepad, which is every slot here.
BW_SCRIPT(__input_gamepad_value_internal) {
  const Value slot = Arg(0);
  const Value pads = Member(Call(__input_global), __gamepads);
  if (slot.IsUndefined() || slot < Value(0) || slot >= Call(array_length, pads)) {
    Return(0);
    return;
  }
  Return(false);
}
BW_SCRIPT(__input_gamepad_reset_color) {}
BW_SCRIPT(__input_gamepad_stop_trigger_effects) {}
BW_SCRIPT(__input_steam_handles_changed) { Return(false); }

// No hardware description is ever matched.
BW_SCRIPT(__input_string_contains) { Return(false); }

// Vibration events, until the gamepad library builds them: an event keeps its force flag and runs
// for its length, but with no gamepad to drive both motor outputs stay 0.
namespace vibration_standin {

BW_VAR(__force);
BW_VAR(__output_left);
BW_VAR(__output_right);
BW_VAR(__time);
BW_VAR(__duration);
BW_FUNCTION(__input_vibration_standin_tick);

void Event(ScriptFrame& f, const Value& duration, const Value& force) {
  f.Self(__force) = force;
  f.Self(__output_left) = 0;
  f.Self(__output_right) = 0;
  f.Self(__time) = 0;
  f.Self(__duration) = duration;
  f.Self(__tick) = RoutineFrame::FunctionValue(__input_vibration_standin_tick);
}

// Arguments: strength, pan, duration, force.
BW_SCRIPT(__input_class_vibration_constant) { Event(*this, Arg(2), Arg(3)); }
// Arguments: strength, pan, repeats, duration, force.
BW_SCRIPT(__input_class_vibration_pulse) { Event(*this, Arg(3), Arg(4)); }
// Arguments: strength, curve, pan, duration, force.
BW_SCRIPT(__input_class_vibration_curve) { Event(*this, Arg(3), Arg(4)); }
// Arguments: strength, sustain level, pan, attack, decay, sustain, release, force.
BW_SCRIPT(__input_class_vibration_adsr) { Event(*this, Arg(3) + Arg(4) + Arg(5) + Arg(6), Arg(7)); }

// Argument: the step. True while the event goes on.
BW_SCRIPT(__input_vibration_standin_tick) {
  Self(__time) += Arg(0);
  Return(Self(__time).Get() < Self(__duration).Get());
}

}  // namespace vibration_standin

}  // namespace bw::game::gamepad_library_standin
