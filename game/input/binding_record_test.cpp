// Bindings: the constructors, labels, text form, export and import (with the older key form, the
// legacy gamepad codes and corrupted data), copies, and which source accepts which binding.

#include <gmock/gmock.h>

#include "game/input/record_call.h"
#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_binding_record_test {

using input_records::CallOn;

// Member names that the scripts below use on bindings, on sources and on the library's global
// struct.
BW_VAR(__export);
BW_VAR(__import);
BW_VAR(__duplicate);
BW_VAR(__set_label);
BW_VAR(__label);
BW_VAR(__threshold_set);
BW_VAR(__validate_binding);
BW_VAR(__source_keyboard);
BW_VAR(__source_touch);
BW_VAR(__source_gamepad);
BW_VAR(__on_desktop);
BW_VAR(__mouse_allowed);
BW_VAR(__keyboard_allowed);
BW_VAR(__gp_guide);
BW_FUNCTION(__input_global);
BW_FUNCTION(json_stringify);
BW_FUNCTION(json_parse);
BW_FUNCTION(variable_struct_get_names);
BW_FUNCTION(variable_struct_get);
BW_FUNCTION(array_sort);
BW_FUNCTION(array_length);
BW_FUNCTION(string);
BW_VAR(__ignore_key_dict);
BW_FUNCTION(variable_struct_set);

// The library's list of keys it never takes as input, as adding a key to it leaves it.
BW_TEST_SCRIPT(TestBinding_IgnoreKey) { Call(variable_struct_set, Member(Call(__input_global), __ignore_key_dict), Call(string, Arg(0)), true); }

// Arguments: binding, import data. The binding's text form after the import.
BW_TEST_SCRIPT(TestBinding_Import) {
  // The import is called as the method stored on the binding, the same way the library's callers
  // reach it. The text is read only if the import returns; an error skips it.
  CallOn(Arg(0), __import, Arg(1));
  Return(Call(string, Arg(0)));
}
// The binding's export form as JSON text with its keys sorted (struct names have no fixed order).
BW_TEST_SCRIPT(TestBinding_Export) {
  const Value form = CallOn(Arg(0), __export);
  const Value names = Call(variable_struct_get_names, form);
  // Without the sort, the expected strings in the tests would depend on the order in which the
  // names happen to be listed.
  Call(array_sort, names, true);
  Value text = "{";
  for (int i = 0; i < Call(array_length, names).Int(); ++i) {
    // A comma goes before each member but the first, so a form without members gives exactly "{}".
    if (i > 0) text = text + ",";
    // Each value is turned into JSON on its own, which quotes strings and writes numbers in the
    // "65.0" form the expected texts use.
    text = text + "\"" + names[i] + "\":" + Call(json_stringify, Call(variable_struct_get, form, names[i]));
  }
  Return(text + "}");
}
BW_TEST_SCRIPT(TestBinding_Json) { Return(Call(json_stringify, Arg(0))); }
BW_TEST_SCRIPT(TestBinding_Parse) { Return(Call(json_parse, Arg(0))); }
BW_TEST_SCRIPT(TestBinding_String) { Return(Call(string, Arg(0))); }
BW_TEST_SCRIPT(TestBinding_Thresholds) { CallOn(Arg(0), __threshold_set, Arg(1), Arg(2)); }
BW_TEST_SCRIPT(TestBinding_Duplicate) { Return(CallOn(Arg(0), __duplicate)); }
BW_TEST_SCRIPT(TestBinding_SetLabel) { CallOn(Arg(0), __set_label, Arg(1)); }
// Arguments: binding, "keyboard" | "touch" | gamepad slot.
BW_TEST_SCRIPT(TestBinding_ValidOn) {
  const Value g = Call(__input_global);
  Value source;
  if (Arg(1) == Value("keyboard")) source = Member(g, __source_keyboard);
  else if (Arg(1) == Value("touch")) source = Member(g, __source_touch);
  else source = Member(g, __source_gamepad)[Arg(1).Int()];
  Return(CallOn(source, __validate_binding, Arg(0)));
}
// Arguments: global field, value.
BW_TEST_SCRIPT(TestBinding_SetGlobal) {
  const Value g = Call(__input_global);
  // Only these three members can be set from a test; any other name leaves the global struct as it
  // is.
  if (Arg(0) == Value("__on_desktop")) Member(g, __on_desktop) = Arg(1);
  if (Arg(0) == Value("__mouse_allowed")) Member(g, __mouse_allowed) = Arg(1);
  if (Arg(0) == Value("__keyboard_allowed")) Member(g, __keyboard_allowed) = Arg(1);
}
BW_TEST_SCRIPT(TestBinding_GpGuide) { Return(Member(Call(__input_global), __gp_guide)); }

