// The enemy framework in process: state entries and the frozen gate, the weapon-effect choice
// written into the hit record and resolved by the enemy's next step, damage by weapon and attack
// points, the reactions, death with its drop and burst, energy and the kind predicates, the stop
// watch rule and the boss placement.

#include "tests/fixtures/game/enemies/enemy_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::enemy_framework_test {

using test::EnemyAnswers;
using test::EnemyCallsOf;
using test::LastEnemyCallOf;
using test::RecordEnemyCall;

BW_VAR(State);
BW_VAR(Energy);
BW_VAR(EnergyMax);
BW_VAR(EnergyIndex);
BW_VAR(EnemyData);
BW_VAR(TavinWeaponEffects);
BW_VAR(Hit);
BW_VAR(Hit_Allowed);
BW_VAR(Hit_AllowedTimer);
BW_VAR(Hit_TavinWeaponEffect);
BW_VAR(Hit_TavinWeaponClass);
BW_VAR(Hit_DirX);
BW_VAR(Hit_DirY);
BW_VAR(KnockBackTime);
BW_VAR(KnockBackEnabled);
BW_VAR(Hit_Stun);
BW_VAR(StopWatch);
BW_VAR(StunCounter);
BW_VAR(StunTime);
BW_VAR(UnStunWhenHit);
BW_VAR(OnFireCounter);
BW_VAR(OnFireInst);
BW_VAR(PushbackTime);
BW_VAR(PushbackTimeLen);
BW_VAR(PushbackV);
BW_VAR(ShockCounter);
BW_VAR(Type);
BW_VAR(Dir);
BW_VAR(W);
BW_VAR(Size);
BW_VAR(ItemHolding);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Stoned);
BW_VAR(SpawnItem);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(TemplateClass);
BW_VAR(DungeonTemplate);
BW_VAR(Section_ID);
BW_VAR(IsBossLevel);
BW_VAR(RoomIndex_Boss);
BW_VAR(Index);
BW_VAR(StatsToAdd);
BW_VAR(LastZidov_Inst);
BW_VAR(y_base);
BW_VAR(EnemyHitsToKill);
BW_VAR(TavinSwordDamage);
BW_VAR(CanShock);
BW_VAR(StunDone);
BW_VAR(PushbackDone);
BW_VAR(ShockDone);
BW_VAR(KnockBackDone);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(CollidedWallList);
BW_VAR(GravityStatus);
BW_VAR(Gravity);
BW_VAR(z);
BW_VAR(vz);
BW_VAR(JumpLanded);
BW_VAR(Destroyed);
BW_VAR(ContainInRoom);
BW_VAR(ContainInRoomBounce);
BW_VAR(FrozenSparkleCounter);
BW_VAR(GuruBarInst);
BW_VAR(DestroyGurus);
BW_VAR(StunnedShakeIniX);
BW_VAR(StunnedShakeDir);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(depth);

ENEMY_FAKE(ItemExplosion) { RecordEnemyCall("ItemExplosion", *this); }
ENEMY_FAKE(Curse_CheckTask) { RecordEnemyCall("Curse_CheckTask", *this); }
ENEMY_FAKE(ShockTavin) { RecordEnemyCall("ShockTavin", *this); }
ENEMY_FAKE(audio_play_sound_stopall) { RecordEnemyCall("audio_play_sound_stopall", *this); }
ENEMY_FAKE(ATTACK) { Return(EnemyAnswers().attack); }
ENEMY_FAKE(Probs_RandomItemClass_Pot) { Return(EnemyAnswers().potItem); }
ENEMY_FAKE(Curse_Check) { Return(Arg(0) == 12 && EnemyAnswers().curse12); }
ENEMY_FAKE(Prob) { Return(EnemyAnswers().prob); }
ENEMY_FAKE(Item_Allowed) { Return(true); }
ENEMY_FAKE(SwordLevel) { Return(Arg(0) <= 2); }  // the hero's sword is at level 2

class EnemyFramework : public test::EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    // One room of template class 0 in section 0.
    Value room = Struct();
    Field(room, TemplateClass) = 0;
    Field(room, Section_ID) = 0;
    Value tmpl = Struct();
    Field(tmpl, Rooms) = Array({room});
    Value level = Struct();
    Field(level, Rooms) = Array({room});
    Field(level, DungeonTemplate) = tmpl;
    Glob(Level) = level;
  }
  // The walker's weapon column `cls` holds `effect`.
  static void SetEffect(int object, int cls, const Value& effect) {
    const Value effects = Field(Glob(EnemyData)[object].Get(), TavinWeaponEffects).Get();
    Value copy = effects;
    copy.Set(cls, effect);
    Field(Glob(EnemyData)[object].Get(), TavinWeaponEffects) = copy;
  }
  static std::string WeaponHit(CInstance* e, int cls, double direction = 0, int index = 0) {
    return CallAs(e, "Enemy_TavinWeaponHit", {cls, index, e->id, Var(e, x).Get(), Var(e, y).Get(), direction});
  }
  static bool HitResult(CInstance* e, int cls) {
    return CallScriptAs(e, "Enemy_TavinWeaponHit", {cls, 0, e->id, 0, 0, 0}).Truthy();
  }
};

TEST_F(EnemyFramework, CreateGivesEnergyFromTheTableAndTheLayerByFloor) {
  CInstance* e = Enemy(kWalker, 50, 60);
  const double index = Field(Glob(EnemyData)[kWalker].Get(), EnergyIndex).Real();
  EXPECT_EQ(Var(e, EnergyIndex).Real(), index);
  EXPECT_EQ(Var(e, Energy).Real(), Glob(EnemyHitsToKill)[0][int(index)].Real());
  EXPECT_EQ(Var(e, State).Real(), 0);
  EXPECT_EQ(Var(e, y_base).Real(), 60);
  // A kind without a record keeps one point of energy.
  CInstance* g = Enemy(kGuru, 10, 10);
  Glob(EnemyData)[kGuru] = 0;
  EXPECT_EQ(RunEvent("bws_Object_oEnemy_Create_0", g), "");
  EXPECT_EQ(Var(g, Energy).Real(), 1);
  EXPECT_EQ(Var(g, EnergyMax).Real(), 1);
}

