// The scan for a new binding on the keyboard-and-mouse and touch sources: the wheel turned now,
// the ignore and allow filters, the test-only answer, and nothing from touch; a key is taken when it
// goes down, never while it is only held on by its repeats after the keyboard was cleared.

#include "game/input/record_call.h"
#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_binding_scan_test {

using input_records::CallOn;

BW_VAR(__source_keyboard);
BW_VAR(__source_touch);
BW_VAR(__scan_for_binding);
BW_FUNCTION(__input_global);
BW_FUNCTION(input_binding_get_name);
BW_FUNCTION(json_parse);

// Arguments: "keyboard" or "touch", test-only flag, ignore JSON, allow JSON. The binding's name,
// or the answer itself when it is no binding.
BW_TEST_SCRIPT(TestScan_Run) {
  const Value g = Call(__input_global);
  const Value source = Arg(0) == Value("touch") ? Member(g, __source_touch) : Member(g, __source_keyboard);
  const Value ignore = Arg(2).IsUndefined() ? Value() : Call(json_parse, Arg(2));
  const Value allow = Arg(3).IsUndefined() ? Value() : Call(json_parse, Arg(3));
  const Value found = CallOn(source, __scan_for_binding, 0, Arg(1), ignore, allow);
  if (Arg(1).Truthy() || found.IsUndefined()) return Return(found);
  Return(Call(input_binding_get_name, found));
}

class BindingScan : public test::VerbWorld {
 protected:
  static std::string Scan(const char* source, bool testOnly, const Value& ignore = Value(), const Value& allow = Value()) {
    const Value v = CallScript("TestScan_Run", {source, testOnly, ignore, allow});
    if (v.IsUndefined()) return "undefined";
    if (v.Text() != nullptr) return v.Text();
    return v.Truthy() ? "true" : "false";
  }
};

// The wheel is read even though mouse input is off in this game; the keyboard comes first and
// has nothing held.
TEST_F(BindingScan, TheWheelTurnedThisStepBecomesABindingUnlessAFilterPassesOverIt) {
  EXPECT_EQ(Scan("keyboard", false), "undefined") << "nothing given";
  Step();
  IO_OnWheelUp();
  IO_Update();
  EXPECT_EQ(Scan("keyboard", false), "mouse wheel up");
  EXPECT_EQ(Scan("keyboard", true), "true");
  EXPECT_EQ(Scan("keyboard", false, R"({"mouse wheel up": true})"), "undefined") << "ignored";
  EXPECT_EQ(Scan("keyboard", false, Value(), R"({"32": true})"), "undefined") << "not allowed";
  EXPECT_EQ(Scan("keyboard", false, Value(), R"({"mouse wheel up": true})"), "mouse wheel up");
  EXPECT_EQ(Scan("touch", false), "undefined") << "touch is never scanned";
}

// The remap screen clears the keyboard as each verb's scan starts. A key still held then comes back
// as held with the key's repeats: it holds the scan's wait for a release, but is no new binding
// until it is let go and pressed again.
TEST_F(BindingScan, AKeyHeldOnByItsRepeatsIsNoNewBindingUntilPressedAgain) {
  constexpr int32_t W = 'W';
  Step();
  IO_OnKeyDown(W, false);
  IO_Update();
  const std::string pressed = Scan("keyboard", false);
  EXPECT_NE(pressed, "undefined") << "a key pressed now";
  IO_Clear();
  IO_OnKeyDown(W, true);
  IO_Update();
  EXPECT_EQ(Scan("keyboard", true), "true") << "still held: the wait for a release goes on";
  EXPECT_EQ(Scan("keyboard", false), "undefined") << "held on by its repeats";
  IO_OnKeyDown(W, true);
  IO_Update();
  EXPECT_EQ(Scan("keyboard", false), "undefined");
  IO_OnKeyUp(W);
  IO_Update();
  IO_OnKeyDown(W, false);
  IO_Update();
  EXPECT_EQ(Scan("keyboard", false), pressed) << "pressed again";
}

}  // namespace bw::game::input_binding_scan_test
