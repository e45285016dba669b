// The platformer's creatures and treasures: points given once, when the hero is passed, never
// while he dies or after the game; a creature leaving 20 pixels behind the window, still scored
// in that step; every creature still while the hero dies; the flyers' bands, the scorpion's
// crawl, the frog's hops about its place; the treasures' worth.

#include <cmath>

#include "tests/fixtures/game/minigames/arcade/pitfall_test_world.h"

namespace bw::game::pitfall_actors_test {

using namespace asset;

BW_VAR(State);
BW_VAR(CamX);
BW_VAR(Score);
BW_VAR(Points);
BW_VAR(Killed);
BW_VAR(Dir);
BW_VAR(Jumping);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);

// The hero stands at x 100, so a creature counts as passed once its x is below 90. Tests step a
// creature by itself through Step, or run whole frames when alarms matter.
class PitfallActors : public test::PitfallWorld {
 protected:
  void SetUp() override {
    PitfallWorld::SetUp();
    OpenVisit();
    hero_ = Hero();
    Var(hero_, x) = 100;
    Var(hero_, y) = 40;  // out of the creatures' way: no contact in these tests
  }
  // One step of the creature alone.
  static void Step(CInstance* c) { Event(c, 3, 0); }

  CInstance* hero_ = nullptr;
};

TEST_F(PitfallActors, ACreatureScoresOnceWhenPassedAndNeverWhileTheHeroDiesOrAfterTheGame) {
  const struct {
    const char* name;
    int state;
    bool killed;
    // With camX at 80.5 a creature is removed below 60.5, so one at 60.2 goes in its first step;
    // the points are added after the destroy call in that same step.
    double startX, camX;
    double score;
    bool moved, gone;
  } cases[] = {
      {"passed", 4, false, 90.2, 0, 100, true, false},
      {"not yet passed", 4, false, 90.7, 0, 0, true, false},
      {"leaving behind the window", 4, false, 60.2, 80.5, 100, true, true},
      {"the hero dying", 4, true, 90.2, 0, 0, false, false},
      {"game over", 5, true, 90.2, 0, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Var(cabinet_, State) = c.state;
    Var(cabinet_, Score) = 0;
    Var(cabinet_, CamX) = c.camX;
    Var(hero_, Killed) = c.killed;
    CInstance* scorpion = Make(oPitfall_Scorpion, c.startX, 112);
    Step(scorpion);
    EXPECT_EQ(Var(cabinet_, Score).Real(), c.score);
    EXPECT_EQ(std::fabs(Var(scorpion, x).Real() - c.startX) > 1e-3, c.moved);
    EXPECT_EQ(!Alive(scorpion), c.gone);
    // A passed scorpion is still below 90 here, so AddedPoints is what holds the score at 100.
    Step(scorpion);
    EXPECT_EQ(Var(cabinet_, Score).Real(), c.score) << "once only";
    if (Alive(scorpion)) CallScript("instance_destroy", {double(scorpion->id)});
  }
}

TEST_F(PitfallActors, FlyersBobInTheirBandAndTheScorpionCrawls) {
  const struct {
    int32_t object;
    double band, speed;
  } flyers[] = {{oPitfall_Bat, 12, 0.5}, {oPitfall_Eagle, 24, 0.4}};
  for (const auto& f : flyers) {
    SCOPED_TRACE(f.object);
    // The given height of 100 becomes YMin before the random height is drawn, so the band is 100
    // to 112 for the bat and 100 to 124 for the eagle.
    CInstance* flyer = Make(f.object, 300, 100);
    const double y0 = Var(flyer, y).Real();
    EXPECT_TRUE(y0 >= 100 && y0 <= 100 + f.band && y0 == std::floor(y0)) << y0;
    EXPECT_EQ(Var(flyer, vy).Real(), f.speed) << "heading down";
    double low = y0, high = y0;
    std::vector<double> turns;
    // The bat crosses its band in 24 steps and the eagle in about 60, so 400 steps give either one
    // more than three turns.
    for (int i = 0; i < 400; ++i) {
      const double before = Var(flyer, vy).Real();
      Step(flyer);
      low = std::min(low, Var(flyer, y).Real());
      high = std::max(high, Var(flyer, y).Real());
      // The height is read after the step, when Bob has already snapped it to the edge, which is
      // why the turns can be compared exactly.
      if (Var(flyer, vy).Real() != before) turns.push_back(Var(flyer, y).Real());
    }
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 100 + f.band);
    ASSERT_GE(turns.size(), 3u);
    for (double t : turns) EXPECT_TRUE(t == 100 || t == 100 + f.band) << t;
    // The flyer ends near x 0, still inside the limit of -20 that applies with the window at 0, so
    // it is alive throughout.
    EXPECT_NEAR(Var(flyer, x).Real(), 300 - 0.75 * 400, 1e-3);
    CallScript("instance_destroy", {double(flyer->id)});
  }
  CInstance* scorpion = Make(oPitfall_Scorpion, 300, 112);
  for (int i = 1; i <= 9; ++i) {
    Step(scorpion);
    EXPECT_NEAR(Var(scorpion, x).Real(), 300 - i / 3.0, 1e-3);
    EXPECT_EQ(Var(scorpion, y).Real(), 112);
  }
}

