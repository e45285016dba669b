// One verb's state for one player: the step's value and everything derived from it (press, hold
// and release edges with their times, double, long and quick presses, toggle, cooldown and
// inactivity). The player clears every state at the start of its tick, writes the step's values
// from its sources and then ticks the states; the checks only read them.
//
// The methods are stored on each state as methods bound to it, so any caller can invoke
// `state.__clear()` through the member without passing the state as self.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_sites.h"
#include "game/input/verb_state_step.h"

namespace bw::game::input_verb_state {

BW_VAR(__name);
BW_VAR(__type);
BW_VAR(__player);
BW_VAR(__inactive);
BW_VAR(__group_inactive);
BW_VAR(__consumed);
BW_VAR(__previous_value);
BW_VAR(__previous_raw_analogue);
BW_VAR(__value);
BW_VAR(__raw);
BW_VAR(__max_value);
BW_VAR(__analogue);
BW_VAR(__raw_analogue);
BW_VAR(__min_threshold);
BW_VAR(__max_threshold);
BW_VAR(__force_value);
BW_VAR(__force_analogue);
BW_VAR(__previous_held);
BW_VAR(__press);
BW_VAR(__held);
BW_VAR(__release);
BW_VAR(__press_time);
BW_VAR(__held_time);
BW_VAR(__release_time);
BW_VAR(__double_press);
BW_VAR(__double_held);
BW_VAR(__double_release);
BW_VAR(__double_press_time);
BW_VAR(__double_held_time);
BW_VAR(__double_release_time);
BW_VAR(__long_press);
BW_VAR(__long_held);
BW_VAR(__long_release);
BW_VAR(__long_press_time);
BW_VAR(__long_held_time);
BW_VAR(__long_release_time);
BW_VAR(__quick_press);
BW_VAR(__quick_press_time);
BW_VAR(__toggle_prev_value);
BW_VAR(__toggle_value);
BW_VAR(__toggle_state);
BW_VAR(__raw_history_array);
BW_VAR(__virtual_value);
BW_VAR(__virtual_raw_value);
BW_VAR(__virtual_analogue);
BW_VAR(__clear);
BW_VAR(__tick);
BW_VAR(__global);

BW_VAR(__toggle_momentary_state);
BW_VAR(__toggle_momentary_dict);
BW_VAR(__cooldown_state);
BW_VAR(__cooldown_dict);
BW_VAR(__current_time);
BW_VAR(__last_input_time);
BW_VAR(__frame);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_get_time);
BW_FUNCTION(__input_verb_state_clear);
BW_FUNCTION(__input_verb_state_tick);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(game_get_speed);
BW_FUNCTION(array_create);
BW_FUNCTION(array_insert);
BW_FUNCTION(array_pop);
BW_FUNCTION(method);
BW_FUNCTION_AS(this_struct, "@@This@@");

BW_SCRIPT(__input_class_verb_state) {
  const Value me = Call(this_struct);
  Self(__global) = Call(__input_global);
  Self(__name) = Value();
  Self(__type) = Value();
  Self(__player) = Value();
  Self(__inactive) = false;
  Self(__group_inactive) = false;
  Self(__consumed) = false;
  Self(__previous_value) = 0;
  Self(__previous_raw_analogue) = false;
  Self(__value) = 0;
  Self(__raw) = 0;
  Self(__max_value) = 0;
  Self(__analogue) = false;
  Self(__raw_analogue) = false;
  Self(__min_threshold) = 0;
  Self(__max_threshold) = 1;
  Self(__force_value) = Value();
  Self(__force_analogue) = Value();
  Self(__previous_held) = false;
  Self(__press) = false;
  Self(__held) = false;
  Self(__release) = false;
  Self(__press_time) = -1;
  Self(__held_time) = -1;
  Self(__release_time) = -1;
  Self(__double_press) = false;
  Self(__double_held) = false;
  Self(__double_release) = false;
  Self(__double_press_time) = -1;
  Self(__double_held_time) = -1;
  Self(__double_release_time) = -1;
  Self(__long_press) = false;
  Self(__long_held) = false;
  Self(__long_release) = false;
  Self(__long_press_time) = -1;
  Self(__long_held_time) = -1;
  Self(__long_release_time) = -1;
  Self(__quick_press) = false;
  Self(__quick_press_time) = -1;
  Self(__toggle_prev_value) = 0;
  Self(__toggle_value) = 0;
  Self(__toggle_state) = false;
  Self(__raw_history_array) = Call(array_create, INPUT_QUICK_BUFFER + 1, 0);
  Self(__virtual_value) = Value();
  Self(__virtual_raw_value) = Value();
  Self(__virtual_analogue) = Value();
  Self(__clear) = Call(method, me, FunctionValue(__input_verb_state_clear));
  Self(__tick) = Call(method, me, FunctionValue(__input_verb_state_tick));
}

