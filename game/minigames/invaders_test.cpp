// The invaders game of the maze shooter's small cabinet: the controller's layout, states, level
// cycle and spawner, the destruction sequence with its high score, and the aliens, ship and shots.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/fixtures/game/minigames/zedazid_test_world.h"
#include "runner/base/event_context.h"

namespace bw::game::test {
namespace {

// Each test runs single events by name on instances it has made, with no frame loop: an alarm is
// checked by reading its value, and its event is then run by hand. The fixture fills in the
// controller's members itself, and its helpers return aliens and a ship whose Create has already
// run. Input comes from the held and pressed lists of zedazid_world::State(), which the tests set
// directly. EndPhase follows a destroy before instances are counted or looked up again.
class InvadersTest : public ZedazidWorld {
 protected:
  void SetUp() override {
    ZedazidWorld::SetUp();
    Var(cabinet_, State) = int64_t{7};
    game_ = Make(asset::oZedazid_MiniArcade_Game, 0, 0);
    // Its Create, with no device: the picture's surface is left out.
    Var(game_, GameW) = 128;
    Var(game_, GameH) = 112;
    Var(game_, GameCentre) = 64;
    // BorderW and the screen position are not set here, so a test of the Draw events would have to
    // set them first.
    Var(game_, GameSurface) = -1;
    Var(game_, Score) = 0;
    Var(game_, Hiscore) = 200;
    Var(game_, Level) = 0;
    Var(game_, State) = int64_t{0};
    Var(game_, ShowLevel) = false;
    Var(game_, LevelChange) = false;
    Var(game_, GenerateAliens) = false;
    Var(game_, ExplodeCount) = 0;
  }
  std::string Run(const char* event, CInstance* self) {
    return Event(std::string("bws_Object_") + ObjectName(self) + "_" + event, self);
  }
  static const char* ObjectName(CInstance* self) {
    switch (self->objectIndex) {
      case asset::oZedazid_MiniArcade_Game: return "oZedazid_MiniArcade_Game";
      case asset::oZedazid_MiniArcade_Ship: return "oZedazid_MiniArcade_Ship";
      case asset::oZedazid_MiniArcade_Laser: return "oZedazid_MiniArcade_Laser";
      // The kinds share the parent's Step, so the default serves them. Create_0 through Run would
      // therefore be the parent's and leave Pattern at 1, which is why Alien() goes through
      // ControllerWorldEvent.
      default: return "oZedazid_MiniArcade_Alien";
    }
  }
  CInstance* Alien(double ax, double ay, int kind = asset::oZedazid_MiniArcade_Alien1) {
    CInstance* a = Make(kind, ax, ay);
    ControllerWorldEvent(a, kind);
    return a;
  }
  void ControllerWorldEvent(CInstance* a, int kind) {
    const char* names[] = {"bws_Object_oZedazid_MiniArcade_Alien1_Create_0", "bws_Object_oZedazid_MiniArcade_Alien2_Create_0",
                           "bws_Object_oZedazid_MiniArcade_Alien3_Create_0", "bws_Object_oZedazid_MiniArcade_Alien4_Create_0"};
    EventContextScope scope;
    // A kind's Create calls event_inherited, which needs the current event and object to find the
    // parent's event.
    Base_EventContextSet({0, 0, a->objectIndex});
    // The index relies on the four kinds having consecutive asset ids in the order of names, and
    // kind must be one of them.
    EXPECT_EQ(Event(names[kind - asset::oZedazid_MiniArcade_Alien1], a), "");
  }
  CInstance* Ship() {
    CInstance* s = Make(asset::oZedazid_MiniArcade_Ship, 0, 0);
    EXPECT_EQ(Run("Create_0", s), "");
    return s;
  }

