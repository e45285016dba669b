// The final boss in process: its facing and item-taking answers, the charge and the bomb drop, the
// introduction, the attack script's steps and timers, its reaction to hits, the defeat and the
// hand-over to the ending, and the lifetimes of its four kinds of ball.

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/fixtures/game/enemies/bosses/final_boss_test_world.h"

namespace bw::game::final_boss_test {

using test::EnemyCallsOf;
using test::LastEnemyCallOf;

BW_VAR(Dir);
BW_VAR(State);
BW_VAR(Intro);
BW_VAR(TakeItems);
BW_VAR(TakeItems_ShowBag);
BW_VAR(TakeItems_ShowShield);
BW_VAR(TakeItems_BagPosY);
BW_VAR(IntroMsg1);
BW_VAR(IntroMsg2);
BW_VAR(Charge_PosIndex);
BW_VAR(Charge_Lerp);
BW_VAR(Charge_ImageIndex);
BW_VAR(Charge_InstL);
BW_VAR(Charge_InstR);
BW_VAR(Charge_Speed);
BW_VAR(ScriptIndex);
BW_VAR(ScriptNext);
BW_VAR(ScriptIndexBombMove);
BW_VAR(Script);
BW_VAR(CurrentPos);
BW_VAR(MovePos);
BW_VAR(BombIndex);
BW_VAR(BombPosIndex);
BW_VAR(Energy);
BW_VAR(KnockBackDone);
BW_VAR(KnockBackEnabled);
BW_VAR(Hit_Sound);
BW_VAR(StatsToAdd);
BW_VAR(Time_PlayingTotalEnd);
BW_VAR(FinalExplosions);
BW_VAR(BossDestroyed);
BW_VAR(GravityBall);
BW_VAR(GravityBallInst);
BW_VAR(EnergyBall_PalIndex);
BW_VAR(Init);
BW_VAR(MoveX);
BW_VAR(MoveY);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(z);
BW_VAR(vz);
BW_VAR(y_base);
BW_VAR(Red);
BW_VAR(ItemHolding);
BW_VAR(Paused);
BW_VAR(Facing);
BW_VAR(BlackballMorph);
BW_VAR(KnockBackTime);
BW_VAR(Hit_Started);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(layer);
BW_FUNCTION(array_get);

// What the front end would do, recorded; the hero's state is kept so the boss can read it.
ENEMY_FAKE(MsgBox) { test::RecordEnemyCall("MsgBox", *this); }
ENEMY_FAKE(Music_Play) { test::RecordEnemyCall("Music_Play", *this); }
ENEMY_FAKE(Music_Stop) { test::RecordEnemyCall("Music_Stop", *this); }
ENEMY_FAKE(Music_Fade) { test::RecordEnemyCall("Music_Fade", *this); }
ENEMY_FAKE(Inventory_ClearAll) { test::RecordEnemyCall("Inventory_ClearAll", *this); }
ENEMY_FAKE(UpdateSprites) { test::RecordEnemyCall("UpdateSprites", *this); }
ENEMY_FAKE_FOR(FinalBossWorld, Curse_Done) { test::RecordEnemyCall("Curse_Done", *this); }
// A fixed total, so that the defeat test can find exactly 4321 in Time_PlayingTotalEnd.
ENEMY_FAKE(Time_PlayingTotal) { Return(4321); }
ENEMY_FAKE(UpdateState) {
  test::RecordEnemyCall("UpdateState", *this);
  // Without this write the fake would only log the request, and the tests could not read the
  // hero's held (0) or free (1) state back from him.
  Self(State) = Arg(0);
}

class FinalBoss : public test::FinalBossWorld {
 protected:
  // The boss past its introduction, standing, with no script step pending.
  CInstance* FightingBoss() {
    CInstance* boss = MakeBoss();
    Var(boss, Intro) = false;
    Var(boss, ScriptNext) = false;
    // An alarm at -1 is off, so this timer cannot fire in the middle of a test.
    Var(boss, alarm)[5] = -1;
    return boss;
  }
  // A script step is itself an array with its action number at index 0, so reading an action takes
  // two array_get calls, this one and the caller's.
  static Value ScriptStepOf(CInstance* boss, int i) { return CallScript("array_get", {Var(boss, Script).Get(), i}); }
  // Runs script step i next.
  static void Next(CInstance* boss, int i) {
    // This only arms the step: it runs in the caller's next Frame, and ScriptIndex then stands one
    // past it, as at 1 after step 0.
    Var(boss, ScriptIndex) = i;
    Var(boss, ScriptNext) = true;
  }
};

// The offsets are in screen pixels with y growing downwards, so (0, -40) is straight up, 90
// degrees. Rows sit on or beside the diagonals to pin the inclusive lower bounds: (40, -40) is
// exactly 45 and still up, (40, -39) is about 44.3 and already right; (-40, -40) is exactly 135
// and left, (-40, -41) about 134.3 and still up.
TEST_F(FinalBoss, FacesTheHeroInSixUnequalSectorsAndTakesTheSpriteOfEachFacing) {
  CInstance* boss = FightingBoss();
  const double bx = Var(boss, x).Real(), by = Var(boss, y).Real();
  struct Case {
    double dx, dy;
    int dir, sprite;
  } cases[] = {{0, -40, 1, 66},  {40, -40, 1, 66},  {-40, -41, 1, 66}, {-40, -40, 3, 63}, {-40, 0, 3, 63},
               {-40, 40, 8, 61}, {0, 40, 2, 60},    {40, 40, 9, 62},   {40, 0, 4, 65},    {40, -39, 4, 65}};
  // Moves the hero, never the boss, so bx and by stay valid for the whole test. It returns the
  // facing without storing it; Dir and the sprite change only where the test sets them.
  const auto faceAt = [&](double dx, double dy) {
    Var(hero_, x) = bx + dx;
    Var(hero_, y) = by + dy;
    return CallScriptAs(boss, "Sorvane_FacingTavinDir");
  };
  for (const Case& c : cases) {
    const Value dir = faceAt(c.dx, c.dy);
    EXPECT_EQ(dir.Real(), c.dir) << c.dx << "," << c.dy;
    Var(boss, Dir) = dir;
    ASSERT_EQ(CallAs(boss, "Sorvane_SetSprite"), "");
    EXPECT_EQ(Var(boss, sprite_index).Real(), c.sprite) << c.dx << "," << c.dy;
  }
  // Each sector starts at its boundary: just before it the previous facing holds.
  struct Edge {
    double angle;
    int before, from;
  } edges[] = {{210, 3, 8}, {235, 8, 2}, {305, 2, 9}, {330, 9, 4}};
  for (const Edge& e : edges) {
    for (double d : {-0.05, 0.05}) {
      // The sine is negated because angles run counterclockwise while y grows downwards. At 200
      // pixels a twentieth of a degree is still about 0.17 pixels, enough to survive
      // single-precision positions: 209.95 must give 3 and 210.05 must give 8.
      const double a = (e.angle + d) * 3.14159265358979323846 / 180;
      EXPECT_EQ(faceAt(200 * std::cos(a), -200 * std::sin(a)).Real(), d < 0 ? e.before : e.from) << e.angle + d;
    }
  }
  Var(hero_, x) = bx;  // on the boss: angle 0, right
  Var(hero_, y) = by;
  EXPECT_EQ(CallScriptAs(boss, "Sorvane_FacingTavinDir").Real(), 4);
  // Neither number has a row in the facing table, so the script ends without writing. The 65 is
  // left from the last row of cases, since the edge checks in between ask for a facing but set no
  // sprite.
  for (int other : {0, 5}) {
    Var(boss, Dir) = other;
    ASSERT_EQ(CallAs(boss, "Sorvane_SetSprite"), "");
    EXPECT_EQ(Var(boss, sprite_index).Real(), 65) << "Dir " << other << " leaves the sprite";
  }
}

TEST_F(FinalBoss, TakesItemsOnlyOnTheFinalLevelWhileItsBagIsUpInTheIntroduction) {
  // Has to come before MakeBoss: with no instance the script's loop over bosses takes no turn, so
  // the answer cannot be true.
  EXPECT_FALSE(CallScript("Sorvane_TakingItems").Truthy()) << "no boss";
  CInstance* boss = MakeBoss();
  // The first row meets all four conditions and each later row drops exactly one, so a condition
  // lost from the script fails its own row.
  struct Case {
    int level;
    bool intro, take, bag, taking;
  } cases[] = {{13, true, true, true, true},   {12, true, true, true, false}, {13, false, true, true, false},
               {13, true, false, true, false}, {13, true, true, false, false}};
  for (const Case& c : cases) {
    Field(Glob(Level).Get(), Index) = c.level;
    Var(boss, Intro) = c.intro;
    Var(boss, TakeItems) = c.take;
    Var(boss, TakeItems_ShowBag) = c.bag;
    EXPECT_EQ(CallScript("Sorvane_TakingItems").Truthy(), c.taking)
        << c.level << " " << c.intro << c.take << c.bag;
  }
}

// The expected places fit one rule: each ball covers a share of the way to the other hand equal to
// progress minus 0.25, held between 0 and Charge_Lerp. Facing up, the hands are 18 apart: progress
// 0.5 gives 0.25 of 18, so 4.5 pixels and x = -4.5; from 0.75 on both balls share the middle at 0.
// With a lerp of 0 they stay at the hands.
TEST_F(FinalBoss, ChargeBallsMeetBetweenTheHandsAndGrowAsTheChargeFills) {
  CInstance* boss = FightingBoss();
  const double bx = Var(boss, x).Real(), by = Var(boss, y).Real();
  CInstance* left = Create(bx, by, "ObjsHigher_Upper", kEnergyBall);
  CInstance* right = Create(bx, by, "ObjsHigher_Upper", kEnergyBall);
  Var(boss, Charge_InstL) = left->id;
  Var(boss, Charge_InstR) = right->id;
  // A known depth makes the expected ones readable as offsets: 105 is behind the boss, 95 and 97
  // before him. Facing left (3), the left ball is in front and the right one hidden behind; facing
  // right (4) it is the other way round.
  Var(boss, depth) = 100;
  struct Case {
    int dir;
    double progress, lerp;
    double lx, ly, rx, ry;
    int frame, ldepth, rdepth;
  } cases[] = {
      {1, 0.2, 0.5, -9, -28, 9, -28, 2, 105, 105},   {1, 0.5, 0.5, -4.5, -28, 4.5, -28, 1, 105, 105},
      {1, 0.75, 0.5, 0, -28, 0, -28, 0, 105, 105},   {1, 0.9, 0.5, 0, -28, 0, -28, 0, 105, 105},
      {8, 0.75, 0.5, -7, -18, -7, -18, 0, 95, 97},   {8, 0.2, 0.5, -3, -14, -11, -22, 2, 95, 97},
      {3, 0.9, 0, -8, -17, -8, -23, 0, 95, 105},     {4, 0.6, 0, 8, -23, 8, -17, 1, 105, 95},
      {9, 0.3, 0.5, 10.6, -21.6, 3.4, -14.4, 2, 97, 95}, {2, 0.5, 0.5, 5.5, -22, -5.5, -22, 1, 95, 95},
  };
  for (const Case& c : cases) {
    Var(boss, Dir) = c.dir;
    Var(boss, Charge_PosIndex) = c.progress;
    Var(boss, Charge_Lerp) = c.lerp;
    ASSERT_EQ(CallAs(boss, "Sorvane_UpdateCharge"), "");
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " progress " << c.progress);
    EXPECT_NEAR(Var(left, x).Real() - bx, c.lx, 1e-3);  // positions are kept in single precision
    EXPECT_NEAR(Var(left, y).Real() - by, c.ly, 1e-3);
    EXPECT_NEAR(Var(right, x).Real() - bx, c.rx, 1e-3);
    EXPECT_NEAR(Var(right, y).Real() - by, c.ry, 1e-3);
    // The frame counts down as the charge fills: 2 at progress 0.2 and 0.3, 1 at 0.5 and 0.6, 0
    // from 0.75.
    EXPECT_EQ(Var(boss, Charge_ImageIndex).Real(), c.frame);
    EXPECT_EQ(Var(left, image_index).Real(), c.frame);
    EXPECT_EQ(Var(left, depth).Real(), c.ldepth);
    EXPECT_EQ(Var(right, depth).Real(), c.rdepth);
  }
  // A destroyed ball (or noone) is skipped.
  CallScript("instance_destroy", {right->id});
  Var(boss, Charge_InstR) = -4;
  EXPECT_EQ(CallAs(boss, "Sorvane_UpdateCharge"), "");
}

