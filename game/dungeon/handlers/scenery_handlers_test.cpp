// The handlers that only build scenery (walkways, size-driven pieces, barriers and blocks, decor
// and level-themed pieces, two-level structures, bridges, the hot-coal enclosure): each case places
// one template object in a room at (256, 256) and reads back the cells it wrote and the blockers
// it made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/dungeon/handlers/placed_objects_test_world.h"

namespace bw::game::scenery_handlers_test {

// The room's origin in pixels. The fixture adds it to a template object's x and y, so an object at
// (0, 0) has its corner here, and every expected position is an offset from it. A tile is 8
// pixels, so X + 40 is the sixth column.
constexpr double X = 256, Y = 256;

// One expected tile word, read at a pixel position. The tilemap is given by the name of its
// global, which lets a single case look at several tilemaps at the same spot.
struct Cell {
  const char* tilemap;
  double x, y;
  int64_t tile;  // 0 for an empty cell
};
using Wall = test::PlacedObjectsWorld::Wall;
// One placement and what it must leave behind. The cells are a sample, picked where a wrong
// column, row, repeat count or draw order would show, while the walls are the complete list.
struct Case {
  const char* what;
  const char* handler;
  std::string object;
  std::vector<Cell> cells;
  std::vector<Wall> walls;
  // Stays last with a default, so only cases whose tiles depend on the level have to name one.
  int level = 1;
};

class SceneryHandlers : public test::PlacedObjectsWorld {
 protected:
  // Runs each case in a freshly loaded room of its level. Blockers are instances that Walls()
  // collects from the whole world, so those of the previous case are destroyed before the next
  // object is placed.
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      LevelWithRoom(c.level, R"("Objs":[])");
      CallScript("instance_destroy", {asset::oWall});
      Place(c.handler, c.object);
      for (const Cell& cell : c.cells)
        EXPECT_EQ(TileAt(cell.tilemap, cell.x, cell.y), cell.tile) << cell.tilemap << " " << cell.x << "," << cell.y;
      // Compares the full list in order: an extra blocker, a missing one or two swapped ones fail
      // the case, and an empty list asserts that the piece makes none.
      EXPECT_EQ(Walls(), c.walls);
    }
  }
};

// The lower level's names are the usual ones here because a corner counts as upper only where the
// upper floor tilemap holds a tile, which a test must arrange with UpperFloor.
constexpr const char* D = "TMID_Decor_Lower";
constexpr const char* W = "TMID_Walls_Lower";
constexpr const char* H = "TMID_Tiles_Higher";
constexpr const char* L = "Objs_Lower";
using test::PaintingWorld;
// Tiles are numbered row by row in a tileset 156 columns wide: T(26, 76) is 76 * 156 + 26 = 11882.
int64_t T(int c, int r) { return int64_t(r) * 156 + c; }
// The same tile with bit 28 set, the mirror flag of a tile word.
int64_t M(int c, int r) { return T(c, r) | 0x10000000; }

