// The handlers that place instances: lights by the darkness option and the room's theme, doors cut
// into their walls, mine-cart triggers, containers and placed items, arcade cabinets and jails.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/game/dungeon/handlers/placed_objects_test_world.h"

namespace bw::game::instance_handlers_test {

// Calls one handler at a time with a JSON object and looks at the instances, tiles and walls it
// leaves. Object coordinates are relative to the room, whose corner is at (256, 256), hence X and
// Y in the expected places. The jail builder and the pot draw are replaced by recorders that SetUp
// installs and empties, so those tests check the arguments passed. Where a handler draws at
// random, the test seeds the generator, makes the same draw itself and seeds it again before the
// call. The last test runs the handlers over pieces read from the room template file.
constexpr double X = 256, Y = 256;
// A tile's number is its row times 156 plus its column: T(132, 4) is 624 + 132 = 756. One cell
// right and one down in the tileset adds 157.
int64_t T(int c, int r) { return int64_t(r) * 156 + c; }

struct JailCall {
  double room, x, y, w, h, style;
};
// Grows by one entry for each jail built during a test, and is emptied only in SetUp.
std::vector<JailCall> g_jails;
// Reads six arguments without looking at the count, so a call with fewer would read past the list.
RValue& RecordJail(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  const auto a = [&](int i) { return Value(*args[i]).Real(); };
  g_jails.push_back({a(0), a(1), a(2), a(3), a(4), a(5)});
  return result;
}

// Pot contents are the item rules' business: the double answers a fixed class and records its flags.
std::vector<std::pair<bool, bool>> g_potDraws;
constexpr int kPotClass = 17;
// A flag that was not passed is recorded as false. The result must be filled in, because the
// container handler stores it as its contents.
RValue& RecordPotDraw(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  g_potDraws.push_back({argc > 0 && Value(*args[0]).Truthy(), argc > 1 && Value(*args[1]).Truthy()});
  RValue_InitReal(&result, kPotClass);
  return result;
}

class InstanceHandlers : public test::PlacedObjectsWorld {
 protected:
  void SetUp() override {
    // The jail builder has tests of its own: its arguments are recorded.
    test::TestReplacements() = {{"bws_Script_Dungeon_Draw_Jail", &RecordJail, nullptr},
                                {"bws_Script_Probs_RandomItemClass_Pot", &RecordPotDraw, nullptr}};
    g_jails.clear();
    g_potDraws.clear();
    PlacedObjectsWorld::SetUp();
  }
  void TearDown() override {
    PlacedObjectsWorld::TearDown();
    test::TestReplacements().clear();
  }
  // Places an object in room 0 and fails with the reported text if the handler raised an error.
  // The test goes on after such a failure.
  void PlaceReporting(const char* handler, const std::string& json) {
    EXPECT_EQ(PaintReporting(handler, std::vector<Value>{Value(0), Values(json)}), "");
  }
  // The darkness level is entry 3 of the nine options, and the others stay 0. The whole array is
  // replaced, so the last call decides.
  void Darkness(int level) {
    Value options = Zeros(9);
    options.Set(3, level);
    SetGlobal("ChallengeOptions", options);
  }
};

TEST_F(InstanceHandlers, WallLightsByTypeDarknessAndTheme) {
  struct Case {
    int gid;
    const char* type;
    int darkness;
    bool alwaysLit;
    int theme;
    int level;
    // a light: its place, Location and Status; else the fitting's top-left tile in the decor tiles
    bool light;
    // Used for lights only, while fitting below is used only when light is false; the unused half
    // of a row is filled with zeros.
    double x, y;
    int location;
    bool status;
    int64_t fitting;
  };
  // A light needs the type "Light" exactly: "light", "Torch", an empty type and a missing one all
  // give a fitting. Fittings move down 6 tile rows a level, so gid 226 uses row 4 on level 1 and
  // row 16 on level 3. At darkness 3 a light is out unless it has AlwaysLit, which counts as set
  // with the value 0.
  const Case cases[] = {
      {226, "Torch", 0, false, -1, 1, false, 0, 0, 0, false, T(132, 4)},
      {226, "", 0, false, -1, 3, false, 0, 0, 0, false, T(132, 16)},
      {223, "light", 0, false, -1, 3, false, 0, 0, 0, false, T(132, 19)},
      {225, nullptr, 3, false, -1, 2, false, 0, 0, 0, false, T(139, 10)},
      {224, "Light", 2, false, -1, 1, true, X + 8, Y, 3, true, 0},
      {226, "Light", 0, false, 0, 1, true, X, Y + 8, 1, true, 0},
      {223, "Light", 3, false, -1, 1, true, X, Y, 2, false, 0},
      {225, "Light", 3, true, 4, 1, true, X, Y, 4, true, 0},
  };
  UpperFloor(X - 64, Y - 64, 4, 4);  // elsewhere: the object itself lies on the lower level
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gid) + " " + (c.type ? c.type : "(none)") + " darkness " + std::to_string(c.darkness));
    // The level is made anew for each case because its number picks the fitting's tiles and its
    // room carries the theme.
    LevelWithRoom(c.level, R"("Objs":[])", R"("ForcedTheme":)" + std::to_string(c.theme));
    CallScript("instance_destroy", {kWallLight});
    Darkness(c.darkness);
    std::string o = R"({"gid":)" + std::to_string(c.gid) + R"(,"x":0,"y":0,"width":32,"height":32)";
    if (c.type) o += R"(,"type":")" + std::string(c.type) + "\"";
    if (c.alwaysLit) o += R"(,"properties":[{"name":"AlwaysLit","value":0}])";
    Place("ForcedObj_Light", o + "}");
    if (!c.light) {
      EXPECT_EQ(Count(kWallLight), 0);
      EXPECT_EQ(TileAt("TMID_Decor_Lower", X, Y), c.fitting);
      // A fitting is tiles alone, so there is no instance whose variables could be checked.
      continue;
    }
    EXPECT_EQ(TileAt("TMID_Decor_Lower", X, Y), 0);
    ASSERT_EQ(Count(kWallLight), 1);
    const Value light = Nth(kWallLight, 0);
    // The light goes on the upper layer even though the floor under the object is the lower one.
    EXPECT_EQ(LayerOf(light), "ObjsDoors_Upper");
    EXPECT_EQ(Var(light, "x").Real(), c.x);
    EXPECT_EQ(Var(light, "y").Real(), c.y);
    EXPECT_EQ(Var(light, "Location").Real(), c.location);
    EXPECT_EQ(Var(light, "Status").Truthy(), c.status);
    EXPECT_EQ(Var(light, "RoomIndex").Real(), 0);
    // Theme 0 is a real theme and gives palette 1; only -1 stands for none. In that case the
    // variable must not exist at all, which is stricter than holding a default.
    if (c.theme != -1)
      EXPECT_EQ(Var(light, "PaletteIndex").Real(), c.theme + 1);
    else
      EXPECT_FALSE(CallScript("variable_instance_exists", {light, "PaletteIndex"}).Truthy());
  }
}

