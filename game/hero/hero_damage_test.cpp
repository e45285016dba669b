// Hurting the hero: which hits TavinHit lets through and what one costs, the knock-back against
// stairs and door passages, what each enemy body, soldier's weapon, projectile and spike does on
// contact, the shock, the weapon classes, and the invincibility's alarms and their pause.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/fixtures/game/hero/combat_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::hero_damage_test {

// Runs the damage scripts on a hero standing at (200, 200) and reads the outcome from his fields,
// his health and magic amounts and the recorded calls. SetUp builds him and his hit box, Ready
// restores him between cases, Foe places an attacker with harmful defaults, and Gone removes it so
// that the next CheckEnemies does not meet it. Ready leaves the facing, the floor, the held item
// and the global pause alone, so a test that changes one of these must restore it before relying
// on it again.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(State);
BW_VAR(Invincible);
BW_VAR(Cape);
BW_VAR(BounceBack);
BW_VAR(InDoorPassage);
BW_VAR(HitBox);
BW_VAR(HitFlashingStatus);
BW_VAR(HitFlashingLength);
BW_VAR(HitFlashingDelay);
BW_VAR(CarryingSpeed);
BW_VAR(CanHurtTavin);
BW_VAR(Attack);
BW_VAR(Type);
BW_VAR(CanShock);
BW_VAR(CanHurtTavinWhenSoldierHurt);
BW_VAR(SoldierInst);
BW_VAR(SpinAngle);
BW_VAR(Enemy);
BW_VAR(HitV);
BW_VAR(HitTime);
BW_VAR(Damage);
BW_VAR(TavinTouchDestroy);
BW_VAR(Destroyed);
BW_VAR(PlaySound);
BW_VAR(ShockEnemyX);
BW_VAR(ShockEnemyY);
BW_VAR(ShockEnemyAttack);
BW_VAR(ShockDrawSword);
BW_VAR(ItemHolding);
BW_VAR(Facing);
BW_VAR(SwordCharge);

using test::CalledWith;
using test::FakeCallsOf;
using test::FakeCalls;

class HeroDamage : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    // The inventory comes first, because Ready at the end of SetUp writes the health and magic
    // amounts.
    Glob(InventoryName) = Inventory();
    hero_ = Make(asset::oTavin, 200, 200);
    box_ = Make(217, 200, 200, "ObjsHigher_Upper");
    // The hit box is an instance of its own, reached through this id; the cape case below checks
    // that it is moved along with him.
    Var(hero_, HitBox) = Id(box_);
    Var(hero_, FloorLevel) = 1;
    // Three distinct values that come back later: 1.25 as the knock-back speed from spikes, 80 and
    // 3 as the two invincibility alarms.
    Var(hero_, CarryingSpeed) = 1.25;
    Var(hero_, HitFlashingLength) = 80;
    Var(hero_, HitFlashingDelay) = 3;
    Var(hero_, ItemHolding) = -4;
    Var(hero_, Facing) = 2;
    Var(hero_, SwordCharge) = 0;
    Ready();
  }
  // The hero standing, unhurt, with health 10 and magic 5.
  void Ready() {
    Var(hero_, State) = 1;
    Var(hero_, Invincible) = false;
    Var(hero_, Cape) = false;
    Var(hero_, BounceBack) = false;
    Var(hero_, InDoorPassage) = 0;
    Var(hero_, vx) = 0;
    Var(hero_, vy) = 0;
    // -1 is a stopped alarm, so any other value read after a hit was set by that hit.
    Var(hero_, alarm)[2] = -1;
    // Class 17 holds the health and class 26 the magic, the same two amounts that TavinHit reads.
    ItemState(17, Amount) = 10;
    ItemState(26, Amount) = 5;
    // Last, so that a case counts only its own calls.
    FakeCalls().clear();
  }
  double Health() { return ItemState(17, Amount).Real(); }
  // The length of the velocity, for checks where the direction does not matter.
  double Speed() { return std::hypot(Var(hero_, vx).Real(), Var(hero_, vy).Real()); }
  // Looks for the HealthAdd call and not for lost health, so a hit with an attack of 0 counts as
  // well: TavinHit makes that call for any hit it lets through.
  bool Hurt() { return FakeCallsOf("HealthAdd") > 0; }
  // The defaults make an attacker that can hurt him: on his floor, allowed to hurt, in a state
  // that is not harmless, and standing still. Tests then change single fields to take that away.
  CInstance* Foe(int32_t object, double ex, double ey, double level = 1) {
    CInstance* e = Make(object, ex, ey);
    Var(e, FloorLevel) = level;
    Var(e, CanHurtTavin) = true;
    Var(e, State) = 2;
    Var(e, Attack) = 2;
    Var(e, vx) = 0;
    Var(e, vy) = 0;
    return e;
  }
  // The purge follows the destroy at once, so the room's lists no longer hold the attacker when
  // the next case runs. The pointer must not be used afterwards.
  void Gone(CInstance* inst) {
    CallScript("instance_destroy", {Id(inst)});
    Instance_RoomPurgeDestroyedInstances(room_.get(), true);
  }
  CInstance* hero_ = nullptr;
  CInstance* box_ = nullptr;
};

