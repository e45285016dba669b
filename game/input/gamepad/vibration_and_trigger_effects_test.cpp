// What the library sends to a pad's motors and triggers: the four vibration envelopes tick by
// tick (durations of 0 included), the trigger-effect classes' parameters and states, applying an
// effect to a pad, and the public trigger-effect calls for player 0.

#include <cmath>

#include "tests/fixtures/game/input/gamepad/gamepad_test_world.h"

namespace bw::game::vibration_and_trigger_effects_test {

namespace {

class PadOutputs : public test::GamepadWorld {
 protected:
  static Value New(const char* cls, std::vector<Value> args) {
    args.insert(args.begin(), cls);
    return CallScript("TestGamepadWorld_New", args);
  }
  // The outputs of each tick until the envelope ends (at most 40 ticks): "left/right" per tick.
  static std::vector<std::pair<double, double>> Ticks(const Value& envelope, int* ended) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < 40; ++i) {
      const bool goesOn = CallScript("TestGamepadWorld_Tick", {envelope, 1}).Truthy();
      out.emplace_back(Number(envelope, "__output_left"), Number(envelope, "__output_right"));
      if (!goesOn) {
        *ended = i + 1;
        return out;
      }
    }
    *ended = -1;
    return out;
  }
};

TEST_F(PadOutputs, VibrationEnvelopesGiveTheirLevelsTickByTickAndEndOnTime) {
  const double s45 = 0.5 + 0.5 * std::sin(M_PI / 4);
  const struct {
    const char* cls;
    std::vector<Value> args;
    std::vector<double> left;  // the left output of each tick; the envelope ends on the last
    double right;              // the right output of the first tick
  } kCases[] = {
      {"__input_class_vibration_constant", {0.8, 0.5, 3, false}, {0.4, 0.4, 0.4}, 0.8},
      {"__input_class_vibration_constant", {1, -1, 0, false}, {1}, 0},
      {"__input_class_vibration_pulse", {1, 0, 1, 4, false}, {s45, 1, s45, 0.5}, s45},
      {"__input_class_vibration_pulse", {1, 0, 1, 0, false}, {0.5}, 0.5},  // duration 0: at its end
      {"__input_class_vibration_adsr", {1, 0.5, 0, 4, 4, 4, 4, false},
       {0.25, 0.5, 0.75, 1, 1, 0.75, 0.625, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.25, 0.125, 0, 0}, 0.25},
      {"__input_class_vibration_adsr", {1, 0.5, 0, 0, 0, 0, 0, false}, {1, 0.5, 0.5, 0}, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.left.size()));
    int ended = 0;
    const auto ticks = Ticks(New(c.cls, c.args), &ended);
    ASSERT_EQ(ended, int(c.left.size()));
    for (size_t i = 0; i < c.left.size(); ++i) {
      EXPECT_NEAR(ticks[i].first, c.left[i], 1e-9) << i;
      EXPECT_FALSE(std::isnan(ticks[i].second)) << i;
    }
    EXPECT_NEAR(ticks[0].second, c.right, 1e-9);
  }
}

