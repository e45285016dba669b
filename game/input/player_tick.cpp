// The input player's step: connection, the binding scan, then every verb cleared, read from the
// player's sources through its current profile's bindings, and stepped into press, hold and
// release; then chords, combos, the cursor and vibration. `__input_player_tick_sources` is the
// reading: where device state becomes verb values.

#include <cstring>
#include <string_view>
#include <vector>

#include "game/input/input_config.h"
#include "game/input/player_methods.h"
#include "game/input/record_call.h"
#include "game/input/record_sites.h"
#include "game/input/verb_state_step.h"
#include "runner/value/heap/member_slots.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/variable_names.h"

namespace bw::game::input_player_tick {

using input_records::CallOn;
using input_player::FieldById;
using input_player::FieldByName;
using input_player::FieldId;
using input_player::SelfValue;

BW_FUNCTION(__input_error);
BW_FUNCTION(__input_player_tick_sources);
BW_FUNCTION(input_gamepad_is_connected);
BW_FUNCTION(input_mouse_check);
BW_FUNCTION(keyboard_check);
BW_FUNCTION(keyboard_check_pressed);
BW_FUNCTION(mouse_wheel_up);
BW_FUNCTION(mouse_wheel_down);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_string);
BW_FUNCTION(array_length);
BW_FUNCTION(clamp);

BW_VAR(__global);
BW_VAR(__index);
BW_VAR(__ghost);
BW_VAR(__connected);
BW_VAR(__post_disconnection_tick);
BW_VAR(__source_array);
BW_VAR(__rebind_state);
BW_VAR(__verb_state_dict);
BW_VAR(__chord_state_dict);
BW_VAR(__combo_state_dict);
BW_VAR(__verb_group_state_dict);
BW_VAR(__active);
BW_VAR(__cursor);
BW_VAR(__profile_name);
BW_VAR(__profiles_dict);
BW_VAR(__all_verb_array);
BW_VAR(__basic_verb_array);
BW_VAR(__chord_verb_array);
BW_VAR(__combo_verb_array);
BW_VAR(__game_input_allowed);
BW_VAR(__source_mode);
BW_VAR(__gamepads);
BW_VAR(__source);
BW_VAR(__gamepad);
BW_VAR(__type);
BW_VAR(__value);
BW_VAR(__raw);
BW_VAR(__analogue);
BW_VAR(__raw_analogue);
BW_VAR(__min_threshold);
BW_VAR(__max_threshold);
BW_VAR(__axis_negative);
BW_VAR(__threshold_min);
BW_VAR(__threshold_max);
BW_VAR(__gamepad_index);
BW_VAR(__mini);
BW_VAR(__maxi);
BW_VAR(__force_value);
BW_VAR(__force_analogue);
BW_VAR(__virtual_value);
BW_VAR(__virtual_raw_value);
BW_VAR(__virtual_analogue);

// Methods of the player and of the records it steps.
BW_VAR(__tick);
BW_VAR(__tick_basic_verbs);
BW_VAR(__tick_chord_verbs);
BW_VAR(__tick_combo_verbs);
BW_VAR(__tick_binding_scan);
BW_VAR(__tick_vibration);
BW_VAR(__is_connected);
BW_VAR(__clear);
BW_VAR(__evaluate);
BW_VAR(__axis_threshold_get);
BW_VAR(__get_held);
BW_VAR(__get_value);

constexpr int kAlternates = 2;  // INPUT_MAX_ALTERNATE_BINDINGS

// What the step keeps for one verb of one player from frame to frame: the id of the verb's name
// and member sites for the verb's field in the player's dictionaries, for its state's fields and
// for its bindings' fields (record_sites.h), so the step neither hashes the name nor probes the
// records' maps again. The id is checked against the name each step; the sites check themselves.
struct VerbEntry {
  int32_t id = -1;
  Value name;              // the string record the id was last checked against
  uint64_t checkedIn = 0;  // the step whose check found the id (PlayerSteps::step)
  MemberSite inStates;
  MemberSite inProfile;
  MemberSite inDefinitions;
  input_verb_state::VerbStateSites state;
  MemberSite bindingType[kAlternates];
  MemberSite bindingValue[kAlternates];
  MemberSite bindingTied[kAlternates];
};

