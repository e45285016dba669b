// Checks that combine verbs: two opposite verbs as one direction (-1, 0, +1), the most recently
// pressed of several held verbs, and a quick flick of a stick across four direction verbs. They
// keep no state; the opposing checks build on the basic checks, which report bad arguments.

#include <cmath>

#include "game/core/routine.h"
#include "game/input/player_index_check.h"

namespace bw::game::input_verb_checks_combined {

// Reduces several verbs to one answer, by two routes. The opposing scripts ask the basic checks
// for yes or no, and look into the verb states only to compare press times when both verbs are
// held. The most-recent and flick scripts read the verb states themselves, so they validate a
// player index before using it. The flick script also accepts a player record in place of the
// index, and works on raw values and their recent history instead of the held flags.
BW_VAR(__players);
BW_VAR(__verb_state_dict);
BW_VAR(__basic_verb_array);
BW_VAR(__press_time);
BW_VAR(__inactive);
BW_VAR(__raw);
BW_VAR(__raw_analogue);
BW_VAR(__min_threshold);
BW_VAR(__max_threshold);
BW_VAR(__raw_history_array);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(input_check);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(input_check_repeat);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);
BW_FUNCTION(dot_product);

Value VerbStates(const Value& global, const Value& index) {
  return RoutineFrame::Member(RoutineFrame::Member(global, __players)[int32_t(index.Real())], __verb_state_dict);
}

// Whether the negative verb's press is strictly later than the positive verb's.
bool NegativePressedLater(RoutineFrame& f, const Value& negative, const Value& positive, const Value& index) {
  // Both verbs must exist, which callers ensure by coming here only once input_check has found
  // both held. Equal times give false, so two verbs pressed in the same step resolve to the
  // positive one.
  const Value states = VerbStates(f.Call(__input_global), index);
  const Value negativeTime = RoutineFrame::Member(f.Call(variable_struct_get, states, negative), __press_time);
  const Value positiveTime = RoutineFrame::Member(f.Call(variable_struct_get, states, positive), __press_time);
  return negativeTime > positiveTime;
}

BW_SCRIPT(input_check_opposing) {
  const Value negative = Arg(0), positive = Arg(1), index = Arg(2, 0);
  const bool mostRecent = Arg(3, false).Truthy();
  const bool negativeHeld = Call(input_check, negative, index).Truthy();
  const bool positiveHeld = Call(input_check, positive, index).Truthy();
  if (!negativeHeld && !positiveHeld) return Return(0);
  if (negativeHeld && positiveHeld) {
    if (!mostRecent) return Return(0);
    return Return(NegativePressedLater(*this, negative, positive, index) ? -1 : 1);
  }
  Return(negativeHeld ? -1 : 1);
}

BW_SCRIPT(input_check_opposing_pressed) {
  const Value negative = Arg(0), positive = Arg(1), index = Arg(2, 0);
  const bool mostRecent = Arg(3, false).Truthy();
  const bool negativePressed = Call(input_check_pressed, negative, index).Truthy();
  const bool positivePressed = Call(input_check_pressed, positive, index).Truthy();
  // Here held verbs don't matter: one press gives -1 or 1, and two in the same step cancel, 1 - 1
  // = 0.
  if (mostRecent) return Return(int(positivePressed) - int(negativePressed));
  if (!negativePressed && !positivePressed) return Return(0);
  const bool negativeHeld = Call(input_check, negative, index).Truthy();
  const bool positiveHeld = Call(input_check, positive, index).Truthy();
  // A press counts only while the opposite verb is up. Pressing right with left held falls through
  // to 0, as do both pressed together.
  if (positivePressed && !negativeHeld) return Return(1);
  if (negativePressed && !positiveHeld) return Return(-1);
  Return(0);
}

// Repeats of one verb count only while the other stayed away for the whole guard window.
BW_SCRIPT(input_check_opposing_repeat) {
  const Value negative = Arg(0), positive = Arg(1), index = Arg(2, 0);
  const bool mostRecent = Arg(3, false).Truthy();
  const Value delay = Arg(4, 10), predelay = Arg(5, 30);
  // With the defaults the window is 10 + 30 = 40 steps. If left was last held 2 steps before right
  // went down, right's pulse at step 30 is 32 steps after left and is dropped, while the one at
  // step 40 is 42 steps after and counts.
  const Value window = delay + predelay;
  const bool negativeHeld = Call(input_check, negative, index).Truthy();
  const bool positiveHeld = Call(input_check, positive, index).Truthy();
  if (!negativeHeld && !positiveHeld) return Return(0);
  if (negativeHeld && positiveHeld && !mostRecent) return Return(0);
  const bool negativeRepeat = Call(input_check_repeat, negative, index, delay, predelay).Truthy();
  const bool positiveRepeat = Call(input_check_repeat, positive, index, delay, predelay).Truthy();
  if (!negativeRepeat && !positiveRepeat) return Return(0);
  if (negativeHeld && !positiveHeld)
    return Return(negativeRepeat && !Call(input_check, positive, index, window).Truthy() ? -1 : 0);
  if (positiveHeld && !negativeHeld)
    return Return(positiveRepeat && !Call(input_check, negative, index, window).Truthy() ? 1 : 0);
  // Both verbs are held from here on, so a buffered input_check on the other would always succeed
  // and block every pulse. The age of the other's press is tested instead: with left pressed 5
  // steps before right, right's pulse at 30 is dropped (35 <= 40) and the one at 40 counts (45).
  if (NegativePressedLater(*this, negative, positive, index))
    return Return(negativeRepeat && !Call(input_check_pressed, positive, index, window).Truthy() ? -1 : 0);
  Return(positiveRepeat && !Call(input_check_pressed, negative, index, window).Truthy() ? 1 : 0);
}

