// The on-screen button record: its constructor, the zone and kind setters, its settings and the
// getters of its state, and the clearing of its touch that applies its release behaviour. A
// destroyed button and the library's background button refuse the changes that would move or
// re-purpose them.

#include "game/core/routine.h"
#include "game/input/input_config.h"
#include "game/input/record_call.h"
#include "game/input/virtual_button_methods.h"

namespace bw::game::input_virtual_button {

using input_player::FieldById;
using input_player::SelfValue;
using input_records::CallOn;

// Each button is a script struct that enters itself in the global state's __virtual_array and
// keeps its zone, kind, settings and touch state in its own fields. The setters return the button,
// so calls can be chained. Creating or destroying a button, or changing its priority, raises
// __virtual_order_dirty in the global state; no sorting happens here. Switching a button off or
// restricting it to the first touch can end a held touch through __clear_state, which may in turn
// move the button home or destroy it.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_class_virtual);
BW_FUNCTION(array_push);
BW_FUNCTION(min);
BW_FUNCTION(max);

BW_VAR(__global);
BW_VAR(__virtual_array);
BW_VAR(__virtual_order_dirty);
BW_VAR(__destroyed);
BW_VAR(__background);
BW_VAR(__circular);
BW_VAR(__left);
BW_VAR(__top);
BW_VAR(__right);
BW_VAR(__bottom);
BW_VAR(__width);
BW_VAR(__height);
BW_VAR(__radius);
BW_VAR(__start_x);
BW_VAR(__start_y);
BW_VAR(__prev_x);
BW_VAR(__prev_y);
BW_VAR(__type);
BW_VAR(__reference);
BW_VAR(__verb_click);
BW_VAR(__verb_left);
BW_VAR(__verb_right);
BW_VAR(__verb_up);
BW_VAR(__verb_down);
BW_VAR(__threshold_min);
BW_VAR(__threshold_max);
BW_VAR(__release_behavior);
BW_VAR(__active);
BW_VAR(__priority);
BW_VAR(__follow);
BW_VAR(__record_history);
BW_VAR(__first_touch_only);
BW_VAR(__momentary);
BW_VAR(__touch_device);
BW_VAR(__pressed);
BW_VAR(__held);
BW_VAR(__released);
BW_VAR(__normalized_x);
BW_VAR(__normalized_y);
BW_VAR(__touch_x);
BW_VAR(__touch_y);
BW_VAR(__touch_start_x);
BW_VAR(__touch_start_y);
BW_VAR(__history_array);
BW_VAR(__history_count);
BW_VAR(__capture_frame);
BW_VAR(__max_distance);
BW_VAR(__click);
BW_VAR(__up);
BW_VAR(__down);
BW_VAR(__mini);
BW_VAR(__maxi);
BW_VAR(__position_result);
BW_VAR(__verbs_result);
BW_VAR(__threshold_result);
BW_VAR(__x);
BW_VAR(__y);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_VAR(destroy);
BW_VAR(rectangle);
BW_VAR(circle);
BW_VAR(get_position);
BW_VAR(button);
BW_VAR(hpad);
BW_VAR(vpad);
BW_VAR(dpad);
BW_VAR(thumbstick);
BW_VAR(touchpad);
BW_VAR(get_type);
BW_VAR(get_verbs);
BW_VAR(threshold);
BW_VAR(get_threshold);
BW_VAR(active);
BW_VAR(get_active);
BW_VAR(priority);
BW_VAR(get_priority);
BW_VAR(follow);
BW_VAR(get_follow);
BW_VAR(release_behavior);
BW_VAR(get_release_behavior);
BW_VAR(first_touch_only);
BW_VAR(get_first_touch_only);
BW_VAR(reference_point);
BW_VAR(get_reference_point);
BW_VAR(momentary);
BW_VAR(get_momentary);
BW_VAR(pressed);
BW_VAR(check);
BW_VAR(released);
BW_VAR(get_x);
BW_VAR(get_y);
BW_VAR(get_touch_x);
BW_VAR(get_touch_y);
BW_VAR(get_touch_dx);
BW_VAR(get_touch_dy);
BW_VAR(get_touch_start_x);
BW_VAR(get_touch_start_y);
BW_VAR(__clear_state);

// These numbers are stored in __type and handed to scripts unchanged by get_type, so renumbering
// them changes what scripts see.
enum Kind { kButton = 0, kDpad4 = 1, kDpad8 = 2, kHpad = 3, kVpad = 4, kThumbstick = 5, kTouchpad = 6 };
// __clear_state has branches for kGoHome and kDestroy only; kStay, like any other value, leaves
// the button where it is.
enum Release { kStay = 0, kDestroy = 1, kGoHome = 2 };

BW_SCRIPT(__input_class_virtual) {
  const Value statics = StaticsOf(__input_class_virtual);
  input_player::InstallSharedMethods<input_virtual::VirtualRecord>(statics);
  // The first button looks the global state up and keeps it on the constructor's statics; later
  // ones reuse it, and the methods reach it as Self(__global).
  if (FieldById(statics, __global.Id()).IsUndefined()) Member(statics, __global) = Call(__input_global);
  const Value global = Member(statics, __global);
  Call(array_push, Member(global, __virtual_array).Get(), SelfValue(*this));
  Member(global, __virtual_order_dirty) = true;

  Self(__destroyed) = false;
  Self(__background) = false;
  // Undefined here means no zone has been set yet; rectangle stores false and circle true. The
  // position fields below start undefined for the same reason.
  Self(__circular) = Value();
  Self(__left) = Value();
  Self(__top) = Value();
  Self(__right) = Value();
  Self(__bottom) = Value();
  Self(__width) = Value();
  Self(__height) = Value();
  Self(__x) = Value();
  Self(__y) = Value();
  Self(__radius) = Value();
  // The home point for kGoHome. It stays undefined until a zone is set, and __clear_state checks
  // for that.
  Self(__start_x) = Value();
  Self(__start_y) = Value();
  Self(__prev_x) = Value();
  Self(__prev_y) = Value();
  Self(__type) = int64_t{kButton};
  Self(__reference) = int64_t{0};
  Self(__verb_click) = Value();
  Self(__verb_left) = Value();
  Self(__verb_right) = Value();
  Self(__verb_up) = Value();
  Self(__verb_down) = Value();
  Self(__threshold_min) = INPUT_VIRTUAL_BUTTON_MIN_THRESHOLD;
  Self(__threshold_max) = INPUT_VIRTUAL_BUTTON_MAX_THRESHOLD;
  Self(__release_behavior) = int64_t{kStay};
  Self(__active) = true;
  Self(__priority) = 0;
  Self(__follow) = false;
  Self(__record_history) = false;
  Self(__first_touch_only) = false;
  Self(__momentary) = false;
  // Undefined stands for "no touch", because 0 is a real device number.
  Self(__touch_device) = Value();
  Self(__pressed) = false;
  Self(__held) = false;
  Self(__released) = false;
  Self(__normalized_x) = 0;
  Self(__normalized_y) = 0;
  Self(__touch_x) = Value();
  Self(__touch_y) = Value();
  Self(__touch_start_x) = Value();
  Self(__touch_start_y) = Value();
  Self(__history_array) = Value();
  Self(__history_count) = 0;
  Self(__capture_frame) = Value();
  Self(__max_distance) = 1;
}

// There are two levels of refusal. The zone and kind setters use this one, which also protects the
// background button; threshold, active, priority and follow test only for destruction, so the
// background button accepts them.
bool Refused(const ScriptFrame& f) { return f.Self(__destroyed).Truthy() || f.Self(__background).Truthy(); }
bool Destroyed(const ScriptFrame& f) { return f.Self(__destroyed).Truthy(); }

// The shared result struct of one getter, made empty on its first use.
Value SharedResult(VariableName& slot) {
  // The struct belongs to the getter, not to the button: the next call of the same getter on any
  // button overwrites it. A caller comparing two buttons must copy the first result before asking
  // for the second.
  const Value statics = RoutineFrame::StaticsOf(__input_class_virtual);
  Value result = FieldById(statics, slot.Id());
  if (result.IsUndefined()) {
    result = RoutineFrame::NewStruct();
    RoutineFrame::Member(statics, slot) = result;
  }
  return result;
}

BW_VIRTUAL_METHOD(destroy) {
  // The button is only marked, and its entry stays in __virtual_array. Its touch fields are not
  // reset here either, which is why the state getters test this flag.
  Self(__destroyed) = true;
  Member(Self(__global), __virtual_order_dirty) = true;
}

// Arguments: two opposite corners, in either order.
BW_VIRTUAL_METHOD(rectangle) {
  const Value self = SelfValue(*this);
  if (Refused(*this)) return Return(self);
  // Corners (100, 80) and (20, 30) give left 20, top 30, right 100 and bottom 80.
  const Value left = Call(min, Arg(0), Arg(2)), top = Call(min, Arg(1), Arg(3));
  const Value right = Call(max, Arg(0), Arg(2)), bottom = Call(max, Arg(1), Arg(3));
  Self(__circular) = false;
  Self(__left) = left;
  Self(__top) = top;
  Self(__right) = right;
  Self(__bottom) = bottom;
  // Both edges count as part of the zone, hence the 1: from 20 to 100 is 81 wide. The centre is
  // the plain midpoint, 60.
  Self(__width) = Value(1) + right - left;
  Self(__height) = Value(1) + bottom - top;
  Self(__x) = Value(0.5) * (left + right);
  Self(__y) = Value(0.5) * (bottom + top);
  // Clears the radius of an earlier circle, so get_position does not report it for a rectangle.
  Self(__radius) = Value();
  // Setting a zone also sets a new home point, so a later kGoHome returns here and not to an older
  // place.
  Self(__start_x) = Self(__x).Get();
  Self(__start_y) = Self(__y).Get();
  Return(self);
}

// Arguments: centre x, centre y, radius.
BW_VIRTUAL_METHOD(circle) {
  const Value self = SelfValue(*this);
  if (Refused(*this)) return Return(self);
  const Value cx = Arg(0), cy = Arg(1), r = Arg(2);
  Self(__circular) = true;
  // These are the edges of the enclosing square: centre (50, 40) with radius 10 gives 40, 30, 60
  // and 50. Width and height are exactly twice the radius, without the extra 1 of a rectangle.
  Self(__left) = cx - r;
  Self(__top) = cy - r;
  Self(__right) = cx + r;
  Self(__bottom) = cy + r;
  Self(__width) = Value(2) * r;
  Self(__height) = Value(2) * r;
  Self(__x) = cx;
  Self(__y) = cy;
  Self(__radius) = r;
  Self(__start_x) = cx;
  Self(__start_y) = cy;
  Return(self);
}

BW_VIRTUAL_METHOD(get_position) {
  const Value result = SharedResult(__position_result);
  // The x and y in the result are the centre, not a corner. The radius is undefined for a
  // rectangle, and every field is undefined before a zone is set.
  for (VariableName* field : {&__left, &__top, &__right, &__bottom, &__width, &__height, &__x, &__y, &__radius})
    Member(result, *field) = Self(*field).Get();
  Return(result);
}

// Sets the kind and its verbs; verbs the kind does not use become undefined.
void SetKind(ScriptFrame& f, int kind, bool leftRight, bool upDown, const Value& click, const Value& l, const Value& r,
             const Value& u, const Value& d) {
  // All five verb fields are written each time, so changing the kind leaves no verb of the old
  // kind behind. Every kind keeps its click verb.
  f.Self(__type) = int64_t{kind};
  f.Self(__verb_click) = click;
  f.Self(__verb_left) = leftRight ? l : Value();
  f.Self(__verb_right) = leftRight ? r : Value();
  f.Self(__verb_up) = upDown ? u : Value();
  f.Self(__verb_down) = upDown ? d : Value();
}

BW_VIRTUAL_METHOD(button) {
  if (!Refused(*this)) SetKind(*this, kButton, false, false, Arg(0), Value(), Value(), Value(), Value());
  Return(SelfValue(*this));
}
// Arguments: click, left and right verbs.
BW_VIRTUAL_METHOD(hpad) {
  if (!Refused(*this)) SetKind(*this, kHpad, true, false, Arg(0), Arg(1), Arg(2), Value(), Value());
  Return(SelfValue(*this));
}
// Arguments: click, up and down verbs. Up and down come second and third here but go into the last
// two places of SetKind.
BW_VIRTUAL_METHOD(vpad) {
  if (!Refused(*this)) SetKind(*this, kVpad, false, true, Arg(0), Value(), Value(), Arg(1), Arg(2));
  Return(SelfValue(*this));
}
// Arguments: click, left, right, up and down verbs, four-direction flag.
BW_VIRTUAL_METHOD(dpad) {
  // A true flag selects kind 1; false or a missing argument selects kind 2. The verbs are stored
  // alike in both cases.
  const bool fourWay = Arg(5, false).Truthy();
  if (!Refused(*this)) SetKind(*this, fourWay ? kDpad4 : kDpad8, true, true, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4));
  Return(SelfValue(*this));
}
// Arguments: click, left, right, up and down verbs. They are stored just as for dpad, so only
// __type tells the two apart.
BW_VIRTUAL_METHOD(thumbstick) {
  if (!Refused(*this)) SetKind(*this, kThumbstick, true, true, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4));
  Return(SelfValue(*this));
}
// The sixth argument, a greatest distance (10 when left out), is kept; nothing reads it.
BW_VIRTUAL_METHOD(touchpad) {
  if (!Refused(*this)) {
    SetKind(*this, kTouchpad, true, true, Arg(0), Arg(1), Arg(2), Arg(3), Arg(4));
    Self(__max_distance) = Arg(5, 10);
  }
  Return(SelfValue(*this));
}