TEST_F(FinalBoss, ADroppedBombFallsRedFromAboveWithItsPuffOnTheHighestLayer) {
  CInstance* boss = FightingBoss();
  ASSERT_EQ(CallAs(boss, "Sorvane_DropBomb", {300, 600}), "");
  CInstance* bomb = Only(kBombObj);
  ASSERT_NE(bomb, nullptr);
  EXPECT_EQ(Var(bomb, z).Real(), 48);
  EXPECT_EQ(Var(bomb, vz).Real(), -0.5);
  EXPECT_EQ(Var(bomb, State).Real(), 4);
  EXPECT_TRUE(Var(bomb, Red).Truthy());
  EXPECT_EQ(Var(bomb, y_base).Real(), 600);
  // The height is taken off the ground position: 600 - 48 = 552.
  EXPECT_EQ(Var(bomb, y).Real(), 552);
  EXPECT_EQ(Var(bomb, alarm)[0].Real(), 55);
  CInstance* poof = Only(kPoofObj);
  ASSERT_NE(poof, nullptr);
  // The puff sits 16 pixels below the bomb's starting place: 552 + 16 = 568.
  EXPECT_EQ(Var(poof, y).Real(), 568);
  EXPECT_EQ(Var(poof, layer).Real(), CallScript("layer_get_id", {"ObjsHighest"}).Real());
}