TEST_F(InstanceHandlers, StandingLightsLitByTheirPropertyAndGoneWithoutLights) {
  struct Case {
    int darkness;
    const char* props;
    int created;
    bool lit;
  };
  // Lit is on at 0 and off at -1 or when missing. Darkness 3 makes no torch at all, whatever Lit
  // says, while levels 0 to 2 still make one.
  const Case cases[] = {{0, "[]", 1, false},
                        {2, R"([{"name":"Lit","value":0}])", 1, true},
                        {1, R"([{"name":"Lit","value":-1}])", 1, false},
                        {3, R"([{"name":"Lit","value":1}])", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.props);
    CallScript("instance_destroy", {asset::oTorch});
    Darkness(c.darkness);
    Place("ForcedObj_Light", std::string(R"({"gid":265,"x":16,"y":8,"width":16,"height":16,"properties":)") + c.props + "}");
    ASSERT_EQ(Count(asset::oTorch), c.created);
    // Nothing was made, so there is no first torch to read.
    if (c.created == 0) continue;
    const Value torch = Nth(asset::oTorch, 0);
    EXPECT_EQ(Var(torch, "Lit").Truthy(), c.lit);
    EXPECT_EQ(Var(torch, "x").Real(), X + 16);
    EXPECT_EQ(LayerOf(torch), "Objs_Lower");
  }
}

