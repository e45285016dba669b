// The wallmaster, in process: its strength by level, the spawn wait (which no pause holds) and the
// fade-in, the chase, the swoop (or the rest when the hero stands in a doorway), hiding over hiding
// rooms, keeping still while the hero rests, leaving at a boss room, and its replacement at death.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"

namespace bw::game::wallmaster_test {

BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(StartRoomIndex);
BW_VAR(Attack);
BW_VAR(Speed);
BW_VAR(IdleFrames);
BW_VAR(IgnoreWalls);
BW_VAR(Dir_Init);
BW_VAR(z);
BW_VAR(z_frame);
BW_VAR(SpawnWait);
BW_VAR(CanHurtTavin);
BW_VAR(Alpha);
BW_VAR(Invisible);
BW_VAR(Energy);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(TransitionRoomIndex);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(layer);

class WallmasterSpecies : public test::SpeciesLzWorld {
 protected:
  void SetUp() override {
    SpeciesLzWorld::SetUp();
    Glob(TransitionRoomIndex) = -1;
    SetRoom(0, 0);
  }
  // Every position lies in room 0 here; its template class and subclass.
  void SetRoom(int cls, int sub, double level = 1) {
    Value room = Struct();
    Field(room, TemplateClass) = cls;
    Field(room, TemplateSubClass) = sub;
    SetLevelIndex(level, Array({room, room}));
  }
  // A hand as the level start makes it: on both floors, its first drift upwards.
  CInstance* Hand(double px = 100, double py = 60) {
    CInstance* h = Make(kWallmaster, px, py, "Objs_Upper");
    Var(h, FloorLevel) = 2;
    Var(h, ItemHolding) = -1;
    Var(h, SectionID) = 0;
    Var(h, RoomIndex) = 1;
    Var(h, Dir_Init) = 90;
    Var(h, mask_index_) = Value::Asset(ASSET_SPRITE, kBox);
    EXPECT_EQ(Run(h, "Create_0", kCreate, 0), "");
    return h;
  }
  // Past the spawn wait and the fade-in.
  static void Ready(CInstance* h) {
    for (int i = 0; i < 240; ++i) ASSERT_EQ(Frame(h), "");
    ASSERT_EQ(Var(h, Alpha).Real(), 1);
  }
};

TEST_F(WallmasterSpecies, ItGrowsStrongerWithTheLevelItsSpeedUpToAPoint) {
  const struct {
    double level, attack, speed, idle;
  } levels[] = {{0, 0.25, 0.475, 41}, {4, 1.25, 0.575, 37}, {11, 3, 0.75, 30}, {12, 3.25, 0.75, 29}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l.level);
    SetRoom(0, 0, l.level);
    CInstance* h = Hand(100, 60);
    EXPECT_EQ(Var(h, Attack).Real(), l.attack);
    EXPECT_NEAR(Var(h, Speed).Real(), l.speed, 1e-12);
    EXPECT_EQ(Var(h, IdleFrames).Real(), l.idle);
    EXPECT_EQ(Var(h, StartX).Real(), 100);
    EXPECT_EQ(Var(h, StartY).Real(), 60);
    EXPECT_EQ(Var(h, StartRoomIndex).Real(), 1);
    EXPECT_TRUE(Var(h, IgnoreWalls).Truthy());
    EXPECT_EQ(Var(h, z).Real(), 24);
    EXPECT_EQ(Var(h, layer).Real(), LayerId("ObjsHighest"));
    EXPECT_EQ(Var(h, State).Real(), 0);
    EXPECT_EQ(Var(h, alarm)[1].Real(), l.idle);
    EXPECT_EQ(Var(h, alarm)[2].Real(), 200);
    EXPECT_TRUE(Var(h, SpawnWait).Truthy());
    EXPECT_FALSE(Var(h, CanHurtTavin).Truthy());
    EXPECT_EQ(Var(h, Alpha).Real(), 0);
    CallScript("instance_destroy", {h->id});
  }
}

