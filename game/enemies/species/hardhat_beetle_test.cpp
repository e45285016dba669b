// The hardhat beetle in process: its first values, the straight crawl at the hero and the wait
// while he hides, the shell that throws the hero back from a sword blow, and the return to its
// crawl after a knock-back, stun or push-back.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_events_test.h"

namespace bw::game::hardhat_beetle_test {

BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Hit);
BW_VAR(Hit_Allowed);
BW_VAR(Hit_TavinWeaponClass);
BW_VAR(Hit_TavinWeaponEffect);
BW_VAR(StopWatch);
BW_VAR(InDoor_Full);
BW_VAR(InDoorPassage);
BW_VAR(BounceBack);
BW_VAR(LastImageSpeed);
BW_BUILTIN_VAR(image_speed);

constexpr int kBeetle = 90;

class HardhatBeetle : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kBeetle, "oEnemy_HardhatBeetle", 130, kBox}}; }
  void SetUp() override {
    SpeciesGkWorld::SetUp();
    Var(hero_, InDoor_Full) = false;
    Var(hero_, InDoorPassage) = false;
    Var(hero_, BounceBack) = false;
  }
};

TEST_F(HardhatBeetle, ItCrawlsStraightAtTheHeroAndWaitsWhileHeHides) {
  CInstance* b = Create(kBeetle, 100, 150);
  EXPECT_EQ(Var(b, Size).Real(), 2);
  EXPECT_EQ(Var(b, Speed).Real(), 0.5);
  EXPECT_TRUE(Var(b, CheckForWater).Truthy());
  EXPECT_EQ(Var(b, InWaterSprW).Real(), 20);
  EXPECT_EQ(Var(b, State).Real(), 3);
  struct Case {
    bool cape, inDoor;
    double speed;
  } cases[] = {{false, false, 0.5}, {true, false, 0}, {false, true, 0}};
  for (const Case& c : cases) {
    CInstance* e = Create(kBeetle, 200, 50);  // the hero is straight below
    Var(e, LastImageSpeed) = 1;
    Var(hero_, Cape) = c.cape;
    Var(hero_, InDoor_Full) = c.inDoor;
    ASSERT_EQ(StepOf(e), "");
    SCOPED_TRACE(testing::Message() << c.cape << c.inDoor);
    EXPECT_NEAR(Var(e, vx).Real(), 0, 1e-9);
    EXPECT_NEAR(Var(e, vy).Real(), c.speed, 1e-9);
    EXPECT_EQ(Var(e, image_speed).Real(), 1);  // still animating while it waits
  }
}

TEST_F(HardhatBeetle, ASwordBlowOnTheShellThrowsTheHeroBack) {
  struct Case {
    int weaponClass;
    bool stopWatch;
    int state, heroState;
    bool bounced;
  } cases[] = {{0, false, 3, 0, true},  {2, false, 3, 0, false}, {0, true, 3, 0, false},
               {0, false, 15, 0, false}, {0, false, 3, 21, false}};
  for (const Case& c : cases) {
    CInstance* b = Create(kBeetle, 100, 150);  // the hero stands to the right
    Var(hero_, BounceBack) = false;
    Var(hero_, vx) = 0;
    Var(hero_, State) = c.heroState;
    Var(b, State) = c.state;
    Var(b, StopWatch) = c.stopWatch;
    Var(b, Hit) = true;
    Var(b, Hit_Allowed) = true;
    Var(b, Hit_TavinWeaponClass) = c.weaponClass;
    Var(b, Hit_TavinWeaponEffect) = 0;  // the blow itself does nothing here
    ASSERT_EQ(StepOf(b), "");
    SCOPED_TRACE(testing::Message() << c.weaponClass << c.stopWatch << c.state << c.heroState);
    EXPECT_EQ(Var(hero_, BounceBack).Truthy(), c.bounced);
    if (c.bounced) {
      EXPECT_EQ(Var(hero_, alarm)[2].Real(), 8);
      EXPECT_NEAR(Var(hero_, vx).Real(), 2.5, 1e-9);  // away from the beetle
    }
  }
}

TEST_F(HardhatBeetle, AfterAKnockBackStunOrPushBackItCrawlsOn) {
  for (Ending ending : {Ending::KnockBack, Ending::Stun, Ending::PushBack}) {
    CInstance* b = Create(kBeetle, 100, 150);
    EndsNextStep(b, ending);
    ASSERT_EQ(StepOf(b), "");
    EXPECT_EQ(Var(b, State).Real(), 3) << int(ending);
    EXPECT_NEAR(Var(b, vx).Real(), 0.5, 1e-9) << int(ending);
  }
  CInstance* b = Create(kBeetle, 100, 150);
  Glob(Paused) = true;
  Var(b, vx) = 0;
  ASSERT_EQ(StepOf(b), "");
  EXPECT_EQ(Var(b, vx).Real(), 0);
  EXPECT_EQ(Var(b, image_speed).Real(), 0);
}

}  // namespace bw::game::hardhat_beetle_test
