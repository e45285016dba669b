// The final ending: the statistics are saved as it starts, its fades take their fixed numbers of
// steps, no input counts before the player may leave, and leaving fades the music out and hands
// over to the quit object for the title.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "runner/value/objects/function_registry.h"

namespace bw::game::final_ending_test {

// Runs the ending's Create, Alarm and Step events by name on one spawned instance and reads its
// variables after them. Alarms are not counted down here: a test checks the value an alarm was
// given, then runs that alarm's event itself. The replaced functions share three globals with the
// tests: the count of saves, the set of held verbs and the list of music gains.
constexpr int oSorvane_End = 1, oCamera = 43, oQuit = 262;

BW_BUILTIN_VAR(alarm);
BW_VAR(Blackout);
BW_VAR(BlackoutFade);
BW_VAR(EndGraphics);
BW_VAR(EndGraphicsFade);
BW_VAR(AllowExit);
BW_VAR(Exiting);
BW_VAR(ExitFade);
BW_VAR(QuitTo);

int g_saves = 0;
std::set<std::string> g_held;
std::vector<double> g_gains;
RValue& RecordSaveStats(CInstance*, CInstance*, RValue& result, int, RValue**) {
  ++g_saves;
  return result;
}
RValue& AnswerHeld(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  // The ending asks about one verb per call, so a verb reads as held exactly while its name is in
  // g_held.
  RValue_InitBool(&result, g_held.count(Value(*args[0]).Text()) > 0);
  return result;
}
// A replaced built-in gets its arguments as a plain array, unlike the script replacements above,
// which get pointers. args[1] is the gain, between the sound and the fade time.
void RecordGain(RValue&, CInstance*, CInstance*, int, RValue* args) { g_gains.push_back(Value(args[1]).Real()); }

class FinalEnding : public test::ControllerWorld {
 protected:
  void SetUp() override {
    test::TestReplacements() = {{"bws_Script_User_SaveStats", &RecordSaveStats, nullptr},
                                {"bws_Script_input_check", &AnswerHeld, nullptr}};
    ControllerWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadGame({}));
    int id = -1;
    ASSERT_TRUE(Function_Find("audio_sound_gain", &id));
    const char* name = nullptr;
    int argc = 0;
    // Keeps the present routine before it is replaced, so that TearDown can put it back.
    Function_GetInfo(id, &name, &gain_, &argc);
    Function_Replace("audio_sound_gain", RecordGain);
    for (auto [index, name] : {std::pair{oSorvane_End, "oSorvane_End"}, {oCamera, "oCamera"}, {oQuit, "oQuit"}})
      AddObject(index, name);
    AddLayer("System");
    g_saves = 0;
    g_held.clear();
    g_gains.clear();
    end_ = Spawn(oSorvane_End);
    // Create runs after the counters are reset, so the save it makes is the one the first test
    // counts.
    ASSERT_EQ(RunEvent("bws_Object_oSorvane_End_Create_0", end_), "");
  }
  void TearDown() override {
    Function_Replace("audio_sound_gain", gain_);
    ControllerWorld::TearDown();
    test::TestReplacements().clear();
  }
  // Steps until the flag reads false (or true, `until`), at most `limit`; the count.
  int StepsWhile(VariableName& flag, bool value, int limit) {
    int n = 0;
    while (Value(Var(end_, flag)).Truthy() == value && n < limit) {
      EXPECT_EQ(RunEvent("bws_Object_oSorvane_End_Step_0", end_), "");
      ++n;
    }
    return n;
  }
  static int Count(int object) {
    int n = 0;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext) n += i->objectIndex == object;
    return n;
  }
  CInstance* end_ = nullptr;
  BuiltinRoutine gain_ = nullptr;
};

TEST_F(FinalEnding, TheStatisticsAreSavedAtOnceAndTheTimelineIsSet) {
  EXPECT_EQ(g_saves, 1);
  EXPECT_EQ(Value(Var(end_, alarm)[0]).Int(), 30);
  EXPECT_EQ(Value(Var(end_, alarm)[1]).Int(), 350);
}

TEST_F(FinalEnding, EachFadeTakesItsStepsAndOnlyTheLastPhaseTakesInput) {
  g_held = {"item"};  // held all along
  ASSERT_EQ(RunEvent("bws_Object_oSorvane_End_Alarm_1", end_), "");
  // 222 steps of 0.0045 reach 0.999 and the 223rd reaches 1.0035, where Step clears Blackout and
  // sets alarm 2.
  EXPECT_EQ(StepsWhile(Blackout, true, 1000), 223) << "the fade to black";
  EXPECT_EQ(Value(Var(end_, alarm)[2]).Int(), 40);
  ASSERT_EQ(RunEvent("bws_Object_oSorvane_End_Alarm_2", end_), "");
  int fadeIn = 0;
  // The fade falls from 1 by 0.05 a step, and Step stores exactly 0 at the end, which stops this
  // loop.
  while (Value(Var(end_, EndGraphicsFade)).Real() > 0 && fadeIn < 100) {
    ASSERT_EQ(RunEvent("bws_Object_oSorvane_End_Step_0", end_), "");
    ++fadeIn;
  }
  EXPECT_EQ(fadeIn, 20) << "the end picture's fade-in";
  EXPECT_EQ(Value(Var(end_, alarm)[3]).Int(), 1000);
  EXPECT_FALSE(Value(Var(end_, Exiting)).Truthy()) << "no input before the player may leave";
  ASSERT_EQ(RunEvent("bws_Object_oSorvane_End_Alarm_3", end_), "");
  ASSERT_EQ(RunEvent("bws_Object_oSorvane_End_Step_0", end_), "");
  EXPECT_TRUE(Value(Var(end_, Exiting)).Truthy()) << "a verb held all along counts on that very step";
  // The step that noticed the verb left ExitFade at 0, as the exit branch stands ahead of the verb
  // test. These 99 steps bring it to about 0.99; the next brings it to 1 and creates oQuit.
  for (int k = 1; k < 100; ++k) ASSERT_EQ(RunEvent("bws_Object_oSorvane_End_Step_0", end_), "");
  EXPECT_EQ(Count(oQuit), 0) << "99 steps of the exit fade";
  ASSERT_EQ(RunEvent("bws_Object_oSorvane_End_Step_0", end_), "");
  ASSERT_EQ(Count(oQuit), 1);
  for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
    if (i->objectIndex == oQuit) { EXPECT_EQ(Value(Var(i, QuitTo)).Int(), 1) << "to the title"; }
  ASSERT_EQ(g_gains.size(), 100u);
  // Each exiting step sets one gain: 0.99 first, about 0 on the hundredth. The tolerance absorbs
  // the rounding of adding 0.01 repeatedly.
  for (int k = 1; k <= 100; ++k) EXPECT_NEAR(g_gains[size_t(k - 1)], 1 - 0.01 * k, 1e-9) << k;
}

}  // namespace bw::game::final_ending_test
