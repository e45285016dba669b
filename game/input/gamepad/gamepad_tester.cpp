// The gamepad tester, a developer window on the debug overlay: its state (the gamepad under
// test, the value texts the window's controls are bound to), the window and its removal.

#include <algorithm>
#include <string>

#include "game/core/routine.h"

namespace bw::game::gamepad_tester {

// Keeps the tester's state in one struct that hangs off the library's global struct and shows it
// through references, so the window need not be rebuilt when a value changes. Init has to run
// first, because building and removing the window both start from that struct. Rows are matched by
// index alone: name, control number and reference at position i belong together. The stored view
// pointer tells whether there is a window to remove.
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_gamepad_tester_close);
BW_FUNCTION(input_gamepad_tester_set);
BW_FUNCTION(ref_create);
BW_FUNCTION(window_get_width);
BW_FUNCTION(window_get_height);
BW_FUNCTION(dbg_view);
BW_FUNCTION(dbg_view_delete);
BW_FUNCTION(dbg_section);
BW_FUNCTION(dbg_text_input);
BW_FUNCTION(dbg_text);
BW_FUNCTION(dbg_checkbox);
BW_FUNCTION(dbg_button);
BW_FUNCTION(dbg_same_line);
BW_FUNCTION(array_length);
BW_FUNCTION(array_push);

BW_VAR(__gamepad_tester_data);
BW_VAR(__enabled);
BW_VAR(__view_pointer);
BW_VAR(__target_gamepad);
BW_VAR(__gamepad_ref);
BW_VAR(__gamepad_desc);
BW_VAR(__gamepad_desc_ref);
BW_VAR(__block_input);
BW_VAR(__block_input_ref);
BW_VAR(__raw_input_string);
BW_VAR(__raw_input_string_ref);
BW_VAR(__binding_name_array);
BW_VAR(__input_values);
BW_VAR(__input_binding_array);
BW_VAR(__input_ref_array);
BW_VAR(__bws_values);
BW_VAR(__bws_binding_array);
BW_VAR(__bws_ref_array);
BW_VAR(__gp_paddle1);
BW_VAR(__gp_paddle2);
BW_VAR(__gp_paddle3);
BW_VAR(__gp_paddle4);
BW_VAR(__gp_guide);
BW_VAR(__gp_touchpad);

namespace {

// The tester's own order of the controls; the first 20 are the runner's constants.
constexpr const char* kNames[26] = {"gp_face1",     "gp_face2",      "gp_face3",    "gp_face4",     "gp_padd",
                                    "gp_padu",      "gp_padl",       "gp_padr",     "gp_axislh",    "gp_axislv",
                                    "gp_axisrh",    "gp_axisrv",     "gp_stickl",   "gp_stickr",    "gp_shoulderl",
                                    "gp_shoulderlb", "gp_shoulderr", "gp_shoulderrb", "gp_select",  "gp_start",
                                    "gp_paddle1",   "gp_paddle2",    "gp_paddle3",  "gp_paddle4",   "gp_guide",
                                    "gp_touchpad"};
// Runs parallel to the first 20 entries of kNames, so the two must be reordered together. The
// numbers do not simply ascend: gp_padd comes before gp_padu here, hence 32782 before 32781, and
// gp_shoulderlb is 32775 while gp_shoulderr is 32774.
constexpr int kNumbers[20] = {32769, 32770, 32771, 32772, 32782, 32781, 32783, 32784, 32785, 32786,
                              32787, 32788, 32779, 32780, 32773, 32775, 32774, 32776, 32777, 32778};

// A row's fixed text: the name padded with spaces to 13 characters, then " = ".
std::string RowLabel(const char* name) {
  std::string label = name;
  // The size test also guards the subtraction, which is unsigned and would wrap for a name over 13
  // characters. "gp_face1" has 8 and gets 5 spaces; "gp_shoulderlb" has exactly 13 and gets none.
  if (label.size() < 13) label.append(13 - label.size(), ' ');
  return label + " = ";
}

}  // namespace