// The 48 x 40 walkway is 6 x 5 tiles. Each rail takes two rows, so TilesH - 4 = 1 deck row is
// left, at Y + 16, and the lower rail starts at BottomY - 8 = Y + 24. The rail columns alternate
// 27, 28 from the left edge; the end pieces are stamped afterwards and overwrite the outer columns
// with 26 and 29. Without them the alternation shows at both edges, 27 at X and 28 at X + 40.
TEST_F(SceneryHandlers, RailedWalkwaysByRotationAndEnds) {
  const char* walkway = "ForcedObj_RailedWalkway";
  // The deck goes to the walls tilemap and the rails and ends to decor, so a cell under an end
  // holds a tile in both. At height 32 there are 4 - 4 = 0 deck rows, hence the empty wall cell at
  // Y + 16. With rotation 90 the deck is TilesW - 4 = 2 columns wide, starting at X + 16, and
  // NoEnd_L has no effect because that branch doesn't read it.
  Check({
      {"across, both ends",
       walkway,
       R"({"x":0,"y":0,"width":48,"height":40,"rotation":0,"properties":[]})",
       {{D, X, Y, T(26, 76)}, {D, X + 8, Y, T(28, 76)}, {D, X + 16, Y, T(27, 76)}, {D, X + 40, Y, T(29, 76)},
        {D, X + 8, Y + 8, T(28, 77)}, {D, X + 8, Y + 24, T(28, 79)}, {D, X + 8, Y + 32, T(28, 80)},
        {W, X + 8, Y + 16, T(28, 78)}, {W, X, Y + 16, T(28, 78)}, {D, X, Y + 16, T(26, 78)},
        {D, X + 40, Y + 16, T(29, 78)}, {D, X + 8, Y + 16, 0}},
       {{X, Y, 6, 1, L, true}, {X, Y + 24, 6, 1, L, true}}},
      {"across without ends: the alternation runs to both edges",
       walkway,
       R"({"x":0,"y":0,"width":48,"height":40,"rotation":0,
           "properties":[{"name":"NoEnd_L","value":0},{"name":"NoEnd_R","value":""}]})",
       {{D, X, Y, T(27, 76)}, {D, X + 40, Y, T(28, 76)}, {D, X, Y + 16, 0}},
       {{X, Y, 6, 1, L, true}, {X, Y + 24, 6, 1, L, true}}},
      {"an end property of value -1 reads as absent",
       walkway,
       R"({"x":0,"y":0,"width":48,"height":32,"rotation":0,"properties":[{"name":"NoEnd_L","value":-1}]})",
       {{D, X, Y, T(26, 76)}, {W, X, Y + 16, 0}},
       {{X, Y, 6, 1, L, true}, {X, Y + 16, 6, 1, L, true}}},
      {"down, six wide and four tall",
       walkway,
       R"({"x":0,"y":0,"width":48,"height":32,"rotation":90,"properties":[{"name":"NoEnd_L","value":1}]})",
       {{D, X, Y, T(30, 76)}, {D, X + 8, Y, T(31, 76)}, {D, X, Y + 8, T(30, 77)}, {D, X, Y + 16, T(30, 78)},
        {D, X + 32, Y + 8, T(33, 77)}, {D, X + 32, Y, T(33, 76)}, {D, X, Y + 24, T(30, 79)},
        {D, X + 40, Y + 24, T(34, 79)}, {W, X + 16, Y, T(32, 76)}, {W, X + 24, Y + 8, T(32, 77)},
        {W, X + 16, Y + 24, T(32, 79)}, {W, X + 32, Y, 0}},
       {{X, Y, 1, 4, L, true}, {X + 40, Y, 1, 4, L, true}}},
      {"any other rotation places nothing", walkway,
       R"({"x":0,"y":0,"width":48,"height":40,"rotation":180,"properties":[]})", {{D, X, Y, 0}, {W, X, Y + 16, 0}}, {}},
  });
}