BW_VIRTUAL_METHOD(get_type) { Return(Self(__type)); }

BW_VIRTUAL_METHOD(get_verbs) {
  // __left and __right hold verbs in this struct but zone edges in the one from get_position; the
  // separate slots keep them from mixing. Verbs the kind does not use come back undefined.
  const Value result = SharedResult(__verbs_result);
  Member(result, __click) = Self(__verb_click).Get();
  Member(result, __left) = Self(__verb_left).Get();
  Member(result, __right) = Self(__verb_right).Get();
  Member(result, __up) = Self(__verb_up).Get();
  Member(result, __down) = Self(__verb_down).Get();
  Return(result);
}

// Arguments: lower and upper threshold, stored as given.
BW_VIRTUAL_METHOD(threshold) {
  if (!Destroyed(*this)) {
    Self(__threshold_min) = Arg(0);
    Self(__threshold_max) = Arg(1);
  }
  Return(SelfValue(*this));
}

BW_VIRTUAL_METHOD(get_threshold) {
  const Value result = SharedResult(__threshold_result);
  Member(result, __mini) = Self(__threshold_min).Get();
  Member(result, __maxi) = Self(__threshold_max).Get();
  Return(result);
}

BW_VIRTUAL_METHOD(active) {
  const Value state = Arg(0);
  if (!Destroyed(*this)) {
    // The touch is cleared only when an active button is switched off, so switching it off twice
    // does not apply the release behaviour twice. With kDestroy, this call also destroys the
    // button.
    if (!state.Truthy() && Self(__active).Truthy()) CallOn(SelfValue(*this), __clear_state);
    Self(__active) = state;
  }
  Return(SelfValue(*this));
}
BW_VIRTUAL_METHOD(get_active) { Return(Self(__active)); }

