// Stairs, pits, holes, carpets, floor objects and water painted into a small room: their tiles
// cell by cell, the instances they make and the flags they leave for the painters after them.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/game/dungeon/painting/painting_test_world.h"
#include "runner/base/room_change.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/heap/string_values.h"
#include "tests/support/temporary_save_home.h"

namespace bw::game::floor_features_test {

std::vector<std::string> g_boxes;
void RecordBox(RValue&, CInstance*, CInstance*, int, RValue* args) {
  g_boxes.push_back(Value_StringText(&args[0]) != nullptr ? Value_StringText(&args[0]) : "");
}

class PaintedFeatures : public test::PaintingWorld {
 protected:
  void TearDown() override {
    // A reported level failure ends the game at the next room change: none is pending after.
    g_pendingRoomChange = kRoomChangeNone;
    PaintingWorld::TearDown();
  }
  // Reports go to the error log of a save area of the test's own.
  bw::test::TemporarySaveHome home_;
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs"}; }
  // The floors first: several painters read the floor level under a point.
  void Room(int level, const std::string& members, const std::string& room = "", const std::string& plan = "[]") {
    LevelWithRoom(level, members, room, plan);
    Paint("Dungeon_Draw_Floors");
  }
};

TEST_F(PaintedFeatures, AShortFlightRisingToTheTopAndATallOneRisingToTheBottom) {
  Room(1, R"("Stairs":[{"x":64,"y":64,"width":32,"height":24,"gid":8},{"x":128,"y":64,"width":32,"height":32,"gid":5},
                       {"x":192,"y":64,"width":32,"height":32,"gid":6}])");
  Paint("Dungeon_Draw_Stairs");
  const double X = 320, Y = 320;
  const struct {
    const char* tilemap;
    double x, y;
    int column, row;
  } cells[] = {
      {"TMID_Walls_Lower", X + 8, Y, 54, 6},       {"TMID_Walls_Lower", X + 16, Y, 55, 6},
      {"TMID_Walls_Lower", X + 8, Y + 8, 54, 8},   {"TMID_Walls_Lower", X + 16, Y + 16, 55, 9},
      {"TMID_Walls_Upper", X, Y, 50, 6},           {"TMID_Walls_Lower", X, Y + 8, 50, 7},
      {"TMID_Walls_Lower", X, Y + 16, 50, 8},      {"TMID_Walls_Upper", X + 24, Y, 51, 6},
      {"TMID_Walls_Lower", X + 24, Y + 16, 51, 8}, {"TMID_Walls_Lower", X + 8, Y + 24, -1, 0},
      // The tall flight rising to the bottom, at x 384.
      {"TMID_Walls_Lower", 392, Y + 16, 56, 8},    {"TMID_Walls_Lower", 392, Y + 24, 56, 9},
      {"TMID_Walls_Upper", 384, Y + 24, 52, 9},    {"TMID_Walls_Lower", 408, Y, 53, 6},
      {"TMID_Walls_Lower", 456, Y, -1, 0},
  };
  for (const auto& c : cells)
    EXPECT_EQ(TileAt(c.tilemap, c.x, c.y), c.column < 0 ? 0 : T(c.column, c.row)) << c.tilemap << " " << c.x << "," << c.y;
  // Four walls a flight: markers on each floor the hero walks through, rails on both floors.
  ASSERT_EQ(Count(asset::oWall), 8);
  int markers = 0, rails = 0;
  for (int i = 0; i < 8; ++i) {
    const Value wall = Nth(asset::oWall, i);
    if (Var(wall, "IsStairs").Truthy()) {
      ++markers;
      EXPECT_FALSE(Var(wall, "BlockTavin").Truthy());
      EXPECT_FALSE(Var(wall, "BlockProjectiles").Truthy());
      EXPECT_TRUE(Var(wall, "BlockEnemies").Truthy());
    } else {
      ++rails;
      EXPECT_EQ(Var(wall, "FloorLevel").Real(), 2);
    }
  }
  EXPECT_EQ(markers, 4);
  EXPECT_EQ(rails, 4);
  const struct {
    double x, y;
    int on;
  } probes[] = {{X + 8, Y + 8, 1}, {X + 17, Y + 3, 1}, {X, Y + 8, 0}, {392, Y + 24, 2}, {392, Y, 2}, {250, 250, 0}};
  for (const auto& p : probes) EXPECT_EQ(CallScript("OnStairs", {p.x, p.y}).Real(), p.on) << p.x << "," << p.y;
}

