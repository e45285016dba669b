// The platformer cabinet: a visit starting with the window at 0, a fresh hero and no actor left
// over; the jingle and the running music; each life taken when the death sequence ends, the
// respawn where he died and the game over with the high score; the window following the hero
// only to the right, the wrap of the world a lap back, and the creatures spawned ahead of him by
// kind and by the rules of the next choice; the actors cleared when the game is left.

#include <cmath>

#include "tests/fixtures/game/minigames/arcade/pitfall_test_world.h"

namespace bw::game::pitfall_cabinet_test {

using namespace asset;

BW_VAR(State);
BW_VAR(CamX);
BW_VAR(CamXMin);
BW_VAR(Score);
BW_VAR(Hiscore);
BW_VAR(ShowNewHiscore);
BW_VAR(Music);
BW_VAR(NextEnemy);
BW_VAR(NextEnemySpawnX);
BW_VAR(GameSurface);
BW_VAR(Lives);
BW_VAR(Killed);
BW_VAR(KilledDone);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(actionJumping);
BW_VAR(Arcade_ActiveInst);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);

// Nothing is opened in advance: each test opens its own visit, since a new visit replaces the hero
// and resets the window, the score and the first spawn point.
class PitfallCabinet : public test::PitfallWorld {};

TEST_F(PitfallCabinet, AVisitStartsFreshAndLeavesNoActorBehind) {
  EXPECT_EQ(Var(cabinet_, Hiscore).Real(), 5000) << "none stored";
  // The high score is loaded in the Create event, so the cabinet has to be made again for a
  // changed answer to be seen. The 5000 checked before is the default used when the load gives -1.
  CallScript("instance_destroy", {double(cabinet_->id)});
  Answers()["Arcade_Hiscore_Load"] = 7200;
  cabinet_ = Inst(Create(0, 0, "Objs_Upper", oArcade_Pitfall));
  EXPECT_EQ(Var(cabinet_, Hiscore).Real(), 7200) << "the stored best";
  // State 0 matches no branch of the Step event, so nothing happens until the test sets state 1
  // itself.
  Var(cabinet_, State) = 0;
  EXPECT_EQ(Var(cabinet_, Music).Real(), sndPitfall_Jingle);
  // Left over from an earlier visit, and the surface the world cabinet made after it.
  for (int32_t o : {oPitfall_Harry, oPitfall_Bat, oPitfall_Scorpion, oPitfall_Gold}) Make(o, 200, 112);
  Var(cabinet_, GameSurface) = 9;
  Var(cabinet_, CamX) = 140;
  Var(cabinet_, Score) = 900;
  // Create chooses between the scorpion and the bat, so an eagle found after the visit opens must
  // be the value set here and not a fresh choice.
  Var(cabinet_, NextEnemy) = oPitfall_Eagle;
  // The old surface is freed only when surface_exists answers true, so handle 9 has to look alive.
  Recorder().AnswerReal("surface_exists", 1);
  ForgetCalls();
  Var(cabinet_, State) = 1;
  // The Step event moves the state from 1 to 2, and the End Step event then returns early because
  // the game is not being played, so the window stays at 0.
  Frame();
  EXPECT_EQ(Var(cabinet_, State).Real(), 2);
  EXPECT_EQ(Glob(Arcade_ActiveInst).Real(), cabinet_->id);
  EXPECT_EQ(Var(cabinet_, CamX).Real(), 0);
  EXPECT_EQ(Var(cabinet_, Score).Real(), 0);
  // The first spawn point is half a window ahead: 0 + 160 / 2.
  EXPECT_EQ(Var(cabinet_, NextEnemySpawnX).Real(), 80);
  EXPECT_EQ(Var(cabinet_, NextEnemy).Real(), oPitfall_Eagle) << "the next creature carries over";
  const std::vector<CInstance*> live = Live();
  ASSERT_EQ(live.size(), 2u) << "the cabinet and one new hero";
  CInstance* hero = Hero();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(Var(hero, x).Real(), 32);
  EXPECT_EQ(Var(hero, y).Real(), 112);
  EXPECT_EQ(Var(hero, Lives).Real(), 3);
  EXPECT_EQ(Var(cabinet_, GameSurface).Real(), 21);
  // The surface replaced is freed, not left behind; the camera is the window's size.
  EXPECT_EQ(ScriptCalls(), std::vector<std::string>{"Arcade_SetCam(160, 140)"});
  EXPECT_EQ(Recorder().Of("surface_free"), std::vector<std::string>{"surface_free(9)"});
  EXPECT_EQ(Recorder().Of("surface_create"), std::vector<std::string>{"surface_create(488, 140)"});

  Var(cabinet_, State) = 3;
  Frame();
  // The jingle is played once and not looped. StartGame leaves the state alone and would play it
  // again in another frame, so the test runs a single frame in state 3.
  EXPECT_EQ(Recorder().Of("audio_play_sound"), std::vector<std::string>{"audio_play_sound(39, 1, 0)"});
  Make(oPitfall_Scorpion, 150, 112);
  Make(oPitfall_Ring, 170, 112);
  // Leaving destroys by parent object, which takes the scorpion and the ring along with the hero.
  Var(cabinet_, State) = 6;
  Frame();
  EXPECT_EQ(Live().size(), 1u) << "only the cabinet";
  EXPECT_EQ(Recorder().Of("audio_stop_sound").size(), 1u);
}