BW_VIRTUAL_METHOD(priority) {
  const Value value = Arg(0);
  if (!Destroyed(*this)) {
    // The order is marked dirty only when the priority really changes, so setting the same value
    // every step does not ask for a new sort.
    bool equal = false;
    try {
      equal = Self(__priority).Get() == value;
    } catch (const VxBWSException&) {
      equal = false;  // values that cannot be compared are not equal
    }
    if (!equal) {
      Self(__priority) = value;
      Member(Self(__global), __virtual_order_dirty) = true;
    }
  }
  Return(SelfValue(*this));
}
BW_VIRTUAL_METHOD(get_priority) { Return(Self(__priority)); }

BW_VIRTUAL_METHOD(follow) {
  if (!Destroyed(*this)) Self(__follow) = Arg(0);
  Return(SelfValue(*this));
}
BW_VIRTUAL_METHOD(get_follow) { Return(Self(__follow)); }

BW_VIRTUAL_METHOD(release_behavior) {
  // Stored without a test for destruction; it takes effect the next time __clear_state runs.
  Self(__release_behavior) = Arg(0);
  Return(SelfValue(*this));
}
BW_VIRTUAL_METHOD(get_release_behavior) { Return(Self(__release_behavior)); }

// Only device 0 may be held from now on: a button held by another device lets go of it.
BW_VIRTUAL_METHOD(first_touch_only) {
  const Value state = Arg(0);
  const Value device = Self(__touch_device);
  // The undefined test has to come before the comparison with 0. A touch by device 0 carries on,
  // while one by device 2 is cleared and the release behaviour applied.
  if (state.Truthy() && !device.IsUndefined() && device > Value(0)) CallOn(SelfValue(*this), __clear_state);
  Self(__first_touch_only) = state;
  Return(SelfValue(*this));
}
BW_VIRTUAL_METHOD(get_first_touch_only) { Return(Self(__first_touch_only)); }