namespace {

// The field names in the order of VerbStateField.
VariableName* const kFieldNames[kVerbStateFieldCount] = {
    &__global, &__name, &__type, &__player, &__inactive, &__group_inactive, &__consumed, &__previous_value,
    &__previous_raw_analogue, &__value, &__raw, &__max_value, &__analogue, &__raw_analogue, &__min_threshold,
    &__max_threshold, &__force_value, &__force_analogue, &__previous_held, &__press, &__held, &__release,
    &__press_time, &__held_time, &__release_time, &__double_press, &__double_held, &__double_release,
    &__double_press_time, &__double_held_time, &__double_release_time, &__long_press, &__long_held,
    &__long_release, &__long_press_time, &__long_held_time, &__long_release_time, &__quick_press,
    &__quick_press_time, &__toggle_prev_value, &__toggle_value, &__toggle_state, &__raw_history_array,
    &__virtual_value, &__virtual_raw_value, &__virtual_analogue,
};

// Finds the slots of all the state's fields under its map's current stamp; null when the state
// lacks a field.
[[gnu::noinline]] RValue* const* BindSlots(VxObjectBase* object, VerbStateSites& sites) {
  sites.boundStamp = 0;
  for (int f = 0; f < kVerbStateFieldCount; ++f) {
    VariableName& name = *kFieldNames[f];
    RValue* slot = name.BoundToBuiltin() ? nullptr : Value_MemberFindOwn(object, name.Id(), sites.site[f]);
    if (slot == nullptr) return nullptr;
    sites.slots[f] = slot;
  }
  sites.boundStamp = object->map->bindingStamp;
  return sites.slots;
}

// The slots of all the state's fields while its map shows the stamp they were found under
// (found again when it does not); null when the state is no struct or lacks a field.
inline RValue* const* BoundSlots(const Value& state, VerbStateSites& sites) {
  if (state.Kind() != KIND_OBJECT || sites.shared) return nullptr;
  VxObjectBase* object = state.Raw()->obj;
  const PropertyMap* map = object->map;
  if (map == nullptr) return nullptr;
  if (map->bindingStamp == sites.boundStamp) return sites.slots;
  return BindSlots(object, sites);
}

// One state's fields: through the slots found together while the state's map still shows their
// stamp, else through each field's own site.
class StateFields {
 public:
  StateFields(const Value& state, VerbStateSites& sites) : state_(state), sites_(sites), bound_(state, sites) {}
  Value Get(VerbStateField f) const {
    if (const RValue* slot = Bound(f); slot != nullptr && input_records::ReadsAsStored(slot) && slot->Kind() != KIND_UNSET)
      return Value(*slot);
    return input_records::ReadField(state_, *kFieldNames[f], sites_[f]);
  }
  // A struct-valued field (the global struct) that the step reads through while the state keeps
  // it: taken as it stands, without the collector's barrier for a held copy (HeldFieldAt in
  // record_sites.h); anything else as Get reads it.
  Value Held(VerbStateField f) const {
    const RValue* slot = Bound(f);
    if (slot == nullptr || slot->Kind() != KIND_OBJECT || !input_records::ReadsAsStored(slot)) return Get(f);
    Value held;
    Value_CopyPlain(held.Raw(), slot);
    return held;
  }
  bool Is(VerbStateField f) const {
    if (const RValue* slot = Bound(f); slot != nullptr && (slot->Kind() == KIND_BOOL || slot->Kind() == KIND_REAL))
      return slot->real > 0.5;
    return input_records::FieldTruthy(state_, *kFieldNames[f], sites_[f]);
  }
  void Set(VerbStateField f, const Value& v) const {
    if (RValue* slot = Bound(f); slot != nullptr && Value_KindsCopyPlain(slot->kind, v.Raw()->kind)) {
      Value_CopyPlain(slot, v.Raw());
      return;
    }
    input_records::WriteField(state_, *kFieldNames[f], sites_[f], v);
  }

 private:
  RValue* Bound(VerbStateField f) const { return bound_.Slot(f); }
  const Value& state_;
  VerbStateSites& sites_;
  const BoundVerbState bound_;
};

// The sites of the methods' calls, which meet states of every player and verb: each field's site
// alone, since finding every field again for each state would cost more than the step.
VerbStateSites SharedSites() {
  VerbStateSites sites;
  sites.shared = true;
  return sites;
}
VerbStateSites g_methodSites = SharedSites();

}  // namespace