TEST_F(FinalBoss, TheIntroductionTakesTheItemsBetweenItsTwoMessagesThenTheFightBegins) {
  // Uses MakeBoss, not FightingBoss, which would switch the introduction off.
  CInstance* boss = MakeBoss();
  EXPECT_EQ(Var(boss, Energy).Real(), 24);
  EXPECT_EQ(Var(boss, State).Real(), 2);
  // Only its id matters to the hero. It is an explosion object as well, so it has to be gone, as
  // checked below, before the explosions are counted.
  CInstance* carried = Make(kExplosion, 0, 0);
  Var(hero_, ItemHolding) = carried->id;
  ASSERT_EQ(Frames(boss, 29), "");
  EXPECT_EQ(EnemyCallsOf("MsgBox"), 0);
  // The MsgBox fake only records the call and opens nothing, so the test makes the box itself. It
  // must exist before the step that asks for the message, or the boss would find no open box and
  // go on.
  CInstance* box = Make(kDialogueBox, 0, 0);  // the first message is open
  ASSERT_EQ(Frame(boss), "");
  EXPECT_EQ(LastEnemyCallOf("Music_Play"), "Music_Play(21, undefined)");
  EXPECT_EQ(EnemyCallsOf("MsgBox"), 1);
  EXPECT_TRUE(Var(boss, IntroMsg1).Truthy());
  ASSERT_EQ(Frames(boss, 50), "");
  EXPECT_FALSE(Var(boss, TakeItems).Truthy()) << "waits for the message";
  CallScript("instance_destroy", {box->id});
  ASSERT_EQ(Frame(boss), "");
  EXPECT_TRUE(Var(boss, TakeItems).Truthy());
  EXPECT_EQ(Var(hero_, State).Real(), 0);
  // Intro and TakeItems are both set by now; the answer is still no because the bag does not show
  // yet.
  EXPECT_FALSE(CallScript("Sorvane_TakingItems").Truthy());
  ASSERT_EQ(Frames(boss, 30), "");
  EXPECT_TRUE(Var(boss, TakeItems_ShowBag).Truthy()) << "the bag is over the hero";
  EXPECT_TRUE(CallScript("Sorvane_TakingItems").Truthy());
  EXPECT_FALSE(Alive(carried)) << "the carried thing is taken";
  EXPECT_EQ(Var(hero_, ItemHolding).Real(), -4);
  int rise = 0;
  // The cap turns a bag that never arrives into a failed check below instead of an endless loop.
  while (!Var(boss, TakeItems_ShowShield).Truthy() && rise < 200) {
    ASSERT_EQ(Frame(boss), "");
    ++rise;
  }
  EXPECT_LT(rise, 200);
  EXPECT_EQ(Var(boss, TakeItems_BagPosY).Real(), Var(boss, y).Real() + 12);
  ASSERT_EQ(Frames(boss, 100), "");
  EXPECT_EQ(Count(kExplosion), 1) << "the first explosion 100 steps after the bag arrived";
  // The second explosion's timer, armed in the alarm phase, counts down in that same phase.
  ASSERT_EQ(Frames(boss, 62), "");
  // Eight more explosions follow the first, 8 steps apart except for one gap of 7, the timer that
  // loses a step in the phase that armed it: 100 + 7 + 7 * 8 = 163. After 162 steps the inventory
  // must therefore be untouched.
  EXPECT_EQ(EnemyCallsOf("Inventory_ClearAll"), 0);
  ASSERT_EQ(Frame(boss), "");
  EXPECT_EQ(EnemyCallsOf("Inventory_ClearAll"), 1) << "with the ninth explosion, 163 steps after the bag arrived";
  EXPECT_EQ(Count(kExplosion), 9);
  EXPECT_FALSE(Var(boss, TakeItems_ShowBag).Truthy());
  // Made ahead of the second message for the same reason as the first box; while it exists, Intro
  // has to stay set.
  box = Make(kDialogueBox, 0, 0);
  ASSERT_EQ(Frames(boss, 30), "");
  EXPECT_EQ(EnemyCallsOf("MsgBox"), 2);
  EXPECT_TRUE(Var(boss, Intro).Truthy());
  CallScript("instance_destroy", {box->id});
  ASSERT_EQ(Frame(boss), "");
  // Closing the box ends the introduction and frees the hero within one step; the script's first
  // step runs only in the step after.
  EXPECT_FALSE(Var(boss, Intro).Truthy());
  EXPECT_EQ(Var(hero_, State).Real(), 1);
  ASSERT_EQ(Frame(boss), "");
  EXPECT_EQ(Var(boss, ScriptIndex).Real(), 1) << "step 0, a 20-step wait, runs at once";
  EXPECT_EQ(Var(boss, alarm)[0].Real(), 20);
}