TEST_F(PaintedFeatures, PitRimsEdgesThenCornersFromTheLevelOrTheLavaArea) {
  Room(3, R"("Pit":[{"x":0,"y":0,"width":16,"height":16,"gid":308},{"x":0,"y":0,"width":32,"height":16,"gid":305},
                    {"x":64,"y":0,"width":32,"height":16,"gid":302},
                    {"x":64,"y":64,"width":16,"height":24,"gid":308,"properties":[{"name":"LavaPit","value":false}]},
                    {"x":128,"y":0,"width":12,"height":16,"gid":305},{"x":160,"y":0,"width":16,"height":16,"gid":314}])");
  Paint("Dungeon_Draw_Pit");
  const int R = 16;  // level 3's rim rows
  const struct {
    double x, y;
    int column, row;
  } cells[] = {
      {256, 256, 34, R},     {264, 264, 35, R + 1},  // the corner is drawn over the edge under it
      {272, 256, 38, R},     {280, 264, 39, R + 1},  // the top edge beyond the corner alternates columns
      {320, 256, 40, R + 2}, {328, 256, 41, R + 2}, {336, 264, 40, R + 3},
      {320, 320, 118, 94},   {328, 328, 119, 95},  // lava, whatever the value
      {384, 256, 38, R},     {392, 256, 39, R},      // width 12 draws two blocks
      {416, 256, -1, 0},
  };
  for (const auto& c : cells)
    EXPECT_EQ(TileAt("TMID_Pit", c.x, c.y), c.column < 0 ? 0 : T(c.column, c.row)) << c.x << "," << c.y;
}

// The lava area's rim runs down to tileset row 99: its lower edges and corners must reach the layer.
TEST_F(PaintedFeatures, ALavaPitsRimIsWrittenDownToTheLavaAreasLastRow) {
  const std::string lava = R"(,"properties":[{"name":"LavaPit","value":true}])";
  Room(3, R"("Pit":[{"x":0,"y":0,"width":16,"height":16,"gid":302)" + lava +
              R"(},{"x":32,"y":0,"width":16,"height":16,"gid":312)" + lava +
              R"(},{"x":64,"y":0,"width":16,"height":16,"gid":311)" + lava +
              R"(},{"x":96,"y":0,"width":16,"height":16,"gid":303)" + lava + "}]");
  Paint("Dungeon_Draw_Pit");
  const struct {
    double x, y;
    int column, row;
  } cells[] = {
      {256, 256, 124, 96}, {264, 264, 125, 97},  // bottom edge
      {288, 256, 118, 98}, {296, 264, 119, 99},  // lower left corner
      {320, 256, 124, 98}, {328, 264, 125, 99},  // inner corner
      {352, 256, 122, 96}, {360, 264, 123, 97},  // right edge
  };
  for (const auto& c : cells) EXPECT_EQ(TileAt("TMID_Pit", c.x, c.y), T(c.column, c.row)) << c.x << "," << c.y;
}

