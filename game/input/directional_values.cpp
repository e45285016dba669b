// Four direction verbs of a player combined into one vector: keys and buttons override sticks,
// the vector is clamped to length 1, a stick's dead zone comes from its verbs' thresholds, and
// of two opposite directions the one pressed last can win.

#include <algorithm>
#include <cmath>

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/player_index_check.h"
#include "game/input/player_methods.h"

namespace bw::game::input_directional_values {

using input_player::FieldByName;
using input_records::PlayerIndexValid;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(input_xy);

BW_VAR(__players);
BW_VAR(__verb_state_dict);
BW_VAR(__inactive);
BW_VAR(__raw);
BW_VAR(__raw_analogue);
BW_VAR(__press_time);
BW_VAR(__min_threshold);
BW_VAR(__max_threshold);
BW_VAR(__result);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

struct Direction {
  Value state;
  double value = 0;
  bool analogue = false;
};

// Arguments: left, right, up and down verbs, player index (or a player record), most-recent flag.
// Gives the same struct on every call, rewritten each time.
BW_SCRIPT(input_xy) {
  const Value index = Arg(4, 0);
  const bool mostRecent = Arg(5, false).Truthy();
  Value states;
  if (index.Kind() == KIND_OBJECT) {
    states = Member(index, __verb_state_dict);
  } else {
    if (!PlayerIndexValid(*this, __input_error, index)) return;
    states = Member(Member(Call(__input_global), __players).Get()[index.Int()], __verb_state_dict);
  }
  Direction d[4];
  for (int i = 0; i < 4; ++i) d[i].state = FieldByName(states, Arg(i));
  static const char* const kMissing[4] = {"Left", "Right", "Up", "Down"};
  for (int i = 0; i < 4; ++i) {
    if (d[i].state.Kind() != KIND_OBJECT) {
      Call(__input_error, kMissing[i], " verb not recognised (", Arg(i), ")");
      return;
    }
  }
  bool digital = false;
  for (Direction& v : d) {
    v.value = Member(v.state, __inactive).Truthy() ? 0.0 : Member(v.state, __raw).Get().Real();
    v.analogue = Member(v.state, __raw_analogue).Truthy();
    if (v.value > 0 && !v.analogue) digital = true;
  }
  if (digital)
    for (Direction& v : d)
      if (v.analogue) v.value = 0;
  Direction &left = d[0], &right = d[1], &up = d[2], &down = d[3];
  double dx = right.value - left.value, dy = down.value - up.value;
  if (mostRecent) {
    if (left.value > 0 && right.value > 0)
      dx = Member(left.state, __press_time).Get() > Member(right.state, __press_time).Get() ? -left.value : right.value;
    if (up.value > 0 && down.value > 0)
      dy = Member(up.state, __press_time).Get() > Member(down.state, __press_time).Get() ? -up.value : down.value;
  }

  const Value statics = StaticsOf(input_xy);
  Value result = input_player::FieldById(statics, __result.Id());
  if (result.IsUndefined()) {
    result = NewStruct();
    Member(statics, __result) = result;
  }
  double rx = 0, ry = 0;
  double length = std::sqrt(dx * dx + dy * dy);
  if (length > 0) {
    // Clamped to length 1 (always, in this build).
    dx /= std::max(1.0, length);
    dy /= std::max(1.0, length);
    length = std::min(1.0, length);
    if (digital) {
      rx = dx;
      ry = dy;
    } else {
      int count = 0;
      double mins = 0, maxs = 0;
      for (Direction& v : d) {
        if (!(v.value > 0)) continue;
        ++count;
        mins += Member(v.state, __min_threshold).Get().Real();
        maxs += Member(v.state, __max_threshold).Get().Real();
      }
      if (count > 0) {
        const double lo = mins / count, hi = maxs / count;
        // Equal thresholds leave no range to scale through: past the threshold is full length.
        double factor = hi > lo ? (length - lo) / (hi - lo) : (length > lo ? 1.0 : 0.0);
        factor = std::clamp(factor, 0.0, 1.0);
        rx = dx * factor;
        ry = dy * factor;
      }
    }
  }
  Member(result, x) = rx;
  Member(result, y) = ry;
  Return(result);
}

BW_SCRIPT(input_x) {
  Return(Member(Call(input_xy, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), Arg(5, false)), x));
}

BW_SCRIPT(input_y) {
  Return(Member(Call(input_xy, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4), Arg(5, false)), y));
}

}  // namespace bw::game::input_directional_values
