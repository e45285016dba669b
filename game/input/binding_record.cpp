// The binding record: one physical input that can drive a verb (a key, a mouse button, a wheel
// direction, a gamepad button, one half of a gamepad axis, an on-screen virtual button), its
// label, the gamepad it is tied to, its own thresholds, and its export form, which profiles and
// the system export embed and which import reads back (also in the older form without the
// leading underscores).
//
// Each binding carries its methods bound to itself, so `binding.__export()` works from any caller.

#include "game/core/routine.h"

namespace bw::game::input_binding_record {

// Data fields of a binding, which the reset sets to undefined, except __label, which gets a text.
// __global is set once by the constructor, and mini and maxi name the members of the struct that
// the threshold getter returns.
BW_VAR(__type);
BW_VAR(__value);
BW_VAR(__axis_negative);
BW_VAR(__label);
BW_VAR(__gamepad_index);
BW_VAR(__gamepad_description);
BW_VAR(__android_lowercase);
BW_VAR(__threshold_min);
BW_VAR(__threshold_max);
BW_VAR(__global);
BW_VAR(mini);
BW_VAR(maxi);
BW_VAR(description);

BW_VAR(__set_empty);
BW_VAR(toString);
BW_VAR(__source_type_get);
BW_VAR(__gamepad_set);
BW_VAR(__gamepad_get);
BW_VAR(__threshold_set);
BW_VAR(__threshold_get);
BW_VAR(__export);
BW_VAR(__import);
BW_VAR(__set_android_lowercase);
BW_VAR(__duplicate);
BW_VAR(__set_key);
BW_VAR(__set_gamepad_axis);
BW_VAR(__set_gamepad_button);
BW_VAR(__set_mouse_button);
BW_VAR(__set_mouse_wheel_down);
BW_VAR(__set_mouse_wheel_up);
BW_VAR(__set_virtual_button);
BW_VAR(__set_label);
BW_VAR(__get_source_type);

BW_VAR(__on_desktop);
BW_VAR(__source_keyboard);
BW_VAR(__source_mouse);
BW_VAR(__source_gamepad);
BW_VAR(__source_touch);
BW_VAR(__gamepads);
BW_VAR(__gp_guide);
BW_VAR(__gp_misc1);
BW_VAR(__gp_touchpad);
BW_VAR(__gp_paddle1);
BW_VAR(__gp_paddle2);
BW_VAR(__gp_paddle3);
BW_VAR(__gp_paddle4);

BW_FUNCTION(__input_global);
BW_FUNCTION(__input_error);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_binding_get_label);
BW_FUNCTION(__input_class_binding);
BW_FUNCTION(input_gamepad_is_connected);
BW_FUNCTION(input_gamepad_get_description);
BW_FUNCTION(method);
BW_FUNCTION(string);
BW_FUNCTION(string_upper);
BW_FUNCTION(ord);
BW_FUNCTION(is_string);
BW_FUNCTION(is_struct);
BW_FUNCTION(is_numeric);
BW_FUNCTION(typeof);
BW_FUNCTION(array_length);
BW_FUNCTION(variable_struct_exists);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(variable_struct_names_count);
BW_FUNCTION_AS(this_struct, "@@This@@");

// The routines are declared ahead of their bodies because the constructor below refers to all of
// them before they are defined.
BW_FUNCTION(__input_binding_set_empty);
BW_FUNCTION(__input_binding_to_string);
BW_FUNCTION(__input_binding_source_type_get);
BW_FUNCTION(__input_binding_gamepad_set);
BW_FUNCTION(__input_binding_gamepad_get);
BW_FUNCTION(__input_binding_threshold_set);
BW_FUNCTION(__input_binding_threshold_get);
BW_FUNCTION(__input_binding_export);
BW_FUNCTION(__input_binding_import);
BW_FUNCTION(__input_binding_set_android_lowercase);
BW_FUNCTION(__input_binding_duplicate);
BW_FUNCTION(__input_binding_set_key);
BW_FUNCTION(__input_binding_set_gamepad_axis);
BW_FUNCTION(__input_binding_set_gamepad_button);
BW_FUNCTION(__input_binding_set_mouse_button);
BW_FUNCTION(__input_binding_set_mouse_wheel_down);
BW_FUNCTION(__input_binding_set_mouse_wheel_up);
BW_FUNCTION(__input_binding_set_virtual_button);
BW_FUNCTION(__input_binding_set_label);
BW_FUNCTION(__input_binding_get_source_type);