TEST_F(PitfallCabinet, TheRunningMusicStartsOnlyOnceNothingPlaysAndTheHeroLives) {
  // The handle 5 becomes Music, so the gain call below must name 5 and not the sound asset.
  Recorder().AnswerReal("audio_play_sound", 5);
  OpenVisit(false);
  Var(cabinet_, State) = 3;
  Frame();
  EXPECT_EQ(Recorder().Of("audio_sound_gain"), std::vector<std::string>{"audio_sound_gain(5, 0.8, 0)"});
  Var(cabinet_, State) = 4;
  const struct {
    bool playing, killed, starts;
  } cases[] = {{true, false, false}, {false, true, false}, {false, false, true}};
  for (const auto& c : cases) {
    ForgetCalls();
    Recorder().AnswerReal("audio_is_playing", c.playing);
    Var(Hero(), Killed) = c.killed;
    // With KilledDone set, Play would take a life and start the jingle, which would spoil the
    // count of sounds.
    Var(Hero(), KilledDone) = false;
    Frame();
    EXPECT_EQ(Recorder().Of("audio_play_sound").size(), c.starts ? 1u : 0u) << c.playing << c.killed;
    if (c.starts) {
      // The running music is looped, unlike the jingle.
      EXPECT_EQ(Recorder().Of("audio_play_sound")[0], "audio_play_sound(40, 1, 1)");
    }
  }
}

// KilledDone is what costs the life. With lives left the hero is reset in the same step and play
// goes on; at zero the state becomes 5, he is hidden and the result of the high score check goes
// into ShowNewHiscore.
TEST_F(PitfallCabinet, ALifeIsTakenWhenTheDeathEndsAndTheLastEndsTheGame) {
  const struct {
    int lives;
    bool tableWritten;
    int stateAfter;
    bool heroVisible;
    bool newBest;
  } cases[] = {{3, false, 4, true, false}, {2, false, 4, true, false}, {1, true, 5, false, true},
               {1, false, 5, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lives);
    OpenVisit();
    Recorder().AnswerReal("audio_is_playing", 1);
    CInstance* hero = Hero();
    Var(hero, Lives) = c.lives;
    // The respawn resets the height but not x. At 140.5 the window reaches 87.17, past the first
    // spawn point at 80, so while play goes on a new creature appears in this same frame; the test
    // therefore follows its own bat instead of counting creatures.
    Var(hero, x) = 140.5;
    Var(hero, y) = 104;
    // These values all differ from the standing pose, so each check after the respawn shows a real
    // reset.
    Var(hero, Dir) = -1;
    Var(hero, vx) = -1;
    Var(hero, vy) = 0.7;
    Var(hero, actionJumping) = true;
    Var(hero, Killed) = true;
    Var(hero, KilledDone) = true;
    Answers()["Arcade_Hiscore_Check"] = c.tableWritten;
    CInstance* bat = Make(oPitfall_Bat, 300, 78);
    CInstance* gold = Make(oPitfall_Gold, 300, 112);
    Frame();
    EXPECT_EQ(Var(hero, Lives).Real(), c.lives - 1);
    EXPECT_EQ(Var(cabinet_, State).Real(), c.stateAfter);
    EXPECT_EQ(Var(hero, visible).Truthy(), c.heroVisible);
    EXPECT_EQ(Var(cabinet_, ShowNewHiscore).Truthy(), c.newBest);
    EXPECT_TRUE(Alive(gold)) << "treasures stay";
    if (c.stateAfter == 4) {
      EXPECT_FALSE(Var(hero, Killed).Truthy());
      EXPECT_FALSE(Var(hero, KilledDone).Truthy());
      EXPECT_EQ(Var(hero, x).Real(), 140.5) << "back where he died";
      EXPECT_EQ(Var(hero, y).Real(), 112);
      EXPECT_EQ(Var(hero, Dir).Real(), 1);
      EXPECT_EQ(Var(hero, vx).Real(), 0);
      EXPECT_EQ(Var(hero, vy).Real(), 0);
      EXPECT_FALSE(Var(hero, actionJumping).Truthy());
      EXPECT_FALSE(Alive(bat)) << "creatures cleared";
      EXPECT_EQ(Recorder().Of("audio_play_sound"), std::vector<std::string>{"audio_play_sound(39, 1, 0)"});
      EXPECT_TRUE(Recorder().Of("audio_sound_gain").empty()) << "the jingle keeps its own gain";
    } else {
      EXPECT_EQ(CallsOf("Arcade_Hiscore_Check"), std::vector<std::string>{"Arcade_Hiscore_Check(0)"});
      EXPECT_TRUE(Alive(bat)) << "creatures keep moving at game over";
    }
    // State 6 clears the actors and stops the music before the next case opens its visit.
    Var(cabinet_, State) = 6;
    Frame();
  }
}