TEST_F(FinalBoss, TheAttackScriptHasItsFiftySixStepsAndMovesNeverStayUnlessTheyMust) {
  CInstance* boss = FightingBoss();
  const Value script = Var(boss, Script).Get();
  ASSERT_EQ(CallScript("array_length", {script}).Real(), 56);
  // Actions by index, in order.
  const int actions[56] = {0, 5, 0, 3, 4, 0, 5, 0, 3, 4, 0, 5, 0, 6, 0, 5, 0, 1, 4, 0, 2, 4, 0, 1, 4, 0, 2, 4,
                           0, 5, 0, 3, 4, 0, 5, 0, 6, 0, 5, 0, 1, 4, 0, 2, 4, 0, 1, 4, 0, 2, 4, 0, 5, 0, 3, 7};
  // Other tests jump into the script by position, so inserting or removing a step breaks them too:
  // 3, 17 and 20 are charges (actions 3, 1 and 2), 4 fires (action 4), 13 is the bomb rain (action
  // 6) and 55 the gravity phase (action 7).
  for (int i = 0; i < 56; ++i) EXPECT_EQ(CallScript("array_get", {ScriptStepOf(boss, i), 0}).Real(), actions[i]) << i;
  // A move with several targets must leave out the one the boss stands on: from 0, step 15 may
  // pick only 2. A move with a single target keeps it even when he is already there, as steps 11
  // and 52 show.
  struct Move {
    int step;
    double standing;
    std::vector<double> allowed;
  } moves[] = {{11, 1, {1}}, {15, 0, {2}}, {15, 2, {0}}, {15, 4, {0, 2}}, {52, 7, {7}}, {1, 1, {0, 2, 3, 4, 5, 6, 7, 8}}};
  for (const Move& m : moves) {
    // Where several targets are allowed the pick may differ between runs, so each row is repeated
    // and every pick has to be in its list.
    for (int run = 0; run < 8; ++run) {
      Var(boss, CurrentPos) = m.standing;
      // The run before left State at 8; without this reset the check for 8 could pass on the old
      // value.
      Var(boss, State) = 2;
      Var(boss, BlackballMorph) = 255;
      Next(boss, m.step);
      ASSERT_EQ(Frame(boss), "");
      EXPECT_EQ(Var(boss, State).Real(), 8);
      const double to = Var(boss, MovePos).Real();
      EXPECT_NE(std::find(m.allowed.begin(), m.allowed.end(), to), m.allowed.end())
          << "step " << m.step << " from " << m.standing << " picked " << to;
    }
  }
}

