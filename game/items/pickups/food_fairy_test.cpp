// Foods, pops and fairies: hearts by food group and the max-hearts limit, groups by source, the
// food's water overlay, pop amounts by source; the fairy's slow start, its box in the hero's room,
// its bounces, the pause, and the room's song when the last fairy goes.

#include <set>

#include "tests/fixtures/game/items/pickups/pickup_test_world.h"

namespace bw::game::food_fairy_test {

using pickup_test::Calls;

// The fixture gives the scripts a small level to read: two rooms, a song table, the top layer and
// an empty map item list. Events are fired by hand through Event with the runner's type and
// subtype numbers, such as 0, 0 for Create and 3, 1 for the begin step.
class FoodFairy : public pickup_test::PickupWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Food", "__Fairy", "__Challenges"}; }
  void SetUp() override {
    PickupWorld::SetUp();
    // Room 1 of the level is the hero's: 256 pixels square at (256, 512).
    Value rooms = Array({});
    for (int i = 0; i < 2; ++i) {
      Value r = Struct();
      Field(r, x) = 256 * i;
      Field(r, y) = 512 * i;
      // The far edges are inclusive, so room 1 spans 256 to 511 across and 512 to 767 down.
      Field(r, x2) = 256 * i + 255;
      Field(r, y2) = 512 * i + 255;
      // Both rooms start with the fairies' song, so a test can tell which of them was changed.
      Field(r, RoomSongIndex) = 13;
      rooms.Set(i, r);
    }
    Value level = Struct();
    Field(level, Rooms) = rooms;
    // Level index 4 selects the last entry of the song table, 7, which differs from the rooms'
    // starting song.
    Field(level, Index) = 4;
    Glob(Level) = level;
    Glob(CurrentRoomIndex) = 1;
    Glob(Music_LevelSongIndex) = Array({0, 1, 2, 3, 7});
    Glob(LayerID_ObjsHighest) = CallScript("layer_get_id", {"ObjsHighest"});
    Glob(LargeMapItems) = CallScript("ds_list_create");
  }
  // Collects the distinct values that variable v takes over n fresh instances. An undefined source
  // leaves From unset, which is a case of its own for the pops.
  std::set<double> Over(int32_t object, const Value& from, VariableName& v, int n = 200) {
    std::set<double> seen;
    for (int i = 0; i < n; ++i) {
      CInstance* p = Spawn(object, 300, 600, layers_["Objs_Upper"]);
      // From has to be set before the Create event below, since Create reads it to choose the
      // amount.
      if (!from.IsUndefined()) Var(p, From) = from;
      Event(p, 0, 0);
      seen.insert(Num(p, v));
    }
    return seen;
  }
  // The result is a reference into the level, so tests can assign a song through it as well as
  // read one.
  VariableRef RoomSong(int i) const { return Field(Field(Glob(Level), Rooms)[i].Get(), RoomSongIndex); }

  inline static BW_VAR(Level);
  inline static BW_VAR(Rooms);
  inline static BW_VAR(x2);
  inline static BW_VAR(y2);
  inline static BW_VAR(RoomSongIndex);
  inline static BW_VAR(CurrentRoomIndex);
  inline static BW_VAR(Music_LevelSongIndex);
  inline static BW_VAR(LayerID_ObjsHighest);
  inline static BW_VAR(LargeMapItems);
  inline static BW_VAR(ChallengeOptions);
  inline static BW_VAR(InWaterSprW);
  inline static BW_VAR(InWaterSprXOffset);
  inline static BW_VAR(InWaterSprYOffset);
  inline static BW_VAR(Get_Allowed);
  inline static BW_VAR(ContainX1);
  inline static BW_VAR(ContainY1);
  inline static BW_VAR(ContainX2);
  inline static BW_VAR(ContainY2);
  inline static BW_VAR(vx);
  inline static BW_VAR(vy);
  inline static BW_VAR(vz);
  inline static BW_VAR(z);
  inline static BW_VAR(y_base);
  inline static BW_VAR(Dir);
  inline static BW_VAR(Speed);
  inline static BW_BUILTIN_VAR(alarm);
  inline static BW_BUILTIN_VAR(image_speed);
};

TEST_F(FoodFairy, FoodHeartsByGroupAndTheGoldenEgg) {
  // Option 1 is the max-hearts setting; with 2 there the Golden Egg is expected to give 6 hearts.
  Glob(ChallengeOptions) = Array({0, 2, 0, 0, 0, 0, 0, 0, 0});
  struct Case {
    Value food;
    double hearts;  // -1: undefined
  } cases[] = {{0, 2}, {6, 2}, {7, 3}, {38, 3}, {16, 4}, {40, 4}, {30, 5}, {43, 5}, {44, 6}, {50, 6}, {51, 6}, {52, -1}, {-1, -1}};
  for (const Case& c : cases) {
    const Value h = CallScript("FoodHearts", {c.food});
    if (c.hearts < 0) {
      EXPECT_TRUE(h.IsUndefined()) << c.food.Real();
    } else {
      EXPECT_EQ(h.Real(), c.hearts) << c.food.Real();
    }
  }
  // The same egg now gives 16, which shows that the limit is read at each call.
  Glob(ChallengeOptions)[1] = 0;
  EXPECT_EQ(CallScript("FoodHearts", {51}).Real(), 16) << "the max-hearts option's limit";
}

