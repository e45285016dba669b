// The room's furniture and weather: the starfield's stars (their numbers, places and wrap), the
// spike block and its damage, the tomb skeleton turning to the hero, the large treasure on its
// wall, the waterfall's cut ceiling, foot and sound states, rain, and the leaves.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"

namespace bw::game::ambience_test {

// Names are case-sensitive here: the view edges X and Y2 are fields set on the camera, while the
// lower-case x and y below are the built-in position of an instance.
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Map_RoomIndex);
BW_VAR(RoomH);
BW_VAR(RoomIndex);
BW_VAR(Stars);
BW_VAR(FloorLevel);
BW_VAR(Damage);
BW_VAR(Dir);
BW_VAR(ContentsObj);
BW_VAR(WallInst);
BW_VAR(W);
BW_VAR(H);
BW_VAR(Color);
BW_VAR(BaseInst);
BW_VAR(SoundPaused);
BW_VAR(SoundPlaying);
BW_VAR(SoundFadeIn);
BW_VAR(TavinLeavingHouse);
BW_VAR(House_Entering);
BW_VAR(RoomTransition);
BW_VAR(TransitionRoomIndex);
BW_VAR(TMID_Tiles_Ceiling);
BW_VAR(TMID_Floor_Upper);
BW_VAR(ChallengeOptions);
BW_VAR(X);
BW_VAR(Y2);
BW_VAR(Speed);
BW_VAR(Angle);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(Stop);
BW_VAR(IsDoorEntrance);
BW_VAR(LayerID_ObjsDoors_Upper);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);

// The same numbers register the objects in ExtraObjects and create them in the tests, so both
// sides must use these constants.
constexpr int32_t kCamera = 43, kStarfield = 288, kSpikeBlock = 287, kSkeleton = 300, kTreasure = 303,
                  kWaterfallBase = 341, kWaterfall = 342, kRainDrop = 263, kRainSplash = 264, kLeafInside = 225,
                  kLeafOutside = 216, kFootSprite = 864, kLeafSprite = 558;

