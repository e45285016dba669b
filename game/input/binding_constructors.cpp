// The public face of bindings: a constructor per kind of input, the test every binding function
// uses on its arguments, and the small queries and setters on one binding.

#include "game/core/routine.h"
#include "game/input/player_index_check.h"
#include "game/input/record_call.h"

namespace bw::game::input_binding_constructors {

using input_records::CallOn;

// Creates bindings and answers questions about them. Each constructor script makes a blank binding
// through one helper and, except for the empty one, passes it to the setter method for its kind of
// input. Scripts that receive a binding first put it through the same type test, but differ in how
// they treat a failure: some answer quietly, others report an error. The bindings themselves hold
// the state, and the scripts mostly forward to their methods.
BW_VAR(__set_key);
BW_VAR(__set_mouse_button);
BW_VAR(__set_mouse_wheel_up);
BW_VAR(__set_mouse_wheel_down);
BW_VAR(__set_gamepad_button);
BW_VAR(__set_gamepad_axis);
BW_VAR(__set_virtual_button);
BW_VAR(__label);
BW_VAR(__source_type_get);
BW_VAR(__gamepad_get);
BW_VAR(__gamepad_set);
BW_VAR(__threshold_get);
BW_VAR(__threshold_set);
BW_VAR(__players);
BW_VAR(__sources_validate_binding);

BW_FUNCTION(__input_initialize);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_class_binding);
BW_FUNCTION(input_value_is_binding);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_instanceof);
BW_FUNCTION(instanceof);
BW_FUNCTION(typeof);
BW_FUNCTION(variable_struct_get);

// The two triggers read as the positive half of an axis.
constexpr int gp_shoulderlb = 32775, gp_shoulderrb = 32776;

// Initialization runs before the construction, so a script may ask for a binding before anything
// else has used the library.
Value NewBinding(RoutineFrame& f) {
  f.Call(__input_initialize);
  return f.New(__input_class_binding);
}

BW_SCRIPT(input_binding_empty) { Return(NewBinding(*this)); }
// This and the constructors below return whatever the setter returns, not the blank binding, so a
// setter must hand back its binding for the caller to receive one.
BW_SCRIPT(input_binding_key) { Return(CallOn(NewBinding(*this), __set_key, Arg(0), false)); }
BW_SCRIPT(input_binding_mouse_button) { Return(CallOn(NewBinding(*this), __set_mouse_button, Arg(0))); }
BW_SCRIPT(input_binding_mouse_wheel_up) { Return(CallOn(NewBinding(*this), __set_mouse_wheel_up)); }
BW_SCRIPT(input_binding_mouse_wheel_down) { Return(CallOn(NewBinding(*this), __set_mouse_wheel_down)); }
BW_SCRIPT(input_binding_virtual_button) { Return(CallOn(NewBinding(*this), __set_virtual_button)); }
BW_SCRIPT(input_binding_gamepad_axis) { Return(CallOn(NewBinding(*this), __set_gamepad_axis, Arg(0), Arg(1))); }

BW_SCRIPT(input_binding_gamepad_button) {
  const Value button = Arg(0);
  const Value binding = NewBinding(*this);
  // The constant decides the kind of binding: 32775 and 32776 go to the axis setter, while 32773,
  // for example, stays a button. Callers can thus pass a trigger here like any other button and
  // get an axis binding back.
  if (button == Value(gp_shoulderlb) || button == Value(gp_shoulderrb))
    return Return(CallOn(binding, __set_gamepad_axis, button, false));
  Return(CallOn(binding, __set_gamepad_button, button));
}

BW_SCRIPT(input_value_is_binding) {
  const Value value = Arg(0);
  // Values such as 5 or undefined are turned away here, so the instance checks below only see
  // structs.
  if (!Call(is_struct, value).Truthy()) return Return(false);
  // The global flag selects the check. One branch compares against the constructor function
  // itself, the other against its name as text, so renaming the constructor means changing that
  // string too.
  if (Call(variable_struct_get, Call(__input_global), "__use_is_instanceof").Truthy())
    return Return(Call(is_instanceof, value, FunctionValue(__input_class_binding)));
  Return(Call(instanceof, value) == Value("__input_class_binding"));
}

BW_SCRIPT(input_binding_get_name) {
  const Value binding = Arg(0);
  // A non-binding yields readable text instead of an error, which lets callers place the result
  // straight into a message.
  if (!Call(input_value_is_binding, binding).Truthy()) return Return("not a binding");
  Return(Member(binding, __label));
}

BW_SCRIPT(input_binding_get_source_type) {
  const Value binding = Arg(0);
  // A non-binding gives undefined here, without any report.
  if (!Call(input_value_is_binding, binding).Truthy()) return;
  Return(CallOn(binding, __source_type_get));
}

BW_SCRIPT(input_binding_is_valid) {
  const Value binding = Arg(0), index = Arg(1, 0);
  if (!input_records::PlayerIndexValid(*this, __input_error, index)) return;
  // Undefined is an ordinary "no" and returns false, while any other non-binding is reported as an
  // error. The player index is checked before either, so a bad index is reported even when the
  // binding is undefined.
  if (binding.IsUndefined()) return Return(false);
  if (!Call(input_value_is_binding, binding).Truthy()) {
    Call(__input_error, "Value provided is not a binding");
    return;
  }
  const Value player = Member(Call(__input_global), __players)[index.Int()];
  Return(CallOn(player, __sources_validate_binding, binding));
}

// The binding argument of the four setters and getters below, or undefined after the report.
Value BindingArgument(RoutineFrame& f, const Value& binding) {
  // Undefined doubles as the failure signal: the four scripts below test for it and do nothing
  // more, so the error is reported once, here.
  if (f.Call(input_value_is_binding, binding).Truthy()) return binding;
  f.Call(__input_error, "Parameter is not a binding (typeof=", f.Call(typeof, binding), ")");
  return Value();
}

BW_SCRIPT(input_binding_gamepad_get) {
  const Value binding = BindingArgument(*this, Arg(0));
  if (!binding.IsUndefined()) Return(CallOn(binding, __gamepad_get));
}

BW_SCRIPT(input_binding_gamepad_set) {
  const Value binding = BindingArgument(*this, Arg(0));
  // The setter's result is dropped, so this script returns nothing whether or not the argument was
  // a binding.
  if (!binding.IsUndefined()) CallOn(binding, __gamepad_set, Arg(1));
}

BW_SCRIPT(input_binding_threshold_get) {
  const Value binding = BindingArgument(*this, Arg(0));
  if (!binding.IsUndefined()) Return(CallOn(binding, __threshold_get));
}

BW_SCRIPT(input_binding_threshold_set) {
  const Value binding = BindingArgument(*this, Arg(0));
  if (!binding.IsUndefined()) CallOn(binding, __threshold_set, Arg(1), Arg(2));
}

}  // namespace bw::game::input_binding_constructors