TEST_F(HeroDamage, AHitGetsThroughOnlyOutsideTheStatesThatIgnoreIt) {
  // States 3, 24, 5, 23 and 22 are refused before anything else is looked at. The cape is tested
  // last and excepts state 20, so the last row gets through where the same cape in state 1 does
  // not.
  struct Case {
    double state;
    bool invincible, cape;
    bool hurt;
  } cases[] = {
      {1, false, false, true},  {2, false, false, true},  {3, false, false, false}, {24, false, false, false},
      {5, false, false, false}, {23, false, false, false}, {22, false, false, false}, {1, true, false, false},
      {1, false, true, false},  {20, false, true, true},   // the hit that ends a shock passes the cape
  };
  for (const Case& c : cases) {
    Ready();
    Var(hero_, State) = c.state;
    Var(hero_, Invincible) = c.invincible;
    Var(hero_, Cape) = c.cape;
    // Direction 0, speed 2, 12 steps, attack 3. Health goes from 10 to 7, alarm 2 becomes 12 and
    // the velocity is 2 to the right. No wall exists yet, so the knock-back reaches the lines that
    // set the velocity.
    CallScriptAs(hero_, "TavinHit", {0, 2, 12, 3});
    EXPECT_EQ(Hurt(), c.hurt) << "state " << c.state << " invincible " << c.invincible << " cape " << c.cape;
    EXPECT_EQ(Health(), c.hurt ? 7 : 10);
    EXPECT_EQ(Var(hero_, BounceBack).Truthy(), c.hurt);
    // A refused hit ends here; the checks below describe what a hit leaves behind.
    if (!c.hurt) continue;
    EXPECT_TRUE(CalledWith("UpdateState(3)")) << "the Hit state, second argument not given";
    EXPECT_EQ(Var(hero_, alarm)[2].Real(), 12);
    EXPECT_DOUBLE_EQ(Var(hero_, vx).Real(), 2);
    EXPECT_NEAR(Var(hero_, vy).Real(), 0, 1e-9);
  }

  // An attack of 0 costs nothing, yet he lets go of what he carries and is knocked back.
  Ready();
  CInstance* pot = Make(255, 200, 180);
  Var(hero_, ItemHolding) = Id(pot);
  // Direction 90 points up, and y grows downwards, so speed 1 gives a vy of -1. Health stays above
  // 0, so the script goes on past its early return to the throw and the knock-back.
  CallScriptAs(hero_, "TavinHit", {90, 1, 12, 0});
  EXPECT_EQ(Health(), 10);
  EXPECT_EQ(Var(pot, State).Real(), 3) << "thrown";
  EXPECT_EQ(Var(hero_, ItemHolding).Real(), -4);
  EXPECT_NEAR(Var(hero_, vy).Real(), -1, 1e-6);

  // A hit that empties his health does nothing more.
  Ready();
  // Attack 10 takes all 10 health. TavinHit returns straight after HealthAdd, so the drain of 8 is
  // skipped too, although the meter still holds 5.
  CallScriptAs(hero_, "TavinHit", {0, 2, 12, 10, 8});
  EXPECT_EQ(Health(), 0);
  EXPECT_EQ(FakeCallsOf("UpdateState"), 0);
  EXPECT_EQ(FakeCallsOf("MagicUse"), 0);
  EXPECT_FALSE(Var(hero_, BounceBack).Truthy());

  // The magic drain only while the meter holds something.
  Ready();
  // The drain of 8 is more than the 5 in the meter, and the full 8 is still passed on: TavinHit
  // asks only whether the meter is above 0.
  CallScriptAs(hero_, "TavinHit", {0, 2, 12, 1, 8});
  EXPECT_TRUE(CalledWith("MagicUse(8)"));
  Ready();
  ItemState(26, Amount) = 0;
  CallScriptAs(hero_, "TavinHit", {0, 2, 12, 1, 8});
  EXPECT_EQ(FakeCallsOf("MagicUse"), 0);
}

