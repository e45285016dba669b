// The binding scan as the controls screen drives it: it waits for every key to be let go, takes
// the next one (through the filters), times out after INPUT_BINDING_SCAN_TIMEOUT, and ends with
// the failure codes the callbacks receive; the filter arguments and their stored form; the
// argument errors.

#include <set>

#include "game/input/input_config.h"
#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_binding_scan_api_test {

BW_VAR(__players);
BW_VAR(__rebind_start_time);
BW_VAR(__current_time);
BW_VAR(__ignore_array);
BW_VAR(__allow_array);
BW_VAR(__source_filter);
BW_VAR(__source_keyboard);
BW_VAR(__active);
BW_FUNCTION(__input_global);
BW_FUNCTION(input_binding_get_name);
BW_FUNCTION(input_binding_scan_start);
BW_FUNCTION(TestScanApi_Found);
BW_FUNCTION(TestScanApi_Failed);

// Both callbacks append here, and the string outlives a single test, so whoever compares it whole
// has to clear it first.
std::string& Log() {
  static std::string text;
  return text;
}
// Each call adds its own entry ending in "; ", so a callback that runs twice shows up in an exact
// comparison.
BW_TEST_SCRIPT(TestScanApi_Found) { Log() += std::string("found ") + Call(input_binding_get_name, Arg(0)).Text() + "; "; }
BW_TEST_SCRIPT(TestScanApi_Failed) { Log() += "failed " + std::to_string(Arg(0).Int()) + "; "; }
// Passes no player index, so the scan runs for player 0, the same player the helpers below read.
BW_TEST_SCRIPT(TestScanApi_Start) { Call(input_binding_scan_start, FunctionValue(TestScanApi_Found), FunctionValue(TestScanApi_Failed)); }
// Moves the running scan's start back by the argument, in milliseconds.
BW_TEST_SCRIPT(TestScanApi_Age) {
  const Value g = Call(__input_global);
  // The new start is counted from the current time, not from the old start, so calls don't add up:
  // 3000 and then 25000 gives an age of 25000, not 28000.
  Member(Member(g, __players).Get()[0], __rebind_start_time) = Member(g, __current_time).Get() - Arg(0);
}
BW_TEST_SCRIPT(TestScanApi_Player) { Return(Member(Call(__input_global), __players).Get()[0]); }
BW_TEST_SCRIPT(TestScanApi_Keyboard) { Return(Member(Call(__input_global), __source_keyboard)); }

constexpr int vk_control = 17, vk_enter = 13, vk_backspace = 8;

// Every test starts with the keyboard in use, one step done and an empty log.
class BindingScanApi : public test::VerbWorld {
 protected:
  void SetUp() override {
    VerbWorld::SetUp();
    UseKeyboard();
    Step();
    Log().clear();
  }
  static bool Scanning() { return CallScript("input_binding_scan_in_progress").Truthy(); }
};

TEST_F(BindingScanApi, AScanWaitsUntilEveryKeyIsLetGoThenTakesTheNextOne) {
  // Ctrl goes down before the scan starts, so the scan is still in its wait for release during the
  // three steps below.
  Press(vk_control);
  Step();
  CallScript("TestScanApi_Start");
  EXPECT_TRUE(Scanning());
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(Log(), "") << "ctrl is still down: nothing is taken";
  Lift(vk_control);
  // This step lets the scan see that nothing is held. With X pressed in the same step as the
  // release, X would count as one more held key.
  Step();
  Press('X');
  Step();
  EXPECT_EQ(Log(), "found X; ");
  EXPECT_FALSE(Scanning());
  EXPECT_EQ(CallScript("input_binding_scan_time_remaining"), Value(0));
}

TEST_F(BindingScanApi, TheFiltersPassOverIgnoredKeysAndKeysNotAllowed) {
  // Backspace stands in both lists: the ignore list is checked first, so it is refused although
  // allowed. "X" is stored as its code, 88, while the numbers are kept as given.
  CallScript("input_binding_scan_params_set", {Array({vk_backspace}), Array({"X", vk_enter, vk_backspace})});
  CallScript("TestScanApi_Start");
  // With nothing held, this step ends the wait for release, so the keys below are judged as new
  // bindings.
  Step();
  for (int key : {vk_backspace, int('Y')}) {
    Press(key);
    Step();
    Lift(key);
    Step();
  }
  EXPECT_EQ(Log(), "") << "backspace is ignored, Y is not allowed";
  Press(vk_enter);
  Step();
  EXPECT_EQ(Log(), "found enter; ");
}