// One list of verbs (all, basic, chord or combo) of one player.
class VerbEntries {
 public:
  // The entry of element i of `verbs` (a verb name), its id found again when the name there is
  // not the one it was found for; -1 when the name is no variable (the field then reads as
  // undefined, as a lookup by name answers). Within one step (`step`) a name is checked once.
  VerbEntry& At(const Value& verbs, int i, uint64_t step) {
    if (i >= int(entries_.size())) entries_.resize(i + 1);
    VerbEntry& e = entries_[i];
    if (e.checkedIn == step) return e;
    const RValue* element = input_records::ElementAt(verbs, i);
    const char* text = element != nullptr && element->Kind() == KIND_STRING ? Value_StringText(element) : nullptr;
    if (text == nullptr) {
      e.id = FieldId(verbs[i]);
      return e;
    }
    // Strings never change: the record the id was checked against still names it.
    if (e.id < 0 || e.name.Raw()->Kind() != KIND_STRING || e.name.Raw()->str != element->str) {
      const char* known = e.id >= 0 ? Variable_GetName(e.id) : nullptr;
      if (known == nullptr || std::strcmp(known, text) != 0) e.id = Variable_FindId(text);
      e.name = Value(*element);
    }
    e.checkedIn = step;
    return e;
  }

 private:
  std::vector<VerbEntry> entries_;
};

// A source's kind and gamepad index, read once a step.
struct SourceReading {
  int kind;
  Value gamepadIndex;
};

struct PlayerSteps {
  // Counts the player's steps and the calls of its passes from elsewhere: the verb arrays are
  // taken as unchanged only within one.
  uint64_t step = 0;
  uint64_t NextStep() { return ++step; }
  VerbEntries all, basic, chord, combo;
  MemberSite sourceKind, sourceGamepad;
  std::vector<SourceReading> sources;  // reused: no allocation once it has grown
};

// By player index; a record whose index is no player's uses the last, its sites only missing.
PlayerSteps& StepsOf(const Value& index) {
  static PlayerSteps steps[INPUT_MAX_PLAYERS + 1];
  const int i = index.Kind() == KIND_REAL ? index.Int() : -1;
  return steps[i >= 0 && i < INPUT_MAX_PLAYERS ? i : INPUT_MAX_PLAYERS];
}

int LengthOf(RoutineFrame& f, const Value& array) {
  const int n = input_records::ArrayLengthOf(array);
  return n >= 0 ? n : f.Call(array_length, array).Int();
}

void TickBasicVerbs(RoutineFrame& f, PlayerSteps& steps, uint64_t step) {
  const Value verbs = f.Member(f.Self(__global), __basic_verb_array);
  const Value states = f.Self(__verb_state_dict);
  const bool active = f.Self(__active).Truthy();
  const int n = LengthOf(f, verbs);
  input_verb_state::VerbStepShared shared;
  for (int i = 0; i < n; ++i) {
    VerbEntry& e = steps.basic.At(verbs, i, step);
    const Value state = input_records::HeldFieldAt(states, e.id, e.inStates);
    if (state.Kind() == KIND_OBJECT) {
      input_verb_state::VerbState_Tick(f, state, e.state, active, &shared);
    } else {
      CallOn(state, __tick, f.Self(__verb_group_state_dict).Get(), active);  // reports as the method call would
    }
  }
}

