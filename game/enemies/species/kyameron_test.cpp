// The Kyameron in process: the emitter's rest of one fixed length, its waking and its jump that
// releases a moving Kyameron, the moving one's bounces inside the water of its floor and its
// sparkles, its burst at the shore once its time is over, and its burst when struck, which
// restarts its emitter's rest.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_events_test.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::kyameron_test {

BW_VAR(IdleTime);
BW_VAR(MovingTime);
BW_VAR(ParentInst);
BW_VAR(Speed);
BW_VAR(TMID);
BW_VAR(Timeout);
BW_VAR(SparkleDelay);
BW_VAR(Hit_PlaySound);
BW_VAR(WallCollide_Bounce);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);

constexpr int kEmitter = 97, kMoving = 99, kBurst = 98, kSparkle = 285;

class Kyameron : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override {
    return {{kEmitter, "oEnemy_Kyameron_Emitter", 130, kBox},
            {kMoving, "oEnemy_Kyameron_Moving", 130, kBox},
            {kBurst, "oEnemy_Kyameron_Burst", 68, kBox}};
  }
  void SetUp() override {
    SpeciesGkWorld::SetUp();
    BoxSprites({131, 213, 215});
    Water(1, 5, 5, 15, 15);  // x and y 40..119 on the upper floor
  }
  CInstance* Released(CInstance* emitter) {
    const int before = Count(kMoving);
    Var(emitter, State) = 5;
    EXPECT_EQ(Ev(emitter, "Other", 7), "");
    EXPECT_EQ(Count(kMoving), before + 1);
    return Base_InstanceIdMapFind(CallScript("instance_find", {kMoving, before}).Int());
  }
};

TEST_F(Kyameron, TheEmitterRestsWakesAndJumpsAndReleasesOneEachCycle) {
  CInstance* e = Create(kEmitter, 80, 80);
  const double idle = Var(e, IdleTime).Real();
  EXPECT_GE(idle, 75);
  EXPECT_LE(idle, 120);
  EXPECT_EQ(Var(e, MovingTime).Real(), 200);
  EXPECT_EQ(Var(e, State).Real(), 0);
  EXPECT_EQ(AlarmOf(e, 0), idle);
  ASSERT_EQ(Ev(e, "Alarm", 0), "");
  EXPECT_EQ(Var(e, State).Real(), 1);
  EXPECT_EQ(AlarmOf(e, 1), 90);
  Var(e, image_index) = 0.5;
  ASSERT_EQ(Ev(e, "Alarm", 1), "");
  EXPECT_EQ(Var(e, State).Real(), 5);
  EXPECT_EQ(Var(e, image_index).Real(), 0);
  // The animation's end outside the jump does nothing.
  Var(e, State) = 1;
  ASSERT_EQ(Ev(e, "Other", 7), "");
  EXPECT_EQ(Count(kMoving), 0);
  for (int cycle = 0; cycle < 2; ++cycle) {
    CInstance* m = Released(e);
    EXPECT_EQ(Var(e, State).Real(), 0);
    EXPECT_EQ(AlarmOf(e, 0), idle);  // every rest is as long
    EXPECT_EQ(Var(m, x).Real(), 80);
    EXPECT_EQ(Var(m, ParentInst).Real(), e->id);
    EXPECT_EQ(AlarmOf(m, 0), 200);
    EXPECT_EQ(Var(m, FloorLevel).Real(), 1);
  }
  EXPECT_EQ(Count(kMoving), 2);  // it does not wait for the last one
}

TEST_F(Kyameron, TheMovingOneBouncesDiagonallyInsideTheWaterOfItsFloor) {
  for (int floor : {1, 0}) {
    CInstance* m = Create(kMoving, 80, 80, floor == 1 ? "Objs_Upper" : "Objs_Lower", floor);
    SCOPED_TRACE(floor);
    EXPECT_EQ(Var(m, Speed).Real(), 1.5);
    EXPECT_EQ(std::abs(Var(m, vx).Real()), 1.5);
    EXPECT_EQ(std::abs(Var(m, vy).Real()), 1.5);
    EXPECT_TRUE(Var(m, WallCollide_Bounce).Truthy());
    EXPECT_EQ(Var(m, TMID).Real(), Glob(floor == 1 ? TMID_Water_Upper : TMID_Water_Lower).Real());
    EXPECT_FALSE(Var(m, Timeout).Truthy());
    EXPECT_EQ(Var(m, ParentInst).Real(), -4);
    EXPECT_EQ(Var(m, SparkleDelay).Real(), 8);
    EXPECT_FALSE(Var(m, Hit_PlaySound).Truthy());
    EXPECT_EQ(AlarmOf(m, 1), 8);
    EXPECT_EQ(Var(m, State).Real(), 3);
  }
  // Near the right shore only the horizontal sense turns back.
  CInstance* m = Create(kMoving, 117, 80);
  Var(m, vx) = 1.5;
  Var(m, vy) = 1.5;
  ASSERT_EQ(StepOf(m), "");
  EXPECT_EQ(Var(m, vx).Real(), -1.5);
  EXPECT_EQ(Var(m, vy).Real(), 1.5);
  // It stays in the water however long it moves.
  for (int s = 0; s < 300; ++s) {
    ASSERT_EQ(StepOf(m), "");
    ASSERT_GE(Var(m, x).Real(), 40);
    ASSERT_LE(Var(m, x).Real(), 120);
    ASSERT_GE(Var(m, y).Real(), 40);
    ASSERT_LE(Var(m, y).Real(), 120);
  }
  EXPECT_TRUE(Alive(m));
  const int sparkles = Count(kSparkle);
  ASSERT_EQ(Ev(m, "Alarm", 1), "");
  EXPECT_EQ(Count(kSparkle), sparkles + 1);
  EXPECT_EQ(AlarmOf(m, 1), 8);
}

TEST_F(Kyameron, OnceItsTimeIsOverItBurstsAtTheShoreLeavingTheEmitterAlone) {
  CInstance* e = Create(kEmitter, 80, 80);
  CInstance* m = Released(e);
  Var(e, alarm)[0] = 33;
  ASSERT_EQ(Ev(m, "Alarm", 0), "");
  EXPECT_TRUE(Var(m, Timeout).Truthy());
  for (int s = 0; s < 100 && Alive(m); ++s) ASSERT_EQ(StepOf(m), "");
  Room_ApplyActivationChanges(room_.get());
  EXPECT_FALSE(Alive(m));
  EXPECT_EQ(Count(kBurst), 1);
  EXPECT_EQ(AlarmOf(e, 0), 33);
}

TEST_F(Kyameron, StruckItBurstsAtOnceAndItsEmitterRestsAgain) {
  CInstance* e = Create(kEmitter, 80, 80);
  CInstance* m = Released(e);
  Var(e, alarm)[0] = 5;
  Var(m, State) = 10;
  Var(m, KnockBackTime) = 20;
  ASSERT_EQ(StepOf(m), "");
  Room_ApplyActivationChanges(room_.get());
  EXPECT_FALSE(Alive(m));
  EXPECT_EQ(Count(kBurst), 1);
  EXPECT_EQ(AlarmOf(e, 0), Var(e, IdleTime).Real());
  // One without an emitter bursts all the same.
  CInstance* lone = Create(kMoving, 80, 80);
  Var(lone, State) = 10;
  Var(lone, KnockBackTime) = 20;
  ASSERT_EQ(StepOf(lone), "");
  Room_ApplyActivationChanges(room_.get());
  EXPECT_FALSE(Alive(lone));
  EXPECT_EQ(Count(kBurst), 2);
}

}  // namespace bw::game::kyameron_test
