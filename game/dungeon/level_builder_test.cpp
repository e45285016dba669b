// The level builder in process: the level kind queries, the level picks and the user's plan order,
// the records' rooms, doors and classes, the plan file's checks and its transformed variants, the
// template object transformation, the room template pick's fixed lookups and door fit, the
// release of a level and the room lookup.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/game/core/controller_test_world.h"
#include "runner/instance/with_iteration.h"
#include "runner/instance/room_instance_lists.h"

namespace bw::game::level_builder_test {

// Calls the level scripts directly and compares the records they return or leave in the globals.
// Most tests write their own small input, such as a JSON plan, a user's plan order or a hand-made
// level, into the globals the scripts read, so the input must be set before the call. LevelBuilder
// loads the scripts and holds the helpers for that input. GeneratedPlans builds on it and works on
// the real plan file instead.
BW_VAR(SaveLevel);
BW_VAR(Level);
BW_VAR(Templates_Dungeon);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(DungeonSeq);
BW_VAR(DungeonSeqIndex);
BW_VAR(Music_LevelSongIndex);
BW_VAR(Rooms);
BW_VAR(RoomCount);
BW_VAR(Doors);
BW_VAR(Template);
BW_VAR(Map_RoomIndex);
BW_VAR(TemplateObjsThatCanRotate);
BW_VAR(MaxBonusTreasures);
BW_VAR(MaxNoEnemyRooms);
BW_VAR(PotStyle);
BW_VAR(MaxRollingSpikes);
BW_VAR(RoomIndex_Entrance);
BW_VAR(RoomIndex_BossAdjacent);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(ConnectedRoomIndex);
BW_VAR(UpperDoors);
BW_VAR(LowerDoors);
BW_VAR(SizeIndex);
BW_VAR(MapW);
BW_VAR_AS(LevelField, "Level");  // a door record's floor level
BW_VAR(Index);
BW_VAR(ItemHolding);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR_AS(widthVar, "width");
BW_VAR_AS(heightVar, "height");
// References to the same two variable names, not new ones, so a write through xVar lands in the
// built-in x.
inline VariableName& xVar = x;
inline VariableName& yVar = y;
BW_FUNCTION(Dungeon_CreateStruct_Level);
BW_FUNCTION(Dungeon_CreateStruct_Room);

// `new` of the record makers, as the level build makes them.
BW_TEST_SCRIPT(NewLevel) { Return(New(Dungeon_CreateStruct_Level, Arg(0))); }
// The maker is given only the room's index, so Glob(Level) must hold the level before this is
// called.
BW_TEST_SCRIPT(NewRoom) { Return(New(Dungeon_CreateStruct_Room, Arg(0))); }

class LevelBuilder : public test::ControllerWorld {
 protected:
  void SetUp() override {
    ControllerWorld::SetUp();
    // The user layer too: the level pick saves the user's order of plans.
    ASSERT_TRUE(Load({"__Dungeon", "__Rods", "__Users"}, nullptr,
                     {"Data_CreateStruct_DoorCoordinate", "__snap_deep_copy", "Dungeon_CreateStruct_Level",
                      "Dungeon_CreateStruct_Room", "Dungeon_CreateStruct_Door"}));
    // Sets how far apart two numbers may be and still compare equal. The level 13.0000001 in the
    // tests below relies on it: it is 0.0000001 from 13, within the 0.000001 allowed.
    CallScript("math_set_epsilon", {0.000001});
    CallScript("Data_InitGlobals");
    // Starts each test from the ordinary state, since this flag changes the class, boss and start
    // direction answers.
    Glob(SaveLevel) = false;
    // One entry for each of the levels 0 to 13.
    Glob(Music_LevelSongIndex) = CallScript("array_create", {14, 0});
  }
  void TearDown() override {
    // Some tests leave the flag set, so it is put back while the world still exists.
    Glob(SaveLevel) = false;
    ControllerWorld::TearDown();
  }
  static Value Parse(const std::string& json) { return CallScript("json_parse", {json.c_str()}); }
  // Turns a value without text into "". A missing string and an empty one therefore look the same
  // to the tests.
  static std::string Text(const Value& v) { return v.Text() != nullptr ? v.Text() : ""; }
  // A user whose order of class c is `seq` with the next index `next`.
  static void UserOrder(int c, std::initializer_list<Value> seq, int next) {
    Value user = Struct();
    // One order for each of the classes 0 to 5. Class 6, the fixed plans, has none.
    Value orders = Array({Array({}), Array({}), Array({}), Array({}), Array({}), Array({})});
    orders.Set(c, Array(seq));
    Field(user, DungeonSeq) = orders;
    Field(user, DungeonSeqIndex) = Array({0, 0, 0, 0, 0, 0});
    // Works on the array held by the user: the temporary Value refers to the same array, so the
    // change stays.
    Value(Field(user, DungeonSeqIndex)).Set(c, next);
    // A table with a single user, chosen by index 0.
    Glob(Users) = Array({user});
    Glob(UserIndex) = 0;
  }
  static std::vector<int> Ints(const Value& a) {
    std::vector<int> out;
    const int n = CallScript("array_length", {a}).Int();
    for (int i = 0; i < n; ++i) out.push_back(a[i].Int());
    return out;
  }
  // The floor plan table with one plan in class 3 (levels 4 and 5), the same under every
  // transformation.
  static void LoadPlan(const std::string& rooms) {
    const Value plan = CallScript("json_parse", {(R"({"Rooms":[)" + rooms + "]}").c_str()});
    Value byTransformation = Array({});
    // The transformation is picked at random when a level is made. With the same plan in all eight
    // places the result does not depend on that pick.
    for (int k = 0; k < 8; ++k) byTransformation.Set(k, Array({plan}));
    Value table = Array({});
    // All seven classes share the one list, which is harmless because the plan is meant to be the
    // same wherever it is looked up.
    for (int c = 0; c < 7; ++c) table.Set(c, byTransformation);
    Glob(Templates_Dungeon) = table;
  }
};

// The save level answer depends on the number alone: 4 and 12 are save levels with the flag off,
// and 3 is not one even with it on. The flag does change the others: level 3 is then no longer a
// boss level and its start direction goes from 1 to 2. Numbers outside the range, -1 and 14, get
// direction 2 and neither kind.
TEST_F(LevelBuilder, KindQueriesByLevelAndSaveLevel) {
  const struct {
    double level;
    bool save, saveLevel, boss;
    double startDir;
  } cases[] = {
      {0, false, false, false, 1}, {1, false, false, false, 1}, {2, false, false, false, 2},
      {3, false, false, true, 1},  {4, false, true, false, 2},  {12, false, true, false, 2},
      {13, false, false, true, 1}, {14, false, false, false, 2}, {-1, false, false, false, 2},
      {3, true, false, false, 2},  {4, true, true, false, 2},   {13.0000001, false, false, true, 1},
  };
  for (const auto& c : cases) {
    Glob(SaveLevel) = c.save;
    const Value save = CallScript("Dungeon_IsSaveLevel", {c.level}), boss = CallScript("Dungeon_IsBossLevel", {c.level});
    // The kind is checked separately, because Truthy would also accept a number in place of a
    // bool.
    EXPECT_EQ(save.Kind(), KIND_BOOL);
    EXPECT_EQ(boss.Kind(), KIND_BOOL);
    EXPECT_EQ(save.Truthy(), c.saveLevel) << c.level << " save " << c.save;
    EXPECT_EQ(boss.Truthy(), c.boss) << c.level << " save " << c.save;
    EXPECT_EQ(CallScript("Dungeon_StartDir", {c.level}).Real(), c.startDir) << c.level << " save " << c.save;
  }
}

TEST_F(LevelBuilder, ClassAndTransformationByLevel) {
  // Levels outside 0 to 13, and a fraction such as 2.5, have no class and must give undefined
  // rather than a neighbour's class.
  const struct {
    double level;
    int cls;  // -1: undefined
  } classes[] = {{0, 6}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 3}, {6, 6}, {7, 4}, {8, 4}, {9, 4},
                 {10, 6}, {11, 4}, {12, 5}, {13, 6}, {14, -1}, {-1, -1}, {2.5, -1}};
  for (const auto& c : classes) {
    const Value cls = CallScript("Dungeon_PickClass", {c.level});
    if (c.cls < 0)
      EXPECT_TRUE(cls.IsUndefined()) << c.level;
    else
      EXPECT_EQ(cls.Int(), c.cls) << c.level;
  }
  // These are the levels of class 6, whose plans are never turned.
  for (double fixed : {0.0, 6.0, 10.0, 13.0}) EXPECT_EQ(CallScript("Dungeon_PickTemplateTransformation", {fixed}).Int(), 0);
  // Start direction 1 never mirrors top to bottom alone; start direction 2 never keeps the top.
  std::set<int> up, down;
  // The sets must contain every allowed value, not merely no forbidden one. With six equally
  // likely values, the chance that 200 draws miss one is about 1 in 10^15.
  for (int i = 0; i < 200; ++i) {
    up.insert(CallScript("Dungeon_PickTemplateTransformation", {1}).Int());
    down.insert(CallScript("Dungeon_PickTemplateTransformation", {2}).Int());
  }
  EXPECT_EQ(up, (std::set<int>{0, 1, 4, 5, 6, 7}));
  EXPECT_EQ(down, (std::set<int>{2, 3, 4, 5, 6, 7}));
  // With the flag on, level 9 moves from class 4 to class 6, is not turned and takes plan 4 of the
  // fixed ones.
  Glob(SaveLevel) = true;
  EXPECT_EQ(CallScript("Dungeon_PickClass", {9}).Int(), 6);
  EXPECT_EQ(CallScript("Dungeon_PickTemplateTransformation", {9}).Int(), 0);
  EXPECT_EQ(CallScript("Dungeon_PickTemplateIndex", {9, 6, 0}).Int(), 4);
}