TEST_F(HeroDamage, TheKnockBackStopsShortOfStairsAndInDoorPassages) {
  // Far from the hero, so place_meeting finds no contact and the loop blocks these stairs and goes
  // on to set the velocity.
  CInstance* farStairs = Wall(600, 600, 16, 16);
  Var(farStairs, IsStairs) = true;
  Var(farStairs, BlockTavin) = false;
  CallScriptAs(hero_, "TavinBounceBack", {180, 2, 9});
  EXPECT_TRUE(Var(hero_, BounceBack).Truthy());
  EXPECT_EQ(Var(hero_, alarm)[2].Real(), 9);
  EXPECT_TRUE(Var(farStairs, BlockTavin).Truthy()) << "stairs close behind the knock-back";
  EXPECT_DOUBLE_EQ(Var(hero_, vx).Real(), -2);

  // Inside a door passage the velocity stays.
  Ready();
  // Only the velocity depends on the passage. BounceBack and alarm 2 are set before it is looked
  // at, so the knock-back still begins and ends.
  Var(hero_, InDoorPassage) = 1;
  CallScriptAs(hero_, "TavinBounceBack", {180, 2, 9, false});
  EXPECT_EQ(Var(hero_, vx).Real(), 0);
  EXPECT_TRUE(Var(hero_, BounceBack).Truthy());

  // On stairs already: he keeps his velocity.
  Ready();
  Var(hero_, vx) = 0.5;
  // Covers 196 to 219 both ways and so touches him at (200, 200). The script returns at this wall,
  // before the velocity is written but after alarm 2 was set, hence the 9 below.
  CInstance* underHim = Wall(196, 196, 24, 24);
  Var(underHim, IsStairs) = true;
  Var(underHim, BlockTavin) = false;
  // Reset, but not checked afterwards: the loop may reach the far stairs before or after the wall
  // under him, and that order decides whether they get blocked.
  Var(farStairs, BlockTavin) = false;
  CallScriptAs(hero_, "TavinBounceBack", {180, 2, 9});
  EXPECT_EQ(Var(hero_, vx).Real(), 0.5);
  EXPECT_EQ(Var(hero_, alarm)[2].Real(), 9);
  EXPECT_FALSE(Var(underHim, BlockTavin).Truthy());
}