// Sizes that don't divide evenly matter most here. An 80 x 48 object is 10 x 6 tiles, so a 4 x 4
// block fits twice across and once down; the cells at X + 64 and Y + 32 stay empty although the
// blocker covers all 10 x 6. A fill 20 pixels wide is 2.5 tiles and gets three columns, the last
// at X + 16.
TEST_F(SceneryHandlers, SizeDrivenPiecesRepeatWithTheObject) {
  const char* piece = "ForcedObj_SizeDrivenPiece";
  // The pillared span's right blocker follows the width: 96 - 32 puts it at X + 64, 104 - 32 at X
  // + 72. The fence running down is 5 tiles tall; its last two rows hold the end piece instead of
  // the repeated tile.
  Check({
      {"block grid: whole copies only, the blocker over all",
       piece,
       R"({"gid":135,"x":0,"y":0,"width":80,"height":48,"properties":[{"name":"Pink","value":0}]})",
       {{W, X, Y, T(38, 82)}, {W, X + 32, Y, T(38, 82)}, {W, X + 56, Y + 24, T(41, 85)}, {W, X + 64, Y, 0},
        {W, X, Y + 32, 0}},
       {{X, Y, 10, 6, L, true}}},
      {"block grid of three-wide blocks", piece, R"({"gid":136,"x":0,"y":0,"width":48,"height":64})",
       {{W, X + 24, Y, T(47, 76)}, {W, X + 24, Y + 32, T(47, 76)}, {W, X + 40, Y + 56, T(49, 79)}},
       {{X, Y, 6, 8, L, true}}},
      {"higher-layer fill: a part tile gets a column more", piece, R"({"gid":268,"x":0,"y":0,"width":20,"height":8})",
       {{H, X + 16, Y, T(37, 81)}, {H, X + 24, Y, 0}},
       {}},
      {"one tile tall edge: top and bottom in one cell, blocker a pixel above", piece,
       R"({"gid":152,"x":0,"y":0,"width":16,"height":8})", {{H, X + 8, Y, T(18, 76)}, {W, X + 8, Y, T(18, 78)}},
       {{X, Y - 1, 2, 1, L, true}}},
      {"pillared span twelve wide", piece, R"({"gid":208,"x":0,"y":0,"width":96,"height":56})",
       {{H, X, Y, T(30, 86)}, {H, X + 88, Y, M(30, 86)}, {H, X + 64, Y, M(33, 86)}, {H, X + 32, Y, T(34, 86)},
        {H, X + 40, Y, T(35, 86)}, {H, X + 56, Y, M(34, 86)}, {H, X + 48, Y, M(35, 86)}, {W, X, Y + 24, T(30, 89)},
        {W, X + 64, Y + 24, T(30, 89)}, {H, X + 32, Y + 40, T(35, 79)}, {H, X + 56, Y + 48, T(35, 80)},
        {W, X + 32, Y + 24, 0}},
       {{X, Y + 24, 4, 4, L, true}, {X + 64, Y + 24, 4, 4, L, true}}},
      {"pillared span thirteen wide keeps the mirrored centre", piece,
       R"({"gid":208,"x":0,"y":0,"width":104,"height":56})", {{H, X + 48, Y, M(34, 86)}},
       {{X, Y + 24, 4, 4, L, true}, {X + 72, Y + 24, 4, 4, L, true}}},
      {"low fence across: projectiles pass", piece, R"({"gid":210,"x":0,"y":0,"width":40,"height":16})",
       {{W, X, Y, T(26, 84)}, {W, X + 8, Y, T(27, 84)}, {W, X + 8, Y + 8, 0}, {W, X + 32, Y + 8, T(26, 85)}},
       {{X, Y, 5, 2, L, false}}},
      {"low fence down: the end replaces the stack", piece, R"({"gid":211,"x":0,"y":0,"width":8,"height":40})",
       {{W, X, Y, T(29, 84)}, {W, X, Y + 16, T(29, 84)}, {W, X, Y + 24, T(26, 84)}, {W, X, Y + 32, T(26, 85)}},
       {{X, Y, 1, 5, L, false}}},
  });
}

TEST_F(SceneryHandlers, HotCoalEnclosureFramesItsBedAndHeatsTheRoom) {
  // Must come before Place, which works out the object's floor level from the floor tile under its
  // corner. This is what sends the frame, the bed and the blocker to the upper level.
  UpperFloor(X, Y, 6, 5);
  Place("ForcedObj_HotCoalEnclosure", R"({"gid":273,"x":0,"y":0,"width":48,"height":40})");
  const char* w = "TMID_Walls_Upper";
  const Cell cells[] = {{w, X, Y, T(118, 76)},       {w, X + 8, Y, T(119, 76)},      {w, X + 40, Y, T(120, 76)},
                        {w, X, Y + 8, T(118, 77)},   {w, X + 40, Y + 16, T(120, 77)}, {w, X + 16, Y + 16, T(119, 77)},
                        {w, X, Y + 24, T(118, 78)},  {w, X, Y + 32, T(118, 79)},     {w, X + 40, Y + 24, T(121, 78)},
                        {w, X + 8, Y + 24, T(119, 78)}, {w, X + 16, Y + 24, T(120, 78)}, {w, X + 32, Y + 32, T(120, 79)}};
  for (const Cell& c : cells) EXPECT_EQ(TileAt(c.tilemap, c.x, c.y), c.tile) << c.x << "," << c.y;
  ASSERT_EQ(Count(kCoal), 1);
  // The bed lies one tile inside the frame and is smaller than the object by 16 pixels across and
  // 24 down: 48 - 16 = 32 and 40 - 24 = 16.
  const Value bed = Nth(kCoal, 0);
  EXPECT_EQ(Var(bed, "x").Real(), X + 8);
  EXPECT_EQ(Var(bed, "y").Real(), Y + 8);
  EXPECT_EQ(Var(bed, "W").Real(), 32);
  EXPECT_EQ(Var(bed, "H").Real(), 16);
  EXPECT_EQ(Var(bed, "RoomIndex").Real(), 0);
  EXPECT_EQ(LayerOf(bed), "Objs_Upper");
  // Four tiles tall for an object of five: the bottom row of the frame is left unblocked.
  EXPECT_EQ(Walls(), (std::vector<Wall>{{X, Y, 6, 4, "Objs_Upper", true}}));
  EXPECT_TRUE(RoomMember("Heat").Truthy());
}

