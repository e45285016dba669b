// The Poe in process: its look and strength by level, its height, room-stretched curve and light,
// the random start on the curve kept away from doors, the drift that stops while it is held, the
// light that follows it and its mirrored drawing.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_test_world.h"
#include "tests/fixtures/game/frontend/builtin_recorder_test.h"

namespace bw::game::species_poe_test {

using test::LastEnemyCallOf;

// Creates a Poe in a small test world, runs its events one at a time or through whole steps, and
// reads its variables back. The level struct has to be in place before the Poe is created, because
// its sprite, strength and curve factors are taken from it. T advances by TInc with each step
// along the curve, so the movement tests compare T / TInc, a step count, before and after a drift,
// a hold or a pause. Drawing and light are checked through the text of recorded calls.
BW_VAR(Size);
BW_VAR(Attack);
BW_VAR(EnergyIndex);
BW_VAR(IgnoreWalls);
BW_VAR(Dir);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(RoomFactorW);
BW_VAR(RoomFactorH);
BW_VAR(T);
BW_VAR(TInc);
BW_VAR(TDir);
BW_VAR(Frames);
BW_VAR(IsPoe);
BW_VAR(Setup);
BW_VAR(KnockBackTime);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

constexpr int kPoe = 110, sprPoe = 250;

class Poe : public test::SpeciesWorld {
 protected:
  std::vector<SpeciesObject> Species() const override { return {{kPoe, "oEnemy_Poe", 130, sprPoe}}; }
  void SetUp() override {
    SpeciesWorld::SetUp();
    World(1, 1, 1);
  }
  // Must run before Create, since a Poe already made keeps the look and factors of the level it
  // was made in. The level has a single room, whose grid size decides how far the curve is
  // stretched.
  void World(int index, int gridW, int gridH) {
    Value room = Struct();
    Field(room, GridW) = gridW;
    Field(room, GridH) = gridH;
    Value level = Struct();
    Field(level, Index) = index;
    Field(level, Rooms) = Array({room});
    Glob(Level) = level;
  }
  // With TInc at 0.008, a T of 0.04 reads as 5 steps. The quotient is a floating-point value that
  // can miss the whole number slightly, so callers round it or compare with a tolerance.
  static double StepsTaken(CInstance* e) { return Var(e, T).Real() / Var(e, TInc).Real(); }
};

TEST_F(Poe, ItsLookAndStrengthFollowTheLevel) {
  struct Case {
    int level, sprite;
    double frame, attack, energyIndex;
    bool isPoe;
  } cases[] = {{4, sprPoe, 1, 1, 0, true}, {12, 165, -1, 2, 6, false}, {1, sprPoe, 0, 1.5, 3, true}};
  for (const Case& c : cases) {
    World(c.level, 1, 1);
    CInstance* e = Create(kPoe, 100, 100);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Var(e, sprite_index).Int(), c.sprite);
    // A frame of -1 in the table means the frame is not checked, as for the level 12 look with
    // sprite 165.
    if (c.frame >= 0) { EXPECT_EQ(Var(e, image_index).Real(), c.frame); }
    EXPECT_EQ(Var(e, Attack).Real(), c.attack);
    EXPECT_EQ(Var(e, EnergyIndex).Real(), c.energyIndex);  // level 4 keeps its row's
    EXPECT_EQ(Var(e, IsPoe).Truthy(), c.isPoe);
    EXPECT_EQ(Var(e, Size).Real(), 1);
    EXPECT_TRUE(Var(e, IgnoreWalls).Truthy());
    EXPECT_EQ(Var(e, Dir).Real(), 1);
    EXPECT_EQ(Var(e, z).Real(), 12);
    // The drawn height is the creation height less z: 100 - 12 = 88.
    EXPECT_EQ(Var(e, y).Real(), 88);
    EXPECT_EQ(Var(e, T).Real(), 0);
    EXPECT_EQ(Var(e, TInc).Real(), 0.008);
    // Either direction along the curve is accepted, so only the size of TDir is fixed.
    EXPECT_EQ(std::fabs(Var(e, TDir).Real()), 1);
    // One full round of the curve: 2 pi / 0.008 is about 785.4, cut to 785 steps. The qualified
    // name picks the variable declared above, even if the fixture has a member of the same name.
    EXPECT_EQ(Var(e, species_poe_test::Frames).Real(), 785);
    EXPECT_EQ(Var(e, State).Real(), 3);
    EXPECT_EQ(Var(e, species_poe_test::layer).Real(), CallScript("layer_get_id", {"ObjsHighest"}).Real());
    EXPECT_TRUE(Var(e, species_poe_test::Setup).Truthy());
    CallScript("instance_destroy", {e->id});
  }
}

TEST_F(Poe, ItsCurveStretchesToADoubleRoom) {
  // Two columns double the width factor, but two rows give a height factor of 3. The 2x2 case
  // shows that the factors are set independently.
  struct Case {
    int gridW, gridH;
    double w, h;
  } cases[] = {{1, 1, 1, 1}, {2, 1, 2, 1}, {1, 2, 1, 3}, {2, 2, 2, 3}};
  for (const Case& c : cases) {
    World(1, c.gridW, c.gridH);
    CInstance* e = Create(kPoe, 100, 100);
    EXPECT_EQ(Var(e, RoomFactorW).Real(), c.w) << c.gridW << "x" << c.gridH;
    EXPECT_EQ(Var(e, RoomFactorH).Real(), c.h) << c.gridW << "x" << c.gridH;
    CallScript("instance_destroy", {e->id});
  }
}