// In the first case three plans are left, so 3 and 4 drop out of the order. The entry before the
// index goes as well, so the index falls from 2 to 1, plan 1 is picked and the index ends at 2. In
// the second case plans 3 and 4 are new and enter at index 1, ahead of 0 and 1, so plan 3 is
// picked next.
TEST_F(LevelBuilder, ThePlanOrderDropsAndAddsPlansAndAdvances) {
  const struct {
    std::initializer_list<Value> seq;
    int next, count;
    std::vector<int> after;
    int picked, nextAfter;
  } cases[] = {
      {{3, 0, 4, 1, 2}, 2, 3, {0, 1, 2}, 1, 2},   // surplus entries go, the index follows
      {{2, 0, 1}, 1, 5, {2, 3, 4, 0, 1}, 3, 2},   // new plans are used next
      {{0, 1, 2}, 0, 3, {0, 1, 2}, 0, 1},
  };
  for (const auto& c : cases) {
    // Empty structs will do as plans, because the pick looks at how many there are and not at what
    // they hold.
    Value plans = Array({});
    for (int i = 0; i < c.count; ++i) plans.Set(i, Struct());
    Glob(Templates_Dungeon) = Array({Array({plans})});
    UserOrder(0, c.seq, c.next);
    // The arguments are the level, the class and the transformation; level 1 belongs to class 0.
    EXPECT_EQ(CallScript("Dungeon_PickTemplateIndex", {1, 0, 0}).Int(), c.picked);
    const Value user = Value(Glob(Users))[0];
    EXPECT_EQ(Ints(Value(Field(user, DungeonSeq))[0]), c.after);
    EXPECT_EQ(Value(Field(user, DungeonSeqIndex))[0].Int(), c.nextAfter);
  }
  // Fixed floors take their own plan and leave the order alone.
  for (auto [level, index] : {std::pair{0, 0}, {13, 1}, {6, 2}, {10, 3}})
    EXPECT_EQ(CallScript("Dungeon_PickTemplateIndex", {level, 6, 0}).Int(), index);
}