TEST_F(WallmasterSpecies, ItWaitsTwoHundredStepsEvenPausedThenFadesInDriftingUp) {
  CInstance* h = Hand(100, 60);
  Glob(Paused) = true;  // the wait comes before the pause hold
  for (int i = 0; i < 199; ++i) ASSERT_EQ(Frame(h), "");
  EXPECT_TRUE(Var(h, SpawnWait).Truthy());
  EXPECT_EQ(Var(h, z).Real(), 24);
  Glob(Paused) = false;
  ASSERT_EQ(Frame(h), "");
  EXPECT_FALSE(Var(h, SpawnWait).Truthy());
  EXPECT_EQ(Var(h, State).Real(), 3);
  EXPECT_EQ(Var(h, vx).Real(), 0);
  EXPECT_NEAR(Var(h, vy).Real(), -0.5, 1e-9);
  // Forty steps (that one the first) of drifting straight up while it fades in; it hurts only once
  // it is whole.
  for (int i = 0; i < 38; ++i) {
    ASSERT_EQ(Frame(h), "");
    EXPECT_EQ(Var(h, vx).Real(), 0) << i;
    EXPECT_FALSE(Var(h, CanHurtTavin).Truthy()) << i;
  }
  EXPECT_LT(Var(h, Alpha).Real(), 1);
  ASSERT_EQ(Frame(h), "");
  EXPECT_EQ(Var(h, Alpha).Real(), 1);
  EXPECT_TRUE(Var(h, CanHurtTavin).Truthy());
  // Then it steers at a point above the hero, each axis at 0.5 give or take 0.1.
  ASSERT_EQ(Frame(h), "");
  EXPECT_GT(Var(h, vx).Real(), 0);
  EXPECT_GT(Var(h, vy).Real(), 0);
  const double d = std::atan2(-(144 - Var(h, y).Real()), 200 - Var(h, x).Real());
  const double sx = Var(h, vx).Real() / std::cos(d), sy = -Var(h, vy).Real() / std::sin(d);
  EXPECT_TRUE(sx >= 0.4 - 1e-3 && sx <= 0.6 + 1e-3) << sx;
  EXPECT_TRUE(sy >= 0.4 - 1e-3 && sy <= 0.6 + 1e-3) << sy;
  // It floats 2 pixels up and down around its height.
  for (int i = 0; i < 90; ++i) {
    ASSERT_EQ(Frame(h), "");
    EXPECT_LE(std::abs(Var(h, z).Real() - 24), 2 + 1e-9);
  }
}

TEST_F(WallmasterSpecies, CloseToTheHeroItSwoopsOnceAimedOrRestsWhenHeStandsInADoorway) {
  for (bool inDoor : {false, true}) {
    SCOPED_TRACE(inDoor ? "in a doorway" : "in the open");
    CInstance* h = Hand(100, 60);
    Ready(h);
    Var(hero_, InDoor_Full) = inDoor;
    Var(h, x) = Var(hero_, x).Real() - 30;
    CallScriptAs(h, "ObjSetY", {Var(hero_, y).Real() - 6});
    ASSERT_EQ(Frame(h), "");
    if (inDoor) {
      EXPECT_EQ(Var(h, State).Real(), 0);
      EXPECT_EQ(Var(h, vx).Real(), 0);
    } else {
      EXPECT_EQ(Var(h, State).Real(), 7);
      EXPECT_EQ(Var(h, alarm)[0].Real(), 36);
      const double vx0 = Var(h, vx).Real(), vy0 = Var(h, vy).Real();
      EXPECT_NEAR(std::hypot(vx0, vy0), 1.5, 1e-6);
      Var(hero_, x) = 20;  // the swoop does not follow him
      for (int i = 0; i < 35; ++i) ASSERT_EQ(Frame(h), "");
      EXPECT_EQ(Var(h, vx).Real(), vx0);
      ASSERT_EQ(Frame(h), "");
      EXPECT_EQ(Var(h, State).Real(), 0);  // 36 steps, then it rests
      Var(hero_, x) = 200;
    }
    Var(hero_, InDoor_Full) = false;
    CallScript("instance_destroy", {h->id});
  }
}

