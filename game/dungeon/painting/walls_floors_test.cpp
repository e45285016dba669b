// Floors, walls and ceilings painted into a small room: which tile lands in which cell, the
// trims at the walls' feet, the wall instances and their flags, and the ceiling fill's reach.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/game/dungeon/painting/painting_test_world.h"

namespace bw::game::walls_floors_test {

class PaintedRoom : public test::PaintingWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Objects", "__WallObjs"}; }
};

TEST_F(PaintedRoom, FloorsFillBothLevelsWithTheirThemeOrFixedBlock) {
  const struct {
    int level;
    std::string room;
    int upper[2], lower[2];  // expected blocks, or -1 for the random pair of row `lower[1]`
  } cases[] = {
      {1, "", {-1, 4}, {-1, 4}},
      {3, R"("ForcedTheme_Floor_Upper":1,"ForcedTheme_Floor":0)", {44, 4}, {-1, 4}},
      {4, R"("ForcedTheme_Floor_Upper":3,"ForcedTheme_Floor_Lower":2,"ForcedTheme_Floor":5)", {48, 34}, {46, 34}},
      {0, "", {94, 86}, {94, 86}},
      {5, R"("TemplateName":"Arcade")", {85, 81}, {85, 81}},
      {2, R"("TemplateName":"FinalBoss")", {135, 88}, {135, 88}},
      {6, R"("TemplateName":"TMNT")", {19, 93}, {19, 93}},
  };
  for (const auto& c : cases) {
    LevelWithRoom(c.level, R"("WallsUpper":[])", c.room);
    Paint("Dungeon_Draw_Floors");
    // Every 16-pixel cell holds the 2 x 2 block, the far corner as the first.
    for (const auto& [px, py] : {std::pair{256.0, 256.0}, std::pair{496.0, 496.0}}) {
      const int64_t up = TileAt("TMID_Floor_Upper", px, py), low = TileAt("TMID_Floor_Lower", px, py);
      if (c.upper[0] >= 0) {
        EXPECT_EQ(up, T(c.upper[0], c.upper[1])) << c.level << c.room;
      } else {
        EXPECT_TRUE(up == T(42, c.upper[1]) || up == T(46, c.upper[1])) << up;
      }
      if (c.lower[0] >= 0) {
        EXPECT_EQ(low, T(c.lower[0], c.lower[1])) << c.level << c.room;
      } else if (c.upper[0] < 0) {
        EXPECT_EQ(low, up + 2) << "the random pair is (42, 44) or (46, 48)";
      } else {
        EXPECT_TRUE(low == T(44, c.lower[1]) || low == T(48, c.lower[1])) << low;
      }
      EXPECT_EQ(TileAt("TMID_Floor_Upper", px + 8, py + 8), up + 157);
    }
  }
}

TEST_F(PaintedRoom, LowerFloorAreasAreCutFromTheUpperFloorAndLevelSevenBossRoomsGetSand) {
  LevelWithRoom(7, R"("LowerFloor":[{"x":64,"y":64,"width":16,"height":8}])", R"("TemplateClass":9)");
  Paint("Dungeon_Draw_Floors");
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 320, 320), 0);
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 328, 320), 0);
  EXPECT_NE(TileAt("TMID_Floor_Upper", 320, 328), 0);
  EXPECT_NE(TileAt("TMID_Floor_Lower", 320, 320), 0);
  // A boss room of level 7 takes the first theme, which is sand.
  EXPECT_TRUE(RoomMember("Sand").Truthy());
  EXPECT_EQ(TileAt("TMID_Floor_Upper", 256, 256), T(42, 40));
}

// One top run (set A), one room corner, one left run, one set-B run, on level 1.
const char* const kOutline = R"("WallsUpper":[
  {"x":24,"y":0,"width":32,"height":24,"gid":28},
  {"x":0,"y":0,"width":24,"height":24,"gid":19},
  {"x":0,"y":24,"width":24,"height":16,"gid":26},
  {"x":64,"y":0,"width":16,"height":24,"gid":32}])";

