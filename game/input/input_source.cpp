// The source record: one per input device a player can own (the keyboard and mouse, which are one
// source here, the touch screen, each gamepad slot). It names its device, says whether it is
// connected, whether it is the same device as another source, and whether a binding can be read
// from it.

#include "game/core/routine.h"
#include "game/input/input_config.h"

namespace bw::game::input_source {

BW_VAR(__source);
BW_VAR(__gamepad);
BW_VAR(__name);
BW_VAR(__global);
BW_VAR(__type);
BW_VAR(__value);
BW_VAR(toString);
BW_VAR(__is_connected);
BW_VAR(__equal_to);
BW_VAR(__validate_binding);
BW_VAR(__scan_for_binding);

BW_VAR(__gamepads);
BW_VAR(__mapping_bw_to_raw);
BW_VAR(__keyboard_allowed);
BW_VAR(__mouse_allowed);
BW_VAR(__on_mobile);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_key_is_ignored);
BW_FUNCTION(__input_source_to_string);
BW_FUNCTION(__input_source_is_connected);
BW_FUNCTION(__input_source_equal_to);
BW_FUNCTION(__input_source_validate_binding);
BW_FUNCTION(__input_source_scan);
BW_FUNCTION(input_gamepad_is_connected);
BW_FUNCTION(gamepad_button_count);
BW_FUNCTION(gamepad_axis_count);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(is_struct);
BW_FUNCTION(string);
BW_FUNCTION(method);
BW_FUNCTION_AS(this_struct, "@@This@@");

constexpr int KEYBOARD = 0, MOUSE = 1, GAMEPAD = 2, TOUCH = 3;

// Turns a stored kind into one of the constants so that it can be used in a switch. Anything else,
// undefined included, gives -1.
int KindOf(const Value& kind) {
  for (int k : {KEYBOARD, MOUSE, GAMEPAD, TOUCH})
    if (kind == Value(k)) return k;
  return -1;
}

// Arguments: source kind, gamepad slot (undefined for the other kinds).
BW_SCRIPT(__input_class_source) {
  // The methods are bound to this record, so Self inside them means the source even when the
  // method value is taken off the record and called from elsewhere.
  const Value me = Call(this_struct);
  Self(__global) = Call(__input_global);
  Self(toString) = Call(method, me, FunctionValue(__input_source_to_string));
  Self(__is_connected) = Call(method, me, FunctionValue(__input_source_is_connected));
  Self(__equal_to) = Call(method, me, FunctionValue(__input_source_equal_to));
  Self(__scan_for_binding) = Call(method, me, FunctionValue(__input_source_scan));
  Self(__validate_binding) = Call(method, me, FunctionValue(__input_source_validate_binding));
  // Has to be set, along with the slot, before the switch below, which builds a gamepad's name
  // from the stored slot: slot 0 becomes "gamepad 0".
  Self(__source) = Arg(0);
  Self(__gamepad) = Arg(1);
  switch (KindOf(Arg(0))) {
    case KEYBOARD:
    case MOUSE: Self(__name) = "keyboard and mouse"; break;
    case TOUCH: Self(__name) = "touch"; break;
    case GAMEPAD: Self(__name) = Value("gamepad ") + Call(string, Self(__gamepad)); break;
    default: Call(__input_error, "Source \"", Arg(0), "\" not recognised");
  }
}

BW_SCRIPT(__input_source_to_string) { Return(Self(__name)); }

// Keyboard, mouse and touch count as present at all times; only a gamepad's slot is actually
// asked.
BW_SCRIPT(__input_source_is_connected) {
  switch (KindOf(Self(__source))) {
    case KEYBOARD:
    case MOUSE:
    case TOUCH: return Return(true);
    case GAMEPAD: return Return(Call(input_gamepad_is_connected, Self(__gamepad)));
    default: Call(__input_error, "Source \"", Self(__source), "\" not recognised");
  }
}

BW_SCRIPT(__input_source_equal_to) {
  const Value other = Arg(0);
  const int mine = KindOf(Self(__source));
  // An argument that is not a struct gets -1 here, so comparing with undefined or a number answers
  // false without reading a member from it.
  const int theirs = Call(is_struct, other).Truthy() ? KindOf(Member(other, __source)) : -1;
  // Two gamepads are the same source only if their slots match as well; for the other kinds the
  // kind alone decides.
  if (theirs == GAMEPAD) return Return(mine == GAMEPAD && Self(__gamepad).Get() == Member(other, __gamepad).Get());
  // The check for theirs >= 0 keeps two unrecognised kinds, both -1, from counting as equal.
  Return(theirs >= 0 && mine == theirs);
}

