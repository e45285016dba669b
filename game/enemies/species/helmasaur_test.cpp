// The Helmasaur in process: its first stand aimed at the hero, the charge's fixed 3-degree swing
// towards its target, the stops for the cape and the doorway, the facing updates that lag the
// heading, and the fresh charge after a knock-back, push-back or stun.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_events_test.h"

namespace bw::game::helmasaur_test {

BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(Angle);
BW_VAR(ChargeAngle);
BW_VAR(PushbackTimeLen);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(InDoor_Full);

constexpr int kHelmasaur = 91;

class Helmasaur : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kHelmasaur, "oEnemy_Helmasaur", 130, kBox}}; }
  void SetUp() override {
    SpeciesGkWorld::SetUp();
    BoxSprites({187, 188, 189, 190});
    Var(hero_, InDoor_Full) = false;
  }
  // Enters the walk directly instead of waiting for alarm 2, so nothing here arms alarm 1.
  // Entering the walk also aims ChargeAngle at the hero, so a test that wants its own target must
  // set it after this call.
  CInstance* Charging(double px, double py) {
    CInstance* h = Create(kHelmasaur, px, py);
    CallScriptAs(h, "Enemy_UpdateState", {3});
    return h;
  }
};

TEST_F(Helmasaur, ItStandsFirstWithItsTargetAlreadyOnTheHero) {
  CInstance* h = Create(kHelmasaur, 200, 50);  // the hero is straight below
  EXPECT_EQ(Var(h, Size).Real(), 1);
  EXPECT_EQ(Var(h, Speed).Real(), 1);
  EXPECT_EQ(Var(h, PushbackTimeLen).Real(), 15);
  EXPECT_EQ(Var(h, State).Real(), 2);
  EXPECT_EQ(Var(h, Angle).Real(), 0);
  // Angles run counter-clockwise while y grows downwards, so straight below is 270. Only the
  // target is aimed: the heading stays 0 until the walk swings it.
  EXPECT_EQ(Var(h, ChargeAngle).Real(), 270);
  EXPECT_EQ(Var(h, Dir).Real(), 2);
  EXPECT_GE(AlarmOf(h, 2), 15);
  EXPECT_LE(AlarmOf(h, 2), 60);
  ASSERT_EQ(Ev(h, "Alarm", 2), "");
  EXPECT_EQ(Var(h, State).Real(), 3);
  // The first facing delay is exactly the maximum of 10; the later ones are drawn from 5 to 10.
  EXPECT_EQ(AlarmOf(h, 1), 10);
  EXPECT_GE(AlarmOf(h, 0), 10);
  EXPECT_LE(AlarmOf(h, 0), 40);
}

TEST_F(Helmasaur, TheHeadingSwingsThreeDegreesTowardsTheTarget) {
  // The swing is a full 3 degrees whatever the gap, so it can overshoot: 10 with target 11 goes to
  // 13, and the next step brings it back to 10. From 0 towards 270 the difference is -90, giving
  // -3, which wraps to 357. The cape stops both speed and swing, the doorway only the speed, so
  // there 0 still turns to 3.
  struct Case {
    double angle, target;
    bool cape, inDoor;
    double after, speed;
  } cases[] = {
      {0, 270, false, false, 357, 1},  {10, 11, false, false, 13, 1}, {13, 11, false, false, 10, 1},
      {0, 180, false, false, 357, 1},  {90, 90, false, false, 90, 1}, {0, 90, true, false, 0, 0},
      {0, 90, false, true, 3, 0},      {358, 10, false, false, 1, 1},
  };
  for (const Case& c : cases) {
    CInstance* h = Charging(100, 100);
    Var(h, Angle) = c.angle;
    Var(h, ChargeAngle) = c.target;
    Var(hero_, Cape) = c.cape;
    Var(hero_, InDoor_Full) = c.inDoor;
    ASSERT_EQ(StepOf(h), "");
    SCOPED_TRACE(testing::Message() << c.angle << "->" << c.target << " " << c.cape << c.inDoor);
    EXPECT_NEAR(Var(h, Angle).Real(), c.after, 1e-9);
    EXPECT_NEAR(Var(h, vx).Real(), c.speed * std::cos(c.after * M_PI / 180), 1e-4);
    EXPECT_NEAR(Var(h, vy).Real(), -c.speed * std::sin(c.after * M_PI / 180), 1e-4);
  }
}

TEST_F(Helmasaur, ItsFacingFollowsTheHeadingOnlyAtItsUpdates) {
  // Each quarter begins at its lower bound: 44 still faces 4, while 45 already faces 1.
  struct Case {
    double angle;
    int dir;
  } cases[] = {{0, 4}, {44, 4}, {45, 1}, {135, 3}, {225, 2}, {315, 4}, {360, 4}};
  CInstance* h = Charging(100, 100);
  for (const Case& c : cases) {
    Var(h, Angle) = c.angle;
    ASSERT_EQ(Ev(h, "Alarm", 1), "");
    EXPECT_EQ(Var(h, Dir).Real(), c.dir) << c.angle;
    EXPECT_GE(AlarmOf(h, 1), 5);
    EXPECT_LE(AlarmOf(h, 1), 10);
  }
  // Between updates the heading moves on and the facing stays.
  Var(h, Angle) = 180;
  Var(h, ChargeAngle) = 180;
  ASSERT_EQ(StepOf(h), "");
  // Heading 180 would face 3, so the 4 left by the last case shows that Step alone does not touch
  // Dir.
  EXPECT_EQ(Var(h, Dir).Real(), 4);
}

TEST_F(Helmasaur, AfterAKnockBackPushBackOrStunItChargesAnewAndFacesNextStep) {
  for (Ending ending : {Ending::KnockBack, Ending::PushBack, Ending::Stun}) {
    CInstance* h = Charging(200, 50);
    // A stale target and a facing alarm of 7 make both resets visible: entering the walk again
    // must aim below, and Step must then cut the alarm to 1.
    Var(h, ChargeAngle) = 0;
    Var(h, alarm)[1] = 7;
    EndsNextStep(h, ending);
    ASSERT_EQ(StepOf(h), "");
    EXPECT_EQ(Var(h, State).Real(), 3) << int(ending);
    EXPECT_NEAR(Var(h, ChargeAngle).Real(), 270, 1) << int(ending);  // the hero below
    EXPECT_EQ(AlarmOf(h, 1), 1) << int(ending);
  }
  CInstance* h = Charging(100, 100);
  // In this state the step leaves the heading alone although the target is 90 degrees away, and
  // alarm 0 gains one step, from 4 to 5, to make up for the one its countdown takes.
  Var(h, State) = 17;
  Var(h, Angle) = 0;
  Var(h, ChargeAngle) = 90;
  Var(h, alarm)[0] = 4;
  ASSERT_EQ(StepOf(h), "");
  EXPECT_EQ(Var(h, Angle).Real(), 0);
  EXPECT_EQ(AlarmOf(h, 0), 5);
}

}  // namespace bw::game::helmasaur_test
