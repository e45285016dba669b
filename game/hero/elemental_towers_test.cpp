// The fire and ice columns: gone at once outside every room, the light by frame (flickering while
// strong), the element's hit on the enemies they touch during frames 0 to 9 but never on a boss or
// a Wallmaster, the torch the fire lights, and the liftables they break around them.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/fixtures/game/hero/combat_test_world.h"

namespace bw::game::elemental_towers_test {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_VAR(State);
BW_VAR(Energy);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(Lighting);
BW_VAR(CollisionList);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(TMID_Floor_Upper);

using test::CalledWith;
using test::FakeCalls;
using test::FakeCallsOf;

// Object indices. Both must be found by the column's search for oEnemy. Enemy_IsBoss has to answer
// true for kBoss and false for kPlainEnemy, or the hit cases below lose their meaning.
constexpr int32_t kPlainEnemy = 100, kBoss = 39;

// One column kind: its object, its event names and the values expected of it, so each test runs
// the same steps for fire and ice. The colours are written out again here rather than shared with
// the tower code, so a change to its tables shows up as a failure.
struct Element {
  const char* name;
  int32_t object;
  const char* create, *step, *cleanUp;
  int weaponClass;
  double r[14], b[14];
};
const Element kFire = {"fire", asset::oFireTower, "bws_Object_oFireTower_Create_0", "bws_Object_oFireTower_Step_0",
                       "bws_Object_oFireTower_CleanUp_0", 6,
                       {1, 1.25, 1.5, 1.75, 2, 1.75, 1.5, 1.25, 1, 0.8, 0.6, 0.4, 0.4, 0.4},
                       {0.8, 0.8, 0.7, 0.6, 0.4, 0.2, 0.1, 0.05, 0.025, 0.025, 0.025, 0.025, 0.025, 0.025}};
// Ice has fire's red and blue swapped.
const Element kIce = {"ice", asset::oIceTower, "bws_Object_oIceTower_Create_0", "bws_Object_oIceTower_Step_0",
                      "bws_Object_oIceTower_CleanUp_0", 7,
                      {0.8, 0.8, 0.7, 0.6, 0.4, 0.2, 0.1, 0.05, 0.025, 0.025, 0.025, 0.025, 0.025, 0.025},
                      {1, 1.25, 1.5, 1.75, 2, 1.75, 1.5, 1.25, 1, 0.8, 0.6, 0.4, 0.4, 0.4}};
// Radius and green by frame are the same for both columns, so they stand outside Element.
constexpr double kRadius[14] = {0.3, 0.4, 0.5, 0.6, 0.7, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.1, 0.1};
constexpr double kGreen[14] = {0.8, 1, 1, 1, 1, 0.8, 0.6, 0.5, 0.4, 0.4, 0.2, 0.1, 0, 0};

class Towers : public test::CombatWorld {
 protected:
  // Builds a level with a single room, index 0, whose light arrays are long enough for the slot
  // the tests read: the highest index used is 9 + 2 = 11 of 30.
  void SetUp() override {
    CombatWorld::SetUp();
    Value room = Struct();
    Field(room, Lights_Pos) = Zeros(30);
    Field(room, Lights_RGB) = Zeros(30);
    Field(room, Lights_RGBOld) = Zeros(30);
    Value level = Struct();
    Field(level, Rooms) = Array({room});
    Glob(Level) = level;
    Glob(TMID_Floor_Upper) = -1;  // no floor tiles: the upper floor everywhere
  }
  // Runs one event with its type, number and object set as the current event, because the columns'
  // Create and CleanUp call event_inherited, which depends on them. The context is reset
  // afterwards so that nothing leaks into the next call.
  static void Event(CInstance* i, const char* name, int32_t type, int32_t number) {
    Base_EventContextSet({type, number, i->objectIndex});
    EXPECT_EQ(RunEvent(name, i), "") << name;
    Base_EventContextSet({-1, -1, -1});
  }
  // A column as its spawner leaves it, with the room the effect parent finds.
  CInstance* Column(const Element& e, double room = 0) {
    CInstance* t = Make(e.object, 100, 100, "ObjsHighest");
    Var(t, RoomIndex) = room;
    // Starts at -1 so that a later 3 can only come from Create.
    Var(t, LightIndex) = -1;
    Event(t, e.create, 0, 0);
    return t;
  }
  // The default place overlaps a column at 100, 100.
  CInstance* Enemy(int32_t object, double ex = 96, double ey = 96) {
    CInstance* e = Make(object, ex, ey);
    Var(e, FloorLevel) = 1;
    Var(e, State) = 1;
    Var(e, Energy) = 4;
    return e;
  }
  // Three values are kept per light, so light 3 starts at 3 * 3 = 9; k = 0 is its x and k = 2 its
  // radius.
  double Light(int k) { return Field(Field(Glob(Level), Rooms)[0].Get(), Lights_Pos)[9 + k].Real(); }
  double Colour(int k) { return Field(Field(Glob(Level), Rooms)[0].Get(), Lights_RGB)[9 + k].Real(); }
};

TEST_F(Towers, AColumnOutsideEveryRoomGoesAtOnceAndFreesItsList) {
  for (const Element* e : {&kFire, &kIce}) {
    CInstance* t = Column(*e, -1);
    EXPECT_FALSE(Alive(t)) << e->name;
    // Create makes the list before it tests the room, so even a column that goes at once owns one,
    // and CleanUp has to free it.
    const Value list = Var(t, CollisionList).Get();
    EXPECT_TRUE(CallScript("ds_exists", {list, 2}).Truthy());
    Event(t, e->cleanUp, 12, 0);
    EXPECT_FALSE(CallScript("ds_exists", {list, 2}).Truthy());
  }
}

TEST_F(Towers, TheLightFollowsTheFrame) {
  for (const Element* e : {&kFire, &kIce}) {
    FakeCalls().clear();
    CInstance* t = Column(*e);
    char made[96];
    std::snprintf(made, sizeof made, "Lighting_CreateLight(0, 100, 100, 0.3, [%g, 0.8, %g])", e->r[0], e->b[0]);
    EXPECT_TRUE(CalledWith(made)) << e->name << (FakeCalls().empty() ? "" : FakeCalls().back());
    EXPECT_EQ(Var(t, LightIndex).Real(), 3);
    for (int frame = 0; frame < 14; ++frame) {
      // The half frame checks that Step rounds down: 8.5 still reads entry 8 and still flickers.
      Var(t, image_index) = frame + 0.5;
      Event(t, e->step, 3, 0);
      EXPECT_EQ(Light(0), 100);
      if (frame <= 8) {
        // The flicker adds at most 0.1 either way, so frame 4 gives 0.6 to 0.8; the 1e-9 allows
        // for rounding.
        EXPECT_NEAR(Light(2), kRadius[frame], 0.1 + 1e-9) << e->name << frame;
      } else {
        EXPECT_EQ(Light(2), kRadius[frame]) << e->name << frame;
      }
      EXPECT_EQ(Colour(0), e->r[frame]) << e->name << frame;
      EXPECT_EQ(Colour(1), kGreen[frame]) << e->name << frame;
      EXPECT_EQ(Colour(2), e->b[frame]) << e->name << frame;
    }
  }
}

TEST_F(Towers, HitsTheEnemiesItTouchesWhileStrongButNoBossOrWallmaster) {
  struct Case {
    const char* what;
    int32_t object;
    double frame;
    bool hit;
  };
  const Case cases[] = {
      {"an enemy at frame 0", kPlainEnemy, 0, true},
      {"an enemy at frame 9", kPlainEnemy, 9.9, true},
      {"an enemy at frame 10", kPlainEnemy, 10, false},
      {"a boss", kBoss, 2, false},
      {"a Wallmaster", asset::oEnemy_Wallmaster, 2, false},
  };
  for (const Element* e : {&kFire, &kIce}) {
    for (const Case& c : cases) {
      FakeCalls().clear();
      CInstance* t = Column(*e);
      CInstance* enemy = Enemy(c.object);
      Var(t, image_index) = c.frame;
      Event(t, e->step, 3, 0);
      const std::string expected = "Enemy_TavinWeaponHit(" + std::to_string(e->weaponClass) + ", 0, " +
                                   std::to_string(enemy->id) + ", 100, 100, 0)";
      EXPECT_EQ(CalledWith(expected), c.hit) << e->name << ": " << c.what;
      // The count also catches a hit made with other arguments.
      EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), c.hit ? 1 : 0) << e->name << ": " << c.what;
      // Hit again in every strong step.
      if (c.hit && c.frame < 9) {
        Event(t, e->step, 3, 0);
        EXPECT_EQ(FakeCallsOf("Enemy_TavinWeaponHit"), 2) << e->name;
      }
      // Neither instance is destroyed here, so both are moved away, and apart from each other, to
      // keep them out of the next case's overlap.
      Var(enemy, x) = -1000;
      Var(t, x) = -2000;
    }
  }
}

