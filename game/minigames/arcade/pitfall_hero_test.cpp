// The platformer's hero: running by the held direction (right over left), the jump's fixed arc
// with the take-off's speed kept and the landing snapped to the ground line, the left edge he
// never passes, treasures collected one a step with the jingle replacing the running music, the
// death on touching a creature with its twelve flashes, and nothing at all outside play.

#include "tests/fixtures/game/minigames/arcade/pitfall_test_world.h"

namespace bw::game::pitfall_hero_test {

using namespace asset;

BW_VAR(State);
BW_VAR(CamXMin);
BW_VAR(Score);
BW_VAR(Music);
BW_VAR(NextEnemySpawnX);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(actionJumping);
BW_VAR(Killed);
BW_VAR(KilledDone);
BW_VAR(KilledFlashCounter);
BW_VAR(ArcadeVP_Show);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(alarm);

class PitfallHero : public test::PitfallWorld {
 protected:
  void SetUp() override {
    PitfallWorld::SetUp();
    OpenVisit();
    hero_ = Hero();
    Var(hero_, x) = 100;
    // No creature comes while a test runs.
    Var(cabinet_, NextEnemySpawnX) = 10000;
  }
  // One step of the hero alone, with these verbs held and pressed.
  void Step(std::set<std::string> held = {}, std::set<std::string> pressed = {}) {
    Held() = std::move(held);
    Pressed() = std::move(pressed);
    Event(hero_, 3, 0);
  }
  double X() { return Var(hero_, x).Real(); }
  double Y() { return Var(hero_, y).Real(); }