BW_SCRIPT(input_check_press_most_recent) {
  Value verbs = Arg(0, -3);
  const Value index = Arg(1, 0);
  if (!input_records::PlayerIndexValid(*this, __input_error, index)) return;
  const Value global = Call(__input_global);
  // Anything but an array, even a single verb name, means every basic verb.
  if (!Call(is_array, verbs).Truthy()) verbs = Member(global, __basic_verb_array);
  const Value states = VerbStates(global, index);
  Value bestTime = -1;
  Value best;
  const int32_t n = Call(array_length, verbs).Int();
  for (int32_t i = 0; i < n; ++i) {
    const Value verb = verbs[i];
    const Value pressTime = Member(Call(variable_struct_get, states, verb), __press_time);
    // The strict comparison lets the first listed verb win a tie. The time moves on only for a
    // held verb: if right was pressed last but is up again, it is skipped and an older, still held
    // left can win. With nothing held the result stays undefined.
    if (pressTime > bestTime && Call(input_check, verb, index).Truthy()) {
      best = verb;
      bestTime = pressTime;
    }
  }
  Return(best);
}

// True when the stick reached the outer threshold this step coming from the centre, or from the
// opposite side, within the last few steps.
BW_SCRIPT(input_check_quick_pressed_2d) {
  const Value player = Arg(4, 0);
  Value states;
  if (Call(is_struct, player).Truthy()) {
    states = Member(player, __verb_state_dict);
  } else {
    if (!input_records::PlayerIndexValid(*this, __input_error, player)) return;
    states = VerbStates(Call(__input_global), player);
  }

  static const char* const kNotRecognised[4] = {"Left verb not recognised (", "Right verb not recognised (",
                                                "Up verb not recognised (", "Down verb not recognised ("};
  Value state[4];  // left, right, up, down
  for (int i = 0; i < 4; ++i) {
    state[i] = Call(variable_struct_get, states, Arg(i));
    if (!Call(is_struct, state[i]).Truthy()) {
      Call(__input_error, kNotRecognised[i], Arg(i), ")");
      return;
    }
  }
  for (const Value& s : state)
    if (Member(s, __inactive).Truthy()) return Return(false);

  double raw[4];
  double inner = 0, outer = 0;
  int pushed = 0;
  for (int i = 0; i < 4; ++i) {
    const Value r = Member(state[i], __raw);
    raw[i] = r.Real();
    if (r > Value(0)) {
      // One pushed verb with a digital source, such as a key, rules out a flick.
      if (!Member(state[i], __raw_analogue).Truthy()) return Return(false);
      inner += Member(state[i], __min_threshold).Real();
      outer += Member(state[i], __max_threshold).Real();
      ++pushed;
    }
  }
  if (pushed == 0) return Return(false);
  // Only pushed verbs share in the average: right at 0.3 and 0.95 with down at 0.2 and 0.85 gives
  // 0.25 and 0.9. The check above keeps the divisor from being zero.
  inner /= pushed;
  outer /= pushed;

  double dx = raw[1] - raw[0], dy = raw[3] - raw[2];
  const double m = std::sqrt(dx * dx + dy * dy);
  if (Value(m) < Value(outer)) return Return(false);
  // Scaled to length 1, so that the dot product below measures how far an old position lay along
  // the new direction.
  dx /= m;
  dy /= m;

  auto historyAt = [&](int i, int step) { return Member(state[i], __raw_history_array).Get()[step].Real(); };
  double hx = historyAt(1, 1) - historyAt(0, 1), hy = historyAt(3, 1) - historyAt(2, 1);
  // The step before must still have been inside the outer threshold, so a stick resting at the
  // edge doesn't answer true again.
  if (!(Value(std::sqrt(hx * hx + hy * hy)) < Value(outer))) return Return(false);
  // With thresholds 0.3 and 0.95, a stick now at 1.0 to the right after 0.6 and 0.1 succeeds at
  // the second step back, since 0.1 < 0.3. Coming from 0.8 on the left, the dot product is -0.8,
  // below -0.3, and succeeds at once. A slow push through 0.5, 0.7 and 0.9 finds neither and gives
  // false.
  for (int step = 1; step <= 3; ++step) {
    hx = historyAt(1, step) - historyAt(0, step);
    hy = historyAt(3, step) - historyAt(2, step);
    if (Value(std::sqrt(hx * hx + hy * hy)) < Value(inner)) return Return(true);
    if (Call(dot_product, dx, dy, hx, hy) < Value(-inner)) return Return(true);
  }
  Return(false);
}

}  // namespace bw::game::input_verb_checks_combined