TEST_F(HeroDamage, EachEnemyBodyHitsWithItsOwnKnockBack) {
  // Speeds are the length of the knock-back. Two of the bodies also drain magic, 8 and 24, and the
  // others must make no MagicUse call.
  struct Case {
    int32_t object;
    double speed;
    const char* magic;  // the MagicUse call, "" for none
  } cases[] = {{100, 1.25, ""}, {73, 1.25, "MagicUse(8)"}, {105, 2.0, ""}, {24, 3.5, ""}, {89, 1.5, "MagicUse(24)"},
               {113, 1.75, ""}, {70, 1.25, ""}};
  for (const Case& c : cases) {
    Ready();
    CInstance* e = Foe(c.object, 196, 200);  // just left of the hero: knocked to the right
    Var(e, Type) = 3;
    // Keeps object 70 on the path of a plain hit; with the flag set it gives a shock instead, as
    // tested after the loop.
    Var(e, CanShock) = false;
    // Its place would push him to the right like the others, so a knock-back straight down shows
    // that its motion decides the direction.
    if (c.object == 113) Var(e, vy) = 2;  // it knocks along its own motion: down
    CallScriptAs(hero_, "CheckEnemies");
    EXPECT_TRUE(Hurt()) << c.object;
    EXPECT_NEAR(Speed(), c.speed, 1e-6) << c.object;
    if (c.object == 113) EXPECT_NEAR(Var(hero_, vy).Real(), 1.75, 1e-6);
    else EXPECT_NEAR(Var(hero_, vx).Real(), c.speed, 1e-6) << c.object;
    EXPECT_EQ(FakeCallsOf("MagicUse"), *c.magic ? 1 : 0) << c.object;
    if (*c.magic) { EXPECT_TRUE(CalledWith(c.magic)) << c.object; }
    Gone(e);
  }
  // A shocker that can shock gives a shock and no damage now.
  Ready();
  CInstance* shocker = Foe(70, 196, 200);
  Var(shocker, CanShock) = true;
  CallScriptAs(hero_, "CheckEnemies");
  EXPECT_FALSE(Hurt());
  // Only the change of state is expected here. The damage belongs to the hit that ends the shock.
  EXPECT_TRUE(CalledWith("UpdateState(20)"));
  Gone(shocker);

  // Who may hurt: the floor (2 is both), the harmless states, the pause, the enemy's own flag.
  struct Who {
    // An enemy on floor 2 reaches him on floors 0 and 1, one on floor 0 does not reach floor 1.
    // States 8, 17 and 0 are harmless; state 3 is not, though the same number on the hero makes
    // him ignore hits.
    double enemyLevel, heroLevel, state;
    bool canHurt, paused;
    bool hurt;
  } who[] = {{2, 0, 2, true, false, true},  {2, 1, 2, true, false, true},  {0, 1, 2, true, false, false},
             {1, 1, 8, true, false, false}, {1, 1, 17, true, false, false}, {1, 1, 0, true, false, false},
             {1, 1, 2, false, false, false}, {1, 1, 2, true, true, false},  {1, 1, 3, true, false, true}};
  for (const Who& w : who) {
    Ready();
    Var(hero_, FloorLevel) = w.heroLevel;
    Glob(Paused) = w.paused;
    CInstance* e = Foe(100, 196, 200, w.enemyLevel);
    Var(e, State) = w.state;
    Var(e, CanHurtTavin) = w.canHurt;
    CallScriptAs(hero_, "CheckEnemies");
    EXPECT_EQ(Hurt(), w.hurt) << w.enemyLevel << " " << w.heroLevel << " " << w.state << " " << w.paused;
    Gone(e);
  }
  // Neither value is restored by Ready, and a pause left on would stop the later checks from
  // testing anything.
  Glob(Paused) = false;
  Var(hero_, FloorLevel) = 1;

  // With the cape the box still follows his next position, and nothing is tested.
  Ready();
  CInstance* e = Foe(100, 196, 200);
  Var(hero_, Cape) = true;
  Var(hero_, vx) = 3;
  CallScriptAs(hero_, "CheckEnemies");
  EXPECT_FALSE(Hurt());
  // His x of 200 plus the vx of 3: the box is placed where he will be, while he himself has not
  // moved.
  EXPECT_EQ(Var(box_, x).Real(), 203);
  Gone(e);
}