TEST_F(PaintedFeatures, HolesAreEmptiedRimmedInsideTheirOutlineAndWalled) {
  Room(1, R"("Holes":[{"x":64,"y":64,"width":32,"height":24}])");
  Paint("Dungeon_Draw_Holes");
  // Rim codes of a 4 x 3 hole and their tiles in row 8 (level 1), on the upper floor under it.
  const int codes[3][4] = {{1, 2, 2, 3}, {4, 0, 0, 5}, {6, 7, 7, 8}};
  const int tiles[13][2] = {{0, 0},   {102, 0}, {104, 0}, {103, 0}, {104, 1}, {105, 0}, {102, 1},
                            {105, 1}, {103, 1}, {106, 0}, {107, 0}, {106, 1}, {107, 1}};
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 4; ++b) {
      const double px = 320 + 8 * b, py = 320 + 8 * a;
      const int code = codes[a][b];
      EXPECT_EQ(TileAt("TMID_Floor_Upper", px, py), code ? T(tiles[code][0], 8 + tiles[code][1]) : 0) << b << "," << a;
      EXPECT_EQ(TileAt("TMID_Floor_Lower", px, py), 0) << b << "," << a;
      EXPECT_EQ(TileAt("TMID_Water_Upper", px, py), 0) << b << "," << a;
    }
  }
  EXPECT_NE(TileAt("TMID_Floor_Lower", 312, 320), 0);
  ASSERT_EQ(Count(asset::oWall), 1);
  const Value wall = Nth(asset::oWall, 0);
  EXPECT_TRUE(Var(wall, "IsHole").Truthy());
  EXPECT_FALSE(Var(wall, "BlockTavin").Truthy());
  EXPECT_FALSE(Var(wall, "BlockItems").Truthy());
  EXPECT_EQ(Var(wall, "FloorLevel").Real(), 1);
  EXPECT_EQ(Var(wall, "image_xscale").Real(), 4);

  // The room beside the boss room gets none on level 1, and an obstacle room only kinds 1 and 3.
  const struct {
    int level;
    std::string room;
    bool holes;
  } skips[] = {{1, R"("RoomIndex_BossAdjacent":0)", false}, {6, R"("RoomIndex_BossAdjacent":0)", true},
               {2, R"("TemplateClass":6,"Obstacle":2)", false}, {2, R"("TemplateClass":6,"Obstacle":3)", true}};
  for (const auto& s : skips) {
    CallScript("instance_destroy", {asset::oWall});
    Room(s.level, R"("Holes":[{"x":64,"y":64,"width":32,"height":24}])", s.room.find("Boss") != std::string::npos ? "" : s.room);
    if (s.room.find("Boss") != std::string::npos)
      CallScript("variable_struct_set", {Global("Level"), "RoomIndex_BossAdjacent", 0});
    Paint("Dungeon_Draw_Holes");
    EXPECT_EQ(Count(asset::oWall), s.holes ? 1 : 0) << s.level << s.room;
  }
}

TEST_F(PaintedFeatures, CarpetTilesAndTheProbesThatCountThem) {
  LevelWithRoom(1, "");
  CallScript("variable_global_set", {"CarpetTileBase", T(111, 6)});
  CallScript("variable_global_set", {"CarpetTileTrim", T(110, 8)});
  const Value map = Global("TMID_Floor_Upper");
  const int64_t b = T(111, 6), t = T(110, 8);
  Paint("Carpet_Draw_Corner", {256, 256, map, true, false, false, true});
  // Top open: the top row's inner cells carry the base; the bottom and left keep their trim.
  const struct {
    double x, y;
    int64_t tile;
  } cells[] = {{256, 256, t}, {264, 256, b}, {296, 256, t}, {256, 264, t}, {296, 264, b}, {264, 296, t}, {264, 264, b}};
  for (const auto& c : cells) EXPECT_EQ(TileAt("TMID_Floor_Upper", c.x, c.y), c.tile) << c.x << "," << c.y;
  Paint("Carpet_Draw_H", {256, 320, 3, 1, map});
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 264, 320), t);
  Paint("Carpet_Draw_Full", {320, 320, 3, 3, map});
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 328, 328), b);
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 336, 328), t);
  EXPECT_EQ(CallScript("CornersOnCarpet", {map, 256, 256, 296, 296}).Real(), 5);
  EXPECT_EQ(CallScript("CornersOnCarpet", {map, 310, 310, 310, 310}).Real(), 0);
  EXPECT_EQ(CallScript("CornersOnCarpet", {map, 264, 264, 264, 264}).Real(), 5);
  EXPECT_EQ(CallScript("CornersOnCarpet", {map, 290, 250, 400, 290}).Real(), 1);
  EXPECT_TRUE(CallScript("Carpet_InvalidDoor", {3}).Truthy());
  LevelWithRoom(9, "");
  EXPECT_FALSE(CallScript("Carpet_InvalidDoor", {3}).Truthy());
  EXPECT_TRUE(CallScript("Carpet_InvalidDoor", {9}).Truthy());
}

