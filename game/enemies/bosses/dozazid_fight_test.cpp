// The great worm's fight in process: the chain laid on the head's track, the wait and the crawl,
// hits on the tail (hidden or not, by weapon class), the recoil, recovery and hunt, the speed-up
// and the shared tint, the touch of a body section and of the head, the death sequence with the
// heart crystal at its end, and the pause.

#include "tests/fixtures/game/enemies/bosses/boss_test_world.h"

namespace bw::game::dozazid_fight_test {

using test::EnemyAnswers;
using test::EnemyCallsOf;
using test::LastEnemyCallOf;

BW_VAR(State);
BW_VAR(Energy);
BW_VAR(EnergyMax);
BW_VAR(EnergyIndex);
BW_VAR(LowEnergy);
BW_VAR(SpeedIndex);
BW_VAR(HuntTavin);
BW_VAR(BodyInst);
BW_VAR(PPX);
BW_VAR(ShowHead);
BW_VAR(FinalExplosions);
BW_VAR(KnockBackColorFrame);
BW_VAR(KnockBackColors);
BW_VAR(TavinSwordDamage);
BW_VAR(Hit_Allowed);
BW_VAR(Hit);
BW_VAR(Hit_TavinWeaponClass);
BW_VAR(Hit_TavinWeaponEffect);
BW_VAR(Dir);
BW_VAR(vy);
BW_VAR(y_base);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(object_index);

constexpr int kBodyL = 36, kBodyS = 37, kTail = 38, kHead = 39, kHeartCrystal = 40, kCleared = 47, kExplosion = 132;

class DozazidFight : public test::BossWorld {
 protected:
  CInstance* head_ = nullptr;

  void SetUp() override {
    BossWorld::SetUp();
    Var(hero_, FloorLevel) = 1;
    Var(hero_, x) = kRoomX + 30;  // out of the worm's way
    Var(hero_, y) = kRoomY + 30;
    // The head's own sprites, which its states switch to (its mask comes with them).
    Sprite_PutTestBox(bossSprites_, 79, 32, 32, 16, 16);
    Sprite_PutTestBox(bossSprites_, 80, 32, 32, 16, 16);
  }
  void MakeWorm() {
    head_ = Create(kHead, kRoomX + 128, kRoomY + 80, "ObjsHigher_Upper", BossVars());
    ASSERT_NE(head_, nullptr);
  }
  CInstance* Section(int i) { return Inst(Var(head_, BodyInst)[i].Get()); }
  template <class Done>
  int StepsUntil(Done done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      EXPECT_EQ(GameStep(), "");
      if (done()) return n;
    }
    return -1;
  }
  // A weapon hit of `cls` on the tail, as the framework records one that may land.
  void HitTail(int cls) {
    CInstance* tail = Section(3);
    Var(tail, Hit) = true;
    Var(tail, Hit_TavinWeaponClass) = cls;
    Var(tail, Hit_TavinWeaponEffect) = 0.5;
    Var(tail, Hit_Allowed) = true;
  }
  void Crawling(int steps) {
    ASSERT_EQ(StepsUntil([&] { return Var(head_, State) == 3; }, 300), 200);
    ASSERT_EQ(GameSteps(steps), "");
  }
};

TEST_F(DozazidFight, TheChainWaitsOnTheSpawnPointThenUnrollsBehindTheCrawlingHead) {
  MakeWorm();
  const int objects[] = {kBodyL, kBodyL, kBodyS, kTail};
  for (int i = 0; i < 4; ++i) {
    CInstance* s = Section(i);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->objectIndex, objects[i]);
    EXPECT_EQ(Var(s, depth).Real(), Var(head_, depth).Real() + i + 1);
  }
  EXPECT_EQ(Var(head_, State).Real(), 8);
  ASSERT_EQ(GameStep(), "");
  EXPECT_EQ(Var(head_, Energy).Real(), Var(head_, EnergyMax).Real());
  EXPECT_EQ(Var(head_, EnergyIndex).Real(), 12);
  const double x0 = Var(head_, x).Real(), y0 = Var(head_, y).Real();
  ASSERT_EQ(StepsUntil([&] { return Var(head_, State) == 3; }, 300), 199);
  EXPECT_EQ(Var(head_, x).Real(), x0);
  EXPECT_EQ(Var(head_, y).Real(), y0);
  // Each section leaves the spawn point after its delay behind the head: 16, 29, 40, 48 steps.
  const int delays[] = {16, 29, 40, 48};
  int left[4] = {-1, -1, -1, -1};
  for (int n = 1; n <= 60; ++n) {
    ASSERT_EQ(GameStep(), "");
    EXPECT_TRUE(Var(Section(3), Hit_Allowed).Truthy());
    for (int i = 0; i < 4; ++i)
      if (left[i] < 0 && (Var(Section(i), x).Real() != x0 || Var(Section(i), y).Real() != y0)) left[i] = n;
  }
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(left[i], delays[i] + 1, 1) << "section " << i;
}