TEST_F(BindingScanApi, AScanEndsWithTheFailureCodeOfWhatStoppedIt) {
  struct Case {
    const char* what;
    int code;
  };
  const Case cases[] = {{"time limit", -20},   {"abort", -30},         {"abort all", -30},
                        {"inactive", -17},     {"source added", -11},  {"sources cleared", -11},
                        {"empty filter", -15}};
  for (const Case& c : cases) {
    Log().clear();
    CallScript("input_binding_scan_params_clear");
    // The "inactive" case leaves the player inactive, which would stop the scans of the cases
    // after it.
    RoutineFrame::Member(CallScript("TestScanApi_Player"), __active) = true;
    const std::string what = c.what;
    CallScript("TestScanApi_Start");
    if (what == "time limit") {
      // The step reads the real clock afresh: half a second short of the limit stays short
      // however long the step takes on a loaded machine.
      CallScript("TestScanApi_Age", {INPUT_BINDING_SCAN_TIMEOUT - 500});
      Step();
      EXPECT_EQ(Log(), "") << "not yet";
      // The age is set afresh to one millisecond past the limit, so the next step finds the time
      // used up.
      CallScript("TestScanApi_Age", {INPUT_BINDING_SCAN_TIMEOUT + 1});
    } else if (what == "abort") {
      CallScript("input_binding_scan_abort");
    } else if (what == "abort all") {
      // -3 stands for all players: the abort calls itself for each index, and only a player with a
      // running scan gets the failure.
      CallScript("input_binding_scan_abort", {-3});
    } else if (what == "inactive") {
      RoutineFrame::Member(CallScript("TestScanApi_Player"), __active) = false;
    } else if (what == "source added") {
      CallScript("input_source_add", {CallScript("TestScanApi_Keyboard")});
    } else if (what == "sources cleared") {
      CallScript("input_source_clear");
    } else if (what == "empty filter") {
      // An empty array is stored as a filter that names no source. An undefined argument would
      // instead clear the filter.
      CallScript("input_binding_scan_params_set", {Value(), Value(), Array({})});
    }
    // For the aborts this step also shows that the ended scan doesn't report a second time, since
    // the log must hold exactly one entry.
    Step();
    EXPECT_EQ(Log(), "failed " + std::to_string(c.code) + "; ") << c.what;
    EXPECT_FALSE(Scanning()) << c.what;
    // The next case needs a source again.
    if (what == "sources cleared") UseKeyboard();
  }
  // Aborting with no scan running calls nothing.
  Log().clear();
  CallScript("input_binding_scan_abort");
  EXPECT_EQ(Log(), "");
}

TEST_F(BindingScanApi, TimeRemainingCountsDownFromTheLimitAndNeverBelowZero) {
  CallScript("TestScanApi_Start");
  // No step runs between the start and this call, so the clock hasn't moved and the full limit is
  // left.
  EXPECT_EQ(CallScript("input_binding_scan_time_remaining"), Value(INPUT_BINDING_SCAN_TIMEOUT));
  CallScript("TestScanApi_Age", {3000});
  // The limit is 10000 here: 10000 - 3000 = 7000.
  EXPECT_EQ(CallScript("input_binding_scan_time_remaining"), Value(7000));
  CallScript("TestScanApi_Age", {25000});
  // 10000 - 25000 is -15000, which is raised to 0. No step has run since, so the scan has not yet
  // failed.
  EXPECT_EQ(CallScript("input_binding_scan_time_remaining"), Value(0));
  CallScript("TestScanApi_Start");
  EXPECT_EQ(CallScript("input_binding_scan_time_remaining"), Value(INPUT_BINDING_SCAN_TIMEOUT))
      << "a restart begins the time limit again";
  EXPECT_EQ(Log(), "") << "and does not call the old failure callback";
}

TEST_F(BindingScanApi, TheFiltersAreStoredByTheCodesOfTheirInputs) {
  const Value keyboard = CallScript("TestScanApi_Keyboard");
  // A text other than the two wheel names is stored by the code of its first character: "A" gives
  // 65 and "Enter" gives 69, the letter E, not the enter key's 13.
  CallScript("input_binding_scan_params_set", {Array({"A", 13, "Enter", "mouse wheel up"}), Value(), keyboard});
  const Value params = CallScript("input_binding_scan_params_get");
  // A set, because the names of a struct come in no promised order.
  std::set<std::string> keys;
  const Value ignore = RoutineFrame::Member(params, __ignore_array);
  for (int i = 0; i < CallScript("array_length", {ignore}).Int(); ++i) keys.insert(ignore[i].Text());
  EXPECT_EQ(keys, (std::set<std::string>{"65", "13", "69", "mouse wheel up"}));
  EXPECT_TRUE(RoutineFrame::Member(params, __allow_array).Get().IsUndefined());
  const Value filter = RoutineFrame::Member(params, __source_filter);
  ASSERT_EQ(CallScript("array_length", {filter}), Value(1)) << "a single source is kept as a one-element array";
  EXPECT_EQ(filter[0], keyboard);
  // An empty list makes a struct without keys, which refuses every input; an undefined list makes
  // no struct and refuses none. This call also replaces the ignore list and the source filter.
  CallScript("input_binding_scan_params_set", {Value(), Array({})});
  EXPECT_EQ(CallScript("array_length", {RoutineFrame::Member(CallScript("input_binding_scan_params_get"), __allow_array)}),
            Value(0))
      << "an empty allow list lets nothing through";
  CallScript("input_binding_scan_params_clear");
  EXPECT_TRUE(RoutineFrame::Member(CallScript("input_binding_scan_params_get"), __allow_array).Get().IsUndefined());
}

TEST_F(BindingScanApi, BadArgumentsStopWithTheLibrarysTexts) {
  struct Case {
    const char* function;
    std::vector<Value> args;
    const char* error;
  };
  // -1 is a number but no script's index, so it fails as a callback. As a player index it isn't
  // the -3 that means all, so it reaches the index check. Index 1 is too large because the game
  // has one player.
  const Case cases[] = {
      {"input_binding_scan_start", {Value()}, "Binding scan success callback set to an illegal value (typeof=undefined)"},
      {"input_binding_scan_start", {Value(-1)}, "Binding scan success callback set to an illegal value (typeof=number)"},
      {"input_binding_scan_params_set",
       {Value(), Value(), Value(0)},
       "Usage of input_binding_scan_params_set() has changed. Please refer to documentation for details"},
      {"input_binding_scan_abort", {Value(-1)}, "Invalid player index provided (-1)"},
      {"input_binding_scan_in_progress",
       {Value(1)},
       "Player index too large (1 must be less than 1)\nIncrease INPUT_MAX_PLAYERS to support more players"},
  };
  for (const Case& c : cases) EXPECT_NE(CallReporting(c.function, c.args).find(c.error), std::string::npos) << c.error;
}

}  // namespace bw::game::input_binding_scan_api_test
