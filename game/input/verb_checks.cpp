// The verb checks: is a verb of a player held, pressed or released this step (or within a buffer
// of steps), double-, long- or quick-pressed, repeating. They answer from the player's verb
// states and change nothing. All but the repeat check share one skeleton: defaults, player index,
// every basic verb (-3, three checks only), an array of verbs, the verb state, inactivity, then
// the unbuffered flag or the buffered time.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_index_check.h"

namespace bw::game::input_verb_checks {

BW_VAR(__players);
BW_VAR(__verb_state_dict);
BW_VAR(__basic_verb_array);
BW_VAR(__cleared);
BW_VAR(__inactive);
BW_VAR(__held);
BW_VAR(__press);
BW_VAR(__release);
BW_VAR(__double_held);
BW_VAR(__double_press);
BW_VAR(__double_release);
BW_VAR(__long_held);
BW_VAR(__long_press);
BW_VAR(__long_release);
BW_VAR(__quick_press);
BW_VAR(__held_time);
BW_VAR(__press_time);
BW_VAR(__release_time);
BW_VAR(__double_held_time);
BW_VAR(__double_press_time);
BW_VAR(__double_release_time);
BW_VAR(__long_held_time);
BW_VAR(__long_press_time);
BW_VAR(__long_release_time);
BW_VAR(__quick_press_time);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_get_time);
BW_FUNCTION(__input_get_previous_time);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(is_numeric);
BW_FUNCTION(array_length);
BW_FUNCTION(floor);

// What one member of the family answers from.
struct Check {
  VariableName& flag;   // the unbuffered answer
  VariableName& time;   // the time of the buffered answer
  bool allVerbs;        // -3 means every basic verb
  bool honoursCleared;  // the cleared flag silences the unbuffered answer
};

constexpr int kAllVerbs = -3;

// The verb state of `verb` for the player at `index`, or undefined after reporting the verb.
Value VerbState(RoutineFrame& f, const Value& global, const Value& index, const Value& verb) {
  const Value player = RoutineFrame::Member(global, __players)[int32_t(index.Real())];
  const Value state = f.Call(variable_struct_get, RoutineFrame::Member(player, __verb_state_dict), verb);
  if (!f.Call(is_struct, state).Truthy()) {
    f.Call(__input_error, "Verb not recognised (", verb, ")");
    return Value();
  }
  return state;
}

Value RunCheck(ScriptFrame& f, const Check& check, const Value& verb, Value index, Value buffer) {
  if (index.IsUndefined()) index = 0;
  if (buffer.IsUndefined()) buffer = 0;
  if (!input_records::PlayerIndexValid(f, __input_error, index)) return Value();
  const Value global = f.Call(__input_global);

  Value verbs = verb;
  if (check.allVerbs && f.Call(is_numeric, verb).Truthy() && verb == Value(kAllVerbs))
    verbs = RoutineFrame::Member(global, __basic_verb_array);
  if (f.Call(is_array, verbs).Truthy()) {
    const int32_t n = f.Call(array_length, verbs).Int();
    for (int32_t i = 0; i < n; ++i)
      if (RunCheck(f, check, verbs[i], index, buffer).Truthy()) return true;
    return false;
  }

  const Value state = VerbState(f, global, index, verb);
  if (state.IsUndefined()) return Value();
  if (RoutineFrame::Member(state, __inactive).Truthy()) return false;
  if (buffer <= Value(0)) {
    if (check.honoursCleared && RoutineFrame::Member(global, __cleared).Truthy()) return false;
    return RoutineFrame::Member(state, check.flag).Get();
  }
  const Value time = RoutineFrame::Member(state, check.time);
  return time >= Value(0) && f.Call(__input_get_time) - time <= buffer;
}

#define BW_INPUT_VERB_CHECK(Name, Flag, Time, AllVerbs, HonoursCleared)   \
  BW_SCRIPT(Name) {                                                       \
    static const Check check{Flag, Time, AllVerbs, HonoursCleared};       \
    Return(RunCheck(*this, check, Arg(0), Arg(1), Arg(2)));               \
  }

BW_INPUT_VERB_CHECK(input_check, __held, __held_time, true, false)
BW_INPUT_VERB_CHECK(input_check_pressed, __press, __press_time, true, true)
BW_INPUT_VERB_CHECK(input_check_released, __release, __release_time, true, true)
BW_INPUT_VERB_CHECK(input_check_double, __double_held, __double_held_time, false, false)
BW_INPUT_VERB_CHECK(input_check_double_pressed, __double_press, __double_press_time, false, true)
BW_INPUT_VERB_CHECK(input_check_double_released, __double_release, __double_release_time, false, true)
BW_INPUT_VERB_CHECK(input_check_long, __long_held, __long_held_time, false, false)
BW_INPUT_VERB_CHECK(input_check_long_pressed, __long_press, __long_press_time, false, true)
BW_INPUT_VERB_CHECK(input_check_long_released, __long_release, __long_release_time, false, false)
BW_INPUT_VERB_CHECK(input_check_quick_pressed, __quick_press, __quick_press_time, false, true)

#undef BW_INPUT_VERB_CHECK

// A held verb repeats first `predelay` steps after its press step, then every `delay` steps.
BW_SCRIPT(input_check_repeat) {
  const Value verb = Arg(0);
  const Value index = Arg(1, 0);
  const Value delay = Arg(2, INPUT_REPEAT_DEFAULT_DELAY);
  const Value predelay = Arg(3, INPUT_REPEAT_DEFAULT_PREDELAY);
  if (!input_records::PlayerIndexValid(*this, __input_error, index)) return;
  const Value global = Call(__input_global);
  const Value state = VerbState(*this, global, index, verb);
  if (state.IsUndefined()) return;
  if (Member(global, __cleared).Truthy() || Member(state, __inactive).Truthy() || !Member(state, __held).Truthy()) {
    Return(false);
    return;
  }
  const Value pressTime = Member(state, __press_time);
  const Value t = (Call(__input_get_time) - pressTime) - predelay;
  if (t < Value(0)) {
    Return(false);
    return;
  }
  const Value p = (Call(__input_get_previous_time) - pressTime) - predelay;
  Return(Call(floor, t / delay) > Call(floor, p / delay));
}

}  // namespace bw::game::input_verb_checks