TEST_F(InstanceHandlers, DoorsClearTheirTilesCutTheWallAndKnowTheirSide) {
  struct Case {
    int gid;
    const char* location;
    double clearX, clearY;  // the cleared cell pair's corner
    bool upper;
  };
  // The cleared corner depends on the side: a bottom door clears from the top edge of its square,
  // a left door from 16 pixels in, and the other two from 8 pixels in both ways.
  const Case cases[] = {{4, "Top", X + 8, Y + 8, true},
                        {1, "Bottom", X + 8, Y, false},
                        {2, "Left", X + 16, Y + 8, false},
                        {3, "Right", X + 8, Y + 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    LevelWithRoom(1, R"("Objs":[])");
    CallScript("instance_destroy", {asset::oWall});
    CallScript("instance_destroy", {asset::oDoor});
    // The floor laid at the door's corner makes it an upper door. This decides the tilemap it
    // clears, its layer and its FloorLevel.
    if (c.upper) UpperFloor(X, Y, 1, 1);
    // Fills the door's 4 by 4 cells with a marker tile, so that a cleared cell reads 0 and an
    // untouched one still reads 9.
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) CallScript("tilemap_set_at_pixel", {Global(c.upper ? "TMID_Walls_Upper" : "TMID_Walls_Lower"), 9, X + 8 * i, Y + 8 * j});
    const bool horizontal = c.gid == 4 || c.gid == 1;
    // A wall 64 pixels long starting 24 before the door, along the door's wall.
    if (horizontal)
      Paint("WallObj_Create", {"Objs_Lower", X - 24, Y, 8, 1});
    else
      Paint("WallObj_Create", {"Objs_Lower", X, Y - 24, 1, 8});
    Place("ForcedObj_Door", R"({"gid":)" + std::to_string(c.gid) +
                                R"(,"x":0,"y":0,"width":32,"height":32,"properties":[{"name":"AddTrack","value":0}]})");
    const char* walls = c.upper ? "TMID_Walls_Upper" : "TMID_Walls_Lower";
    EXPECT_EQ(TileAt(walls, c.clearX, c.clearY), 0);
    // The opposite corner of the cleared 2 by 2 block. The cell at (24, 24) lies outside the block
    // for all four sides and must keep its tile.
    EXPECT_EQ(TileAt(walls, c.clearX + 8, c.clearY + 8), 0);
    EXPECT_EQ(TileAt(walls, X + 24, Y + 24), 9);
    // The wall is 8 tiles long and loses 2: 4 tiles from -24 reach 8, the gap runs to 24, and 2
    // tiles end at 40. The upper doors cut it too, although it lies on the lower layer.
    const std::vector<Wall> want =
        horizontal ? std::vector<Wall>{{X - 24, Y, 4, 1, "Objs_Lower", true}, {X + 24, Y, 2, 1, "Objs_Lower", true}}
                   : std::vector<Wall>{{X, Y - 24, 1, 4, "Objs_Lower", true}, {X, Y + 24, 1, 2, "Objs_Lower", true}};
    EXPECT_EQ(Walls(), want);
    ASSERT_EQ(Count(asset::oDoor), 1);
    const Value door = Nth(asset::oDoor, 0);
    EXPECT_EQ(LayerOf(door), c.upper ? "ObjsDoors_Upper" : "ObjsDoors_Lower");
    EXPECT_EQ(Var(door, "FloorLevel").Real(), c.upper ? 1 : 0);
    EXPECT_EQ(ToText(Var(door, "Location")), c.location);
    // AddTrack is on at the value 0; the next test shows -1 turning it off.
    EXPECT_TRUE(Var(door, "AddTracks").Truthy());
    EXPECT_TRUE(CallScript("variable_instance_exists", {door, "PassageArea"}).Truthy());
  }
}