// The chord and combo passes: a satisfied definition reads exactly 1 this frame.
void TickComplexVerbs(RoutineFrame& f, VariableName& verbArray, VariableName& definitionDict, VerbEntries& entries,
                      uint64_t step) {
  const Value verbs = f.Member(f.Self(__global), verbArray);
  const int n = LengthOf(f, verbs);
  if (n == 0) return;
  const Value states = f.Self(__verb_state_dict);
  const Value definitions = f.Self(definitionDict);
  const Value groups = f.Self(__verb_group_state_dict);
  const Value active = f.Self(__active);
  for (int i = 0; i < n; ++i) {
    VerbEntry& e = entries.At(verbs, i, step);
    const Value state = input_records::HeldFieldAt(states, e.id, e.inStates);
    if (CallOn(input_records::FieldAt(definitions, e.id, e.inDefinitions), __evaluate, states).Truthy()) {
      input_records::WriteField(state, __value, e.state[input_verb_state::kValue], 1.0);
      input_records::WriteField(state, __raw, e.state[input_verb_state::kRaw], 1.0);
    }
    if (state.Kind() == KIND_OBJECT) {
      input_verb_state::VerbState_Tick(f, state, e.state, active.Truthy());
    } else {
      CallOn(state, __tick, groups, active);
    }
  }
}

void ReadSources(RoutineFrame& f, const Value& player, PlayerSteps& steps, uint64_t step);

BW_PLAYER_METHOD(__tick) {
  const Value self = SelfValue(*this);
  if (Self(__ghost).Truthy()) {
    Self(__connected) = true;
    Self(__post_disconnection_tick) = false;
  } else {
    Self(__connected) = false;
    const Value sources = Self(__source_array);
    const int n = LengthOf(*this, sources);
    for (int i = 0; i < n; ++i) {
      if (CallOn(sources[i], __is_connected).Truthy()) {
        Self(__connected) = true;
        Self(__post_disconnection_tick) = false;
        break;
      }
    }
  }
  if (Self(__post_disconnection_tick).Truthy()) return;

  if (Self(__rebind_state).Get() > Value(0)) CallOn(self, __tick_binding_scan);

  PlayerSteps& steps = StepsOf(Self(__index));
  const uint64_t step = steps.NextStep();
  const Value global = Self(__global);
  const Value all = Member(global, __all_verb_array);
  const Value states = Self(__verb_state_dict);
  const int n = LengthOf(*this, all);
  for (int i = 0; i < n; ++i) {
    VerbEntry& e = steps.all.At(all, i, step);
    const Value state = input_records::HeldFieldAt(states, e.id, e.inStates);
    if (state.Kind() == KIND_OBJECT) {
      input_verb_state::VerbState_Clear(state, e.state);
    } else {
      CallOn(state, __clear);  // reports as the method call would
    }
  }

  ReadSources(*this, self, steps, step);
  TickBasicVerbs(*this, steps, step);
  TickComplexVerbs(*this, __chord_verb_array, __chord_state_dict, steps.chord, step);
  TickComplexVerbs(*this, __combo_verb_array, __combo_state_dict, steps.combo, step);
  CallOn(Self(__cursor), __tick);
  CallOn(self, __tick_vibration);
  if (!Self(__connected).Truthy()) Self(__post_disconnection_tick) = true;
}

BW_PLAYER_METHOD(__tick_basic_verbs) {
  PlayerSteps& steps = StepsOf(Self(__index));
  TickBasicVerbs(*this, steps, steps.NextStep());
}
BW_PLAYER_METHOD(__tick_chord_verbs) {
  PlayerSteps& steps = StepsOf(Self(__index));
  TickComplexVerbs(*this, __chord_verb_array, __chord_state_dict, steps.chord, steps.NextStep());
}
BW_PLAYER_METHOD(__tick_combo_verbs) {
  PlayerSteps& steps = StepsOf(Self(__index));
  TickComplexVerbs(*this, __combo_verb_array, __combo_state_dict, steps.combo, steps.NextStep());
}

// The six level values of one verb in one step, as they are gathered from its sources.
struct Reading {
  Value raw = 0.0;
  Value value = 0.0;
  Value analogue = false;
  Value rawAnalogue = false;
  Value minThreshold = 0.0;
  Value maxThreshold = 1.0;