// Wraps the library's public routines and the scripts above, so that a test can make a binding in
// one short call and compare plain strings and booleans.
class Bindings : public test::VerbWorld {
 protected:
  static std::string Name(const Value& binding) { return CallScript("input_binding_get_name", {binding}).Text(); }
  static std::string Text(const Value& v) { return CallScript("TestBinding_String", {v}).Text(); }
  static std::string Export(const Value& binding) { return CallScript("TestBinding_Export", {binding}).Text(); }
  static Value Parse(const char* json) { return CallScript("TestBinding_Parse", {json}); }
  static Value Key(const Value& k) { return CallScript("input_binding_key", {k}); }
  // The result need not have the type "gamepad button": code 32776 comes back as an axis binding
  // with a false direction, as a case below expects.
  static Value Button(int b) { return CallScript("input_binding_gamepad_button", {b}); }
  static Value Axis(int a, const Value& negative) { return CallScript("input_binding_gamepad_axis", {a, negative}); }
  static Value Mouse(int b) { return CallScript("input_binding_mouse_button", {b}); }
  // The source is "keyboard", "touch" or a slot number, passed on as it is to the script.
  static bool ValidOn(const Value& b, const Value& source) { return CallScript("TestBinding_ValidOn", {b, source}).Truthy(); }
};

// Each case checks two things: the export shows the stored type and value, and the name shows the
// label derived from them.
TEST_F(Bindings, ConstructorsMakeTheKindAndLabelOfTheirInput) {
  struct Case {
    Value binding;
    const char* exported;
    const char* label;
  };
  // The rows include edge cases. "abc" keeps only its first letter, so it equals "a". Code 10 is
  // named "enter" like 13 yet stays 10 in the export. Code 188 is not mapped here and is still
  // named ",". An axis with an undefined direction has no "__axis_negative" in its export. Codes
  // without a name, mouse button 7 and gamepad code 40000, still make a binding.
  const Case cases[] = {
      {CallScript("input_binding_empty"), "{}", "empty binding"},
      {Key("a"), R"({"__type":"key","__value":65.0})", "A"},
      {Key("abc"), R"({"__type":"key","__value":65.0})", "A"},
      {Key(13), R"({"__type":"key","__value":13.0})", "enter"},
      {Key(10), R"({"__type":"key","__value":10.0})", "enter"},
      {Key(124), R"({"__type":"key","__value":124.0})", "f13"},
      {Key(188), R"({"__type":"key","__value":188.0})", ","},
      {Mouse(2), R"({"__type":"mouse button","__value":2.0})", "mouse button right"},
      {Mouse(7), R"({"__type":"mouse button","__value":7.0})", "mouse button unknown"},
      {CallScript("input_binding_mouse_wheel_up"), R"({"__type":"mouse wheel up"})", "mouse wheel up"},
      {CallScript("input_binding_virtual_button"), R"({"__type":"virtual button"})", "virtual button"},
      {Button(32769), R"({"__type":"gamepad button","__value":32769.0})", "gamepad face south"},
      {Button(32776), R"({"__axis_negative":false,"__type":"gamepad axis","__value":32776.0})",
       "gamepad trigger r"},
      {Axis(32785, true), R"({"__axis_negative":true,"__type":"gamepad axis","__value":32785.0})",
       "gamepad thumbstick l left"},
      {Axis(32786, Value()), R"({"__type":"gamepad axis","__value":32786.0})", "gamepad thumbstick l down"},
      {Button(32777), R"({"__type":"gamepad button","__value":32777.0})", "gamepad select"},
      {Button(32799), R"({"__type":"gamepad button","__value":32799.0})", "gamepad guide"},
      {Button(40000), R"({"__type":"gamepad button","__value":40000.0})", "gamepad input unknown"},
  };
  for (const Case& c : cases) {
    // The label is added to the message so that a failure shows which row it came from.
    EXPECT_EQ(Export(c.binding), c.exported) << c.label;
    EXPECT_EQ(Name(c.binding), c.label);
  }
  // Asking for the name of something that is not a binding gives a fixed text instead of an error.
  EXPECT_EQ(Name(Value(42)), "not a binding");
  // Button 0 is the one the setter refuses, so this checks the reported message and not a binding.
  EXPECT_NE(CallReporting("input_binding_mouse_button", {0}).find("Cannot use mb_none as a mouse button binding\nInstead please use mb_any"),
            std::string::npos);
}