TEST_F(FoodFairy, FoodsComeFromTheGroupTheirSourceYields) {
  // A fixed seed makes the draws repeatable, so the sets compared below do not vary between runs.
  CallScript("random_set_seed", {4});
  struct Case {
    double from;
    // The expected hearts are the groups a source can yield, each plus 2: source 19 draws groups
    // 0, 1 and 2, so 2, 3 and 4.
    std::set<double> hearts;
  } cases[] = {{3, {6}}, {8, {6}}, {7, {6}}, {9, {2, 3}}, {4, {3, 4, 5, 6}}, {16, {2}}, {19, {2, 3, 4}}};
  for (const Case& c : cases) {
    std::set<double> seen;
    // The comparison is exact, so each possible result must turn up at least once. The rarest here
    // has a chance of 1 in 7 per draw, which 200 draws cover with ease.
    for (int i = 0; i < 200; ++i) seen.insert(CallScript("FoodHearts", {CallScript("Food_PickItem", {CallScript("Food_PickClass", {c.from})})}).Real());
    EXPECT_EQ(seen, c.hearts) << "source " << c.from;
  }
}

TEST_F(FoodFairy, AFoodSetsItsWaterOverlayOnceByItsPicture) {
  // Values that a food's branch does not set are the parent's 18, 0 and -4. Food 37 sets only the
  // x offset, so it expects 18, -1, -4.
  struct Case {
    double index, w, dx, dy;
  } cases[] = {{4, 16, -2, -4}, {25, 14, -2, -4}, {31, 16, -1, -4}, {6, 16, 0, -4}, {46, 20, 0, -4},
               {37, 18, -1, -4}, {48, 20, 0, -5}, {33, 18, 2, -5}, {20, 18, 0, -4}};
  for (const Case& c : cases) {
    CInstance* food = Pickup(174, 100, 50, 2);
    Var(food, Index) = c.index;
    Event(food, 3, 1);
    EXPECT_EQ(Num(food, InWaterSprW), c.w) << c.index;
    EXPECT_EQ(Num(food, InWaterSprXOffset), c.dx) << c.index;
    EXPECT_EQ(Num(food, InWaterSprYOffset), c.dy) << c.index;
    // Picture 46 would give width 20, so an unchanged width shows that the second early step did
    // nothing.
    Var(food, Index) = 46;
    Event(food, 3, 1);
    EXPECT_EQ(Num(food, InWaterSprW), c.w) << "set once";
  }
}

TEST_F(FoodFairy, PopAmountsBySource) {
  CallScript("random_set_seed", {8});
  // Without a source the parent's amount of 1 stands.
  EXPECT_EQ(Over(199, Value(), Amount), (std::set<double>{1}));
  EXPECT_EQ(Over(199, 2, Amount), (std::set<double>{1, 2, 3}));
  EXPECT_EQ(Over(199, 4, Amount), (std::set<double>{2, 3}));
  EXPECT_EQ(Over(199, 5, Amount), (std::set<double>{2, 3}));
  // Source 7 has no amount rule of its own, so the amount stays 1.
  EXPECT_EQ(Over(199, 7, Amount), (std::set<double>{1}));
  // All 27 flavours must appear, which is why this case draws 400 times instead of 200.
  EXPECT_EQ(Over(199, 7, Index, 400).size(), 27u);
}

