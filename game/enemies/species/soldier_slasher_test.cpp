// The slasher soldier, in process: its random colours and head, the run at the hero from its
// Create on (cape or not), the shared wall sidestep, the end of a hit, its sword in its hand and
// gone with it.

#include "tests/fixtures/game/enemies/species/soldier_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::soldier_slasher_test {

BW_VAR(Dir);
BW_VAR(HeadIndex);
BW_VAR(ColorIndex);
BW_VAR(Weapon);
BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(Strafe);
BW_VAR(StrafeDir);
BW_VAR(SaveVariables);
BW_VAR(StunCounter);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

class SlasherSoldier : public test::SoldierWorld {
 protected:
  static constexpr int kUp = 1, kDown = 2, kLeft = 3, kRight = 4;
  void HeroAt(double hx, double hy) {
    Var(hero_, x) = hx;
    Var(hero_, y) = hy;
    Var(hero_, FloorLevel) = 1;
  }
};

TEST_F(SlasherSoldier, ItIsMadeRunningAtTheHeroWithARandomLookThatAResetKeeps) {
  HeroAt(40, 100);
  for (int k = 0; k < 12; ++k) {
    CInstance* s = Soldier(kSlasher, 100, 100);
    EXPECT_GE(Var(s, ColorIndex).Real(), 0);
    EXPECT_LE(Var(s, ColorIndex).Real(), 4);
    EXPECT_GE(Var(s, HeadIndex).Real(), 0);
    EXPECT_LE(Var(s, HeadIndex).Real(), 3);
    EXPECT_EQ(Var(s, ColorIndex).Real(), double(Var(s, ColorIndex).Int()));
    EXPECT_EQ(Var(s, Weapon).Real(), 0);
    EXPECT_EQ(Var(s, Size).Real(), 3);
    EXPECT_EQ(Var(s, State).Real(), 4);
    EXPECT_EQ(Var(s, Speed).Real(), 1.1);
    EXPECT_EQ(Var(s, Dir).Real(), kLeft);
    EXPECT_NEAR(Var(s, vx).Real(), -1.1, 1e-6);
    EXPECT_EQ(Var(s, alarm)[1].Real(), 20);
    EXPECT_EQ(WeaponSpriteName(s), "sSoldierWeapon_Sword_Left");
    EXPECT_EQ(CallScript("array_length", {Var(s, SaveVariables).Get()}).Real(), 2);
  }
  // The cape does not stop it.
  CInstance* s = Soldier(kSlasher, 100, 140);
  Var(hero_, Cape) = true;
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, State).Real(), 4);
  Var(hero_, Cape) = false;
}

TEST_F(SlasherSoldier, RunningIntoAWallItSlidesTowardsTheHeroAndReversesInACorner) {
  HeroAt(40, 130);  // left of it and lower
  CInstance* s = Soldier(kSlasher, 100, 100);
  Var(s, vx) = -1.1;
  Var(s, vy) = 0;
  CInstance* wall = Wall(66, 60, 22, 80);  // its right edge a few pixels left of the soldier
  Room_ApplyActivationChanges(room_.get());
  for (int n = 0; n < 20 && !Var(s, Strafe).Truthy(); ++n) ASSERT_EQ(SoldierStep(s), "");
  ASSERT_TRUE(Var(s, Strafe).Truthy());
  EXPECT_EQ(Var(s, StrafeDir).Real(), kDown);
  EXPECT_EQ(Var(s, vy).Real(), 1.1);
  EXPECT_EQ(Var(s, vx).Real(), -1.1) << "pressing against the wall";
  EXPECT_EQ(Var(s, alarm)[1].Real(), 60);
  EXPECT_EQ(Var(s, alarm)[0].Real(), -1);
  // A wall below as well: the slide turns back up.
  CInstance* floor = Wall(60, Var(s, y).Real() + 10, 80, 16);
  Room_ApplyActivationChanges(room_.get());
  for (int n = 0; n < 20 && Var(s, StrafeDir).Real() != kUp; ++n) ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, StrafeDir).Real(), kUp);
  EXPECT_EQ(Var(s, vy).Real(), -1.1);
  // Both walls gone: the wall ahead has ended, it aims at the hero again.
  for (CInstance* w : {wall, floor}) CallScript("instance_destroy", {double(w->id)});
  Room_ApplyActivationChanges(room_.get());
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_FALSE(Var(s, Strafe).Truthy());
  EXPECT_EQ(Var(s, alarm)[1].Real(), 20);
}

TEST_F(SlasherSoldier, TheEndOfAStunTurnsItToTheHeroAndItsSwordStaysInItsHand) {
  HeroAt(100, 40);  // above it
  CInstance* s = Soldier(kSlasher, 100, 100);
  Var(s, State) = 13;
  Var(s, StunCounter) = 1;
  ASSERT_EQ(SoldierStep(s), "");
  EXPECT_EQ(Var(s, State).Real(), 4);
  EXPECT_EQ(Var(s, Dir).Real(), kUp);
  EXPECT_EQ(Var(s, alarm)[1].Real(), 20);
  CInstance* sword = WeaponOf(s);
  struct Case {
    int dir;
    double wx, wy;
  } cases[] = {{kUp, 91, 86}, {kDown, 107, 86}, {kLeft, 100, 89}, {kRight, 100, 89}};
  for (const Case& c : cases) {
    Var(s, x) = 100;
    Var(s, y) = 100;
    Var(s, Dir) = c.dir;
    ASSERT_EQ(SoldierEndStep(s), "");
    EXPECT_EQ(Var(sword, x).Real(), c.wx) << c.dir;
    EXPECT_EQ(Var(sword, y).Real(), c.wy) << c.dir;
  }
  ASSERT_EQ(RunChildEvent(Name(kSlasher, "Destroy_0").c_str(), s, 1, 0), "");
  EXPECT_FALSE(Alive(sword));
}

}  // namespace bw::game::soldier_slasher_test
