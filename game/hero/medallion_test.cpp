// The medallion's show: what its start clears and holds, the game kept paused and the hero idle,
// the second spiral and the barrage on their steps, the explosions placed from the view's corner,
// and the fire hit on every enemy but the bosses that ends it and lets the hero stand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::medallion_test {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_VAR(State);
BW_VAR(ShakeAmount);
BW_VAR(Explosions);
BW_VAR(Dir);
BW_VAR(Radius);
BW_VAR(X);
BW_VAR(Y);

using test::CalledWith;
using test::FakeCalls;
using test::FakeCallsOf;

constexpr int32_t kPlainEnemy = 100, kBoss = 39;

// Runs the events of the medallion and of its barrage by hand, in the order the alarms would bring
// them, so no test has to wait for the steps in between.
class Medallion : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    hero_ = Make(asset::oTavin, 150, 130);
    // State 12 is neither idle (0) nor standing (1), so both changes made by the medallion can be
    // seen.
    Var(hero_, State) = 12;
    camera_ = Make(asset::oCamera, 0, 0, "System");
    // The barrage measures from the camera's own X and Y. They differ from its instance position
    // 0, 0, so reading the wrong pair would put explosions outside the expected range.
    Var(camera_, X) = 64;
    Var(camera_, Y) = 48;
    Var(camera_, ShakeAmount) = 0;
  }
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    // The handler needs its event type, number and object in the context. Resetting them keeps the
    // following direct calls out of the event.
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  std::vector<CInstance*> All(int32_t object) {
    std::vector<CInstance*> found;
    for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Alive(i)) found.push_back(i);
    return found;
  }
  CInstance* hero_ = nullptr;
  CInstance* camera_ = nullptr;
};

TEST_F(Medallion, StartsTheShowAndHoldsTheGameUntilItGoes) {
  // Create destroys the sword and the rod only if they exist, so both are made first.
  CInstance* sword = Make(asset::oSword, 150, 130);
  CInstance* rod = Make(asset::oRod_Cane, 150, 130);
  CInstance* m = Make(asset::oMedallion, 150, 130, "ObjsHigher_Upper");
  Event(m, "bws_Object_oMedallion_Create_0", 0, 0);
  std::vector<CInstance*> spirals = All(asset::oFireTower_MultiExplosion);
  ASSERT_EQ(spirals.size(), 1u);
  EXPECT_EQ(Var(spirals[0], x).Real(), 150);
  EXPECT_EQ(Var(spirals[0], y).Real(), 130);
  // Create also sets the camera's alarm 0, to 300, from inside a With block. A value of 36 here
  // shows that the medallion's own alarm was left alone.
  EXPECT_EQ(Var(m, alarm)[0].Real(), 36);
  EXPECT_EQ(Var(m, alarm)[1].Real(), 150);
  EXPECT_EQ(Var(camera_, alarm)[0].Real(), 300);
  EXPECT_EQ(Var(camera_, ShakeAmount).Real(), 0.8);
  EXPECT_TRUE(Glob(Paused).Truthy());
  EXPECT_FALSE(Alive(sword));
  EXPECT_FALSE(Alive(rod));
  EXPECT_TRUE(CalledWith("UpdateState(0, undefined)"));
  // The fake UpdateState does not only record the call, it also changes the hero's state, which
  // the Step checks below rely on.
  EXPECT_EQ(Var(hero_, State).Real(), 0);

  // Whatever else happens, the next step pauses again and puts the hero back to idle.
  FakeCalls().clear();
  Glob(Paused) = false;
  Var(hero_, State) = 2;
  Event(m, "bws_Object_oMedallion_Step_0", 3, 0);
  EXPECT_TRUE(Glob(Paused).Truthy());
  EXPECT_TRUE(CalledWith("UpdateState(0, undefined)"));
  FakeCalls().clear();
  // With the game paused and the hero idle already, a step must not send the state again.
  Event(m, "bws_Object_oMedallion_Step_0", 3, 0);
  EXPECT_EQ(FakeCallsOf("UpdateState"), 0);

  Event(m, "bws_Object_oMedallion_Alarm_0", 2, 0);
  spirals = All(asset::oFireTower_MultiExplosion);
  ASSERT_EQ(spirals.size(), 2u);
  // The second spiral is told apart by its place in the list. Its direction and radius are written
  // after it has been created.
  EXPECT_EQ(Var(spirals[1], Dir).Real(), 1);
  EXPECT_EQ(Var(spirals[1], Radius).Real(), 16);
  Event(m, "bws_Object_oMedallion_Alarm_1", 2, 1);
  EXPECT_EQ(All(asset::oMultiExplosion_Large).size(), 1u);

  // Only the event is run here. It undoes what Create and Step hold: the pause is lifted and the
  // hero gets state 1.
  Event(m, "bws_Object_oMedallion_Destroy_0", 1, 0);
  EXPECT_FALSE(Glob(Paused).Truthy());
  EXPECT_TRUE(CalledWith("UpdateState(1, undefined)"));
  EXPECT_EQ(Var(hero_, State).Real(), 1);
}