TEST_F(EnemyFramework, EnergyFollowsTheToughEnemiesCurse) {
  CInstance* e = Enemy(kWalker, 50, 60);
  struct Case {
    bool curse;
    double asked, index;
  } cases[] = {{false, 4, 4}, {true, 4, 5}, {true, 12, 13}, {true, 13, 13}, {true, 14, 14}, {false, 3.9, 3.9}};
  for (const Case& c : cases) {
    EnemyAnswers().curse12 = c.curse;
    ASSERT_EQ(CallAs(e, "Enemy_SetEnergy", {c.asked}), "");
    EXPECT_EQ(Var(e, EnergyIndex).Real(), c.index) << c.asked;
    EXPECT_EQ(Var(e, Energy).Real(), Glob(EnemyHitsToKill)[0][int(c.index)].Real()) << c.asked;
  }
}

TEST_F(EnemyFramework, StatusEntriesAndTheFrozenGate) {
  CInstance* e = Enemy(kWalker, 50, 60);
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {13}), "");
  EXPECT_EQ(Var(e, StunCounter).Real(), Var(e, StunTime).Real());
  EXPECT_TRUE(Var(e, UnStunWhenHit).Truthy());

  Var(e, vx) = 2;
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {15}), "");
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_TRUE(Var(e, StopWatch).Truthy());
  EXPECT_EQ(Count(252), 1);
  // While frozen only knock-back, death, fire and 12 or 19 get through.
  struct Case {
    int asked, stays;
  } cases[] = {{3, 15}, {15, 15}, {13, 15}, {12, 12}};
  for (const Case& c : cases) {
    Var(e, State) = 15;
    ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {c.asked}), "");
    EXPECT_EQ(Var(e, State).Real(), c.stays) << c.asked;
  }
  EXPECT_EQ(Count(252), 1);  // no second puff
  // A second enemy freezing while the large puff is still there gets the small one.
  CInstance* f = Enemy(kWalker, 90, 60);
  ASSERT_EQ(CallAs(f, "Enemy_UpdateState", {15}), "");
  EXPECT_EQ(Count(251), 1);

  Var(e, State) = 15;
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {16}), "");
  EXPECT_EQ(Var(e, State).Real(), 16);
  EXPECT_TRUE(Var(e, StopWatch).Truthy());
  EXPECT_EQ(Count(137), 1);
  // The guru gets no burning set-up.
  CInstance* g = Enemy(kGuru, 20, 20);
  Var(g, vx) = 1;
  ASSERT_EQ(CallAs(g, "Enemy_UpdateState", {16}), "");
  EXPECT_EQ(Var(g, State).Real(), 16);
  EXPECT_EQ(Var(g, vx).Real(), 1);
  EXPECT_EQ(Count(137), 1);
}

TEST_F(EnemyFramework, DyingDropsThenBurstsByCause) {
  struct Case {
    int cause, object;
    double size;
    int explosions;
  } cases[] = {{0, kWalker, 2, 1}, {7, kWalker, 2, 1}, {4, kWalker, 3, 2}, {5, kWalker, 0, 2}, {5, 77, 0, 2}};
  for (const Case& c : cases) {
    EnemyAnswers().calls.clear();
    CInstance* e = Enemy(c.object, 50, 60);
    Var(e, Size) = c.size;
    Var(e, ItemHolding) = 40;
    Var(e, FloorLevel) = 2;
    ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {18, c.cause}), "");
    EXPECT_FALSE(Alive(e)) << c.cause;
    EXPECT_EQ(EnemyCallsOf("ItemExplosion"), c.explosions) << c.cause;
    // The ordinary drop comes first, from the flying enemy's upper floor.
    ASSERT_FALSE(EnemyAnswers().calls.empty());
    const std::string first = [] {
      for (const std::string& s : EnemyAnswers().calls)
        if (s.rfind("ItemExplosion(", 0) == 0) return s;
      return std::string();
    }();
    EXPECT_EQ(first.substr(0, 22), "ItemExplosion(50, 60, ") << first;
    EXPECT_NE(first.find(", 40, 4)"), std::string::npos) << first;
    if (c.cause == 5) {
      const std::string burst = LastEnemyCallOf("ItemExplosion");
      int value = 0;
      std::sscanf(burst.c_str(), "ItemExplosion(50, 60, 1, 15, %d", &value);
      if (c.object == 77) EXPECT_TRUE(value >= 3 && value <= 10) << burst;
      else EXPECT_TRUE(value >= 1 && value <= 5) << burst;
    }
  }
  EXPECT_EQ(Glob(StatsToAdd)[3].Real(), 5);
}

TEST_F(EnemyFramework, WeaponHitChoosesTheEffectAndWritesTheRecord) {
  CInstance* e = Enemy(kWalker, 50, 60);
  SetEffect(kWalker, 0, -10);
  SetEffect(kWalker, 2, Array({1.5, -1}));
  SetEffect(kWalker, 7, -7);
  SetEffect(kWalker, 9, Array({-2, 0}));
  struct Case {
    double state;
    int cls;
    double heroState;
    bool recorded;
    double effect;
  } cases[] = {
      {3, 0, 0, true, -10}, {15, 7, 0, false, 0}, {15, 0, 0, true, 100}, {15, 10, 0, true, -9},
      {13, 2, 0, true, 1.5}, {17, 9, 0, false, 0}, {17, 2, 0, true, 1.5}, {15, 0, 21, true, 100},
      {3, 2, 0, true, 1.5},  // a pair for a kind without its own rule takes the first element
  };
  for (const Case& c : cases) {
    Var(e, State) = c.state;
    Var(e, Hit) = false;
    Var(hero_, State) = c.heroState;
    EXPECT_EQ(HitResult(e, c.cls), c.recorded) << c.state << "/" << c.cls;
    EXPECT_EQ(Var(e, Hit).Truthy(), c.recorded) << c.state << "/" << c.cls;
    if (c.recorded) { EXPECT_EQ(Var(e, Hit_TavinWeaponEffect).Real(), c.effect) << c.state << "/" << c.cls; }
  }
  EXPECT_EQ(Var(e, Energy).Real(), 1);  // the star rule
  Var(hero_, State) = 0;
  Var(e, State) = 3;
  ASSERT_EQ(WeaponHit(e, 0, 90), "");
  EXPECT_NEAR(Var(e, Hit_DirX).Real(), 0, 1e-6);
  EXPECT_NEAR(Var(e, Hit_DirY).Real(), -1, 1e-6);
  // A kind without a record is not hit.
  CInstance* boss = Enemy(kBoss, 10, 10);
  Glob(EnemyData)[kBoss] = 0;
  EXPECT_FALSE(HitResult(boss, 0));
}