// The source kinds, as 64-bit integers.
constexpr int64_t KEYBOARD = 0, MOUSE = 1, GAMEPAD = 2, TOUCH = 3;

// The struct the calling script runs on. Setters return it so that calls can be chained.
Value Me(RoutineFrame& f) { return f.Call(this_struct); }

// A method of this file bound to the running binding.
#define BW_BIND(member, routine) Self(member) = Call(method, me, FunctionValue(routine))

BW_SCRIPT(__input_class_binding) {
  // BW_BIND expands to code that uses this local by name, so it has to exist, under this name,
  // before the first binding line.
  const Value me = Me(*this);
  // Kept on the binding so that the methods can reach the desktop flag, the sources, the gamepad
  // list and the extra control codes without asking for the global struct again.
  Self(__global) = Call(__input_global);
  BW_BIND(__set_empty, __input_binding_set_empty);
  BW_BIND(toString, __input_binding_to_string);
  BW_BIND(__source_type_get, __input_binding_source_type_get);
  BW_BIND(__gamepad_set, __input_binding_gamepad_set);
  BW_BIND(__gamepad_get, __input_binding_gamepad_get);
  BW_BIND(__threshold_set, __input_binding_threshold_set);
  BW_BIND(__threshold_get, __input_binding_threshold_get);
  BW_BIND(__export, __input_binding_export);
  BW_BIND(__import, __input_binding_import);
  BW_BIND(__set_android_lowercase, __input_binding_set_android_lowercase);
  BW_BIND(__duplicate, __input_binding_duplicate);
  BW_BIND(__set_key, __input_binding_set_key);
  BW_BIND(__set_gamepad_axis, __input_binding_set_gamepad_axis);
  BW_BIND(__set_gamepad_button, __input_binding_set_gamepad_button);
  BW_BIND(__set_mouse_button, __input_binding_set_mouse_button);
  BW_BIND(__set_mouse_wheel_down, __input_binding_set_mouse_wheel_down);
  BW_BIND(__set_mouse_wheel_up, __input_binding_set_mouse_wheel_up);
  BW_BIND(__set_virtual_button, __input_binding_set_virtual_button);
  BW_BIND(__set_label, __input_binding_set_label);
  BW_BIND(__get_source_type, __input_binding_get_source_type);
  // The reset is called directly and runs on the same struct. It gives each data field a defined
  // starting state, which export and the text form rely on when they test fields for undefined.
  Call(__input_binding_set_empty);
}

#undef BW_BIND

// Undefined is the mark for "not set" throughout: export leaves such a field out and the text form
// skips it. The bound methods and __global are left alone, so a cleared binding can be used again
// at once.
BW_SCRIPT(__input_binding_set_empty) {
  Self(__type) = Value();
  Self(__value) = Value();
  Self(__axis_negative) = Value();
  // Written by hand because the label routine would answer "binding unknown" for an undefined
  // type.
  Self(__label) = "empty binding";
  Self(__gamepad_index) = Value();
  Self(__gamepad_description) = Value();
  Self(__android_lowercase) = Value();
  Self(__threshold_min) = Value();
  Self(__threshold_max) = Value();
  Return(Me(*this));
}