// A width of 16 or a height of 24 is used up by the frame, leaving a bed of size 0 on that axis.
// The bed instance must still be created.
TEST_F(SceneryHandlers, NarrowAndShortEnclosuresStillGetTheirBed) {
  for (const auto& [w, h, bedW, bedH] : {std::tuple{16, 40, 0, 16}, std::tuple{48, 24, 32, 0}}) {
    // Removes the bed of the previous size, since the count below has to be exactly one.
    CallScript("instance_destroy", {kCoal});
    Place("ForcedObj_HotCoalEnclosure", R"({"gid":273,"x":0,"y":0,"width":)" + std::to_string(w) +
                                            R"(,"height":)" + std::to_string(h) + "}");
    ASSERT_EQ(Count(kCoal), 1);
    EXPECT_EQ(Var(Nth(kCoal, 0), "W").Real(), bedW);
    EXPECT_EQ(Var(Nth(kCoal, 0), "H").Real(), bedH);
  }
}

// Blockers don't always match the drawn tiles. The run 20 pixels wide draws three columns but gets
// a blocker scaled to 2.5, and the tall blocks get a fixed 4 x 4 one whatever the object's size.
// The type is compared by case: "Flip" mirrors, "flip" doesn't.
TEST_F(SceneryHandlers, BarriersBlocksAndDecorLayerPieces) {
  const char* piece = "ForcedObj_TileStampPiece";
  // A mirrored stamp also swaps its columns, so the left cell of the flipped piece holds column 53
  // and the right one 52, both with the mirror flag.
  Check({
      {"first set junction: projectiles pass", piece, R"({"gid":180,"x":0,"y":0,"width":16,"height":16})",
       {{W, X, Y, T(82, 80)}, {W, X + 8, Y, T(83, 80)}, {W, X, Y + 8, T(81, 81)}, {W, X + 8, Y + 8, T(80, 80)}},
       {{X, Y, 2, 2, L, false}}},
      {"first set tops side by side: no blocker", piece, R"({"gid":176,"x":0,"y":0,"width":16,"height":8})",
       {{W, X, Y, T(82, 80)}, {W, X + 8, Y, T(84, 80)}}, {}},
      {"second set run: a part tile gets a column more and an ordinary blocker", piece,
       R"({"gid":203,"x":0,"y":0,"width":20,"height":24})", {{W, X + 16, Y + 16, T(42, 78)}, {W, X + 24, Y, 0}},
       {{X, Y, 2.5, 3, L, true}}},
      {"mirrored by the type", piece, R"({"gid":192,"x":0,"y":0,"width":16,"height":16,"type":"Flip"})",
       {{D, X, Y, M(53, 86)}, {D, X + 8, Y + 8, M(52, 87)}}, {}},
      {"another type is not mirrored", piece, R"({"gid":192,"x":0,"y":0,"width":16,"height":16,"type":"flip"})",
       {{D, X, Y, T(52, 86)}}, {}},
      {"variant from the type, top row free", piece, R"({"gid":186,"x":0,"y":0,"width":16,"height":24,"type":"3"})",
       {{D, X, Y, T(80, 90)}, {D, X + 8, Y + 16, T(81, 92)}}, {{X, Y + 8, 2, 2, L, true}}},
      {"tall block: blocker after the first stamp, fixed size", piece,
       R"({"gid":143,"x":0,"y":0,"width":32,"height":56})",
       {{W, X, Y + 24, T(40, 89)}, {H, X + 16, Y + 16, T(42, 88)}, {H, X + 24, Y, T(43, 87)}, {H, X + 24, Y + 16, 0}},
       {{X, Y + 24, 4, 4, L, true}}},
      {"2 x 2 pattern leaves odd remainders", piece, R"({"gid":154,"x":0,"y":0,"width":40,"height":24})",
       {{W, X + 24, Y + 8, T(49, 90)}, {W, X + 32, Y, 0}, {W, X, Y + 16, 0}}, {{X, Y, 5, 3, L, true}}},
      {"first set run down, two tiles wide", piece, R"({"gid":177,"x":0,"y":0,"width":16,"height":32})",
       {{W, X + 8, Y + 24, T(80, 81)}, {W, X, Y + 24, T(81, 81)}}, {{X, Y, 2, 4, L, false}}},
      {"tall block: its blocker fixed below the upper rows", piece, R"({"gid":139,"x":0,"y":0,"width":64,"height":16})",
       {{H, X + 24, Y + 16, T(39, 89)}, {W, X, Y + 24, T(36, 90)}, {W, X + 32, Y, 0}}, {{X, Y + 16, 4, 4, L, true}}},
      {"alternating columns", piece, R"({"gid":155,"x":0,"y":0,"width":32,"height":24})",
       {{W, X, Y, T(48, 80)}, {W, X + 8, Y, T(49, 80)}, {W, X + 16, Y + 16, T(48, 82)}, {W, X + 24, Y, T(49, 80)}},
       {{X, Y, 4, 3, L, true}}},
  });
}

