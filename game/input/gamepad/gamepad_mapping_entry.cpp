// One entry of a gamepad's mapping: ties a library control to a raw button, axis, hat direction
// or a pair of them on the runner's gamepad in the same slot, and once a step turns the reading
// into the library's value (-1..1) with held, press and release edges and the change since the
// previous step. Every gamepad binding of every verb passes through this conversion, so the step
// reads each field once and writes only what it must.

#include <cmath>
#include <cstdint>

#include "game/input/gamepad/gamepad_constants.h"
#include "game/core/routine.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::gamepad_mapping_entry {

BW_VAR(__global);
BW_VAR(__bw);
BW_VAR(__raw);
BW_VAR(__type);
BW_VAR(__sdl_name);
BW_VAR(__invert);
BW_VAR(__clamp_negative);
BW_VAR(__clamp_positive);
BW_VAR(__reverse);
BW_VAR(__limited_range);
BW_VAR(__extended_range);
BW_VAR(__hat_mask);
BW_VAR(__scale);
BW_VAR(__raw_negative);
BW_VAR(__raw_positive);
BW_VAR(__hat_mask_negative);
BW_VAR(__hat_mask_positive);
BW_VAR(__positive_clamp_negative);
BW_VAR(__positive_clamp_positive);
BW_VAR(__negative_clamp_negative);
BW_VAR(__negative_clamp_positive);
BW_VAR(__held_previous);
BW_VAR(__value);
BW_VAR(__held);
BW_VAR(__press);
BW_VAR(__release);
BW_VAR(__value_previous);
BW_VAR(__value_delta);
BW_VAR(__tick);
BW_VAR(__calibrate);
BW_VAR(__game_input_allowed);
BW_VAR(__allow_gamepad_tester);
BW_VAR(__gamepad_tester_data);
BW_VAR(__enabled);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_class_gamepad_mapping);
BW_FUNCTION(__input_gamepad_mapping_tick);
BW_FUNCTION(__input_gamepad_mapping_calibrate);
BW_FUNCTION(__input_axis_is_directional);
BW_FUNCTION(gamepad_button_check);
BW_FUNCTION(gamepad_axis_value);
BW_FUNCTION(gamepad_hat_value);
BW_FUNCTION(is_debug_overlay_open);
BW_FUNCTION(method);
BW_FUNCTION_AS(this_struct, "@@This@@");

namespace {

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A hat direction: the hat's bits ANDed with the mask as 64-bit integers.
bool HatOn(RoutineFrame& f, const Value& pad, const Value& hat, const Value& mask) {
  const int64_t bits = static_cast<int64_t>(f.Call(gamepad_hat_value, pad, hat).Real());
  return (bits & static_cast<int64_t>(mask.Real())) > 0;
}

}  // namespace

// Constructor: control, raw index, kind, database name.
BW_SCRIPT(__input_class_gamepad_mapping) {
  const Value statics = StaticsOf(__input_class_gamepad_mapping);
  if (statics.Raw()->obj->FindMapSlot(__global.Id()) == nullptr) Member(statics, __global) = Call(__input_global);
  const Value me = Call(this_struct);
  Self(__global) = Member(statics, __global).Get();
  Self(__bw) = Arg(0);
  Self(__raw) = Arg(1);
  Self(__type) = Arg(2);
  Self(__sdl_name) = Arg(3);
  Self(__invert) = false;
  Self(__clamp_negative) = false;
  Self(__clamp_positive) = false;
  Self(__reverse) = false;
  Self(__limited_range) = false;
  Self(__extended_range) = false;
  Self(__hat_mask) = Value();
  Self(__scale) = 1;
  Self(__raw_negative) = Value();
  Self(__raw_positive) = Value();
  Self(__hat_mask_negative) = Value();
  Self(__hat_mask_positive) = Value();
  Self(__positive_clamp_negative) = false;
  Self(__positive_clamp_positive) = false;
  Self(__negative_clamp_negative) = false;
  Self(__negative_clamp_positive) = false;
  Self(__held_previous) = false;
  Self(__value) = 0;
  Self(__held) = false;
  Self(__press) = false;
  Self(__release) = false;
  Self(__value_previous) = Value();
  Self(__value_delta) = 0;
  Self(__tick) = Call(method, me, FunctionValue(__input_gamepad_mapping_tick));
  Self(__calibrate) = Call(method, me, FunctionValue(__input_gamepad_mapping_calibrate));
}

// The entry's fields by their slots in the struct: the step reads and writes about twenty of them
// for every entry of every pad each step, so each is found once and numbers and flags are read and
// written in place.
class EntrySlots {
 public:
  explicit EntrySlots(CInstance* self) : object_(Value_AsObject(self)) {}
  RValue* operator()(VariableName& v) const { return object_->FindMapSlot(v.Id()); }
  static bool Truthy(const RValue* s) {
    if (s == nullptr) return false;
    const uint32_t k = s->Kind();
    if (k == KIND_BOOL || k == KIND_REAL) return s->real > 0.5;
    return Value(*s).Truthy();
  }
  static bool Undefined(const RValue* s) { return s == nullptr || s->Kind() == KIND_UNDEFINED; }
  static double Real(const RValue* s) { return s == nullptr ? 0 : (s->Kind() == KIND_REAL ? s->real : Value(*s).Real()); }
  // Writes a number or a flag over a slot that holds no reference; any other slot is assigned.
  static void Set(RValue* s, double v, bool flag) {
    if (s == nullptr) return;
    const uint32_t k = s->Kind();
    if (k == KIND_REAL || k == KIND_BOOL || k == KIND_UNDEFINED || k == KIND_INT32 || k == KIND_INT64) {
      s->real = flag ? (v != 0 ? 1.0 : 0.0) : v;
      s->kind = flag ? KIND_BOOL : KIND_REAL;
      return;
    }
    const Value value = flag ? Value(v != 0) : Value(v);
    RValue_Assign(s, value.Raw());
  }