// Writes one plan room as JSON. Pixel members follow from the grid at 256 to a cell: Room(4, 2, 2,
// 2, ...) gets x 1024, y 512 and a width and height of 512. `doors` is a list already joined with
// commas, and may be empty.
std::string Room(int gx, int gy, int gw, int gh, const std::string& doors, int special = 0, int section = 0) {
  return R"({"GridX":)" + std::to_string(gx) + R"(,"GridY":)" + std::to_string(gy) + R"(,"GridW":)" +
         std::to_string(gw) + R"(,"GridH":)" + std::to_string(gh) + R"(,"x":)" + std::to_string(gx * 256) +
         R"(,"y":)" + std::to_string(gy * 256) + R"(,"width":)" + std::to_string(gw * 256) + R"(,"height":)" +
         std::to_string(gh * 256) + R"(,"Doors":[)" + doors + R"(],"Section_ID":)" + std::to_string(section) +
         R"(,"Section_WallType":0,"SpecialObj":)" + std::to_string(special) +
         R"(,"SpecialObjSection":0,"Warp_DestRoomIndex":-1,"WarpDest_WarpRoomIndex":-1})";
}
// Writes one door as JSON. The coordinates are relative to the room and have to agree with the
// position, as the plan check demands; `to` is the index of the room behind the door, or -1 for
// none.
std::string Door(int position, const char* side, int x, int y, int status, int to) {
  return R"({"Position":)" + std::to_string(position) + R"(,"Location":")" + side + R"(","x":)" + std::to_string(x) +
         R"(,"y":)" + std::to_string(y) + R"(,"Status":)" + std::to_string(status) + R"(,"ConnectedRoomIndex":)" +
         std::to_string(to) + "}";
}