TEST_F(PaintedFeatures, StripsRunBetweenUsableDoorsWhenTheRoomsChanceAllows) {
  const std::string carpets = R"("Carpets":[
      {"x":24,"y":112,"width":208,"height":32,"gid":238,"properties":[{"name":"DoorsFrom","value":"9,3"},{"name":"DoorsTo","value":"3"}]},
      {"x":24,"y":200,"width":208,"height":16,"gid":238,"properties":[{"name":"DoorsFrom","value":",9"},{"name":"DoorsTo","value":",,3"}]},
      {"x":112,"y":24,"width":32,"height":80,"gid":239,"properties":[{"name":"DoorsFrom","value":"12"},{"name":"DoorsTo","value":"6,"}]}])";
  const struct {
    int level;
    const char* doors;
    bool horizontal, vertical;
  } cases[] = {
      {1, R"([{"Position":9,"Status":0},{"Position":3,"Status":0},{"Position":12,"Status":0}])", true, false},
      {1, R"([{"Position":9,"Status":0},{"Position":3,"Status":3}])", false, false},   // entrance door on level 1
      {9, R"([{"Position":9,"Status":0},{"Position":3,"Status":3}])", true, false},
      {9, R"([{"Position":9,"Status":0},{"Position":12,"Status":0},{"Position":6,"Status":0}])", false, true},
      {2, R"([{"Position":9,"Status":0},{"Position":3,"Status":0}])", false, false},
  };
  for (int seed = 0; seed < 6; ++seed) {
    for (const auto& c : cases) {
      std::string plan = c.doors;
      Room(c.level, carpets, std::string(R"("Doors":)") + c.doors, plan);
      CallScript("variable_global_set", {"CarpetTileBase", T(111, 6 * c.level)});
      CallScript("variable_global_set", {"CarpetTileTrim", T(110, 6 * c.level + 2)});
      // The room's chance is the first draw the painter makes.
      CallScript("random_set_seed", {seed});
      const bool chance = CallScript("Prob", {0.8}).Truthy();
      CallScript("random_set_seed", {seed});
      ASSERT_EQ(PaintReporting("Dungeon_Draw_Carpets"), "") << c.level << c.doors;
      const bool h = chance && c.horizontal, v = chance && c.vertical;
      const int64_t base = T(111, 6 * c.level), trim = T(110, 6 * c.level + 2);
      const std::string what = std::to_string(seed) + " " + std::to_string(c.level) + c.doors;
      EXPECT_EQ(TileAt("TMID_Floor_Upper", 320, 368) == trim, h) << what;
      EXPECT_EQ(TileAt("TMID_Floor_Upper", 320, 376) == base, h) << what;
      EXPECT_EQ(TileAt("TMID_Floor_Upper", 368, 320) == trim, v) << what;
      EXPECT_EQ(TileAt("TMID_Floor_Upper", 376, 320) == base, v) << what;
      // Items that spell no door ("," kept in front by the list splitter) name none.
      EXPECT_NE(TileAt("TMID_Floor_Upper", 320, 456), trim) << what;
      EXPECT_EQ(Global("SpawnedCarpets").Truthy(), h || v);
      EXPECT_EQ(Global("SpawnedCarpetStyle").Real(), h || v ? 1 : 0);
    }
  }
}

