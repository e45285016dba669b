// The hookshot: its launch by facing, the turn at its reach and the way back to the hero, the wall
// stop (ending at once when it turns while still touching him), what a hit does before and after a
// bush, which items it grabs, carries and sets down, the pause, and the chain pieces.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixtures/game/hero/combat_test_world.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::hookshot_test {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_angle);
BW_BUILTIN_VAR(image_speed);
BW_VAR(Facing);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(Hidden);
BW_VAR(DestroyedByProjectile);
BW_VAR(HitCrystalSwitch);
BW_VAR(WallCollided);
BW_VAR(OutsideRoomDestroy);
BW_VAR(LastImageSpeed);
BW_VAR(PlaySound);
BW_VAR(Dir);
BW_VAR(DistFromTavin);
BW_VAR(Returning);
BW_VAR(BBoxEdge);
BW_VAR(StartPointX);
BW_VAR(StartPointY);
BW_VAR(Chains);
BW_VAR(ChainXList);
BW_VAR(ChainYList);
BW_VAR(ChainAniFrame);
BW_VAR(GoingThroughBushes);
BW_VAR(CapturedItem);
BW_VAR(ShopItem);
BW_VAR(Spawning);
BW_VAR(ShowShadow);
BW_VAR(SpawnAnimation);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(y_base);
BW_VAR(z);

using test::CalledWith;
using test::FakeCalls;
using test::FakeCallsOf;

// Object indexes handed to Make as they are, where the other objects have names in the asset
// namespace.
constexpr int32_t kPlainEnemy = 100, kRupee = 204;

// Shared stage for the tests: one hero standing still and hooks fired from him. No game loop runs
// here. A test calls Fire once, then Step for each frame it wants, and can change positions or
// flags between the two.
class Hookshot : public test::CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    // The hero's box: 192 to 208 across, 184 to 200 down.
    hero_ = Make(asset::oTavin, 200, 200);
    Var(hero_, FloorLevel) = 1;
    Var(hero_, Facing) = 4;
    // Any value but 1 serves the return test, which expects the hook's homecoming to leave State
    // at 1.
    Var(hero_, State) = 17;
  }
  // Runs one compiled event by name. The context tells the runner which event of which object is
  // active. It is set back to -1 afterwards so that later script calls do not look as if they came
  // from inside that event. An empty result from RunEvent means success.
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // The hook as the hero's state change makes it, with the projectile parent's start values.
  CInstance* Fire(double facing) {
    // Facing has to be set before the Create event below, which derives direction, speed and start
    // position from it.
    Var(hero_, Facing) = facing;
    CInstance* h = Make(asset::oHookshot, 200, 195, "ObjsHigher_Upper");
    Var(h, y_base) = 195;
    // With z at 0 the drawn y and y_base coincide, which the launch test relies on. The speeds are
    // only placeholders until Create sets them.
    for (VariableName* v : {&vx, &vy, &z}) Var(h, *v) = 0;
    Var(h, WallCollided) = false;
    Var(h, HitCrystalSwitch) = false;
    Var(h, LastImageSpeed) = 1;
    Var(h, Index) = 0;
    Event(h, "bws_Object_oHookshot_Create_0", 0, 0);
    return h;
  }
  void Step(CInstance* h) { Event(h, "bws_Object_oHookshot_Step_0", 3, 0); }
  CInstance* Liftable(int32_t object, double lx, double ly) {
    CInstance* l = Make(object, lx, ly);
    Var(l, FloorLevel) = 1;
    Var(l, State) = 0;
    Var(l, Hidden) = false;
    Var(l, DestroyedByProjectile) = true;
    Var(l, visible) = true;
    return l;
  }
  // Spawning, SpawnAnimation, ShowShadow and z start at the opposite of what a grab or a set-down
  // leaves behind, so a step that forgets one of them shows up in the checks.
  CInstance* Item(int32_t object, double ix, double iy) {
    CInstance* i = Make(object, ix, iy, "Objs_Upper");
    Var(i, ShopItem) = false;
    Var(i, Spawning) = true;
    Var(i, ShowShadow) = true;
    Var(i, SpawnAnimation) = true;
    Var(i, z) = 3;
    return i;
  }
  double LayerId(const char* name) { return CallScript("layer_get_id", {name}).Real(); }
  CInstance* hero_ = nullptr;
};

