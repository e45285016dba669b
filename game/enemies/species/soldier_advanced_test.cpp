// The advanced soldier and its weapon, in process: the Create defaults by level (with the head
// and weapon of a level the table leaves out), the strength its head gives in the first Begin
// Step, sight, alert and charge through the state machine, the chase given up, the look-around,
// the sidestep along a wall, the hold rule, the end of a hit, and the weapon it keeps in its hand
// and destroys with itself.

#include "tests/fixtures/game/enemies/species/soldier_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::soldier_advanced_test {

BW_VAR(Dir);
BW_VAR(HeadDir);
BW_VAR(HeadIndex);
BW_VAR(Weapon);
BW_VAR(ColorIndex);
BW_VAR(EnergyIndex);
BW_VAR(Attack);
BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(Sight);
BW_VAR_AS(SetupPending, "Setup");
BW_VAR(Strafe);
BW_VAR(StrafeDir);
BW_VAR(PlayRunSound);
BW_VAR(StandingHeadChecks);
BW_VAR(SoldierInst);
BW_VAR(KnockBackTime);
BW_VAR(StunCounter);
BW_VAR(PushbackTime);
BW_VAR(InWaterSprW);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);

class AdvancedSoldier : public test::SoldierWorld {
 protected:
  static constexpr int kUp = 1, kDown = 2, kLeft = 3, kRight = 4;
  void HeroAt(double hx, double hy) {
    Var(hero_, x) = hx;
    Var(hero_, y) = hy;
    Var(hero_, FloorLevel) = 1;
  }
  // A soldier made on `level`, its first Begin Step run.
  CInstance* Ready(double px, double py, int level = 1) {
    CInstance* s = Soldier(kAdvanced, px, py, level);
    EXPECT_EQ(SoldierBeginStep(s), "");
    return s;
  }
  // The soldier facing `dir` in `state`.
  static void Face(CInstance* s, int dir, int state) {
    Var(s, HeadDir) = dir;
    ASSERT_EQ(CallAs(s, "Enemy_UpdateState", {state}), "");
    ASSERT_EQ(CallAs(s, "Soldier_UpdateDir", {dir}), "");
  }
};