// The row with ends alternates 47 and 48 between its end tiles 46 and 49: five wide gives 46, 47,
// 48, 47, 49, and three wide leaves a single 47. The level-themed pieces also write to the water
// tilemap, and the last value of their cases sets the level.
TEST_F(SceneryHandlers, SceneryBlocksDecorAndLevelThemedPieces) {
  const char* piece = "ForcedObj_SceneryPiece";
  Check({
      {"wall block, blocker inset by a column", piece, R"({"gid":213,"x":0,"y":0,"width":48,"height":32})",
       {{W, X + 24, Y + 24, T(45, 85)}}, {{X + 8, Y, 4, 4, L, true}}},
      {"row with ends, five wide", piece, R"({"gid":156,"x":0,"y":0,"width":40,"height":16})",
       {{W, X, Y, T(46, 83)}, {W, X + 8, Y, T(47, 83)}, {W, X + 16, Y, T(48, 83)}, {W, X + 24, Y + 8, T(47, 84)},
        {W, X + 32, Y, T(49, 83)}},
       {{X, Y, 5, 2, L, true}}},
      {"row with ends, three wide", piece, R"({"gid":156,"x":0,"y":0,"width":24,"height":16})",
       {{W, X + 8, Y, T(47, 83)}, {W, X + 16, Y, T(49, 83)}}, {{X, Y, 3, 2, L, true}}},
      {"variant from the type, fixed blocker", piece, R"({"gid":158,"x":0,"y":0,"width":64,"height":16,"type":"2"})",
       {{D, X, Y, T(58, 76)}, {D, X + 24, Y + 24, T(61, 79)}}, {{X, Y, 4, 4, L, true}}},
      {"tall piece: its top on the higher layer, blocker on its lower rows", piece,
       R"({"gid":170,"x":0,"y":0,"width":48,"height":32})", {{H, X + 40, Y + 16, T(79, 83)}, {D, X, Y + 24, T(74, 84)}},
       {{X, Y + 16, 6, 2, L, true}}},
      {"upright level-themed piece on level 3", piece, R"({"gid":272,"x":0,"y":0,"width":16,"height":32})",
       {{D, X, Y, T(152, 16)}, {D, X + 8, Y + 16, T(153, 18)}, {"TMID_Water_Lower", X, Y + 24, T(152, 19)}}, {}, 3},
      {"lying level-themed piece on level 1", piece, R"({"gid":271,"x":0,"y":0,"width":32,"height":16})",
       {{"TMID_Water_Lower", X, Y + 8, T(148, 9)}, {D, X + 8, Y, T(149, 8)}, {D, X + 24, Y + 8, T(151, 9)}}, {}, 1},
  });
}