TEST_F(HeroDamage, SoldiersWeaponsAndProjectilesHitOnlyOnHisFloor) {
  // Placed far away, so that only the weapon can touch him.
  CInstance* soldier = Foe(100, 400, 400);
  Var(soldier, Attack) = 4;
  Var(soldier, State) = 0;  // a harmless state: only the weapon's own flag lets it hurt
  CInstance* weapon = Foe(284, 190, 200);
  Var(weapon, SoldierInst) = Id(soldier);
  Var(weapon, CanHurtTavinWhenSoldierHurt) = true;
  CallScriptAs(hero_, "CheckEnemies");
  // 10 less the soldier's 4. The weapon has an Attack of 2 from Foe, which would have left 8, so
  // the value is read through SoldierInst.
  EXPECT_EQ(Health(), 6) << "the soldier's attack";
  EXPECT_NEAR(Var(hero_, vx).Real(), 1.25, 1e-6);

  Ready();
  // For an enemy body floor 2 means both floors; for a weapon it must equal his own, so this one
  // misses him on floor 1.
  Var(weapon, FloorLevel) = 2;  // weapons hurt on exactly his floor
  CallScriptAs(hero_, "CheckEnemies");
  EXPECT_FALSE(Hurt());

  // A weapon whose soldier is gone is passed over instead of reading the missing soldier.
  Ready();
  Var(weapon, FloorLevel) = 1;
  Var(weapon, SoldierInst) = 999999;
  EXPECT_EQ(CallAsReporting(hero_, "CheckEnemies"), "");
  EXPECT_FALSE(Hurt());
  Gone(weapon);

  // The spinning weapon knocks at right angles to its arm.
  Ready();
  CInstance* spin = Foe(283, 190, 200);
  Var(spin, SoldierInst) = Id(soldier);
  Var(spin, CanHurtTavinWhenSoldierHurt) = true;
  Var(spin, SpinAngle) = 300;  // + 90 wraps to 30
  CallScriptAs(hero_, "CheckEnemies");
  // At 30 degrees the speed of 1.25 splits into about 1.08 to the right and 0.625 up, which is
  // negative because y grows downwards.
  EXPECT_NEAR(Var(hero_, vx).Real(), 1.25 * std::cos(30 * M_PI / 180), 1e-5);
  EXPECT_NEAR(Var(hero_, vy).Real(), -1.25 * std::sin(30 * M_PI / 180), 1e-5);
  Gone(spin);

  // Projectiles: their own knock-back and damage; used up on contact whether they hurt or not.
  struct Shot {
    // The wrong floor or a shot that is not the enemy's leaves both sides untouched. Invincibility
    // spares him but still uses up the shot. Object 21 stays alive and only gets its Destroyed
    // flag, and without TavinTouchDestroy a shot hurts him and flies on.
    int32_t object;
    double level;
    bool enemy, invincible, touchDestroy;
    bool hurt, destroyed, flagged;
  } shots[] = {
      {269, 1, true, false, true, true, true, false},  {269, 0, true, false, true, false, false, false},
      {269, 1, false, false, true, false, false, false}, {269, 1, true, true, true, false, true, false},
      {21, 1, true, false, true, true, false, true},   {269, 1, true, false, false, true, false, false},
  };
  for (const Shot& s : shots) {
    Ready();
    Var(hero_, Invincible) = s.invincible;
    CInstance* p = Foe(s.object, 200, 196, s.level);  // just above him: knocked down
    Var(p, Enemy) = s.enemy;
    // The speed, time and damage belong to the shot and differ from the defaults used elsewhere,
    // so 3 and 7 in the checks below can only come from here.
    Var(p, HitV) = 3;
    Var(p, HitTime) = 7;
    Var(p, Damage) = 1;
    Var(p, TavinTouchDestroy) = s.touchDestroy;
    Var(p, Destroyed) = false;
    CallScriptAs(hero_, "CheckEnemies");
    EXPECT_EQ(Hurt(), s.hurt) << s.object << " level " << s.level;
    if (s.hurt) {
      EXPECT_NEAR(Var(hero_, vy).Real(), 3, 1e-5);
      EXPECT_EQ(Var(hero_, alarm)[2].Real(), 7);
    }
    EXPECT_EQ(!Alive(p), s.destroyed) << s.object;
    // The flag is read only from a shot that still exists; one that was destroyed has already been
    // covered by the check above.
    if (Alive(p)) { EXPECT_EQ(Var(p, Destroyed).Truthy(), s.flagged) << s.object; }
    if (Alive(p)) Gone(p);
  }
}

