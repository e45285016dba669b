// The gamepad record's control queries: each looks up the entry filed under the control and
// answers one field its step set, or the neutral answer for a control the pad has no entry for.
// The player's source reading asks these for every gamepad binding each step, so the entry is
// found by the control's decimal text without a call through the built-in table.

#include <cstdio>

#include "game/input/gamepad/gamepad_methods.h"

namespace bw::game::gamepad_control_queries {

using gamepad::FieldOf;
using gamepad::GamepadSelf;
using input_records::CallOn;
using namespace gamepad;

BW_FUNCTION(string);

BW_VAR(__global);
BW_VAR(__mapping_bw_to_raw);
BW_VAR(__held);
BW_VAR(__press);
BW_VAR(__release);
BW_VAR(__value);
BW_VAR(__value_delta);
BW_VAR(__type);
BW_VAR(__gp_guide);
BW_VAR(__gp_misc1);
BW_VAR(__gp_touchpad);
BW_VAR(__gp_paddle1);
BW_VAR(__gp_paddle2);
BW_VAR(__gp_paddle3);
BW_VAR(__gp_paddle4);

BW_VAR(__get_any_pressed);
BW_VAR(__get_held);
BW_VAR(__get_pressed);
BW_VAR(__get_released);
BW_VAR(__get_value);
BW_VAR(__get_delta);
BW_VAR(__is_axis);

namespace {

// The entry under a control, undefined when there is none.
Value EntryOf(RoutineFrame& f, const Value& control) {
  const Value table = f.Self(__mapping_bw_to_raw);
  const double c = control.Real();
  const uint32_t k = control.Kind();
  if ((k == KIND_REAL || k == KIND_INT32 || k == KIND_INT64) && c == static_cast<double>(static_cast<long long>(c)) && c > -1e15 && c < 1e15) {
    char key[24];
    std::snprintf(key, sizeof key, "%lld", static_cast<long long>(c));
    return FieldOf(table, key);
  }
  return FieldOf(table, f.Call(string, control).Text());
}

}  // namespace

BW_GAMEPAD_METHOD(__get_held) {
  const Value e = EntryOf(*this, Arg(0));
  Return(e.IsUndefined() ? Value(false) : Value(Member(e, __held)));
}
BW_GAMEPAD_METHOD(__get_pressed) {
  const Value e = EntryOf(*this, Arg(0));
  Return(e.IsUndefined() ? Value(false) : Value(Member(e, __press)));
}
BW_GAMEPAD_METHOD(__get_released) {
  const Value e = EntryOf(*this, Arg(0));
  Return(e.IsUndefined() ? Value(false) : Value(Member(e, __release)));
}
BW_GAMEPAD_METHOD(__get_value) {
  const Value e = EntryOf(*this, Arg(0));
  Return(e.IsUndefined() ? Value(0) : Value(Member(e, __value)));
}
BW_GAMEPAD_METHOD(__get_delta) {
  const Value e = EntryOf(*this, Arg(0));
  Return(e.IsUndefined() ? Value(0) : Value(Member(e, __value_delta)));
}
BW_GAMEPAD_METHOD(__is_axis) {
  const Value e = EntryOf(*this, Arg(0));
  Return(!e.IsUndefined() && Member(e, __type).Get() == Value(1));
}

BW_GAMEPAD_METHOD(__get_any_pressed) {
  const Value me = GamepadSelf(*this);
  const auto pressed = [&](const Value& control) { return CallOn(me, __get_pressed, control).Truthy(); };
  for (int c : {gp_face1, gp_face2, gp_face3, gp_face4, gp_padu, gp_padd, gp_padl, gp_padr, gp_shoulderl,
                gp_shoulderr, gp_start, gp_select, gp_stickl, gp_stickr}) {
    if (pressed(c)) return Return(true);
  }
  const Value g = Self(__global);
  for (VariableName* v : {&__gp_guide, &__gp_misc1, &__gp_touchpad, &__gp_paddle1, &__gp_paddle2, &__gp_paddle3,
                          &__gp_paddle4}) {
    if (pressed(Member(g, *v).Get())) return Return(true);
  }
  if (!CallOn(me, __is_axis, gp_shoulderlb).Truthy() && pressed(gp_shoulderlb)) return Return(true);
  if (!CallOn(me, __is_axis, gp_shoulderrb).Truthy() && pressed(gp_shoulderrb)) return Return(true);
  Return(false);
}

}  // namespace bw::game::gamepad_control_queries