TEST_F(Hookshot, LaunchesTheWayTheHeroFaces) {
  const struct {
    // The hook starts from (200, 195) and Create moves it 4 pixels along its direction; fired up
    // or down it also shifts 4 sideways. Facing 1 thus gives (196, 191). The edge is the side of
    // the hero's box that the hook leaves by, and y grows downwards, so up is -4.
    double facing, dir, vx, vy, x, yBase, edge, startX, startY;
  } cases[] = {
      {1, 90, 0, -4, 196, 191, 184, 196, 181},
      {2, 270, 0, 4, 204, 199, 200, 204, 205},
      {3, 180, -4, 0, 196, 195, 192, 189, 195},
      {4, 0, 4, 0, 204, 195, 208, 212, 195},
  };
  for (const auto& c : cases) {
    CInstance* h = Fire(c.facing);
    EXPECT_EQ(Var(h, Dir).Real(), c.dir) << c.facing;
    EXPECT_EQ(Var(h, vx).Real(), c.vx) << c.facing;
    EXPECT_EQ(Var(h, vy).Real(), c.vy) << c.facing;
    EXPECT_EQ(Var(h, x).Real(), c.x) << c.facing;
    EXPECT_EQ(Var(h, y_base).Real(), c.yBase) << c.facing;
    EXPECT_EQ(Var(h, y).Real(), c.yBase) << c.facing;
    EXPECT_EQ(Var(h, BBoxEdge).Real(), c.edge) << c.facing;
    EXPECT_EQ(Var(h, StartPointX).Real(), c.startX) << c.facing;
    EXPECT_EQ(Var(h, StartPointY).Real(), c.startY) << c.facing;
    EXPECT_EQ(Var(h, image_angle).Real(), c.dir) << c.facing;
    EXPECT_FALSE(Var(h, OutsideRoomDestroy).Truthy());
    EXPECT_FALSE(Var(h, Returning).Truthy());
    // -4 is the runner's "no instance" value, here meaning that nothing is carried.
    EXPECT_EQ(Var(h, CapturedItem).Real(), -4);
    CallScript("instance_destroy", {Id(h)});
  }
}

TEST_F(Hookshot, TurnsAtItsReachAndMakesTheHeroStandWhenItIsBack) {
  CInstance* h = Fire(4);
  int out = 0;
  // At 4 pixels a step, 110 pixels take about 28 steps. The limit of 60 makes a hook that never
  // turns fail the assertion below instead of looping forever.
  while (!Var(h, Returning).Truthy() && out < 60) {
    const double before = Var(h, DistFromTavin).Real();
    Step(h);
    ++out;
    if (!Var(h, Returning).Truthy()) {
      EXPECT_LT(Var(h, DistFromTavin).Real(), 110);
    } else {
      // The distance before this step was still short of 110, so the turn comes on the very first
      // step that reaches it, not a step late.
      EXPECT_LT(before, 110);
    }
  }
  ASSERT_TRUE(Var(h, Returning).Truthy());
  EXPECT_GE(Var(h, DistFromTavin).Real(), 110);
  EXPECT_EQ(Var(h, vx).Real(), -4);
  const double turnedAt = Var(h, x).Real();
  Step(h);
  EXPECT_EQ(Var(h, x).Real(), turnedAt - 4);
  EXPECT_FALSE(CalledWith("UpdateState(1)"));
  // Alive is tested before each call because the hook destroys itself on arrival and must not be
  // stepped after that.
  for (int back = 0; back < 60 && Alive(h); ++back) Step(h);
  EXPECT_FALSE(Alive(h));
  EXPECT_TRUE(CalledWith("UpdateState(1)"));
  EXPECT_EQ(Var(hero_, State).Real(), 1);
}

TEST_F(Hookshot, AWallTurnsItWithAHitEffectAndRightBeforeTheHeroItEndsAtOnce) {
  CInstance* h = Fire(4);
  Step(h);
  // No wall is placed in the room; setting the flag by hand stands for the collision, and the next
  // Step reacts to it.
  Var(h, WallCollided) = true;
  Step(h);
  EXPECT_TRUE(Var(h, Returning).Truthy());
  EXPECT_TRUE(Alive(h));
  // The checks inside the loop run only if an effect is found, so this flag is what catches a
  // missing one.
  bool hitMade = false;
  for (CInstance* i = room_->firstActive; i != nullptr; i = i->roomNext)
    if (i->objectIndex == asset::oWallHit) {
      hitMade = true;
      EXPECT_EQ(Var(i, x).Real(), 212);
      EXPECT_EQ(Var(i, y).Real(), 195);
      EXPECT_TRUE(Var(i, PlaySound).Truthy());
      EXPECT_EQ(Var(i, layer).Real(), LayerId("ObjsHigher_Upper"));
    }
  EXPECT_TRUE(hitMade);

  // Fired left, the hook's box still overlaps the hero's when the wall turns it.
  CInstance* close = Fire(3);
  Var(close, WallCollided) = true;
  Step(close);
  EXPECT_EQ(Var(close, DistFromTavin).Real(), 0);
  EXPECT_FALSE(Alive(close));
  EXPECT_TRUE(CalledWith("UpdateState(1)"));
}