TEST_F(Bindings, TextFormNamesTheGamepadAndThresholds) {
  const Value b = Button(32769);
  // Only the upper bound is set, to check that one bound is enough for the pair to appear. Numbers
  // are printed with two decimals, so 0.5 reads "0.50".
  CallScript("TestBinding_Thresholds", {b, Value(), 0.5});
  EXPECT_EQ(Text(b), "gamepad face south, threshold=undefined->0.50");
  CallScript("TestBinding_Thresholds", {b, 0.25, 0.75});
  EXPECT_EQ(Text(b), "gamepad face south, threshold=0.25->0.75");
  // A struct's members come out in the order of their name ids, which new names elsewhere move.
  EXPECT_THAT(std::string(CallScript("TestBinding_Json", {CallScript("input_binding_threshold_get", {b})}).Text()),
              testing::AnyOf(testing::Eq(R"({"mini":0.25,"maxi":0.75})"), testing::Eq(R"({"maxi":0.75,"mini":0.25})")));
  // Undefined in place of a binding has to be reported, with the type of what was passed.
  EXPECT_NE(CallReporting("input_binding_threshold_get", {Value()}).find("Parameter is not a binding (typeof=undefined)"),
            std::string::npos);
}

// Runs every row against a binding that already holds key Q, so the text afterwards tells three
// outcomes apart: replaced by the data, cleared to "empty binding", or still "Q" because the data
// was refused.
TEST_F(Bindings, ImportReadsBothKeyFormsAndRefusesCorruptedData) {
  struct Case {
    const char* json;
    const char* text;   // the binding's text form after the import, from a "key Q" binding
    const char* error;  // part of the error, or "" for none
    const char* trace;  // part of the trace, or ""
  };
  // The third row gives both key forms with different contents, and E (69) shows that the plain
  // names win. The number and the string check that data which is not a struct clears the binding
  // with a trace and no error. Code 32889 checks the replacement of an old gamepad code.
  const Case cases[] = {
      {R"({"type": "mouse wheel up"})", "mouse wheel up", "", ""},
      {R"({"__type": "key", "__value": 87})", "W", "", ""},
      {R"({"type": "key", "__type": "mouse button", "value": 69, "__value": 1})", "E", "", ""},
      {R"({"type": "key"})", "Q", "Binding \"value\" not found; binding is corrupted", ""},
      {R"({"value": 3})", "Q", "Binding \"type\" not found; binding is corrupted", ""},
      {R"({"type": "gamepad axis", "value": 32785})", "Q", "Binding \"axis_negative\" not found; binding is corrupted", ""},
      {R"({})", "empty binding", "", ""},
      {R"(42)", "empty binding", "", "Warning! Could not import binding, clearing this binding (typeof=number)"},
      {R"("key")", "empty binding", "", "Warning! Could not import binding, clearing this binding (typeof=string)"},
      {R"({"type": "gamepad button", "value": 32889})", "gamepad guide", "",
       "Warning! Legacy gamepad constant found, updating value (= 32799)"},
      {R"({"type": "gamepad axis", "value": 32786, "axis_negative": true, "threshold_min": 0.1, "threshold_max": 0.9})",
       "gamepad thumbstick l up, threshold=0.10->0.90", "", ""},
  };
  for (const Case& c : cases) {
    // A new binding for each row, so that no row sees fields left by the one before it.
    const Value binding = Key("Q");
    // The trace text is shared between rows; clearing it keeps a warning from an earlier row from
    // satisfying this one.
    Traces().clear();
    std::string error;
    Value text;
    // A refused import leaves the script by an exception. It is caught here so that the binding
    // can still be examined and the remaining rows can run.
    try {
      text = CallScript("TestBinding_Import", {binding, Parse(c.json)});
    } catch (const VxBWSException& e) {
      error = testing_io::ThrownMessage(e.Value());
    }
    // Read from the binding itself, since a refused import gives no result to compare.
    EXPECT_EQ(Text(binding), c.text) << c.json;
    if (*c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
    } else {
      // A row without an expected error must raise none.
      EXPECT_EQ(error, "") << c.json;
    }
    if (*c.trace) {
      EXPECT_NE(Traces().find(c.trace), std::string::npos) << c.json << ": " << Traces();
    }
  }
}