TEST_F(Medallion, TheBarrageBurstsTwentyTimesFromTheViewThenHitsEveryEnemyButTheBosses) {
  CInstance* m = Make(asset::oMedallion, 150, 130, "ObjsHigher_Upper");
  CInstance* enemy = Make(kPlainEnemy, 40, 50);
  CInstance* boss = Make(kBoss, 90, 70);
  CInstance* b = Make(asset::oMultiExplosion_Large, 150, 130, "ObjsHighest");
  Event(b, "bws_Object_oMultiExplosion_Large_Create_0", 0, 0);
  EXPECT_EQ(Var(b, Explosions).Real(), 20);
  EXPECT_EQ(Var(b, alarm)[0].Real(), 1);
  // Each alarm makes one explosion and takes one off the 20. The alarms add up to 1 + 19 × 8 = 153
  // steps for the whole barrage.
  for (int n = 1; n <= 20; ++n) {
    ASSERT_TRUE(Alive(b)) << n;
    // Checked before each burst, so a hit dealt by any of the first 19 would fail in the following
    // round.
    EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 0) << n;
    Event(b, "bws_Object_oMultiExplosion_Large_Alarm_0", 2, 0);
    EXPECT_EQ(All(asset::oExplosion_Large).size(), size_t(n));
    // The twentieth burst brings the count to 0 and goes on to the hits without setting the alarm
    // again.
    if (n < 20) {
      EXPECT_EQ(Var(b, alarm)[0].Real(), 8);
    }
  }
  // 32 to 224 right of and 16 to 208 below the view's corner.
  for (CInstance* e : All(asset::oExplosion_Large)) {
    // The positions are random, so only the limits are checked. irandom(192) gives 0 to 192
    // inclusive, which makes x 96 to 288 and y 64 to 256 with the camera at 64, 48.
    EXPECT_GE(Var(e, x).Real(), 64 + 32);
    EXPECT_LE(Var(e, x).Real(), 64 + 224);
    EXPECT_GE(Var(e, y).Real(), 48 + 16);
    EXPECT_LE(Var(e, y).Real(), 48 + 208);
  }
  EXPECT_TRUE(CalledWith("Enemy_TavinWeaponHit(6, 0, " + std::to_string(enemy->id) + ", 40, 50, 0)"));
  EXPECT_FALSE(CalledWith("Enemy_TavinWeaponHit(6, 0, " + std::to_string(boss->id) + ", 90, 70, 0)"));
  // One hit in total: the boss is passed over and the plain enemy is not hit twice.
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 1);
  // The last burst destroys the medallion first and then the barrage itself.
  EXPECT_FALSE(Alive(m));
  EXPECT_FALSE(Alive(b));
}

}  // namespace bw::game::medallion_test