TEST_F(PaintedRoom, OutlineWallsPaintRunsCornersAndTrimsWithInstancesBySet) {
  LevelWithRoom(1, kOutline);
  Paint("Dungeon_Draw_Floors");
  Paint("Dungeon_Draw_Walls");
  const struct {
    double x, y;
    int column, row;
  } walls[] = {
      {280, 256, 6, 4}, {288, 256, 7, 4}, {296, 264, 6, 5},  // top run: column 7 where x is a multiple of 16
      {256, 256, 0, 4}, {272, 272, 2, 6},                    // room corner, unturned
      {256, 280, 6, 7}, {272, 280, 8, 7}, {256, 288, 6, 8},  // left run: row 4 of the block where y is a multiple of 16
      {320, 256, 7, 4},                                      // set-B run, painted like set A
  };
  for (const auto& w : walls) EXPECT_EQ(TileAt("TMID_Walls_Upper", w.x, w.y), T(w.column, w.row)) << w.x << "," << w.y;
  const struct {
    double x, y;
    int column, row;
  } trims[] = {
      {288, 280, 44, 6},  // under the top run, by x parity
      {296, 280, 45, 6},
      {280, 280, 42, 6},  // the room corner's trim replaces the run trims met there
      {280, 288, 46, 6},  // right of the left run, by y parity
  };
  for (const auto& t : trims) EXPECT_EQ(TileAt("TMID_Floor_Upper", t.x, t.y), T(t.column, t.row)) << t.x << "," << t.y;
  EXPECT_EQ(TileAt("TMID_Water_Upper", 288, 280), 0);
  // Class 0 gives set-A pieces their instances; the set-B run needs a door on the upper floor.
  ASSERT_EQ(Count(asset::oWall), 3);
  bool sawTop = false;
  for (int i = 0; i < 3; ++i) {
    const Value wall = Nth(asset::oWall, i);
    if (Var(wall, "Position").Real() != 1) continue;
    sawTop = true;
    EXPECT_EQ(Var(wall, "image_xscale").Real(), 4);
    EXPECT_EQ(Var(wall, "image_yscale").Real(), 3);
    EXPECT_EQ(Var(wall, "GID").Real(), 28);
    EXPECT_EQ(Var(wall, "x").Real(), 280);
  }
  EXPECT_TRUE(sawTop);
}

TEST_F(PaintedRoom, SetBPiecesGetInstancesWithAnUpperDoorAndObstacleRoomsLoseSetA) {
  const struct {
    std::string room, plan;
    int walls;
  } cases[] = {
      {R"("Doors":[{"Position":3,"Status":0}])", R"([{"Position":3}])", 4},
      {R"("Doors":[{"Position":15,"Status":0}])", R"([{"Position":15}])", 3},
      {R"("TemplateClass":6,"Doors":[{"Position":3,"Status":0}])", R"([{"Position":3}])", 1},
      {R"("TemplateClass":7,"Section_ID":26)", "[]", 3},
      {R"("TemplateClass":7,"Section_ID":3)", "[]", 0},
  };
  for (const auto& c : cases) {
    LevelWithRoom(1, kOutline, c.room, c.plan);
    EXPECT_EQ(PaintReporting("Dungeon_Draw_Walls"), "") << c.room;
    EXPECT_EQ(Count(asset::oWall), c.walls) << c.room;
    CallScript("instance_destroy", {asset::oWall});
  }
}

TEST_F(PaintedRoom, WallOriginsFollowTheLevelTheForcedThemeAndTheLowerPass) {
  const struct {
    int level;
    std::string room;
    int column, row;
  } cases[] = {{1, "", 6, 4}, {0, "", 6, 4}, {13, "", 124, 88}, {5, R"("ForcedTheme":12)", 107, 76}, {3, R"("ForcedTheme":2)", 6, 16}};
  for (const auto& c : cases) {
    LevelWithRoom(c.level, R"("WallsUpper":[{"x":24,"y":0,"width":8,"height":24,"gid":28}],
                              "WallsLower":[{"x":24,"y":40,"width":8,"height":24,"gid":28,"properties":[{"name":"LavaPit","value":0}]}])",
                  c.room);
    Paint("Dungeon_Draw_Floors");
    Paint("Dungeon_Draw_Walls");
    EXPECT_EQ(TileAt("TMID_Walls_Upper", 280, 256), T(c.column, c.row)) << c.level << c.room;
    // The lower pass takes the lava block whatever the theme, 17 columns right.
    EXPECT_EQ(TileAt("TMID_Walls_Lower", 280, 296), T(84 + 17 + 6, 94)) << c.level << c.room;
    // Its trims go to the lower floor, two rows further down the level's trim rows.
    const int trimRow = c.level == 13 ? 70 : 4 + (c.level - 1) * 6;
    EXPECT_EQ(TileAt("TMID_Floor_Lower", 280, 320), T(45, trimRow + 4)) << c.level << c.room;
    CallScript("instance_destroy", {asset::oWall});
  }
}