// Builds the text from the label, then the gamepad part in one of three shapes (index and
// description, index alone, description alone), then the thresholds. With neither index nor
// description the gamepad part is absent, as in "gamepad face south, threshold=0.25->0.75".
BW_SCRIPT(__input_binding_to_string) {
  Value text = Self(__label);
  const Value index = Self(__gamepad_index), described = Self(__gamepad_description);
  if (!index.IsUndefined() && !described.IsUndefined()) {
    text = text + ", gamepad=" + Call(string, index) + " \"" + described + "\"";
  } else if (!index.IsUndefined()) {
    text = text + ", gamepad=" + Call(string, index);
  } else if (!described.IsUndefined()) {
    text = text + ", gamepad=\"" + described + "\"";
  }
  const Value low = Self(__threshold_min), high = Self(__threshold_max);
  // One bound is enough to print the pair; the missing one shows as "undefined", as in
  // "threshold=undefined->0.50".
  if (!low.IsUndefined() || !high.IsUndefined())
    text = text + ", threshold=" + Call(string, low) + "->" + Call(string, high);
  Return(text);
}

// Maps the type to the source held in the global struct. For both gamepad types it returns the
// whole __source_gamepad member, which is indexed by slot, and not the entry for this binding's
// own gamepad.
BW_SCRIPT(__input_binding_source_type_get) {
  const Value type = Self(__type);
  const Value global = Self(__global);
  if (type.IsUndefined()) {
    // An undefined type is traced and gives no result, while a type that is set but unknown goes
    // to the error call at the end.
    Call(__input_trace, "Warning! Binding type has not been defined");
    return;
  }
  if (type == Value("key")) return Return(Member(global, __source_keyboard));
  if (type == Value("mouse button") || type == Value("mouse wheel up") || type == Value("mouse wheel down"))
    return Return(Member(global, __source_mouse));
  if (type == Value("gamepad button") || type == Value("gamepad axis")) return Return(Member(global, __source_gamepad));
  if (type == Value("virtual button")) return Return(Member(global, __source_touch));
  Call(__input_error, "Unhandled binding type \"", type, "\"");
}

// Follows the same chain of types as __source_type_get but answers with the integer kinds and
// stays silent for an undefined type. A new binding type has to be added to both chains, and to
// the label routine as well.
BW_SCRIPT(__input_binding_get_source_type) {
  const Value type = Self(__type);
  if (type.IsUndefined()) return;
  if (type == Value("key")) return Return(KEYBOARD);
  if (type == Value("mouse button") || type == Value("mouse wheel up") || type == Value("mouse wheel down"))
    return Return(MOUSE);
  if (type == Value("gamepad button") || type == Value("gamepad axis")) return Return(GAMEPAD);
  if (type == Value("virtual button")) return Return(TOUCH);
  Call(__input_error, "Binding type \"", type, "\" not recognised");
}

BW_SCRIPT(__input_binding_gamepad_set) {
  const Value gamepad = Arg(0);
  // Index and description are set together, and only for a connected gamepad. For any other index
  // both keep their earlier values, no error is raised, and the binding is still returned.
  if (Call(input_gamepad_is_connected, gamepad).Truthy()) {
    Self(__gamepad_index) = gamepad;
    Self(__gamepad_description) = Call(input_gamepad_get_description, gamepad);
  }
  Return(Me(*this));
}

BW_SCRIPT(__input_binding_gamepad_get) { Return(Self(__gamepad_index)); }

// Stores both bounds as given, without checking order or range; undefined clears a bound.
BW_SCRIPT(__input_binding_threshold_set) {
  Self(__threshold_min) = Arg(0);
  Self(__threshold_max) = Arg(1);
  Return(Me(*this));
}

BW_SCRIPT(__input_binding_threshold_get) {
  // A new struct is made for each call, so a caller that changes it does not change the binding. A
  // bound that was never set comes back as undefined.
  const Value result = NewStruct();
  Member(result, mini) = Self(__threshold_min);
  Member(result, maxi) = Self(__threshold_max);
  Return(result);
}