  CInstance* hero_ = nullptr;
};

TEST_F(PitfallHero, TheHeldDirectionRunsHimRightOverLeft) {
  const struct {
    std::set<std::string> held;
    double dir, vx;
    int32_t sprite;
  } cases[] = {{{"left", "right"}, 1, 1, sPitfall_HarryRun},
               {{"left"}, -1, -1, sPitfall_HarryRun},
               {{"right"}, 1, 1, sPitfall_HarryRun},
               {{}, 1, 0, sPitfall_HarryStand},  // stopping keeps the facing of the last run
               {{"left"}, -1, -1, sPitfall_HarryRun},
               {{}, -1, 0, sPitfall_HarryStand}};
  double expectX = X();
  for (const auto& c : cases) {
    Step(c.held);
    expectX += c.vx;
    EXPECT_EQ(Var(hero_, Dir).Real(), c.dir);
    EXPECT_EQ(Var(hero_, vx).Real(), c.vx);
    EXPECT_EQ(Var(hero_, sprite_index).Real(), c.sprite);
    EXPECT_EQ(X(), expectX);
    EXPECT_EQ(Y(), 112);
  }
}

TEST_F(PitfallHero, AJumpKeepsItsTakeOffSpeedAndLandsOnTheGround) {
  const struct {
    const char* name;
    std::set<std::string> before, takeOff;
    double vx;
  } jumps[] = {{"running right", {"right"}, {"right"}, 1},
               {"running left", {"left"}, {"left"}, -1},
               {"standing", {}, {}, 0},
               {"released at the press", {"right"}, {}, 1}};
  for (const auto& j : jumps) {
    SCOPED_TRACE(j.name);
    Step(j.before);
    const double start = X();
    Recorder().calls.clear();
    Step(j.takeOff, {"sword"});
    EXPECT_EQ(Recorder().Of("audio_play_sound"), std::vector<std::string>{"audio_play_sound(41, 1, 0)"});
    EXPECT_TRUE(Var(hero_, actionJumping).Truthy());
    EXPECT_EQ(Var(hero_, sprite_index).Real(), j.takeOff.empty() ? sPitfall_HarryAir : sPitfall_HarryRun);
    int steps = 1;
    double highest = Y();
    // In the air the keys and the button change nothing, held or pressed.
    while (Var(hero_, actionJumping).Truthy() && steps < 100) {
      Step({"left", "right"}, {"sword"});
      highest = std::min(highest, Y());
      ++steps;
      if (Var(hero_, actionJumping).Truthy()) {
        EXPECT_EQ(Var(hero_, sprite_index).Real(), sPitfall_HarryAir);
      }
    }
    EXPECT_EQ(Y(), 112) << "snapped to the ground line";
    EXPECT_EQ(Var(hero_, vy).Real(), 0);
    EXPECT_NEAR(X(), start + j.vx * steps, 1e-3);
    EXPECT_LT(highest, 112 - 10);
    EXPECT_GT(steps, 25);
  }
}

TEST_F(PitfallHero, HeNeverStandsLeftOfTheWindowsFurthestEdge) {
  Var(cabinet_, CamXMin) = 90;
  Var(hero_, x) = 99;
  for (int i = 0; i < 3; ++i) Step({"left"});
  EXPECT_EQ(X(), 98);
  Step({"left"}, {"sword"});
  for (int i = 0; i < 30; ++i) Step();
  EXPECT_EQ(X(), 98) << "in the air too";
}

TEST_F(PitfallHero, TreasuresAreCollectedOneAStepAndACreatureKillsHim) {
  Recorder().AnswerReal("audio_play_sound", 77);
  Recorder().AnswerReal("audio_is_playing", 1);  // the running music is on
  Var(cabinet_, Music) = 12;
  CInstance* first = Make(oPitfall_Gold, 102, 112);
  CInstance* second = Make(oPitfall_Gold, 103, 112);
  Step();
  EXPECT_EQ(Var(cabinet_, Score).Real(), 1000);
  EXPECT_NE(Alive(first), Alive(second)) << "one treasure a step";
  EXPECT_EQ(Recorder().Of("audio_stop_sound"), std::vector<std::string>{"audio_stop_sound(12)"});
  EXPECT_EQ(Recorder().Of("audio_play_sound"),
            (std::vector<std::string>{"audio_play_sound(43, 1, 0)", "audio_play_sound(39, 0.5, 0)"}));
  EXPECT_EQ(Var(cabinet_, Music).Real(), 77);

  // The next step: the other treasure and a scorpion together, with the running music off.
  Recorder().calls.clear();
  Recorder().AnswerReal("audio_is_playing", 0);
  Make(oPitfall_Scorpion, 104, 112);
  Step();
  EXPECT_EQ(Var(cabinet_, Score).Real(), 2000) << "scored before he dies";
  EXPECT_FALSE(Alive(first) || Alive(second));
  EXPECT_TRUE(Var(hero_, Killed).Truthy());
  EXPECT_EQ(Var(hero_, sprite_index).Real(), sPitfall_HarryStand);
  EXPECT_EQ(Var(hero_, alarm)[0].Real(), 10);
  EXPECT_EQ(Recorder().Of("audio_play_sound"),
            (std::vector<std::string>{"audio_play_sound(43, 1, 0)", "audio_play_sound(42, 1, 0)"}));
  EXPECT_EQ(Recorder().Of("audio_stop_sound"), std::vector<std::string>{"audio_stop_sound(77)"});
  // Dying, the hero no longer moves.
  Step({"right"}, {"sword"});
  EXPECT_EQ(X(), 100);
}

TEST_F(PitfallHero, TheDeathFlashesTwelveTimesAndEndsVisible) {
  Make(oPitfall_Scorpion, 102, 112);
  Step();
  ASSERT_TRUE(Var(hero_, Killed).Truthy());
  Var(cabinet_, State) = 5;  // the cabinet's own reaction is not wanted here
  std::vector<int> toggles;
  bool shown = true;
  for (int frame = 1; frame <= 130 && !Var(hero_, KilledDone).Truthy(); ++frame) {
    Frame();
    if (Var(hero_, visible).Truthy() != shown) {
      shown = !shown;
      toggles.push_back(frame);
    }
    if (Var(hero_, KilledDone).Truthy()) {
      EXPECT_EQ(frame, 120);
    }
  }
  EXPECT_TRUE(Var(hero_, KilledDone).Truthy());
  EXPECT_TRUE(Var(hero_, visible).Truthy());
  ASSERT_EQ(toggles.size(), 12u) << "the twelfth lands on visible, where it ends";
  for (size_t i = 0; i < toggles.size(); ++i) EXPECT_EQ(toggles[i], int(10 * (i + 1)));

  // With the arcade screen gone the flashing stops where it is.
  Var(hero_, KilledDone) = false;
  Var(hero_, KilledFlashCounter) = 5;
  Var(hero_, alarm)[0] = 1;
  Glob(ArcadeVP_Show) = false;
  Frames(30);
  EXPECT_FALSE(Var(hero_, KilledDone).Truthy());
  EXPECT_EQ(Var(hero_, KilledFlashCounter).Real(), 5);
}

TEST_F(PitfallHero, OutsidePlayHeDoesNothing) {
  Make(oPitfall_Scorpion, 102, 112);
  Make(oPitfall_Gold, 101, 112);
  for (int state : {2, 3, 5}) {
    Var(cabinet_, State) = state;
    Step({"right"}, {"sword"});
    EXPECT_EQ(X(), 100) << state;
    EXPECT_FALSE(Var(hero_, actionJumping).Truthy());
    EXPECT_FALSE(Var(hero_, Killed).Truthy());
    EXPECT_EQ(Var(cabinet_, Score).Real(), 0);
  }
}

}  // namespace bw::game::pitfall_hero_test
