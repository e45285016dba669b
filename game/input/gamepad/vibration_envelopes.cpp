// Vibration envelopes: one rumble event each, saying step by step how strongly the left and right
// motors of a player's gamepad vibrate. A constant strength, a sine pulse, an animation curve, or
// attack-decay-sustain-release phases; the player ticks each once a library frame and adds its two
// outputs into its motor totals. Times are in library frames.

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/routine.h"

namespace bw::game::vibration_envelopes {

BW_FUNCTION(__input_class_vibration_constant);
BW_FUNCTION(__input_class_vibration_pulse);
BW_FUNCTION(__input_class_vibration_curve);
BW_FUNCTION(__input_class_vibration_adsr);
BW_FUNCTION(__input_vibration_constant_tick);
BW_FUNCTION(__input_vibration_pulse_tick);
BW_FUNCTION(__input_vibration_curve_tick);
BW_FUNCTION(__input_vibration_adsr_tick);
BW_FUNCTION(animcurve_get_channel);
BW_FUNCTION(animcurve_channel_evaluate);
BW_FUNCTION(array_length);
BW_FUNCTION(dsin);

BW_VAR(__tick);
BW_VAR(__force);
BW_VAR(__output_left);
BW_VAR(__output_right);
BW_VAR(__strength_left);
BW_VAR(__strength_right);
BW_VAR(__time);
BW_VAR(__duration);
BW_VAR(__repeats);
BW_VAR(__curve);
BW_VAR(__sustain_level);
BW_VAR(__attack);
BW_VAR(__decay);
BW_VAR(__sustain);
BW_VAR(__release);
BW_VAR(__phase);
BW_VAR(__time_in_phase);
BW_VAR(channels);

namespace {

Value ClampValue(const Value& v, double lo, double hi) {
  if (v < Value(lo)) return lo;
  if (v > Value(hi)) return hi;
  return v;
}

// Strength and pan (-1 full left .. +1 full right) as the two motors' strengths.
void PanSplit(RoutineFrame& f, const Value& strength, const Value& pan, VariableName& left, VariableName& right) {
  f.Self(left) = strength * ClampValue(Value(1) - pan, 0, 1);
  f.Self(right) = strength * ClampValue(Value(1) + pan, 0, 1);
}

void Statics(RoutineFrame& f, FunctionName& cls, FunctionName& tick) {
  const Value statics = f.StaticsOf(cls);
  if (statics.Raw()->obj->FindMapSlot(__tick.Id()) == nullptr) f.Member(statics, __tick) = f.FunctionValue(tick);
}

// The position through the envelope's time. A duration of 0 is over at once: the envelope is at
// its end, not at an infinite or undefined position.
Value Position(RoutineFrame& f) {
  const Value duration = f.Self(__duration);
  if (duration == Value(0)) return 1;
  return f.Self(__time) / duration;
}

}  // namespace

// Arguments: strength, pan, duration, force.
BW_SCRIPT(__input_class_vibration_constant) {
  Statics(*this, __input_class_vibration_constant, __input_vibration_constant_tick);
  Self(__force) = Arg(3);
  PanSplit(*this, Arg(0), Arg(1), __output_left, __output_right);
  Self(__time) = 0;
  Self(__duration) = Arg(2);
}

// Arguments: strength, pan, repeats, duration, force.
BW_SCRIPT(__input_class_vibration_pulse) {
  Statics(*this, __input_class_vibration_pulse, __input_vibration_pulse_tick);
  Self(__force) = Arg(4);
  Self(__output_left) = 0;
  Self(__output_right) = 0;
  PanSplit(*this, Arg(0), Arg(1), __strength_left, __strength_right);
  Self(__repeats) = Arg(2);
  Self(__time) = 0;
  Self(__duration) = Arg(3);
}

// Arguments: strength, animation curve, pan, duration, force.
BW_SCRIPT(__input_class_vibration_curve) {
  Statics(*this, __input_class_vibration_curve, __input_vibration_curve_tick);
  Self(__force) = Arg(4);
  Self(__output_left) = 0;
  Self(__output_right) = 0;
  PanSplit(*this, Arg(0), Arg(2), __strength_left, __strength_right);
  Self(__curve) = Arg(1);
  Self(__time) = 0;
  Self(__duration) = Arg(3);
}

// Arguments: strength, sustain level, pan, attack, decay, sustain, release, force.
BW_SCRIPT(__input_class_vibration_adsr) {
  Statics(*this, __input_class_vibration_adsr, __input_vibration_adsr_tick);
  Self(__force) = Arg(7);
  Self(__output_left) = 0;
  Self(__output_right) = 0;
  PanSplit(*this, Arg(0), Arg(2), __strength_left, __strength_right);
  Self(__sustain_level) = Arg(1);
  Self(__attack) = Arg(3);
  Self(__decay) = Arg(4);
  Self(__sustain) = Arg(5);
  Self(__release) = Arg(6);
  Self(__phase) = 0;
  Self(__time_in_phase) = 0;
}

// Each tick: argument the time step; true while the envelope runs.
BW_SCRIPT(__input_vibration_constant_tick) {
  Self(__time) += Arg(0);
  Return(Self(__time).Get() < Self(__duration).Get());
}

BW_SCRIPT(__input_vibration_pulse_tick) {
  Self(__time) += Arg(0);
  const Value t = Position(*this);
  const Value level =
      Value(0.5) + Value(0.5) * Call(dsin, t * (Value(360) * Self(__repeats) - Value(180)));
  Self(__output_left) = level * Self(__strength_left);
  Self(__output_right) = level * Self(__strength_right);
  Return(Self(__time).Get() < Self(__duration).Get());
}

BW_SCRIPT(__input_vibration_curve_tick) {
  Self(__time) += Arg(0);
  const Value t = Position(*this);
  const Value curve = Self(__curve);
  const Value n = Call(array_length, Member(curve, channels).Get());
  if (n == Value(1)) {
    const Value v = ClampValue(Call(animcurve_channel_evaluate, Call(animcurve_get_channel, curve, 0), t), 0, 1);
    Self(__output_left) = v;
    Self(__output_right) = v;
  } else {
    const Value left = Call(animcurve_get_channel, curve, 0), right = Call(animcurve_get_channel, curve, 1);
    if (left != Value(-1)) Self(__output_left) = ClampValue(Call(animcurve_channel_evaluate, left, t), 0, 1);
    if (right != Value(-1)) Self(__output_right) = ClampValue(Call(animcurve_channel_evaluate, right, t), 0, 1);
  }
  Self(__output_left) = Self(__output_left) * Self(__strength_left);
  Self(__output_right) = Self(__output_right) * Self(__strength_right);
  Return(Self(__time).Get() < Self(__duration).Get());
}

BW_SCRIPT(__input_vibration_adsr_tick) {
  Self(__time_in_phase) += Arg(0);
  const Value phase = Self(__phase), level = Self(__sustain_level);
  Value start = 0, end = 0, length = std::numeric_limits<double>::infinity();
  if (phase == Value(0)) {
    start = 0, end = 1, length = Self(__attack);
  } else if (phase == Value(1)) {
    start = 1, end = level, length = Self(__decay);
  } else if (phase == Value(2)) {
    start = level, end = level, length = Self(__sustain);
  } else if (phase == Value(3)) {
    start = level, end = 0, length = Self(__release);
  }
  const Value inPhase = Self(__time_in_phase);
  // A phase of length 0 is over at once (its end level), whatever the step.
  const Value x = length == Value(0) ? Value(1) : ClampValue(inPhase / length, 0, 1);
  const Value out = start + (end - start) * x;
  Self(__output_left) = out * Self(__strength_left);
  Self(__output_right) = out * Self(__strength_right);
  if (inPhase > length) {
    Self(__time_in_phase) = inPhase - length;
    Self(__phase) = phase + Value(1);
  }
  Return(Self(__phase).Get() <= Value(3));
}

}  // namespace bw::game::vibration_envelopes