// Whether the binding can be read from this source. Gamepad bindings are first resolved through
// the gamepad's mapping to the raw button, axis or hat they read.
BW_SCRIPT(__input_source_validate_binding) {
  const Value binding = Arg(0);
  const Value type = Member(binding, __type);
  const Value v = Member(binding, __value);
  const Value global = Self(__global);
  const int kind = KindOf(Self(__source));
  const bool gamepadType = type == Value("gamepad button") || type == Value("gamepad axis");
  // Stays undefined unless this is a gamepad binding on a gamepad source. The button and axis
  // cases below therefore test the kind before they compare it.
  Value raw;
  if (gamepadType && kind == GAMEPAD) {
    const Value pad = Member(global, __gamepads)[Self(__gamepad).Int()];
    // A slot without a gamepad record has no mapping to resolve through, so nothing can be read
    // from it.
    if (!Call(is_struct, pad).Truthy()) return Return(false);
    // The mapping is keyed by the binding's value as text, hence the string() call. A control the
    // pad does not map gives undefined and the binding is refused.
    const Value mapping = Call(variable_struct_get, Member(pad, __mapping_bw_to_raw), Call(string, v));
    if (mapping.IsUndefined()) return Return(false);
    raw = Call(variable_struct_get, mapping, "__raw");
    // A mapping may have only a negative half; its raw index is used when there is no __raw.
    if (raw.IsUndefined()) raw = Call(variable_struct_get, mapping, "__raw_negative");
    if (raw.IsUndefined()) return Return(false);
    // On pads flagged __xinput these two raw values are accepted here, ahead of the comparisons
    // with the button and axis counts.
    if (Call(variable_struct_get, pad, "__xinput").Truthy() && (raw == Value(4106) || raw == Value(4107)))
      return Return(true);
    // Raw 0 is ambiguous: with a hat mask it refers to a hat, without one it is button or axis 0
    // and goes on to the count checks. A hat is accepted for a single direction bit only, so mask
    // 4 passes and mask 3, two bits at once, does not.
    if (raw == Value(0)) {
      Value hat = Call(variable_struct_get, mapping, "__hat_mask");
      if (hat.IsUndefined()) hat = Call(variable_struct_get, mapping, "__hat_mask_negative");
      if (!hat.IsUndefined())
        return Return(hat == Value(1) || hat == Value(2) || hat == Value(4) || hat == Value(8));
    }
  }

  // When set, a keyboard source also accepts mouse bindings and a mouse source also accepts keys.
  const bool together = INPUT_ASSIGN_KEYBOARD_AND_MOUSE_TOGETHER;
  if (type == Value("gamepad button")) {
    if (kind != GAMEPAD) return Return(false);
    // Raw indices count from zero, so a pad with 10 buttons accepts 0 to 9. The axis case works
    // the same way with the axis count.
    return Return(raw < Call(gamepad_button_count, Self(__gamepad)));
  }
  if (type == Value("gamepad axis")) {
    if (kind != GAMEPAD) return Return(false);
    return Return(raw < Call(gamepad_axis_count, Self(__gamepad)));
  }
  if (type == Value("key")) {
    if (!Member(global, __keyboard_allowed).Truthy()) return Return(false);
    if (!(kind == KEYBOARD || (kind == MOUSE && together))) return Return(false);
    // Both ends of the key range are included, and a key on the ignore list is refused even inside
    // it.
    return Return(!Call(__input_key_is_ignored, v).Truthy() && Value(8) <= v && v <= Value(57343));
  }
  const bool mouseSource = kind == MOUSE || (kind == KEYBOARD && together);
  if (type == Value("mouse button")) {
    if (!Member(global, __mouse_allowed).Truthy() || !mouseSource) return Return(false);
    // Button 1 is valid on mobile too, while buttons 2 to 5 are valid only elsewhere. Any other
    // number is refused.
    if (v == Value(1)) return Return(true);
    for (int button = 2; button <= 5; ++button)
      if (v == Value(button)) return Return(!Member(global, __on_mobile).Truthy());
    return Return(false);
  }
  if (type == Value("mouse wheel up") || type == Value("mouse wheel down")) {
    if (!Member(global, __mouse_allowed).Truthy() || !mouseSource) return Return(false);
    return Return(!Member(global, __on_mobile).Truthy());
  }
  if (type == Value("virtual button")) return Return(kind == TOUCH);
  Call(__input_error, "Binding validity unhandled");
}

}  // namespace bw::game::input_source
