// The guru bar and its gurus in process: the block and the row of four by level, the turn each
// step and the pause, the start clear of doors and the warp point, the shattering a frozen or
// burning guru asks for, a bar that comes back without gurus, the freeze of the bar itself, and
// the gurus' own strength by level and their hold rule.

#include <cmath>

#include "tests/fixtures/game/enemies/species/species_events_test.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::guru_bar_test {

BW_VAR(CenterX);
BW_VAR(CenterY);
BW_VAR(Type);
BW_VAR(RotSpeed);
BW_VAR(Angle);
BW_VAR(GuruCount);
BW_VAR(GuruInst);
BW_VAR(GurusDestroyed);
BW_VAR(DestroyGurus);
BW_VAR(WallInst);
BW_VAR_AS(SetupPending, "Setup");  // gtest owns the plain name
BW_VAR(GuruBarInst);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(Attack);
BW_VAR(Rooms);
BW_VAR(WarpDest_X);
BW_VAR(WarpDest_Y);
BW_VAR(y_base);
BW_VAR(LastImageSpeed);
BW_VAR(HitCrystalSwitch);
BW_VAR(Index);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);

constexpr int kBar = 88, kGuru = 89, kDoor = 65, kPuffLarge = 252, kWallObj = 337;

class GuruBar : public test::SpeciesGkWorld {
 protected:
  std::vector<SpeciesObject> Species() const override {
    return {{kBar, "oEnemy_Guru_Bar", 130, kBox}, {kGuru, "oEnemy_Guru", 130, kBox}};
  }
  void SetUp() override {
    SpeciesGkWorld::SetUp();
    SetLevel(1);
  }
  // The level record with one room whose warp point is far from everything.
  static void SetLevel(int index, double warpX = -1000, double warpY = -1000) {
    test::SpeciesGkWorld::SetLevel(index);
    Value room = Struct();
    Field(room, WarpDest_X) = warpX;
    Field(room, WarpDest_Y) = warpY;
    Field(Glob(Level), Rooms) = Array({room});
  }
  CInstance* Bar(double angle, bool destroyed = false) {
    Value init = Struct();
    Field(init, FloorLevel) = 1;
    Field(init, ItemHolding) = -4;
    Field(init, SectionID) = 0;
    Field(init, RoomIndex) = 0;
    Field(init, Angle) = angle;
    Field(init, GurusDestroyed) = destroyed;
    return Base_InstanceIdMapFind(CallScript("instance_create_layer", {96, 64, "Objs_Upper", kBar, init}).Int());
  }
  static CInstance* GuruOf(CInstance* bar, int i) { return Base_InstanceIdMapFind(Value(Var(bar, GuruInst))[i].Int()); }
  // Guru i stands on the row at the bar's angle.
  static void ExpectRow(CInstance* bar) {
    const double a = Var(bar, Angle).Real() * M_PI / 180;
    for (int i = 0; i < Var(bar, GuruCount).Int(); ++i) {
      CInstance* g = GuruOf(bar, i);
      const double d = 16 + 14 * i;
      EXPECT_NEAR(Var(g, x).Real(), 104 + d * std::cos(a), 1e-3) << i;
      EXPECT_NEAR(Var(g, y).Real(), 72 - d * std::sin(a), 1e-3) << i;
      EXPECT_NEAR(Var(g, y_base).Real(), Var(g, y).Real(), 1e-3);
    }
  }
};

