// Hand-placed houses: the fixed house's tiles cell by cell, the sized house's roofs, front walls,
// door frame and blockers, and the house door tied to the interior room that the template group
// names, with what happens when it cannot be found.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/fixtures/game/dungeon/handlers/hand_placed_test_world.h"

namespace bw::game::houses_test {

// Builds a level of one room holding a single house object and a small template group, runs the
// whole forced-object pass over it, and compares the tiles, walls and door that result. HouseLevel
// has to come before the pass, since it sets both the object list and the globals in which the
// interior is looked up. Messages sent to the error script collect in g_reports, apart from the
// string the pass itself returns. Loops over several cases destroy what they placed before the
// next case, because Door and Walls count whatever exists.
BW_VAR(Templates_Room);
BW_VAR(Templates_Room_Count);

std::vector<std::string> g_reports;
// Keeps the first argument's text and leaves the result as it came in. The argument count is not
// looked at, so a call needs at least one argument.
RValue& ReportForTests(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  g_reports.push_back(Value(*args[0]).Text());
  return result;
}

class Houses : public test::HandPlacedWorld {
 protected:
  void SetUp() override {
    // Filled before the base SetUp, so the recorder is already in the table while the world is
    // being built. TearDown empties the table again to keep the recorder out of other fixtures.
    test::TestReplacements() = {{"bws_Script_Error", &ReportForTests, nullptr}};
    g_reports.clear();
    HandPlacedWorld::SetUp();
  }
  void TearDown() override {
    HandPlacedWorld::TearDown();
    test::TestReplacements().clear();
  }
  // A level whose room grid is 3 rows of 4 cells numbered 10 * row + column, and whose template
  // group (cls, 1) holds the given interiors (JSON members: id and properties).
  void HouseLevel(int level, const std::string& obj, int cls, const std::vector<std::string>& interiors) {
    // The level comes first: the next call writes the room grid into the Level struct that this
    // one makes.
    RoomWithObjs(level, obj);
    CallScript("variable_struct_set",
               {Global("Level"), "Map_RoomIndex", Parse("[[0,1,2,3],[10,11,12,13],[20,21,22,23]]")});
    std::string group = "[";
    // Interior gives bare members, so the braces and commas are added here. With no interiors the
    // group stays an empty array.
    for (size_t i = 0; i < interiors.size(); ++i) group += (i ? ",{" : "{") + interiors[i] + "}";
    group += "]";
    // Just classes 4 and 5 have a subclass 1 to write to, so cls must be one of these two.
    Value classes = Parse("[[],[],[],[],[[],[]],[[],[]]]");
    Value counts = Parse("[[],[],[],[],[0,0],[0,0]]");
    Glob(Templates_Room) = classes;
    Glob(Templates_Room_Count) = counts;
    Glob(Templates_Room)[cls][1] = Parse(group);
    // The lookup stops at the smaller of this count and the group's length, so a count left at 0
    // would hide every template.
    Glob(Templates_Room_Count)[cls][1] = int(interiors.size());
  }
  static std::string Interior(int id, int gx, int gy) {
    return R"("id":)" + std::to_string(id) + R"(,"properties":[{"name":"House_MapGridX","value":)" + std::to_string(gx) +
           R"(},{"name":"House_MapGridY","value":)" + std::to_string(gy) + "}]";
  }
  // Gives undefined for no door and also for two or more, so a test that asserts a door here
  // asserts exactly one.
  static Value Door() {
    const std::vector<Value> doors = All(149);
    return doors.size() == 1 ? doors[0] : Value();
  }
  // The cells written in a tilemap over the room's first 96 x 96 pixels, as (x, y) -> tile.
  static std::map<std::pair<int, int>, int64_t> Cells(const char* tilemap) {
    // Cells without a tile are left out and the scan runs 14 cells each way, past the edge of an
    // 80-pixel house. Comparing whole maps therefore also catches a tile written where none
    // belongs.
    std::map<std::pair<int, int>, int64_t> out;
    for (int y = 0; y < 112; y += 8)
      for (int x = 0; x < 112; x += 8)
        if (const int64_t t = TileAt(tilemap, 256 + x, 256 + y); t > 0) out[{x, y}] = t;
    return out;
  }
};

TEST_F(Houses, AFixedHouseOfTenByTenTilesWritesExactlyItsCellsAndADoorToItsInterior) {
  // Two templates share the id 7 and the first one wins: column 3 of row 2 is room 23, where the
  // second would give 11. The unequal coordinates also show up a swap of x and y, as the grid has
  // no row 3.
  HouseLevel(3, Obj(214, 0, 0, 80, 80, Prop("House", "7")), 4, {Interior(5, 0, 0), Interior(7, 3, 2), Interior(7, 1, 1)});
  ASSERT_EQ(RunPassReporting(), "");
  EXPECT_TRUE(g_reports.empty());
  std::map<std::pair<int, int>, int64_t> highest, walls;
  highest[{0, 0}] = T(18, 89);
  for (int x = 8; x <= 64; x += 8) highest[{x, 0}] = T(19, 89);
  highest[{72, 0}] = T(20, 89);
  for (int y : {8, 16, 24}) {
    highest[{0, y}] = T(18, 90);
    for (int x = 8; x <= 64; x += 8) highest[{x, y}] = T(19, 90);
    highest[{72, y}] = T(20, 90);
  }
  // The middle part is four cells wide, from 24 to 48, and goes two rows below the outer roof
  // before its edge row at 48.
  for (int x = 24; x <= 48; x += 8) {
    highest[{x, 32}] = highest[{x, 40}] = T(19, 90);
    highest[{x, 48}] = T(19, 91);
  }
  walls[{0, 32}] = T(18, 91);
  walls[{8, 32}] = T(19, 91);
  walls[{16, 32}] = T(17, 90);
  walls[{56, 32}] = T(17, 89);
  walls[{64, 32}] = T(19, 91);
  walls[{72, 32}] = T(20, 91);
  walls[{16, 40}] = T(18, 90);
  walls[{16, 48}] = T(18, 91);
  walls[{56, 40}] = T(20, 90);
  walls[{56, 48}] = T(20, 91);
  // Four front wall pieces, each 2 by 3 tiles cut from (15, 89). With the right column and the
  // bottom row both at 72, the handler's rx - 8 is 64, rx - 24 is 48, by - 32 is 40 and by - 16 is
  // 56.
  for (auto [x0, y0] : std::vector<std::pair<int, int>>{{0, 40}, {64, 40}, {16, 56}, {48, 56}})
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 2; ++i) walls[{x0 + 8 * i, y0 + 8 * j}] = T(15 + i, 89 + j);
  walls[{32, 56}] = T(15, 86);
  walls[{40, 56}] = T(16, 86);
  walls[{32, 64}] = walls[{40, 64}] = T(17, 91);
  EXPECT_EQ(Cells("TMID_Tiles_Highest"), highest);
  EXPECT_EQ(Cells("TMID_Walls_Lower"), walls);
  const Value door = Door();
  ASSERT_FALSE(door.IsUndefined());
  EXPECT_EQ(X(door), 256 + 32);
  EXPECT_EQ(Y(door), 256 + 56);
  EXPECT_EQ(Var(door, "image_index"), 2);
  EXPECT_EQ(Var(door, "House_RoomIndex"), 23);
  // The grid cell times 256: column 3 gives 768 and row 2 gives 512.
  EXPECT_EQ(Var(door, "House_X"), 768);
  EXPECT_EQ(Var(door, "House_Y"), 512);
  // The fixed house passes true as the door's last argument, which overwrites the passage's fourth
  // entry with the door's y.
  EXPECT_EQ(Var(door, "PassageArea")[3], Var(door, "y"));
  // The door's own blocker first, then the house's five.
  EXPECT_EQ(Walls(), (std::vector<Wall>{{288, 312, 2, 2}, {256, 264, 4, 7}, {304, 264, 4, 7}, {288, 264, 2, 2},
                                        {272, 320, 2, 2}, {304, 320, 2, 2}}));
}