// Each test gets a fresh world with one room, a camera at rest and a hero. The tests then create
// one object at a time and drive its events by hand, so nothing moves between two checks unless a
// test steps it.
class Ambience : public test::DungeonRoomWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs"}; }
  std::vector<TestObject> ExtraObjects() const override {
    // The last braces list the events to run as pairs of type and number: {0, 0} is Create, {1, 0}
    // Destroy, {3, 0} Step, {3, 2} End Step and {7, 7} Animation End. The camera has none, so its
    // fields keep the values that SetUp or a test writes.
    return {{kCamera, "oCamera", -1, -1, {}},
            {kStarfield, "oStarfield", -1, -1, {{0, 0}, {1, 0}, {3, 0}}},
            {kSpikeBlock, "oSpikeBlock", kWallSprite, asset::oWall, {{0, 0}}},
            {kSkeleton, "oTombSkeleton", -1, -1, {{0, 0}, {3, 0}}},
            {kTreasure, "oTreasureLarge", -1, -1, {{0, 0}}},
            {kWaterfallBase, "oWaterfall_Base", kFootSprite, -1, {}},
            {kWaterfall, "oWaterfall", -1, -1, {{0, 0}, {1, 0}, {3, 2}}},
            {kRainDrop, "oRainDrop", -1, -1, {{0, 0}, {3, 0}}},
            {kRainSplash, "oRainSplash", -1, -1, {{0, 0}, {7, 7}}},
            {kLeafInside, "oLeaf_Inside", kLeafSprite, -1, {{0, 0}, {2, 0}, {3, 0}}},
            {kLeafOutside, "oLeaf_Outside", kLeafSprite, -1, {{0, 0}, {2, 0}, {3, 0}}}};
  }
  std::vector<TestSprite> ExtraSprites() const override { return {{kFootSprite, 16, 16, 1}, {kLeafSprite, 8, 8, 1}}; }
  void SetUp() override {
    DungeonRoomWorld::SetUp();
    // The waterfall test creates its fall on this layer, so it has to exist before the test body
    // runs.
    layers_.push_back(AddLayer("ObjsHigher_Upper"));
    const Value level = Struct();
    Field(level, Index) = 2;
    Field(level, Rooms) = Array({Struct()});
    Field(level, Map_RoomIndex) = Array({Array({0})});
    Glob(Level) = level;
    // No room has this index, so a transition target matches nothing until a test picks one.
    Glob(TransitionRoomIndex) = -1;
    const Value ceiling = CallScript("layer_create", {0, "Tiles_Ceiling"});
    Glob(TMID_Tiles_Ceiling) = CallScript("layer_tilemap_create", {ceiling, 0, 0, 0, kRoomCells, kRoomCells});
    Glob(LayerID_ObjsDoors_Upper) = CallScript("layer_get_id", {"ObjsDoors_Upper"});
    camera_ = Inst(Create(0, 0, "Instances", kCamera));
    Var(camera_, RoomTransition) = 0;
    // X is the left edge of the view and Y2 its bottom edge. The leaf and rain tests take their
    // limits, 0 and 224, from these two.
    Var(camera_, X) = 0;
    Var(camera_, Y2) = 224;
    hero_ = Inst(Create(0, 0, "Objs_Upper", asset::oTavin));
    Var(hero_, House_Entering) = false;
  }
  static Value Id(CInstance* i) { return Value(double(i->id)); }
  static bool Exists(CInstance* i) { return CallScript("instance_exists", {Id(i)}).Truthy(); }
  // Kind 0 performs the normal Step and 2 the End Step. The text handed back is an error report,
  // which is why callers compare it with an empty string.
  static std::string Step(CInstance* i, int kind = 0) { return CallAsReporting(i, "event_perform", {3, kind}); }
  // The fields of values are put on the instance before its Create event runs, so sizes such as
  // RoomH, W and H are already there when that event reads them.
  static CInstance* Made(double px, double py, int32_t object, const Value& values, const char* layer = "Objs_Upper") {
    return Inst(CallScript("instance_create_layer", {px, py, layer, object, values}));
  }
  // Stars holds three grids, one for each speed of star. A grid has a row per star, with x in
  // column 0 and y in column 1.
  static Value Grid(CInstance* field, int i) { return Var(field, Stars).Get()[i]; }
  static int Rows(CInstance* field, int i) { return CallScript("ds_grid_height", {Grid(field, i)}).Int(); }
  static double Cell(CInstance* field, int i, int c, int r) {
    return CallScript("ds_grid_get", {Grid(field, i), c, r}).Real();
  }
  CInstance* camera_ = nullptr;
  CInstance* hero_ = nullptr;
};

TEST_F(Ambience, TheStarfieldFillsItsRoomOnceAndWrapsStarsToTheTop) {
  // The counts grow with the height and are cut down to whole stars: 50, 40 and 30 per 256 pixels.
  // At 300 that gives 58.6, 46.9 and 35.2, so 58, 46 and 35; a height of 0 gives no stars at all.
  struct Case {
    double roomH;
    int counts[3];
  } cases[] = {{256, {50, 40, 30}}, {300, {58, 46, 35}}, {512, {100, 80, 60}}, {0, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "RoomH " << c.roomH);
    const Value values = Struct();
    Field(values, RoomH) = c.roomH;
    CInstance* field = Made(512, 256, kStarfield, values);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Rows(field, i), 0) << "made in the first step, not at creation";
    ASSERT_EQ(Step(field), "");
    // Pixels a star falls in one step, in the order of the grids.
    const double speeds[] = {0.3, 0.6, 1.2};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Rows(field, i), c.counts[i]);
      for (int r = 0; r < Rows(field, i); ++r) {
        EXPECT_GE(Cell(field, i, 0, r), 512);
        EXPECT_LE(Cell(field, i, 0, r), 512 + 255);
        const double sy = Cell(field, i, 1, r);
        // The step that fills the grids also moves the stars, so even one placed on the top edge
        // is already a full speed below it. The one exception is a star that passed the bottom and
        // was put back at exactly 256. The small tolerance absorbs rounding.
        EXPECT_TRUE(sy == 256 || (sy >= 256 + speeds[i] - 1e-9 && sy <= 256 + c.roomH)) << sy;
      }
    }
    if (c.roomH == 256) {
      // Exactly on the bottom edge a star stays; past it, it goes back to the top, its x kept.
      CallScript("ds_grid_set", {Grid(field, 2), 1, 0, 256 + 256 - 1.2});
      // The star now stands at 510.8. One step of 1.2 brings it to 512, the bottom edge, and the
      // next to 513.2, which sends it back to 256. Its x is read first to show that the wrap
      // leaves it alone.
      const double sx = Cell(field, 2, 0, 0);
      ASSERT_EQ(Step(field), "");
      EXPECT_DOUBLE_EQ(Cell(field, 2, 1, 0), 512);
      ASSERT_EQ(Step(field), "");
      EXPECT_EQ(Cell(field, 2, 1, 0), 256);
      EXPECT_EQ(Cell(field, 2, 0, 0), sx);
      ASSERT_EQ(Step(field), "");
      EXPECT_EQ(Rows(field, 2), 30) << "filled only once";
    }
    CallScript("instance_destroy", {Id(field)});
  }
}