TEST_F(LevelBuilder, RoomsTakeTheirDoorsClassesAndTheLevelsEntranceAndBossNeighbour) {
  // Room 0: a boss room made before its neighbour loses its way; room 1 the entrance (upper doors
  // only); room 2 the boss neighbour (lower doors only, two status-4 doors: the later room wins);
  // room 3 both levels and 2 x 2; room 4 a section room; room 5 a treasure room.
  LoadPlan(Room(3, 0, 1, 1, Door(6, "Bottom", 112, 216, 0, 2), 6) + "," +
           Room(3, 3, 1, 1, Door(6, "Bottom", 112, 216, 3, -1) + "," + Door(12, "Top", 112, 16, 0, 2)) + "," +
           Room(3, 2, 1, 1, Door(18, "Bottom", 112, 192, 0, 1) + "," + Door(24, "Top", 112, 40, 4, 0)) + "," +
           Room(4, 2, 2, 2, Door(9, "Left", 16, 240, 0, 2) + "," + Door(21, "Left", 40, 240, 4, 2)) + "," +
           Room(6, 6, 1, 1, Door(3, "Right", 216, 112, 0, 3), 0, 25) + "," +
           Room(0, 0, 1, 1, Door(3, "Right", 216, 112, 0, 3), 8));
  // Level 4 belongs to class 3, so that is the order which needs an entry: its only plan, 0.
  UserOrder(3, {0}, 0);
  Glob(Level) = CallScript("NewLevel", {4});
  const Value level = Glob(Level);
  EXPECT_EQ(Field(level, RoomCount).Int(), 6);
  EXPECT_EQ(Field(level, MaxBonusTreasures).Real(), 1);
  EXPECT_EQ(Field(level, MaxNoEnemyRooms).Real(), 2);
  EXPECT_EQ(Field(level, PotStyle).Real(), 1);
  // Drawn at random, so the range is checked and not one value.
  const double spikes = Value(Field(level, MaxRollingSpikes)).Real();
  EXPECT_TRUE(spikes >= 1 && spikes <= 3) << spikes;
  // Records are made in plan order and stored one by one. The order shows in the results: which
  // neighbour is kept and whether the boss room keeps its way out both depend on it.
  for (int r = 0; r < 6; ++r) Value(Field(level, Rooms)).Set(r, CallScript("NewRoom", {r}));
  EXPECT_EQ(Field(level, RoomIndex_Entrance).Int(), 1);
  EXPECT_EQ(Field(level, RoomIndex_BossAdjacent).Int(), 3) << "the later status-4 door wins";
  // Special object 6 gives class 9 and special object 8 gives class 3, while section 25 gives
  // class 7. The plain rooms follow their doors: upper only is 0, lower only is 1, both is 2. The
  // 2 x 2 room has subclass 3, equal to its size index.
  const struct {
    int room, cls, sub;
  } classes[] = {{0, 9, 0}, {1, 0, 0}, {2, 1, 0}, {3, 2, 3}, {4, 7, 0}, {5, 3, 0}};
  for (const auto& c : classes) {
    const Value room = Value(Field(level, Rooms))[c.room];
    EXPECT_EQ(Field(room, TemplateClass).Int(), c.cls) << c.room;
    EXPECT_EQ(Field(room, TemplateSubClass).Int(), c.sub) << c.room;
  }
  // The boss room came before its neighbour: it keeps no way out.
  const Value bossDoor = Value(Field(Value(Field(level, Rooms))[0], Doors))[0];
  EXPECT_EQ(Field(bossDoor, ConnectedRoomIndex).Int(), -1);
  // Door floor levels from the door places; upper and lower flags from them.
  const Value room3 = Value(Field(level, Rooms))[3];
  // Both doors are on the left side and differ in how far in they lie: x = 16 is the upper level,
  // 1, and x = 40 the lower, 0.
  EXPECT_EQ(Field(Value(Field(room3, Doors))[0], LevelField).Real(), 1);
  EXPECT_EQ(Field(Value(Field(room3, Doors))[1], LevelField).Real(), 0);
  EXPECT_TRUE(Field(room3, UpperDoors).Truthy());
  EXPECT_TRUE(Field(room3, LowerDoors).Truthy());
  EXPECT_EQ(Field(room3, SizeIndex).Int(), 3);
  // The room is 512 pixels wide, which at 8 pixels to a tile makes 64.
  EXPECT_EQ(Field(room3, MapW).Real(), 64);
}

