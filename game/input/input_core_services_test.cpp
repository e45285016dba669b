// The input library's services that stand without its start-up: the configuration rules, the
// JSON writer of its exports, its error and trace texts and the unsigned wrap.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/fixtures/game/game_test_world.h"
#include "game/input/input_config_rules.h"
#include "game/input/record_call.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::input_core_services_test {

using input_config_rules::BuiltConfigRows;
using input_config_rules::ConfigRow;
using input_config_rules::ConfigValue;
using input_config_rules::InputConfigReports;

// Gives the built table with some values replaced; form, bound and partner of the row stay as they
// are, so the real rules judge the new value. A name that matches no row changes nothing and
// raises no complaint, so a misspelt one would quietly test the built values.
std::vector<ConfigRow> With(std::vector<std::pair<const char*, ConfigValue>> changes) {
  std::vector<ConfigRow> rows = BuiltConfigRows();
  for (const auto& [name, value] : changes)
    for (ConfigRow& r : rows)
      if (std::string(r.name) == name) r.value = value;
  return rows;
}

// The cases of the next test rest on this one: they list only the reports caused by their changes,
// so a built value that broke its own rule would add a report to them as well.
TEST(InputConfig, TheBuiltValuesKeepEveryRule) { EXPECT_TRUE(InputConfigReports(BuiltConfigRows()).empty()); }

// Whole vectors are compared, so a case checks the number of reports, their exact wording and
// their order at once.
TEST(InputConfig, EachBrokenRuleIsReportedInTableOrder) {
  struct Case {
    std::vector<std::pair<const char*, ConfigValue>> changes;
    std::vector<std::string> reports;
  };
  // The cases sit on the edges of the rules: 999 against 1000, 0.0 against 1.01, 0 and 1.5 for a
  // whole number. The threshold cases change one value and expect two reports. The last case lists
  // its changes against table order and expects table order back.
  const Case cases[] = {
      {{{"INPUT_PC_MOUSE", ConfigValue::Of(1)}}, {"INPUT_PC_MOUSE must be either <true> or <false>"}},
      {{{"INPUT_BINDING_SCAN_TIMEOUT", ConfigValue::Of(999)}},
       {"INPUT_BINDING_SCAN_TIMEOUT must be a number that is greater than or equal to 1000"}},
      {{{"INPUT_BINDING_SCAN_TIMEOUT", ConfigValue::Of(1000)}}, {}},
      {{{"INPUT_MAX_PLAYERS", ConfigValue::Of(1.5)}}, {"INPUT_MAX_PLAYERS must be an integer that is greater than or equal to 1"}},
      {{{"INPUT_MAX_PLAYERS", ConfigValue::Of(0)}}, {"INPUT_MAX_PLAYERS must be an integer that is greater than or equal to 1"}},
      {{{"INPUT_SDL2_DATABASE_PATH", ConfigValue::Undefined()}, {"INPUT_AUTO_PROFILE_FOR_MIXED", ConfigValue::Undefined()},
        {"INPUT_CURSOR_VERB_UP", ConfigValue::Undefined()}},
       {}},
      {{{"INPUT_AUTO_PROFILE_FOR_TOUCH", ConfigValue::Of(3)}, {"INPUT_BLACKLIST_PATH", ConfigValue::Of(3)}},
       {"INPUT_AUTO_PROFILE_FOR_TOUCH must be a string (or <undefined> if the profile is to be unavailable)",
        "INPUT_BLACKLIST_PATH must be a string or <undefined>"}},
      {{{"INPUT_VIBRATION_DEFAULT_STRENGTH", ConfigValue::Of(0.0)}}, {}},
      {{{"INPUT_VIBRATION_DEFAULT_STRENGTH", ConfigValue::Of(1.01)}},
       {"INPUT_VIBRATION_DEFAULT_STRENGTH must be a number between 0.0 and 1.0 (inclusive)"}},
      {{{"INPUT_CURSOR_START_SPEED", ConfigValue::Of(0)}}, {"INPUT_CURSOR_START_SPEED must be a number that is greater than 0"}},
      {{{"INPUT_DEFAULT_AXIS_MIN_THRESHOLD", ConfigValue::Of(0.95)}},
       {"INPUT_DEFAULT_AXIS_MIN_THRESHOLD must be a number greater than or equal to 0, and lesser than "
        "INPUT_DEFAULT_AXIS_MAX_THRESHOLD",
        "INPUT_DEFAULT_AXIS_MAX_THRESHOLD must be a number less than or equal to 1, and greater than "
        "INPUT_DEFAULT_AXIS_MIN_THRESHOLD"}},
      {{{"INPUT_VIRTUAL_BUTTON_MAX_THRESHOLD", ConfigValue::Of(50)}},
       {"INPUT_VIRTUAL_BUTTON_MIN_THRESHOLD must be a number greater than or equal to 0, and less than "
        "INPUT_VIRTUAL_BUTTON_MAX_THRESHOLD",
        "INPUT_VIRTUAL_BUTTON_MAX_THRESHOLD must be a number greater than or equal to 0, and greater than "
        "INPUT_VIRTUAL_BUTTON_MIN_THRESHOLD"}},
      {{{"INPUT_MAX_PLAYERS", ConfigValue::Of("one")}, {"INPUT_PC_MOUSE", ConfigValue::Of("no")}},
       {"INPUT_PC_MOUSE must be either <true> or <false>",
        "INPUT_MAX_PLAYERS must be an integer that is greater than or equal to 1"}},
  };
  // The name of the first change labels a failure, so a case must have at least one change;
  // front() on an empty list is undefined behaviour.
  for (const Case& c : cases) EXPECT_EQ(InputConfigReports(With(c.changes)), c.reports) << c.changes.front().first;
}