TEST_F(GuruBar, ItMakesItsBlockAndARowOfFourGurusTurningAtTheLevelsSpeed) {
  struct Case {
    int level, type;
    double speed, attack;
  } cases[] = {{1, 0, 2, 1.5}, {9, 1, 2.2, 2.5}, {11, 2, 2.4, 3.25}, {12, 2, 2.4, 3.25}, {10, 0, 2, 1.5}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    CInstance* bar = Bar(30);
    SCOPED_TRACE(c.level);
    EXPECT_EQ(Var(bar, CenterX).Real(), 104);
    EXPECT_EQ(Var(bar, CenterY).Real(), 72);
    EXPECT_EQ(Var(bar, Type).Real(), c.type);
    EXPECT_NEAR(Var(bar, RotSpeed).Real(), c.speed, 1e-9);
    EXPECT_EQ(Var(bar, State).Real(), 3);
    EXPECT_TRUE(Var(bar, SetupPending).Truthy());
    ASSERT_EQ(Var(bar, GuruCount).Real(), 4);
    ExpectRow(bar);
    for (int i = 0; i < 4; ++i) {
      CInstance* g = GuruOf(bar, i);
      EXPECT_EQ(Var(g, FloorLevel).Real(), 2);
      EXPECT_EQ(Var(g, GuruBarInst).Real(), bar->id);
      EXPECT_EQ(Var(g, Type).Real(), c.type);
      EXPECT_EQ(Var(g, Attack).Real(), c.attack);
      EXPECT_EQ(Var(g, State).Real(), 3);
      EXPECT_TRUE(Var(g, visible).Truthy());
      EXPECT_EQ(Var(g, layer).Real(), Glob(LayerID_ObjsHighest).Real());
    }
    CInstance* wall = Base_InstanceIdMapFind(Var(bar, WallInst).Int());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(Var(wall, x).Real(), 96);
    EXPECT_EQ(Var(wall, image_xscale).Real(), 2);
    EXPECT_FALSE(Var(wall, BlockProjectiles).Truthy());
    EXPECT_FALSE(Var(wall, BlockItems).Truthy());
    ASSERT_EQ(Ev(bar, "Destroy"), "");
    CallScript("instance_destroy", {bar->id, false});
    Room_ApplyActivationChanges(room_.get());
  }
  EXPECT_EQ(Count(kGuru), 0);  // its Destroy took the gurus and the block with it
  EXPECT_EQ(Count(kWallObj), 0);
}

TEST_F(GuruBar, TheRowTurnsEachStepButNotWhilePausedOrFrozen) {
  CInstance* bar = Bar(359);
  ASSERT_EQ(Ev(bar, "Step"), "");
  EXPECT_NEAR(Var(bar, Angle).Real(), 1, 1e-9);
  ExpectRow(bar);
  Glob(Paused) = true;
  Var(GuruOf(bar, 0), x) = 0;
  ASSERT_EQ(Ev(bar, "Step"), "");
  EXPECT_NEAR(Var(bar, Angle).Real(), 1, 1e-9);
  EXPECT_EQ(Var(GuruOf(bar, 0), x).Real(), 0);  // not even placed
  Glob(Paused) = false;
  ASSERT_EQ(CallAs(bar, "Enemy_UpdateState", {15}), "");
  ASSERT_EQ(Ev(bar, "Step"), "");
  EXPECT_NEAR(Var(bar, Angle).Real(), 1, 1e-9);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Var(GuruOf(bar, i), State).Real(), 15);
  // Each frozen guru asks its bar to shatter them all, which the End Step does.
  ASSERT_EQ(Ev(GuruOf(bar, 2), "Step"), "");
  EXPECT_TRUE(Var(bar, DestroyGurus).Truthy());
  ASSERT_EQ(Ev(bar, "Step", 2), "");
  Room_ApplyActivationChanges(room_.get());
  EXPECT_EQ(Count(kGuru), 0);
  EXPECT_GE(Count(kPuffLarge), 1);
  EXPECT_EQ(Var(bar, GuruCount).Real(), 0);
  EXPECT_TRUE(Var(bar, GurusDestroyed).Truthy());
  EXPECT_FALSE(Var(bar, DestroyGurus).Truthy());
  // A later request finds none left.
  Var(bar, DestroyGurus) = true;
  ASSERT_EQ(Ev(bar, "Step", 2), "");
  EXPECT_TRUE(Var(bar, GurusDestroyed).Truthy());
}

TEST_F(GuruBar, OnlyABurningGuruOfTypeOneShattersTheRow) {
  for (int level : {1, 9}) {
    SetLevel(level);
    CInstance* bar = Bar(0);
    CInstance* g = GuruOf(bar, 1);
    Var(g, State) = 16;
    ASSERT_EQ(Ev(g, "Step"), "");
    EXPECT_EQ(Var(bar, DestroyGurus).Truthy(), level == 9) << level;
    EXPECT_TRUE(Alive(g)) << level;  // a guru does not burn down
    EXPECT_EQ(Var(g, image_speed).Real(), 0);
  }
}