TEST_F(Houses, AHouseWhoseInteriorCannotBeFoundIsReportedAndHasNoDoor) {
  // In order: an id no template has, no House property, a column past the 4, a row past the 3, and
  // a template without a cell. The last two are sized houses whose template is sound but sits in
  // class 4, which is not where they look on levels 3 and 10.
  const struct {
    int level, cls;
    std::string obj;
    std::vector<std::string> interiors;
  } cases[] = {
      {3, 4, Obj(214, 0, 0, 80, 80, Prop("House", "8")), {Interior(7, 1, 1)}},
      {3, 4, Obj(214, 0, 0, 80, 80), {Interior(7, 1, 1)}},
      {3, 4, Obj(214, 0, 0, 80, 80, Prop("House", "7")), {Interior(7, 4, 0)}},
      {3, 4, Obj(214, 0, 0, 80, 80, Prop("House", "7")), {Interior(7, 0, 3)}},
      {3, 4, Obj(214, 0, 0, 80, 80, Prop("House", "7")), {R"("id":7,"properties":[])"}},
      {3, 4, Obj(94, 0, 0, 96, 80, Prop("House", "7") + "," + Prop("Walls", "0")), {Interior(7, 1, 1)}},
      {10, 4, Obj(94, 0, 0, 96, 80, Prop("House", "7") + "," + Prop("Walls", "0")), {Interior(7, 1, 1)}},
  };
  for (const auto& c : cases) {
    g_reports.clear();
    HouseLevel(c.level, c.obj, c.cls, c.interiors);
    // A missing interior is no runtime error: the pass still returns an empty string and the
    // message arrives in g_reports.
    ASSERT_EQ(RunPassReporting(), "") << c.obj;
    EXPECT_EQ(Count(149), 0) << c.obj;
    ASSERT_EQ(g_reports.size(), 1u) << c.obj;
    EXPECT_NE(g_reports[0].find("interior"), std::string::npos) << g_reports[0];
    CallScript("instance_destroy", {asset::oWall});
  }
}

