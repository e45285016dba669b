// The input player's step: connection, the binding scan, then every verb cleared, read from the
// player's sources through its current profile's bindings, and stepped into press, hold and
// release; then chords, combos, the cursor and vibration. `__input_player_tick_sources` is the
// reading: where device state becomes verb values.

#include <string_view>

#include "game/input/player_methods.h"
#include "runner/value/member_slots.h"
#include "game/input/record_call.h"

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

BW_PLAYER_METHOD(__tick) {
  const Value self = SelfValue(*this);
  if (Self(__ghost).Truthy()) {
    Self(__connected) = true;
    Self(__post_disconnection_tick) = false;
  } else {
    Self(__connected) = false;
    const Value sources = Self(__source_array);
    const int n = Call(array_length, sources).Int();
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

  const Value global = Self(__global);
  const Value all = Member(global, __all_verb_array);
  const Value states = Self(__verb_state_dict);
  const int n = Call(array_length, all).Int();
  for (int i = 0; i < n; ++i) CallOn(FieldByName(states, all[i]), __clear);

  Call(__input_player_tick_sources, self);
  CallOn(self, __tick_basic_verbs);
  CallOn(self, __tick_chord_verbs);
  CallOn(self, __tick_combo_verbs);
  CallOn(Self(__cursor), __tick);
  CallOn(self, __tick_vibration);
  if (!Self(__connected).Truthy()) Self(__post_disconnection_tick) = true;
}

BW_PLAYER_METHOD(__tick_basic_verbs) {
  const Value verbs = Member(Self(__global), __basic_verb_array);
  const Value states = Self(__verb_state_dict);
  const Value groups = Self(__verb_group_state_dict);
  const Value active = Self(__active);
  const int n = Call(array_length, verbs).Int();
  for (int i = 0; i < n; ++i) CallOn(FieldByName(states, verbs[i]), __tick, groups, active);
}

// The chord and combo passes: a satisfied definition reads exactly 1 this frame.
static void TickComplexVerbs(RoutineFrame& f, VariableName& verbArray, VariableName& definitionDict) {
  const Value verbs = f.Member(f.Self(__global), verbArray);
  const Value states = f.Self(__verb_state_dict);
  const Value definitions = f.Self(definitionDict);
  const Value groups = f.Self(__verb_group_state_dict);
  const Value active = f.Self(__active);
  const int n = f.Call(array_length, verbs).Int();
  for (int i = 0; i < n; ++i) {
    const int32_t id = FieldId(verbs[i]);
    const Value state = FieldById(states, id);
    if (CallOn(FieldById(definitions, id), __evaluate, states).Truthy()) {
      f.Member(state, __value) = 1.0;
      f.Member(state, __raw) = 1.0;
    }
    CallOn(state, __tick, groups, active);
  }
}

BW_PLAYER_METHOD(__tick_chord_verbs) { TickComplexVerbs(*this, __chord_verb_array, __chord_state_dict); }
BW_PLAYER_METHOD(__tick_combo_verbs) { TickComplexVerbs(*this, __combo_verb_array, __combo_state_dict); }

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
// every frame: straight to the member slots, each name keeping its inline slot cache.
static Value Get(const Value& record, VariableName& name) {
  if (record.Kind() != KIND_OBJECT) return RoutineFrame::Member(record, name);
  const RValue* slot = Member_ForRead(record.Raw()->obj, name.Id(), name.Site());
  return slot != nullptr ? Value(*slot) : Value();
}
static void Put(const Value& record, VariableName& name, const Value& value) {
  Member_Assign(record.Raw()->obj, name.Id(), value.Raw(), name.Site());
}

BW_SCRIPT(__input_player_tick_sources) {
  const Value player = Arg(0);
  const Value global = Member(player, __global);
  const Value profileName = Member(player, __profile_name);
  Value profile;
  if (Call(is_string, profileName).Truthy()) profile = FieldByName(Member(player, __profiles_dict), profileName);
  const bool haveProfile = Call(is_struct, profile).Truthy();
  const Value mode = Member(global, __source_mode);
  const bool multidevicePlayer0 = mode == Value(4) && Member(player, __index).Get() == Value(0);
  const bool reportUnsupported = mode != Value(3) && mode != Value(4);
  const bool inputAllowed = Member(global, __game_input_allowed).Truthy();
  const Value gamepads = Member(global, __gamepads);
  const Value sources = Member(player, __source_array);
  const int sourceCount = Call(array_length, sources).Int();
  const Value verbs = Member(global, __basic_verb_array);
  const Value states = Member(player, __verb_state_dict);
  const int verbCount = Call(array_length, verbs).Int();

  for (int v = 0; v < verbCount; ++v) {
    const Value verb = verbs[v];
    const int32_t verbId = FieldId(verb);
    const Value state = FieldById(states, verbId);
    Reading r;
    if (inputAllowed) {
      if (!Get(state, __virtual_value).IsUndefined() && !Get(state, __virtual_raw_value).IsUndefined() &&
          !Get(state, __virtual_analogue).IsUndefined()) {
        r.raw = Get(state, __virtual_raw_value);
        r.value = Get(state, __virtual_value);
        r.analogue = r.rawAnalogue = Get(state, __virtual_analogue);
        r.minThreshold = 0.0;
        r.maxThreshold = 1.0;
        Put(state, __virtual_value, Value());
        Put(state, __virtual_raw_value, Value());
        Put(state, __virtual_analogue, Value());
      }
      if (!Get(state, __force_value).IsUndefined() && !Get(state, __force_analogue).IsUndefined()) {
        r.raw = r.value = Get(state, __force_value);
        r.analogue = r.rawAnalogue = Get(state, __force_analogue);
        r.minThreshold = 0.0;
        r.maxThreshold = 1.0;
        Put(state, __force_value, Value());
        Put(state, __force_analogue, Value());
      }
      if (haveProfile) {
        const Value bindings = FieldById(profile, verbId);
        for (int s = 0; s < sourceCount; ++s) {
          const Value source = sources[s];
          const int kind = Get(source, __source).Int();
          if (kind == 3) continue;  // touch reads nothing here
          if (kind != 0 && kind != 1 && kind != 2) continue;
          Value gamepad;
          const Value gamepadIndex = Get(source, __gamepad);
          if (kind == 2) {
            if (!Call(input_gamepad_is_connected, gamepadIndex).Truthy()) continue;
            gamepad = gamepads[gamepadIndex.Int()];
          }
          for (int slot = 0; slot < kAlternates; ++slot) {
            const Value binding = bindings[slot];
            const Value type = Get(binding, __type);
            if (type.IsUndefined()) continue;
            const char* t = type.Text();
            const std::string_view kindText = t != nullptr ? t : "";
            bool supported = true;
            if (kind == 2) {
              const Value tied = Get(binding, __gamepad_index);
              if (multidevicePlayer0 && !tied.IsUndefined() && tied != gamepadIndex) continue;
              if (kindText == "gamepad button") {
                if (CallOn(gamepad, __get_held, Get(binding, __value)).Truthy()) r.Digital();
              } else if (kindText == "gamepad axis") {
                const Value axis = Get(binding, __value);
                Value a = CallOn(gamepad, __get_value, axis);
                Value lo = Get(binding, __threshold_min), hi = Get(binding, __threshold_max);
                if (lo.IsUndefined() || hi.IsUndefined()) {
                  const Value thresholds = CallOn(player, __axis_threshold_get, axis);
                  lo = Get(thresholds, __mini);
                  hi = Get(thresholds, __maxi);
                }
                if (Get(binding, __axis_negative) == Value(true)) a = Value(0) - a;
                const Value scaled = Call(clamp, (a - lo) / (hi - lo), 0, 1);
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
              if (Call(keyboard_check, Get(binding, __value).Real()).Truthy()) r.Digital();
            } else if (kindText == "mouse button") {
              if (Call(input_mouse_check, Get(binding, __value)).Truthy()) r.Digital();
            } else if (kindText == "mouse wheel up") {
              if (Call(mouse_wheel_up).Truthy()) r.Digital();
            } else if (kindText == "mouse wheel down") {
              if (Call(mouse_wheel_down).Truthy()) r.Digital();
            } else {
              supported = false;
            }
            if (!supported && reportUnsupported) {
              Call(__input_error, "Binding unsupported\nplayer index = ", Member(player, __index).Get(), "\nprofile = ",
                   profileName, "\nsource = ", source, "\nverb = ", verb, "\nalt = ", slot, "\nbinding = ", binding);
            }
          }
        }
      }
    }
    Put(state, __value, r.value);
    Put(state, __raw, r.raw);
    if (!r.rawAnalogue.IsUndefined()) Put(state, __raw_analogue, r.rawAnalogue);
    if (!r.analogue.IsUndefined()) Put(state, __analogue, r.analogue);
    Put(state, __min_threshold, r.minThreshold);
    Put(state, __max_threshold, r.maxThreshold);
  }
}

}  // namespace bw::game::input_player_tick
