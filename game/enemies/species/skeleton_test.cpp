// The skeleton, in process: its defaults, the stand that turns its head a right angle and the walk
// that follows, the dodge from a sword swung close by (and when it does not dodge), the landing by
// kind, the bone throw with its poses, and the answer of each kind to a knock-back or stun.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"

namespace bw::game::skeleton_test {

using test::EnemyAnswers;

BW_VAR(Size);
BW_VAR(WalkSpeed);
BW_VAR(JumpSpeed);
BW_VAR(KnockBackV);
BW_VAR(Gravity);
BW_VAR(KnockBackTimeLen);
BW_VAR(KnockBackIgnoreZRule);
BW_VAR(Type);
BW_VAR(Dir);
BW_VAR(NextDir);
BW_VAR(HeadDir);
BW_VAR(Shoot);
BW_VAR(SaveVariables);
BW_VAR(ColorIndex);
BW_VAR(LastImageSpeed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

class SkeletonSpecies : public test::SpeciesLzWorld {
 protected:
  // Create flips a coin for Type, so the wanted kind is written over it afterwards. The starting
  // state stays random, and a test that depends on it must set it itself.
  CInstance* Skeleton(int type, double px = 100, double py = 100) {
    CInstance* s = Species(kSkeleton, px, py);
    Var(s, Type) = type;
    return s;
  }
  // The dodge needs both halves: a sword object to measure the distance to, and element 4 of the
  // hero's Action, which marks the step of the press. Nothing here clears that element again.
  void SwingSword(double px, double py) {
    CInstance* sword = Make(kSwordSwing, px, py);
    (void)sword;
    Value action = Zeros(8);
    action.Set(4, true);
    Var(hero_, Action) = action;
  }
  static int Sprite(CInstance* e) { return int(Value(Var(e, sprite_index)).Real()); }
};

TEST_F(SkeletonSpecies, ItStartsStandingOrWalkingWithItsOwnDefaults) {
  bool kinds[2] = {}, states[2] = {};
  // Kind and starting state are separate even draws in Create, so thirty skeletons leave next to
  // no chance that one of the four outcomes is missing.
  for (int i = 0; i < 30; ++i) {
    CInstance* s = Species(kSkeleton, 100, 100);
    // KnockBackV is derived in Create as JumpSpeed + 0.25, so 2.5 gives 2.75, and a change of
    // JumpSpeed has to change both values here.
    const struct {
      VariableName* v;
      double value;
    } defaults[] = {{&Size, 2}, {&WalkSpeed, 1}, {&JumpSpeed, 2.5}, {&KnockBackV, 2.75}, {&Gravity, -0.175},
                    {&KnockBackTimeLen, 24}};
    for (const auto& d : defaults) ASSERT_EQ(Var(s, *d.v).Real(), d.value) << d.v->Name();
    EXPECT_TRUE(Var(s, KnockBackIgnoreZRule).Truthy());
    EXPECT_FALSE(Var(s, Shoot).Truthy());
    kinds[Var(s, Type).Int()] = true;
    const int state = Var(s, State).Int();
    ASSERT_TRUE(state == 2 || state == 3) << state;
    states[state - 2] = true;
    EXPECT_EQ(CallScript("array_length", {Var(s, SaveVariables).Get()}).Int(), 1);
    EXPECT_STREQ(CallScript("array_get", {Var(s, SaveVariables).Get(), 0}).Text(), "Type");
    CallScript("instance_destroy", {s->id});
  }
  EXPECT_TRUE(kinds[0] && kinds[1]);
  EXPECT_TRUE(states[0] && states[1]);
}

TEST_F(SkeletonSpecies, StandingTurnsItsHeadARightAngleAndItWalksThatWayNext) {
  CInstance* s = Skeleton(0);
  for (int dir : {1, 2, 3, 4}) {
    // Standing picks NextDir from the current Dir, so Dir has to be in place before the state is
    // entered.
    Var(s, Dir) = dir;
    ASSERT_EQ(CallAs(s, "Enemy_UpdateState", {2}), "");
    const int next = Var(s, NextDir).Int();
    // Both sides tell the axis: Dir 1 or 2 is vertical and must lead to 3 or 4, while 3 or 4 must
    // lead to 1 or 2. For 1 -> 4 both sides are true, for 3 -> 2 both are false.
    EXPECT_EQ(dir <= 2, next >= 3) << dir << " -> " << next;
    EXPECT_EQ(Var(s, HeadDir).Real(), next);
    EXPECT_EQ(Var(s, alarm)[1].Real(), 32);
    EXPECT_EQ(Var(s, LastImageSpeed).Real(), 0);
    EXPECT_EQ(Sprite(s), 273);
    EXPECT_EQ(Var(s, image_index).Real(), dir - 1);
    // Alarm 1 ends the stand and alarm 0 ends the walk. Firing them by hand runs the whole cycle
    // without waiting out the steps.
    ASSERT_EQ(AlarmOf(s, 1), "");
    EXPECT_EQ(Var(s, State).Real(), 3);
    EXPECT_EQ(Var(s, Dir).Real(), next);
    EXPECT_EQ(std::abs(Var(s, vx).Real()) + std::abs(Var(s, vy).Real()), 1);
    const int a = Var(s, alarm)[0].Int();
    // The walk lasts a whole number of eights, from 32, 40, 48 up to 120 steps.
    EXPECT_TRUE(a >= 32 && a <= 120 && a % 8 == 0) << a;
    ASSERT_EQ(AlarmOf(s, 0), "");
    EXPECT_EQ(Var(s, State).Real(), 2);
  }
}

TEST_F(SkeletonSpecies, ItDodgesOnlyASwordSwungCloseOnItsFloorByAHeroItCanSee) {
  // The first two rows lie on either side of the dodge reach, where a distance of exactly 9 still
  // counts. The other three bring the sword nearer, to 120, and each breaks one other condition,
  // so that condition alone has to stop the dodge.
  const struct {
    bool pressed;
    double heroFloor;
    bool cape;
    double swordX;  // the skeleton's box reaches to 108
    bool dodges;
  } cases[] = {
      {true, 1, false, 125, true},  {true, 1, false, 126, false}, {false, 1, false, 120, false},
      {true, 0, false, 120, false}, {true, 1, true, 120, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pressed << " floor " << c.heroFloor << " cape " << c.cape << " at "
                                    << c.swordX);
    CInstance* s = Skeleton(0);
    // A standing skeleton keeps its box where the sword distances expect it; one that started out
    // walking would shift it during the step.
    ASSERT_EQ(CallAs(s, "Enemy_UpdateState", {2}), "");
    SwingSword(c.swordX, 100);
    if (!c.pressed) Var(hero_, Action) = Zeros(8);
    Var(hero_, FloorLevel) = c.heroFloor;
    Var(hero_, Cape) = c.cape;
    ASSERT_EQ(Frame(s), "");
    EXPECT_EQ(Var(s, State).Real() == 5, c.dodges);
    if (c.dodges) {
      // Away from the hero (right of it, below) at 2.75, up at 2.5, over the room, its timers off.
      const double away = std::atan2(-(100 - 150.0), 100 - 200.0) * 180 / M_PI;
      // The hero is at 200, 150, so the angle is atan2(50, -100), about 153.4 degrees, and the
      // speeds come to about -2.46 and -1.23: left and up. The sine is negated because angles turn
      // counter-clockwise while y grows downward.
      EXPECT_NEAR(Var(s, vx).Real(), 2.75 * std::cos(away * M_PI / 180), 1e-3);
      EXPECT_NEAR(Var(s, vy).Real(), -2.75 * std::sin(away * M_PI / 180), 1e-3);
      // The dodge starts after the inherited step has run, so gravity has not yet taken its 0.175
      // off.
      EXPECT_EQ(Var(s, vz).Real(), 2.5);
      EXPECT_EQ(Var(s, layer).Real(), LayerId("ObjsHighest"));
      // An alarm left running would put it into standing or walking in mid-air; -1 means off.
      EXPECT_EQ(Var(s, alarm)[0].Real(), -1);
      EXPECT_EQ(Var(s, alarm)[1].Real(), -1);
      EXPECT_EQ(Sprite(s), 272);
    }
    CallScript("instance_destroy", {s->id});
    // Given an object instead of an instance, this removes every sword swing, so the next case
    // does not measure its distance to an old one.
    CallScript("instance_destroy", {kSwordSwing});
  }
}

TEST_F(SkeletonSpecies, ItLandsStandingOrAimingAThrowByKindAndTheHerosCape) {
  const struct {
    int type;
    bool cape;
    int state;
  } cases[] = {{0, false, 2}, {0, true, 2}, {1, false, 7}, {1, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.type << (c.cape ? " cape" : ""));
    CInstance* s = Skeleton(c.type);
    ASSERT_EQ(CallAs(s, "Enemy_UpdateState", {5}), "");
    // The cape is set after take-off because it is read at the landing.
    Var(hero_, Cape) = c.cape;
    // The leap takes about 2 * 2.5 / 0.175, or 29 steps. If it never lands, the loop ends at 60
    // and the state check below fails.
    int steps = 0;
    while (Var(s, State).Real() == 5 && steps++ < 60) ASSERT_EQ(Frame(s), "");
    EXPECT_EQ(Var(s, State).Real(), c.state);
    EXPECT_EQ(Var(s, layer).Real(), LayerId("Objs_Upper"));
    CallScript("instance_destroy", {s->id});
  }
}

TEST_F(SkeletonSpecies, ItThrowsABoneThirtyStepsAfterFacingTheHero) {
  // Poses 0 and 1 swap frames within the same sprite, while 2 and 3 change to a walking sprite,
  // where -1 leaves the frame unchecked. The two x positions stand over different floors.
  const struct {
    double px;
    int pose, frame, sprite;
    const char* layer;
  } cases[] = {{100, 0, 1, 273, "ObjsHigher_Upper"},
               {100, 1, 0, 273, "ObjsHigher_Upper"},
               {140, 2, -1, 274, "ObjsHigher_Lower"},  // the walking sprites' frames are their own
               {140, 3, -1, 275, "ObjsHigher_Lower"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pose);
    CInstance* s = Skeleton(1, c.px, 100);
    ASSERT_EQ(CallAs(s, "Enemy_UpdateState", {7}), "");
    // The hero is 100 to the right and 50 below, or 60 and 50 from x 140, so the horizontal
    // distance is the larger in every case.
    EXPECT_EQ(Var(s, Dir).Real(), 4);  // the hero is to its right
    EXPECT_EQ(Var(s, HeadDir).Real(), 4);
    EXPECT_EQ(Var(s, vx).Real(), 0);
    EXPECT_EQ(Sprite(s), 273);
    EXPECT_EQ(Var(s, alarm)[2].Real(), 30);
    const int bones = Count(21);
    for (int i = 0; i < 29; ++i) ASSERT_EQ(Frame(s), "");
    EXPECT_EQ(Count(21), bones);
    // The throw reads the pose in the step it happens, so it is set just before the thirtieth
    // step.
    Var(s, image_index) = c.pose;
    ASSERT_EQ(Frame(s), "");  // alarm 2 sets the throw, the same step throws
    ASSERT_EQ(Count(21), bones + 1);
    // Bones of earlier cases may still be around. instance_find counts from 0, so the old count is
    // the index of the added one.
    CInstance* bone = Base_InstanceIdMapFind(CallScript("instance_find", {21, bones}).Int());
    EXPECT_EQ(Var(bone, x).Real(), c.px);
    // The floor stays the skeleton's own 1 even at x 140, where the layer is the lower one.
    EXPECT_EQ(Var(bone, FloorLevel).Real(), 1);
    EXPECT_EQ(Var(bone, ColorIndex).Real(), 1);
    EXPECT_EQ(Var(bone, layer).Real(), LayerId(c.layer));  // by the floor tile under it
    if (c.frame >= 0) { EXPECT_EQ(Var(s, image_index).Real(), c.frame); }
    EXPECT_EQ(Sprite(s), c.sprite);
    EXPECT_EQ(Var(s, alarm)[1].Real(), 30);
    // The skeleton is still in its attacking state, so a flag left set would throw another bone at
    // the next step.
    EXPECT_FALSE(Var(s, Shoot).Truthy());
    CallScript("instance_destroy", {s->id});
  }
}

TEST_F(SkeletonSpecies, AfterAKnockBackOrStunTheFirstKindWalksAtTheHeroTheSecondThrows) {
  // This moves the hero off his usual place to the right, so that facing up can come from aiming
  // at him.
  Var(hero_, x) = 100;
  Var(hero_, y) = 30;  // straight above
  for (int type : {0, 1}) {
    for (bool stun : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << type << (stun ? " stun" : " knock-back"));
      CInstance* s = Skeleton(type);
      if (stun) EndingStun(s);
      else EndingKnockBack(s);
      ASSERT_EQ(Frame(s), "");
      EXPECT_EQ(Var(s, State).Real(), type == 0 ? 3 : 7);
      // Both kinds end up facing him: the first is given the direction before it walks, the second
      // turns as it enters the attack.
      EXPECT_EQ(Var(s, Dir).Real(), 1);
      if (type == 0) {
        EXPECT_EQ(Var(s, vy).Real(), -1);
      }
      CallScript("instance_destroy", {s->id});
    }
  }
}

}  // namespace bw::game::skeleton_test