TEST_F(AdvancedSoldier, CreateGivesTheLevelsLookAndAHeadAndSwordElsewhere) {
  CInstance* plain = Make(kAdvanced, 10, 10, "Objs_Upper");
  Var(plain, FloorLevel) = 1;
  ASSERT_EQ(RunEvent("bws_Object_oEnemy_Create_0", plain), "");
  struct Case {
    int level;
    double size, color, head, weapon, energy, attack;  // -1: the parent's
    const char* word;
  } cases[] = {
      {1, 2, 1, 0, 0, 2, 0.5, "Sword"},     {2, 2, 0, 0, 0, 2, 0.5, "Sword"},
      {3, 3, 3, 1, 1, 3, 0.75, "Spear"},    {4, 3, 3, 3, 3, 3, 0.75, "Stick"},
      {9, 3, 0, 6, 2, 6, 1.75, "Fork"},     {5, -1, -1, 0, 0, -1, -1, "Sword"},
      {0, -1, -1, 0, 0, -1, -1, "Sword"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    CInstance* s = Ready(100, 100, c.level);
    const auto or_parent = [&](double v, VariableName& name) { return v < 0 ? Var(plain, name).Real() : v; };
    EXPECT_EQ(Var(s, Size).Real(), or_parent(c.size, Size));
    EXPECT_EQ(Var(s, ColorIndex).Real(), or_parent(c.color, ColorIndex));
    EXPECT_EQ(Var(s, HeadIndex).Real(), c.head);
    EXPECT_EQ(Var(s, Weapon).Real(), c.weapon);
    EXPECT_EQ(Var(s, EnergyIndex).Real(), or_parent(c.energy, EnergyIndex));
    EXPECT_EQ(Var(s, Attack).Real(), or_parent(c.attack, Attack));
    EXPECT_EQ(Var(s, State).Real(), 3);
    EXPECT_FALSE(Var(s, SetupPending).Truthy());
    const char* sides[] = {"", "_Up", "_Down", "_Left", "_Right"};
    EXPECT_EQ(WeaponSpriteName(s), std::string("sSoldierWeapon_") + c.word + sides[Var(s, Dir).Int()]);
  }
}

TEST_F(AdvancedSoldier, ARandomHeadOnLevelTwelveOrARestoredHeadGivesItsStrengthInTheFirstBeginStep) {
  struct Case {
    int level;
    double head, weapon, energy, attack;
  } cases[] = {{12, 4, 2, 7, 2.5}, {12, 5, 1, 8, 2.75}, {12, 7, 0, 9, 3}, {1, 5, 1, 8, 2.75}, {6, 7, 0, 9, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.level << " head " << c.head);
    CInstance* s = Soldier(kAdvanced, 100, 100, c.level);
    if (c.level == 12) {
      EXPECT_EQ(Var(s, Weapon).Real(), 0);
      EXPECT_EQ(Var(s, ColorIndex).Real(), 2);
      EXPECT_TRUE(Var(s, HeadIndex) == 4 || Var(s, HeadIndex) == 5 || Var(s, HeadIndex) == 7);
    }
    Var(s, HeadIndex) = c.head;  // as the room reset gives a saved head back
    ASSERT_EQ(SoldierBeginStep(s), "");
    EXPECT_EQ(Var(s, Weapon).Real(), c.weapon);
    EXPECT_EQ(Var(s, EnergyIndex).Real(), c.energy);
    EXPECT_EQ(Var(s, Attack).Real(), c.attack);
    // Only once.
    Var(s, Weapon) = 3;
    ASSERT_EQ(SoldierBeginStep(s), "");
    EXPECT_EQ(Var(s, Weapon).Real(), 3);
  }
}

TEST_F(AdvancedSoldier, SeenTheHeroItStopsThenChargesAndGivesUpAfterTwoHundredSteps) {
  HeroAt(100, 60);  // straight above
  for (int from : {3, 2}) {
    SCOPED_TRACE(from);
    CInstance* s = Ready(100, 100);
    Face(s, kUp, from);
    ASSERT_EQ(SoldierStep(s), "");
    EXPECT_EQ(Var(s, State).Real(), 9);
    EXPECT_EQ(Var(s, vx).Real(), 0);
    EXPECT_EQ(Var(s, vy).Real(), 0);
    EXPECT_EQ(Var(s, alarm)[5].Real(), 30);
    for (int n : {1, 2, 3, 4}) EXPECT_EQ(Var(s, alarm)[n].Real(), -1) << n;
    ASSERT_EQ(SoldierAlarm(s, 5), "");
    EXPECT_EQ(Var(s, State).Real(), 4);
    EXPECT_EQ(Var(s, Speed).Real(), 1);
    EXPECT_NEAR(Var(s, vy).Real(), -1, 1e-6);  // straight at him
    EXPECT_EQ(Var(s, alarm)[1].Real(), 20);
    EXPECT_EQ(Var(s, alarm)[6].Real(), 200);
    EXPECT_FALSE(Var(s, PlayRunSound).Truthy());
    // The chase given up: blind for 60 steps, standing guard.
    ASSERT_EQ(SoldierAlarm(s, 6), "");
    EXPECT_EQ(Var(s, State).Real(), 2);
    EXPECT_FALSE(Var(s, Sight).Truthy());
    EXPECT_EQ(Var(s, alarm)[7].Real(), 60);
    EXPECT_TRUE(Var(s, PlayRunSound).Truthy());
    ASSERT_EQ(SoldierStep(s), "");
    EXPECT_EQ(Var(s, State).Real(), 2) << "blind";
    ASSERT_EQ(SoldierAlarm(s, 7), "");
    EXPECT_TRUE(Var(s, Sight).Truthy());
  }
}

TEST_F(AdvancedSoldier, TheCapeEndsTheChargeAndHidesTheHero) {
  HeroAt(100, 60);
  CInstance* s = Ready(100, 100);
  Face(s, kUp, 4);
  Var(hero_, Cape) = true;
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, State).Real(), 2);
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, State).Real(), 2) << "not seen while caped";
  Var(hero_, Cape) = false;
}

TEST_F(AdvancedSoldier, StandingItLooksAroundSixTimesThenWalksWhereItsHeadLooks) {
  HeroAt(400, 400);
  CInstance* s = Ready(100, 100);
  Face(s, kUp, 2);
  EXPECT_EQ(Var(s, alarm)[3].Real(), 30);
  const double heads[] = {kRight, kUp, kLeft, kUp, kRight, kUp};
  for (int k = 0; k < 6; ++k) {
    ASSERT_EQ(SoldierAlarm(s, 3), "");
    EXPECT_EQ(Var(s, HeadDir).Real(), heads[k]) << k;
    EXPECT_EQ(Var(s, StandingHeadChecks).Real(), 5 - k);
    EXPECT_EQ(Var(s, State).Real(), k < 5 ? 2 : 3) << k;
  }
  EXPECT_EQ(Var(s, Dir).Real(), kUp);
  EXPECT_EQ(Var(s, Speed).Real(), 0.5);
}

