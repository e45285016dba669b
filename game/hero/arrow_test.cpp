// The arrow: its launch by the hero's facing on the frame after the shot, its flight, the arrow
// switch shot straight up into, the wall stop with its quiver, rest and removal, a pause holding
// all of it, and which hits stop it.

#include <gtest/gtest.h>

#include <memory>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::arrow_test {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_angle);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(Facing);
BW_VAR(Speed);
BW_VAR(FloorLevelStr);
BW_VAR(DestroyTimer);
BW_VAR_AS(SetupVar, "Setup");
BW_VAR(WallCollided);
BW_VAR(HitCrystalSwitch);
BW_VAR(Activated);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(DestroyedByProjectile);
BW_VAR(Hidden);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(z);

using test::FakeCallsOf;

constexpr int32_t kArrow = 15, kArrowSwitch = 16, kPlainEnemy = 100, kPot = 255;
constexpr int32_t kArrowSprite = 903;  // four frames: loosed, flight, quiver, rest

class Arrow : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    hero_ = Make(asset::oTavin, 100, 100);
    Var(hero_, FloorLevel) = 1;
    Var(hero_, Facing) = 4;
    sprite_ = std::make_unique<CSprite>();
    sprite_->width = 16;
    sprite_->height = 8;
    sprite_->xOrigin = 8;
    sprite_->yOrigin = 4;
    sprite_->frameCount = 4;
    sprite_->bbox[2] = 15;
    sprite_->bbox[3] = 7;
    Sprite_TablePut(kArrowSprite, sprite_.get());
  }
  // Runs one of the arrow's events as the runner would, so the parent's part is looked up.
  void Event(CInstance* a, const char* name, int32_t type, int32_t number) {
    Base_EventContextSet({type, number, a->objectIndex});
    EXPECT_EQ(RunEvent(name, a), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // A shot at the hero's position, with the values the projectile parent starts a projectile with.
  CInstance* Shoot(double sx = 100, double sy = 100) {
    CInstance* a = Make(kArrow, sx, sy, "ObjsHigher_Upper");
    Var(a, sprite_index) = kArrowSprite;
    Var(a, y_base) = sy;
    Var(a, z) = 0;
    Var(a, vx) = 0;
    Var(a, vy) = 0;
    Var(a, WallCollided) = false;
    Var(a, HitCrystalSwitch) = false;
    Var(a, Index) = 0;
    Event(a, "bws_Object_oArrow_Create_0", 0, 0);
    return a;
  }
  void Launch(CInstance* a) { Event(a, "bws_Object_oArrow_Step_1", 3, 1); }
  void Step(CInstance* a) { Event(a, "bws_Object_oArrow_Step_0", 3, 0); }
  void EndStep(CInstance* a) { Event(a, "bws_Object_oArrow_Step_2", 3, 2); }
  // Gone, and out of the way of the next case's position tests.
  static void Remove(CInstance* i) {
    Var(i, x) = -1000;
    CallScript("instance_destroy", {Id(i)});
  }
  double LayerId(const char* name) { return CallScript("layer_get_id", {name}).Real(); }

  CInstance* hero_ = nullptr;
  std::unique_ptr<CSprite> sprite_;
};

TEST_F(Arrow, IsLaunchedByTheFacingOnTheFrameAfterTheShot) {
  const struct {
    double facing, x, yBase, vx, vy, angle;
    const char* layer;
    double alarm11;
  } cases[] = {
      {3, 96, 94, -7, 0, 90, "ObjsHigher_Upper", -1},
      {4, 106, 94, 7, 0, -90, "ObjsHigher_Upper", -1},
      {1, 100, 86, 0, -7, 0, "ObjsFloor_Upper", 3},
      {2, 100, 100, 0, 7, 180, "ObjsHigher_Upper", -1},
      {0, 100, 100, 0, 0, 0, "ObjsHigher_Upper", -1},  // no facing: nothing launched
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.facing);
    Var(hero_, Facing) = 2;  // at the shot; the launch reads it a frame later
    CInstance* a = Shoot();
    EXPECT_EQ(Var(a, Speed).Real(), 7);
    EXPECT_EQ(Var(a, FloorLevel).Real(), 1);
    EXPECT_STREQ(Value(Var(a, FloorLevelStr)).Text(), "Upper");
    EXPECT_FALSE(Value(Var(a, visible)).Truthy());
    EXPECT_EQ(Var(a, alarm)[1].Real(), 3);
    EXPECT_EQ(Var(a, image_speed).Real(), 0);
    Var(hero_, Facing) = c.facing;
    Launch(a);
    EXPECT_EQ(Var(a, x).Real(), c.x);
    EXPECT_EQ(Var(a, y_base).Real(), c.yBase);
    EXPECT_EQ(Var(a, y).Real(), c.yBase);
    EXPECT_EQ(Var(a, vx).Real(), c.vx);
    EXPECT_EQ(Var(a, vy).Real(), c.vy);
    EXPECT_EQ(Var(a, image_angle).Real(), c.angle);
    EXPECT_EQ(Var(a, layer).Real(), LayerId(c.layer));
    EXPECT_EQ(Var(a, alarm)[11].Real(), c.alarm11);
    EXPECT_TRUE(Value(Var(a, visible)).Truthy());
    EXPECT_FALSE(Value(Var(a, SetupVar)).Truthy());
    Var(hero_, Facing) = 3;  // a second Begin Step launches nothing more
    Launch(a);
    EXPECT_EQ(Var(a, x).Real(), c.x);
  }
}