TEST_F(FinalBoss, ChargesEndAfterTheirStepsThenFireFromTheHandAtTheHero) {
  CInstance* boss = FightingBoss();
  Var(hero_, x) = Var(boss, x).Real();
  Var(hero_, y) = Var(boss, y).Real() + 80;  // straight below
  // The charging balls are energy balls even where the shot is a blue one, so `balls` counts
  // kEnergyBall in every row and only `shotObject` differs.
  struct Case {
    int chargeStep;
    int steps;
    int balls;
    int shotObject;
  } cases[] = {{3, 30, 2, kEnergyBall}, {17, 15, 1, kBlueBall}, {20, 15, 1, kBlueBall}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "charge step " << c.chargeStep);
    Next(boss, c.chargeStep);
    // Runs one step fewer than the charge lasts: 29 of 30, or 14 of 15. The flag that Next raised
    // must be down from the first of them, and the Frame after the loop raises it again.
    for (int i = 1; i < c.steps; ++i) {
      ASSERT_EQ(Frame(boss), "");
      EXPECT_FALSE(Var(boss, ScriptNext).Truthy()) << i;
    }
    EXPECT_EQ(Count(kEnergyBall), c.balls);
    ASSERT_EQ(Frame(boss), "");
    EXPECT_TRUE(Var(boss, ScriptNext).Truthy()) << "the n-th step of an n-step charge ends it";
    EXPECT_EQ(Var(boss, Dir).Real(), 2);
    ASSERT_EQ(Frame(boss), "");  // the fire step
    EXPECT_EQ(Var(boss, State).Real(), 7);
    // Counting both kinds together shows that no charge ball is left over beside the shot.
    EXPECT_EQ(Count(kEnergyBall) + Count(kBlueBall), 1) << "the charge balls are gone, one shot flies";
    CInstance* shot = Only(c.shotObject);
    ASSERT_NE(shot, nullptr);
    const double svx = Var(shot, vx).Real(), svy = Var(shot, vy).Real();
    EXPECT_NEAR(std::sqrt(svx * svx + svy * svy), 6.5, 1e-5);
    // Not quite 6.5, because the shot leaves from beside the boss's middle. From a hand at (11,
    // -22) to a hero 80 below it goes 11 across and 102 down, so vy would be about 6.46.
    EXPECT_GT(svy, 6) << "down at the hero";
    EXPECT_EQ(Count(kShotEnd), c.balls) << "each charge ball bursts in view";
    CallScript("instance_destroy", {shot->id});
    // Comes after the shot's own removal, because an energy ball that ends in view leaves a burst
    // too. The other way round, that burst would be counted in the next row.
    CallScript("instance_destroy", {kShotEnd});
  }
  // Both charge balls gone: the shot leaves from the middle of the two hand points.
  Var(boss, Charge_InstL) = -4;
  Var(boss, Charge_InstR) = -4;
  Var(boss, Dir) = 1;
  Next(boss, 4);
  ASSERT_EQ(Frame(boss), "");
  CInstance* shot = Only(kEnergyBall);
  ASSERT_NE(shot, nullptr);
  // Facing up, the hand points are (-9, -28) and (9, -28), so their middle is (0, -28).
  EXPECT_NEAR(Var(shot, x).Real() - Var(boss, x).Real(), 0, 1e-9);
  EXPECT_NEAR(Var(shot, y).Real() - Var(boss, y).Real(), -28, 1e-9);
  EXPECT_EQ(Var(shot, alarm)[0].Real(), 2) << "its trail starts";
}

