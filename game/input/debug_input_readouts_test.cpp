// The readouts of every input active now: the filters of the all-input readout, its source list,
// and the player readout's refusals and filters.

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_debug_readouts_test {

// Two helper scripts call the readouts and flatten the bindings to text, so a whole result is
// compared as one string. The fixture prepares a world with the keyboard in use, and the single
// test holds two keys, turns the wheel once and reads that same state through different filters
// and source lists.
BW_VAR(__source_keyboard);
BW_VAR(__players);
BW_VAR(__ghost);
BW_FUNCTION(__input_global);
BW_FUNCTION(input_debug_all_input);
BW_FUNCTION(input_debug_player_input);
BW_FUNCTION(input_binding_get_name);
BW_FUNCTION(array_length);

// Every name is followed by "; ", so an empty readout gives "" and a change of order fails the
// comparison as surely as a missing input.
std::string Names(RoutineFrame& f, const Value& list) {
  std::string text;
  for (int i = 0; i < f.Call(array_length, list).Int(); ++i)
    text += std::string(f.Call(input_binding_get_name, list[i]).Text()) + "; ";
  return text;
}

// Arguments: ignore, allow, "keyboard" for the keyboard source alone, "[keyboard]" for it in an
// array, "[5]" for an array holding no source, anything else for the default list.
BW_TEST_SCRIPT(TestReadout_All) {
  const Value keyboard = Member(Call(__input_global), __source_keyboard);
  // Text() can be null for an argument that is not text, and a std::string must not be built from
  // null.
  const std::string sources = Arg(2).Text() != nullptr ? Arg(2).Text() : "";
  // Stays undefined unless one of the texts below matches, which makes the readout build its
  // default list. "[]" passes an empty array, which is a different case.
  Value list;
  if (sources == "keyboard") list = keyboard;
  if (sources == "[keyboard]") list = Array({keyboard});
  if (sources == "[5]") list = Array({5});
  if (sources == "[]") list = Array({});
  Return(Names(*this, Call(input_debug_all_input, Arg(0), Arg(1), list)).c_str());
}
// Argument: ghost flag for player 0.
BW_TEST_SCRIPT(TestReadout_Player) {
  // The flag is written on each call, so passing false also undoes an earlier true.
  Member(Member(Call(__input_global), __players).Get()[0], __ghost) = Arg(0);
  Return(Names(*this, Call(input_debug_player_input)).c_str());
}

class DebugReadouts : public test::VerbWorld {
 protected:
  void SetUp() override {
    VerbWorld::SetUp();
    UseKeyboard();
    Step();
  }
  static std::string All(const Value& ignore, const Value& allow = Value(), const char* sources = "") {
    return CallScript("TestReadout_All", {ignore, allow, sources}).Text();
  }
};

TEST_F(DebugReadouts, TheAllInputReadoutFiltersAndScansItsSources) {
  EXPECT_EQ(All(Value()), "") << "nothing held";
  Press('A');
  Press('B');
  IO_OnWheelUp();
  Step();
  struct Case {
    const char* what;
    Value ignore, allow;
    const char* sources;
    const char* names;
  };
  // "A" and 65 name the same key, while "a" is stored as "97" and never meets the held key's "65".
  const Case cases[] = {
      {"default sources", Value(), Value(), "", "A; B; mouse wheel up; "},
      {"ignore one key", Value(65), Value(), "", "B; mouse wheel up; "},
      {"ignore \"A\"", Array({"A"}), Value(), "", "B; mouse wheel up; "},
      {"ignore \"a\" is another code", Array({"a"}), Value(), "", "A; B; mouse wheel up; "},
      {"ignore the wheel", Array({"mouse wheel up"}), Value(), "", "A; B; "},
      {"allow nothing", Value(), Array({}), "", ""},
      {"allow B", Value(), Array({"B"}), "[keyboard]", "B; "},
      {"a source alone", Value(), Value(), "keyboard", ""},
      {"no sources", Value(), Value(), "[]", ""},
  };
  // No Step runs between the cases, so all of them see the same held keys and wheel turn.
  for (const Case& c : cases) EXPECT_EQ(All(c.ignore, c.allow, c.sources), c.names) << c.what;
  EXPECT_NE(CallReporting("TestReadout_All", {Value(), Value(), "[5]"}).find("Value in filter array is not a source (index 0, 5)"),
            std::string::npos);
  EXPECT_EQ(CallScript("TestReadout_Player", {false}), Value("A; B; mouse wheel up; "));
  EXPECT_EQ(CallScript("TestReadout_Player", {true}), Value("")) << "a ghost reads nothing";
  // The filter stays with the player, so the unfiltered player readouts have to come before this
  // call.
  CallScript("input_binding_scan_params_set", {Array({"B"})});
  EXPECT_EQ(CallScript("TestReadout_Player", {false}), Value("A; mouse wheel up; ")) << "the player's scan filters";
  EXPECT_NE(CallReporting("input_debug_player_input", {1}).find("Player index too large"), std::string::npos);
  // Releases both keys and steps once more, so the test does not end with them held.
  Lift('A');
  Lift('B');
  Step();
}

}  // namespace bw::game::input_debug_readouts_test