TEST_F(LevelBuilder, TemplateObjectsMoveTurnAndKeepTheirSource) {
  // Names the layers whose objects also get a new rotation. Stairs is in the list and Water is
  // not, so the cases cover both.
  Glob(TemplateObjsThatCanRotate) = CallScript("ds_list_create");
  CallScript("ds_list_add", {Value(Glob(TemplateObjsThatCanRotate)), "Stairs"});
  // DoorsTo is empty on purpose, to show that a list without doors stays empty, and SB is in lower
  // case, which comes back in capitals.
  const Value source = Parse(R"([{"x":16,"y":32,"width":32,"height":64,"rotation":0,"gid":-1,
      "properties":[{"name":"DoorsFrom","value":"12,13"},{"name":"DoorsTo","value":""},
                    {"name":"SpawnDir","value":"L"},{"name":"SB","value":"llu"}]}])");
  // In a room of 256 x 512, transformation 1 mirrors left to right: x becomes 256 - 16 - 32 = 208
  // and y stays. Transformation 4 swaps the axes, so the size becomes 64 x 32, x becomes 512 - 32
  // - 64 = 416 and y takes the old 16. Transformation 6 does the same but also flips y, to 256 -
  // 16 - 32 = 208.
  const struct {
    int t;
    const char* layer;
    double x, y, w, h;
    const char* doorsFrom;
    const char* spawn;
    const char* sb;
    double rotation;  // NAN: left as it was
  } cases[] = {
      {4, "Stairs", 416, 16, 64, 32, "3,16", "U", "UUR", 90},
      {1, "Stairs", 208, 32, 32, 64, "12,23", "R", "RRU", 0},
      {6, "Water", 416, 208, 64, 32, "3,14", "D", "DDR", NAN},
      {0, "Water", 16, 32, 32, 64, "12,13", "L", "LLU", NAN},
  };
  for (const auto& c : cases) {
    // The one source is used for all cases, so a call that changed it would spoil the cases after
    // it.
    const Value out = CallScript("TransformObjArray", {source, c.t, c.layer, 256, 512});
    const Value o = out[0];
    EXPECT_EQ(CallScript("variable_struct_get", {o, "x"}).Real(), c.x) << c.t;
    EXPECT_EQ(CallScript("variable_struct_get", {o, "y"}).Real(), c.y) << c.t;
    EXPECT_EQ(CallScript("variable_struct_get", {o, "width"}).Real(), c.w) << c.t;
    EXPECT_EQ(CallScript("variable_struct_get", {o, "height"}).Real(), c.h) << c.t;
    const Value props = CallScript("variable_struct_get", {o, "properties"});
    EXPECT_EQ(Text(CallScript("GetPropertyValue", {props, "DoorsFrom"})), c.doorsFrom) << c.t;
    EXPECT_EQ(Text(CallScript("GetPropertyValue", {props, "DoorsTo"})), "") << c.t;
    EXPECT_EQ(Text(CallScript("GetPropertyValue", {props, "SpawnDir"})), c.spawn) << c.t;
    EXPECT_EQ(Text(CallScript("GetPropertyValue", {props, "SB"})), c.sb) << c.t;
    // NAN marks the Water cases, whose rotation must still be the source's 0. It has to be found
    // with isnan, since NAN equals nothing, itself included.
    if (!std::isnan(c.rotation))
      EXPECT_EQ(CallScript("variable_struct_get", {o, "rotation"}).Real(), c.rotation) << c.t;
    else
      EXPECT_EQ(CallScript("variable_struct_get", {o, "rotation"}).Real(), 0) << c.t;
    EXPECT_EQ(CallScript("variable_struct_get", {o, "gid"}).Real(), -1) << c.t;
  }
  // The source is untouched, and an empty layer comes back as itself.
  const Value first = source[0];
  EXPECT_EQ(CallScript("variable_struct_get", {first, "x"}).Real(), 16);
  EXPECT_EQ(Text(CallScript("GetPropertyValue", {CallScript("variable_struct_get", {first, "properties"}), "SB"})),
            "llu");
  const Value empty = Array({});
  EXPECT_TRUE(CallScript("TransformObjArray", {empty, 3, "Water", 256, 256}) == empty);
}