TEST_F(HeroDamage, AShieldThatBlocksMakesTheClashInsteadOfTheHit) {
  // Gives him a shield: an index of 0 is the first kind, and -1 would mean none.
  ItemState(41, Index) = 0;
  // Set once for both objects, since Ready does not touch the facing. The shots come from above,
  // the side he faces.
  Var(hero_, Facing) = 1;  // shield up
  for (int32_t object : {269, 21}) {
    Ready();
    CInstance* p = Foe(object, 200, 190);
    Var(p, Enemy) = true;
    Var(p, TavinTouchDestroy) = false;
    Var(p, Destroyed) = false;
    CallScriptAs(hero_, "CheckEnemies");
    EXPECT_FALSE(Hurt()) << object;
    const bool clash = CallScript("instance_exists", {asset::oWallHit}).Truthy();
    EXPECT_EQ(clash, object != 21) << "the bone makes no clash";
    if (clash) {
      // Walks the room's active list because the clash is made inside the script and no pointer to
      // it is at hand.
      for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
        if (i->objectIndex == asset::oWallHit) { EXPECT_FALSE(Var(i, PlaySound).Truthy()); }
      // Removed before the next pass: a clash left over from object 269 would be found again for
      // object 21, which must make none.
      CallScript("instance_destroy", {asset::oWallHit});
    }
    Gone(p);
  }
}

TEST_F(HeroDamage, SpikesAndTheShock) {
  CInstance* spikes = Make(287, 192, 190);
  Var(spikes, Damage) = 2;
  CallScriptAs(hero_, "CheckSpikes");
  // 10 less the 2 set as the spikes' damage.
  EXPECT_EQ(Health(), 8);
  EXPECT_NEAR(Speed(), 1.25, 1e-6) << "the carrying speed";
  EXPECT_EQ(FakeCallsOf("Pendant_Check"), 0) << "spike objects hurt whatever the pendant";
  Gone(spikes);

  struct Tile {
    // The first row has no protection and is hurt; each of the others adds a single one, and any
    // of the three is enough.
    bool pendant, invincible, cape;
    bool hurt;
  } tiles[] = {{false, false, false, true}, {true, false, false, false}, {false, true, false, false},
               {false, false, true, false}};
  for (const Tile& t : tiles) {
    Ready();
    test::Answers().spikeTile = true;
    test::Answers().pendant = t.pendant;
    Var(hero_, Invincible) = t.invincible;
    Var(hero_, Cape) = t.cape;
    // He starts out moving, so that the speed of 0 checked below is a real stop and not the value
    // Ready left.
    Var(hero_, vx) = 1;
    CallScriptAs(hero_, "CheckSpikes");
    EXPECT_EQ(Hurt(), t.hurt) << t.pendant << t.invincible << t.cape;
    if (t.hurt) {
      // A spike tile costs 1.5 of the 10.
      EXPECT_EQ(Health(), 8.5);
      EXPECT_EQ(Speed(), 0) << "a spike tile stops him";
      EXPECT_EQ(Var(hero_, alarm)[2].Real(), 1);
    }
  }

  // The shock: from any instance, once; the cape does not stop it.
  Ready();
  Var(hero_, Cape) = true;
  CInstance* shocker = Foe(70, 150, 160);
  Var(shocker, Attack) = 3;
  // Run with the shocker as self, while the results are read from the hero: the script finds him
  // on its own and copies the enemy's position and attack into his fields.
  CallScriptAs(shocker, "ShockTavin", {Id(shocker), true});
  EXPECT_TRUE(CalledWith("UpdateState(20)"));
  EXPECT_TRUE(CalledWith("Mosaic(1)"));
  EXPECT_EQ(Var(hero_, ShockEnemyX).Real(), 150);
  EXPECT_EQ(Var(hero_, ShockEnemyY).Real(), 160);
  EXPECT_EQ(Var(hero_, ShockEnemyAttack).Real(), 3);
  EXPECT_TRUE(Var(hero_, ShockDrawSword).Truthy());
  for (bool invincible : {false, true}) {
    FakeCalls().clear();
    // First a hero who is already shocked, then one who is invincible in an ordinary state. Both
    // leave ShockTavin from inside its loop, so the Mosaic call after the loop is not reached
    // either.
    Var(hero_, State) = invincible ? 1 : 20;
    Var(hero_, Invincible) = invincible;
    CallScriptAs(shocker, "ShockTavin", {Id(shocker)});
    EXPECT_TRUE(FakeCalls().empty()) << "not even the screen effect";
  }
}