TEST_F(FoodFairy, AFairyDriftsSlowlyThenFliesInsideTheHerosRoom) {
  CallScript("random_set_seed", {2});
  CInstance* f = Pickup(173, 300, 600);
  EXPECT_EQ(Num(f, FloorLevel), 2);
  EXPECT_EQ(LayerOf(f), "ObjsHighest");
  EXPECT_EQ(Num(f, z), 8);
  // y is the ground position less the height: 600 - 8.
  EXPECT_EQ(Num(f, y), 592);
  // The direction is random, so only the length of the velocity can be checked.
  EXPECT_NEAR(std::hypot(Num(f, vx), Num(f, vy)), 0.25, 1e-6);
  // The begin step fills the box that the next four checks read.
  Event(f, 3, 1);
  EXPECT_EQ(Num(f, ContainX1), 256 + 16);
  EXPECT_EQ(Num(f, ContainY1), 512 + 16);
  EXPECT_EQ(Num(f, ContainX2), 511 - 16);
  EXPECT_EQ(Num(f, ContainY2), 767 - 16);
  EXPECT_FALSE(Var(f, Get_Allowed).Truthy());
  // Fires the turn by hand. Get_Allowed is still false, so the new direction keeps the slow speed.
  Event(f, 2, 1);
  EXPECT_NEAR(std::hypot(Num(f, vx), Num(f, vy)), 0.25, 1e-6) << "still slow before alarm 0";
  Event(f, 2, 0);
  EXPECT_TRUE(Var(f, Get_Allowed).Truthy());
  // Alarm 0 only sets the flag; a further turn is needed before the speed changes.
  Event(f, 2, 1);
  EXPECT_GE(Num(f, Speed), 0.5);
  EXPECT_LT(Num(f, Speed), 1);
  const double a1 = Var(f, alarm)[1].Real();
  EXPECT_GE(a1, 15);
  EXPECT_LE(a1, 45);
}

TEST_F(FoodFairy, AFairyBouncesOnlyWhenMovingOutAndHoldsWhilePaused) {
  CInstance* f = Pickup(173, 300, 600);
  // The bounds must be filled before any Step. Here they are 272 to 495 across and 528 to 751
  // down.
  Event(f, 3, 1);
  struct Case {
    // The first row of fields is the state before the step, the second the state expected after
    // it.
    double x, yb, vx, vy;
    double x2, yb2, vx2, vy2, dir;
  } cases[] = {
      {270, 600, -1, 0, 272, 600, 1, 0, 1},      // out past the left edge: clamped and turned
      {260, 600, 1, 0, 261, 600, 1, 0, 1},       // outside but moving in: left alone
      {400, 752, 0, 0.5, 400, 751, 0, -0.5, 1},  // out past the bottom
      {400, 600, 0, 0, 400, 600, 0, 0, 1},       // no horizontal motion faces right
      {500, 600, 1, 0, 495, 600, -1, 0, -1},
  };
  for (const Case& c : cases) {
    Var(f, x) = c.x;
    Var(f, y_base) = c.yb;
    Var(f, vx) = c.vx;
    Var(f, vy) = c.vy;
    // Without climb or fall, the step moves the fairy only across the ground.
    Var(f, vz) = 0;
    Step(f);
    EXPECT_EQ(Num(f, x), c.x2) << c.x << "," << c.yb;
    EXPECT_EQ(Num(f, y_base), c.yb2) << c.x << "," << c.yb;
    EXPECT_EQ(Num(f, vx), c.vx2) << c.x << "," << c.yb;
    EXPECT_EQ(Num(f, vy), c.vy2) << c.x << "," << c.yb;
    EXPECT_EQ(Num(f, Dir), c.dir) << c.x << "," << c.yb;
  }
  Glob(Paused) = true;
  Var(f, vx) = 1;
  const double a0 = Var(f, alarm)[0].Real();
  Step(f);
  // The last case left x at 495, and the velocity of 1 set above must not move it.
  EXPECT_EQ(Num(f, x), 495) << "no motion while paused";
  // The pause raises each alarm by one, to make up for the step the runner counts down.
  EXPECT_EQ(Var(f, alarm)[0].Real(), a0 + 1) << "its alarms held";
  EXPECT_EQ(Var(f, image_speed).Real(), 0);
}

TEST_F(FoodFairy, TheLastFairyGivesTheFairyRoomTheLevelsSong) {
  CInstance* a = Pickup(173, 300, 600);
  CInstance* b = Pickup(173, 310, 600);
  // Only the second fairy is put on the map list, so the first one's Destroy must cope with not
  // finding itself.
  CallScript("ds_list_add", {Glob(LargeMapItems).Get(), Value(b->id)});
  Event(a, 1, 0);
  // The Destroy event above was only fired by hand; this removes the instance, so that the second
  // fairy is the last.
  CallScript("instance_destroy", {Value(a->id)});
  EXPECT_EQ(RoomSong(1).Real(), 13) << "another fairy is left";
  EXPECT_EQ(CallScript("ds_list_size", {Glob(LargeMapItems).Get()}).Real(), 1);
  Event(b, 1, 0);
  EXPECT_EQ(RoomSong(1).Real(), 7);
  // Room 0 had the same song, so this shows that only the current room is written.
  EXPECT_EQ(RoomSong(0).Real(), 13) << "only the hero's room";
  EXPECT_EQ(CallScript("ds_list_size", {Glob(LargeMapItems).Get()}).Real(), 0);
  RoomSong(1) = 5;
  CInstance* c = Pickup(173, 300, 600);
  Event(c, 1, 0);
  EXPECT_EQ(RoomSong(1).Real(), 5) << "another song is left alone";
}

}  // namespace bw::game::food_fairy_test