TEST_F(SceneryHandlers, RandomDecorDrawsInItsOrder) {
  // Each piece's draws, made again from the same seed, name the tile it stamps.
  struct Random {
    const char* object;
    // Repeats the handler's draws and returns the tile word for the piece's top left cell. The
    // draws must be made in the handler's order, as each one advances the shared generator.
    std::function<int64_t()> expected;
  };
  const Random cases[] = {
      {R"({"gid":191,"x":0,"y":0,"width":16,"height":16})",
       [] {
         const int r = 76 + CallScript("choose", {14, 16}).Int();
         const bool m = CallScript("FlipCoin_Bool", {}).Truthy();
         // Mirrored, the top left cell shows the piece's right column, hence 53 instead of 52.
         return m ? M(53, r) : T(52, r);
       }},
      {R"({"gid":297,"x":0,"y":0,"width":16,"height":16})",
       [] {
         const int k = CallScript("irandom", {9}).Int();
         const bool m = CallScript("Prob", {0.5}).Truthy();
         // Ten variants of 2 x 2 tiles in two rows of five: k = 7 gives column 118 + 2 * 2 = 122
         // and row 80 + 2 * 1 = 82.
         const int c = 118 + 2 * (k % 5), r = 80 + 2 * (k / 5);
         return m ? M(c + 1, r) : T(c, r);
       }},
      {R"({"gid":299,"x":0,"y":0,"width":16,"height":16,"properties":[{"name":"Index","value":2}]})",
       [] {
         // Index 2 stands for the pair 2 * 2 and 2 * 2 + 1. With four variants to a row, both fall
         // in the second row, at columns 128 and 130.
         const int v = CallScript("choose", {4, 5}).Int();
         const bool m = CallScript("Prob", {0.5}).Truthy();
         const int c = 128 + 2 * (v % 4);
         return m ? M(c + 1, 82) : T(c, 82);
       }},
      {R"({"gid":299,"x":0,"y":0,"width":16,"height":16})",
       [] {
         const int v = CallScript("choose", {-2, -1}).Int();
         const bool m = CallScript("Prob", {0.5}).Truthy();
         // The remainder keeps the sign of a negative number in C++, so -2 % 4 is -2 and the
         // column lands left of 128.
         const int c = 128 + 2 * (v % 4);  // -1 without the property: columns 124 and 126 of row 80
         return m ? M(c + 1, 80) : T(c, 80);
       }},
  };
  for (const Random& c : cases) {
    for (int seed : {1, 2, 3, 4, 5, 6}) {
      SCOPED_TRACE(std::string(c.object) + " seed " + std::to_string(seed));
      CallScript("random_set_seed", {seed});
      const int64_t want = c.expected();
      LevelWithRoom(1, R"("Objs":[])");
      // Seeded again after the room is loaded, so that the handler starts from the same generator
      // state as expected() did, whatever loading the room may draw.
      CallScript("random_set_seed", {seed});
      Place("ForcedObj_SceneryPiece", c.object);
      EXPECT_EQ(TileAt(D, X, Y), want);
    }
  }
  // No blocker is destroyed in the loop, so this one check covers every piece and seed.
  EXPECT_EQ(Walls(), std::vector<Wall>{});
}

TEST_F(SceneryHandlers, TwoLevelPiecesWriteFixedLevels) {
  // The object's corner lies on the upper level: the pieces write the same layers either way.
  UpperFloor(X, Y, 8, 8);
  const char* piece = "ForcedObj_TwoLevelPiece";
  // The last split piece is one 4 x 4 picture from (18, 95) spread over three tilemaps: its top
  // row is on the upper walls, a lower row on the lower walls and the bottom on the water. The
  // 48-pixel split piece is 6 tiles tall, so each half has 6 - 3 = 3 rows, and the lower half
  // begins at Y + 24.
  Check({
      {"upper piece top half", piece, R"({"gid":231,"x":0,"y":0,"width":48,"height":40})",
       {{"TMID_Tiles_Highest", X + 40, Y + 32, T(99, 80)}}, {{X, Y + 8, 6, 8, "Objs_Upper", true}}},
      {"repeated column", piece, R"({"gid":232,"x":0,"y":0,"width":24,"height":56})",
       {{H, X + 16, Y + 32, T(88, 91)}, {"TMID_Walls_Upper", X + 16, Y + 48, T(88, 93)}}, {}},
      {"split piece: both halves TilesH - 3 high, three rows apart", piece,
       R"({"gid":256,"x":0,"y":0,"width":16,"height":48})",
       {{"TMID_Decor_Upper", X + 8, Y + 16, T(1, 95)}, {"TMID_Decor_Lower", X, Y + 40, T(0, 98)},
        {"TMID_Decor_Lower", X, Y, 0}},
       {}},
      {"lower piece: its last column unblocked", piece, R"({"gid":250,"x":0,"y":0,"width":32,"height":24})",
       {{W, X + 24, Y + 16, T(13, 96)}}, {{X, Y, 3, 3, "Objs_Lower", true}}},
      {"split piece: walls of both levels and water", piece, R"({"gid":258,"x":0,"y":0,"width":32,"height":32})",
       {{"TMID_Walls_Upper", X + 8, Y, T(19, 95)}, {"TMID_Walls_Upper", X, Y, 0}, {W, X, Y + 16, T(18, 97)},
        {"TMID_Water_Lower", X + 24, Y + 24, T(21, 98)}},
       {{X, Y + 8, 4, 2, "Objs_Lower", true}}},
  });
  // Reads the blocker left by the last case above, which is on the lower level; the upper piece is
  // then placed again for comparison.
  EXPECT_EQ(Var(Nth(asset::oWall, 0), "FloorLevel").Real(), 0);
  CallScript("instance_destroy", {asset::oWall});
  Place(piece, R"({"gid":231,"x":0,"y":0,"width":48,"height":40})");
  EXPECT_EQ(Var(Nth(asset::oWall, 0), "FloorLevel").Real(), 1);
}