TEST_F(Arrow, ASpreadArrowKeepsItsCrossSpeedAndFliesDiagonally) {
  CInstance* a = Shoot();
  Var(a, vy) = 1.5;
  Launch(a);
  Step(a);
  EXPECT_EQ(Var(a, vx).Real(), 7);
  EXPECT_EQ(Var(a, x).Real(), 113);
  EXPECT_EQ(Var(a, y_base).Real(), 95.5);
}

TEST_F(Arrow, StopsInAWallQuiversRestsAndGoesSixtyStepsLater) {
  CInstance* a = Shoot();
  Launch(a);
  Event(a, "bws_Object_oArrow_Alarm_1", 2, 1);
  EXPECT_EQ(Var(a, image_index).Real(), 1);
  Step(a);
  EXPECT_EQ(Var(a, x).Real(), 113);
  Var(a, WallCollided) = true;
  Step(a);
  EXPECT_EQ(Var(a, x).Real(), 113);
  EXPECT_EQ(Var(a, vx).Real(), 0);
  EXPECT_EQ(Var(a, image_index).Real(), 2);
  EXPECT_EQ(Var(a, image_speed).Real(), 1);
  EXPECT_FALSE(Value(Var(a, WallCollided)).Truthy());
  EXPECT_FALSE(Value(Var(a, DestroyTimer)).Truthy());

  Var(a, image_index) = 3;  // the quiver played to the last frame
  Step(a);
  EXPECT_TRUE(Value(Var(a, DestroyTimer)).Truthy());
  EXPECT_EQ(Var(a, alarm)[0].Real(), 60);
  EXPECT_EQ(Var(a, image_speed).Real(), 0);
  EXPECT_EQ(Var(a, image_index).Real(), 3);

  // A pause holds the removal: the alarm the runner counted down is given back.
  Glob(Paused) = true;
  Var(a, alarm)[0] = 59;
  Step(a);
  EXPECT_EQ(Var(a, alarm)[0].Real(), 60);
  Glob(Paused) = false;
  Step(a);
  EXPECT_EQ(Var(a, alarm)[0].Real(), 60);  // set once only

  Event(a, "bws_Object_oArrow_Alarm_0", 2, 0);
  EXPECT_FALSE(Alive(a));
}

TEST_F(Arrow, APauseHoldsItsFlight) {
  CInstance* a = Shoot();
  Launch(a);
  Glob(Paused) = true;
  Var(a, image_speed) = 1;
  Step(a);
  EXPECT_EQ(Var(a, x).Real(), 106);
  EXPECT_EQ(Var(a, image_speed).Real(), 0);
  EXPECT_EQ(Var(a, alarm)[1].Real(), 4);
}

TEST_F(Arrow, ShotStraightUpLodgesInAnArrowSwitchOfItsOwnLevel) {
  const struct {
    double switchLevel, crossSpeed;
    bool lodges;
  } cases[] = {{1, 0, true}, {0, 0, false}, {1, 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switchLevel * 10 + c.crossSpeed);
    Var(hero_, Facing) = 1;
    CInstance* sw = Make(kArrowSwitch, 92, 70);
    Var(sw, FloorLevel) = c.switchLevel;
    Var(sw, Activated) = false;
    CInstance* a = Shoot(100, 96);
    Var(a, vx) = c.crossSpeed;
    Launch(a);  // y 82: the point above it is inside the switch
    Step(a);
    EXPECT_EQ(Value(Var(sw, Activated)).Truthy(), c.lodges);
    EXPECT_EQ(Var(a, vy).Real(), c.lodges ? 0 : -7);
    EXPECT_EQ(Var(a, y_base).Real(), c.lodges ? 76 : 75);
    Remove(sw);
    Remove(a);
  }
}

TEST_F(Arrow, BreaksPotsOnItsWayAndStopsAtAnEnemy) {
  Var(hero_, Facing) = 4;
  CInstance* a = Shoot(100, 100);
  Launch(a);  // at (106, 94)
  CInstance* pot = Make(kPot, 100, 88);
  Var(pot, FloorLevel) = 1;
  Var(pot, State) = 0;
  Var(pot, Hidden) = false;
  Var(pot, DestroyedByProjectile) = true;
  Var(pot, visible) = true;
  EndStep(a);
  EXPECT_EQ(Var(pot, State).Real(), 5);
  EXPECT_TRUE(Alive(a));

  Remove(pot);
  CInstance* enemy = Make(kPlainEnemy, 100, 88);
  Var(enemy, FloorLevel) = 1;
  Var(enemy, State) = 1;
  Var(enemy, Energy) = 4;
  // A motionless arrow tests nothing.
  Var(a, vx) = 0;
  EndStep(a);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 0);
  EXPECT_TRUE(Alive(a));
  Var(a, vx) = 7;
  EndStep(a);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 1);
  EXPECT_FALSE(Alive(a));
}

}  // namespace bw::game::arrow_test