// Copies only the fields that are set, so an empty binding exports as {}. The label and the
// gamepad index are left out: import derives the label again and looks the index up by
// description. A label set by hand therefore does not survive export and import.
BW_SCRIPT(__input_binding_export) {
  const Value result = NewStruct();
  if (!Self(__type).Get().IsUndefined()) Member(result, __type) = Self(__type);
  if (!Self(__value).Get().IsUndefined()) Member(result, __value) = Self(__value);
  if (!Self(__axis_negative).Get().IsUndefined()) Member(result, __axis_negative) = Self(__axis_negative);
  if (!Self(__gamepad_description).Get().IsUndefined())
    Member(result, __gamepad_description) = Self(__gamepad_description);
  if (!Self(__threshold_min).Get().IsUndefined()) Member(result, __threshold_min) = Self(__threshold_min);
  if (!Self(__threshold_max).Get().IsUndefined()) Member(result, __threshold_max) = Self(__threshold_max);
  Return(result);
}

// The older gamepad codes of the extra controls, by the global field that now holds each code.
struct LegacyCode {
  // Either of the two codes stands for the same control: 32789 and 32889 both lead to the code now
  // held in __gp_guide.
  double older[2];
  VariableName& current;
};

// Works in three stages: choose the key names, check the data, then write the fields. The checks
// that report an error come before the first write, so refused data leaves the binding as it was.
// Data that is not a struct, or has no members, clears the binding instead.
BW_SCRIPT(__input_binding_import) {
  Value data = Arg(0);
  const bool isStruct = Call(is_struct, data).Truthy();
  // Each key is taken without its leading underscores when the data has that form.
  auto key = [&](const char* plain, const char* underscored) -> Value {
    // The plain name wins when both are present, so data with "type" of "key" and "__type" of
    // "mouse button" is read as a key. The choice is made for each key on its own, so one struct
    // may mix the two forms.
    if (isStruct && Call(variable_struct_exists, data, plain).Truthy()) return plain;
    return underscored;
  };
  const Value typeKey = key("type", "__type");
  const Value valueKey = key("value", "__value");
  const Value axisKey = key("axis_negative", "__axis_negative");
  const Value descriptionKey = key("gamepad_description", "__gamepad_description");
  const Value minKey = key("threshold_min", "__threshold_min");
  const Value maxKey = key("threshold_max", "__threshold_max");

  if (!isStruct) {
    Call(__input_trace, "Warning! Could not import binding, clearing this binding (typeof=", Call(typeof, data), ")");
    // An empty struct takes the place of the bad data, so the member count test that follows does
    // the clearing for this case too.
    data = NewStruct();
  }
  if (Call(variable_struct_names_count, data) <= Value(0)) {
    // The reset writes the label itself, so this path can return without the label step at the
    // end.
    Call(__input_binding_set_empty);
    return;
  }
  if (!Call(variable_struct_exists, data, typeKey).Truthy()) {
    Call(__input_error, "Binding \"type\" not found; binding is corrupted");
    return;
  }
  const Value type = Call(variable_struct_get, data, typeKey);
  // Wheel directions and virtual buttons are fully described by their type, so only the other
  // types must bring a value.
  const bool hasValue = Call(variable_struct_exists, data, valueKey).Truthy();
  if (!hasValue && type != Value("mouse wheel up") && type != Value("mouse wheel down") &&
      type != Value("virtual button")) {
    Call(__input_error, "Binding \"value\" not found; binding is corrupted");
    return;
  }
  // An axis code covers two opposite directions, so the data has to say which half is meant. The
  // key must be present, but its value is not checked.
  if (type == Value("gamepad axis") && !Call(variable_struct_exists, data, axisKey).Truthy()) {
    Call(__input_error, "Binding \"axis_negative\" not found; binding is corrupted");
    return;
  }
  // For a wheel or virtual button without a value this is undefined, and the field is then stored
  // as not set.
  Value value = Call(variable_struct_get, data, valueKey);

  const Value global = Self(__global);
  // Only numbers are compared with the old codes; a value of another kind is stored as it came.
  if ((type == Value("gamepad axis") || type == Value("gamepad button")) && Call(is_numeric, value).Truthy()) {
    static const LegacyCode kLegacy[] = {
        {{32789, 32889}, __gp_guide},   {{32790, 32890}, __gp_misc1},   {{32791, 32891}, __gp_touchpad},
        {{32792, 32892}, __gp_paddle1}, {{32793, 32893}, __gp_paddle2}, {{32794, 32894}, __gp_paddle3},
        {{32795, 32895}, __gp_paddle4}};
    for (const LegacyCode& legacy : kLegacy) {
      if (value == Value(legacy.older[0]) || value == Value(legacy.older[1])) {
        // The replacement is whatever code the global struct holds now. If __gp_guide is 32799, an
        // imported 32889 is stored as 32799 and gets the label "gamepad guide".
        value = Member(global, legacy.current);
        Call(__input_trace, "Warning! Legacy gamepad constant found, updating value (= ", value, ")");
        // Stopping here keeps the new code from being matched against the old codes of a later row
        // and replaced a second time.
        break;
      }
    }
  }

  // From here on the data is accepted. Each of these six fields is overwritten, and a key missing
  // from the data makes its field undefined, so no old threshold or direction carries over.
  Self(__type) = type;
  Self(__value) = value;
  Self(__axis_negative) = Call(variable_struct_get, data, axisKey);
  Self(__gamepad_description) = Call(variable_struct_get, data, descriptionKey);
  Self(__threshold_min) = Call(variable_struct_get, data, minKey);
  Self(__threshold_max) = Call(variable_struct_get, data, maxKey);

  // The gamepad the binding was tied to is found again by its description.
  const Value described = Self(__gamepad_description);
  // Without a description there is nothing to search by, so the lookup is skipped.
  if (!described.IsUndefined()) {
    const Value gamepads = Member(global, __gamepads);
    const int32_t n = Call(array_length, gamepads).Int();
    for (int32_t i = 0; i < n; ++i) {
      const Value pad = gamepads[i];
      // An entry of the list may be something other than a struct, so that is tested before its
      // description is read. The first match wins: of two gamepads with the same description, the
      // one in the lower slot is taken.
      if (Call(is_struct, pad).Truthy() && Call(variable_struct_get, pad, "description") == described) {
        Self(__gamepad_index) = i;
        break;
      }
    }
  }
  Call(__input_binding_set_android_lowercase);
  // Has to follow the writes above, since the label is derived from the stored type, value and
  // direction. No argument is passed, so a label set by hand before the import is replaced.
  Call(__input_binding_set_label);
}