  void Digital() {
    value = 1.0;
    raw = 1.0;
    analogue = false;
    rawAnalogue = false;
  }
};

// The step reads and writes a few dozen fields of verb states, bindings and sources per player
// every frame: straight to the member slots, through sites kept for each record. A missing field
// reads as undefined; a write creates it.
static Value Get(const Value& record, VariableName& name, MemberSite& site) {
  if (record.Kind() != KIND_OBJECT) return RoutineFrame::Member(record, name);
  const RValue* slot = Value_MemberForRead(record.Raw()->obj, name.Id(), site);
  return slot != nullptr ? Value(*slot) : Value();
}
static Value Get(const Value& record, VariableName& name) { return Get(record, name, name.Site()); }
static bool Defined(const Value& record, VariableName& name, MemberSite& site) {
  if (record.Kind() != KIND_OBJECT) return !RoutineFrame::Member(record, name).Get().IsUndefined();
  const RValue* slot = Value_MemberForRead(record.Raw()->obj, name.Id(), site);
  return slot != nullptr && slot->Kind() != KIND_UNDEFINED;
}
static void Put(const Value& record, VariableName& name, MemberSite& site, const Value& value) {
  Value_MemberAssign(record.Raw()->obj, name.Id(), value.Raw(), site);
}

// Whether a key binding reads as down this step: held, or gone down since the last step. A tap
// that begins and ends between two steps (a slow frame, a quick finger) leaves the key released
// at the step but its press seen: it counts as held for that one step, so the verb is pressed
// once and released in the next step, as a longer tap is.
bool KeyDown(RoutineFrame& f, const Value& key) {
  return f.Call(keyboard_check, key).Truthy() || f.Call(keyboard_check_pressed, key).Truthy();
}

// A keyboard or mouse binding read where it is stored, without copies of the binding or its
// texts: true when it was read so; false sends it to the general reading (a binding not stored as
// a plain struct with a text type, a type this reading does not take, and every report).
bool ReadKeyboardMouseBinding(RoutineFrame& f, const Value& bindings, int slot, int kind, VerbEntry& e, Reading* r) {
  const RValue* b = input_records::ElementAt(bindings, slot);
  if (b == nullptr || b->Kind() != KIND_OBJECT || b->obj == nullptr) return false;
  const RValue* type = Value_MemberFindOwn(b->obj, __type.Id(), e.bindingType[slot]);
  if (type == nullptr) return false;
  if (type->Kind() == KIND_UNDEFINED) return true;  // an empty slot reads nothing
  const char* t = Value_StringText(type);
  if (t == nullptr) return false;
  const std::string_view kindText = t;
  const bool key = kindText == "key" && kind == 0;
  if (key || kindText == "mouse button") {
    const RValue* value = Value_MemberFindOwn(b->obj, __value.Id(), e.bindingValue[slot]);
    if (value == nullptr || !input_records::ReadsAsStored(value) || value->Kind() == KIND_UNSET) return false;
    const bool down = key ? KeyDown(f, RValue_AsReal(value)) : f.Call(input_mouse_check, Value(*value)).Truthy();
    if (down) r->Digital();
    return true;
  }
  if (kindText == "mouse wheel up") {
    if (f.Call(mouse_wheel_up).Truthy()) r->Digital();
    return true;
  }
  if (kindText == "mouse wheel down") {
    if (f.Call(mouse_wheel_down).Truthy()) r->Digital();
    return true;
  }
  return false;
}