TEST_F(WallmasterSpecies, OverHidingRoomsItIsHiddenAndHarmlessAndNeverSwoops) {
  SetRoom(9, 0);
  CInstance* h = Hand(100, 60);
  Ready(h);
  EXPECT_TRUE(Var(h, Invisible).Truthy());
  EXPECT_FALSE(Var(h, CanHurtTavin).Truthy());
  Var(h, x) = Var(hero_, x).Real() - 20;
  CallScriptAs(h, "ObjSetY", {Var(hero_, y).Real() - 6});
  ASSERT_EQ(Frame(h), "");
  EXPECT_EQ(Var(h, State).Real(), 3);
  SetRoom(0, 0);
  ASSERT_EQ(Frame(h), "");
  EXPECT_FALSE(Var(h, Invisible).Truthy());
  EXPECT_TRUE(Var(h, CanHurtTavin).Truthy());
}

TEST_F(WallmasterSpecies, WhileTheHeroIsInARestingRoomItKeepsStill) {
  for (int sub : {0, 2}) {
    SCOPED_TRACE(sub);
    SetRoom(0, 0);
    CInstance* h = Hand(100, 60);
    Ready(h);
    SetRoom(8, sub);
    ASSERT_EQ(Frame(h), "");  // the parent's move of this step came first
    const double at[] = {Var(h, x).Real(), Var(h, y).Real(), Var(h, z).Real(), Var(h, z_frame).Real()};
    for (int i = 0; i < 50; ++i) {
      ASSERT_EQ(Frame(h), "");
      EXPECT_EQ(Var(h, alarm)[1].Real(), 40) << i;  // re-armed every step
    }
    EXPECT_EQ(Var(h, State).Real(), 0);
    EXPECT_EQ(Var(h, x).Real(), at[0]);
    EXPECT_EQ(Var(h, y).Real(), at[1]);
    EXPECT_EQ(Var(h, z).Real(), at[2]);
    EXPECT_EQ(Var(h, z_frame).Real(), at[3]);
    // He leaves: the chase comes back after its rest.
    SetRoom(0, 0);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(Frame(h), "");
    EXPECT_EQ(Var(h, State).Real(), 3);
    CallScript("instance_destroy", {h->id});
  }
}

TEST_F(WallmasterSpecies, ItLeavesWhenATransitionHeadsIntoABossRoom) {
  CInstance* h = Hand(100, 60);
  Ready(h);
  Value boss = Struct(), plain = Struct();
  Field(boss, TemplateClass) = 9;
  Field(boss, TemplateSubClass) = 0;
  Field(plain, TemplateClass) = 0;
  Field(plain, TemplateSubClass) = 0;
  SetLevelIndex(1, Array({plain, boss}));
  Glob(TransitionRoomIndex) = 0;
  ASSERT_EQ(Frame(h), "");
  EXPECT_TRUE(Alive(h));
  Glob(TransitionRoomIndex) = 1;
  ASSERT_EQ(Frame(h), "");
  EXPECT_FALSE(Alive(h));
  EXPECT_EQ(Count(kWallmaster), 0);
}

TEST_F(WallmasterSpecies, WhenItDiesAFreshOneStartsOverWhereItFirstAppeared) {
  CInstance* h = Hand(100, 60);
  Ready(h);
  ASSERT_NE(Var(h, y).Real(), 60);
  Var(h, Energy) = 0;
  EndingKnockBack(h);
  for (int i = 0; i < 20 && Alive(h); ++i) ASSERT_EQ(Frame(h), "");
  EXPECT_FALSE(Alive(h));
  ASSERT_EQ(Count(kWallmaster), 1);
  CInstance* fresh = Base_InstanceIdMapFind(CallScript("instance_find", {kWallmaster, 0}).Int());
  EXPECT_EQ(Var(fresh, x).Real(), 100);
  EXPECT_EQ(Var(fresh, y).Real(), 60);
  EXPECT_EQ(Var(fresh, FloorLevel).Real(), 2);
  EXPECT_EQ(Var(fresh, RoomIndex).Real(), 1);
  EXPECT_EQ(Var(fresh, Dir_Init).Real(), 90);
  EXPECT_TRUE(Var(fresh, SpawnWait).Truthy());
  EXPECT_EQ(Var(fresh, Alpha).Real(), 0);
}

}  // namespace bw::game::wallmaster_test
