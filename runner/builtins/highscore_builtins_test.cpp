/*
 * Runs the score built-ins the way a script would, by looking each one up by name in the function
 * registry and calling the routine found there. Every test starts from an emptied registry and a
 * cleared table, since both are global. The tests cover ranking and clearing, places outside the
 * table, and the registration order with its argument counts.
 */
#include "runner/builtins/highscore_builtins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/builtins/highscore.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw::highscore_builtins_test {

using testing_io::Num;
using testing_io::Str;

// Calls a registered built-in by name with numbers and strings.
class HighscoreBuiltins : public ::testing::Test {
 protected:
  void SetUp() override {
    // Emptied first so that the indices start at 0, which the order test depends on.
    Function_Clear();
    Builtins_HighscoreBuiltinsRegister();
    Highscore_Clear();
  }
  void TearDown() override {
    Highscore_Clear();
    Builtins_HighscoreSetChanged(false);
    Function_Clear();
  }
  // Takes over the arguments and releases them after the call; the result goes to the caller, who
  // releases it if it holds a string.
  static RValue Call(const char* name, std::vector<RValue> args) {
    int id = -1;
    EXPECT_TRUE(Function_Find(name, &id)) << name;
    BuiltinRoutine routine = nullptr;
    const char* found = nullptr;
    int argc = 0;
    Function_GetInfo(id, &found, &routine, &argc);
    RValue result;
    result.flags = 0;
    Value_InitUndefined(&result);
    routine(result, nullptr, nullptr, static_cast<int>(args.size()), args.data());
    for (RValue& a : args) RValue_ReleaseIfRef(&a);
    return result;
  }
  static std::string Name(int place) {
    RValue r = Call("highscore_name", {Num(place)});
    const char* t = Value_StringText(&r);
    // Copied before the release, which may free the text.
    std::string out = t != nullptr ? t : "<not a string>";
    RValue_ReleaseIfRef(&r);
    return out;
  }
  // A number holds no reference, so there is nothing to release.
  static double Value(int place) { return Call("highscore_value", {Num(place)}).real; }
};

TEST_F(HighscoreBuiltins, AddedScoresAreReadBackInOrderAndClearedAgain) {
  Call("highscore_add", {Str("ann"), Num(50)});
  // Added second but higher, so it must push ann down to place 2.
  Call("highscore_add", {Str("bob"), Num(70)});
  EXPECT_EQ(Name(1), "bob");
  EXPECT_EQ(Value(1), 70);
  EXPECT_EQ(Name(2), "ann");
  EXPECT_EQ(Value(2), 50);
  EXPECT_EQ(Name(3), "<nobody>");
  EXPECT_TRUE(Builtins_HighscoreChanged());
  // Places outside the table have no name and the value 0.
  EXPECT_EQ(Name(0), "");
  EXPECT_EQ(Name(11), "");
  EXPECT_EQ(Value(11), 0);

  Call("highscore_clear", {});
  EXPECT_EQ(Name(1), "<nobody>");
  EXPECT_EQ(Value(1), 0);
}

TEST_F(HighscoreBuiltins, RegisteredInTheirFixedOrderWithTheirArgumentCounts) {
  const char* names[] = {"highscore_clear", "highscore_add", "highscore_value", "highscore_name",
                         "draw_highscore"};
  const int counts[] = {0, 2, 1, 1, 4};
  for (int i = 0; i < 5; ++i) {
    const char* name = nullptr;
    BuiltinRoutine routine = nullptr;
    // No built-in here registers -2, so a lookup that leaves argc untouched fails the comparison.
    int argc = -2;
    Function_GetInfo(i, &name, &routine, &argc);
    EXPECT_STREQ(name, names[i]);
    EXPECT_EQ(argc, counts[i]) << names[i];
  }
}

}  // namespace bw::highscore_builtins_test