BW_VIRTUAL_METHOD(reference_point) {
  Self(__reference) = Arg(0);
  Return(SelfValue(*this));
}
BW_VIRTUAL_METHOD(get_reference_point) { Return(Self(__reference)); }

BW_VIRTUAL_METHOD(momentary) {
  Self(__momentary) = Arg(0);
  Return(SelfValue(*this));
}
BW_VIRTUAL_METHOD(get_momentary) { Return(Self(__momentary)); }

// State reads: a destroyed button reads as untouched.
BW_VIRTUAL_METHOD(pressed) { Return(Destroyed(*this) ? Value(false) : Value(Self(__pressed))); }
BW_VIRTUAL_METHOD(check) { Return(Destroyed(*this) ? Value(false) : Value(Self(__held))); }
BW_VIRTUAL_METHOD(released) { Return(Destroyed(*this) ? Value(false) : Value(Self(__released))); }
BW_VIRTUAL_METHOD(get_x) { Return(Destroyed(*this) ? Value(0) : Value(Self(__normalized_x))); }
BW_VIRTUAL_METHOD(get_y) { Return(Destroyed(*this) ? Value(0) : Value(Self(__normalized_y))); }
// A live button that nobody touches answers undefined here, as set by the constructor and
// __clear_state, whereas a destroyed one answers 0. The start coordinates behave the same way.
BW_VIRTUAL_METHOD(get_touch_x) { Return(Destroyed(*this) ? Value(0) : Value(Self(__touch_x))); }
BW_VIRTUAL_METHOD(get_touch_y) { Return(Destroyed(*this) ? Value(0) : Value(Self(__touch_y))); }
BW_VIRTUAL_METHOD(get_touch_start_x) { Return(Destroyed(*this) ? Value(0) : Value(Self(__touch_start_x))); }
BW_VIRTUAL_METHOD(get_touch_start_y) { Return(Destroyed(*this) ? Value(0) : Value(Self(__touch_start_y))); }
BW_VIRTUAL_METHOD(get_touch_dx) {
  // Movement since the previous position: from 100 to 112 gives 12. With no previous position the
  // answer is 0, which avoids subtracting an undefined value.
  const Value prev = Self(__prev_x);
  Return(Destroyed(*this) || prev.IsUndefined() ? Value(0) : Self(__touch_x).Get() - prev);
}
BW_VIRTUAL_METHOD(get_touch_dy) {
  const Value prev = Self(__prev_y);
  Return(Destroyed(*this) || prev.IsUndefined() ? Value(0) : Self(__touch_y).Get() - prev);
}