TEST_F(LevelBuilder, ThePlanFileChecksNameFilePlanAndMember) {
  const std::string good = Room(0, 0, 1, 1, Door(12, "Top", 112, 16, 0, -1));
  // Builds a complete file around the given rooms: classes 0 to 5 with one plan each and class 6
  // with five. The same rooms stand everywhere, so a fault is first met in class 0, plan 0.
  auto file = [&](const std::string& rooms) {
    const std::string plan = R"({"Rooms":[)" + rooms + "]}";
    std::string doc = "[";
    for (int c = 0; c < 6; ++c) doc += "[" + plan + "],";
    doc += "[" + plan + "," + plan + "," + plan + "," + plan + "," + plan + "]]";
    return doc;
  };
  // Each faulty file breaks one rule. A room two cells wide at column 7 would end at column 9 of a
  // grid of 8. Position 25 is past the last door place, and x = 100 does not belong to position
  // 12. A room with special object 5 must have a first door that leads somewhere, and the room
  // behind it must have the facing door.
  const struct {
    std::string doc;
    const char* fault;  // the start of the report; "" when the file is sound
  } cases[] = {
      {file(good), ""},
      {"{}", "data_d: the file is not an array"},
      {"[[],[],[],[],[],[]]", "data_d: 6 classes"},
      {"[[]," + file(good).substr(1), "data_d class 0: no plan"},
      {file(Room(7, 0, 2, 1, "")), "data_d class 0 plan 0 room 0: member GridX puts the room outside"},
      {file(Room(0, 0, 3, 1, "")), "data_d class 0 plan 0 room 0: member GridW must be 1 or 2"},
      {file(Room(0, 0, 1, 1, Door(25, "Top", 112, 16, 0, -1))), "data_d class 0 plan 0 room 0 door 0: member Position"},
      {file(Room(0, 0, 1, 1, Door(12, "Top", 100, 16, 0, -1))), "data_d class 0 plan 0 room 0 door 0: members x, y"},
      {file(Room(0, 0, 1, 1, Door(12, "Up", 112, 16, 0, -1))), "data_d class 0 plan 0 room 0 door 0: member Location"},
      {file(Room(0, 0, 1, 1, Door(12, "Top", 112, 16, 0, 4))), "data_d class 0 plan 0 room 0 door 0: member ConnectedRoomIndex"},
      {file(Room(0, 0, 1, 1, Door(12, "Top", 112, 16, 0, -1), 5)), "data_d class 0 plan 0 room 0 door 0: member ConnectedRoomIndex leads nowhere"},
      {file(R"({"GridX":0})"), "data_d class 0 plan 0 room 0: member GridY missing"},
      // A section the templates' Split_MainSectionIDs cannot name, and the last one they can.
      {file(Room(0, 0, 1, 1, "", 0, 31)), "data_d class 0 plan 0 room 0: member Section_ID not a section id 0-30"},
      {file(Room(0, 0, 1, 1, "", 0, 30)), ""},
      {file(R"({"GridX":0,"GridY":0,"GridW":1,"GridH":1,"x":0,"y":0,"width":256,"height":256,"Doors":[],)"
            R"("Section_ID":2.5,"Section_WallType":0,"SpecialObj":0,"SpecialObjSection":0,"Warp_DestRoomIndex":-1,)"
            R"("WarpDest_WarpRoomIndex":-1})"),
       "data_d class 0 plan 0 room 0: member Section_ID not a section id 0-30"},
      // A room that may turn secret and the room its first door leads to, with and without the
      // facing door.
      {file(Room(0, 0, 1, 1, Door(3, "Right", 216, 112, 0, 1), 5) + "," +
            Room(1, 0, 1, 1, Door(9, "Left", 16, 112, 0, 0))), ""},
      {file(Room(0, 0, 1, 1, Door(3, "Right", 216, 112, 0, 1), 5) + "," +
            Room(1, 0, 1, 1, Door(10, "Left", 16, 56, 0, 0))),
       "data_d class 0 plan 0 room 0 door 0: member Position has no facing door"},
  };
  for (const auto& c : cases) {
    // The checker answers with the fault as text, or with something that has no text or is empty
    // when the file is sound.
    const std::string fault = Text(CallScript("Dungeon_CheckTemplates", {Parse(c.doc)}));
    if (*c.fault == '\0')
      EXPECT_EQ(fault, "") << c.doc;
    else
      EXPECT_EQ(fault.rfind(c.fault, 0), 0u) << fault;
  }
}