TEST_F(PaintedRoom, CommonWallsAndSectionWalls) {
  LevelWithRoom(1, R"("WallsUpper":[],
      "WallsCommon":[{"x":64,"y":64,"width":16,"height":8},
                     {"x":96,"y":96,"width":32,"height":8,"gid":33,"properties":[{"name":"NoEnd_R","value":true}]},
                     {"x":0,"y":160,"width":40,"height":16,"gid":43}],
      "Sections":[{},{},{"SectionWalls":[{"x":128,"y":128,"width":24,"height":8,"gid":33}]}])",
                R"("Section_ID":2)");
  Paint("Dungeon_Draw_Floors");
  CallScript("variable_global_set", {"SpawnedBlocks", false});
  Paint("Dungeon_Draw_Walls");
  // A wall line: its end tile at the start, middles on to its end where "NoEnd_R" drops the end piece.
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 352, 352), T(113, 4));
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 360, 352), T(113, 6));
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 376, 352), T(113, 6));
  // A block field 5 x 2 tiles: two whole 2 x 2 cells, the fifth column left bare.
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 256, 416), T(1, 0));
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 280, 424), T(2, 1));
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 288, 416), 0);
  EXPECT_TRUE(Global("SpawnedBlocks").Truthy());
  // The section's wall line: ends and a middle.
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 384, 384), T(113, 4));
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 392, 384), T(113, 6));
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 400, 384), T(113, 4));
  // Plain wall, wall line, block field, section wall: four instances; lines and fields let
  // projectiles and items pass, the plain wall does not.
  ASSERT_EQ(Count(asset::oWall), 4);
  int passable = 0;
  for (int i = 0; i < 4; ++i) passable += !Var(Nth(asset::oWall, i), "BlockProjectiles").Truthy();
  EXPECT_EQ(passable, 3);

  // Switch-block sections are left to the special objects.
  CallScript("instance_destroy", {asset::oWall});
  LevelWithRoom(1, R"("WallsUpper":[],"Sections":[{},{},{"SectionWalls":[{"x":128,"y":136,"width":24,"height":8,"gid":33}]}])",
                R"("Section_ID":2,"Section_WallType":1)");
  Paint("Dungeon_Draw_Walls");
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 384, 392), 0);
  EXPECT_EQ(Count(asset::oWall), 0);
}

TEST_F(PaintedRoom, TheCeilingFillStopsAtUpperWallsAndEntersTheFirstRowOnlyFromTheStart) {
  LevelWithRoom(1, R"("WallsUpper":[])");
  // Cells (32..35, 32..35): walls at the start cell and at (34, 32); a lower wall at (33, 33).
  const Value walls = Global("TMID_Walls_Upper");
  CallScript("tilemap_set_at_pixel", {walls, 5, 256, 256});
  CallScript("tilemap_set_at_pixel", {walls, 5, 272, 256});
  CallScript("tilemap_set_at_pixel", {Global("TMID_Walls_Lower"), 5, 264, 264});
  Paint("Dungeon_Draw_Ceiling", {944, 32, 32, 32, 32, 36, 36});
  const char* const rows[4] = {"XX.-", "XXXX", "XXXX", "XXXX"};  // X filled, . wall kept, - unreached
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const double px = 256 + 8 * i, py = 256 + 8 * j;
      const bool filled = rows[j][i] == 'X';
      EXPECT_EQ(TileAt("TMID_Tiles_Ceiling", px, py), filled ? 944 : 0) << i << "," << j;
      if (filled) { EXPECT_EQ(TileAt("TMID_Walls_Upper", px, py), 0) << i << "," << j; }
      if (filled) { EXPECT_EQ(TileAt("TMID_Walls_Lower", px, py), 0) << i << "," << j; }
    }
  }
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 272, 256), 5);
  EXPECT_EQ(TileAt("TMID_Tiles_Ceiling", 288, 256), 0);
}

TEST_F(PaintedRoom, ExtraCeilingsGoToTheirLayers) {
  LevelWithRoom(13, R"("ExtraCeilings":[
      {"x":0,"y":0,"width":12,"height":8},
      {"x":32,"y":0,"width":8,"height":8,"properties":[{"name":"Higher","value":1}]},
      {"x":64,"y":0,"width":8,"height":8,"properties":[{"name":"Boss","value":0},{"name":"Higher","value":1}]},
      {"x":96,"y":0,"width":8,"height":8,"properties":[{"name":"Boss","value":-1}]}])");
  const int64_t tile = T(8, 72);  // level 13's band starts at row 70
  CallScript("tilemap_set_at_pixel", {Global("TMID_Tiles_Ceiling"), 7, 320, 256});
  Paint("Dungeon_Draw_ExtraCeilings");
  EXPECT_EQ(TileAt("TMID_Tiles_Ceiling", 256, 256), tile);
  EXPECT_EQ(TileAt("TMID_Tiles_Ceiling", 264, 256), tile);  // width 12 paints a second column
  EXPECT_EQ(TileAt("TMID_Tiles_Ceiling", 272, 256), 0);
  EXPECT_EQ(TileAt("TMID_Tiles_Higher", 288, 256), tile);
  EXPECT_EQ(TileAt("TMID_Tiles_Ceiling", 288, 256), 0);
  EXPECT_EQ(TileAt("TMID_Decor_Upper", 320, 256), tile);
  EXPECT_EQ(TileAt("TMID_Tiles_Ceiling", 320, 256), 0);  // cleared under a boss object
  EXPECT_EQ(TileAt("TMID_Tiles_Ceiling", 352, 256), tile);  // "Boss" holding -1 counts as unmarked
}

}  // namespace bw::game::walls_floors_test