TEST_F(EnemyFramework, PairRulesByKind) {
  CInstance* s = Enemy(kShocker, 50, 60);
  CInstance* g = Enemy(kGuru, 90, 60);
  CInstance* f = Enemy(91, 120, 60);
  for (int obj : {kShocker, kGuru, 91})
    for (int cls = 0; cls <= 10; ++cls) SetEffect(obj, cls, Array({1, -5}));
  struct Case {
    CInstance* e;
    double type, dir;
    bool canShock;
    int cls;
    bool recorded;
    double effect;
  } cases[] = {
      {s, 0, 2, true, 0, true, -5},  {s, 0, 2, false, 0, true, 1}, {g, 0, 2, false, 7, true, 1},
      {g, 0, 2, false, 6, true, -5}, {g, 1, 2, false, 6, true, 1}, {g, 2, 2, false, 6, false, 0},
      {f, 0, 1, false, 0, true, -5},  // the hero faces down: facing up, it faces him
      {f, 0, 2, false, 0, true, 1},
  };
  for (const Case& c : cases) {
    Var(c.e, Type) = c.type;
    Var(c.e, Dir) = c.dir;
    Var(c.e, test::EnemyWorld::State) = 3;
    Var(c.e, CanShock) = c.canShock;
    EXPECT_EQ(HitResult(c.e, c.cls), c.recorded) << c.e->objectIndex << "/" << c.cls;
    if (c.recorded) { EXPECT_EQ(Var(c.e, Hit_TavinWeaponEffect).Real(), c.effect) << c.e->objectIndex << "/" << c.cls; }
  }
  EXPECT_EQ(Count(338), 1);  // the spark of the one hit on the front
}

TEST_F(EnemyFramework, ResolutionDamageByWeaponAndAttack) {
  struct Case {
    int cls;
    double effect, attack, heroState, loss;
  } cases[] = {
      {2, 1.5, 5, 0, 3.5}, {2, 1.5, 4, 0, 2.5}, {5, 100, 2, 0, 4}, {3, 2, 0, 0, 2}, {3, 2, 3, 0, 2.5},
  };
  for (const Case& c : cases) {
    CInstance* e = Enemy(kWalker, 50, 60);
    Var(e, Energy) = 50;
    Var(e, Hit) = true;
    Var(e, Hit_TavinWeaponClass) = c.cls;
    Var(e, Hit_TavinWeaponEffect) = c.effect;
    EnemyAnswers().attack = c.attack;
    Var(hero_, State) = c.heroState;
    ASSERT_EQ(CallAs(e, "Enemy_CheckHit"), "");
    EXPECT_NEAR(50 - Var(e, Energy).Real(), c.loss, 1e-9) << c.cls << "/" << c.effect << "/" << c.attack;
    EXPECT_EQ(Var(e, State).Real(), 10);
    EXPECT_FALSE(Var(e, Hit).Truthy());
  }
  // The sword reads the damage table, doubled in a spin, one and a half times on a boss.
  struct Sword {
    int object, cls;
    double attack, heroState, factor;
    int row;
  } swords[] = {{kWalker, 0, 3, 0, 1, 3}, {kWalker, 0, 3, 13, 2, 3}, {kBoss, 0, 3, 13, 1.5, 3},
                {kWalker, 8, 2, 0, 1, 1}, {kWalker, 8, 5, 0, 1, 3}};
  for (const Sword& c : swords) {
    CInstance* e = Enemy(c.object, 50, 60);
    Var(e, Energy) = 50;
    Var(e, Hit) = true;
    Var(e, Hit_TavinWeaponClass) = c.cls;
    Var(e, Hit_TavinWeaponEffect) = -10;
    EnemyAnswers().attack = c.attack;
    Var(hero_, State) = c.heroState;
    ASSERT_EQ(CallAs(e, "Enemy_CheckHit"), "");
    const double table = Glob(TavinSwordDamage)[c.row][Var(e, EnergyIndex).Int()].Real();
    EXPECT_NEAR(50 - Var(e, Energy).Real(), table * c.factor, 1e-9) << c.object << "/" << c.cls;
  }
}

TEST_F(EnemyFramework, ResolutionDropsBlockedHitsAndProtects) {
  CInstance* e = Enemy(kWalker, 50, 60);
  struct Case {
    double effect;
    bool allowedAfter;
    double timer;
    double state;
  } cases[] = {{0.5, false, 30, 0}, {0, true, 0, 0}, {-1, false, 20, 0}, {-7, true, 0, 15}};
  for (const Case& c : cases) {
    Var(e, State) = 0;
    Var(e, Hit_Allowed) = true;
    Var(e, Hit_AllowedTimer) = 0;
    Var(e, Hit) = true;
    Var(e, Hit_TavinWeaponClass) = 3;
    Var(e, Hit_TavinWeaponEffect) = c.effect;
    ASSERT_EQ(CallAs(e, "Enemy_CheckHit"), "");
    EXPECT_EQ(Var(e, Hit_Allowed).Truthy(), c.allowedAfter) << c.effect;
    EXPECT_EQ(Var(e, Hit_AllowedTimer).Real(), c.timer) << c.effect;
    EXPECT_EQ(Var(e, State).Real(), c.state) << c.effect;
  }
  EXPECT_EQ(Count(338), 1);  // the deflection's spark
  // During a knock-back a sword hit is dropped and an arrow lands.
  Var(e, State) = 10;
  Var(e, Energy) = 5;
  Var(e, Hit_Allowed) = false;
  Var(e, Hit) = true;
  Var(e, Hit_TavinWeaponClass) = 0;
  Var(e, Hit_TavinWeaponEffect) = -10;
  ASSERT_EQ(CallAs(e, "Enemy_CheckHit"), "");
  EXPECT_FALSE(Var(e, Hit).Truthy());
  EXPECT_EQ(Var(e, Energy).Real(), 5);
  Var(e, Hit) = true;
  Var(e, Hit_TavinWeaponClass) = 2;
  Var(e, Hit_TavinWeaponEffect) = 1;
  EnemyAnswers().attack = 0;
  ASSERT_EQ(CallAs(e, "Enemy_CheckHit"), "");
  EXPECT_EQ(Var(e, Energy).Real(), 4);
}