TEST_F(SceneryHandlers, TheWaterPieceBlocksBeforePlacingItsEnemy) {
  Place("ForcedObj_TwoLevelPiece", R"({"gid":253,"x":0,"y":0,"width":32,"height":16})");
  EXPECT_EQ(TileAt("TMID_Water_Lower", X + 24, Y + 8), T(9, 95));
  EXPECT_EQ(Walls(), (std::vector<Wall>{{X + 8, Y, 2, 1, "Objs_Lower", true}}));
  ASSERT_EQ(Count(kLowerEnemy), 1);
  const Value enemy = Nth(kLowerEnemy, 0);
  EXPECT_EQ(Var(enemy, "x").Real(), X + 15);
  EXPECT_EQ(Var(enemy, "y").Real(), Y);
  // A layer the fixture adds in SetUp.
  EXPECT_EQ(LayerOf(enemy), "ObjsHigher_Lower");
  EXPECT_EQ(Var(enemy, "FloorLevel").Real(), 0);
  EXPECT_EQ(Var(enemy, "ItemHolding").Real(), -1);
  EXPECT_EQ(Var(enemy, "SectionID").Real(), 0);
  EXPECT_EQ(Var(enemy, "RoomIndex").Real(), 0);
  // The blocker came first.
  EXPECT_LT(Var(Nth(asset::oWall, 0), "id").Real(), Var(enemy, "id").Real());
}

TEST_F(SceneryHandlers, BridgesHaveADeckTwoSideBlockersAndTheirArea) {
  // The expected result for one bridge; xs and ys are the scales of its area, which match the
  // object's size in tiles.
  struct Bridge {
    const char* object;
    std::vector<Cell> cells;
    std::vector<Wall> walls;
    double xs, ys;
  };
  // The side blockers don't sit on the object's edges. For the bridge 32 wide they start at X - 5
  // and X + 29, each one tile thick, so both reach 5 pixels outside and 3 inside. For the other,
  // the upper one starts 12 pixels above the object and the lower one fills the last row, where no
  // deck is drawn.
  const Bridge cases[] = {
      {R"({"gid":300,"x":0,"y":0,"width":48,"height":40})",
       {{D, X + 40, Y, T(134, 94)}, {D, X + 40, Y + 24, T(134, 97)}, {D, X, Y + 32, 0}},
       {{X, Y - 12, 6, 1, L, true}, {X, Y + 32, 6, 1, L, true}},
       6,
       5},
      {R"({"gid":301,"x":0,"y":0,"width":32,"height":40})",
       {{D, X + 24, Y + 32, T(133, 98)}, {D, X, Y, T(130, 98)}},
       {{X - 5, Y, 1, 5, L, true}, {X + 29, Y, 1, 5, L, true}},
       4,
       5},
  };
  for (const Bridge& b : cases) {
    SCOPED_TRACE(b.object);
    LevelWithRoom(1, R"("Objs":[])");
    CallScript("instance_destroy", {asset::oWall});
    // The area is an instance of its own and outlives the blockers' removal, so it is cleared too
    // before the count.
    CallScript("instance_destroy", {kBridgeArea});
    Place("ForcedObj_Bridge", b.object);
    for (const Cell& c : b.cells) EXPECT_EQ(TileAt(c.tilemap, c.x, c.y), c.tile) << c.x << "," << c.y;
    EXPECT_EQ(Walls(), b.walls);
    ASSERT_EQ(Count(kBridgeArea), 1);
    const Value area = Nth(kBridgeArea, 0);
    EXPECT_EQ(Var(area, "x").Real(), X);
    EXPECT_EQ(Var(area, "image_xscale").Real(), b.xs);
    EXPECT_EQ(Var(area, "image_yscale").Real(), b.ys);
    EXPECT_EQ(LayerOf(area), "Objs_Lower");
  }
}

}  // namespace bw::game::scenery_handlers_test