TEST_F(PaintedFeatures, TheFullCarpetFitsToTheWallsAndAGapInThemStopsTheLevel) {
  const std::string full = R"("CarpetsFull":[{"x":64,"y":64,"width":96,"height":96}])";
  // A walled 2 x 2 room (GridW 2, so no chance decides), walls 24 pixels thick all round.
  auto walls = [&](bool gap) {
    CallScriptAs(self_, "WallObj_Create", {"Objs_Upper", 256, 256, 64, 3});
    CallScriptAs(self_, "WallObj_Create", {"Objs_Upper", 256, 744, 64, 3});
    CallScriptAs(self_, "WallObj_Create", {"Objs_Upper", 256, 256, 3, 64});
    if (!gap) CallScriptAs(self_, "WallObj_Create", {"Objs_Upper", 744, 256, 3, 64});
  };
  Room(1, full, R"("width":512,"height":512,"GridW":2,"GridH":2)");
  CallScript("variable_global_set", {"CarpetTileBase", T(111, 6)});
  CallScript("variable_global_set", {"CarpetTileTrim", T(110, 8)});
  CallScript("variable_global_set", {"SpawnedCarpets", false});
  walls(false);
  Paint("Dungeon_Draw_CarpetsFull");
  // Each edge ran out to its wall and came back one free row: 288 to 727 across.
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 288, 288), T(110, 8));
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 280, 288) == T(110, 8), false);
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 728, 728), T(110, 8));
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 720, 720), T(111, 6));
  EXPECT_NE(TileAt("TMID_Floor_Upper", 736, 736), T(110, 8));
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 296, 296), T(111, 6));
  EXPECT_EQ(Global("SpawnedCarpetStyle").Real(), 2);

  // No wall on the right: the edge would run on for ever; the level is reported as not buildable.
  CallScript("instance_destroy", {asset::oWall});
  Room(1, full, R"("width":512,"height":512,"GridW":2,"GridH":2)");
  CallScript("variable_global_set", {"SpawnedCarpets", false});
  walls(true);
  int id = -1;
  ASSERT_TRUE(Function_Find("show_message", &id));
  const auto shown = g_builtinFunctions.entries[id].routine;
  Function_Replace("show_message", RecordBox);
  g_boxes.clear();
  Paint("Dungeon_Draw_CarpetsFull");
  Function_Replace("show_message", shown);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0], "Error: Cannot generate level");
  EXPECT_FALSE(Global("SpawnedCarpets").Truthy());
  EXPECT_NE(g_pendingRoomChange, kRoomChangeNone) << "the report ends the game";
}

TEST_F(PaintedFeatures, FloorObjectsPaintTheirPatterns) {
  const std::string objs = R"("FloorObjs":[
      {"x":0,"y":0,"width":16,"height":16,"gid":239},
      {"x":32,"y":0,"width":24,"height":24,"gid":190},
      {"x":64,"y":0,"width":16,"height":16,"gid":99},
      {"x":96,"y":8,"width":16,"height":8,"gid":212},
      {"x":128,"y":0,"width":8,"height":8,"gid":118,"rotation":-90},
      {"x":144,"y":0,"width":24,"height":24,"gid":274},
      {"x":176,"y":0,"width":16,"height":16,"gid":187,"type":"1"},
      {"x":208,"y":0,"width":8,"height":8,"gid":118,"rotation":45}])";
  const struct {
    int level;
    const char* tilemap;
    double x, y;
    int column, row;
  } cells[] = {
      {1, "TMID_Floor_Upper", 256, 256, 110, 8},  {1, "TMID_Floor_Upper", 264, 264, 110, 8},  // trim in both columns
      {1, "TMID_Floor_Upper", 288, 256, 15, 0},   {1, "TMID_Floor_Upper", 296, 256, 16, 0},
      {1, "TMID_Floor_Upper", 304, 264, 17, 1},   {1, "TMID_Floor_Upper", 296, 264, 16, 1},
      {1, "TMID_Floor_Upper", 328, 256, 31, 80},  {1, "TMID_Floor_Upper", 320, 264, 30, 81},
      {1, "TMID_Floor_Upper", 352, 264, 42, 41},  {1, "TMID_Floor_Upper", 360, 264, 43, 41},  // by room position
      {1, "TMID_Water_Upper", 384, 256, 36, 79},  {0, "TMID_Water_Upper", 384, 256, 89, 79},
      {1, "TMID_Water_Upper", 408, 256, 122, 77}, {1, "TMID_Water_Upper", 416, 264, 122, 78},
      {1, "TMID_Water_Upper", 408, 272, -1, 0},   // only the first two rows
      {1, "TMID_Floor_Upper", 440, 256, 51, 88},  {1, "TMID_Water_Upper", 464, 256, -1, 0},
      {4, "TMID_Floor_Upper", 256, 256, -2, 0},   // no strips or framed areas on level 4
  };
  for (const auto& c : cells) {
    Room(c.level, objs);
    const int64_t before = TileAt(c.tilemap, c.x, c.y);
    Paint("Dungeon_Draw_FloorObjs");
    const int64_t expected = c.column == -2 ? before : c.column < 0 ? 0 : T(c.column, c.row);
    EXPECT_EQ(TileAt(c.tilemap, c.x, c.y), expected) << c.level << " " << c.x << "," << c.y;
    CallScript("instance_destroy", {asset::oWall});
  }
  // The floor piece stands under a wall of its own.
  Room(1, objs);
  Paint("Dungeon_Draw_FloorObjs");
  EXPECT_EQ(Count(asset::oWall), 1);
}