// The window sits a third of its width, 53.33, behind the hero. The rows build on each other: 200
// gives 146.67, going back to 190 would give 136.67 but CamXMin holds it, and 205 moves it on to
// 151.67.
TEST_F(PitfallCabinet, TheWindowFollowsTheHeroOnlyToTheRight) {
  OpenVisit();
  const struct {
    double heroX, camX, camXMin;
  } walk[] = {{60, 6.666667, 6.666667},  {200, 146.666667, 146.666667}, {190, 146.666667, 146.666667},
              {120, 146.666667, 146.666667}, {205, 151.666667, 151.666667}};
  for (const auto& w : walk) {
    Var(Hero(), x) = w.heroX;
    Frame();
    EXPECT_NEAR(Var(cabinet_, CamX).Real(), w.camX, 1e-3) << w.heroX;
    EXPECT_NEAR(Var(cabinet_, CamXMin).Real(), w.camXMin, 1e-3) << w.heroX;
  }
}

// The wrap comes when the window reaches 488 - 160 = 328, that is with the hero at 381.33 or
// beyond. At 381.4 the window would be at 328.07.
TEST_F(PitfallCabinet, TheWorldWrapsALapBackWithTheCreaturesAndANewTreasurePerhaps) {
  for (bool treasure : {false, true}) {
    SCOPED_TRACE(treasure);
    OpenVisit();
    Answers()["Prob"] = treasure;
    Choices() = {2};  // the ring, when one is made
    CInstance* far = Make(oPitfall_Scorpion, 400, 112);
    CInstance* gold = Make(oPitfall_Gold, 390, 112);
    // The window wraps at 328 and could not reach 420, so no creature would come again if the wrap
    // kept this point.
    Var(cabinet_, NextEnemySpawnX) = 420;  // chosen before the wrap, beyond it
    Var(Hero(), x) = 381.4;
    Frame();
    EXPECT_EQ(Var(cabinet_, CamX).Real(), 0);
    EXPECT_EQ(Var(cabinet_, CamXMin).Real(), 0);
    EXPECT_NEAR(Var(Hero(), x).Real(), 53.333333, 1e-3);
    // Creatures move in the Step event and the wrap runs in the End Step event, so the scorpion
    // goes from 400 to 399.67 and then to 71.67. It stays about 18 pixels ahead of the hero, who
    // is put at 53.33.
    EXPECT_NEAR(Var(far, x).Real(), 400 - 1.0 / 3 - 328, 1e-3) << "moved a lap back after its own step";
    EXPECT_FALSE(Alive(gold));
    const double spawnX = Var(cabinet_, NextEnemySpawnX).Real();
    // The new point is 30 plus a whole number from 0 to 120.
    EXPECT_TRUE(spawnX >= 30 && spawnX <= 150 && spawnX == std::floor(spawnX)) << spawnX;
    EXPECT_EQ(CallsOf("Prob"), std::vector<std::string>{"Prob(0.4)"});
    const std::vector<CInstance*> treasures = Live(oPitfall_Treasure);
    ASSERT_EQ(treasures.size(), treasure ? 1u : 0u);
    if (treasure) {
      EXPECT_EQ(treasures[0]->objectIndex, oPitfall_Ring);
      // This is 328 - 160, which lies 8 pixels past the right edge of the window now at 0.
      EXPECT_EQ(Var(treasures[0], x).Real(), 168);
      EXPECT_EQ(Var(treasures[0], y).Real(), 112);
    }
    // After the wrap the window is at 0 and the next spawn point is at least 30, so the spawn
    // check that follows in the same event fails.
    EXPECT_EQ(Live(oPitfall_Enemy).size(), 1u) << "no spawn in the frame of a wrap";
    Var(cabinet_, State) = 6;
    Frame();
  }
}