namespace {

// The fields the clear reads or writes.
constexpr VerbStateField kClearFields[] = {kPreviousValue, kValue,       kPreviousRawAnalogue, kRawAnalogue,
                                           kRaw,           kPress,       kHeld,                kRelease,
                                           kDoublePress,   kDoubleRelease, kLongPress,         kLongRelease,
                                           kQuickPress,    kTogglePrevValue, kToggleValue};

// The clear done on the state's slots at once, when every field it touches holds a value that
// moves as 16 plain bytes (numbers, booleans, undefined): then every read and write the general
// clear makes is one such move, in the same order. False (and nothing written) sends the state to
// the general clear.
bool ClearInPlace(const Value& state, VerbStateSites& sites) {
  RValue* const* slots = BoundSlots(state, sites);
  if (slots == nullptr) return false;
  // Every kind below 32 and none of them one that needs more than a plain move.
  uint32_t kinds = 0, high = 0;
#pragma GCC unroll 16
  for (VerbStateField f : kClearFields) {
    const uint32_t kind = slots[f]->kind & KIND_MASK;
    high |= kind;
    kinds |= 1u << (kind & 31u);
  }
  if (high >= 32 || (kinds & SLOW_COPY_KIND_BITS) != 0) return false;
  const Value zero(0), no(false);
  Value_CopyPlain(slots[kPreviousValue], slots[kValue]);
  Value_CopyPlain(slots[kPreviousRawAnalogue], slots[kRawAnalogue]);
  Value_CopyPlain(slots[kValue], zero.Raw());
  Value_CopyPlain(slots[kRaw], zero.Raw());
  for (VerbStateField f : {kPress, kHeld, kRelease, kDoublePress, kDoubleRelease, kLongPress, kLongRelease, kQuickPress})
    Value_CopyPlain(slots[f], no.Raw());
  Value_CopyPlain(slots[kTogglePrevValue], slots[kToggleValue]);
  Value_CopyPlain(slots[kToggleValue], zero.Raw());
  return true;
}

}  // namespace

RValue* const* VerbState_BoundSlots(const Value& state, VerbStateSites& sites) { return BoundSlots(state, sites); }

void VerbState_Clear(const Value& state, VerbStateSites& sites) {
  if (ClearInPlace(state, sites)) return;
  const StateFields s(state, sites);
  s.Set(kPreviousValue, s.Get(kValue));
  s.Set(kPreviousRawAnalogue, s.Get(kRawAnalogue));
  s.Set(kValue, 0);
  s.Set(kRaw, 0);
  s.Set(kPress, false);
  s.Set(kHeld, false);
  s.Set(kRelease, false);
  s.Set(kDoublePress, false);
  s.Set(kDoubleRelease, false);
  s.Set(kLongPress, false);
  s.Set(kLongRelease, false);
  s.Set(kQuickPress, false);
  s.Set(kTogglePrevValue, s.Get(kToggleValue));
  s.Set(kToggleValue, 0);
}