BW_SCRIPT(__input_binding_set_android_lowercase) {}

// Makes a full new binding and then copies the data fields. The methods are not copied: each is
// bound to one struct, so the copy needs those its own constructor made, or calls on it would act
// on the original.
BW_SCRIPT(__input_binding_duplicate) {
  const Value copy = New(__input_class_binding);
  Member(copy, __type) = Self(__type);
  Member(copy, __value) = Self(__value);
  Member(copy, __axis_negative) = Self(__axis_negative);
  // Copied rather than derived again, so that a label set by hand is kept.
  Member(copy, __label) = Self(__label);
  Member(copy, __gamepad_index) = Self(__gamepad_index);
  Member(copy, __gamepad_description) = Self(__gamepad_description);
  Member(copy, __android_lowercase) = Self(__android_lowercase);
  Member(copy, __threshold_min) = Self(__threshold_min);
  Member(copy, __threshold_max) = Self(__threshold_max);
  Return(copy);
}

// Arguments: the key (a code, or a string whose first character names it), and whether it was
// read from the device. Typed punctuation codes differ off the desktop, so a code the game gives
// there is mapped to the character's own code.
BW_SCRIPT(__input_binding_set_key) {
  Value key = Arg(0);
  const bool fromDevice = Arg(1).Truthy();
  // Upper case makes "a" and "A" the same binding. "abc" becomes "ABC", and ord takes its first
  // character, giving 65.
  if (Call(is_string, key).Truthy()) key = Call(ord, Call(string_upper, key));
  // Both conditions must hold for the mapping: on the desktop, or with a code read from the
  // device, the code is stored unchanged.
  if (!fromDevice && !Member(Self(__global), __on_desktop).Truthy()) {
    // Each pair is the code given and the code stored. Off the desktop a given 188 is stored as
    // 44, the comma character; a code with no pair stays as it is.
    static const double kPunctuation[][2] = {{188, 44}, {189, 45}, {190, 46}, {191, 47}, {186, 59},
                                             {187, 61}, {219, 91}, {220, 92}, {221, 93}, {192, 96}};
    for (const auto& pair : kPunctuation) {
      if (key == Value(pair[0])) {
        key = pair[1];
        break;
      }
    }
  }
  Self(__type) = "key";
  Self(__value) = key;
  Call(__input_binding_set_android_lowercase);
  Call(__input_binding_set_label);
  Return(Me(*this));
}