TEST_F(Poe, StartsAtARandomPointOfItsCurveAwayFromTheDoors) {
  for (bool door : {false, true}) {
    // The door is about 20 pixels from the creation point, well inside the 48 checked below, so a
    // Poe left where it was created would fail.
    CInstance* d = door ? Make(asset::oDoor, 96, 80) : nullptr;
    for (int seed = 1; seed <= 6; ++seed) {
      Seed(seed);
      CInstance* e = Create(kPoe, 100, 100);
      const double x0 = Var(e, x).Real(), y0 = Var(e, y_base).Real();
      ASSERT_EQ(Run(e, "Step_1"), "");
      EXPECT_FALSE(Var(e, species_poe_test::Setup).Truthy());
      const double n = StepsTaken(e);
      SCOPED_TRACE(testing::Message() << "door=" << door << " seed=" << seed << " steps=" << n);
      EXPECT_NEAR(n, std::round(n), 1e-6);
      // It went where the curve takes it in that many steps.
      double px = x0, py = y0, t = 0;
      // Replays the curve from T 0, moving before t grows, so the first step goes 1.3 sideways and
      // 0 vertically. The room is 1x1, so both room factors are 1 and drop out of the sums.
      for (int k = 0; k < int(std::round(n)); ++k, t += 0.008) {
        px += std::cos(2 * t) * 1.3 * Var(e, TDir).Real();
        py += 1.6 * std::sin(3 * t);
      }
      EXPECT_NEAR(Var(e, x).Real(), px, 1e-3);
      EXPECT_NEAR(Var(e, y_base).Real(), py, 1e-3);
      if (door) {
        EXPECT_GE(CallScriptAs(e, "distance_to_object", {asset::oDoor}).Real(), 48);
      } else {
        // Without a door the start lies within one round of the curve. With one, only the distance
        // is checked.
        EXPECT_LE(n, 785);
      }
      ASSERT_EQ(Run(e, "Step_1"), "");  // once only
      EXPECT_NEAR(StepsTaken(e), n, 1e-9);
      CallScript("instance_destroy", {e->id});
    }
    if (d != nullptr) CallScript("instance_destroy", {d->id});
  }
}

TEST_F(Poe, DriftsEveryActiveStepAndResumesItsCurveAfterAHold) {
  CInstance* e = Create(kPoe, 100, 100);
  // Fixes the direction, which otherwise may be either sign, so that the expected facing below is
  // known.
  Var(e, TDir) = -1;
  Steps(e, 5);
  EXPECT_NEAR(StepsTaken(e), 5, 1e-9);
  EXPECT_EQ(Var(e, Dir).Real(), -1);  // moving left: mirrored
  for (int state : {10, 13, 15}) {
    Var(e, State) = state;
    // 50 outlasts the two steps, so a knock-back cannot end here and restart the drift.
    Var(e, KnockBackTime) = 50;
    Steps(e, 2);
    EXPECT_NEAR(StepsTaken(e), 5, 1e-9) << state;
  }
  Glob(Paused) = true;
  Var(e, State) = 3;
  Steps(e, 2);
  EXPECT_NEAR(StepsTaken(e), 5, 1e-9);
  Glob(Paused) = false;
  CallAs(e, "Enemy_UpdateState", {10});
  // The step that ends the knock-back also moves the Poe, so the count goes from 5 straight to 6.
  Var(e, KnockBackTime) = 1;
  Steps(e, 1);  // the knock-back ends: back to the curve
  EXPECT_EQ(Var(e, State).Real(), 3);
  EXPECT_NEAR(StepsTaken(e), 6, 1e-9);
  // The heading ghost shows the frame of its heading and is never mirrored.
  Var(e, sprite_index) = Value::Asset(ASSET_SPRITE, 165);
  // At T 0 the sideways move is -1.3 and the vertical one 0, so the heading is exactly 180
  // degrees.
  Var(e, T) = 0;
  Steps(e, 1);  // the mirrored curve at T 0 heads left: 180 degrees, the seventh frame
  EXPECT_EQ(Var(e, Dir).Real(), 1);
  EXPECT_EQ(Var(e, image_index).Real(), 6);
}

TEST_F(Poe, ItsLightFollowsItAndItIsDrawnMirroredByItsFacing) {
  CInstance* e = Create(kPoe, 100, 100);
  // Only x is changed, so the expected 120, 88 shows that the light takes the current x and the
  // raised y.
  Var(e, x) = 120;
  ASSERT_EQ(Run(e, "Step_2"), "");
  EXPECT_EQ(LastEnemyCallOf("Lighting_UpdateLight_Pos"), "Lighting_UpdateLight_Pos(0, -1, 120, 88)");
  ASSERT_NO_FATAL_FAILURE(test::RecordBuiltins({"draw_sprite", "draw_sprite_ext", "shader_reset"}));
  for (bool isPoe : {true, false}) {
    Var(e, IsPoe) = isPoe;
    Var(e, Dir) = -1;
    test::Recorder().calls.clear();
    // Emptied on each pass, so a call recorded for the other IsPoe value cannot satisfy the
    // checks.
    test::EnemyAnswers().calls.clear();
    ASSERT_EQ(Run(e, "Draw_0"), "");
    EXPECT_EQ(test::Recorder().Of("draw_sprite_ext"),
              (std::vector<std::string>{"draw_sprite_ext(250, 0, 120, 88, -1, 1, 0, 16777215, 1)"}));
    // Drawn at y 100, the base height, 12 pixels below the body, and not mirrored.
    EXPECT_EQ(test::Recorder().Of("draw_sprite"), (std::vector<std::string>{"draw_sprite(648, 0, 120, 100)"}));
    EXPECT_EQ(LastEnemyCallOf("Enemy_PixelRender"),
              std::string("Enemy_PixelRender(undefined, undefined, undefined, ") + (isPoe ? "0" : "1") + ", undefined)");
  }
  test::RestoreBuiltins();
}

}  // namespace bw::game::species_poe_test