// Runs for every verb of every player each step, so each field is read once and only changed
// fields are written.
void VerbState_Tick(RoutineFrame& f, const Value& state, VerbStateSites& sites, bool active, VerbStepShared* shared) {
  const StateFields s(state, sites);
  const Value global = s.Held(kGlobal);
  VerbStepShared own;
  VerbStepShared& g = shared != nullptr ? *shared : own;
  const void* globalRecord = global.Kind() == KIND_OBJECT ? static_cast<const void*>(global.Raw()->obj) : nullptr;
  if (g.global == nullptr || g.global != globalRecord) {
    // The library clock: the step counter, unless the library counts milliseconds.
    g.time = INPUT_TIMER_MILLISECONDS ? f.Call(__input_get_time) : f.Member(global, __frame).Get();
    g.toggleMomentary = f.Member(global, __toggle_momentary_state).Truthy();
    g.cooldown = f.Member(global, __cooldown_state).Truthy();
    g.global = globalRecord;
  }
  const Value& time = g.time;
  bool resetHistory = false;
  const bool basic = s.Get(kType) == Value(0);

  // Toggle: the verb flips on each rising edge of its source value and holds the flipped state.
  Value value = s.Get(kValue);
  s.Set(kToggleValue, value);
  if (basic && g.toggleMomentary &&
      f.Call(variable_struct_exists, f.Member(global, __toggle_momentary_dict), s.Get(kName)).Truthy()) {
    if (s.Get(kTogglePrevValue) < Value(0.1) && value > Value(0.1)) s.Set(kToggleState, !s.Is(kToggleState));
    value = s.Get(kToggleState);
    s.Set(kValue, value);
    s.Set(kRaw, value);
  }

  // Cooldown: no new hold for half a second of steps after each release.
  if (basic && g.cooldown &&
      f.Call(variable_struct_exists, f.Member(global, __cooldown_dict), s.Get(kName)).Truthy() &&
      time < s.Get(kReleaseTime) + Value(0.5) * f.Call(game_get_speed, 0)) {
    value = 0;
    s.Set(kValue, 0);
    s.Set(kRaw, 0);
  }

  const Value previousValue = s.Get(kPreviousValue);
  const bool held = value > Value(0);
  if (held) {
    if (value > previousValue) f.Member(s.Get(kPlayer), __last_input_time) = f.Member(global, __current_time);
    s.Set(kHeld, true);
    s.Set(kHeldTime, time);
    const Value maxValue = s.Get(kMaxValue);
    if (value > maxValue) s.Set(kMaxValue, value);
  }

  Value pressTime = s.Get(kPressTime);
  bool doubleHeld = s.Is(kDoubleHeld);
  if (held != s.Is(kPreviousHeld)) {
    if (held) {
      s.Set(kConsumed, false);
      if (time - pressTime < Value(INPUT_DOUBLE_DELAY)) {
        s.Set(kDoublePress, true);
        s.Set(kDoublePressTime, time);
        s.Set(kDoubleHeld, true);
        doubleHeld = true;
      }
      s.Set(kPress, true);
      s.Set(kPressTime, time);
      pressTime = time;
    } else {
      s.Set(kRelease, true);
      s.Set(kReleaseTime, time);
      s.Set(kMaxValue, 0);
      if (doubleHeld) {
        s.Set(kDoubleHeld, false);
        doubleHeld = false;
        s.Set(kDoubleRelease, true);
        s.Set(kDoubleReleaseTime, time);
      }
    }
    s.Set(kPreviousHeld, held);
  }

  bool longHeld = s.Is(kLongHeld);
  if (held) {
    if (time - pressTime > Value(INPUT_LONG_DELAY)) {
      if (!longHeld) {
        s.Set(kLongPress, true);
        s.Set(kLongPressTime, time);
        s.Set(kLongHeld, true);
        longHeld = true;
      }
    }
  } else if (longHeld) {
    s.Set(kLongRelease, true);
    s.Set(kLongReleaseTime, time);
    s.Set(kLongHeld, false);
    longHeld = false;
  }

  if (doubleHeld) s.Set(kDoubleHeldTime, time);
  if (longHeld) s.Set(kLongHeldTime, time);

  const bool rawAnalogue = s.Is(kRawAnalogue);
  const bool wasInactive = s.Is(kInactive);
  const bool inactive = s.Is(kGroupInactive) || s.Is(kConsumed) || !active;
  if (inactive && !wasInactive) {
    resetHistory = true;
  } else if (rawAnalogue) {
    // Quick press: the value crossed the upper threshold this step having been at or below the
    // lower threshold within the last few raw readings.
    Value history = s.Get(kRawHistoryArray);
    f.Call(array_insert, history, 0, s.Get(kRaw));
    f.Call(array_pop, history);
    const Value maxThreshold = s.Get(kMaxThreshold);
    if (previousValue < maxThreshold && value >= maxThreshold) {
      const Value minThreshold = s.Get(kMinThreshold);
      for (int i = 1; i <= INPUT_QUICK_BUFFER; ++i) {
        if (history[i] <= minThreshold) {
          s.Set(kQuickPress, true);
          s.Set(kQuickPressTime, time);
          break;
        }
      }
    }
  } else if (s.Is(kPreviousRawAnalogue)) {
    resetHistory = true;
  }

  if (inactive != wasInactive) s.Set(kInactive, inactive);
  if (resetHistory) s.Set(kRawHistoryArray, f.Call(array_create, INPUT_QUICK_BUFFER + 1, 0));
}

// Begins a step: the previous values move back and the one-step flags drop.
BW_SCRIPT(__input_verb_state_clear) { VerbState_Clear(input_player::SelfValue(*this), g_methodSites); }

// Arguments: the player's verb group states (not read), the player's active flag.
BW_SCRIPT(__input_verb_state_tick) {
  VerbState_Tick(*this, input_player::SelfValue(*this), g_methodSites, Arg(1).Truthy());
}

}  // namespace bw::game::input_verb_state