TEST_F(EnemyFramework, EnemyAttackOnTheHero) {
  struct Case {
    double attack, defence;
    bool curse;
    double damage;
  } cases[] = {{2, 4, false, 1}, {1, 8, false, 0.125}, {1, 0, true, 1.5}, {0, 0, true, 0}};
  for (const Case& c : cases) {
    Var(hero_, DefensePoints) = c.defence;
    EnemyAnswers().curse12 = c.curse;
    EXPECT_DOUBLE_EQ(CallScript("Enemy_Attack", {c.attack}).Real(), c.damage) << c.attack;
  }
}

// The kinds the balance table leaves without a record (the cannon, the Delavant, the slasher
// soldier and the foot soldier) have none: a sword blow is not taken and leaves each one's energy
// as it was. (They stand here as plain children of the enemy parent: the hit is the parent's and
// the record's, not the species'.)
class UnrecordedKinds : public EnemyFramework {
 protected:
  std::vector<SpeciesObject> SpeciesObjects() const override {
    return {{71, "oTurret", 130, kBox}, {79, "oBurrower", 130, kBox}, {121, "oRunner", 130, kBox},
            {102, "oGuard", 130, kBox}};
  }
};

TEST_F(UnrecordedKinds, HaveNoRecordAndTakeNoSwordBlow) {
  EnemyAnswers().attack = 2;
  for (const int object : {71, 79, 102, 121}) {
    SCOPED_TRACE(object);
    EXPECT_FALSE(CallScript("is_struct", {Glob(EnemyData)[object]}).Truthy());
    CInstance* e = Enemy(object, 100, 80);
    const double before = Var(e, Energy).Real(), state = Var(e, State).Real();
    EXPECT_FALSE(HitResult(e, 0));
    ASSERT_EQ(Step(e), "");
    EXPECT_EQ(Var(e, Energy).Real(), before);
    EXPECT_EQ(Var(e, State).Real(), state);
    CallScript("instance_destroy", {e->id});
  }
}

TEST_F(EnemyFramework, SwordHitsKillAfterTheTableSNumberOfHits) {
  // Recorded by the weapon, resolved by the enemy's next step, the knock-back run out between hits.
  CInstance* e = Enemy(kWalker, 100, 80);
  SetEffect(kWalker, 0, -10);
  EnemyAnswers().attack = 2;
  const int hits = Glob(EnemyHitsToKill)[2][Var(e, EnergyIndex).Int()].Int();
  Var(e, ItemHolding) = 40;
  for (int h = 1; h <= hits; ++h) {
    ASSERT_EQ(WeaponHit(e, 0, 0), "");
    ASSERT_EQ(Step(e), "");
    EXPECT_EQ(Var(e, State).Real(), 10) << h;
    EXPECT_GT(Var(e, vx).Real(), 0) << h;  // knocked away from the hit, to the right
    for (int s = 0; s < 20 && h < hits; ++s) ASSERT_EQ(Step(e), "");
  }
  EXPECT_LE(Var(e, Energy).Real(), 0.05);
  // Lethal: the death sound at 15 steps left, still at 10, the effect at 0, the body gone at -8
  // (the step that resolved the hit counted the first).
  for (int s = 0; s < 18; ++s) ASSERT_EQ(Step(e), "");
  EXPECT_EQ(EnemyCallsOf("audio_play_sound_stopall"), 1);
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_EQ(Count(80), 0);
  ASSERT_EQ(Step(e), "");
  EXPECT_EQ(Count(80), 1);
  for (int s = 0; s < 7; ++s) ASSERT_EQ(Step(e), "");
  EXPECT_TRUE(Alive(e));
  ASSERT_EQ(Step(e), "");
  EXPECT_FALSE(Alive(e));
  // The effect drops the item when its animation reaches its fifth frame, once.
  const Value fx = CallScript("instance_find", {80, 0});
  CInstance* effect = Base_InstanceIdMapFind(fx.Int());
  ASSERT_NE(effect, nullptr);
  Var(effect, RoomIndex) = 0;  // as the effect parent's Create gives it
  EXPECT_EQ(Var(effect, SpawnItem).Real(), 40);
  EnemyAnswers().calls.clear();
  for (double frame : {3.0, 4.0, 4.5, 0.0, 4.0}) {
    Var(effect, image_index) = frame;
    ASSERT_EQ(RunEvent("bws_Object_oEnemy_Destroy_Step_0", effect), "");
  }
  EXPECT_EQ(EnemyCallsOf("ItemExplosion"), 1);
}