TEST_F(FinalBoss, TheBombRainDropsFiveBombsTwentyFourStepsApartAndAKnockBackStopsIt) {
  CInstance* boss = FightingBoss();
  Next(boss, 13);
  ASSERT_EQ(Frame(boss), "");
  EXPECT_EQ(Var(boss, Dir).Real(), 2);
  // The place where a knock-back during the rain would pick the script up again: the move after
  // it, not the rain itself.
  EXPECT_EQ(Var(boss, ScriptIndexBombMove).Real(), 15);
  std::vector<int> dropped;
  int next = -1;
  for (int step = 1; step <= 130 && next < 0; ++step) {
    const int before = Count(kBombObj);
    ASSERT_EQ(Frame(boss), "");
    if (Count(kBombObj) > before) dropped.push_back(step);
    // The rain is step 13, so when it ends step 14, a wait, runs and leaves the index at 15. That
    // happens 24 steps after the last bomb: 97 + 24 = 121.
    if (Var(boss, ScriptIndex) == 15) next = step;  // the rain is over: the next step ran
  }
  EXPECT_EQ(dropped, (std::vector<int>{1, 25, 49, 73, 97}));
  EXPECT_EQ(next, 121);
  // Every bomb lands within 16 pixels of a bottom-row point; each bottom point gets one at least.
  std::set<int> columns;
  for (int k = 0; k < Count(kBombObj); ++k) {
    CInstance* b = Only(kBombObj, k);
    const double by = Var(b, y_base).Real(), bx = Var(b, x).Real();
    EXPECT_LE(std::abs(by - (kRoomY + 176)), 16);
    // The bottom points lie 64 pixels apart and the tolerance is 16, so a bomb can belong to one
    // column at most. The set drops repeats, which five bombs over three columns must produce.
    for (int c = 0; c < 3; ++c)
      if (std::abs(bx - (kRoomX + 64 + 64 * c)) <= 16) columns.insert(c);
  }
  EXPECT_EQ(columns.size(), 3u);
}

TEST_F(FinalBoss, AnEndedKnockBackRestartsTheScriptWhereTheFightHasGot) {
  CInstance* boss = FightingBoss();
  struct Case {
    double bombMove, energy;
    int expectIndex;
    bool pushed;
  } cases[] = {{0, 20, 1, true}, {15, 10, 16, true}, {38, 4, 39, false}};
  for (const Case& c : cases) {
    Var(boss, ScriptIndexBombMove) = c.bombMove;
    Var(boss, Energy) = c.energy;
    // Both timers are left running, as if the hit had broken into a step; a timer that survived
    // the restart could push the script on a second time.
    Var(boss, alarm)[0] = 7;
    Var(boss, alarm)[2] = 9;
    // The parent's Step raises the one-step flag where the knock-back time runs out.
    Var(boss, State) = 10;
    // One step left, so the time runs out in the very Step performed below.
    Var(boss, KnockBackTime) = 1;
    // Only the Step event is performed, not a whole Frame, so no alarm phase counts the timers
    // down and the -1 on alarm 2 has to come from the restart.
    ASSERT_EQ(Perform(boss, kStepEvent, 0), "");
    SCOPED_TRACE(testing::Message() << "resume " << c.bombMove);
    // One past the resume point: resuming at 15 runs step 15 and leaves 16.
    EXPECT_EQ(Var(boss, ScriptIndex).Real(), c.expectIndex) << "the step at the resume point ran";
    EXPECT_EQ(Var(boss, alarm)[2].Real(), -1);
    EXPECT_EQ(Var(boss, KnockBackEnabled).Truthy(), c.pushed);
    EXPECT_EQ(Var(boss, Hit_Sound).Real(), c.pushed ? 62 : 61);
  }
}