// The build's own plan file, read by the loader from beside the game as at start-up.
class GeneratedPlans : public LevelBuilder {
 protected:
  void SetUp() override {
    LevelBuilder::SetUp();
    const char* build = std::getenv("BW_BUILD_DIR");
    // The working directory belongs to the whole process, so it is remembered before the change
    // and given back in TearDown.
    previous_ = std::filesystem::current_path();
    if (build != nullptr) std::filesystem::current_path(build);
    // The loader looks for the file relative to the working directory. Stopping here gives a clear
    // message instead of a failure deep inside a test.
    ASSERT_TRUE(std::filesystem::exists("data/data_d")) << "run from the build folder or set BW_BUILD_DIR";
  }
  void TearDown() override {
    // Put back first, so the rest of the clean-up and the tests that follow run where they
    // started.
    std::filesystem::current_path(previous_);
    LevelBuilder::TearDown();
  }
  std::filesystem::path previous_;
};

TEST_F(GeneratedPlans, EveryPlanIsLaidOutUnderEveryTransformation) {
  CallScript("Dungeon_LoadTemplates");
  // The table is indexed by class, then transformation, then plan.
  const Value table = Glob(Templates_Dungeon);
  ASSERT_EQ(table.Kind(), KIND_ARRAY);
  EXPECT_EQ(CallScript("array_length", {table}).Int(), 7);
  EXPECT_EQ(CallScript("array_length", {table[6]}).Int(), 1) << "the fixed plans are never turned";
  EXPECT_EQ(CallScript("array_length", {table[6][0]}).Int(), 5);
  for (int c = 0; c < 6; ++c) {
    // The number of plans in the unturned list, which the seven other lists must match.
    const int n = CallScript("array_length", {table[c][0]}).Int();
    ASSERT_GT(n, 0) << c;
    for (int t = 1; t < 8; ++t) {
      ASSERT_EQ(CallScript("array_length", {table[c][t]}).Int(), n) << c << " " << t;
      // Each variant is a plan of its own: it passes the checks, with its rooms moved.
      const Value doc = Array({table[c][t], table[c][t], table[c][t], table[c][t], table[c][t], table[c][t],
                               table[6][0]});
      // The checker accepts only a whole file, so the variant under test fills classes 0 to 5 and
      // the fixed plans complete it.
      EXPECT_EQ(Text(CallScript("Dungeon_CheckTemplates", {doc})), "") << c << " " << t;
    }
  }
  // Under transformation 3 (a half turn) a room at (gx, gy) of w x h moves to (8 - gx - w, 8 - gy - h).
  const Value plain = CallScript("variable_struct_get", {table[0][0][0], "Rooms"})[0];
  // Class 0, transformation 3, first plan. Its first room is the turned form of the first room in
  // `plain`, because the rooms keep their order.
  const Value turned = CallScript("variable_struct_get", {table[0][3][0], "Rooms"})[0];
  auto get = [](const Value& s, const char* m) { return CallScript("variable_struct_get", {s, m}).Int(); };
  // A room one cell wide at column 3 moves to 8 - 3 - 1 = 4; one two cells wide at column 3 stays
  // at 8 - 3 - 2 = 3.
  EXPECT_EQ(get(turned, "GridX"), 8 - get(plain, "GridX") - get(plain, "GridW"));
  EXPECT_EQ(get(turned, "GridY"), 8 - get(plain, "GridY") - get(plain, "GridH"));
  EXPECT_EQ(get(turned, "x"), get(turned, "GridX") * 256);
}

TEST_F(LevelBuilder, ReleasingALevelDropsDoorsAndTemplatesInPlaceAndLeavesZero) {
  Value door = Struct();
  // The test keeps its own hold on this array, which lets it see after the release that the
  // entries were cleared in the array itself and not in a copy.
  Value doors = Array({door, door});
  Value room = Struct();
  Field(room, Doors) = doors;
  Field(room, Template) = Struct();
  Value level = Struct();
  Field(level, RoomCount) = 1;
  Field(level, Rooms) = Array({room});
  Glob(Level) = level;
  CallScript("Dungeon_DestroyLevel");
  // The global becomes the number 0, not undefined, and the second release below has to cope with
  // that value.
  EXPECT_EQ(Value(Glob(Level)).Kind(), KIND_REAL);
  EXPECT_EQ(Value(Glob(Level)).Real(), 0);
  EXPECT_EQ(CallScript("array_length", {doors}).Int(), 2) << "the same array keeps its length";
  EXPECT_TRUE(doors[0].IsUndefined());
  EXPECT_TRUE(Value(Field(room, Template)).IsUndefined());
  CallScript("Dungeon_DestroyLevel");  // again, with no level
  EXPECT_EQ(Value(Glob(Level)).Real(), 0);
}