TEST_F(HeroDamage, WeaponClassesByObjectAndRodKind) {
  // For most objects the class follows from the object alone, with the index left undefined.
  // Object 271 gives 9 without an index and 7 with index 1, and object 44 goes by its index: 2
  // gives 6, 4 gives 10 and 6 gives -1. An object that is no weapon also gives -1.
  const struct {
    Value object, index;
    double weaponClass;
  } cases[] = {{292, Value(), 0}, {15, Value(), 2}, {23, Value(), 3},  {20, Value(), 5},  {148, Value(), 4},
               {140, Value(), 6}, {153, Value(), 7}, {294, Value(), 8}, {255, Value(), 1}, {42, Value(), 1},
               {271, Value(), 9}, {271, 1, 7},       {44, 2, 6},        {44, 4, 10},       {44, 6, -1},
               {130, Value(), -1}};
  for (const auto& c : cases)
    EXPECT_EQ(CallScript("GetTavinWeaponClass", {c.object, c.index}).Real(), c.weaponClass)
        << c.object.Real() << " " << test::FakeText(c.index);
}

TEST_F(HeroDamage, InvincibilityAlarmsAndTheirPause) {
  CallScriptAs(hero_, "TavinEnableFlashing");
  EXPECT_TRUE(Var(hero_, Invincible).Truthy());
  EXPECT_TRUE(Var(hero_, HitFlashingStatus).Truthy()) << "hidden first";
  EXPECT_EQ(Var(hero_, alarm)[4].Real(), 80);
  EXPECT_EQ(Var(hero_, alarm)[5].Real(), 3);
  // A pausing screen holds both alarms each step and shows him steadily, from any instance.
  CInstance* screen = Make(157, 0, 0);
  // Each call adds one step to both alarms. No alarm counts down in this loop, so 100 calls turn
  // 80 into 180 and 3 into 103; in a running room the added step cancels the one that passes.
  for (int step = 0; step < 100; ++step) CallScriptAs(screen, "Tavin_PauseHitFlashingTimer");
  EXPECT_EQ(Var(hero_, alarm)[4].Real(), 180);
  EXPECT_EQ(Var(hero_, alarm)[5].Real(), 103);
  EXPECT_FALSE(Var(hero_, HitFlashingStatus).Truthy());
  // Nothing to hold without the timer, or without the invincibility.
  Var(hero_, alarm)[4] = -1;
  // Set to true so that a call which wrongly showed him steadily would be noticed.
  Var(hero_, HitFlashingStatus) = true;
  CallScriptAs(screen, "Tavin_PauseHitFlashingTimer");
  EXPECT_EQ(Var(hero_, alarm)[4].Real(), -1);
  EXPECT_TRUE(Var(hero_, HitFlashingStatus).Truthy());
  // The opposite half: the timer runs but he is not invincible, so it must stay at 50.
  Var(hero_, alarm)[4] = 50;
  Var(hero_, Invincible) = false;
  CallScriptAs(screen, "Tavin_PauseHitFlashingTimer");
  EXPECT_EQ(Var(hero_, alarm)[4].Real(), 50);
}

}  // namespace bw::game::hero_damage_test
