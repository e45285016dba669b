// An on-screen button's record of its latest touch points, newest first, and the direction,
// length and speed of the recent path. A push recycles the oldest entry, so recording allocates
// nothing once it is switched on.

#include <algorithm>
#include <cmath>

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/record_call.h"
#include "game/input/virtual_button_methods.h"

namespace bw::game::input_virtual_history {

using input_player::SelfValue;
using input_records::CallOn;

BW_FUNCTION(__input_error);
BW_FUNCTION(point_direction);
BW_FUNCTION(array_insert);
BW_FUNCTION(array_delete);
BW_FUNCTION(array_push);

BW_VAR(__destroyed);
BW_VAR(__record_history);
BW_VAR(__history_array);
BW_VAR(__history_count);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_VAR(record_history);
BW_VAR(get_history);
BW_VAR(get_history_direction);
BW_VAR(get_history_distance);
BW_VAR(get_history_speed);
BW_VAR(__history_push);

constexpr int kDepth = INPUT_TOUCH_HISTORY_FRAMES;

BW_VIRTUAL_METHOD(record_history) {
  if (Self(__destroyed).Truthy()) return;
  Self(__record_history) = Arg(0);
  const bool on = Self(__record_history).Truthy();
  const bool recording = Self(__history_array).Get().Kind() == KIND_ARRAY;
  if (on != recording) {
    if (on) {
      const Value history = Array({});
      for (int i = 0; i <= kDepth; ++i) {
        const Value entry = NewStruct();
        Member(entry, x) = Value();
        Member(entry, y) = Value();
        Call(array_push, history, entry);
      }
      Self(__history_array) = history;
    } else {
      Self(__history_array) = Value();
    }
    Self(__history_count) = 0;
  }
  Return(SelfValue(*this));
}

BW_VIRTUAL_METHOD(get_history) {
  if (Self(__destroyed).Truthy()) return;
  Return(Self(__history_array));
}

// Arguments: x, y. The oldest entry takes the point and moves to the front.
BW_VIRTUAL_METHOD(__history_push) {
  const Value history = Self(__history_array);
  const Value oldest = history[kDepth];
  Member(oldest, x) = Arg(0);
  Member(oldest, y) = Arg(1);
  Call(array_delete, history, kDepth, 1);
  Call(array_insert, history, 0, oldest);
  Self(__history_count) += 1;
}

// The number of movements a query measures over: the request, capped by the depth and by the
// points pushed; 0 or less when there is nothing to measure. Direction and distance refuse a
// request outside 1 to the depth.
double Samples(ScriptFrame& f, bool checked) {
  const Value requested = f.Arg(0, 10);
  if (checked) {
    if (requested <= Value(0)) f.Call(__input_error, "Number of sampling frames must be 1 or greater");
    if (requested > Value(kDepth))
      f.Call(__input_error, "Number of sampling frames (", requested, ") cannot exceed INPUT_TOUCH_HISTORY_FRAMES (",
             kDepth, ")");
  }
  const double count = f.Self(__history_count).Get().Real() - 1;
  return std::min(std::min(count, requested.Real()), double(kDepth));
}

double Distance(const Value& history, int n) {
  double total = 0;
  for (int i = 1; i <= n; ++i) {
    const Value a = history[i - 1], b = history[i];
    const double dx = (RoutineFrame::Member(a, x).Get() - RoutineFrame::Member(b, x).Get()).Real();
    const double dy = (RoutineFrame::Member(a, y).Get() - RoutineFrame::Member(b, y).Get()).Real();
    total += std::sqrt(dx * dx + dy * dy);
  }
  return total;
}

BW_VIRTUAL_METHOD(get_history_direction) {
  if (Self(__destroyed).Truthy()) return;
  const double n = Samples(*this, true);
  if (n <= 0) return Return(0);
  const Value history = Self(__history_array);
  const Value newest = history[0], from = history[int(n)];
  Return(Call(point_direction, Member(from, x), Member(from, y), Member(newest, x), Member(newest, y)));
}

BW_VIRTUAL_METHOD(get_history_distance) {
  if (Self(__destroyed).Truthy()) return;
  const double n = Samples(*this, true);
  if (n <= 0) return Return(0);
  Return(Distance(Self(__history_array), int(n)));
}

BW_VIRTUAL_METHOD(get_history_speed) {
  if (Self(__destroyed).Truthy()) return;
  const double n = Samples(*this, false);
  if (n <= 0) return Return(0);
  Return(Distance(Self(__history_array), int(n)) / n);
}

}  // namespace bw::game::input_virtual_history
