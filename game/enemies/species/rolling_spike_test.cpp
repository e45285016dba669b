// The rolling spike, in process: its defaults and first-step set-up, the bounce between walls on
// either axis, its return after a room reset, and what it releases when destroyed.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_lz_test_world.h"
#include "runner/graphics/surface_table.h"
#include "runner/main/asset_ids.h"

namespace bw::game::rolling_spike_test {

using test::LastEnemyCallOf;

// Runs the rolling spike on a graphics device shared by the whole suite, with a frame open around
// each test. Spawned copies what a spawner does: it sizes the bar, gives it a velocity and builds
// a first mask. The first Begin Step then builds the bar's own mask and restarts it from InitialVX
// and InitialVY, which is why the tests look at the bar both before and after its first frame. The
// rest follows that mask and velocity through wall bounces, a room reset, destruction and a pause.
BW_VAR(Speed);
BW_VAR(W);
BW_VAR(H);
BW_VAR(WallCollide_Bounce);
BW_VAR(Dir);
BW_VAR(MaskSprite);
BW_VAR(InitialVX);
BW_VAR(InitialVY);
BW_VAR(SaveVariables);
// Binds the game variable Setup to another C++ name, which keeps it distinct from anything called
// Setup that the fixture brings in.
BW_VAR_AS(SetupPending, "Setup");
BW_VAR(CollidedWallList);
BW_VAR(LightIndex);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(mask_index);
BW_BUILTIN_VAR(image_speed);

class RollingSpikeSpecies : public test::SpeciesLzWorld {
 protected:
  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }
  // The world is set up before the frame is opened, and TearDown undoes this in reverse: the batch
  // is flushed while the frame is still open, then the frame ends and the surfaces are freed
  // before the world goes.
  void SetUp() override {
    SpeciesLzWorld::SetUp();
    ASSERT_NO_FATAL_FAILURE(device_test_support::BeginBlackFrame(64));
  }
  void TearDown() override {
    Graphics::FlushBatch();
    GR_EndFrame(false);
    Surface_FreeAll();
    SpeciesLzWorld::TearDown();
  }
  // A spike as the spawner makes it: a horizontal mover (sprite 260) or a vertical one (261).
  CInstance* Spawned(double px, double py, bool horizontal, double across) {
    CInstance* s = Species(kRollingSpike, px, py);
    if (horizontal) {
      Var(s, sprite_index) = Value::Asset(ASSET_SPRITE, 260);
      Var(s, vx) = Var(s, Speed).Get();
      // Needed as well as vx: the first Begin Step overwrites vx with InitialVX, whose default of
      // 0 would leave the bar standing still.
      Var(s, InitialVX) = Var(s, vx).Get();
      Var(s, H) = across;
      Var(s, Dir) = 1;
    } else {
      Var(s, sprite_index) = Value::Asset(ASSET_SPRITE, 261);
      Var(s, vy) = Var(s, Speed).Get();
      Var(s, InitialVY) = Var(s, vy).Get();
      Var(s, W) = across;
      Var(s, Dir) = 2;
    }
    // Comes last, since the mask is built from the W and H set above.
    EXPECT_EQ(CallAs(s, "RollingSpikes_SetMaskSprite"), "");
    return s;
  }
  static bool SpriteExists(const Value& s) { return CallScript("sprite_exists", {s}).Truthy(); }
};