TEST_F(PitfallCabinet, CreaturesSpawnPastTheWindowAtTheHeightOfTheirKind) {
  const struct {
    int32_t creature;
    // Flyers are made above the ground line at 112, the bat by 34 and the eagle by 38.
    double height;
  } kinds[] = {{oPitfall_Scorpion, 112}, {oPitfall_Frog, 112}, {oPitfall_Bat, 78}, {oPitfall_Eagle, 74}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.creature);
    OpenVisit();
    Var(cabinet_, NextEnemy) = k.creature;
    Var(Hero(), x) = 133.2;  // the window reaches 79.87: not yet
    Frame();
    EXPECT_TRUE(Live(oPitfall_Enemy).empty());
    Var(Hero(), x) = 133.4;  // 80.07
    Frame();
    const std::vector<CInstance*> spawned = Live(oPitfall_Enemy);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0]->objectIndex, k.creature);
    // A creature is made 8 pixels past the right edge, at the window's x + 160 + 8. It is spawned
    // in the End Step event, after the frame's moves, so it has not yet moved.
    EXPECT_NEAR(Var(spawned[0], x).Real(), 80.066667 + 168, 1e-3);
    if (k.creature == oPitfall_Bat || k.creature == oPitfall_Eagle) {
      // A flyer starts somewhere in its band below its spawn height.
      const double y0 = Var(spawned[0], y).Real();
      EXPECT_TRUE(y0 >= k.height && y0 <= k.height + (k.creature == oPitfall_Bat ? 12 : 24)) << y0;
    } else {
      EXPECT_EQ(Var(spawned[0], y).Real(), k.height);
    }
    Var(cabinet_, State) = 6;
    Frame();
  }
}

// Choices holds positions counted from 0. For {1, 3} the close-behind draw takes position 1, the
// value 2, which is no repeat; the mix then takes position 3, again the value 2, the bat. Its
// distance is 45 plus 0 to 100, hence 45 to 145.
TEST_F(PitfallCabinet, TheNextCreatureFollowsTheChoiceRules) {
  // `choose` answers by position: the close-behind draw (1 of 4), then the mix (1 1 1 2 2 2 3 3 4).
  const struct {
    int32_t spawned;
    std::deque<int> choices;
    int32_t next;
    double aheadMin, aheadMax;
  } cases[] = {
      {oPitfall_Scorpion, {0}, oPitfall_Scorpion, 32, 36},      // a scorpion close behind
      {oPitfall_Bat, {0}, oPitfall_Bat, 34, 50},                // a second bat
      {oPitfall_Scorpion, {1, 3}, oPitfall_Bat, 45, 145},       // the mix: 2
      {oPitfall_Bat, {3, 6}, oPitfall_Eagle, 55, 155},          // the mix: 3
      {oPitfall_Eagle, {8}, oPitfall_Frog, 30, 130},            // no close draw for an eagle; the mix: 4
      {oPitfall_Frog, {2}, oPitfall_Scorpion, 32, 132},         // the mix: 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.spawned);
    OpenVisit();
    Var(cabinet_, NextEnemy) = c.spawned;
    // The window at 106.67 is past this point, so the single frame spawns the creature and chooses
    // the next.
    Var(cabinet_, NextEnemySpawnX) = 100;
    Var(Hero(), x) = 160;  // the window at 106.67
    Choices() = c.choices;
    Frame();
    // A choice left over would mean that a draw expected for this creature was skipped.
    EXPECT_TRUE(Choices().empty()) << "each draw made only when its rule is reached";
    EXPECT_EQ(Var(cabinet_, NextEnemy).Real(), c.next);
    // The distance counts from the window's left edge, not from the creature just made.
    const double ahead = Var(cabinet_, NextEnemySpawnX).Real() - Var(cabinet_, CamX).Real();
    EXPECT_TRUE(ahead >= c.aheadMin - 1e-9 && ahead <= c.aheadMax + 1e-3) << ahead;
    Var(cabinet_, State) = 6;
    Frame();
  }
}

}  // namespace bw::game::pitfall_cabinet_test