BW_VAR(a);
BW_VAR(b);
BW_VAR(m);
BW_FUNCTION(json_parse);
BW_FUNCTION(__input_snap_to_json);
BW_FUNCTION(__input_trace);

// {b: 1.5, a: [true, "x"]}, members in that order.
BW_TEST_SCRIPT(InputTest_JsonFixture) {
  // One small value that covers a number, a bool, a string and an array nested in a struct.
  const Value s = NewStruct();
  Member(s, b) = 1.5;
  Member(s, a) = Array({true, "x"});
  Return(s);
}

// The compact text of [value].
BW_TEST_SCRIPT(InputTest_JsonOfElement) { Return(Call(__input_snap_to_json, Array({Arg(0)}))); }

BW_VAR(__value);
BW_VAR(__result);
BW_VAR(__write_value);
BW_VAR(__parse_array);
BW_FUNCTION(__input_snap_to_json_parser);

// A compact writer of [] whose methods then append 2.5 and [true].
BW_TEST_SCRIPT(InputTest_JsonWriterMethods) {
  // Constructing the writer already writes its value, so __result holds [] before the calls below
  // add to it.
  const Value writer = New(__input_snap_to_json_parser, Array({}), false, false);
  // __write_value is called without an argument and takes what it writes from __value, so the
  // number must be stored first. __parse_array is handed its array directly.
  Member(writer, __value) = 2.5;
  input_records::CallOn(writer, __write_value);
  input_records::CallOn(writer, __parse_array, Array({true}));
  Return(Member(writer, __result));
}

// [a method] and {m: a method}, compact.
BW_TEST_SCRIPT(InputTest_JsonOfMethods) {
  const Value s = NewStruct();
  Member(s, m) = FunctionValue(__input_trace);
  // Three texts in a fixed order that the test reads by index: the array compact, the struct
  // compact, the struct indented.
  return Return(Array({Call(__input_snap_to_json, Array({FunctionValue(__input_trace)})), Call(__input_snap_to_json, s),
                       Call(__input_snap_to_json, s, true)}));
}

// Passes the method as the outermost value, where the writer raises an error instead of writing
// null.
BW_TEST_SCRIPT(InputTest_JsonOfAMethod) { Return(Call(__input_snap_to_json, FunctionValue(__input_trace))); }

// Writes {a: value, m: a method} in both forms, reads each text back and gives the two values read.
BW_TEST_SCRIPT(InputTest_JsonRoundTrip) {
  const Value s = NewStruct();
  Member(s, a) = Arg(0);
  // The writer leaves this member out, so reading the text back also shows that the gap leaves no
  // stray separator that json_parse would refuse.
  Member(s, m) = FunctionValue(__input_trace);
  const Value compact = Call(json_parse, Call(__input_snap_to_json, s));
  const Value pretty = Call(json_parse, Call(__input_snap_to_json, s, true, true));
  Return(Array({Member(compact, a), Member(pretty, a)}));
}