TEST_F(PaintedFeatures, WaterPoolsAndTheirRims) {
  const std::string water = R"("Water":[{"x":64,"y":64,"width":16,"height":16},{"x":128,"y":64,"width":8,"height":8},
                                        {"x":160,"y":64,"width":24,"height":8}])";
  const struct {
    int level;
    std::string room;
    int style;
  } cases[] = {{6, "", 86}, {10, "", 92}, {10, R"("TemplateClass":8,"TemplateSubClass":0)", 86}};
  for (const auto& c : cases) {
    Room(c.level, water, c.room);
    CallScript("variable_global_set", {"SpawnedCarpets", false});
    CallScript("variable_global_set", {"SpawnedWater", false});
    ASSERT_EQ(PaintReporting("Dungeon_Draw_Water"), "") << c.level << c.room;
    const int s = c.style;
    const struct {
      double x, y;
      int column, row;
    } cells[] = {
        {320, 320, s, 2}, {328, 320, s + 1, 2}, {320, 328, s, 3}, {328, 328, s + 1, 3},  // a 2 x 2 pool: four corners
        {384, 320, s + 1, 3},                                                           // a single cell: code 8
        {416, 320, s, 3}, {424, 320, s + 3, 3}, {432, 320, s + 1, 3},                   // a strip one cell high
    };
    for (const auto& w : cells)
      EXPECT_EQ(TileAt("TMID_Water_Upper", w.x, w.y), T(w.column, w.row)) << c.level << c.room << " " << w.x << "," << w.y;
    EXPECT_TRUE(Global("SpawnedWater").Truthy());
    EXPECT_TRUE(RoomMember("Water").Truthy());
  }
  // A room with carpets, or level 12 without gore, gets none.
  Room(6, water);
  CallScript("variable_global_set", {"SpawnedCarpets", true});
  CallScript("variable_global_set", {"SpawnedWater", false});
  Paint("Dungeon_Draw_Water");
  EXPECT_EQ(TileAt("TMID_Water_Upper", 320, 320), 0);
  EXPECT_FALSE(Global("SpawnedWater").Truthy());
  Room(12, water, R"("TemplateClass":8,"TemplateSubClass":0)");
  CallScript("variable_global_set", {"SpawnedCarpets", false});
  CallScript("variable_global_set", {"Gore", false});
  Paint("Dungeon_Draw_Water");
  EXPECT_EQ(TileAt("TMID_Water_Upper", 320, 320), 0);
  EXPECT_FALSE(RoomMember("Water").Truthy());
}

}  // namespace bw::game::floor_features_test