TEST_F(LevelBuilder, RoomLookupClampsToTheGrid) {
  Value grid = Array({});
  for (int row = 0; row < 8; ++row) {
    Value cells = Array({});
    // Row and column can be read off the value: 70 is row 7, column 0.
    for (int col = 0; col < 8; ++col) cells.Set(col, row * 10 + col);
    grid.Set(row, cells);
  }
  Value level = Struct();
  Field(level, Map_RoomIndex) = grid;
  Glob(Level) = level;
  // Positions are in pixels, 256 to a cell. In the first case x = -10 is raised to column 0 and y
  // = 5000, which would be row 19, is lowered to row 7, giving 70. At (255.9, 256) the column is
  // still 0 while the row is already 1, giving 10.
  const struct {
    double x, y;
    int cell;
  } cases[] = {{-10, 5000, 70}, {255.9, 256, 10}, {2047, 2047, 77}, {0, 0, 0}, {3000, -1, 7}};
  for (const auto& c : cases)
    EXPECT_EQ(CallScript("Dungeon_GetRoomIndex", {c.x, c.y}).Int(), c.cell) << c.x << "," << c.y;
}

TEST_F(LevelBuilder, OnlyTheRoomAskedForSleepsAndWakesAndTheCallerIsSpared) {
  for (auto [index, name] : {std::pair{42, "oFlame"}, {68, "oSpark"}, {123, "oKeep1"}, {130, "oEnemy"},
                             {241, "oTransient"}, {260, "oShot"}, {288, "oKeep2"}, {291, "oKeep3"},
                             {337, "oWall"}, {218, "oTavin"}})
    AddObject(index, name);
  Value level = Struct();
  Value left = Struct(), right = Struct();
  // Two rooms side by side that meet at x = 256, where the instance on the edge is placed.
  for (auto [room, x0] : {std::pair{&left, 0}, {&right, 256}}) {
    VariableRef::OfTarget(*room, xVar) = x0;
    VariableRef::OfTarget(*room, yVar) = 0;
    Field(*room, widthVar) = 256;
    Field(*room, heightVar) = 256;
  }
  Field(level, Rooms) = Array({left, right});
  Field(level, Index) = 1;
  Glob(Level) = level;
  // The hero stands inside the left room, so being the caller is the only reason for it to stay
  // awake when that room is put to sleep.
  CInstance* hero = Spawn(218, 100, 120);
  // -4 is GameMaker's `noone`: the hero carries nothing.
  Var(hero, ItemHolding) = -4;
  CInstance* inLeft = Spawn(337, 100, 100);
  CInstance* inRight = Spawn(337, 300, 100);
  CInstance* onEdge = Spawn(337, 256, 50);  // on the line between the rooms
  CallScriptAs(hero, "Dungeon_RoomDeActivate", {0});
  // Activation changes are collected and take effect when applied, so without this call the checks
  // below would still see the old state.
  Room_ApplyActivationChanges(room_.get());
  EXPECT_FALSE(Instance_CountsForWith(inLeft));
  EXPECT_TRUE(Instance_CountsForWith(hero)) << "the caller is spared";
  EXPECT_TRUE(Instance_CountsForWith(inRight));
  EXPECT_TRUE(Instance_CountsForWith(onEdge));
  CallScriptAs(hero, "Dungeon_RoomActivate", {0});
  Room_ApplyActivationChanges(room_.get());
  EXPECT_TRUE(Instance_CountsForWith(inLeft));
  // Now the other room, to show that the index chooses the region and that the left room's wall is
  // not touched.
  CallScriptAs(hero, "Dungeon_RoomDeActivate", {1});
  Room_ApplyActivationChanges(room_.get());
  EXPECT_TRUE(Instance_CountsForWith(inLeft));
  EXPECT_FALSE(Instance_CountsForWith(inRight));
  EXPECT_TRUE(Instance_CountsForWith(onEdge)) << "a quarter pixel short of either room's region";
}

}  // namespace bw::game::level_builder_test