TEST_F(AdvancedSoldier, AChargeIntoAWallSlidesAlongItTowardsTheHeroAndReAimsWhereItEnds) {
  // Facing up into a wall with the hero straight above beyond it: the slide goes right.
  HeroAt(100, 40);
  CInstance* s = Ready(100, 100);
  Face(s, kUp, 4);
  Var(s, vx) = 0;
  Var(s, vy) = -1;
  CInstance* wall = Wall(60, 70, 80, 18);  // its lower edge a few pixels above the soldier
  Room_ApplyActivationChanges(room_.get());
  for (int n = 0; n < 20 && !Var(s, Strafe).Truthy(); ++n) ASSERT_EQ(SoldierStep(s), "");
  ASSERT_TRUE(Var(s, Strafe).Truthy());
  EXPECT_EQ(Var(s, StrafeDir).Real(), kRight);
  EXPECT_EQ(Var(s, vx).Real(), 1);
  EXPECT_EQ(Var(s, vy).Real(), -1) << "pressing against the wall";
  EXPECT_EQ(Var(s, alarm)[1].Real(), 60);
  // Past the wall's end nothing blocks the way up: it aims at the hero again.
  CallScript("instance_destroy", {double(wall->id)});
  Room_ApplyActivationChanges(room_.get());
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_FALSE(Var(s, Strafe).Truthy());
  EXPECT_EQ(Var(s, alarm)[1].Real(), 20);
}

TEST_F(AdvancedSoldier, HeldItDoesNothingAndTheEndOfAnyHitSendsItCharging) {
  HeroAt(40, 100);  // to its left
  CInstance* held = Ready(100, 100);
  Face(held, kUp, 3);
  Var(held, State) = 13;
  Var(held, StunCounter) = 100;
  Var(held, alarm)[2] = 50;
  ASSERT_EQ(SoldierStep(held), "");
  EXPECT_EQ(Var(held, alarm)[2].Real(), 51);
  EXPECT_EQ(Var(held, image_speed).Real(), 0);
  for (const char* ending : {"knockback", "pushback", "stun"}) {
    SCOPED_TRACE(ending);
    CInstance* s = Ready(100, 140);
    Face(s, kUp, 3);
    const std::string e = ending;
    Var(s, State) = e == "knockback" ? 10 : e == "pushback" ? 11 : 13;
    Var(s, KnockBackTime) = 1;
    Var(s, PushbackTime) = 1;
    Var(s, StunCounter) = 1;
    ASSERT_EQ(SoldierStep(s), "");
    EXPECT_EQ(Var(s, State).Real(), 4);
    EXPECT_EQ(Var(s, Dir).Real(), kLeft);
    EXPECT_EQ(Var(s, alarm)[6].Real(), 200);
    EXPECT_EQ(Var(s, InWaterSprW).Real(), 20);
  }
}

TEST_F(AdvancedSoldier, ItsWeaponFollowsItsHandAndGoesWithIt) {
  CInstance* s = Ready(100, 100);
  CInstance* weapon = WeaponOf(s);
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(Var(weapon, SoldierInst).Int(), s->id);
  EXPECT_EQ(Var(weapon, FloorLevel).Real(), 1);
  struct Case {
    int dir, frame;
    double dx, dy;
  } cases[] = {{kUp, 0, 7, -8},    {kUp, 1, 7, -7},     {kUp, 3, 7, -14},   {kDown, 0, -8, -3}, {kDown, 1, -9, -3},
               {kDown, 3, -9, 0},  {kLeft, 3, -7, -4},  {kLeft, 1, -4, -3}, {kRight, 2, 4, -2}, {kRight, 3, 7, -4}};
  for (const Case& c : cases) {
    Var(s, Dir) = c.dir;
    Var(s, image_index) = c.frame + 0.5;
    ASSERT_EQ(SoldierEndStep(s), "");
    EXPECT_EQ(Var(weapon, x).Real(), 100 + c.dx) << c.dir << " " << c.frame;
    EXPECT_EQ(Var(weapon, y).Real(), 100 + c.dy) << c.dir << " " << c.frame;
  }
  // An unknown facing leaves it where it is.
  Var(s, Dir) = 0;
  ASSERT_EQ(SoldierEndStep(s), "");
  EXPECT_EQ(Var(weapon, x).Real(), 107);
  // Gone before its soldier, it is passed over by the hand and by a turn.
  CallScript("instance_destroy", {double(weapon->id)});
  Room_ApplyActivationChanges(room_.get());
  ASSERT_EQ(SoldierEndStep(s), "");
  Var(s, Dir) = kLeft;
  EXPECT_EQ(CallAs(s, "Soldier_UpdateWeaponSprite"), "");
  EXPECT_EQ(SoldierAlarm(s, 4), "");
  // The soldier's Destroy takes its weapon along.
  CInstance* other = Ready(150, 100);
  CInstance* otherWeapon = WeaponOf(other);
  ASSERT_EQ(RunChildEvent(Name(kAdvanced, "Destroy_0").c_str(), other, 1, 0), "");
  EXPECT_FALSE(Alive(otherWeapon));
}

}  // namespace bw::game::soldier_advanced_test
