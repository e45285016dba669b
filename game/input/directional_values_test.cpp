// The four direction verbs as one vector: keys, sticks with their dead zone, keys over sticks,
// the clamp to length 1, the most recent of two opposite keys, inactive verbs, the shared result
// and the errors. The verb states are set as the player's step leaves them.

#include <cmath>

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_directional_values_test {

// Drives the input library's scripts from outside: TestXy_Set writes made-up states straight into
// player 0's verb structs, then input_xy, input_x and input_y are called and their answers
// compared with numbers worked out by hand. Clear must run before each set of inputs, because the
// verb states outlive a call and would leak into the next case. The expected values take right and
// down as positive, and the fixture class wraps both steps so that a test reads as inputs in,
// vector out.
BW_VAR(__players);
BW_VAR(__verb_state_dict);
BW_VAR(__raw);
BW_VAR(__raw_analogue);
BW_VAR(__inactive);
BW_VAR(__press_time);
BW_VAR(__min_threshold);
BW_VAR(__max_threshold);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(__input_global);
BW_FUNCTION(variable_struct_get);

// Arguments: verb, raw value, analogue flag, press time, inactive flag, lower and upper threshold.
BW_TEST_SCRIPT(TestXy_Set) {
  // The states are reached through the library's own global struct, so the scripts under test read
  // exactly what is written here. Index 0 is the player that the calls below name with their 0
  // argument.
  const Value states = Member(Member(Call(__input_global), __players).Get()[0], __verb_state_dict);
  const Value s = Call(variable_struct_get, states, Arg(0));
  Member(s, __raw) = Arg(1);
  Member(s, __raw_analogue) = Arg(2);
  Member(s, __press_time) = Arg(3);
  Member(s, __inactive) = Arg(4);
  // A call that leaves the thresholds out restores 0.3 and 0.9, which is how Clear undoes the
  // equal pair that a test may have set.
  Member(s, __min_threshold) = Arg(5, 0.3);
  Member(s, __max_threshold) = Arg(6, 0.9);
}

// Fields follow the order of TestXy_Set's first five arguments. The thresholds are missing on
// purpose, so these inputs use the defaults.
struct Input {
  const char* verb;
  double raw;
  bool analogue;
  double pressTime;
  bool inactive;
};

class DirectionalValues : public test::VerbWorld {
 protected:
  static void Clear() {
    for (const char* verb : {"left", "right", "up", "down"}) CallScript("TestXy_Set", {verb, 0, false, -1, false});
  }
  static std::pair<double, double> Xy(bool mostRecent = false) {
    // The answer is the library's shared struct, so both numbers are copied out here, before
    // another call can change them.
    const Value r = CallScript("input_xy", {"left", "right", "up", "down", 0, mostRecent});
    return {RoutineFrame::Member(r, x).Get().Real(), RoutineFrame::Member(r, y).Get().Real()};
  }
};

TEST_F(DirectionalValues, KeysAndSticksCombineIntoOneClampedVector) {
  // Verbs not listed in the inputs stay as Clear left them: raw 0, not analogue, press time -1.
  struct Case {
    const char* what;
    std::vector<Input> inputs;
    bool mostRecent;
    double x, y;
  };
  // A diagonal of length 1 has sides of sqrt(0.5), about 0.7071.
  const double d = std::sqrt(0.5);
  // For the half stick, (0.5 - 0.3) / (0.9 - 0.3) is 1/3, and the raw 0.5 times that is 0.5 / 3.
  // The diagonal stick has length 1.13, past the upper threshold, so it is only clamped to length
  // 1; scaling each axis alone would give about 0.667 instead. With equal press times the right
  // key wins.
  const Case cases[] = {
      {"nothing", {}, false, 0, 0},
      {"right key", {{"right", 1, false, 5, false}}, false, 1, 0},
      {"right and down keys", {{"right", 1, false, 5, false}, {"down", 1, false, 5, false}}, false, d, d},
      {"both sideways keys", {{"left", 1, false, 5, false}, {"right", 1, false, 6, false}}, false, 0, 0},
      {"both, right later", {{"left", 1, false, 5, false}, {"right", 1, false, 6, false}}, true, 1, 0},
      {"both, left later", {{"left", 1, false, 7, false}, {"right", 1, false, 6, false}}, true, -1, 0},
      {"both at once", {{"left", 1, false, 6, false}, {"right", 1, false, 6, false}}, true, 1, 0},
      {"stick half right", {{"right", 0.5, true, 5, false}}, false, 0.5 / 3, 0},
      {"stick diagonal", {{"right", 0.8, true, 5, false}, {"down", 0.8, true, 5, false}}, false, d, d},
      {"stick in its dead zone", {{"right", 0.2, true, 5, false}}, false, 0, 0},
      {"key over stick", {{"right", 1, false, 5, false}, {"up", 0.9, true, 5, false}}, false, 1, 0},
      {"inactive verb", {{"right", 1, false, 5, true}}, false, 0, 0},
  };
  for (const Case& c : cases) {
    Clear();
    for (const Input& i : c.inputs) CallScript("TestXy_Set", {i.verb, i.raw, i.analogue, i.pressTime, i.inactive});
    const auto [rx, ry] = Xy(c.mostRecent);
    EXPECT_NEAR(rx, c.x, 1e-5) << c.what;
    EXPECT_NEAR(ry, c.y, 1e-5) << c.what;
    // The single-axis scripts must give the same components as the vector, clamp included.
    EXPECT_NEAR(CallScript("input_x", {"left", "right", "up", "down", 0, c.mostRecent}).Real(), c.x, 1e-5) << c.what;
    EXPECT_NEAR(CallScript("input_y", {"left", "right", "up", "down", 0, c.mostRecent}).Real(), c.y, 1e-5) << c.what;
  }
}

// Equal thresholds leave no range to scale a stick through: full beyond them, none within.
TEST_F(DirectionalValues, EqualThresholdsGiveFullOrNoDeflectionNeverNaN) {
  // One value lies on each side of the shared threshold 0.5. Dividing by the range, 0.5 - 0.5,
  // would be a division by zero.
  for (double raw : {0.3, 0.6}) {
    Clear();
    CallScript("TestXy_Set", {"right", raw, true, 5, false, 0.5, 0.5});
    EXPECT_EQ(Xy().first, raw > 0.5 ? raw : 0.0) << raw;
  }
}

TEST_F(DirectionalValues, TheResultIsOneSharedStructAndUnknownVerbsStop) {
  Clear();
  // Comparing the two answers compares the structs themselves, so a caller that keeps the result
  // sees it change at the next call.
  EXPECT_EQ(CallScript("input_xy", {"left", "right", "up", "down"}), CallScript("input_xy", {"left", "right", "up", "down"}));
  // Three names are wrong here but the left one is reported, so the left verb is checked first.
  EXPECT_NE(CallReporting("input_xy", {"west", "east", "north", "down"}).find("Left verb not recognised (west)"), std::string::npos);
  EXPECT_NE(CallReporting("input_xy", {"left", "right", "up", "south"}).find("Down verb not recognised (south)"),
            std::string::npos);
  EXPECT_NE(CallReporting("input_xy", {"left", "right", "up", "down", 1}).find("Player index too large"), std::string::npos);
}

}  // namespace bw::game::input_directional_values_test