TEST_F(DozazidFight, TailHitsCostTheHeadEnergyByWeaponAndStunIt) {
  MakeWorm();
  Crawling(70);
  struct Hit {
    int cls;
    double cost;  // -1: the sword's, from the damage table
  } hits[] = {{0, -1}, {2, 1.5}, {6, 2}, {7, 2}, {9, 2}, {10, 2}, {1, 0}, {3, 0}, {5, 0}};
  for (const Hit& h : hits) {
    SCOPED_TRACE(testing::Message() << "class " << h.cls);
    Var(head_, State) = 3;
    Var(head_, alarm)[2] = -1;
    Var(head_, alarm)[3] = -1;
    const double before = Var(head_, Energy).Real();
    HitTail(h.cls);
    ASSERT_EQ(GameStep(), "");
    const double cost =
        h.cost >= 0 ? h.cost : Glob(TavinSwordDamage)[int(EnemyAnswers().attack)][Var(head_, EnergyIndex).Int()].Real();
    EXPECT_NEAR(before - Var(head_, Energy).Real(), cost, 1e-9);
    EXPECT_EQ(Var(head_, State).Real(), cost > 0 ? 12 : 3);
    if (cost > 0) { EXPECT_EQ(Var(head_, alarm)[2].Real(), 30); }
  }
  // Stunned 30 steps, recovering 32, then hunting the hero for 90.
  Var(head_, State) = 3;
  HitTail(0);
  ASSERT_EQ(GameStep(), "");
  ASSERT_EQ(Var(head_, State).Real(), 12);
  ASSERT_EQ(GameStep(), "");
  EXPECT_FALSE(Var(Section(3), Hit_Allowed).Truthy());
  EXPECT_EQ(StepsUntil([&] { return Var(head_, State) == 0; }, 60), 29);
  EXPECT_EQ(Var(head_, KnockBackColorFrame).Real(), 0);
  EXPECT_EQ(StepsUntil([&] { return Var(head_, State) == 3; }, 60), 31);  // 32 set in the same alarm pass
  EXPECT_TRUE(Var(head_, HuntTavin).Truthy());
  EXPECT_EQ(Var(head_, alarm)[1].Real(), -1);
}

TEST_F(DozazidFight, AHiddenTailTakesNoDamage) {
  MakeWorm();
  ASSERT_EQ(StepsUntil([&] { return Var(head_, State) == 3; }, 300), 200);
  // The chain still lies on the spawn point, the tail under the head.
  const double before = Var(head_, Energy).Real();
  HitTail(0);
  ASSERT_EQ(GameStep(), "");
  EXPECT_EQ(Var(head_, Energy).Real(), before);
  EXPECT_EQ(Var(head_, State).Real(), 3);
}

TEST_F(DozazidFight, NearlyBeatenItTurnsRedAndCrawlsFasterAfterItsRecovery) {
  MakeWorm();
  Crawling(70);
  Var(head_, Energy) = Var(head_, LowEnergy).Real() + 0.5;
  HitTail(0);
  ASSERT_EQ(GameStep(), "");
  ASSERT_LE(Var(head_, Energy).Real(), Var(head_, LowEnergy).Real());
  EXPECT_EQ(Var(head_, SpeedIndex).Real(), 0);
  ASSERT_GT(StepsUntil([&] { return Var(head_, State) == 3; }, 100), 0);
  EXPECT_EQ(Var(head_, SpeedIndex).Real(), 1);

  // The shared tint, read off the head by every part.
  struct Tint {
    int state;
    double energy;
    bool on;
    bool red;
  } tints[] = {{12, 20, true, false}, {19, 0, true, false}, {3, 7, true, true}, {3, 7.01, false, false},
               {0, 3, true, true}};
  for (const Tint& t : tints) {
    Var(head_, State) = t.state;
    Var(head_, Energy) = t.energy;
    Var(head_, KnockBackColorFrame) = 2;
    for (CInstance* part : {head_, Section(0), Section(2)}) {
      ASSERT_EQ(CallAs(part, "Dozazid_PixelRender"), "");
      SCOPED_TRACE(testing::Message() << "state " << t.state << " energy " << t.energy);
      EXPECT_EQ(test::BossRewards().tintOn, t.on);
      if (t.on && t.red) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(test::BossRewards().tint[c].Real(), c == 0 ? 1 : 0);
      }
      if (t.on && !t.red) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(test::BossRewards().tint[c].Real(), Glob(KnockBackColors)[2][c].Real());
      }
    }
  }
}