// Loads the game world for each test, collects what it writes to the console in a string, and
// turns thrown script errors into text that can be compared.
class InputServices : public test::GameWorld {
 protected:
  void SetUp() override {
    // The string is static and outlives a test, so text from an earlier test would otherwise
    // satisfy a later search.
    Debug().clear();
    // The lambda captures nothing and can reach the string only because Debug() is static. It is
    // set before Load, so console output during loading is collected too.
    Value_RuntimeHooks().mainConsoleWrite = [](const char* text) { Debug() += text; };
    ASSERT_TRUE(Load({}, nullptr, {"__input_snap_to_json_parser"}));
  }
  // Takes the hook away before the world is torn down, so output from that step no longer lands in
  // Debug().
  void TearDown() override {
    Value_RuntimeHooks().mainConsoleWrite = nullptr;
    GameWorld::TearDown();
  }
  static std::string& Debug() {
    static std::string text;
    return text;
  }
  // Gives the message of the error that the script throws, or an empty string when it returns
  // normally. A test that expects a message therefore also fails when no error is raised.
  // Exceptions of other types pass through.
  static std::string CallReporting(const char* name, std::vector<Value> args) {
    try {
      CallScript(name, std::move(args));
    } catch (const VxBWSException& e) {
      return testing_io::ThrownMessage(e.Value());
    }
    return "";
  }
  static std::string Json(const Value& v, bool pretty, bool sorted) {
    const Value text = CallScript("__input_snap_to_json", {v, pretty, sorted});
    // Building a std::string from a null pointer is undefined behaviour, so a result that is not
    // text becomes a marker that matches no expected JSON.
    return text.Text() != nullptr ? text.Text() : "<not text>";
  }
};

TEST_F(InputServices, ErrorAndTraceTextsJoinTheirArgumentsBareAndMarkTheLibrary) {
  // The arguments are joined without separators or quotes, between the library's heading and a
  // closing line break and space. With no arguments the frame alone remains.
  EXPECT_EQ(CallReporting("__input_error", {"a", 3, "b"}), "Input 7.0.1:\na3b\n ");
  EXPECT_EQ(CallReporting("__input_error", {}), "Input 7.0.1:\n\n ");
  CallScript("__input_trace", {});
  CallScript("__input_trace", {"x", 1.5, Value()});
  // Both calls append to the same string, hence searches and not an exact comparison. The second
  // text shows the number forms: 1.5 is written as 1.50, while the whole number 3 above has no
  // decimals.
  EXPECT_NE(Debug().find("Input: \n"), std::string::npos) << Debug();
  EXPECT_NE(Debug().find("Input: x1.50undefined"), std::string::npos) << Debug();
}

TEST_F(InputServices, UnsignedWrapKeepsTheSignAndTheRange) {
  // 4294967297 is 2^32 + 1, so one full turn is removed and 1 remains. The -1 below must stay -1
  // and not become 4294967295.
  EXPECT_EQ(CallScript("__input_wrap_underflow", {4294967297.0}).Real(), 1);
  EXPECT_EQ(CallScript("__input_wrap_underflow", {-1}).Real(), -1);
  EXPECT_EQ(CallScript("__input_wrap_underflow", {5}).Real(), 5);
}

