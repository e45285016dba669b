// The gamepad tester's step while its window is up: the description, the library's and the
// runner's readings of the controls and a raw listing of the device, rebuilt from the gamepad's
// state every step into the texts the window shows.

#include <string>

#include "game/core/routine.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::gamepad_tester_tick {

// Reads one gamepad slot in three ways and writes the results as text into the structs and fields
// the window's references were made for. It works from the arrays the tester's init filled, so
// that must have run before. Nothing is carried over between steps except the target slot, which
// is read afresh each time.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_gamepad_value_internal);
BW_FUNCTION(input_gamepad_get_description);
BW_FUNCTION(input_gamepad_is_axis);
BW_FUNCTION(gamepad_axis_value);
BW_FUNCTION(gamepad_button_check);
BW_FUNCTION(gamepad_hat_value);
BW_FUNCTION(string);
BW_FUNCTION(string_format);
BW_FUNCTION(real);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_set);

BW_VAR(__gamepad_tester_data);
BW_VAR(__target_gamepad);
BW_VAR(__gamepad_desc);
BW_VAR(__binding_name_array);
BW_VAR(__input_values);
BW_VAR(__input_binding_array);
BW_VAR(__bws_values);
BW_VAR(__bws_binding_array);
BW_VAR(__raw_input_string);

BW_SCRIPT(__input_gamepad_tester_tick) {
  const Value data = Member(Call(__input_global), __gamepad_tester_data);
  Value target = 0;
  try {
    // The target is bound to a text box and may hold text that is no number. Slot 0 is then used
    // for this step, while the field keeps what was typed.
    target = Call(real, Member(data, __target_gamepad).Get());
  } catch (const VxBWSException&) {
    target = 0;
  }
  Member(data, __gamepad_desc) =
      Value("Description = \"") + Call(string, Call(input_gamepad_get_description, target)) + Value("\"");
  const auto axis = [&](const Value& v) { return Call(string_format, v, 2, 2); };
  const auto button = [&](const Value& v) { return Call(string_format, v, 2, 0) + Value("  "); };

  const Value names = Member(data, __binding_name_array);
  const Value library = Member(data, __input_binding_array), libraryValues = Member(data, __input_values);
  const int n = Call(array_length, library).Int();
  for (int i = 0; i < n; ++i) {
    const Value b = library[i];
    // Gives 0 for a slot out of range and false for an empty one, so this read needs no check
    // beforehand.
    const Value v = Call(__input_gamepad_value_internal, target, b);
    Call(variable_struct_set, libraryValues, names[i],
         Call(input_gamepad_is_axis, target, b).Truthy() ? axis(v) : button(v));
  }
  const Value engine = Member(data, __bws_binding_array), engineValues = Member(data, __bws_values);
  const int m = Call(array_length, engine).Int();
  for (int i = 0; i < m; ++i) {
    const Value b = engine[i];
    // These are the four stick axes. Other native controls go through the button check, so the
    // trigger 32775 shows as pressed or not, whereas the library's row asks input_gamepad_is_axis
    // for each control.
    const bool stick = b == Value(32785) || b == Value(32786) || b == Value(32787) || b == Value(32788);
    Call(variable_struct_set, engineValues, names[i],
         stick ? axis(Call(gamepad_axis_value, target, b)) : button(Call(gamepad_button_check, target, b)));
  }

  Value raw = "";
  // Axes are listed even at rest. Padding the index to four places lines it up with 4106 and 4107
  // below.
  for (int j = 0; j < 12; ++j)
    raw = raw + Value("axis ") + Call(string_format, j, 4, 0) + Value(" = ") + axis(Call(gamepad_axis_value, target, j)) +
          Value("\n");
  raw = raw + Value("axis 4106 = ") + axis(Call(gamepad_axis_value, target, 4106)) + Value(" (XInput)\n");
  raw = raw + Value("axis 4107 = ") + axis(Call(gamepad_axis_value, target, 4107)) + Value(" (XInput)\n");
  // Buttons appear only while held, and hats only while away from 0, so the listing changes length
  // between steps.
  for (int j = 0; j < 40; ++j)
    if (Call(gamepad_button_check, target, j).Truthy()) raw = raw + Value("button ") + Call(string, j) + Value("\n");
  for (int j = 0; j < 10; ++j)
    if (Call(gamepad_hat_value, target, j) != Value(0)) raw = raw + Value("hat ") + Call(string, j) + Value("\n");
  // With nothing held the text has 34 line breaks: 12 axes, 2 XInput axes and these 20.
  raw = raw + Value(std::string(20, '\n').c_str());
  Member(data, __raw_input_string) = raw;
}

}  // namespace bw::game::gamepad_tester_tick