TEST_F(Ambience, SpikeBlocksSkeletonsAndTheLargeTreasureTakeTheirFloorAndSides) {
  // No upper floor tile at (40, 40), one at (200, 40).
  CallScript("tilemap_set_at_pixel", {Glob(TMID_Floor_Upper).Get(), 1, 200, 40});
  CInstance* spikes = Made(40, 40, kSpikeBlock, Struct());
  EXPECT_EQ(Var(spikes, FloorLevel).Get().Real(), 0) << "over the parent's upper floor";
  EXPECT_EQ(Var(spikes, Damage).Get().Real(), 2);

  CInstance* skeleton = Made(100, 100, kSkeleton, Struct());
  EXPECT_EQ(Var(skeleton, Dir).Get().Real(), 0);
  // A hero level with the skeleton counts as being on the left: x 100 gives 1, and one pixel
  // further right gives -1. The last entry turns it back again, so the side is worked out anew in
  // each step.
  const std::pair<double, int> sides[] = {{100, 1}, {101, -1}, {20, 1}};
  for (auto [heroX, dir] : sides) {
    Var(hero_, x) = heroX;
    ASSERT_EQ(Step(skeleton), "");
    EXPECT_EQ(Var(skeleton, Dir).Get().Real(), dir) << heroX;
  }

  // The two places differ in the upper floor tile set above: none at x 40, one at x 200. Each
  // chest goes on the layer that fits its floor, and its wall must take the same floor level.
  for (auto [px, floor] : {std::pair{40.0, 0}, {200.0, 1}}) {
    CInstance* chest = Made(px, 40, kTreasure, Struct(), floor ? "Objs_Upper" : "Objs_Lower");
    EXPECT_EQ(Var(chest, FloorLevel).Get().Real(), floor);
    EXPECT_EQ(Var(chest, ContentsObj).Get().Real(), -99);
    CInstance* wall = Inst(Var(chest, WallInst).Get());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(Var(wall, FloorLevel).Get().Real(), floor);
    EXPECT_EQ(Var(wall, image_xscale).Get().Real(), 4);
    EXPECT_EQ(Var(wall, image_yscale).Get().Real(), 3);
  }
}