TEST_F(EnemyFramework, StatusTimersRaiseTheirOneStepFlags) {
  // Each timed state, entered as the hit handling enters it, ends after its length.
  struct Case {
    const char* what;
    int steps;
  } cases[] = {{"stun", 240}, {"push", 12}, {"shock", 90}, {"knock", 20}};
  for (const Case& c : cases) {
    CInstance* e = Enemy(std::string(c.what) == "shock" ? kShocker : kWalker, 100, 80);
    VariableName* flag = nullptr;
    if (std::string(c.what) == "stun") {
      ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {13}), "");
      flag = &StunDone;
    } else if (std::string(c.what) == "push") {
      ASSERT_EQ(CallAs(e, "Enemy_Hit_PushBack", {3}), "");
      flag = &PushbackDone;
    } else if (std::string(c.what) == "shock") {
      ASSERT_EQ(CallAs(e, "Enemy_Hit_ShockTavin"), "");
      EXPECT_EQ(EnemyCallsOf("ShockTavin"), 1);
      flag = &ShockDone;
    } else {
      Var(e, Energy) = 5;
      ASSERT_EQ(CallAs(e, "Enemy_Hit_KnockBack", {false, 1}), "");
      flag = &KnockBackDone;
    }
    for (int s = 1; s < c.steps; ++s) {
      ASSERT_EQ(Step(e), "");
      ASSERT_FALSE(Var(e, *flag).Truthy()) << c.what << " " << s;
    }
    ASSERT_EQ(Step(e), "");
    EXPECT_TRUE(Var(e, *flag).Truthy()) << c.what;
    // Only a push-back that is not left raises its flag again.
    ASSERT_EQ(Step(e), "");
    if (flag != &PushbackDone) { EXPECT_FALSE(Var(e, *flag).Truthy()) << c.what; }
  }
  // A second push-back by another weapon keeps the bomb's length of 15, at speed 3.
  CInstance* e = Enemy(kWalker, 100, 80);
  ASSERT_EQ(CallAs(e, "Enemy_Hit_PushBack", {5}), "");
  EXPECT_EQ(Var(e, PushbackTime).Real(), 12);
  EXPECT_EQ(Var(e, PushbackV).Real(), 4);
  ASSERT_EQ(CallAs(e, "Enemy_Hit_PushBack", {3}), "");
  EXPECT_EQ(Var(e, PushbackTime).Real(), 15);
  EXPECT_EQ(Var(e, PushbackV).Real(), 3);
  // Burning out removes the enemy with its item dropped, without a death effect.
  CInstance* b = Enemy(kWalker, 100, 80);
  Var(b, ItemHolding) = 17;
  ASSERT_EQ(CallAs(b, "Enemy_UpdateState", {16}), "");
  EnemyAnswers().calls.clear();
  for (int s = 0; s < 79; ++s) ASSERT_EQ(Step(b), "");
  EXPECT_TRUE(Alive(b));
  ASSERT_EQ(Step(b), "");
  EXPECT_FALSE(Alive(b));
  EXPECT_EQ(EnemyCallsOf("ItemExplosion"), 1);
  EXPECT_EQ(Count(80), 0);
}

TEST_F(EnemyFramework, KnockBackEndsInTheFollowUpState) {
  struct Case {
    bool stopWatch, stoned, stun;
    double state;
  } cases[] = {{true, false, false, 15}, {false, true, false, 17}, {false, false, true, 13}, {false, false, false, 10}};
  for (const Case& c : cases) {
    CInstance* e = Enemy(kWalker, 100, 80);
    Var(e, Energy) = 5;
    ASSERT_EQ(CallAs(e, "Enemy_Hit_KnockBack", {c.stun, 0}), "");
    Var(e, StopWatch) = c.stopWatch;
    Var(e, Stoned) = c.stoned;
    for (int s = 0; s < 20; ++s) ASSERT_EQ(Step(e), "");
    EXPECT_EQ(Var(e, State).Real(), c.state);
  }
}

