// The single placements of hand-placed objects: each instance's object, layer, place and preset,
// the blockers beside some of them, the chest's named contents and the pot.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/dungeon/handlers/hand_placed_test_world.h"

namespace bw::game::simple_placements_test {

class SimplePlacements : public test::HandPlacedWorld {};

// Runs the rows one by one through the same world: each builds a room with a single object, runs
// the pass, then compares the instance, its preset variables and the complete list of walls. A row
// with an empty wall list therefore also proves that no blocker was made.
TEST_F(SimplePlacements, EachSingleInstanceStandsOnItsLayerWithItsPresetAndBlocker) {
  // A row leaves dx and dy at 0 when the instance stands exactly on the object's corner. Walls are
  // given as x and y in pixels from that corner, then width and height in tiles: gid 316 has {0,
  // 8, 4, 3}, one tile down, 4 wide and 3 high.
  const struct {
    int gid;
    double w, h;
    std::string props;
    int32_t object;
    const char* layer;
    double dx, dy;
    std::vector<std::pair<const char*, Value>> vars;
    std::vector<Wall> walls;  // room-relative
  } cases[] = {
      {89, 32, 32, "", 303, "Objs_Lower", 0, 0, {}, {}},
      {298, 16, 16, Prop("Index", "3"), 289, "ObjsHigher_Upper", 0, 0, {{"image_index", 3}}, {}},
      {298, 16, 16, "", 289, "ObjsHigher_Upper", 0, 0, {{"image_index", -1}}, {}},
      {97, 24, 40, "", 342, "ObjsHigher_Upper", 0, 0, {{"W", 24}, {"H", 40}}, {}},
      {217, 24, 16, "", 253, "Objs_Upper", 0, 0, {}, {{0, 0, 3, 2}}},
      {221, 16, 16, "", 77, "Objs_Lower", 0, 0, {{"FloorLevel", 0}, {"ItemHolding", -1}, {"SectionID", 0}, {"RoomIndex", 0}}, {}},
      {222, 16, 16, "", 22, "Objs_Lower", 0, 0, {}, {}},
      {236, 32, 32, "", 48, "ObjsDoors_Upper", 0, 0, {}, {}},
      {280, 16, 16, Prop("Dir", "2"), 226, "Objs_Lower", 0, 0, {{"Dir", 2}}, {}},
      {280, 16, 16, "", 226, "Objs_Lower", 0, 0, {{"Dir", -1}}, {}},
      {295, 16, 16, Prop("Flip", "false"), 67, "Objs_Lower", 0, 0, {{"Flip", true}}, {}},
      {295, 16, 16, Prop("Flip", "0"), 67, "Objs_Lower", 0, 0, {{"Flip", true}}, {}},
      {295, 16, 16, "", 67, "Objs_Lower", 0, 0, {{"Flip", false}}, {}},
      {316, 16, 8, "", 276, "Objs_Lower", 0, 0, {}, {{0, 8, 4, 3}}},
      {317, 40, 16, "", 282, "Objs_Lower", 0, 0, {}, {{0, 0, 5, 1}}},
  };
  for (const auto& c : cases) {
    RoomWithObjs(5, Obj(c.gid, 40, 24, c.w, c.h, c.props));
    RunPass();
    // Several rows share a gid and differ only in their properties, so both go into the failure
    // message.
    const std::string what = std::to_string(c.gid) + " " + c.props;
    const std::vector<Value> made = All(c.object);
    // Must be an ASSERT, because the lines below index made[0] and would read past an empty
    // vector.
    ASSERT_EQ(made.size(), 1u) << what;
    // The room's origin is at 256, 256 and the object sits at 40, 24 inside it, which puts its
    // corner at 296, 280. The literals 296 and 280 further down are this same corner.
    EXPECT_EQ(X(made[0]), 256 + 40 + c.dx) << what;
    EXPECT_EQ(Y(made[0]), 256 + 24 + c.dy) << what;
    EXPECT_EQ(LayerOf(made[0]), c.layer) << what;
    for (const auto& [name, value] : c.vars) EXPECT_EQ(Var(made[0], name), value) << what << " " << name;
    std::vector<Wall> walls;
    for (Wall w : c.walls) walls.push_back({w.x + 296, w.y + 280, w.w, w.h});
    EXPECT_EQ(Walls(), walls) << what;
    // Of the gids in the table, 217 alone lets projectiles pass. Rows without walls skip this
    // loop.
    for (const Value& w : All(asset::oWall)) EXPECT_EQ(Var(w, "BlockProjectiles"), c.gid != 217) << what;
    // The world is kept between rows, so the instance and its walls must go before the next one.
    // Otherwise the second row for gid 298 would find two objects and fail the size check.
    CallScript("instance_destroy", {c.object});
    CallScript("instance_destroy", {asset::oWall});
  }
}

TEST_F(SimplePlacements, TheUpperFloorsObjectsFollowTheFloorUnderTheirCorner) {
  RoomWithObjs(5, Obj(221, 40, 24, 16, 16) + "," + Obj(316, 80, 24, 16, 16));
  // Marks upper floor under each object's corner: 256 + 40 = 296 for the first and 256 + 80 = 336
  // for the second. This has to come after the room is built and before the pass reads the floor.
  CallScript("tilemap_set_at_pixel", {Global("TMID_Floor_Upper"), 5, 296, 280});
  CallScript("tilemap_set_at_pixel", {Global("TMID_Floor_Upper"), 5, 336, 280});
  RunPass();
  const Value chicken = All(77).at(0);
  EXPECT_EQ(LayerOf(chicken), "Objs_Upper");
  EXPECT_EQ(Var(chicken, "FloorLevel"), 1);
  EXPECT_EQ(LayerOf(All(276).at(0)), "Objs_Upper");
  EXPECT_EQ(LayerOf(All(asset::oWall).at(0)), "Objs_Upper");
}

TEST_F(SimplePlacements, ARandomFrameDecorStandsOffsetWithItsOwnDrawEach) {
  CallScript("random_set_seed", {3});
  std::string objs;
  for (int i = 0; i < 12; ++i) objs += (i ? "," : "") + Obj(296, 16 * i, 0, 16, 16);
  RoomWithObjs(5, objs);
  // Seeding again here drops whatever draws were used while the room was built, so the predicted
  // sequence starts from a known point. The same seed is set once more before the pass, which then
  // has to repeat the sequence exactly.
  CallScript("random_set_seed", {3});
  std::vector<double> expected;
  CallScript("irandom", {1});  // the pass's own coin comes first
  // One draw per object in template order; the comparison below fails if the handler draws twice,
  // skips a draw or uses another bound.
  for (int i = 0; i < 12; ++i) expected.push_back(CallScript("irandom", {9}).Real());
  CallScript("random_set_seed", {3});
  RunPass();
  const std::vector<Value> made = All(146);
  ASSERT_EQ(made.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(X(made[i]), 256 + 16 * i + 8);
    EXPECT_EQ(Y(made[i]), 256 + 16);
    EXPECT_EQ(LayerOf(made[i]), "ObjsFloor_Lower");
    EXPECT_EQ(Var(made[i], "image_index").Real(), expected[i]) << i;
  }
}

TEST_F(SimplePlacements, AChestHoldsTheNamedItemsClassOrDrawsWhenOpened) {
  // The expected class is asked of the game rather than written down. It must not be -1, or the
  // row for a real item could not be told from the oShop row, an asset with no item class.
  const double fairyClass = CallScript("ItemClassFromObjIndex", {173}).Real();
  ASSERT_NE(fairyClass, -1);
  const struct {
    std::string props;
    double contents;
  } cases[] = {{"", -99}, {Prop("Item", R"("oItem_Fairy")"), fairyClass}, {Prop("Item", R"("oNoSuchThing")"), -99},
               {Prop("Item", R"("oShop")"), -1}};
  for (const auto& c : cases) {
    RoomWithObjs(5, Obj(35, 40, 24, 16, 16, c.props));
    // An empty report matters most for the unknown name: it must fall back to -99 without raising
    // an error.
    ASSERT_EQ(RunPassReporting(), "") << c.props;
    const std::vector<Value> chests = All(209);
    ASSERT_EQ(chests.size(), 1u) << c.props;
    EXPECT_EQ(Var(chests[0], "ContentsObj").Real(), c.contents) << c.props;
    EXPECT_EQ(X(chests[0]), 296 + 8);
    EXPECT_EQ(Y(chests[0]), 280 + 16);
    EXPECT_EQ(LayerOf(chests[0]), "ObjsFloor_Lower");
    EXPECT_EQ(Var(chests[0], "From"), 2);
    EXPECT_EQ(Var(chests[0], "InSection"), false);
    // The blocker is 2 by 2 tiles at the object's own corner, although the chest instance stands 8
    // right and 16 down from it.
    EXPECT_EQ(Walls(), (std::vector<Wall>{{296, 280, 2, 2}}));
    CallScript("instance_destroy", {209});
    CallScript("instance_destroy", {asset::oWall});
  }
}

TEST_F(SimplePlacements, APotStandsOnItsPlaceOutsideAnySection) {
  RoomWithObjs(5, Obj(34, 40, 24, 16, 16), R"("Switch":{"Type":0,"Inst":-4})");
  // The contents are random, so the seed is fixed to keep runs alike. The checks cover place and
  // section only, not what the pot holds.
  CallScript("random_set_seed", {11});
  ASSERT_EQ(RunPassReporting(), "");
  const std::vector<Value> pots = All(kPot);
  ASSERT_EQ(pots.size(), 1u);
  EXPECT_EQ(X(pots[0]), 296 + 8);
  EXPECT_EQ(Y(pots[0]), 280 + 12);
  EXPECT_EQ(Var(pots[0], "InSection"), false);
}

}  // namespace bw::game::simple_placements_test