TEST_F(InputServices, JsonWriterCompactAndIndentedForms) {
  const Value s = CallScript("InputTest_JsonFixture");
  // The indented form uses four spaces for each level and a space on both sides of the colon.
  // Sorting puts "a" before "b", which makes the text predictable.
  EXPECT_EQ(Json(s, true, true), "{\n    \"a\" : [\n        true,\n        \"x\"\n    ],\n    \"b\" : 1.5\n}");
  EXPECT_EQ(Json(s, false, true), "{\"a\":[true,\"x\"],\"b\":1.5}");
  // A struct's members come out in the order of their name ids, which new names elsewhere move.
  EXPECT_THAT(std::string(CallScript("__input_snap_to_json", {s}).Text()),
              testing::AnyOf(testing::Eq("{\"b\":1.5,\"a\":[true,\"x\"]}"), testing::Eq("{\"a\":[true,\"x\"],\"b\":1.5}")));
  // Empty containers stay on one line even in the indented form.
  EXPECT_EQ(Json(RoutineFrame::NewStruct(), true, true), "{}");
  EXPECT_EQ(Json(RoutineFrame::Array({}), true, false), "[]");
  EXPECT_EQ(Json(RoutineFrame::Array({}), false, false), "[]");
  EXPECT_EQ(CallReporting("__input_snap_to_json", {"text"}), "__value not struct or array. Returning empty string\n ");
}

TEST_F(InputServices, JsonWriterMethodsAppendInTheWritersForm) {
  // The pieces are [] from construction, 2.5 and [true], with nothing between them: the methods
  // append their text and add no commas.
  EXPECT_EQ(std::string(CallScript("InputTest_JsonWriterMethods").Text()), "[]2.5[true]");
}

TEST_F(InputServices, JsonWriterLeavesMethodMembersOutAndWritesMethodElementsAsNull) {
  const Value texts = CallScript("InputTest_JsonOfMethods");
  // An array element keeps its place as null, since dropping it would shift the elements after it;
  // a struct member can vanish without moving others.
  EXPECT_EQ(std::string(texts[0].Text()), "[null]");
  EXPECT_EQ(std::string(texts[1].Text()), "{}");
  // The struct has a member, though none that is written, so the indented form still breaks the
  // line, unlike the {} of a truly empty struct.
  EXPECT_EQ(std::string(texts[2].Text()), "{\n\n}");
  EXPECT_EQ(CallReporting("InputTest_JsonOfAMethod", {}), "__value not struct or array. Returning empty string\n ");
}

TEST_F(InputServices, JsonWriterValueForms) {
  // Reals get up to ten decimals with trailing zeros cut: 2/3 rounds to 0.6666666667, and
  // 0.00000000001 rounds to 0 while its negative keeps the sign. In the string case a backslash
  // followed by n must stay distinct from a real line break, and the form feed passes through
  // unescaped.
  const struct {
    Value value;
    const char* text;
  } cases[] = {
      {1.0, "[1]"},
      {100.0, "[100]"},
      {0.5, "[0.5]"},
      {-2.25, "[-2.25]"},
      {1.0 / 3, "[0.3333333333]"},
      {2.0 / 3, "[0.6666666667]"},
      {0.00000000001, "[0]"},
      {-0.00000000001, "[-0]"},
      {1e20, "[100000000000000000000]"},
      {true, "[true]"},
      {Value(), "[null]"},
      {int64_t{7}, "[7]"},
      {"a\\nb\n\"\t\r\f", "[\"a\\\\nb\\n\\\"\\t\\r\f\"]"},
      {std::numeric_limits<double>::infinity(), "[\"@@infinity$$\"]"},
  };
  // The expected side is made a std::string so that characters are compared, not two pointers.
  for (const auto& c : cases) EXPECT_EQ(CallScript("InputTest_JsonOfElement", {c.value}).Text(), std::string(c.text)) << c.text;
}

// Reals the fixed-point form cannot carry are written so the runner's reader gives them back.
TEST_F(InputServices, JsonWriterRealsThatFixedPointCannotCarrySurviveARoundTrip) {
  // 123.25 is the ordinary value among the extremes; it fits the fixed-point form and must survive
  // just the same.
  const double reals[] = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e300,
                          -1.5e250, 123.25};
  for (double r : reals) {
    const Value back = CallScript("InputTest_JsonRoundTrip", {r});
    EXPECT_EQ(back[0].Real(), r);
    EXPECT_EQ(back[1].Real(), r);
  }
  // NaN differs from itself, so it cannot join the loop above, whose equality test would fail even
  // on a correct result.
  const Value nan = CallScript("InputTest_JsonRoundTrip", {std::nan("")});
  EXPECT_TRUE(std::isnan(nan[0].Real()) && std::isnan(nan[1].Real()));
}

}  // namespace bw::game::input_core_services_test