TEST_F(InstanceHandlers, ADoorOnNoWallStillGetsItsPassage) {
  // With no wall to cut, the handler must neither fail nor create one, and the door is still given
  // its passage.
  Place("ForcedObj_Door", R"({"gid":1,"x":0,"y":0,"width":32,"height":32,"properties":[{"name":"AddTrack","value":-1}]})");
  EXPECT_EQ(Walls(), std::vector<Wall>{});
  ASSERT_EQ(Count(asset::oDoor), 1);
  EXPECT_FALSE(Var(Nth(asset::oDoor, 0), "AddTracks").Truthy());
  EXPECT_TRUE(CallScript("variable_instance_exists", {Nth(asset::oDoor, 0), "PassageArea"}).Truthy());
}

TEST_F(InstanceHandlers, MineCartActionsOnlyFromTheirName) {
  // The object's type becomes the action and Val1 becomes Value1, while the missing second value
  // reads -1. The second object has the right word as its type but not as its name, so the count
  // stays at one.
  Place("ForcedObj_MineCartAction",
        R"({"gid":34,"name":"MineCartAction","type":"Turn","x":8,"y":0,"width":8,"height":8,"properties":[{"name":"Val1","value":3}]})");
  Place("ForcedObj_MineCartAction", R"({"name":"Cart","type":"MineCartAction","x":0,"y":0,"width":8,"height":8})");
  ASSERT_EQ(Count(kMineCartAction), 1);
  const Value action = Nth(kMineCartAction, 0);
  EXPECT_EQ(ToText(Var(action, "Action")), "Turn");
  EXPECT_EQ(Var(action, "Value1").Real(), 3);
  EXPECT_EQ(Var(action, "Value2").Real(), -1);
  EXPECT_EQ(Var(action, "x").Real(), X + 8);
  EXPECT_EQ(LayerOf(action), "Objs_Lower");
}

// A fire lights its room from its first step on: it must be told which room that is.
TEST_F(InstanceHandlers, MineFiresOnlyFromTheirNameAndToldTheirRoom) {
  // Room 3 is passed directly, so that a handler ignoring its room argument and leaving 0 would be
  // noticed.
  Paint("ForcedObj_MineFire", std::vector<Value>{Value(3), Values(R"({"name":"MineFire","x":16,"y":8,"width":16,"height":16})")});
  // Has the type and a tile id but another name, so it must leave no second fire.
  Place("ForcedObj_MineFire", R"({"gid":265,"name":"Fire","type":"MineFire","x":0,"y":0,"width":16,"height":16})");
  ASSERT_EQ(Count(kMineFire), 1);
  const Value fire = Nth(kMineFire, 0);
  EXPECT_EQ(Var(fire, "RoomIndex").Real(), 3);
  EXPECT_EQ(Var(fire, "x").Real(), X + 16);
  EXPECT_EQ(Var(fire, "y").Real(), Y + 8);
  EXPECT_EQ(LayerOf(fire), "Objs_Lower");
}