TEST_F(Houses, ASizedHousesGroupFollowsTheLevelAndTheFixedHouseAlwaysSearchesTheFirst) {
  const struct {
    // Level 10 tells the two apart: the sized house finds its template in class 5, the fixed house
    // still in class 4.
    int level, cls, gid;
  } cases[] = {{6, 4, 94}, {10, 5, 94}, {10, 4, 214}, {2, 4, 214}};
  for (const auto& c : cases) {
    g_reports.clear();
    HouseLevel(c.level, Obj(c.gid, 0, 0, c.gid == 94 ? 96 : 80, 80, Prop("House", "3") + "," + Prop("Walls", "0")),
               c.cls, {Interior(3, 2, 1)});
    ASSERT_EQ(RunPassReporting(), "");
    EXPECT_TRUE(g_reports.empty()) << c.level << " " << c.gid;
    const Value door = Door();
    ASSERT_FALSE(door.IsUndefined()) << c.level << " " << c.gid;
    EXPECT_EQ(Var(door, "House_RoomIndex"), 12);
    // A door left over would make two in the next case, and Door would then answer undefined.
    CallScript("instance_destroy", {149});
    CallScript("instance_destroy", {asset::oWall});
  }
}

TEST_F(Houses, ASizedHousesFrontWallPicksItsDoorPictureFrameAndPassage) {
  const struct {
    // An empty walls string means the property is left out. A frameRow of 0 or less skips the
    // frame check.
    double w;
    std::string walls;
    bool door;
    double picture;
    int frameRow;
    bool passageToDoor;
  } cases[] = {
      {96, "0", true, 0, 76, false}, {96, "1", true, 1, 84, false}, {80, "1", true, 0, 76, false},
      {96, "2", true, 0, -1, true},  {96, "3", true, 0, 76, false}, {96, "7", false, 0, 0, false},
      {96, "", false, 0, 0, false},
  };
  for (const auto& c : cases) {
    g_reports.clear();
    const std::string props = Prop("House", "3") + (c.walls.empty() ? "" : "," + Prop("Walls", c.walls));
    HouseLevel(6, Obj(94, 0, 0, c.w, 80, props), 4, {Interior(3, 2, 1)});
    ASSERT_EQ(RunPassReporting(), "");
    EXPECT_TRUE(g_reports.empty());
    const std::string what = std::to_string(c.w) + " " + c.walls;
    const double frameX = c.w == 96 ? 32 : 24;
    const Value door = Door();
    ASSERT_EQ(door.IsUndefined(), !c.door) << what;
    if (c.door) {
      EXPECT_EQ(X(door), 256 + frameX + 8) << what;
      EXPECT_EQ(Y(door), 256 + 56) << what;
      EXPECT_EQ(Var(door, "image_index"), c.picture) << what;
      EXPECT_EQ(Var(door, "PassageArea")[3].Real(), Y(door) - (c.passageToDoor ? 0 : 2)) << what;
      if (c.frameRow > 0) { EXPECT_EQ(Lower("Decor", 256 + frameX, 256 + 40), T(14, c.frameRow)) << what; }
    }
    std::vector<Wall> walls = Walls();
    if (c.door) walls.erase(walls.begin());  // the door's own blocker
    // The left blocker ends where the door's begins: for 96 pixels it is 12 - 4 - 3 = 5 tiles,
    // then 2 for the door, then 5 on the right. For 80 pixels the same sum gives 4, 2 and 4.
    const double left = c.w / 8 - frameX / 8 - 3;
    EXPECT_EQ(walls, (std::vector<Wall>{{256, 264, left, 8}, {256 + frameX + 24, 264, c.w / 8 - left - 2, 8},
                                        {256 + frameX + 8, 264, 2, 2}}))
        << what;
    for (int32_t o : {149, int32_t(asset::oWall)}) CallScript("instance_destroy", {o});
  }
}