TEST_F(Hookshot, AHitTurnsItBackUnlessABushWasPassed) {
  // An enemy ahead: hit and back, nothing grabbed in that step though an item lies there too.
  CInstance* h = Fire(4);
  CInstance* enemy = Make(kPlainEnemy, 206, 190);
  Var(enemy, FloorLevel) = 1;
  Var(enemy, State) = 1;
  Var(enemy, Energy) = 4;
  CInstance* item = Item(kRupee, 210, 190);
  Step(h);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 1);
  EXPECT_TRUE(Var(h, Returning).Truthy());
  EXPECT_EQ(Var(h, CapturedItem).Real(), -4);
  EXPECT_TRUE(Var(item, ShowShadow).Truthy());
  // Moved out of reach rather than destroyed, since both are brought back for the second hook.
  Var(enemy, x) = -1000;
  Var(item, x) = -1000;

  // A bush: broken, passed, and from then on hits no longer turn the hook and items stay.
  CInstance* through = Fire(4);
  CInstance* bush = Liftable(asset::oBush, 206, 190);
  Step(through);
  EXPECT_EQ(Var(bush, State).Real(), 5);
  EXPECT_TRUE(Var(through, GoingThroughBushes).Truthy());
  EXPECT_FALSE(Var(through, Returning).Truthy());
  Var(bush, x) = -1000;
  // The second step takes the hook to 212, so at 214 the enemy and the item lie in its path again.
  Var(enemy, x) = 214;
  Var(item, x) = 214;
  // Clears the hit recorded for the first hook, so the count of 1 below belongs to this step
  // alone.
  FakeCalls().clear();
  Step(through);
  EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 1);
  EXPECT_FALSE(Var(through, Returning).Truthy());
  EXPECT_EQ(Var(through, CapturedItem).Real(), -4);
}

TEST_F(Hookshot, GrabsOnlyAFreeItemCarriesItAndSetsItDownInFrontOfTheHero) {
  struct Case {
    const char* what;
    int32_t object;
    bool shop;
    double itemX;
    bool grabbed;
  };
  // Each later row differs from the first in one respect only (shop flag, object or position), so
  // a refusal can have no other cause.
  const Case cases[] = {
      {"a coin", kRupee, false, 210, true},
      {"a shop's ware", kRupee, true, 210, false},
      {"a treasure chest", asset::oItem_Treasure, false, 210, false},
      {"an item touching the hero", kRupee, false, 200, false},
  };
  for (const Case& c : cases) {
    CInstance* h = Fire(4);
    CInstance* item = Item(c.object, c.itemX, 190);
    Var(item, ShopItem) = c.shop;
    Step(h);
    // A grab turns the hook in the same step, while a refused item leaves it flying on.
    EXPECT_EQ(Var(h, Returning).Truthy(), c.grabbed) << c.what;
    EXPECT_EQ(Var(h, CapturedItem).Real(), c.grabbed ? double(item->id) : -4) << c.what;
    EXPECT_EQ(Var(item, ShowShadow).Truthy(), !c.grabbed) << c.what;
    if (c.grabbed) {
      EXPECT_EQ(Var(item, layer).Real(), LayerId("ObjsHigher_Upper"));
      EXPECT_FALSE(Var(item, Spawning).Truthy());
      EXPECT_FALSE(Var(item, SpawnAnimation).Truthy());
      // Carried: half its 16-pixel box beyond the hook's tip, from the grab on.
      EXPECT_EQ(Var(item, x).Real(), 208 + 2 + 8);
      EXPECT_EQ(Var(item, y).Real(), 195 - 2 + 8);
      Step(h);
      // The hook is already on its way back, from 208 to 204, and the item moves with it from 218
      // to 214.
      EXPECT_EQ(Var(item, x).Real(), 204 + 2 + 8);
      // Destroying the hook is what releases the item: it lands 10 pixels to the hero's right, on
      // his own y, with height, layer and shadow restored.
      Event(h, "bws_Object_oHookshot_Destroy_0", 1, 0);
      EXPECT_EQ(Var(item, x).Real(), 210);
      EXPECT_EQ(Var(item, y).Real(), 200);
      EXPECT_EQ(Var(item, y_base).Real(), 200);
      EXPECT_EQ(Var(item, z).Real(), 0);
      EXPECT_EQ(Var(item, layer).Real(), LayerId("Objs_Upper"));
      EXPECT_TRUE(Var(item, ShowShadow).Truthy());
    }
    CallScript("instance_destroy", {Id(h)});
    CallScript("instance_destroy", {Id(item)});
    // Removes the destroyed hook and item from the room before the next case makes its own.
    Instance_RoomPurgeDestroyedInstances(room_.get(), true);
  }
}