TEST_F(InstanceHandlers, ContainersTakeTheirNamedItemOrPotContents) {
  // The expected classes come from the same lookup script, so the test does not depend on how
  // classes are numbered.
  const Value gemClass = CallScript("ItemClassFromObjIndex", {kGem});
  const Value cabinetClass = CallScript("ItemClassFromObjIndex", {7});
  struct Case {
    const char* props;
    bool random;  // the contents drawn as a pot's
    Value contents;
    int64_t tile;
    int look;
  };
  // A known object name gives that object's class. An unknown name or no Item falls back to a pot
  // draw, and Purple, on at the value 0, changes both the tile and the picture.
  const Case cases[] = {
      {R"([{"name":"Item","value":"oPlacedGem"}])", false, gemClass, T(7, 0), 0},
      {R"([{"name":"Item","value":"oCabinet"}])", false, cabinetClass, T(7, 0), 0},
      {R"([{"name":"Item","value":"oNothing"},{"name":"Purple","value":0}])", true, Value(), T(7, 2), 1},
      {R"([])", true, Value(), T(7, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.props);
    LevelWithRoom(1, R"("Objs":[])");
    CallScript("instance_destroy", {kContainer});
    CallScript("instance_destroy", {asset::oWall});
    g_potDraws.clear();
    PlaceReporting("ForcedObj_Container", std::string(R"({"gid":237,"x":0,"y":0,"width":16,"height":16,"properties":)") + c.props + "}");
    ASSERT_EQ(Count(kContainer), 1);
    const Value box = Nth(kContainer, 0);
    EXPECT_EQ(Var(box, "x").Real(), X + 8);
    EXPECT_EQ(Var(box, "y").Real(), Y + 15);
    EXPECT_EQ(LayerOf(box), "ObjsDoors_Lower");
    // The contents of the random rows are undefined and are not read, since the fixed pot class is
    // compared instead.
    EXPECT_EQ(Var(box, "ContentsObj").Real(), c.random ? kPotClass : c.contents.Real());
    using Draws = std::vector<std::pair<bool, bool>>;
    // A named item must not draw at all, and a random one draws exactly once, with the first flag
    // false and the second true.
    EXPECT_EQ(g_potDraws, (c.random ? Draws{{false, true}} : Draws{}));
    EXPECT_EQ(Var(box, "image_index").Real(), c.look);
    // The sample is taken one cell right and one down from the corner, hence the 157. For the
    // purple box T(7, 2) + 157 is 476, which is T(8, 3).
    EXPECT_EQ(TileAt("TMID_Water_Lower", X + 8, Y + 8), c.tile + 157);
    EXPECT_EQ(Walls(), (std::vector<Wall>{{X, Y, 2, 2, "ObjsFloor_Lower", false}}));
    EXPECT_FALSE(Var(Nth(asset::oWall, 0), "BlockItems").Truthy());
    // The container keeps the id of its own blocker, so the two can be tied together later.
    EXPECT_EQ(Var(box, "WallObj"), Var(Nth(asset::oWall, 0), "id"));
  }
}

TEST_F(InstanceHandlers, TheFixedItemLiesOnTheLowerLevel) {
  // Upper floor is laid right under the object to show that this item stays on the lower layer all
  // the same.
  UpperFloor(X, Y, 2, 2);
  Place("ForcedObj_Container", R"({"gid":260,"x":0,"y":0,"width":16,"height":16})");
  ASSERT_EQ(Count(kFood), 1);
  const Value item = Nth(kFood, 0);
  EXPECT_EQ(LayerOf(item), "Objs_Lower");
  EXPECT_EQ(Var(item, "x").Real(), X + 8);
  EXPECT_EQ(Var(item, "y").Real(), Y + 16);
  // The picture has to follow the index, so both are checked against 43.
  EXPECT_EQ(Var(item, "Index").Real(), 43);
  EXPECT_EQ(Var(item, "image_index").Real(), 43);
  EXPECT_EQ(Var(item, "ShadowOffsetY").Real(), 3);
  // The kind is checked as well as the value, because a real 2 would pass the comparison below.
  EXPECT_EQ(Var(item, "From").Kind(), KIND_INT64);
  EXPECT_EQ(Var(item, "From").Real(), 2);
}

TEST_F(InstanceHandlers, RandomItemsMoveTheirIndexPastTheRoomsInOnePass) {
  struct Case {
    int level;
    int32_t kind;                                  // on level 10 the kind is not drawn
    std::vector<std::pair<int, int>> others;       // (room, index) of the items there first, in the order met
    int expected;
  };
  // The index starts at 0 and goes up by one whenever an item of the same room with that index is
  // met, in a single walk. Meeting 0 then 1 gives 2. Meeting 1 then 0 gives 1, because the first
  // item is not looked at again. Items of room 1 do not count.
  const Case cases[] = {
      {10, kGem, {{0, 0}, {0, 1}}, 2},
      {10, kGem, {{0, 1}, {0, 0}}, 1},
      {10, kGem, {{1, 0}, {1, 1}}, 0},
      {10, kGem, {{0, 9}, {0, 0}}, 1},
      {10, kGem, {{0, 0}, {0, 1}, {0, 0}}, 2},
  };
  for (const Case& c : cases) {
    LevelWithRoom(c.level, R"("Objs":[])");
    CallScript("instance_destroy", {kGem});
    // The runtime meets the newest instance first: made in reverse, they are met in the listed order.
    for (auto it = c.others.rbegin(); it != c.others.rend(); ++it) {
      const auto [room, index] = *it;
      const Value o = Create(0, 0, "Objs_Lower", kGem);
      CallScript("variable_instance_set", {o, "RoomIndex", room});
      CallScript("variable_instance_set", {o, "Index", index});
    }
    PlaceReporting("ForcedObj_Container", R"({"gid":266,"x":0,"y":0,"width":16,"height":16})");
    // The new item is the last one created, so it comes after those the case put there.
    const Value item = Nth(kGem, Count(kGem) - 1);
    EXPECT_EQ(Var(item, "Index").Real(), c.expected);
    EXPECT_EQ(Var(item, "image_index").Real(), c.expected);
  }
  // Elsewhere one draw picks the kind, two in three the gem; a vuderedo piece's index wraps at 4:
  // met 0, 1, 2, 3 (made in reverse), a new piece of index 0 moves past each and wraps to 0.
  LevelWithRoom(2, R"("Objs":[])");
  // Counts how often the piece was drawn, so the check after the loop fails if no seed ever
  // reached the wrapping case.
  int vuderedos = 0;
  for (int seed = 1; seed <= 12; ++seed) {
    CallScript("instance_destroy", {kGem});
    CallScript("instance_destroy", {kVuderedo});
    for (int index : {3, 2, 1, 0}) {
      const Value other = Create(0, 0, "Objs_Lower", kVuderedo);
      CallScript("variable_instance_set", {other, "RoomIndex", 0});
      CallScript("variable_instance_set", {other, "Index", index});
    }
    CallScript("random_set_seed", {seed});
    // Repeats the handler's draw to learn the kind in advance. Seeding again gives the handler the
    // same sequence, which matches only as long as choosing the kind is its first draw.
    const int32_t kind = CallScript("choose", {kGem, kGem, kVuderedo}).Int();
    CallScript("random_set_seed", {seed});
    PlaceReporting("ForcedObj_Container", R"({"gid":266,"x":0,"y":0,"width":16,"height":16})");
    // Four pieces were there already, so a drawn piece makes five. The gems were cleared, so a
    // drawn gem is the only one.
    ASSERT_EQ(Count(kind), kind == kVuderedo ? 5 : 1) << seed;
    if (kind != kVuderedo) continue;
    ++vuderedos;
    EXPECT_EQ(Var(Nth(kVuderedo, 4), "Index").Real(), 0) << seed;
  }
  EXPECT_GT(vuderedos, 0);
}

TEST_F(InstanceHandlers, ArcadeCabinetsByTypeTiedToTheirRoom) {
  struct Case {
    const char* type;
    int32_t object;
    double x, y;
  };
  // Names are matched with their case: "Poker" gives object 10, but "poker" falls back to 7, as
  // does a missing type. The claw and pop machines stand at the object's corner, and the others 12
  // pixels right and 40 down from it.
  const Case cases[] = {{"ClawMachine", 50, 100, 60},     {"Poker", 10, 112, 100},     {"poker", 7, 112, 100},
                        {"PopMachine", 254, 100, 60},     {"Pitfall", 9, 112, 100},    {"Zedazid", 12, 112, 100},
                        {"Vespira", 8, 112, 100},         {"ShredderTV", 11, 112, 100}, {nullptr, 7, 112, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type ? c.type : "(none)");
    // All the kinds are cleared, so the count afterwards belongs to this case alone.
    for (int32_t o : {7, 8, 9, 10, 11, 12, 50, 254}) CallScript("instance_destroy", {o});
    // Negative coordinates are taken as they are: 256 - 156 = 100 and 256 - 196 = 60.
    std::string o = R"({"gid":182,"x":-156,"y":-196,"width":32,"height":48)";
    if (c.type) o += R"(,"type":")" + std::string(c.type) + "\"";
    Place("ForcedObj_CabinetOrJail", o + "}");
    ASSERT_EQ(Count(c.object), 1);
    const Value cabinet = Nth(c.object, 0);
    EXPECT_EQ(Var(cabinet, "x").Real(), c.x);
    EXPECT_EQ(Var(cabinet, "y").Real(), c.y);
    EXPECT_EQ(Var(cabinet, "RoomIndex").Real(), 0);
    EXPECT_EQ(LayerOf(cabinet), "Objs_Lower");
  }
}

