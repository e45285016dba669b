// Adaptive-trigger effects: the four effect classes (off, feedback, weapon, vibration), each with
// its parameters in the controller's units, its state for a trigger's travel and its hand-over to
// the console runner's built-ins; and the gamepad record's method that applies an effect, which
// goes only through Steam Input (off in this game) and otherwise answers false.

#include <algorithm>

#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::trigger_effects {

using namespace gamepad;

BW_FUNCTION(__input_error);
BW_FUNCTION(__input_steam_apply_trigger_effect);
BW_FUNCTION(__input_class_trigger_effect_off);
BW_FUNCTION(__input_class_trigger_effect_feedback);
BW_FUNCTION(__input_class_trigger_effect_weapon);
BW_FUNCTION(__input_class_trigger_effect_vibration);
BW_FUNCTION(__input_trigger_effect_off_state);
BW_FUNCTION(__input_trigger_effect_feedback_state);
BW_FUNCTION(__input_trigger_effect_weapon_state);
BW_FUNCTION(__input_trigger_effect_vibration_state);
BW_FUNCTION(__input_trigger_effect_off_apply_ps5);
BW_FUNCTION(__input_trigger_effect_feedback_apply_ps5);
BW_FUNCTION(__input_trigger_effect_weapon_apply_ps5);
BW_FUNCTION(__input_trigger_effect_vibration_apply_ps5);
BW_FUNCTION(input_gamepad_value);
BW_FUNCTION(ps5_gamepad_set_trigger_effect_off);
BW_FUNCTION(ps5_gamepad_set_trigger_effect_feedback);
BW_FUNCTION(ps5_gamepad_set_trigger_effect_weapon);
BW_FUNCTION(ps5_gamepad_set_trigger_effect_vibration);
BW_FUNCTION(is_numeric);

BW_VAR(__global);
BW_VAR(__using_steamworks);
BW_VAR(__steam_handle);
BW_VAR(__mode_name);
BW_VAR(__mode);
BW_VAR(__params);
BW_VAR(__steam_get_state);
BW_VAR(__apply_ps5);
BW_VAR(position);
BW_VAR(strength);
BW_VAR(start_position);
BW_VAR(end_position);
BW_VAR(amplitude);
BW_VAR(frequency);
BW_VAR(__trigger_effect_apply);

namespace {

double Clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

// The class members, made on the first construction of the class.
void ClassMembers(RoutineFrame& f, FunctionName& cls, const char* name, int64_t mode, FunctionName& state,
                  FunctionName& apply) {
  const Value statics = f.StaticsOf(cls);
  if (statics.Raw()->obj->FindMapSlot(__mode.Id()) != nullptr) return;
  f.Member(statics, __mode_name) = name;
  f.Member(statics, __mode) = mode;
  f.Member(statics, __steam_get_state) = f.FunctionValue(state);
  f.Member(statics, __apply_ps5) = f.FunctionValue(apply);
}

// A number the runtime's arithmetic accepts: a missing argument is its invalid-type error.
double Number(RoutineFrame&, const Value& v) { return (Value(10) * v).Real() / 10; }

// The trigger's travel against a threshold, with the runtime's comparison; a travel that
// compares with no number fails every test.
Value Travel(ScriptFrame& f) { return f.Call(input_gamepad_value, f.Arg(0), f.Arg(1)); }
bool Numeric(RoutineFrame& f, const Value& v) { return f.Call(is_numeric, v).Truthy(); }

}  // namespace

BW_SCRIPT(__input_class_trigger_effect_off) {
  ClassMembers(*this, __input_class_trigger_effect_off, "off", 0, __input_trigger_effect_off_state,
               __input_trigger_effect_off_apply_ps5);
  Self(__params) = NewStruct();
}

// Arguments: position, strength (fractions of the full range).
BW_SCRIPT(__input_class_trigger_effect_feedback) {
  ClassMembers(*this, __input_class_trigger_effect_feedback, "feedback", 1, __input_trigger_effect_feedback_state,
               __input_trigger_effect_feedback_apply_ps5);
  const Value params = NewStruct();
  Self(__params) = params;
  Member(params, position) = Clamp(10 * Number(*this, Arg(0)), 0, 9);
  Member(params, strength) = Clamp(8 * Number(*this, Arg(1)), 0, 8);
}