TEST_F(EnemyFramework, AFrozenEnemyShattersIntoPiecesByItsSize) {
  struct Case {
    int object;
    double dir, w;
    int minPieces, maxPieces, puffs;
  } cases[] = {{kWalker, 2, 0, 10, 10, 1}, {kGuru, 2, 0, 0, 0, 0}, {kRoller, 2, 40, 9, 15, 3}, {kRoller, 2, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    CallScript("instance_destroy", {152});
    CallScript("instance_destroy", {251});
    Room_ApplyActivationChanges(room_.get());
    CInstance* e = Enemy(c.object, 100, 80);
    Var(e, Dir) = c.dir;
    Var(e, W) = c.w;
    Var(e, ItemHolding) = 26;
    Var(e, State) = 15;
    EnemyAnswers().calls.clear();
    ASSERT_EQ(CallAs(e, "Enemy_Hit_KnockBack", {false, 1}), "");
    EXPECT_FALSE(Alive(e)) << c.object;
    EXPECT_GE(Count(152), c.minPieces) << c.object;
    EXPECT_LE(Count(152), c.maxPieces) << c.object;
    EXPECT_EQ(Count(251), c.puffs) << c.object;
    EXPECT_EQ(LastEnemyCallOf("audio_play_sound_stopall").empty(), false);
    EXPECT_EQ(EnemyCallsOf("ItemExplosion"), 1) << c.object;
  }
}

TEST_F(EnemyFramework, WallsStopOrBounceTheMove) {
  Wall(120, 70, 16, 32);
  struct Case {
    bool bounce;
    double state, vxAfter;
  } cases[] = {{false, 0, 0}, {true, 0, -2}, {true, 10, 0}};
  for (const Case& c : cases) {
    CInstance* e = Enemy(kWalker, 100, 80);
        Var(e, WallCollide_Bounce) = c.bounce;
    Var(e, State) = c.state;
    Var(e, KnockBackTime) = 100;
    Var(e, vx) = 2;
    bool met = false;
    for (int s = 0; s < 20 && !met; ++s) {
      ASSERT_EQ(Step(e), "");
      met = Var(e, WallCollide_X).Truthy();
    }
    EXPECT_TRUE(met) << c.bounce << "/" << c.state;
    EXPECT_EQ(Var(e, vx).Real(), c.vxAfter) << c.bounce << "/" << c.state;
    EXPECT_LT(Var(e, x).Real(), 113);  // up to contact, never into the wall
    CallScript("instance_destroy", {e->id});
    Room_ApplyActivationChanges(room_.get());
  }
}

// An enemy with no horizontal speed meets on the vertical axis what it meets where it stands,
// plus what its vertical speed carries it into.
TEST_F(EnemyFramework, AStandingEnemyMeetsTheWallsOnBothAxes) {
  struct Case {
    bool onWall, wallBelow;
    double vy;
    int met;  // walls in the list after the vertical axis
  } cases[] = {{false, false, 0, 0}, {true, false, 0, 1}, {true, true, 0, 1}, {true, true, 2, 2}};
  for (const Case& c : cases) {
    CInstance* e = Enemy(kWalker, 100, 80);
    const double left = Var(e, bbox_left).Real(), top = Var(e, bbox_top).Real();
    const double bottom = Var(e, bbox_bottom).Real(), width = Var(e, bbox_right).Real() - left;
    std::vector<CInstance*> walls;
    if (c.onWall) walls.push_back(Wall(left, top, 8, 8));
    if (c.wallBelow) walls.push_back(Wall(left, bottom + 1, width, 8));  // one step of 2 pixels away
    Var(e, vx) = 0;
    Var(e, vy) = c.vy;
    ASSERT_EQ(Step(e), "");
    const std::string label = std::to_string(c.onWall) + std::to_string(c.wallBelow) + "/" + std::to_string(c.vy);
    EXPECT_EQ(Var(e, WallCollide_X).Truthy(), c.onWall) << label;
    EXPECT_EQ(Var(e, WallCollide_Y).Truthy(), c.met > 0) << label;
    EXPECT_EQ(CallScript("ds_list_size", {Var(e, CollidedWallList).Get()}).Int(), c.met) << label;
    EXPECT_EQ(Var(e, x).Real(), 100) << label;
    if (c.vy == 0) EXPECT_EQ(Var(e, y_base).Real(), 80) << label;
    else EXPECT_LT(Var(e, y_base).Real(), 80 + c.vy) << label;  // up to contact with the wall below
    walls.push_back(e);
    for (CInstance* inst : walls) CallScript("instance_destroy", {inst->id});
    Room_ApplyActivationChanges(room_.get());
  }
}

// In the air an enemy falls by its gravity, at most 10 pixels a step, until it lands; the landing
// is flagged for that step only. Without gravity, or with its fall turned off, it keeps its height.
TEST_F(EnemyFramework, GravityPullsAnAirborneEnemyDownUntilItLands) {
  struct Case {
    bool falling;
    double z, vz, gravity, zAfter, vzAfter;
    bool landed;
  } cases[] = {{true, 100, -9.5, -1, 90, -10, false}, {true, 50, 2, -1, 51, 1, false},
               {true, 3, -2, -1, 0, 0, true},         {true, 5, 0, 0, 5, 0, false},
               {false, 5, -1, -1, 5, -1, false}};
  for (const Case& c : cases) {
    CInstance* e = Enemy(kWalker, 100, 80);
    Var(e, GravityStatus) = c.falling;
    Var(e, z) = c.z;
    Var(e, vz) = c.vz;
    Var(e, Gravity) = c.gravity;
    ASSERT_EQ(Step(e), "");
    const std::string label = std::to_string(c.z) + "/" + std::to_string(c.vz);
    EXPECT_EQ(Var(e, z).Real(), c.zAfter) << label;
    EXPECT_EQ(Var(e, vz).Real(), c.vzAfter) << label;
    EXPECT_EQ(Var(e, JumpLanded).Truthy(), c.landed) << label;
    EXPECT_EQ(Var(e, GravityStatus).Truthy(), c.falling && !c.landed) << label;
    ASSERT_EQ(Step(e), "");
    EXPECT_FALSE(Var(e, JumpLanded).Truthy()) << label;
  }
}

TEST_F(EnemyFramework, APetrifiedEnemyNeitherMovesNorAnimates) {
  CInstance* e = Enemy(kWalker, 100, 80);
  Var(e, State) = 17;
  Var(e, vx) = 2;
  Var(e, vy) = 1;
  Var(e, image_speed) = 1;
  ASSERT_EQ(Step(e), "");
  EXPECT_EQ(Var(e, x).Real(), 100);
  EXPECT_EQ(Var(e, y_base).Real(), 80);
  EXPECT_EQ(Var(e, vx).Real(), 0);
  EXPECT_EQ(Var(e, vy).Real(), 0);
  EXPECT_EQ(Var(e, image_speed).Real(), 0);
}

// A move creeps up to a wall in quarter pixels, at most 101 of them: a wall further off than that
// on the vertical axis removes the enemy, leaving a death effect.
TEST_F(EnemyFramework, AMoveThatCannotCreepUpToItsWallRemovesTheEnemy) {
  struct Case {
    double wallTop, vy;
    bool alive;
  } cases[] = {{100, 20, true}, {120, 45, false}};
  for (const Case& c : cases) {
    CInstance* wall = Wall(92, c.wallTop, 16, 16);
    CInstance* e = Enemy(kWalker, 100, 80);
    Var(e, vy) = c.vy;
    ASSERT_EQ(Step(e), "");
    EXPECT_EQ(Alive(e), c.alive) << c.wallTop;
    EXPECT_EQ(Var(e, Destroyed).Truthy(), !c.alive) << c.wallTop;
    EXPECT_EQ(Count(80), c.alive ? 0 : 1) << c.wallTop;
    if (c.alive) { EXPECT_NEAR(Var(e, y_base).Real(), c.wallTop - 8, 0.5) << c.wallTop; } // up to contact
    for (CInstance* inst : {wall, e, Base_InstanceIdMapFind(CallScript("instance_find", {80, 0}).Int())})
      if (inst != nullptr) CallScript("instance_destroy", {inst->id});
    Room_ApplyActivationChanges(room_.get());
  }
}

// The edge of the room, 16 pixels in, stops or bounces an enemy kept inside as a wall does, but
// not while the camera moves between rooms.
TEST_F(EnemyFramework, AnEnemyKeptInTheRoomStopsOrBouncesAtItsEdge) {
  struct Case {
    bool contain, bounce;
    double state, transition;
    bool vertical;
    double posAfter, vAfter;
    bool met;
  } cases[] = {
      {true, true, 0, 0, false, 25, 5, true},   {true, true, 0, 0, true, 25, 5, true},
      {true, false, 0, 0, false, 20, 0, true},  {true, false, 0, 0, true, 20, 0, true},
      {true, true, 10, 0, false, 20, 0, true},  // knocked back: no bounce
      {true, true, 0, 1, false, 15, -5, false}, {false, true, 0, 0, true, 15, -5, false},
  };
  for (const Case& c : cases) {
    CInstance* e = Enemy(kWalker, c.vertical ? 100 : 20, c.vertical ? 20 : 80);
    Var(camera_, RoomTransition) = c.transition;
    Var(e, ContainInRoom) = c.contain;
    Var(e, ContainInRoomBounce) = c.bounce;
    Var(e, State) = c.state;
    Var(e, KnockBackTime) = 100;
    Var(e, c.vertical ? vy : vx) = -5;
    ASSERT_EQ(Step(e), "");
    const std::string label = std::to_string(c.contain) + std::to_string(c.bounce) + "/" + std::to_string(c.state) +
                              "/" + std::to_string(c.transition) + "/" + std::to_string(c.vertical);
    VariableName& along = c.vertical ? static_cast<VariableName&>(y_base) : x;
    VariableName& across = c.vertical ? static_cast<VariableName&>(x) : y_base;
    EXPECT_EQ(Var(e, along).Real(), c.posAfter) << label;
    EXPECT_EQ(Var(e, c.vertical ? vy : vx).Real(), c.vAfter) << label;
    EXPECT_EQ(Var(e, c.vertical ? WallCollide_Y : WallCollide_X).Truthy(), c.met) << label;
    EXPECT_FALSE(Var(e, c.vertical ? WallCollide_X : WallCollide_Y).Truthy()) << label;
    EXPECT_EQ(Var(e, across).Real(), c.vertical ? 100 : 80) << label;
    CallScript("instance_destroy", {e->id});
    Room_ApplyActivationChanges(room_.get());
  }
}

// The flames of a burning enemy stand where it has moved to, two pixels up; a blocked hit's wait
// runs down a step at a time, and hits land again when it ends.
TEST_F(EnemyFramework, TheStepCarriesTheFlamesAndRunsDownTheHitWait) {
  CInstance* e = Enemy(kWalker, 100, 80);
  CInstance* fire = Make(137, 0, 0);  // the flames
  Var(e, OnFireInst) = fire->id;
  Var(e, vx) = 1;
  Var(e, Hit_Allowed) = false;
  Var(e, Hit_AllowedTimer) = 2;
  ASSERT_EQ(Step(e), "");
  EXPECT_EQ(Var(fire, x).Real(), 101);
  EXPECT_EQ(Var(fire, y).Real(), Var(e, y).Real() - 2);
  EXPECT_EQ(Var(e, Hit_AllowedTimer).Real(), 1);
  EXPECT_FALSE(Var(e, Hit_Allowed).Truthy());
  ASSERT_EQ(Step(e), "");
  EXPECT_EQ(Var(fire, x).Real(), 102);
  EXPECT_EQ(Var(e, Hit_AllowedTimer).Real(), 0);
  EXPECT_TRUE(Var(e, Hit_Allowed).Truthy());
  // Flames gone, the step goes on without them.
  CallScript("instance_destroy", {fire->id});
  Room_ApplyActivationChanges(room_.get());
  ASSERT_EQ(Step(e), "");
  EXPECT_EQ(Var(e, x).Real(), 103);
}

// A frozen enemy sparkles over its box on its timer; a frozen guru, and a burning one of the first
// type, tells its bar to destroy the gurus instead.
TEST_F(EnemyFramework, FrozenEnemiesSparkleAndGurusTellTheirBar) {
  CInstance* e = Enemy(kWalker, 100, 80);
  Var(e, State) = 15;
  Var(e, FrozenSparkleCounter) = 2;
  ASSERT_EQ(Step(e), "");
  EXPECT_EQ(Count(285), 0);
  EXPECT_EQ(Var(e, FrozenSparkleCounter).Real(), 1);
  ASSERT_EQ(Step(e), "");
  ASSERT_EQ(Count(285), 1);
  EXPECT_EQ(Var(e, FrozenSparkleCounter).Real(), 40);
  CInstance* sparkle = Base_InstanceIdMapFind(CallScript("instance_find", {285, 0}).Int());
  ASSERT_NE(sparkle, nullptr);
  EXPECT_GE(Var(sparkle, x).Real(), Var(e, bbox_left).Real());
  EXPECT_LE(Var(sparkle, x).Real(), Var(e, bbox_right).Real());
  EXPECT_GE(Var(sparkle, y).Real(), Var(e, bbox_top).Real());
  EXPECT_LE(Var(sparkle, y).Real(), Var(e, bbox_bottom).Real());
  EXPECT_EQ(Var(sparkle, depth).Real(), Var(e, depth).Real() - 5);
  struct Case {
    double state, type;
    bool told;
  } cases[] = {{15, 0, true}, {16, 1, true}, {16, 0, false}};
  for (const Case& c : cases) {
    CInstance* bar = Make(88, 0, 0);
    Var(bar, DestroyGurus) = false;
    CInstance* g = Enemy(kGuru, 60, 60);
    Var(g, GuruBarInst) = bar->id;
    Var(g, State) = c.state;
    Var(g, Type) = c.type;
    ASSERT_EQ(Step(g), "");
    EXPECT_EQ(Var(bar, DestroyGurus).Truthy(), c.told) << c.state << "/" << c.type;
    EXPECT_TRUE(Alive(g)) << c.state << "/" << c.type;
  }
  EXPECT_EQ(Count(285), 1);
}

// Stunned, an enemy stands still until its last second, then shakes a pixel either side of where
// it was stunned.
TEST_F(EnemyFramework, AStunnedEnemyShakesInItsLastSecond) {
  CInstance* e = Enemy(kWalker, 100, 80);
  ASSERT_EQ(CallAs(e, "Enemy_UpdateState", {13}), "");
  Var(e, StunCounter) = 62;
  Var(e, StunnedShakeIniX) = 100;
  Var(e, StunnedShakeDir) = 1;
  std::vector<double> xs;
  for (int s = 0; s < 6; ++s) {
    ASSERT_EQ(Step(e), "");
    xs.push_back(Var(e, x).Real());
  }
  EXPECT_EQ(xs, (std::vector<double>{100, 101, 100, 99, 100, 101}));
}

TEST_F(EnemyFramework, DropRulesBySizeItemAndRoom) {
  CInstance* e = Enemy(kWalker, 50, 60);
  struct Case {
    double item, size;
    bool prob;
    std::string expect;  // the call's tail: coins, small, second, item, spawn type
  } cases[] = {
      {27, 0, true, ", 16, 0, 0, 0, 5, 1)"},  // a small enemy drops a pot item instead
      {40, 1, true, ", 17, 0, 0, 0, 40, 1)"},  // no extra for size 1
      {40, 2, false, ", 18, 0, 0, 0, 40, 1)"},
  };
  for (const Case& c : cases) {
    EnemyAnswers().calls.clear();
    EnemyAnswers().prob = c.prob;
    ASSERT_EQ(CallAs(e, "Enemy_DestroySpawnItem", {c.item, c.size}), "");
    const std::string call = LastEnemyCallOf("ItemExplosion");
    EXPECT_EQ(call.substr(call.size() - c.expect.size()), c.expect) << call;
  }
  // Coins from a big enemy with the chance won.
  EnemyAnswers().prob = true;
  ASSERT_EQ(CallAs(e, "Enemy_DestroySpawnItem", {40, 3}), "");
  int coins = -1;
  std::sscanf(LastEnemyCallOf("ItemExplosion").c_str(), "ItemExplosion(50, 60, 1, 19, %d", &coins);
  EXPECT_TRUE(coins >= 5 && coins <= 25) << LastEnemyCallOf("ItemExplosion");
  // Upper floor of a template-class-2 room: no extra.
  Field(Field(Glob(Level), Rooms)[0].Get(), TemplateClass) = 2;
  ASSERT_EQ(CallAs(e, "Enemy_DestroySpawnItem", {40, 3, 0, Value()}), "");
  EXPECT_EQ(LastEnemyCallOf("ItemExplosion"), "ItemExplosion(50, 60, 1, 19, 0, 0, 0, 40, 0)");
  // No item, no drop.
  EnemyAnswers().calls.clear();
  for (double none : {-1.0, -4.0}) ASSERT_EQ(CallAs(e, "Enemy_DestroySpawnItem", {none, 3}), "");
  EXPECT_EQ(EnemyCallsOf("ItemExplosion"), 0);
}

TEST_F(EnemyFramework, StopWatchNeedsTwoFitEnemies) {
  CInstance* a = Enemy(kWalker, 50, 60);
  EXPECT_FALSE(CallScriptAs(a, "Enemy_StopWatchItem_Allowed").Truthy());
  CInstance* b = Enemy(kWalker, 90, 60);
  EXPECT_TRUE(CallScriptAs(a, "Enemy_StopWatchItem_Allowed").Truthy());
  Var(b, State) = 15;
  EXPECT_FALSE(CallScriptAs(a, "Enemy_StopWatchItem_Allowed").Truthy());
  Var(b, State) = 0;
  Var(b, Size) = 0;
  EXPECT_FALSE(CallScriptAs(a, "Enemy_StopWatchItem_Allowed").Truthy());
  Var(b, Size) = 2;
  Enemy(88, 10, 10);
  EXPECT_FALSE(CallScriptAs(a, "Enemy_StopWatchItem_Allowed").Truthy());
}

// A death effect takes its room from where it stands; an enemy that flies through walls can be
// knocked past every room's edge, and its effect then stands in no room (-1): the drop still comes,
// without the room's rules, and the stop watch is not let out there.
TEST_F(EnemyFramework, ADeathOutOfEveryRoomStillDrops) {
  CInstance* e = Enemy(kWalker, 50, 60);
  Enemy(kWalker, 90, 60);  // a second fit enemy: in the room the stop watch may come
  ASSERT_TRUE(CallScriptAs(e, "Enemy_StopWatchItem_Allowed").Truthy());
  for (double room : {-1.0, 1.0}) {
    SCOPED_TRACE(room);
    Var(e, RoomIndex) = room;
    EnemyAnswers().calls.clear();
    EnemyAnswers().prob = false;
    ASSERT_EQ(CallAs(e, "Enemy_DestroySpawnItem", {40, 3}), "");
    EXPECT_EQ(LastEnemyCallOf("ItemExplosion"), "ItemExplosion(50, 60, 1, 19, 0, 0, 0, 40, 1)");
    EXPECT_FALSE(CallScriptAs(e, "Enemy_StopWatchItem_Allowed").Truthy());
  }
}

TEST_F(EnemyFramework, KindPredicatesAndDropOrigin) {
  struct Case {
    const char* name;
    int obj;
    bool answer;
  } cases[] = {{"Enemy_GoodForSpecialAttack", 101, false}, {"Enemy_GoodForSpecialAttack", 129, false},
               {"Enemy_GoodForSpecialAttack", 72, false},  {"Enemy_GoodForSpecialAttack", 106, true},
               {"Enemy_GoodForTrap", 112, false},          {"Enemy_GoodForTrap", 95, false},
               {"Enemy_GoodForTrap", 106, true},           {"Enemy_IsBoss", 24, false},
               {"Enemy_IsBoss", 39, true},                 {"Enemy_IsObstacle", 113, true}};
  for (const Case& c : cases) EXPECT_EQ(CallScript(c.name, {c.obj}).Truthy(), c.answer) << c.name << " " << c.obj;
  EXPECT_EQ(CallScript("ItemFromEnemySize", {2}).Real(), 18);
  EXPECT_TRUE(CallScript("ItemFromEnemySize", {4}).IsUndefined());
}

TEST_F(EnemyFramework, BossSpawningByLevel) {
  struct Case {
    double index;
    bool bossLevel;
    int room, object;
    double x, y;
  } cases[] = {{3, true, 1, 25, 120, 220}, {11, true, 1, 39, 228, 280}, {5, true, 1, -1, 0, 0},
               {3, false, 1, -1, 0, 0},    {3, true, 0, -1, 0, 0}};
  for (const Case& c : cases) {
    CallScript("instance_destroy", {25});
    CallScript("instance_destroy", {39});
    Room_ApplyActivationChanges(room_.get());
    Value r0 = Struct(), r1 = Struct();
    Field(r0, x) = 0;
    Field(r0, y) = 0;
    Field(r1, x) = 100;
    Field(r1, y) = 200;
    Value level = Struct();
    Field(level, Rooms) = Array({r0, r1});
    Field(level, IsBossLevel) = c.bossLevel;
    Field(level, RoomIndex_Boss) = 1;
    Field(level, Index) = c.index;
    Glob(Level) = level;
    ASSERT_EQ(CallReporting("SpawnBoss", {c.room}), "");
    Room_ApplyActivationChanges(room_.get());
    const int made = Count(25) + Count(39);
    EXPECT_EQ(made, c.object < 0 ? 0 : 1) << c.index;
    if (c.object < 0) continue;
    CInstance* boss = Base_InstanceIdMapFind(CallScript("instance_find", {c.object, 0}).Int());
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(Var(boss, x).Real(), c.x);
    EXPECT_EQ(Var(boss, y).Real(), c.y);
    EXPECT_EQ(Var(boss, ItemHolding).Real(), -1);
    EXPECT_EQ(Var(boss, RoomIndex).Real(), 1);
  }
}

}  // namespace bw::game::enemy_framework_test