TEST_F(Hookshot, APauseHoldsItWhereItIs) {
  CInstance* h = Fire(4);
  // The runner counts alarms down once a frame. A paused Step adds one back, 2 to 3 here, so that
  // in the running game the two cancel out and the alarm stands still.
  Var(h, alarm)[10] = 2;
  Glob(Paused) = true;
  Step(h);
  EXPECT_EQ(Var(h, x).Real(), 204);
  EXPECT_EQ(Var(h, alarm)[10].Real(), 3);
  EXPECT_EQ(Var(h, image_speed).Real(), 0);
  Glob(Paused) = false;
  Step(h);
  EXPECT_EQ(Var(h, x).Real(), 208);
  // The speed comes back to 1, the value Fire put in LastImageSpeed.
  EXPECT_EQ(Var(h, image_speed).Real(), 1);
}

TEST_F(Hookshot, TheChainHasAPieceForEverySevenPixelsUpToEight) {
  // The hook's distance to the hero, and the pieces, rounded to the nearest.
  const struct {
    // Pieces are distance / 7, rounded, with a limit of 8. The pairs sit on both sides of a
    // rounding point: 10 / 7 = 1.43 gives 1 and 11 / 7 = 1.57 gives 2. At 90 the quotient is
    // 12.86, and the limit holds it at 8.
    double distance, chains;
  } cases[] = {{3, 0}, {4, 1}, {10, 1}, {11, 2}, {52, 7}, {53, 8}, {90, 8}};
  for (const auto& c : cases) {
    CInstance* h = Fire(4);
    // Without speed, Step measures the distance at the place set here instead of 4 pixels further
    // on.
    Var(h, vx) = 0;
    Var(h, x) = 300;
    // Measures the gap with the hook at 300, then moves it left by the excess. Along one row the
    // gap shrinks pixel for pixel, so it ends at exactly the wanted distance.
    Var(h, x) = 300 - (CallScriptAs(h, "distance_to_object", {asset::oTavin}).Real() - c.distance);
    Step(h);
    ASSERT_EQ(Var(h, DistFromTavin).Real(), c.distance);
    EXPECT_EQ(Var(h, Chains).Real(), c.chains) << c.distance;
    const int n = int(c.chains);
    EXPECT_EQ(CallScript("ds_list_size", {Var(h, ChainXList).Get()}).Real(), n);
    // Evenly between the chain's start and the hook, along the hero's row.
    for (int i = 0; i < n; ++i) {
      // Dividing by n + 1 keeps both ends free: one piece sits at 1/2, two at 1/3 and 2/3.
      const double t = double(i + 1) / (n + 1);
      EXPECT_DOUBLE_EQ(CallScript("ds_list_find_value", {Var(h, ChainXList).Get(), i}).Real(),
                       212 + (Var(h, x).Real() - 208) * t);
      EXPECT_EQ(CallScript("ds_list_find_value", {Var(h, ChainYList).Get(), i}).Real(), 195);
    }
    CallScript("instance_destroy", {Id(h)});
  }
  // The pieces change frame every third step.
  CInstance* h = Fire(4);
  const double frames[] = {0, 0, 1, 1, 1, 0};
  for (double f : frames) {
    Step(h);
    EXPECT_EQ(Var(h, ChainAniFrame).Real(), f);
  }
}

}  // namespace bw::game::hookshot_test