// Arguments: trigger (not used), start, end, strength.
BW_SCRIPT(__input_class_trigger_effect_weapon) {
  ClassMembers(*this, __input_class_trigger_effect_weapon, "weapon", 2, __input_trigger_effect_weapon_state,
               __input_trigger_effect_weapon_apply_ps5);
  const Value params = NewStruct();
  Self(__params) = params;
  const double start = 10 * Number(*this, Arg(1));
  Member(params, start_position) = Clamp(start, 2, 7);
  Member(params, end_position) = std::min(8.0, std::max(10 * Number(*this, Arg(2)), start));
  Member(params, strength) = Clamp(8 * Number(*this, Arg(3)), 0, 8);
}

// Arguments: position, amplitude, frequency.
BW_SCRIPT(__input_class_trigger_effect_vibration) {
  ClassMembers(*this, __input_class_trigger_effect_vibration, "vibration", 3, __input_trigger_effect_vibration_state,
               __input_trigger_effect_vibration_apply_ps5);
  const Value params = NewStruct();
  Self(__params) = params;
  Member(params, position) = Clamp(10 * Number(*this, Arg(0)), 0, 9);
  Member(params, amplitude) = Clamp(8 * Number(*this, Arg(1)), 0, 8);
  Member(params, frequency) = Clamp(255 * Number(*this, Arg(2)), 0, 255);
}

// States, with arguments gamepad and trigger.
BW_SCRIPT(__input_trigger_effect_off_state) { Return(int64_t{0}); }
BW_SCRIPT(__input_trigger_effect_feedback_state) {
  const Value v = Travel(*this);
  const Value at = Member(Self(__params), position) / Value(10);
  Return(int64_t{Numeric(*this, v) && v < at ? 1 : 2});
}
BW_SCRIPT(__input_trigger_effect_weapon_state) {
  const Value v = Travel(*this);
  const Value params = Self(__params);
  if (!Numeric(*this, v)) return Return(int64_t{3});
  const double top = std::min(9.9, Member(params, end_position).Get().Real() + 2) / 10;
  if (v > Value(top)) return Return(int64_t{5});
  if (v >= Member(params, start_position) / Value(10)) return Return(int64_t{4});
  Return(int64_t{3});
}
BW_SCRIPT(__input_trigger_effect_vibration_state) {
  const Value v = Travel(*this);
  const Value at = Member(Self(__params), position) / Value(10);
  Return(int64_t{Numeric(*this, v) && v < at ? 6 : 7});
}

// Hand-over to the console built-ins, with arguments gamepad, trigger, scale.
BW_SCRIPT(__input_trigger_effect_off_apply_ps5) { Return(Call(ps5_gamepad_set_trigger_effect_off, Arg(0), Arg(1))); }
BW_SCRIPT(__input_trigger_effect_feedback_apply_ps5) {
  const Value p = Self(__params);
  Return(Call(ps5_gamepad_set_trigger_effect_feedback, Arg(0), Arg(1), Member(p, position).Get(),
              Member(p, strength) * Arg(2)));
}
BW_SCRIPT(__input_trigger_effect_weapon_apply_ps5) {
  const Value p = Self(__params);
  Return(Call(ps5_gamepad_set_trigger_effect_weapon, Arg(0), Arg(1), Member(p, start_position).Get(),
              Member(p, end_position).Get(), Member(p, strength) * Arg(2)));
}
BW_SCRIPT(__input_trigger_effect_vibration_apply_ps5) {
  const Value p = Self(__params);
  Return(Call(ps5_gamepad_set_trigger_effect_vibration, Arg(0), Arg(1), Member(p, position).Get(),
              Member(p, amplitude) * Arg(2), Member(p, frequency).Get()));
}

// Arguments: trigger, effect, strength.
BW_GAMEPAD_METHOD(__trigger_effect_apply) {
  const Value trigger = Arg(0);
  int side = 1;
  if (trigger == Value(gp_shoulderlb)) {
    side = 0;
  } else if (trigger != Value(gp_shoulderrb)) {
    Call(__input_error, "Value ", trigger, " not a gamepad trigger");
    return;
  }
  if (Member(Self(__global), __using_steamworks).Truthy()) {
    Return(Call(__input_steam_apply_trigger_effect, Self(__steam_handle).Get(), Arg(1), side, Arg(2)));
    return;
  }
  Return(false);
}

}  // namespace bw::game::trigger_effects