// Ends the held touch and applies the release behaviour.
BW_VIRTUAL_METHOD(__clear_state) {
  Self(__touch_device) = Value();
  Self(__pressed) = false;
  Self(__held) = false;
  // __released is cleared too, so a touch ended this way does not show up as a release in
  // released().
  Self(__released) = false;
  Self(__normalized_x) = 0;
  Self(__normalized_y) = 0;
  Self(__touch_x) = Value();
  Self(__touch_y) = Value();
  Self(__touch_start_x) = Value();
  Self(__touch_start_y) = Value();
  if (Self(__record_history).Truthy()) {
    Self(__history_count) = 0;
    const Value history = Self(__history_array);
    // The array is undefined until one has been made, even with recording switched on, so its kind
    // is checked before the loop.
    if (history.Kind() == KIND_ARRAY) {
      // The bound is inclusive, so the array must hold at least INPUT_TOUCH_HISTORY_FRAMES + 1
      // entries. They are blanked in place and the array is kept.
      for (int i = 0; i <= INPUT_TOUCH_HISTORY_FRAMES; ++i) {
        const Value entry = history[i];
        Member(entry, x) = Value();
        Member(entry, y) = Value();
      }
    }
  }
  const Value behaviour = Self(__release_behavior);
  if (behaviour == Value(kGoHome)) {
    const Value homeX = Self(__start_x), homeY = Self(__start_y);
    if (!homeX.IsUndefined() && !homeY.IsUndefined()) {
      // The offset must be taken before __x and __y are overwritten. With home (60, 55) and the
      // centre now at (75, 50), dx is -15 and dy is 5, so a left edge at 35 returns to 20. All
      // edges shift by the same offset, so width, height and radius stay valid.
      const Value dx = homeX - Self(__x).Get(), dy = homeY - Self(__y).Get();
      Self(__left) += dx;
      Self(__right) += dx;
      Self(__top) += dy;
      Self(__bottom) += dy;
      Self(__x) = homeX;
      Self(__y) = homeY;
    }
  } else if (behaviour == Value(kDestroy)) {
    // This runs after the touch fields have been reset, so the button is already untouched when it
    // is marked as destroyed.
    CallOn(SelfValue(*this), destroy);
  }
}

}  // namespace bw::game::input_virtual_button