TEST_F(GuruBar, ABarMadeAfterItsGurusWereShatteredHasOnlyItsBlock) {
  CInstance* bar = Bar(45, true);
  EXPECT_EQ(Var(bar, GuruCount).Real(), 0);
  EXPECT_EQ(Count(kGuru), 0);
  EXPECT_NE(Base_InstanceIdMapFind(Var(bar, WallInst).Int()), nullptr);
  ASSERT_EQ(Ev(bar, "Step", 1), "");
  EXPECT_EQ(Var(bar, Angle).Real(), 45);
  EXPECT_TRUE(Var(bar, SetupPending).Truthy());  // nothing to set up
  ASSERT_EQ(Ev(bar, "Step"), "");
  ASSERT_EQ(Ev(bar, "Step", 2), "");
}

// A thrown bomb or a shot that flies over the block looks at it as at any enemy in its way: how it
// stands and how much energy it has left. Nothing the hero throws or shoots harms the block, so it
// flies on.
TEST_F(GuruBar, AProjectileOverItsBlockPassesWithoutAnError) {
  CInstance* bar = Bar(90, true);
  CInstance* shot = hero_;
  Var(shot, x) = 104;
  Var(shot, y) = 72;
  Var(shot, y_base) = 72;
  Var(shot, HitCrystalSwitch) = true;
  Var(shot, Index) = 0;
  Var(shot, vx) = 0;
  Var(shot, vy) = -3;
  Value hit;
  std::string error;
  try {
    hit = CallScriptAs(shot, "CheckProjectileCollision", {Var(bar, FloorLevel).Get()});
  } catch (const VxBWSException& e) {
    error = testing_io::ThrownMessage(e.Value());
  }
  ASSERT_EQ(error, "");
  EXPECT_EQ(hit.Real(), -4);
}

TEST_F(GuruBar, TheFirstBeginStepTurnsTheTipClearOfDoorsAndTheWarpPoint) {
  // A door over the whole room blocks every angle: a full turn is tried.
  CInstance* door = Make(kDoor, 128, 88);
  Var(door, image_xscale) = 30;
  Var(door, image_yscale) = 30;
  CInstance* bar = Bar(10);
  ASSERT_EQ(Ev(bar, "Step", 1), "");
  EXPECT_EQ(Var(bar, Angle).Real(), 370);
  EXPECT_FALSE(Var(bar, SetupPending).Truthy());
  ASSERT_EQ(Ev(bar, "Step", 1), "");  // once only
  EXPECT_EQ(Var(bar, Angle).Real(), 370);
  CallScript("instance_destroy", {door->id});
  Room_ApplyActivationChanges(room_.get());
  // The warp point at the tip: the row moves on in 20-degree steps until the tip is 32 clear.
  SetLevel(1, 104 + 58, 72);
  CInstance* warped = Bar(0);
  ASSERT_EQ(Ev(warped, "Step", 1), "");
  const double a = Var(warped, Angle).Real();
  EXPECT_GT(a, 0);
  EXPECT_LT(a, 360);
  EXPECT_EQ(std::fmod(a, 20), 0);
  ExpectRow(warped);
  EXPECT_GE(CallScriptAs(GuruOf(warped, 3), "distance_to_point", {104 + 58, 72}).Real(), 32);
  // A tip that is gone ends the search at once.
  CInstance* lost = Bar(0);
  CallScript("instance_destroy", {GuruOf(lost, 3)->id});
  Room_ApplyActivationChanges(room_.get());
  ASSERT_EQ(Ev(lost, "Step", 1), "");
  EXPECT_EQ(Var(lost, Angle).Real(), 0);
  ASSERT_EQ(Ev(lost, "Step"), "");  // the others are still placed, the gone one skipped
}

}  // namespace bw::game::guru_bar_test