TEST_F(FinalBoss, TheDefeatWinsTheGameOnceAndHandsOverToTheEndingAfterSixteenExplosions) {
  CInstance* boss = FightingBoss();
  // Gives the defeat a bomb to clear away; without one, the count of 0 below would prove nothing.
  CallAs(boss, "Sorvane_DropBomb", {300, 600});
  ASSERT_EQ(Count(kBombObj), 1);
  Glob(Paused) = true;  // the defeat runs whatever holds the game
  Var(boss, Energy) = 0;
  ASSERT_EQ(Frame(boss), "");
  EXPECT_EQ(Var(boss, State).Real(), 19);
  EXPECT_TRUE(Glob(GameBeaten).Truthy());
  EXPECT_EQ(Glob(Time_PlayingTotalEnd).Real(), 4321);
  EXPECT_EQ(CallScript("array_get", {Glob(StatsToAdd).Get(), 1}).Real(), 1);
  EXPECT_EQ(CallScript("array_get", {Glob(StatsToAdd).Get(), 3}).Real(), 1);
  EXPECT_EQ(Count(kBombObj), 0) << "every bomb goes up in smoke";
  EXPECT_EQ(Count(kDeathEffect), 1);
  EXPECT_EQ(Var(hero_, State).Real(), 0);
  Var(boss, ScriptNext) = true;  // requested by a timer still running: nothing starts
  ASSERT_EQ(Frames(boss, 29), "");
  EXPECT_EQ(EnemyCallsOf("MsgBox"), 0);
  // Made one step ahead of the message, since the recorded MsgBox call opens no box. As long as it
  // exists no explosion may start.
  CInstance* box = Make(kDialogueBox, 0, 0);
  ASSERT_EQ(Frame(boss), "");
  EXPECT_EQ(EnemyCallsOf("MsgBox"), 1) << "the defeat message 30 steps later";
  ASSERT_EQ(Frames(boss, 20), "");
  EXPECT_EQ(Count(kExplosion), 0) << "the explosions wait for the message";
  CallScript("instance_destroy", {box->id});
  Glob(Paused) = false;
  int explosionsAtDestroyed = -1, endingAt = -1;
  for (int step = 1; step <= 200 && endingAt < 0; ++step) {
    ASSERT_EQ(Frame(boss), "");
    // Latched on the first step that shows the flag, because the count goes on from 14 to 16
    // afterwards.
    if (explosionsAtDestroyed < 0 && Var(boss, BossDestroyed).Truthy()) explosionsAtDestroyed = Count(kExplosion);
    if (Count(kEnding) > 0) endingAt = step;
  }
  EXPECT_EQ(EnemyCallsOf("Music_Stop"), 1);
  EXPECT_EQ(Count(kExplosion), 16);
  EXPECT_EQ(explosionsAtDestroyed, 14);
  // The first explosion falls in step 2 of this loop and the sixteenth 15 gaps of 8 later, in step
  // 122, the same step that makes the ending.
  EXPECT_EQ(endingAt, 2 + 15 * 8) << "the first explosion one step after the message, then one every 8";
  EXPECT_EQ(Var(hero_, Facing).Real(), 2);
  // Long enough for several more 8-step gaps, so a sequence that started over would show up as a
  // second ending.
  ASSERT_EQ(Frames(boss, 40), "");
  EXPECT_EQ(Count(kEnding), 1) << "the boss stays, defeated, and makes no second ending";
  EXPECT_EQ(Var(boss, State).Real(), 19);
  EXPECT_EQ(CallScript("array_get", {Glob(StatsToAdd).Get(), 1}).Real(), 1);
  EXPECT_TRUE(Alive(boss));
}

TEST_F(FinalBoss, TheGravityBallPulsesWithTheBossTimerAndEndsWithIt) {
  CInstance* boss = FightingBoss();
  Next(boss, 55);
  ASSERT_EQ(Frame(boss), "");
  ASSERT_TRUE(Var(boss, GravityBall).Truthy());
  CInstance* ball = Base_InstanceIdMapFind(Var(boss, GravityBallInst).Int());
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(Var(ball, y).Real(), Var(boss, y).Real() - 54);
  EXPECT_EQ(Var(boss, alarm)[6].Real(), 220);
  // The ball follows the phase timer only once it has been full, which its Step notes at frame 2
  // or above. On a lower frame Init would stay false and the rows below would leave the frame
  // alone.
  Var(ball, image_index) = 2;
  struct Case {
    double left, frame;
  } cases[] = {{5, 1}, {3, 1}, {2, 0}, {0, 0}};
  for (const Case& c : cases) {
    // Written anew for each row, and only the ball's own Step is performed, so the boss's timer
    // does not move between the write and the check.
    Var(boss, alarm)[6] = c.left;
    ASSERT_EQ(Perform(ball, kStepEvent, 0), "");
    // Stays set although the first row already puts the frame back to 1: Init is never cleared by
    // the ball's Step.
    EXPECT_TRUE(Var(ball, Init).Truthy());
    EXPECT_EQ(Var(ball, image_index).Real(), c.frame) << c.left;
  }
  // A shot that ends during the gravity phase leaves no burst; a blue ball does.
  CInstance* shot = Create(kRoomX + 50, kRoomY + 50, "ObjsHigher_Upper", kEnergyBall);
  // The boss's GravityBall is still set here, which makes the energy ball's Destroy return before
  // it places a burst.
  CallScript("instance_destroy", {shot->id});
  EXPECT_EQ(Count(kShotEnd), 0);
  CInstance* blue = Create(kRoomX + 50, kRoomY + 50, "ObjsHigher_Upper", kBlueBall);
  CallScript("instance_destroy", {blue->id});
  EXPECT_EQ(Count(kShotEnd), 1);
  // The hero falling cuts the phase short: the ball goes in the next step.
  Var(boss, alarm)[6] = 100;
  Var(hero_, State) = 22;
  ASSERT_EQ(Frame(boss), "");
  ASSERT_EQ(Frame(boss), "");
  EXPECT_FALSE(Alive(ball));
  EXPECT_FALSE(Var(boss, GravityBall).Truthy());
  EXPECT_EQ(Var(boss, ScriptIndex).Real(), 1) << "the script starts again at its first step";
}