TEST_F(Bindings, ExportAndImportGiveTheSameBindingAndACopyIsABindingOfItsOwn) {
  // An axis with a negative direction and both thresholds fills each exported field except the
  // gamepad description, so the round trip covers them together.
  const Value a = Axis(32787, true);
  CallScript("TestBinding_Thresholds", {a, 0.2, 0.8});
  const Value b = CallScript("input_binding_empty");
  // The export goes through JSON text and back, as a saved profile would, and is read into a
  // binding that started empty.
  CallScript("TestBinding_Import", {b, CallScript("TestBinding_Parse", {Export(a).c_str()})});
  EXPECT_EQ(Export(b), Export(a));
  // The export has no label, so comparing the text forms as well checks that import derived the
  // same one.
  EXPECT_EQ(Text(b), Text(a));

  // Set after the round trip, because a label set by hand is not exported.
  CallScript("TestBinding_SetLabel", {a, "my label"});
  const Value copy = CallScript("TestBinding_Duplicate", {a});
  EXPECT_TRUE(CallScript("input_value_is_binding", {copy}).Truthy());
  EXPECT_EQ(Name(copy), "my label") << "a copy keeps a label set by hand";
  // Goes through the copy's own method. If that method were still bound to the first binding, the
  // thresholds checked next would have changed there.
  CallScript("TestBinding_Thresholds", {copy, 0, 1});
  EXPECT_EQ(Text(a), "my label, threshold=0.20->0.80") << "changing the copy leaves the original";
  // Being a struct is not enough to count as a binding.
  EXPECT_FALSE(CallScript("input_value_is_binding", {Parse("{}")}).Truthy());
}

TEST_F(Bindings, SourcesAcceptTheBindingsOfTheirDevice) {
  struct Case {
    const char* what;
    Value binding;
    Value source;
    bool valid;
  };
  // Several rows sit in pairs on either side of a limit: key 7 is refused and 8 accepted, 57343
  // accepted and 57344 refused, mouse button 5 accepted and 6 refused. The others pair a binding
  // with a source of another device, or with a gamepad slot that has no gamepad.
  const Case cases[] = {
      {"key 8", Key(8), "keyboard", true},
      {"key 7", Key(7), "keyboard", false},
      {"key 57343", Key(57343), "keyboard", true},
      {"key 57344", Key(57344), "keyboard", false},
      {"key on touch", Key(65), "touch", false},
      {"key on a gamepad", Key(65), 2, false},
      {"mouse button 1", Mouse(1), "keyboard", true},
      {"mouse button 5", Mouse(5), "keyboard", true},
      {"mouse button 6", Mouse(6), "keyboard", false},
      {"wheel", CallScript("input_binding_mouse_wheel_down"), "keyboard", true},
      {"virtual button on touch", CallScript("input_binding_virtual_button"), "touch", true},
      {"virtual button on the keyboard", CallScript("input_binding_virtual_button"), "keyboard", false},
      {"gamepad button on the keyboard", Button(32769), "keyboard", false},
      {"gamepad button without a gamepad", Button(32769), 0, false},
  };
  // Set before the table runs because its mouse rows expect true, and a mouse button is refused
  // while this flag is false, as checked further down.
  CallScript("TestBinding_SetGlobal", {"__mouse_allowed", true});
  for (const Case& c : cases) EXPECT_EQ(ValidOn(c.binding, c.source), c.valid) << c.what;

  // Code 65 is the key that "a" becomes. It is ignored only after the table has run.
  CallScript("TestBinding_IgnoreKey", {65});
  EXPECT_FALSE(ValidOn(Key("a"), "keyboard")) << "an ignored key";
  CallScript("TestBinding_SetGlobal", {"__keyboard_allowed", false});
  // Uses 66 because 65 is already refused as an ignored key, which would hide the effect of the
  // keyboard flag.
  EXPECT_FALSE(ValidOn(Key(66), "keyboard"));
  CallScript("TestBinding_SetGlobal", {"__mouse_allowed", false});
  EXPECT_FALSE(ValidOn(Mouse(1), "keyboard"));
  // An empty binding has no type to judge, so it is expected to be reported rather than answered
  // with false.
  EXPECT_NE(CallReporting("TestBinding_ValidOn", {CallScript("input_binding_empty"), "keyboard"}).find("Binding validity unhandled"),
            std::string::npos);
}

TEST_F(Bindings, OffTheDesktopTypedPunctuationAndTheLeftButtonChange) {
  // Has to come before the bindings are made: the punctuation mapping and the label are both
  // settled when a binding is set, not when it is read.
  CallScript("TestBinding_SetGlobal", {"__on_desktop", false});
  EXPECT_EQ(Export(Key(188)), R"({"__type":"key","__value":44.0})");
  EXPECT_EQ(Name(Mouse(1)), "touchscreen press");
  // Only button 1 changes its name off the desktop; the other buttons keep their usual labels.
  EXPECT_EQ(Name(Mouse(2)), "mouse button right");
}

}  // namespace bw::game::input_binding_record_test
