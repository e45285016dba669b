// Icon categories: per gamepad type, for keyboard and mouse, and the three single-icon categories
// (empty bindings, values that are no binding, virtual buttons). A category maps binding labels to
// the icon the interface shows; the openers find a category by name or make and register it.

#include <string>

#include "game/core/routine.h"

namespace bw::game::input_icon_categories {

BW_VAR(__name);
BW_VAR(__dictionary);
BW_VAR(__swap_ab);
BW_VAR(__icons);
BW_VAR(add);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_gamepad_type_swap_ab);
BW_FUNCTION(__input_binding_get_label);
BW_FUNCTION(__input_class_icon_category);
BW_FUNCTION(__input_icon_category_add);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_set);
BW_FUNCTION(is_struct);
BW_FUNCTION(string);
BW_FUNCTION(method);
BW_FUNCTION_AS(this_struct, "@@This@@");

constexpr int gp_face1 = 32769, gp_face2 = 32770;
constexpr int kSingleIcon = -3;

BW_SCRIPT(__input_class_icon_category) {
  Self(__name) = Arg(0);
  Self(__dictionary) = NewStruct();
  Self(__swap_ab) = Call(__input_gamepad_type_swap_ab, Arg(0));
  Self(add) = Call(method, Call(this_struct), FunctionValue(__input_icon_category_add));
}

// Arguments: label, icon. Stores the icon under the label, south and east swapped for a category
// whose type swaps them; returns the category so that entries chain.
BW_SCRIPT(__input_icon_category_add) {
  // The two face labels are worked out once, on the first entry of the run.
  static std::string south, east;
  static bool known = false;
  if (!known) {
    south = Call(__input_binding_get_label, "gamepad button", gp_face1).Text();
    east = Call(__input_binding_get_label, "gamepad button", gp_face2).Text();
    known = true;
  }
  Value label = Arg(0);
  if (Self(__swap_ab).Truthy()) {
    if (label == Value(south.c_str())) label = east.c_str();
    else if (label == Value(east.c_str())) label = south.c_str();
  }
  Call(variable_struct_set, Self(__dictionary), label, Arg(1));
  Return(Call(this_struct));
}

// The category of this name, made and registered when there is none.
Value Category(RoutineFrame& f, const Value& name) {
  const Value icons = RoutineFrame::Member(f.Call(__input_global), __icons);
  Value category = f.Call(variable_struct_get, icons, name);
  if (!f.Call(is_struct, category).Truthy()) {
    category = f.New(__input_class_icon_category, name);
    f.Call(variable_struct_set, icons, f.Call(string, name), category);
  }
  return category;
}

// A single-icon category with its one entry under -3.
Value SingleIcon(RoutineFrame& f, const char* name, const Value& icon) {
  const Value category = Category(f, name);
  f.CallMethod(RoutineFrame::Member(category, add), kSingleIcon, icon);
  return category;
}

BW_SCRIPT(input_icons_gamepad) {
  const Value type = Arg(0);
  if (type == Value("not a binding")) {
    Call(__input_error, "Please use input_icon_not_a_binding() to define \"not a binding\" fallback icon");
    return;
  }
  if (type == Value("empty")) {
    Call(__input_error, "Please use input_icon_empty() to define empty binding fallback icon");
    return;
  }
  if (type == Value("keyboard")) {
    Call(__input_error, "Please use input_icons_keyboard() to define keyboard icons");
    return;
  }
  Return(Category(*this, type));
}

BW_SCRIPT(input_icons_keyboard_and_mouse) { Return(Category(*this, "keyboard and mouse")); }
BW_SCRIPT(input_icon_empty) { Return(SingleIcon(*this, "empty", Arg(0))); }
BW_SCRIPT(input_icon_not_a_binding) { Return(SingleIcon(*this, "not a binding", Arg(0))); }
BW_SCRIPT(input_icon_touch) { Return(SingleIcon(*this, "virtual button", Arg(0))); }

// Withdrawn: the icons are registered per category now.
BW_SCRIPT(input_icons) {
  Call(__input_error,
       "input_icons_gamepad() has been removed. Please use one of the following functions:\n- input_icons_gamepad()\n- "
       "input_icons_keyboard_and_mouse()\n- input_icon_not_a_binding()\n- input_icon_empty()");
}

}  // namespace bw::game::input_icon_categories