TEST_F(PadOutputs, TriggerEffectsHoldScaledParametersAndAnswerTheirStateForATravel) {
  const struct {
    const char* cls;
    std::vector<Value> args;
    const char* field;
    double value;
  } kParams[] = {
      {"__input_class_trigger_effect_feedback", {1, 1}, "position", 9},
      {"__input_class_trigger_effect_feedback", {0.55, 0.3}, "strength", 2.4},
      {"__input_class_trigger_effect_weapon", {32775, 0, 0, 1}, "start_position", 2},
      {"__input_class_trigger_effect_weapon", {32775, 0, 0, 1}, "end_position", 0},
      {"__input_class_trigger_effect_weapon", {32775, 0.5, 0.3, 0.5}, "end_position", 5},
      {"__input_class_trigger_effect_weapon", {32775, 0.9, 1, 1}, "start_position", 7},
      {"__input_class_trigger_effect_vibration", {0.2, 2, 0.5}, "amplitude", 8},
      {"__input_class_trigger_effect_vibration", {0.2, 2, 0.5}, "frequency", 127.5},
  };
  for (const auto& c : kParams)
    EXPECT_NEAR(Number(Get(New(c.cls, c.args), "__params"), c.field), c.value, 1e-9) << c.cls << " " << c.field;
  EXPECT_EQ(Text(Get(New("__input_class_trigger_effect_weapon", {32775, 0, 0, 1}), "__mode_name")), "weapon");
  EXPECT_EQ(Number(New("__input_class_trigger_effect_vibration", {0, 0, 0}), "__mode"), 3);

  // States on a pad's trigger: the pad's left trigger entry is set to a travel directly.
  const int device = Attach(6, 16, 1, 0x1234, 0x5678, "Raw Name");
  (void)device;
  const Value pad = Connect(4);
  ASSERT_EQ(pad.Kind(), KIND_OBJECT);
  const Value trigger = Get(Get(pad, "__mapping_bw_to_raw"), "32775");
  const Value weapon = New("__input_class_trigger_effect_weapon", {32775, 0.5, 0.5, 1});  // 5 .. 5
  const Value feedback = New("__input_class_trigger_effect_feedback", {0.9, 1});
  const struct {
    Value effect;
    double travel;
    int state;
  } kStates[] = {{weapon, 0.49, 3}, {weapon, 0.5, 4}, {weapon, 0.7, 4}, {weapon, 0.71, 5},
                 {feedback, 0.89, 1}, {feedback, 0.9, 2},
                 {New("__input_class_trigger_effect_off", {}), 1, 0}};
  for (const auto& c : kStates) {
    Set(trigger, "__value", c.travel);
    EXPECT_EQ(CallScript("TestGamepadWorld_State", {c.effect, 4, 32775}).Real(), c.state) << c.travel;
  }
  // Applying: only the two triggers are triggers; without Steam Input nothing is accepted.
  EXPECT_FALSE(CallScript("TestGamepadWorld_Apply", {pad, 32776, feedback}).Truthy());
  EXPECT_NE(CallReporting("TestGamepadWorld_Apply", {pad, 32773, feedback}).find("Value 32773 not a gamepad trigger"),
            std::string::npos);
}

TEST_F(PadOutputs, ThePublicTriggerCallsKeepTheirStateOnPlayerZero) {
  EXPECT_TRUE(CallScript("input_trigger_effect_get_state", {32775}).IsUndefined());  // no gamepad
  EXPECT_NE(CallReporting("input_trigger_effect_get_state", {32773}).find("Value 32773 not a gamepad trigger"),
            std::string::npos);
  EXPECT_NE(CallReporting("input_trigger_effect_get_pause", {-1}).find("Invalid player index provided (-1)"), std::string::npos);
  EXPECT_NE(CallReporting("input_trigger_effect_feedback", {32775, 0.5, 0.5, 1}).find("Player index too large (1"),
            std::string::npos);
  CallScript("input_trigger_effect_set_strength", {-2});
  EXPECT_EQ(CallScript("input_trigger_effect_get_strength").Real(), 0);
  CallScript("input_trigger_effect_set_strength", {1.5, -3});
  EXPECT_EQ(CallScript("input_trigger_effect_get_strength").Real(), 1);
  CallScript("input_trigger_effect_set_pause", {2});  // stored as given
  EXPECT_EQ(CallScript("input_trigger_effect_get_pause").Real(), 2);
  CallScript("input_trigger_effect_set_pause", {false});
  // A player without a gamepad keeps no effect.
  CallScript("input_trigger_effect_feedback", {32775, 0.5, 0.5});
  EXPECT_TRUE(Get(Get(Global(), "__players")[0], "__trigger_effect_left").IsUndefined());
}

}  // namespace

}  // namespace bw::game::vibration_and_trigger_effects_test