TEST_F(InstanceHandlers, JailsPassTheirRectangleAndAStyleOfOneDraw) {
  for (int seed = 1; seed <= 30; ++seed) {
    CallScript("random_set_seed", {seed});
    // Style 1 is twice as likely as 0. Thirty seeds compare the handler's draw with this one, so
    // an extra draw before it would show.
    const double style = CallScript("choose", {0, 1, 1}).Real();
    CallScript("random_set_seed", {seed});
    Place("ForcedObj_CabinetOrJail", R"({"gid":84,"x":8,"y":16,"width":52,"height":40})");
    // One jail is recorded per seed and none is removed, so the count equals the seed. This also
    // makes sure there is a last entry to read.
    ASSERT_EQ(g_jails.size(), size_t(seed));
    const JailCall& j = g_jails.back();
    EXPECT_EQ(j.room, 0);
    EXPECT_EQ(j.x, X + 8);
    EXPECT_EQ(j.y, Y + 16);
    // The size is passed in tiles without rounding: 52 pixels over 8 is 6.5.
    EXPECT_EQ(j.w, 6.5);
    EXPECT_EQ(j.h, 5);
    EXPECT_EQ(j.style, style);
    EXPECT_NE(j.style, 2);
  }
}

}  // namespace bw::game::instance_handlers_test