TEST_F(Towers, BreaksLiftablesAroundItWhileStrongAndTheFireLightsATorch) {
  const struct {
    double frame;
    bool strong;
  } frames[] = {{4, true}, {10, false}};
  for (const Element* e : {&kFire, &kIce}) {
    for (const auto& f : frames) {
      FakeCalls().clear();
      CInstance* t = Column(*e);
      CInstance* torch = Make(asset::oTorch, 96, 96);
      // Step looks for a torch on the column's own floor, which is 1 here.
      Var(torch, FloorLevel) = 1;
      Var(torch, Lighting) = false;
      Var(t, image_index) = f.frame;
      Event(t, e->step, 3, 0);
      // The liftables within 16 pixels on the column's floor, with its list as the scratch list.
      const std::string breaks =
          "PickupObj_CheckExplosions(100, 100, 1, 16, " + test::FakeText(Var(t, CollisionList).Get()) + ")";
      EXPECT_EQ(CalledWith(breaks), f.strong) << e->name << f.frame;
      // Of the four combinations only fire at frame 4 lights the torch.
      EXPECT_EQ(Var(torch, Lighting).Truthy(), f.strong && e == &kFire) << e->name << f.frame;
      Var(torch, x) = -3000;
      Var(t, x) = -3000;
    }
  }
}

}  // namespace bw::game::elemental_towers_test