TEST_F(FinalBoss, TheMorphBallCarriesTheBossToItsTargetAndHandsItsReappearingBack) {
  CInstance* boss = FightingBoss();
  struct Case {
    // The second row starts on its target. The direction is then 0, so the ball flies 4 pixels
    // right to 304, counts as past 300 and snaps back. The last row covers about 175.3 pixels at 4
    // a step, so step 44 overshoots by less than a pixel and snaps too.
    double fromX, fromY, toX, toY;
  } cases[] = {{300, 600, 300, 560}, {300, 600, 300, 600}, {300, 600, 393, 511}, {400, 600, 256, 700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "to " << c.toX << "," << c.toY);
    // Anything but 1, so that the 1 found at the end must have come from the ball.
    Var(boss, State) = 0;
    Value target = Struct();
    // The target has to be there at creation: the ball's Create works out its velocity from MoveX
    // and MoveY and does not do so again.
    Field(target, MoveX) = c.toX;
    Field(target, MoveY) = c.toY;
    CInstance* ball = Create(c.fromX, c.fromY, "ObjsHigher_Upper", kMorphBall, target);
    Glob(Paused) = true;
    // Four times the 5-step delay between morph frames, so a morph timer that ignored the pause
    // would have fired by now.
    ASSERT_EQ(Frames(ball, 20), "");
    EXPECT_EQ(Var(ball, x).Real(), c.fromX) << "paused, it neither morphs nor flies";
    Glob(Paused) = false;
    int steps = 0;
    while (Alive(ball) && steps < 400) {
      ASSERT_EQ(Frame(ball), "");
      ++steps;
    }
    EXPECT_LT(steps, 400);
    EXPECT_EQ(Var(boss, State).Real(), 1);
    // Exact equality holds because the arrival step snaps the ball first and places the boss from
    // it afterwards.
    EXPECT_EQ(Var(boss, x).Real(), c.toX) << "snapped onto the target";
    EXPECT_EQ(Var(boss, y_base).Real(), c.toY + 16);
  }
}

TEST_F(FinalBoss, AFlyingEnergyBallTrailsEveryTwoStepsAndBurstsOnlyInView) {
  // Never touched again but needed: the ball reads its palette row from the boss.
  CInstance* boss = FightingBoss();
  (void)boss;
  struct Case {
    double startX;
    bool burst;
  } cases[] = {{kRoomX + 100, true}, {kRoomX - 12, false}};  // the second just outside the view
  for (const Case& c : cases) {
    Value init = Struct();
    // Needed at the end of the ball's life, when the burst's layer name is built from its floor
    // level.
    Field(init, FloorLevel) = 1;
    CInstance* ball = Create(c.startX, kRoomY + 100, "ObjsHigher_Upper", kEnergyBall, init);
    // Slow on purpose: six steps move it six pixels, so the second ball, from 12 pixels left of
    // the room, is still out of view when it is destroyed.
    Var(ball, vx) = 1;
    // Creation does not start the trail; whoever fires the ball arms this timer. From then on it
    // rearms itself with TrailDelay, so pieces fall in steps 2, 4 and 6.
    Var(ball, alarm)[0] = 2;
    const int trailsBefore = Count(kTrail);
    ASSERT_EQ(Frames(ball, 6), "");
    EXPECT_EQ(Count(kTrail) - trailsBefore, 3);
    EXPECT_EQ(LastEnemyCallOf("Lighting_UpdateLight_RGB"), "Lighting_UpdateLight_RGB(1.3, 0.9, 0.5)") << "moving";
    Glob(Paused) = true;
    ASSERT_EQ(Frames(ball, 5), "");
    EXPECT_EQ(Count(kTrail) - trailsBefore, 3) << "paused: no trail, no flight";
    Glob(Paused) = false;
    // Counted anew for each row, since a burst from the row before may still exist.
    const int ends = Count(kShotEnd);
    CallScript("instance_destroy", {ball->id});
    EXPECT_EQ(Count(kShotEnd) - ends, c.burst ? 1 : 0) << c.startX;
  }
  // A trail piece fades with its frame.
  CInstance* trail = Only(kTrail);
  // Frame 3 takes 0.3 off every part: (1.3, 0.9, 0.5) becomes (1, 0.6, 0.2) and the radius goes
  // from 0.6 to 0.3.
  Var(trail, image_index) = 3;
  ASSERT_EQ(Perform(trail, kStepEvent, 0), "");
  EXPECT_EQ(LastEnemyCallOf("Lighting_UpdateLight_RGB"), "Lighting_UpdateLight_RGB(1, 0.6, 0.2)");
  EXPECT_NE(LastEnemyCallOf("Lighting_UpdateLight_Radius").find(", 0.3)"), std::string::npos);
}

}  // namespace bw::game::final_boss_test
