// One verb's state for one player: the step's value and everything derived from it (press, hold
// and release edges with their times, double, long and quick presses, toggle, cooldown and
// inactivity). The player clears every state at the start of its tick, writes the step's values
// from its sources and then ticks the states; the checks only read them.
//
// The methods are stored on each state as methods bound to it, so any caller can invoke
// `state.__clear()` through the member without passing the state as self.

#include "game/core/routine.h"
#include "game/input/input_config.h"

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

// Begins a step: the previous values move back and the one-step flags drop.
BW_SCRIPT(__input_verb_state_clear) {
  Self(__previous_value) = Self(__value);
  Self(__previous_raw_analogue) = Self(__raw_analogue);
  Self(__value) = 0;
  Self(__raw) = 0;
  Self(__press) = false;
  Self(__held) = false;
  Self(__release) = false;
  Self(__double_press) = false;
  Self(__double_release) = false;
  Self(__long_press) = false;
  Self(__long_release) = false;
  Self(__quick_press) = false;
  Self(__toggle_prev_value) = Self(__toggle_value);
  Self(__toggle_value) = 0;
}

// Arguments: the player's verb group states (not read), the player's active flag. Runs for every
// verb of every player each step, so each field is read once and only changed fields are written.
BW_SCRIPT(__input_verb_state_tick) {
  const Value global = Self(__global);
  // The library clock: the step counter, unless the library counts milliseconds.
  const Value time = INPUT_TIMER_MILLISECONDS ? Call(__input_get_time) : Member(global, __frame).Get();
  const bool active = Arg(1).Truthy();
  bool resetHistory = false;
  const bool basic = Self(__type).Get() == Value(0);

  // Toggle: the verb flips on each rising edge of its source value and holds the flipped state.
  Value value = Self(__value);
  Self(__toggle_value) = value;
  if (basic && Member(global, __toggle_momentary_state).Truthy() &&
      Call(variable_struct_exists, Member(global, __toggle_momentary_dict), Self(__name)).Truthy()) {
    if (Self(__toggle_prev_value).Get() < Value(0.1) && value > Value(0.1))
      Self(__toggle_state) = !Self(__toggle_state).Truthy();
    value = Self(__toggle_state);
    Self(__value) = value;
    Self(__raw) = value;
  }

  // Cooldown: no new hold for half a second of steps after each release.
  if (basic && Member(global, __cooldown_state).Truthy() &&
      Call(variable_struct_exists, Member(global, __cooldown_dict), Self(__name)).Truthy() &&
      time < Self(__release_time) + Value(0.5) * Call(game_get_speed, 0)) {
    value = 0;
    Self(__value) = 0;
    Self(__raw) = 0;
  }

  const Value previousValue = Self(__previous_value);
  const bool held = value > Value(0);
  if (held) {
    if (value > previousValue) Member(Self(__player), __last_input_time) = Member(global, __current_time);
    Self(__held) = true;
    Self(__held_time) = time;
    const Value maxValue = Self(__max_value);
    if (value > maxValue) Self(__max_value) = value;
  }

  Value pressTime = Self(__press_time);
  bool doubleHeld = Self(__double_held).Truthy();
  if (held != Self(__previous_held).Truthy()) {
    if (held) {
      Self(__consumed) = false;
      if (time - pressTime < Value(INPUT_DOUBLE_DELAY)) {
        Self(__double_press) = true;
        Self(__double_press_time) = time;
        Self(__double_held) = true;
        doubleHeld = true;
      }
      Self(__press) = true;
      Self(__press_time) = time;
      pressTime = time;
    } else {
      Self(__release) = true;
      Self(__release_time) = time;
      Self(__max_value) = 0;
      if (doubleHeld) {
        Self(__double_held) = false;
        doubleHeld = false;
        Self(__double_release) = true;
        Self(__double_release_time) = time;
      }
    }
    Self(__previous_held) = held;
  }

  bool longHeld = Self(__long_held).Truthy();
  if (held) {
    if (time - pressTime > Value(INPUT_LONG_DELAY)) {
      if (!longHeld) {
        Self(__long_press) = true;
        Self(__long_press_time) = time;
        Self(__long_held) = true;
        longHeld = true;
      }
    }
  } else if (longHeld) {
    Self(__long_release) = true;
    Self(__long_release_time) = time;
    Self(__long_held) = false;
    longHeld = false;
  }

  if (doubleHeld) Self(__double_held_time) = time;
  if (longHeld) Self(__long_held_time) = time;

  const bool rawAnalogue = Self(__raw_analogue).Truthy();
  const bool wasInactive = Self(__inactive).Truthy();
  const bool inactive = Self(__group_inactive).Truthy() || Self(__consumed).Truthy() || !active;
  if (inactive && !wasInactive) {
    resetHistory = true;
  } else if (rawAnalogue) {
    // Quick press: the value crossed the upper threshold this step having been at or below the
    // lower threshold within the last few raw readings.
    Value history = Self(__raw_history_array);
    Call(array_insert, history, 0, Self(__raw));
    Call(array_pop, history);
    const Value maxThreshold = Self(__max_threshold);
    if (previousValue < maxThreshold && value >= maxThreshold) {
      const Value minThreshold = Self(__min_threshold);
      for (int i = 1; i <= INPUT_QUICK_BUFFER; ++i) {
        if (history[i] <= minThreshold) {
          Self(__quick_press) = true;
          Self(__quick_press_time) = time;
          break;
        }
      }
    }
  } else if (Self(__previous_raw_analogue).Truthy()) {
    resetHistory = true;
  }

  if (inactive != wasInactive) Self(__inactive) = inactive;
  if (resetHistory) Self(__raw_history_array) = Call(array_create, INPUT_QUICK_BUFFER + 1, 0);
}

}  // namespace bw::game::input_verb_state
