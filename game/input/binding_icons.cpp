// The icon the game shows for a binding: the value registered for the binding's label in the icon
// category of its device (keyboard and mouse, the player's gamepad type), with the registered
// special icons for values that are no binding, empty bindings and on-screen buttons, and the
// platform's gamepad category as the fallback for labels no category knows.

#include "game/core/routine.h"
#include "game/input/player_index_check.h"
#include "game/input/player_methods.h"

namespace bw::game::input_binding_icons {

using input_player::FieldById;
using input_player::FieldByName;
using input_records::PlayerIndexValid;

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(input_value_is_binding);
BW_FUNCTION(input_binding_get);
BW_FUNCTION(input_binding_get_icon);
BW_FUNCTION(input_player_get_gamepad_type);
BW_FUNCTION(is_struct);

BW_VAR(__icons);
BW_VAR(__dictionary);
BW_VAR(__type);
BW_VAR(__label);
BW_VAR(__players);
BW_VAR(__gamepad_type_override);
BW_VAR(__fallback_icons);

// The build's platform number picks the category whose icons stand in for labels no category
// knows: this game builds for platform 0, whose gamepads show the "xbox one" icons.
constexpr int kPlatform = 0;
const char* FallbackCategoryName() {
  switch (kPlatform) {
    case 14: return "ps4";
    case 16: return "psx";
    case 21: return "switch";
    case 22: return "ps5";
    default: return "xbox one";
  }
}

bool Nullish(const Value& v) { return v.IsUndefined() || v.Kind() == KIND_PTR; }

Value Dictionary(RoutineFrame& f, const Value& icons, const Value& category) {
  const Value record = FieldByName(icons, category);
  return f.Call(is_struct, record).Truthy() ? Value(RoutineFrame::Member(record, __dictionary)) : Value();
}

// The registered icon of one of the three special cases, else the case's own name.
Value SpecialIcon(RoutineFrame& f, const Value& icons, const char* name) {
  const Value dictionary = Dictionary(f, icons, name);
  if (dictionary.IsUndefined()) return name;
  const Value icon = FieldByName(dictionary, "-3");
  return Nullish(icon) ? Value(name) : icon;
}

// Arguments: binding, player index.
BW_SCRIPT(input_binding_get_icon) {
  const Value binding = Arg(0), index = Arg(1, 0);
  if (!PlayerIndexValid(*this, __input_error, index)) return;
  const Value global = Call(__input_global);
  const Value icons = Member(global, __icons);

  // The fallback table is chosen once; a category defined later is not seen through it.
  const Value statics = StaticsOf(input_binding_get_icon);
  Value fallback = FieldById(statics, __fallback_icons.Id());
  if (fallback.IsUndefined()) {
    fallback = Dictionary(*this, icons, FallbackCategoryName());
    if (fallback.IsUndefined()) {
      Call(__input_trace, "Warning! \"", FallbackCategoryName(), "\" icon data not found");
      fallback = NewStruct();
    }
    Member(statics, __fallback_icons) = fallback;
  }

  if (!Call(input_value_is_binding, binding).Truthy()) return Return(SpecialIcon(*this, icons, "not a binding"));
  const Value type = Member(binding, __type), label = Member(binding, __label);
  if (type.IsUndefined() || label.IsUndefined()) return Return(SpecialIcon(*this, icons, "empty"));
  if (type == Value("virtual button")) return Return(SpecialIcon(*this, icons, "virtual button"));

  Value category;
  bool keyboardAndMouse = false;
  if (type == Value("key") || type == Value("mouse button") || type == Value("mouse wheel up") ||
      type == Value("mouse wheel down")) {
    category = "keyboard and mouse";
    keyboardAndMouse = true;
  } else if (type == Value("gamepad button") || type == Value("gamepad axis")) {
    category = Member(Member(global, __players).Get()[index.Int()], __gamepad_type_override).Get();
    if (Nullish(category)) category = Call(input_player_get_gamepad_type, index, binding);
  } else {
    Call(__input_error, "\"", type, "\" unsupported");
    return;
  }

  Value table = Dictionary(*this, icons, category);
  if (table.IsUndefined()) table = fallback;
  Value icon = Call(is_struct, table).Truthy() ? FieldByName(table, label) : Value();
  if (keyboardAndMouse) return Return(Nullish(icon) ? label : icon);
  if (icon.IsUndefined()) icon = FieldByName(fallback, label);
  if (icon.IsUndefined()) {
    Call(__input_trace, "Warning! Could not find valid icon for \"", label, "\" using \"", FallbackCategoryName(), "\"");
    icon = label;
  }
  Return(icon);
}

// Arguments: verb, player index, alternate slot, profile name.
BW_SCRIPT(input_verb_get_icon) {
  const Value index = Arg(1, 0);
  const Value binding = Call(input_binding_get, Arg(0), index, Arg(2, 0), Arg(3));
  Return(Call(input_binding_get_icon, binding, index));
}

}  // namespace bw::game::input_binding_icons