TEST_F(PitfallActors, TheFrogHopsBackAndForthAboutItsPlace) {
  CInstance* frog = Make(oPitfall_Frog, 300, 60);
  EXPECT_EQ(Var(frog, y).Real(), 112) << "on the ground line, whatever it was made at";
  // Frames: its alarms count down before its step, as the runner orders them.
  struct Leap {
    int start, land;
    double from, to;
  };
  std::vector<Leap> leaps;
  bool jumping = false;
  for (int frame = 1; frame <= 260; ++frame) {
    // The leap's first frame already moves the frog, so its starting x has to be read before the
    // frame runs.
    const double before = Var(frog, x).Real();
    Frame();
    const bool now = Var(frog, Jumping).Truthy();
    if (now && !jumping) {
      leaps.push_back({frame, 0, before, 0});
      EXPECT_EQ(Var(frog, image_index).Real(), 1);
    }
    if (!now && jumping) {
      leaps.back().land = frame;
      leaps.back().to = Var(frog, x).Real();
      EXPECT_EQ(Var(frog, y).Real(), 112) << "snapped to the ground";
      EXPECT_EQ(Var(frog, image_index).Real(), 0);
    }
    jumping = now;
  }
  ASSERT_GE(leaps.size(), 3u);
  EXPECT_EQ(leaps[0].start, 25) << "the first leap 25 steps after it was made";
  for (size_t i = 0; i < leaps.size(); ++i) {
    SCOPED_TRACE(i);
    // A landing of 0 marks a leap still in the air when the frames ran out.
    if (leaps[i].land == 0) break;
    // After n steps the height has changed by -2.5n + 0.07n(n-1): -1.8 at 36 steps, still in the
    // air, and +0.74 at 37, which lands.
    EXPECT_EQ(leaps[i].land - leaps[i].start, 36) << "37 steps in the air, the start's included";
    EXPECT_NEAR(leaps[i].to - leaps[i].from, 37 * 0.85 * (i % 2 == 0 ? -1 : 1), 1e-3);
    if (i + 1 < leaps.size()) {
      // Landing sets alarm 1 to 25, and that alarm turns the frog and sets alarm 0 to 25, so leaps
      // start at frames 25, 111 and 197.
      EXPECT_EQ(leaps[i + 1].start - leaps[i].land, 50) << "rest, turn, rest";
    }
  }
}

TEST_F(PitfallActors, TreasuresAreWorthTheirKind) {
  const std::pair<int32_t, double> worth[] = {{oPitfall_Gold, 1000}, {oPitfall_Ring, 500}, {oPitfall_Treasure, 500}};
  for (auto [object, points] : worth) EXPECT_EQ(Var(Make(object, 300, 112), Points).Real(), points) << object;
}

}  // namespace bw::game::pitfall_actors_test