// The direction is stored as given. Left undefined, it reads as the positive half in the label and
// is absent from the export.
BW_SCRIPT(__input_binding_set_gamepad_axis) {
  Self(__type) = "gamepad axis";
  Self(__value) = Arg(0);
  Self(__axis_negative) = Arg(1);
  Call(__input_binding_set_label);
  Return(Me(*this));
}

BW_SCRIPT(__input_binding_set_gamepad_button) {
  Self(__type) = "gamepad button";
  Self(__value) = Arg(0);
  Call(__input_binding_set_label);
  Return(Me(*this));
}

BW_SCRIPT(__input_binding_set_mouse_button) {
  const Value button = Arg(0);
  // Refused before any field is written, so the binding keeps its earlier input. This path returns
  // nothing, so a chained call cannot follow it.
  if (button == Value(0)) {
    Call(__input_error, "Cannot use mb_none as a mouse button binding\nInstead please use mb_any and then invert the result");
    return;
  }
  Self(__type) = "mouse button";
  Self(__value) = button;
  Call(__input_binding_set_label);
  Return(Me(*this));
}

BW_SCRIPT(__input_binding_set_mouse_wheel_down) {
  Self(__type) = "mouse wheel down";
  // The label of a wheel direction depends on the type alone, so no value needs to be stored.
  Call(__input_binding_set_label);
  Return(Me(*this));
}

BW_SCRIPT(__input_binding_set_mouse_wheel_up) {
  Self(__type) = "mouse wheel up";
  Call(__input_binding_set_label);
  Return(Me(*this));
}

BW_SCRIPT(__input_binding_set_virtual_button) {
  Self(__type) = "virtual button";
  Call(__input_binding_set_label);
  Return(Me(*this));
}

// With an argument the label is taken as given; without one it is derived from the current fields.
// That is why each setter stores its fields first and calls this last.
BW_SCRIPT(__input_binding_set_label) {
  const Value label = Arg(0);
  Self(__label) = label.IsUndefined() ? Call(__input_binding_get_label, Self(__type), Self(__value), Self(__axis_negative))
                                      : label;
  Return(Me(*this));
}

// The d-pad directions and the four stick axes.
BW_SCRIPT(__input_axis_is_directional) {
  const Value axis = Arg(0);
  // Something that is not a number, undefined included, is simply not directional; it raises no
  // error.
  if (!Call(is_numeric, axis).Truthy()) return Return(false);
  // The two groups of codes are adjacent, 32781 to 32784 for the d-pad and 32785 to 32788 for the
  // axes, so one range with both ends included covers them. 32780, a stick click, is outside.
  for (int code = 32781; code <= 32788; ++code)
    if (axis == Value(code)) return Return(true);
  Return(false);
}

}  // namespace bw::game::input_binding_record