void ReadSources(RoutineFrame& f, const Value& player, PlayerSteps& steps, uint64_t step) {
  using input_verb_state::VerbStateField;
  const Value global = f.Member(player, __global);
  const Value profileName = f.Member(player, __profile_name);
  Value profile;
  if (profileName.Kind() == KIND_STRING) profile = FieldByName(f.Member(player, __profiles_dict), profileName);
  const bool haveProfile = f.Call(is_struct, profile).Truthy();
  const Value mode = f.Member(global, __source_mode);
  const bool multidevicePlayer0 = mode == Value(4) && f.Member(player, __index).Get() == Value(0);
  const bool reportUnsupported = mode != Value(3) && mode != Value(4);
  const bool inputAllowed = f.Member(global, __game_input_allowed).Truthy();
  const Value gamepads = f.Member(global, __gamepads);
  const Value sources = f.Member(player, __source_array);
  const int sourceCount = LengthOf(f, sources);
  const Value verbs = f.Member(global, __basic_verb_array);
  const Value states = f.Member(player, __verb_state_dict);
  const int verbCount = LengthOf(f, verbs);

  // The sources' kinds and gamepads, the same for every verb of the step.
  std::vector<SourceReading>& readings = steps.sources;
  readings.clear();
  if (inputAllowed && haveProfile) {
    for (int s = 0; s < sourceCount; ++s) {
      const Value source = sources[s];
      readings.push_back({Get(source, __source, steps.sourceKind).Int(), Get(source, __gamepad, steps.sourceGamepad)});
    }
  }

  for (int v = 0; v < verbCount; ++v) {
    VerbEntry& e = steps.basic.At(verbs, v, step);
    const Value state = input_records::HeldFieldAt(states, e.id, e.inStates);
    auto site = [&e](VerbStateField field) -> MemberSite& { return e.state[field]; };
    const input_verb_state::BoundVerbState bound(state, e.state);
    // The state's fields through its slots found together while they hold, else through each
    // field's site, as Defined and Put read and write.
    auto defined = [&](VariableName& name, VerbStateField field) {
      if (const RValue* slot = bound.Slot(field); slot != nullptr && Value_MemberCopiesOut(slot))
        return slot->Kind() != KIND_UNDEFINED;
      return Defined(state, name, site(field));
    };
    auto put = [&](VariableName& name, VerbStateField field, const Value& value) {
      if (RValue* slot = bound.Slot(field); slot != nullptr && Value_KindsCopyPlain(slot->kind, value.Raw()->kind)) {
        Value_CopyPlain(slot, value.Raw());
        return;
      }
      Put(state, name, site(field), value);
    };
    Reading r;
    if (inputAllowed) {
      if (defined(__virtual_value, input_verb_state::kVirtualValue) &&
          defined(__virtual_raw_value, input_verb_state::kVirtualRawValue) &&
          defined(__virtual_analogue, input_verb_state::kVirtualAnalogue)) {
        r.raw = Get(state, __virtual_raw_value, site(input_verb_state::kVirtualRawValue));
        r.value = Get(state, __virtual_value, site(input_verb_state::kVirtualValue));
        r.analogue = r.rawAnalogue = Get(state, __virtual_analogue, site(input_verb_state::kVirtualAnalogue));
        r.minThreshold = 0.0;
        r.maxThreshold = 1.0;
        put(__virtual_value, input_verb_state::kVirtualValue, Value());
        put(__virtual_raw_value, input_verb_state::kVirtualRawValue, Value());
        put(__virtual_analogue, input_verb_state::kVirtualAnalogue, Value());
      }
      if (defined(__force_value, input_verb_state::kForceValue) &&
          defined(__force_analogue, input_verb_state::kForceAnalogue)) {
        r.raw = r.value = Get(state, __force_value, site(input_verb_state::kForceValue));
        r.analogue = r.rawAnalogue = Get(state, __force_analogue, site(input_verb_state::kForceAnalogue));
        r.minThreshold = 0.0;
        r.maxThreshold = 1.0;
        put(__force_value, input_verb_state::kForceValue, Value());
        put(__force_analogue, input_verb_state::kForceAnalogue, Value());
      }
      if (haveProfile) {
        const Value bindings = input_records::FieldAt(profile, e.id, e.inProfile);
        for (int s = 0; s < sourceCount; ++s) {
          const int kind = readings[s].kind;
          if (kind == 3) continue;  // touch reads nothing here
          if (kind != 0 && kind != 1 && kind != 2) continue;
          Value gamepad;
          const Value& gamepadIndex = readings[s].gamepadIndex;
          if (kind == 2) {
            if (!f.Call(input_gamepad_is_connected, gamepadIndex).Truthy()) continue;
            gamepad = gamepads[gamepadIndex.Int()];
          }
          for (int slot = 0; slot < kAlternates; ++slot) {
            if (kind != 2 && ReadKeyboardMouseBinding(f, bindings, slot, kind, e, &r)) continue;
            const Value binding = bindings[slot];
            const Value type = Get(binding, __type, e.bindingType[slot]);
            if (type.IsUndefined()) continue;
            const char* t = type.Text();
            const std::string_view kindText = t != nullptr ? t : "";
            bool supported = true;
            if (kind == 2) {
              const Value tied = Get(binding, __gamepad_index, e.bindingTied[slot]);
              if (multidevicePlayer0 && !tied.IsUndefined() && tied != gamepadIndex) continue;
              if (kindText == "gamepad button") {
                if (CallOn(gamepad, __get_held, Get(binding, __value, e.bindingValue[slot])).Truthy()) r.Digital();
              } else if (kindText == "gamepad axis") {
                const Value axis = Get(binding, __value, e.bindingValue[slot]);
                Value a = CallOn(gamepad, __get_value, axis);
                Value lo = Get(binding, __threshold_min), hi = Get(binding, __threshold_max);
                if (lo.IsUndefined() || hi.IsUndefined()) {
                  const Value thresholds = CallOn(player, __axis_threshold_get, axis);
                  lo = Get(thresholds, __mini);
                  hi = Get(thresholds, __maxi);
                }
                if (Get(binding, __axis_negative) == Value(true)) a = Value(0) - a;
                const Value scaled = f.Call(clamp, (a - lo) / (hi - lo), 0, 1);
                if (a > r.raw) {
                  r.raw = a;
                  r.rawAnalogue = true;
                  r.minThreshold = lo;
                  r.maxThreshold = hi;
                }
                if (scaled > r.value) {
                  r.value = scaled;
                  r.analogue = true;
                }
              } else {
                supported = false;
              }
            } else if (kindText == "key" && kind == 0) {
              if (KeyDown(f, Get(binding, __value, e.bindingValue[slot]).Real())) r.Digital();
            } else if (kindText == "mouse button") {
              if (f.Call(input_mouse_check, Get(binding, __value, e.bindingValue[slot])).Truthy()) r.Digital();
            } else if (kindText == "mouse wheel up") {
              if (f.Call(mouse_wheel_up).Truthy()) r.Digital();
            } else if (kindText == "mouse wheel down") {
              if (f.Call(mouse_wheel_down).Truthy()) r.Digital();
            } else {
              supported = false;
            }
            if (!supported && reportUnsupported) {
              f.Call(__input_error, "Binding unsupported\nplayer index = ", f.Member(player, __index).Get(),
                     "\nprofile = ", profileName, "\nsource = ", sources[s], "\nverb = ", verbs[v], "\nalt = ", slot,
                     "\nbinding = ", binding);
            }
          }
        }
      }
    }
    put(__value, input_verb_state::kValue, r.value);
    put(__raw, input_verb_state::kRaw, r.raw);
    if (!r.rawAnalogue.IsUndefined()) put(__raw_analogue, input_verb_state::kRawAnalogue, r.rawAnalogue);
    if (!r.analogue.IsUndefined()) put(__analogue, input_verb_state::kAnalogue, r.analogue);
    put(__min_threshold, input_verb_state::kMinThreshold, r.minThreshold);
    put(__max_threshold, input_verb_state::kMaxThreshold, r.maxThreshold);
  }
}

BW_SCRIPT(__input_player_tick_sources) {
  PlayerSteps& steps = StepsOf(Member(Arg(0), __index));
  ReadSources(*this, Arg(0), steps, steps.NextStep());
}

}  // namespace bw::game::input_player_tick