TEST_F(DozazidFight, BodySectionsHurtByTouchTheHeadThrowsBack) {
  MakeWorm();
  Crawling(70);
  CInstance* body = Section(0);
  struct Touch {
    int headState;
    int hits;
  } touches[] = {{3, 1}, {12, 1}, {19, 0}};
  for (const Touch& t : touches) {
    EnemyAnswers().calls.clear();
    Var(head_, State) = t.headState;
    Var(hero_, x) = Var(body, x).Real() + 4;
    Var(hero_, y) = Var(body, y).Real();
    ASSERT_EQ(CallAs(body, "Dozazid_CheckTavinHit"), "");
    EXPECT_EQ(EnemyCallsOf("TavinHit"), t.hits) << t.headState;
    // Knocked away from the section's centre (straight right here), 2 pixels a step for 12 steps.
    if (t.hits) { EXPECT_NE(LastEnemyCallOf("TavinHit").find("0, 2, 12, 2.75)"), std::string::npos); }
  }
  // Touching the head: thrown back, never hurt by it.
  Var(head_, State) = 3;
  EnemyAnswers().calls.clear();
  Var(hero_, x) = Var(head_, x).Real();
  Var(hero_, y) = Var(head_, y).Real() + 6;
  ASSERT_EQ(GameStep(), "");
  EXPECT_EQ(EnemyCallsOf("TavinThrow"), 1);
  // Pushed away from where the head stands after its move, 3 pixels a step for 14 steps.
  const Value away = CallScript("point_direction", {Var(head_, x).Get(), Var(head_, y).Get(), Var(hero_, x).Get(),
                                                    Var(hero_, y).Get()});
  EXPECT_EQ(LastEnemyCallOf("TavinBounceBack"), "TavinBounceBack(" + test::EnemyArgText(away) + ", 3, 14)");
  EXPECT_EQ(Var(head_, sprite_index).Real(), 79);
  EXPECT_EQ(Var(head_, alarm)[4].Real(), 30);
}

TEST_F(DozazidFight, TheKillingHitBurstsTheChainThenTheHeadAndLeavesTheCrystal) {
  MakeWorm();
  CInstance* cape = Create(kCleared, 10, 10, "Instances");
  Crawling(70);
  Var(head_, Energy) = 0.5;
  HitTail(0);
  ASSERT_EQ(GameStep(), "");
  EXPECT_EQ(Var(head_, State).Real(), 19);
  EXPECT_EQ(Var(head_, Energy).Real(), 0);
  EXPECT_EQ(Count(kTail), 0);
  EXPECT_FALSE(Alive(cape));
  EXPECT_EQ(Var(head_, alarm)[5].Real(), 120);
  // The bursts: the small section at 120 steps, the large ones at 140 and 160, the head's eight
  // from 220 every 10 steps, hidden from the seventh; the crystal at 310.
  std::vector<int> bursts;
  int hiddenAt = -1, crystalAt = -1;
  const int kills = EnemyCallsOf("Curse_CheckTask");
  for (int n = 1; n <= 320 && crystalAt < 0; ++n) {
    const int before = Count(kExplosion);
    ASSERT_EQ(GameStep(), "");
    if (Count(kExplosion) > before) bursts.push_back(n);
    if (hiddenAt < 0 && Alive(head_) && !Var(head_, ShowHead).Truthy()) hiddenAt = n;
    if (Count(kHeartCrystal) > 0) crystalAt = n;
  }
  EXPECT_EQ(bursts, (std::vector<int>{120, 140, 160, 220, 230, 240, 250, 260, 270, 280, 290}));
  EXPECT_EQ(hiddenAt, 280);
  EXPECT_EQ(crystalAt, 309);  // 20 set in the same alarm pass
  EXPECT_FALSE(Alive(head_));
  EXPECT_EQ(EnemyCallsOf("Curse_CheckTask"), kills + 1);
  EXPECT_EQ(Glob(StatsToAdd)[3].Real(), 1);
  EXPECT_NE(Find(kHeartCrystal), nullptr);
}

TEST_F(DozazidFight, WhilePausedTheWormStandsStill) {
  MakeWorm();
  ASSERT_EQ(GameSteps(10), "");
  Glob(Paused) = true;
  ASSERT_EQ(GameStep(), "");
  const double a0 = Var(head_, alarm)[0].Real();
  ASSERT_EQ(GameSteps(300), "");
  EXPECT_EQ(Var(head_, alarm)[0].Real(), a0);
  EXPECT_EQ(Var(head_, State).Real(), 8);
}

}  // namespace bw::game::dozazid_fight_test