TEST_F(RollingSpikeSpecies, UnsetItIsAStillTwelvePixelBarThatBuildsItsMaskOnce) {
  CInstance* s = Species(kRollingSpike, 100, 100);
  // MaskSprite starts at -4, the value of noone, and State 3 is the walking state entered at
  // creation.
  const struct {
    VariableName* v;
    double value;
  } defaults[] = {{&Speed, 1}, {&W, 12}, {&H, 12}, {&Dir, 1}, {&MaskSprite, -4}, {&InitialVX, 0}, {&InitialVY, 0},
                  {&State, 3}};
  for (const auto& d : defaults) EXPECT_EQ(Var(s, *d.v).Real(), d.value) << d.v->Name();
  EXPECT_TRUE(Var(s, WallCollide_Bounce).Truthy());
  EXPECT_TRUE(Var(s, SetupPending).Truthy());
  // These are the variables a room reset carries over to the new bar. MaskSprite is not among
  // them, so two bars never share one mask.
  const char* saved[] = {"sprite_index", "W", "H", "vx", "vy", "InitialVX", "InitialVY", "Dir"};
  ASSERT_EQ(CallScript("array_length", {Var(s, SaveVariables).Get()}).Int(), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_STREQ(CallScript("array_get", {Var(s, SaveVariables).Get(), i}).Text(), saved[i]);

  // No initial velocity was set, so the bar stays at 100, 100 while its first frame builds the
  // mask and clears Setup.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Frame(s), "");
  EXPECT_EQ(Var(s, x).Real(), 100);
  EXPECT_EQ(Var(s, y).Real(), 100);
  EXPECT_FALSE(Var(s, SetupPending).Truthy());
  const Value mask = Var(s, MaskSprite);
  ASSERT_TRUE(SpriteExists(mask));
  EXPECT_EQ(Value(Var(s, mask_index)).Real(), mask.Real());
  EXPECT_EQ(CallScript("sprite_get_width", {mask}).Real(), 12);
  EXPECT_EQ(CallScript("sprite_get_height", {mask}).Real(), 12);
}

TEST_F(RollingSpikeSpecies, ItBouncesBetweenWallsAtItsOwnSpeedOnEitherAxis) {
  for (bool horizontal : {true, false}) {
    SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
    // Walls 40 pixels apart across the bar's track.
    CInstance* before = horizontal ? Wall(84, 80, 8, 48) : Wall(80, 84, 48, 8);
    CInstance* after = horizontal ? Wall(132, 80, 8, 48) : Wall(80, 132, 48, 8);
    CInstance* s = Spawned(100, 100, horizontal, 16);
    VariableName& v = horizontal ? vx : vy;
    VariableName& pos = horizontal ? x : y;
    int turns = 0;
    // The starting velocity, 1, so the first frame does not count as a turn.
    double last = 1;
    for (int i = 0; i < 120; ++i) {
      ASSERT_EQ(Frame(s), "");
      const double now = Var(s, v).Real();
      // Holds on the frames of contact too: a bounce flips the sign at once and never slows or
      // stops the bar.
      ASSERT_EQ(std::abs(now), 1) << i;
      if (now != last) ++turns;
      last = now;
      EXPECT_GE(Var(s, pos).Real(), 92);
      EXPECT_LE(Var(s, pos).Real() + 12, 132);  // 12 pixels long along its track
      EXPECT_EQ(Var(s, horizontal ? vy : vx).Real(), 0);
    }
    // From 100 it takes about 20 frames to reach the far wall and 28 for each crossing, so the
    // turns come near frames 20, 48, 76 and 104 of the 120.
    EXPECT_GE(turns, 4);
    // The walls go too, or they would stand in the track of the bar on the other axis.
    for (CInstance* gone : {s, before, after}) CallScript("instance_destroy", {gone->id});
  }
}

TEST_F(RollingSpikeSpecies, ARoomResetBringsItBackSizedAndStartingAgainAtItsInitialSpeed) {
  CInstance* s = Spawned(100, 100, true, 20);
  // Changed after the spawner's mask was built, so the new bar can only be 40 wide if the reset
  // carries W itself over.
  Var(s, W) = 40;
  ASSERT_EQ(Frame(s), "");
  // Makes the saved vx differ from InitialVX, so the check on the new bar's speed tells which of
  // the two it starts with.
  Var(s, vx) = -1;  // turned back by a wall since
  ASSERT_EQ(CallScript("instance_number", {kRollingSpike}).Int(), 1);
  ASSERT_EQ(CallReporting("Enemy_Reset", {0}), "");
  // Still one bar: the reset replaces the old one and does not add a second.
  ASSERT_EQ(CallScript("instance_number", {kRollingSpike}).Int(), 1);
  CInstance* fresh = Base_InstanceIdMapFind(CallScript("instance_find", {kRollingSpike, 0}).Int());
  ASSERT_NE(fresh, nullptr);
  ASSERT_NE(fresh, s);
  EXPECT_EQ(Var(fresh, W).Real(), 40);
  EXPECT_EQ(Var(fresh, H).Real(), 20);
  EXPECT_EQ(Value(Var(fresh, sprite_index)).Real(), 260);
  EXPECT_EQ(Var(fresh, InitialVX).Real(), 1);
  EXPECT_EQ(Var(fresh, MaskSprite).Real(), -4);  // the old mask went with the old bar
  // Only Begin Step is run, so the speed and mask size checked next come from the set-up alone,
  // before any movement.
  ASSERT_EQ(BeginStepOf(fresh), "");
  EXPECT_EQ(Var(fresh, vx).Real(), 1);
  EXPECT_EQ(CallScript("sprite_get_width", {Var(fresh, MaskSprite).Get()}).Real(), 40);
  EXPECT_EQ(CallScript("sprite_get_height", {Var(fresh, MaskSprite).Get()}).Real(), 20);
}

TEST_F(RollingSpikeSpecies, TheMaskTheSpawnerBuiltIsFreedWhenTheFirstStepBuildsItsOwn) {
  CInstance* s = Spawned(100, 100, false, 24);
  // The sprite is noted now because the first step replaces MaskSprite, and the old one must still
  // be checked afterwards.
  const Value spawners = Var(s, MaskSprite);
  ASSERT_TRUE(SpriteExists(spawners));
  ASSERT_EQ(Frame(s), "");
  const Value own = Var(s, MaskSprite);
  EXPECT_NE(own.Real(), spawners.Real());
  // Building a mask also deletes the one the bar held before, so a bar masked twice ends up owning
  // one sprite.
  EXPECT_FALSE(SpriteExists(spawners));
  EXPECT_TRUE(SpriteExists(own));
  EXPECT_EQ(CallScript("sprite_get_width", {own}).Real(), 24);
}

TEST_F(RollingSpikeSpecies, DestroyedItReleasesItsMaskItsWallListAndItsLight) {
  for (bool setUp : {true, false}) {
    SCOPED_TRACE(setUp ? "after its first step" : "before its first step");
    CInstance* s = Species(kRollingSpike, 100, 100);
    if (setUp) { ASSERT_EQ(Frame(s), ""); }
    // Distinct numbers, so the recorded light call shows which room and light were passed and in
    // what order.
    Var(s, RoomIndex) = 2;
    Var(s, LightIndex) = 5;
    // Read before the bar is destroyed, so that the sprite and the list can be looked up once it
    // is gone.
    const Value mask = Var(s, MaskSprite), list = Var(s, CollidedWallList);
    ASSERT_EQ(CallReporting("instance_destroy", {s->id}), "");
    // A bar that never had its first step holds noone and has no mask to check.
    if (setUp) { EXPECT_FALSE(SpriteExists(mask)); }
    // The 2 is the data structure type for a list.
    EXPECT_FALSE(CallScript("ds_exists", {list, 2}).Truthy());
    EXPECT_EQ(LastEnemyCallOf("Lighting_DestroyLight"), "Lighting_DestroyLight(2, 5)");
  }
}

TEST_F(RollingSpikeSpecies, PausedOrHeldItNeitherMovesNorAnimates) {
  CInstance* s = Spawned(100, 100, true, 12);
  // Gets the set-up over with, so the pause is tested on a bar already moving at 1 pixel a frame.
  ASSERT_EQ(Frame(s), "");
  const double at = Var(s, x).Real();
  Var(s, image_speed) = 1;
  Glob(Paused) = true;
  ASSERT_EQ(Frame(s), "");
  EXPECT_EQ(Var(s, x).Real(), at);
  EXPECT_EQ(Var(s, image_speed).Real(), 0);
  Glob(Paused) = false;
  ASSERT_EQ(Frame(s), "");
  EXPECT_EQ(Var(s, x).Real(), at + 1);
}

}  // namespace bw::game::rolling_spike_test