TEST_F(Ambience, AWaterfallCutsItsCeilingMakesItsFootAndFadesWithTheRoom) {
  for (int cx = 0; cx < 8; ++cx)
    for (int cy = 0; cy < 3; ++cy) CallScript("tilemap_set_at_pixel", {Glob(TMID_Tiles_Ceiling).Get(), 5, 64 + 8 * cx, 64 + 8 * cy});
  // Set before the fall is created, because Color is checked straight after creation with no step
  // in between.
  Field(Glob(Level).Get(), Index) = 10;
  const Value values = Struct();
  Field(values, W) = 32;
  Field(values, H) = 64;
  CInstance* fall = Made(64, 64, kWaterfall, values, "ObjsHigher_Upper");
  // The painted patch is 8 by 3 cells of 8 pixels, larger than the cut on purpose. Only 4 cells
  // across, the width of 32, and 2 cells down are cleared; the rest must keep tile 5.
  for (int cx = 0; cx < 8; ++cx)
    for (int cy = 0; cy < 3; ++cy)
      EXPECT_EQ(TileAt("TMID_Tiles_Ceiling", 64 + 8 * cx, 64 + 8 * cy), (cx < 4 && cy < 2) ? 0 : 5) << cx << "," << cy;
  // The two cleared rows are 16 pixels, taken off the height: 64 - 16 = 48. The foot then sits at
  // 64 + 48 = 112.
  EXPECT_EQ(Var(fall, H).Get().Real(), 48);
  EXPECT_EQ(Var(fall, Color).Get().Real(), 1) << "the dark level's palette row";
  CInstance* foot = Inst(Var(fall, BaseInst).Get());
  ASSERT_NE(foot, nullptr);
  EXPECT_EQ(Var(foot, y).Get().Real(), 112);
  EXPECT_EQ(Var(foot, H).Get().Real(), 48);
  EXPECT_EQ(std::string(CallScript("layer_get_name", {Var(foot, layer).Get()}).Text()), "ObjsFloor_Lower");
  // Silent until a transition leads into its room; out again on a transition away or a house.
  auto state = [&] {
    return std::pair{Var(fall, SoundPaused).Get().Truthy(), Var(fall, SoundPlaying).Get().Truthy()};
  };
  // The sound is handled in the End Step, so kind 2 is needed here. Each later step expects the
  // opposite of the state before it, so a step that did nothing would fail.
  ASSERT_EQ(Step(fall, 2), "");
  EXPECT_EQ(state(), std::pair(true, false));
  Var(camera_, RoomTransition) = 1;
  Glob(TransitionRoomIndex) = Var(fall, RoomIndex).Get();
  ASSERT_EQ(Step(fall, 2), "");
  EXPECT_EQ(state(), std::pair(false, true));
  // Any index other than the fall's own room will do; the transition is still running.
  Glob(TransitionRoomIndex) = 99;
  ASSERT_EQ(Step(fall, 2), "");
  EXPECT_EQ(state(), std::pair(true, false));
  // With the transition over, and its target still at 99, only the flag on the fall can start the
  // sound again. The step clears that flag, so it works once.
  Var(camera_, RoomTransition) = 0;
  Var(fall, TavinLeavingHouse) = true;
  ASSERT_EQ(Step(fall, 2), "");
  EXPECT_EQ(state(), std::pair(false, true));
  EXPECT_FALSE(Var(fall, TavinLeavingHouse).Get().Truthy());
  Var(hero_, House_Entering) = true;
  ASSERT_EQ(Step(fall, 2), "");
  EXPECT_EQ(state(), std::pair(true, false));
  CallScript("instance_destroy", {Id(fall)});
  EXPECT_FALSE(Exists(foot)) << "the foot goes with it";
}

TEST_F(Ambience, RainFallsPastTheViewAndSplashesOnce) {
  // Only the fourth challenge option matters, and only the value 3 changes the sprites. It is set
  // before the drop and splash are created, since their sprites are checked without a step.
  for (auto [option, drop, splash] : {std::tuple{0, 606, 608}, {2, 606, 608}, {3, 605, 607}}) {
    Glob(ChallengeOptions) = Array({0, 0, 0, option});
    CInstance* d = Made(100, 224, kRainDrop, Struct());
    EXPECT_EQ(Var(d, sprite_index).Get().Int(), drop) << option;
    CInstance* s = Made(100, 100, kRainSplash, Struct());
    EXPECT_EQ(Var(s, sprite_index).Get().Int(), splash) << option;
    // The drop starts on the bottom edge of the view and falls 8 a step: 232, then 240, and it is
    // gone in the third step. Its y may only be read while it still exists.
    for (int step = 1; step <= 3; ++step) {
      ASSERT_EQ(Step(d), "");
      EXPECT_EQ(Exists(d), step < 3) << "step " << step;
      if (step < 3) { EXPECT_EQ(Var(d, y).Get().Real(), 224 + 8 * step); }
    }
    // The end of the splash's animation is run directly instead of playing its frames.
    ASSERT_EQ(RunEvent("bws_Object_oRainSplash_Other_7", s), "");
    EXPECT_FALSE(Exists(s));
  }
}