BW_SCRIPT(__input_gamepad_tester_init) {
  const Value g = Call(__input_global);
  const Value data = NewStruct();
  Member(g, __gamepad_tester_data) = data;
  Member(data, __enabled) = false;
  Member(data, __view_pointer) = Value();
  Member(data, __target_gamepad) = 0;
  // The reference names its field by string, so renaming the field means changing this text as
  // well.
  Member(data, __gamepad_ref) = Call(ref_create, data, "__target_gamepad");
  Member(data, __gamepad_desc) = "";
  Member(data, __gamepad_desc_ref) = Call(ref_create, data, "__gamepad_desc");
  Member(data, __block_input) = false;
  Member(data, __block_input_ref) = Call(ref_create, data, "__block_input");
  Member(data, __raw_input_string) = "";
  Member(data, __raw_input_string_ref) = Call(ref_create, data, "__raw_input_string");

  const Value names = Array({});
  for (const char* n : kNames) Call(array_push, names, n);
  Member(data, __binding_name_array) = names;
  const Value values = NewStruct();
  Member(data, __input_values) = values;
  const Value bindings = Array({});
  for (int n : kNumbers) Call(array_push, bindings, n);
  // The last six controls have no fixed number here and are read from the global struct, which
  // must already hold them. Their values are copied now, so a later change there does not reach
  // this array.
  for (VariableName* v : {&__gp_paddle1, &__gp_paddle2, &__gp_paddle3, &__gp_paddle4, &__gp_guide, &__gp_touchpad})
    Call(array_push, bindings, Member(g, *v).Get());
  Member(data, __input_binding_array) = bindings;
  Value refs = Array({});
  // References point into the values struct by control name. The struct has no fields yet; the
  // tick sets them under the same names, and must keep writing into this same struct for the rows
  // to follow.
  for (int i = 0; i < 26; ++i) refs.Set(i, Call(ref_create, values, kNames[i]));
  Member(data, __input_ref_array) = refs;

  const Value engineValues = NewStruct();
  Member(data, __bws_values) = engineValues;
  const Value engineBindings = Array({});
  for (int n : kNumbers) Call(array_push, engineBindings, n);
  Member(data, __bws_binding_array) = engineBindings;
  Value engineRefs = Array({});
  // Only the 20 numbered controls get a native row. They are the front part of kNames, so one name
  // array serves both lists.
  for (int i = 0; i < 20; ++i) engineRefs.Set(i, Call(ref_create, engineValues, kNames[i]));
  Member(data, __bws_ref_array) = engineRefs;
}

// The window's "Close" button.
BW_SCRIPT(__input_gamepad_tester_close) { Call(input_gamepad_tester_set, false); }

BW_SCRIPT(__input_gamepad_tester_build_gui) {
  const Value data = Member(Call(__input_global), __gamepad_tester_data);
  const Value w = Call(window_get_width), h = Call(window_get_height);
  // Leaves 100 pixels of the window's height free and stops at 800. A height of 720 gives 620 and
  // a top edge at 50; a height of 1080 gives 800 and a top edge at 140.
  const Value height = std::min((h - Value(100)).Real(), 800.0);
  Member(data, __view_pointer) = Call(dbg_view, "Input Gamepad Tester", true, Value(0.5) * (w - Value(320)),
                                      Value(0.5) * (h - height), 320, height);
  // The calls from here on take no view argument, so they must follow dbg_view, and their order is
  // the order of the layout.
  Call(dbg_section, "Control", true);
  Call(dbg_text_input, Member(data, __gamepad_ref).Get(), "Gamepad");
  Call(dbg_text, Member(data, __gamepad_desc_ref).Get());
  Call(dbg_checkbox, Member(data, __block_input_ref).Get(), "Debug blocks input");
  Call(dbg_button, "Close", FunctionValue(__input_gamepad_tester_close));
  const auto rows = [&](VariableName& refsField) {
    const Value refs = Member(data, refsField);
    const Value names = Member(data, __binding_name_array);
    // The count comes from the references, not the names: 26 rows for the library's list, 20 for
    // the native one, though both index the same names.
    const int n = Call(array_length, refs).Int();
    for (int i = 0; i < n; ++i) {
      Call(dbg_text, RowLabel(names[i].Text()).c_str());
      Call(dbg_same_line);
      Call(dbg_text, refs[i]);
    }
  };
  Call(dbg_section, "Input (via SDL)", true);
  rows(__input_ref_array);
  Call(dbg_section, "Brasswick Native", true);
  rows(__bws_ref_array);
  Call(dbg_section, "Raw", true);
  Call(dbg_text, Member(data, __raw_input_string_ref).Get());
}

BW_SCRIPT(__input_gamepad_tester_destroy_gui) {
  const Value data = Member(Call(__input_global), __gamepad_tester_data);
  const Value view = Member(data, __view_pointer);
  // Undefined means no window is up, either since init or since the last removal, so a repeated
  // call does nothing.
  if (view.IsUndefined()) return;
  Call(dbg_view_delete, view);
  // Forgetting the deleted view keeps the next call from deleting it again.
  Member(data, __view_pointer) = Value();
}

}  // namespace bw::game::gamepad_tester
