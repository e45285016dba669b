// The quick flick of a stick across four direction verbs, over verb states set by hand: out from
// the centre, from the other side, too slow, by a digital input, and with a verb switched off.

#include <string>

#include "tests/fixtures/game/input/verb_test_world.h"

namespace bw::game::input_quick_flick_test {

BW_FUNCTION(json_parse);
BW_TEST_SCRIPT(TestFlick_Parse) { Return(Call(json_parse, Arg(0))); }

class QuickFlick : public test::VerbWorld {
 protected:
  // A player whose four direction verbs read raw values now and in the three steps before
  // (newest first); `right` and `left` are those histories, up and down rest at 0.
  static Value Player(const std::string& left, const std::string& right, bool analogue = true, bool inactive = false) {
    auto verb = [&](const std::string& history) {
      return R"({"__inactive": )" + std::string(inactive ? "true" : "false") + R"(, "__raw": )" +
             history.substr(1, history.find(',') - 1) + R"(, "__raw_analogue": )" + (analogue ? "true" : "false") +
             R"(, "__min_threshold": 0.3, "__max_threshold": 0.95, "__raw_history_array": )" + history + "}";
    };
    const std::string json = R"({"__verb_state_dict": {"left": )" + verb(left) + R"(, "right": )" + verb(right) +
                             R"(, "up": )" + verb("[0, 0, 0, 0]") + R"(, "down": )" + verb("[0, 0, 0, 0]") + "}}";
    return CallScript("TestFlick_Parse", {json.c_str()});
  }
  static bool Flick(const Value& player) {
    return CallScript("input_check_quick_pressed_2d", {"left", "right", "up", "down", player}).Truthy();
  }
};

TEST_F(QuickFlick, AFlickComesFromTheCentreOrTheOtherSideWithinThreeSteps) {
  struct Case {
    const char* what;
    const char* left;
    const char* right;
    bool expected;
  };
  const Case cases[] = {
      {"centre to full right in one step", "[0, 0, 0, 0]", "[1, 0, 0, 0]", true},
      {"crossed the outer threshold a step earlier", "[0, 0, 0, 0]", "[1, 1, 0, 0]", false},
      {"from the centre three steps back", "[0, 0, 0, 0]", "[1, 0.6, 0.5, 0.1]", true},
      {"too slow: the centre is four steps back", "[0, 0, 0, 0]", "[1, 0.6, 0.5, 0.4]", false},
      {"from half left within the window", "[0, 0.5, 0, 0]", "[1, 0, 0, 0]", true},
      {"straight from full left: still out the step before", "[0, 1, 0, 0]", "[1, 0, 0, 0]", false},
      {"no deflection", "[0, 0, 0, 0]", "[0, 0, 0, 0]", false},
      {"not far enough", "[0, 0, 0, 0]", "[0.9, 0, 0, 0]", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Flick(Player(c.left, c.right)), c.expected) << c.what;
  EXPECT_FALSE(Flick(Player("[0, 0, 0, 0]", "[1, 0, 0, 0]", false))) << "a digital input";
  EXPECT_FALSE(Flick(Player("[0, 0, 0, 0]", "[1, 0, 0, 0]", true, true))) << "verbs switched off";
}

TEST_F(QuickFlick, UnknownVerbsAndPlayersAreReported) {
  EXPECT_NE(CallReporting("input_check_quick_pressed_2d", {"left", "right", "up", "nope"}).find("Down verb not recognised (nope)"),
            std::string::npos);
  EXPECT_NE(CallReporting("input_check_quick_pressed_2d", {"left", "right", "up", "down", 1}).find("Player index too large (1"),
            std::string::npos);
  EXPECT_FALSE(CallScript("input_check_quick_pressed_2d", {"left", "right", "up", "down"}).Truthy()) << "player 0 at rest";
}

}  // namespace bw::game::input_quick_flick_test