  inline static BW_VAR(GameW);
  inline static BW_VAR(GameH);
  inline static BW_VAR(GameCentre);
  inline static BW_VAR(ShowLevel);
  inline static BW_VAR(LevelChange);
  inline static BW_VAR(GenerateAliens);
  inline static BW_VAR(ExplodeCount);
  inline static BW_VAR(Spawned);
  inline static BW_VAR(Pattern);
  inline static BW_VAR(GameOver);
  inline static BW_VAR(GunActive);
  inline static BW_BUILTIN_VAR(visible);

  CInstance* game_ = nullptr;
};

TEST_F(InvadersTest, OnlyInventoryStartsAGameWithTheFirstBannerAndTheShip) {
  zedazid_world::State().pressed = {"sword"};
  ASSERT_EQ(Run("Step_0", game_), "");
  EXPECT_EQ(Var(game_, State).Int(), 0);
  zedazid_world::State().pressed = {"inventory"};
  ASSERT_EQ(Run("Step_0", game_), "");
  EXPECT_EQ(Var(game_, State).Int(), 1);
  EXPECT_TRUE(Var(game_, ShowLevel).Truthy());
  EXPECT_EQ(Var(game_, alarm)[2].Get().Int(), 100);
  const std::vector<CInstance*> ships = All(asset::oZedazid_MiniArcade_Ship);
  ASSERT_EQ(ships.size(), 1u);
  // The controller makes the ship at 0, 0, so 64 and 106 show that the ship's own Create has run.
  EXPECT_EQ(Var(ships[0], x).Real(), 64);
  EXPECT_EQ(Var(ships[0], y).Real(), 106);
  // The banner's end starts spawning 40 frames on, for 600 + 50 per level.
  ASSERT_EQ(Run("Alarm_2", game_), "");
  EXPECT_FALSE(Var(game_, ShowLevel).Truthy());
  EXPECT_TRUE(Var(game_, GenerateAliens).Truthy());
  EXPECT_EQ(Var(game_, alarm)[0].Get().Int(), 40);
  EXPECT_EQ(Var(game_, alarm)[1].Get().Int(), 600);
  // Time up: no more spawning; the next banner once the last alien is gone.
  ASSERT_EQ(Run("Alarm_1", game_), "");
  EXPECT_EQ(Var(game_, Level).Int(), 1);
  // This alien outlives the spawning time, so LevelChange has to hold until it is gone.
  CInstance* straggler = Alien(60, 40);
  zedazid_world::State().pressed.clear();
  ASSERT_EQ(Run("Step_0", game_), "");
  EXPECT_TRUE(Var(game_, LevelChange).Truthy());
  CallScript("instance_destroy", {double(straggler->id)});
  EndPhase();
  ASSERT_EQ(Run("Step_0", game_), "");
  EXPECT_FALSE(Var(game_, LevelChange).Truthy());
  EXPECT_EQ(Var(game_, alarm)[3].Get().Int(), 60);
  ASSERT_EQ(Run("Alarm_3", game_), "");
  EXPECT_TRUE(Var(game_, ShowLevel).Truthy());
  EXPECT_EQ(Var(game_, alarm)[2].Get().Int(), 100);
  ASSERT_EQ(Run("Alarm_2", game_), "");
  EXPECT_EQ(Var(game_, alarm)[1].Get().Int(), 650);
}

TEST_F(InvadersTest, TheSpawnerComesSoonerEachLevelDownToFiveToTwentyFiveFrames) {
  struct Case {
    int level, low, high;
  } cases[] = {{0, 25, 50}, {1, 20, 45}, {2, 15, 39}, {3, 10, 34}, {5, 5, 28}, {7, 5, 27}, {9, 5, 26}, {12, 5, 25}};
  // Both ends of each range are expected exactly. The widest holds 26 values, which 300 draws
  // cover with ease, but another seed, draw count or order of random calls in Alarm 0 changes what
  // is drawn.
  CallScript("random_set_seed", {4.0});
  Var(game_, GenerateAliens) = true;
  for (const Case& c : cases) {
    Var(game_, Level) = c.level;
    int low = 1000, high = -1;
    for (int i = 0; i < 300; ++i) {
      ASSERT_EQ(Run("Alarm_0", game_), "");
      const int next = Var(game_, alarm)[0].Get().Int();
      low = std::min(low, next);
      high = std::max(high, next);
    }
    EXPECT_EQ(low, c.low) << c.level;
    EXPECT_EQ(high, c.high) << c.level;
    // This level's aliens are removed before the next case, so each check sees only its own. No
    // alien Step has run, hence the exact -8.
    for (CInstance* a : All(asset::oZedazid_MiniArcade_Alien)) {
      EXPECT_EQ(Var(a, y).Real(), -8);
      EXPECT_TRUE(Var(a, x).Real() >= 8 && Var(a, x).Real() <= 120);
      CallScript("instance_destroy", {double(a->id)});
    }
    EndPhase();
  }
  // Stopped, the spawner neither spawns nor re-arms.
  Var(game_, GenerateAliens) = false;
  Var(game_, alarm)[0] = -1;
  ASSERT_EQ(Run("Alarm_0", game_), "");
  EXPECT_EQ(Count(asset::oZedazid_MiniArcade_Alien), 0);
  EXPECT_EQ(Var(game_, alarm)[0].Get().Int(), -1);
}

TEST_F(InvadersTest, AnAlienDivesInThenSwingsWithinTheMargins) {
  CInstance* a = Alien(60, -8, asset::oZedazid_MiniArcade_Alien2);
  EXPECT_EQ(Var(a, Pattern).Int(), 2);
  int steps = 0;
  while (!Var(a, Spawned).Truthy() && steps < 100) {
    ASSERT_EQ(Run("Step_0", a), "");
    ++steps;
  }
  EXPECT_EQ(steps, 27);
  // The 27 moves add up to 27 * 2 - 0.075 * 378 = 25.65, which takes y from -8 to 17.65. The
  // tolerance is for rounding.
  EXPECT_NEAR(Var(a, y).Real(), 17.65, 1e-6);
  EXPECT_EQ(Var(a, x).Real(), 60);
  // The swing's starting phase is random, so only limits are asserted: vx is a cosine, and x is
  // held between 5 and 128 - 5 - 1.
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(Run("Step_0", a), "");
    EXPECT_GE(Var(a, x).Real(), 5);
    EXPECT_LE(Var(a, x).Real(), 122);
    EXPECT_GE(Var(a, vx).Real(), -1);
    EXPECT_LE(Var(a, vx).Real(), 1);
  }
}

TEST_F(InvadersTest, TheShipStaysOnScreenAndFiresOnlyAfterTheGunWasReleasedOnce) {
  CInstance* ship = Ship();
  zedazid_world::State().held = {"left", "right", "sword"};
  // Right wins over left, so x goes from 64 to 66. Sword is held from the very first step, so the
  // gun is not active yet.
  ASSERT_EQ(Run("Step_0", ship), "");
  EXPECT_EQ(Var(ship, x).Real(), 66);
  EXPECT_EQ(Count(asset::oZedazid_MiniArcade_Laser), 0);
  zedazid_world::State().held = {"right"};
  // Without the clamp, 40 steps would reach 146. They also count as the release that makes the gun
  // active.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(Run("Step_0", ship), "");
  EXPECT_EQ(Var(ship, x).Real(), 123);
  zedazid_world::State().held = {"sword"};
  ASSERT_EQ(Run("Step_0", ship), "");
  const std::vector<CInstance*> shots = All(asset::oZedazid_MiniArcade_Laser);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(Var(shots[0], y).Real(), 98);
  EXPECT_EQ(Var(ship, alarm)[0].Get().Int(), 12);
  // Held on, the next shot comes from the alarm, not the step.
  ASSERT_EQ(Run("Step_0", ship), "");
  EXPECT_EQ(Count(asset::oZedazid_MiniArcade_Laser), 1);
  ASSERT_EQ(Run("Alarm_0", ship), "");
  EXPECT_EQ(Count(asset::oZedazid_MiniArcade_Laser), 2);
  // A shot rises 6 pixels a frame and is gone above the top after 17 frames.
  CInstance* shot = shots[0];
  int frames = 0;
  // After 16 moves the shot is at 98 - 96 = 2, and the next one takes it to -4. The limit of 30
  // ends the loop if the shot never goes.
  while (Alive(shot) && frames < 30) {
    ASSERT_EQ(Run("Step_0", shot), "");
    ++frames;
  }
  EXPECT_EQ(frames, 17);
}

TEST_F(InvadersTest, AShotScoresOneAlienAndALowAlienEndsTheGameAfterTwentyFiveExplosions) {
  CInstance* ship = Ship();
  CInstance* target = Alien(64, 50);
  CInstance* other = Alien(64, 52);
  CInstance* shot = Make(asset::oZedazid_MiniArcade_Laser, 64, 58);
  ASSERT_EQ(Run("Create_0", shot), "");
  ASSERT_EQ(Run("Step_0", shot), "");
  EXPECT_EQ(Var(game_, Score).Int(), 1);
  EXPECT_FALSE(Alive(shot));
  // The shot moves from 58 to 52, close to both aliens. Which one it hits is left open; only the
  // count of one matters.
  EXPECT_EQ(int(!Alive(target)) + int(!Alive(other)), 1);
  EndPhase();
  // An alien in flight below the ground line stops the ship and every alien.
  CInstance* low = All(asset::oZedazid_MiniArcade_Alien)[0];
  // The ground line is tested only after the dive, so the flag is set by hand; y 100 is just past
  // the limit of 112 - 13 = 99.
  Var(low, Spawned) = true;
  Var(low, y) = 100;
  Var(game_, State) = int64_t{1};
  Var(game_, GenerateAliens) = true;
  const int explosions = Count(asset::oZedazid_MiniArcade_Explosion);
  ASSERT_EQ(Run("Step_0", low), "");
  EXPECT_TRUE(Var(ship, GameOver).Truthy());
  EXPECT_FALSE(Var(ship, visible).Truthy());
  EXPECT_TRUE(Var(low, GameOver).Truthy());
  EXPECT_FALSE(Var(game_, GenerateAliens).Truthy());
  EXPECT_EQ(Var(game_, alarm)[4].Get().Int(), 4);
  EXPECT_EQ(Count(asset::oZedazid_MiniArcade_Explosion), explosions + 1);
  // 201 beats the Hiscore of 200, so the check at the end of the sequence has a new record to
  // store.
  Var(game_, Score) = 201;
  int runs = 0;
  while (Var(game_, State).Int() == 1 && runs < 40) {
    ASSERT_EQ(Run("Alarm_4", game_), "");
    ++runs;
  }
  // 25 runs add an explosion each, and one more clears the actors and changes State.
  EXPECT_EQ(runs, 26);
  EndPhase();
  EXPECT_EQ(Var(game_, State).Int(), 2);
  EXPECT_EQ(Var(game_, ExplodeCount).Int(), 0);
  for (int32_t object : {asset::oZedazid_MiniArcade_Alien, asset::oZedazid_MiniArcade_Ship,
                         asset::oZedazid_MiniArcade_Explosion})
    EXPECT_EQ(Count(object), 0) << object;
  EXPECT_EQ(zedazid_world::State().checks, std::vector<int>{2});
  EXPECT_EQ(zedazid_world::State().hiscores[2], 201);
  // Game over: either verb returns to the title.
  zedazid_world::State().pressed = {"sword"};
  ASSERT_EQ(Run("Step_0", game_), "");
  EXPECT_EQ(Var(game_, State).Int(), 0);
}

}  // namespace
}  // namespace bw::game::test