 private:
  VxObjectBase* object_;
};

// Arguments: the owning gamepad's runner slot, whether the gamepad is active this step.
BW_SCRIPT(__input_gamepad_mapping_tick) {
  const EntrySlots slot(self);
  RValue* heldSlot = slot(__held);
  RValue* valueSlot = slot(__value);
  RValue* previousSlot = slot(__value_previous);
  const bool heldPrevious = EntrySlots::Truthy(heldSlot);
  EntrySlots::Set(slot(__held_previous), heldPrevious, true);
  const bool firstRead = EntrySlots::Undefined(previousSlot);
  double previous = firstRead ? 0 : EntrySlots::Real(valueSlot);
  const Value pad = Arg(0);
  const bool active = Arg(1).Truthy();
  bool held = false;
  bool read = false;
  if (active) {
    const RValue* globalSlot = slot(__global);
    const VxObjectBase* state = globalSlot != nullptr && globalSlot->Kind() == KIND_OBJECT ? globalSlot->obj : nullptr;
    read = state != nullptr && EntrySlots::Truthy(state->FindMapSlot(__game_input_allowed.Id()));
    if (!read) {
      const Value global = Self(__global);
      if (Member(global, __allow_gamepad_tester).Truthy() && Member(Member(global, __gamepad_tester_data), __enabled).Truthy())
        read = Call(is_debug_overlay_open).Truthy();
    }
  }
  if (read) {
    const RValue* kindSlot = slot(__type);
    const double k = EntrySlots::Undefined(kindSlot) ? -1 : EntrySlots::Real(kindSlot);
    const auto raw = [&](VariableName& v) { const RValue* r = slot(v); return r != nullptr ? Value(*r) : Value(); };
    double value = 0;
    if (k == 0) {
      value = Call(gamepad_button_check, pad, raw(__raw)).Real();
    } else if (k == 1) {
      value = Call(gamepad_axis_value, pad, raw(__raw)).Real();
    } else if (k == 2) {
      value = HatOn(*this, pad, raw(__raw), raw(__hat_mask)) ? 1 : 0;
    } else if (k == 3) {
      value = (HatOn(*this, pad, raw(__raw_positive), raw(__hat_mask_positive)) ? 1 : 0) -
              (HatOn(*this, pad, raw(__raw_negative), raw(__hat_mask_negative)) ? 1 : 0);
    } else if (k == 4) {
      value = Call(gamepad_button_check, pad, raw(__raw_positive)).Real() -
              Call(gamepad_button_check, pad, raw(__raw_negative)).Real();
    } else if (k == 5) {
      double positive = Call(gamepad_axis_value, pad, raw(__raw_positive)).Real();
      double negative = Call(gamepad_axis_value, pad, raw(__raw_negative)).Real();
      if (EntrySlots::Truthy(slot(__positive_clamp_negative))) positive = Clamp(positive, -1, 0);
      if (EntrySlots::Truthy(slot(__positive_clamp_positive))) positive = Clamp(positive, 0, 1);
      if (EntrySlots::Truthy(slot(__negative_clamp_negative))) negative = Clamp(negative, -1, 0);
      if (EntrySlots::Truthy(slot(__negative_clamp_positive))) negative = Clamp(negative, 0, 1);
      value = positive - negative;
    }
    if (EntrySlots::Truthy(slot(__limited_range))) value = 2 * value - 1;
    if (EntrySlots::Truthy(slot(__extended_range))) value = 0.5 + 0.5 * value;
    if (EntrySlots::Truthy(slot(__reverse))) value = -value;
    if (EntrySlots::Truthy(slot(__clamp_negative))) value = Clamp(value, -1, 0);
    if (EntrySlots::Truthy(slot(__clamp_positive))) value = Clamp(value, 0, 1);
    if (EntrySlots::Truthy(slot(__invert))) value = 1 - value;
    value = Clamp(EntrySlots::Real(slot(__scale)) * value, -1, 1);
    EntrySlots::Set(valueSlot, value, false);
    if (firstRead) previous = value;
    EntrySlots::Set(previousSlot, previous, false);
    EntrySlots::Set(slot(__value_delta), value - previous, false);
    held = Value(std::fabs(value)) > Value(0.2);
  } else {
    if (!firstRead) EntrySlots::Set(previousSlot, previous, false);
    EntrySlots::Set(valueSlot, 0, false);
  }
  EntrySlots::Set(heldSlot, held, true);
  const bool edge = active && heldPrevious != held;
  EntrySlots::Set(slot(__press), edge && held, true);
  EntrySlots::Set(slot(__release), edge && !held, true);
}

// Argument: force. True when this call calibrated the entry.
BW_SCRIPT(__input_gamepad_mapping_calibrate) {
  if (Self(__type).Get() == Value(0) && !Call(__input_axis_is_directional, Self(__bw).Get()).Truthy()) {
    Return(false);
    return;
  }
  Self(__value) = 0;
  Self(__held) = false;
  Self(__press) = false;
  Self(__release) = false;
  const Value delta = Self(__value_delta);
  const Value size = Value(std::fabs(delta.Real()));
  if (Arg(0).Truthy() || (delta != Value(0) && size != Value(0.5) && size != Value(1))) {
    Self(__value_previous) = 0;
    Self(__value_delta) = 0;
    Return(true);
    return;
  }
  Self(__value_delta) = 0;
  Return(false);
}

}  // namespace bw::game::gamepad_mapping_entry