TEST_F(Houses, ASizedHousesRoofComesFromTheBlockItsValueNames) {
  const struct {
    std::string roof;
    // Chosen cells rather than the full roof: corners, edges and places where the pattern repeats.
    std::vector<std::tuple<int, int, int64_t>> cells;  // room-relative (x, y) in Tiles_Higher
    std::vector<std::tuple<int, int, int64_t>> decor;
  } cases[] = {
      {"0", {{0, 0, T(0, 76)}, {16, 0, T(2, 76)}, {24, 0, T(3, 76)}, {8, 8, T(1, 77)}, {24, 8, T(3, 77)}, {0, 24, T(0, 78)}, {24, 48, T(3, 81)}, {88, 0, T(6, 76)}},
       {{24, 8, T(7, 82)}, {64, 8, T(7, 82)}, {24, 16, T(7, 82)}, {64, 16, T(7, 82)}}},
      {"6", {{0, 0, T(18, 79)}, {88, 48, T(24, 84)}}, {{24, 8, T(7, 85)}}},
      {"3", {{0, 0, T(7, 84)}, {8, 0, T(8, 84)}, {16, 0, T(9, 84)}, {8, 8, T(8, 85)}, {16, 8, T(9, 85)}, {8, 16, T(8, 86)}, {0, 48, T(7, 87)}, {88, 48, T(10, 87)}, {88, 8, T(10, 85)}}, {}},
      {"4", {{0, 0, T(11, 82)}, {8, 0, T(12, 82)}, {8, 8, T(12, 83)}, {8, 48, T(12, 84)}, {88, 48, T(13, 84)}}, {}},
      {"5", {}, {}},
  };
  for (const auto& c : cases) {
    HouseLevel(6, Obj(94, 0, 0, 96, 80, Prop("House", "3") + "," + Prop("Roof", c.roof)), 4, {Interior(3, 2, 1)});
    ASSERT_EQ(RunPassReporting(), "");
    for (const auto& [x, y, tile] : c.cells) EXPECT_EQ(TileAt("TMID_Tiles_Higher", 256 + x, 256 + y), tile) << c.roof << " " << x << "," << y;
    for (const auto& [x, y, tile] : c.decor) EXPECT_EQ(Lower("Decor", 256 + x, 256 + y), tile) << c.roof << " " << x << "," << y;
    // Without listed cells the loops above check nothing, so the whole tilemap has to be empty.
    if (c.cells.empty()) { EXPECT_TRUE(Cells("TMID_Tiles_Higher").empty()); }
    // No Walls property is given, so no door is made and the blockers are all there is to clear.
    CallScript("instance_destroy", {asset::oWall});
  }
}

}  // namespace bw::game::houses_test