namespace bw::game::instance_handlers_test {

// The pieces of the build's room template file, run through these handlers as the object pass
// dispatches them (the pass itself is tested with its own table): the first piece of each tile id
// (and each kind of mine-cart action) the shipped templates hold, outside the start rooms of
// level 0, places without a reported error and leaves tiles in its rectangle, an instance, or a
// jail; and every tile id these handlers serve is held by some shipped template.
TEST_F(InstanceHandlers, EveryKindOfPieceTheShippedTemplatesHoldPlaces) {
  // The path is relative, so the test has to be started where the data folder lies.
  std::ifstream in("data/data_r", std::ios::binary);
  ASSERT_TRUE(in) << "run from the build folder";
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const Value file = Parse(text.c_str());
  const auto length = [&](const Value& v) { return CallScript("array_length", {v}).Int(); };
  std::vector<Value> pieces;
  std::set<std::string> kinds;
  // The file is nested by class, subclass and template. Templates without an Objs list are passed
  // over.
  for (int k = 0; k < length(file); ++k)
    for (int sub = 0; sub < length(file[k]); ++sub) {
      if (k == 9 && sub == 1) continue;  // level 0 has no level band to stamp from
      for (int t = 0; t < length(file[k][sub]); ++t) {
        const Value tmpl = file[k][sub][t];
        if (!CallScript("variable_struct_exists", {tmpl, "Objs"}).Truthy()) continue;
        const Value list = CallScript("variable_struct_get", {tmpl, "Objs"});
        for (int i = 0; i < length(list); ++i) {
          const Value gid = CallScript("variable_struct_get", {list[i], "gid"});
          // Without a tile id only the mine-cart actions are pieces; the pass finds them by name.
          if (gid.IsUndefined() && ToText(CallScript("variable_struct_get", {list[i], "name"})) != "MineCartAction")
            continue;
          // The prefix keeps mine-cart actions apart from tile ids, with one kind for each action
          // type.
          const std::string kind = gid.IsUndefined()
                                       ? "action " + ToText(CallScript("variable_struct_get", {list[i], "type"}))
                                       : std::to_string(gid.Int());
          // Insertion succeeds only the first time a kind is met, so later pieces of the same kind
          // are dropped and one of each is tried.
          if (kinds.insert(kind).second) pieces.push_back(list[i]);
        }
      }
    }
  // Says which handler serves which tile id. A tile id added here must also be held by some
  // template in the file, or the comparison at the end fails. Mine-cart actions are absent because
  // they are picked without a tile id.
  const std::vector<std::pair<const char*, std::vector<int>>> handlers = {
      {"ForcedObj_RailedWalkway", {96}},
      {"ForcedObj_SizeDrivenPiece", {268, 151, 152, 208, 135, 136, 137, 138, 210, 211}},
      {"ForcedObj_HotCoalEnclosure", {273}},
      {"ForcedObj_TileStampPiece", {180, 181, 178, 179, 173, 177, 174, 175, 176, 172, 192, 186, 183, 185, 139, 143,
                                    204, 205, 197, 198, 203, 206, 202, 199, 200, 201, 153, 154, 140, 155}},
      {"ForcedObj_SceneryPiece", {213, 149, 150, 215, 162, 163, 158, 159, 160, 161, 164, 165, 166, 168, 169, 167,
                                  148, 189, 194, 188, 156, 170, 191, 195, 196, 272, 269, 270, 271, 297, 299}},
      {"ForcedObj_TwoLevelPiece", {231, 228, 229, 230, 232, 233, 235, 250, 251, 252, 253, 255, 256, 257, 258}},
      {"ForcedObj_Bridge", {300, 301}},
      {"ForcedObj_Light", {226, 223, 224, 225, 265}},
      {"ForcedObj_Door", {4, 1, 2, 3}},
      {"ForcedObj_Container", {237, 260, 266}},
      {"ForcedObj_CabinetOrJail", {182, 84}},
  };
  // Gives null for an id in none of the lists, and the loop below then skips the piece.
  const auto handlerOf = [&](int gid) -> const char* {
    for (const auto& [name, gids] : handlers)
      for (int g : gids)
        if (g == gid) return name;
    return nullptr;
  };
  const char* const tilemaps[] = {"TMID_Walls_Lower", "TMID_Decor_Lower", "TMID_Water_Lower", "TMID_Walls_Upper",
                                  "TMID_Decor_Upper", "TMID_Tiles_Higher", "TMID_Tiles_Highest"};
  // Blocker walls are not in this list, so a handler that left nothing but a blocker would not
  // pass as having placed something.
  const auto instances = [] {
    int n = 0;
    for (int32_t o : {kCoal, kBridgeArea, kLowerEnemy, kContainer, kFood, kGem, kVuderedo, kMineCartAction, 7, 8, 9, 10,
                      11, 12, 50, 254, asset::oTorch, kWallLight, asset::oDoor})
      n += Count(o);
    return n;
  };
  std::set<int> placed;
  for (const Value& piece : pieces) {
    // The piece is turned back into JSON because the helper takes text. The trace then shows the
    // exact object behind a failure.
    const std::string object = ToText(CallScript("json_stringify", {piece}));
    SCOPED_TRACE(object);
    const Value gid = CallScript("variable_struct_get", {piece, "gid"});
    const char* handler = gid.IsUndefined() ? "ForcedObj_MineCartAction" : handlerOf(gid.Int());
    if (handler == nullptr) continue;  // a piece of another handler
    // The level is not rebuilt between pieces, so instances and jails are compared with the counts
    // taken just before the call.
    const int before = instances();
    const size_t jails = g_jails.size();
    PlaceReporting(handler, object);
    bool tiles = false;
    const double x = 256 + CallScript("variable_struct_get", {piece, "x"}).Real();
    const double y = 256 + CallScript("variable_struct_get", {piece, "y"}).Real();
    const double w = CallScript("variable_struct_get", {piece, "width"}).Real();
    const double h = CallScript("variable_struct_get", {piece, "height"}).Real();
    // Steps through the piece's rectangle in cells of 8 pixels on every listed tilemap, and stops
    // looking at the first tile above 0.
    for (const char* tm : tilemaps)
      for (double cy = y; cy < y + h && !tiles; cy += 8)
        for (double cx = x; cx < x + w && !tiles; cx += 8) tiles = TileAt(tm, cx, cy) > 0;
    EXPECT_TRUE(tiles || instances() > before || g_jails.size() > jails);
    if (!gid.IsUndefined()) placed.insert(gid.Int());
  }
  std::set<int> all;
  for (const auto& [name, gids] : handlers) all.insert(gids.begin(), gids.end());
  // Ids outside the table were skipped earlier, so a difference here means that a listed id was
  // found in none of the templates read.
  EXPECT_EQ(placed, all);
}

}  // namespace bw::game::instance_handlers_test