TEST_F(Ambience, AnInsideLeafStopsAtWallsButNotDoorsAndSettles) {
  // Both turns are the same but for the door flag. From x 43 at 3 a step the leaf would reach 46,
  // where it meets the wall at 48; an ordinary wall holds it at 43 and a door lets it through.
  for (bool door : {false, true}) {
    CInstance* wall = Made(48, 0, asset::oWall, Struct());
    Var(wall, image_yscale) = 20;
    Var(wall, IsDoorEntrance) = door;
    CInstance* leaf = Made(43, 60, kLeafInside, Struct());
    Var(leaf, Speed) = 3;
    Var(leaf, Angle) = 0;
    Var(leaf, vx) = 3;
    Var(leaf, vy) = 0;
    // Above the ground and rising, so the leaf can't settle during the step and only the wall
    // decides where it ends up.
    Var(leaf, z) = 5;
    Var(leaf, vz) = 1;
    ASSERT_EQ(Step(leaf), "");
    EXPECT_EQ(Var(leaf, x).Get().Real(), door ? 46 : 43) << "door " << door;
    CallScript("instance_destroy", {Id(wall)});
    CallScript("instance_destroy", {Id(leaf)});
  }
  // Slow on the ground, it settles at once on the door layer and then stays as it is.
  CInstance* leaf = Made(100, 100, kLeafInside, Struct());
  Var(leaf, Speed) = 0.05;
  Var(leaf, z) = 0;
  Var(leaf, vz) = -1;
  ASSERT_EQ(Step(leaf), "");
  EXPECT_TRUE(Var(leaf, Stop).Get().Truthy());
  EXPECT_EQ(Var(leaf, Speed).Get().Real(), 0);
  EXPECT_EQ(Var(leaf, layer).Get().Real(), Glob(LayerID_ObjsDoors_Upper).Get().Real());
  // Taken after settling, so the twenty steps that follow must leave both values exactly as they
  // are.
  const double angle = Var(leaf, Angle).Get().Real(), lx = Var(leaf, x).Get().Real();
  for (int s = 0; s < 20; ++s) ASSERT_EQ(Step(leaf), "");
  EXPECT_EQ(Var(leaf, Angle).Get().Real(), angle);
  EXPECT_EQ(Var(leaf, x).Get().Real(), lx);
}

TEST_F(Ambience, AnOutsideLeafGoesWhenItLeavesTheViewLeftOrBelow) {
  // Both edges belong to the view: x 0 and y 224 stay, while one pixel beyond either removes the
  // leaf.
  struct Case {
    double x, y;
    bool stays;
  } cases[] = {{0, 100, true}, {-1, 100, false}, {100, 224, true}, {100, 225, false}};
  for (const Case& c : cases) {
    CInstance* leaf = Made(0, 0, kLeafOutside, Struct());
    // Still for this step: only the edge test decides.
    Var(leaf, Speed) = 0;
    Var(leaf, vx) = 0;
    Var(leaf, vy) = 0;
    // Position and motion are written after creation so that they replace whatever the Create
    // event chose.
    Var(leaf, x) = c.x;
    Var(leaf, y) = c.y;
    ASSERT_EQ(Step(leaf), "");
    EXPECT_EQ(Exists(leaf), c.stays) << c.x << "," << c.y;
    // A leaf that left the view has already been removed, so only the ones that stayed are
    // destroyed here.
    if (Exists(leaf)) CallScript("instance_destroy", {Id(leaf)});
  }
}

}  // namespace bw::game::ambience_test
