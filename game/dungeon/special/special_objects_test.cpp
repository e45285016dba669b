// The special-object bookkeeping and spawners: used-space conflicts by kind and section side,
// section and zone queries, the switch-block shift codes, the asset's tables, treasure rows, the
// common spawner's spot rules and pot groups, pot-group tries, platforms and enemy groups. The
// creators of other subsystems (pots, chests, crystals, warps, item draws) are recorded instead of
// run: their own tests cover them, and the record shows what was asked of them and in which order.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/fixtures/game/dungeon/painting/painting_test_world.h"
#include "runner/instance/with_iteration.h"

namespace bw::game::special_objects_test {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(UsedSpace);
BW_VAR(UsedObjs);
BW_VAR(AltarData);
BW_VAR(Switch_Add);
BW_VAR(PotGroupAmount);
BW_VAR(PotSpawnedGroup);
BW_VAR(TorchGroupIndex);
BW_VAR(Challenges);
BW_VAR(ChallengeOptions);
BW_VAR(SpawnedRollingSpikes);
BW_VAR(EnemyHasSpecialItem);
BW_VAR(EnemyData);
BW_VAR(Levels);
BW_VAR(PackPoints);
BW_VAR(SpecialItem);
BW_VAR(Item);
BW_VAR(SpikeTileID);
BW_VAR(SpecialObjTemplateType);
BW_VAR(TemplateObjsThatCanRotate);
BW_VAR(UnusedZone);
BW_VAR(StarEnemyCount);
BW_VAR(ItemHolding);
BW_VAR(FloorLevel);
BW_VAR(RoomIndex);
BW_VAR(Status);
BW_VAR(Location);
BW_VAR(SpawnedStarInst);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

// What the recorded creators were asked, in order: "Name(arg, arg, ...)".
std::vector<std::string> g_calls;
int g_itemDraws = 0;

std::string Render(int argc, RValue** args) {
  std::string out;
  for (int i = 0; i < argc; ++i) {
    const Value v(*args[i]);
    if (i > 0) out += ",";
    if (v.IsUndefined()) out += "u";
    else if (v.Kind() == KIND_BOOL) out += v.Truthy() ? "T" : "F";
    else if (v.Kind() == KIND_STRING) out += v.Text();
    else {
      char text[32];
      snprintf(text, sizeof text, "%g", v.Real());
      out += text;
    }
  }
  return out;
}
RValue& Record(const char* name, RValue& result, int argc, RValue** args) {
  g_calls.push_back(std::string(name) + "(" + Render(argc, args) + ")");
  RValue_InitReal(&result, 0);
  return result;
}
#define BW_RECORDER(Name) \
  RValue& Name##Recorder(CInstance*, CInstance*, RValue& result, int argc, RValue** args) { \
    return Record(#Name, result, argc, args);                                                \
  }
BW_RECORDER(Pot)
BW_RECORDER(Chest)
BW_RECORDER(Crystal)
BW_RECORDER(Warp)
#undef BW_RECORDER
// Item draws answer 100, 101, ... so that each pot's contents show which draw it got.
RValue& ItemDraw(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitReal(&result, 100 + g_itemDraws++);
  return result;
}
class SpecialObjects : public test::PaintingWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Chance", "__Dungeon_Draw_SpecialObjs"}; }
  std::vector<TestObject> ExtraObjects() const override {
    return {{130, "oEnemy", -1, -1, {}},          {77, "oEnemy_Chicken", kWallSprite, 130, {}},
            {78, "oEnemy_Crab", kWallSprite, 130, {}}, {76, "oEnemy_Wall", kWallSprite, 130, {}},
            {110, "oEnemy_Hover", -1, 130, {}},   {131, "oEnemyTrap", -1, -1, {}},
            {184, "oItem_Key", -1, -1, {}},       {206, "oItem_Star", -1, -1, {}},
            {147, "oHeartGuy", -1, -1, {}},       {151, "oHungryGuy", -1, -1, {}},
            {58, "oDeadGuy", -1, -1, {}},         {91, "oEnemy_Class2Barred", kWallSprite, 130, {}}};
  }
  void SetUp() override {
    test::TestReplacements() = {{"bws_Script_Pot_Create", &PotRecorder, nullptr},
                                {"bws_Script_Treasure_Create", &ChestRecorder, nullptr},
                                {"bws_Script_Crystal_Create", &CrystalRecorder, nullptr},
                                {"bws_Script_Warp_Create", &WarpRecorder, nullptr},
                                {"bws_Script_Probs_RandomItemClass_Pot", &ItemDraw, nullptr}};
    g_calls.clear();
    g_itemDraws = 0;
    PaintingWorld::SetUp();
    CallScript("layer_create", {900, "System"});
    Glob(UsedObjs) = CallScript("ds_list_create");
    Glob(Switch_Add) = false;
    Glob(PotGroupAmount) = 2;
    Glob(PotSpawnedGroup) = false;
    Glob(TorchGroupIndex) = 0;
    Glob(Challenges) = Zeros(8);
    Glob(ChallengeOptions) = Zeros(9);
    Glob(SpawnedRollingSpikes) = false;
    Glob(EnemyHasSpecialItem) = false;
    Glob(EnemyData) = Zeros(140);
    for (int wallBound : {72, 76, 103}) Enemy(wallBound, 0, {});
    CallScript("random_set_seed", {7});
  }
  void TearDown() override {
    PaintingWorld::TearDown();
    test::TestReplacements().clear();
  }

  // A room at (256, 256) whose section 0 holds the given members ("Pots":[...], ...); `room` adds
  // members of the room record.
  void RoomWith(const std::string& section, const std::string& room = "", int level = 2) {
    LevelWithRoom(level, R"("properties":[],"Sections":[{"SectionArea":[],"Zones":[],)" + section + "}]",
                  R"("UsedSpace":[])" + (room.empty() ? "" : "," + room));
  }
  static std::string Spot(int sx, int sy, int w, int h, const std::string& props = "", int rotation = 0) {
    return "{\"x\":" + std::to_string(sx) + ",\"y\":" + std::to_string(sy) + ",\"width\":" + std::to_string(w) +
           ",\"height\":" + std::to_string(h) + ",\"rotation\":" + std::to_string(rotation) + ",\"properties\":[" +
           props + "]}";
  }
  static std::string Prop(const char* name, const std::string& value) {
    return std::string("{\"name\":\"") + name + "\",\"value\":\"" + value + "\"}";
  }
  // The room's used space as "x1,y1,x2,y2,kind,section" rows.
  std::vector<std::string> Space() const {
    std::vector<std::string> out;
    const Value s = RoomMember("UsedSpace");
    for (int32_t i = 0; i < s.Raw()->arr->length; ++i) {
      const Value e = s[i];
      char row[96];
      snprintf(row, sizeof row, "%g,%g,%g,%g,%g,%d", Read(e, "x1").Real(), Read(e, "y1").Real(), Read(e, "x2").Real(),
               Read(e, "y2").Real(), Read(e, "SpaceType").Real(), Read(e, "IsInSection").Truthy());
      out.push_back(row);
    }
    return out;
  }
  static Value Read(const Value& record, const char* name) { return CallScript("variable_struct_get", {record, name}); }
  static void AddSpace(double x1, double y1, double x2, double y2, int kind, bool inSection, Value owner = Value()) {
    CallScript("AddUsedSpace", {0, x1, y1, x2, y2, kind, inSection, owner});
  }
  static bool Conflict(double x1, double y1, double x2, double y2, int kind, bool inSection) {
    return CallScript("UsedSpaceConflict", {0, x1, y1, x2, y2, kind, inSection}).Truthy();
  }
  Value Spawn(int type, bool inSection = false, int zone = -1, int contents = -1) {
    return Run("SpawnObj", {0, type, inSection, zone, contents, Value()});
  }
  // Runs a routine as the builder; a reported error fails the test with its text.
  Value Run(const char* routine, std::vector<Value> args) {
    try {
      return CallScriptAs(self_, routine, std::move(args));
    } catch (const VxBWSException& e) {
      ADD_FAILURE() << routine << ": " << testing_io::ThrownMessage(e.Value());
    }
    return Value();
  }
  static void Enemy(int object, double packPoints, std::vector<double> levels, bool special = false, bool item = false) {
    Value e = Struct();
    Value l = Zeros(13);
    for (size_t i = 0; i < levels.size(); ++i) l.Set(int32_t(i), levels[i]);
    Field(e, Levels) = l;
    Field(e, PackPoints) = packPoints;
    Field(e, SpecialItem) = special ? 1 : 0;
    Field(e, Item) = item ? 1 : 0;
    Glob(EnemyData)[object] = e;
  }
};

TEST_F(SpecialObjects, UsedSpaceBlocksByKindSectionSideAndInclusiveEdges) {
  RoomWith("");
  struct Case {
    int recorded;
    bool recordedInSection;
    double x1, x2;  // the request's columns; the entry covers 0-15, rows 0-15 on both
    int requested;
    bool inSection;
    bool blocked;
  } cases[] = {
      {0, false, 15, 30, 2, false, true},   // a shared column overlaps
      {0, false, 16, 30, 2, false, false},  // the next column does not
      {0, false, 30, 15, 0, false, true},   // a reversed pair is the same rectangle
      {1, false, 0, 15, 1, false, true},    {1, false, 0, 15, 0, false, true},
      {1, false, 0, 15, 2, false, false},   {2, false, 0, 15, 1, false, false},
      {2, false, 0, 15, 0, false, true},    {2, false, 0, 15, 2, false, false},
      {0, true, 0, 15, 0, false, false},    // the other side of the section boundary
      {0, false, 0, 15, 0, true, false},
  };
  for (const Case& c : cases) {
    RoomWith("");
    AddSpace(0, 0, 15, 15, c.recorded, c.recordedInSection);
    EXPECT_EQ(Conflict(c.x1, 0, c.x2, 15, c.requested, c.inSection), c.blocked)
        << c.recorded << " vs " << c.requested << " at " << c.x1 << "-" << c.x2;
  }
  RoomWith("");
  EXPECT_FALSE(Conflict(0, 0, 1000, 1000, 0, false));
}

TEST_F(SpecialObjects, InstanceSpaceLeavesOneEntryAtATimeAndUsedObjectsGoByIdentity) {
  RoomWith("");
  AddSpace(0, 0, 1, 1, 0, false);  // no owner: noone
  AddSpace(2, 2, 3, 3, 0, false, 7);
  AddSpace(4, 4, 5, 5, 0, false);
  AddSpace(6, 6, 7, 7, 0, false, 7);
  CallScript("UsedSpaceDelInstSpace", {0, 7});
  CallScript("UsedSpaceDelInstSpace", {0, -4});
  EXPECT_EQ(Space(), (std::vector<std::string>{"4,4,5,5,0,0", "6,6,7,7,0,0"}));
  CallScript("UsedSpaceDelInstSpace", {0, 99});
  EXPECT_EQ(Space().size(), 2u);

  const Value a = Parse(Spot(0, 0, 16, 16)), twin = Parse(Spot(0, 0, 16, 16));
  EXPECT_FALSE(CallScript("CheckUsedObj", {a}).Truthy());
  CallScript("ds_list_add", {Glob(UsedObjs).Get(), a});
  EXPECT_TRUE(CallScript("CheckUsedObj", {a}).Truthy());
  EXPECT_FALSE(CallScript("CheckUsedObj", {twin}).Truthy());
}

TEST_F(SpecialObjects, SectionAreasAndZonesAnswerForTheirRectangles) {
  LevelWithRoom(2, R"("Sections":[{"SectionArea":[{"x":32,"y":48,"width":64,"height":16}],)"
                   R"("Zones":[{"x":0,"y":0,"width":100,"height":100},{"x":100,"y":0,"width":100,"height":100}]}])",
                R"("x":512,"y":256)");
  struct Point {
    double px, py;
    bool levelCoords, inside;
  } points[] = {{32, 48, false, true},   {95, 63, false, true},  {96, 63, false, false},
                {95, 64, false, false},  {544, 304, true, true}, {32, 48, true, false}};
  for (const Point& p : points)
    EXPECT_EQ(CallScript("InSectionArea", {0, p.px, p.py, 0, p.levelCoords}).Truthy(), p.inside) << p.px << "," << p.py;

  struct Object {
    int ox, w;
    int zone, unused, answer;
  } objects[] = {{110, 20, 1, 1, 2},   // only in zone 1
                 {80, 20, 0, 1, 1},    // straddles 0 and 1: the first zone wins
                 {90, 11, 1, -1, 0},   // right edge 100 is zone 1's left column; no unused zone
                 {300, 10, -1, 0, 1}};  // no zone at all
  for (const Object& o : objects) {
    const Value obj = Parse(Spot(o.ox, 10, o.w, 10));
    EXPECT_EQ(CallScript("InZone", {0, obj}).Int(), o.ox == 90 ? 0 : o.zone) << o.ox;
    EXPECT_EQ(CallScript("InUnusedZone", {0, o.unused, obj}).Int(), o.answer) << o.ox;
  }
}

TEST_F(SpecialObjects, ShiftAndResizeCodesMoveTheRectangleAndMirrorLeftAndRight) {
  struct Case {
    int wallType, transformation;
    const char* shift;
    const char* resize;
    std::vector<double> out;
  } cases[] = {
      {0, 0, "LU", "L", {100, 50, 64, 32}},  // other wall types change nothing
      {1, 0, "LU", nullptr, {92, 42, 64, 32}},   {1, 1, "LU", nullptr, {108, 42, 64, 32}},
      {1, 0, "LR", nullptr, {100, 50, 64, 32}},  {1, 3, "LR", nullptr, {108, 50, 64, 32}},
      {1, 0, nullptr, "L", {108, 50, 56, 32}},   {1, 0, nullptr, "RD", {100, 50, 56, 24}},
      {1, 1, nullptr, "L", {100, 50, 56, 32}},   {1, 2, nullptr, "UU", {100, 58, 64, 24}},
      {1, 0, "D", "U", {100, 66, 64, 24}},  // the shift first, then the resize of the shifted values
      {1, 0, nullptr, nullptr, {100, 50, 64, 32}},
  };
  for (const Case& c : cases) {
    std::string props;
    if (c.shift) props = Prop("SBShift", c.shift);
    if (c.resize) props += (props.empty() ? "" : ",") + Prop("SBResize", c.resize);
    LevelWithRoom(2, R"("RoomTransformation":)" + std::to_string(c.transformation),
                  R"("Section_WallType":)" + std::to_string(c.wallType));
    const Value list = CallScript("ds_list_create");
    CallScript("ds_list_add", {list, 100, 50, 64, 32});
    CallScript("TransformObj", {0, Parse(Spot(0, 0, 64, 32, props)), list});
    std::vector<double> out;
    for (int i = 0; i < 4; ++i) out.push_back(CallScript("ds_list_find_value", {list, i}).Real());
    EXPECT_EQ(out, c.out) << (c.shift ? c.shift : "-") << " " << (c.resize ? c.resize : "-") << " t" << c.transformation;
    CallScript("ds_list_destroy", {list});
  }
}

TEST_F(SpecialObjects, TheAssetsTablesNameTheSpotListsAndTheSpikeTiles) {
  EXPECT_EQ(Value(Glob(SpikeTileID))[0].Real(), 20);
  EXPECT_EQ(Value(Glob(SpikeTileID))[1].Real(), 176);
  const char* const rows[9][2] = {{"Pots", nullptr},     {"Treasures", "PotTreasures"}, {"Crystals", nullptr},
                                  {"Torches", nullptr},  {"Treasures", "PotTreasures"}, {"PotTreasures", nullptr},
                                  {"Crystals", nullptr}, {"Crystals", nullptr},         {"Crystals", nullptr}};
  const Value table = Glob(SpecialObjTemplateType);
  ASSERT_EQ(CallScript("array_length", {table}).Int(), 9);
  for (int t = 0; t < 9; ++t) {
    const Value row = table[t];
    ASSERT_EQ(CallScript("array_length", {row}).Int(), rows[t][1] ? 2 : 1) << t;
    for (int k = 0; k < 2 && rows[t][k]; ++k) EXPECT_STREQ(row[k].Text(), rows[t][k]) << t;
  }
  for (const char* name : {"PotTreasures", "Vuderedos", "Altars", "Jails"})
    EXPECT_NE(CallScript("ds_list_find_index", {Glob(TemplateObjsThatCanRotate).Get(), name}).Int(), -1) << name;
}

TEST_F(SpecialObjects, TreasureRowsFillTheirPatternAndRecordTheirSpace) {
  RoomWith("");
  for (Value length : {Value(0), Value(6), Value(2.5)}) {
    const double before = CallScript("random_get_seed").Real();
    EXPECT_FALSE(CallScriptAs(self_, "SpawnTreasureRow", {0, 300, 300, false, 20, length}).Truthy());
    EXPECT_EQ(CallScript("random_get_seed").Real(), before);
  }
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(Space().empty());

  EXPECT_TRUE(CallScriptAs(self_, "SpawnTreasureRow", {0, 300, 320, true, 20, 1}).Truthy());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Chest(0,300,320,20,T,u,T,u,u)"}));
  EXPECT_EQ(Space(), (std::vector<std::string>{"284,320,331,351,0,1"}));

  // Across seeds, five-cell rows: one "*" chest of the row's contents at most, pots of the two
  // row draws, random chests of -99.
  for (int seed = 1; seed <= 12; ++seed) {
    g_calls.clear();
    g_itemDraws = 0;
    CallScript("random_set_seed", {seed});
    ASSERT_TRUE(CallScriptAs(self_, "SpawnTreasureRow", {0, 300, 320, false, 20, 5}).Truthy());
    ASSERT_EQ(g_calls.size(), 5u);
    int special = 0;
    for (size_t i = 0; i < 5; ++i) {
      const std::string x = std::to_string(300 + 16 * int(i));
      const std::string c = g_calls[i];
      const bool pot = c == "Pot(0," + x + ",320,100,F)" || c == "Pot(0," + x + ",320,101,F)";
      const bool random = c == "Chest(0," + x + ",320,-99,T,u,F,u,u)";
      special += c == "Chest(0," + x + ",320,20,T,u,F,u,u)";
      EXPECT_TRUE(pot || random || c.rfind("Chest(0," + x + ",320,20,", 0) == 0) << c;
    }
    EXPECT_EQ(special, 1) << seed;
  }
}

TEST_F(SpecialObjects, SpotsMustBeOnTheAskedSideInTheZoneUnusedAndClearOfDoors) {
  // Two crystal spots; the first is inside the section area.
  LevelWithRoom(2,
                R"("properties":[],"Sections":[{"SectionArea":[{"x":0,"y":0,"width":64,"height":256}],)"
                R"("Zones":[{"x":0,"y":0,"width":128,"height":256},{"x":128,"y":0,"width":128,"height":256}],)"
                R"("Crystals":[)" + Spot(32, 64, 16, 16) + "," + Spot(160, 64, 16, 16) + "]}]",
                R"("UsedSpace":[],"Section_ID":0,"UnusedZone":1)");
  // Without a section every spot counts as outside it, whatever is asked.
  ASSERT_TRUE(Spawn(2, true, 1).Truthy());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Crystal(0,416,320)"}));  // zone 1 only
  EXPECT_EQ(RoomMember("UnusedZone").Real(), -1);
  EXPECT_EQ(Space(), (std::vector<std::string>{"400,304,447,351,0,0"}));
  // The used spot is never used again, by any kind.
  g_calls.clear();
  ASSERT_TRUE(Spawn(8).Truthy());
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(Var(Value(Glob(SpawnedStarInst)), "From").Real(), 23);
  EXPECT_FALSE(Spawn(6).Truthy());

  struct Case {
    bool inSection;
    const char* expected;
  } sides[] = {{true, "Crystal(0,288,320)"}, {false, "Crystal(0,416,320)"}};
  for (const Case& c : sides) {
    LevelWithRoom(2,
                  R"("properties":[],"Sections":[{},{"SectionArea":[{"x":0,"y":0,"width":64,"height":256}],"Zones":[],)"
                  R"("Crystals":[)" + Spot(32, 64, 16, 16) + "," + Spot(160, 64, 16, 16) + "]}]",
                  R"("UsedSpace":[],"Section_ID":1)");
    CallScript("ds_list_clear", {Glob(UsedObjs).Get()});
    g_calls.clear();
    ASSERT_TRUE(Spawn(2, c.inSection).Truthy());
    EXPECT_EQ(g_calls, (std::vector<std::string>{c.expected}));
    EXPECT_EQ(Space().back().back(), c.inSection ? '1' : '0');
  }

  // A door in any of the four 16-pixel strips rejects a spot.
  for (auto [dx, dy] : {std::pair{270.0, 320.0}, {300.0, 320.0}, {288.0, 300.0}, {288.0, 340.0}}) {
    RoomWith(R"("Crystals":[)" + Spot(32, 64, 16, 16) + "]");
    CallScript("ds_list_clear", {Glob(UsedObjs).Get()});
    CInstance* door = PaintingWorld::Spawn(asset::oDoor, float(dx), float(dy), layers_[2]);
    EXPECT_FALSE(Spawn(2).Truthy()) << dx << "," << dy;
    CallScript("instance_destroy", {door->id});
  }
}

TEST_F(SpecialObjects, ChestsBecomeRowsThatShrinkToFitOrLargeChestsOnlyForTheSpecialItem) {
  // A 64-pixel "PotTreasures" spot holds a centred row of 1-4; space taken at x 390-392 leaves
  // room for two at most, so a longer row shrinks one chest at a time to two.
  const std::string rowSpot = R"("PotTreasures":[)" + Spot(64, 64, 64, 16) + "]";
  bool shrank = false;
  for (int seed = 1; seed <= 10; ++seed) {
    std::vector<std::string> free, blocked;
    for (bool block : {false, true}) {
      RoomWith(rowSpot);
      CallScript("ds_list_clear", {Glob(UsedObjs).Get()});
      if (block) AddSpace(390, 320, 392, 330, 0, false);
      CallScript("random_set_seed", {seed});
      ASSERT_TRUE(Spawn(1, false, -1, 20).Truthy());
      (block ? blocked : free) = Space();
    }
    // The spot's reservation is the newest entry: it tells the row's length.
    const std::map<std::string, int> lengths = {{"328,320,375,351,0,0", 1}, {"320,320,383,351,0,0", 2},
                                                {"312,320,391,351,0,0", 3}, {"304,320,399,351,0,0", 4}};
    ASSERT_TRUE(lengths.count(free.back())) << free.back();
    ASSERT_TRUE(lengths.count(blocked.back())) << blocked.back();
    const int wanted = lengths.at(free.back()), got = lengths.at(blocked.back());
    EXPECT_EQ(got, std::min(wanted, 2)) << seed;
    shrank = shrank || got < wanted;
    // A row of two or more records its own cells as well (two cells high).
    EXPECT_EQ(free.size(), wanted > 1 ? 2u : 1u);
  }
  EXPECT_TRUE(shrank);

  // A rotated "PotTreasures" spot is never used.
  RoomWith(R"("PotTreasures":[)" + Spot(64, 64, 64, 16, "", 90) + "]");
  CallScript("ds_list_clear", {Glob(UsedObjs).Get()});
  EXPECT_FALSE(Spawn(1, false, -1, 20).Truthy());

  // "Treasures": a wall beside or below the chest refuses a plain chest.
  RoomWith(R"("Treasures":[)" + Spot(64, 64, 16, 16) + "]");
  CallScript("ds_list_clear", {Glob(UsedObjs).Get()});
  CInstance* wall = PaintingWorld::Spawn(asset::oWall, 320 + 16 + 8, 336, layers_[0]);
  EXPECT_FALSE(Spawn(1, false, -1, -99).Truthy());
  CallScript("instance_destroy", {wall->id});
  g_calls.clear();
  ASSERT_TRUE(Spawn(1, false, -1, -99).Truthy());
  EXPECT_EQ(g_calls, (std::vector<std::string>{"Chest(0,320,320,-99,T,u,F,u,u)"}));
  EXPECT_EQ(Space(), (std::vector<std::string>{"304,320,351,351,0,0"}));

  // With the special item a large chest comes with the 45% chance: across seeds both occur, and
  // a large chest is object 184 at (x + 8, y + 16) with 16 pixels reserved on every side.
  int large = 0, plain = 0;
  for (int seed = 1; seed <= 20; ++seed) {
    RoomWith(R"("Treasures":[)" + Spot(64, 64, 16, 16) + "]");
    CallScript("ds_list_clear", {Glob(UsedObjs).Get()});
    g_calls.clear();
    CallScript("random_set_seed", {seed});
    ASSERT_TRUE(Spawn(1, false, -1, 20).Truthy());
    if (g_calls.empty()) {
      ++large;
      EXPECT_EQ(Space(), (std::vector<std::string>{"304,304,351,351,0,0"}));
      EXPECT_EQ(Count(184), large);
    } else {
      ++plain;
    }
  }
  EXPECT_GT(large, 0);
  EXPECT_GT(plain, 0);
}

TEST_F(SpecialObjects, PotGroupsLayOutByTheirDirectionAndContents) {
  struct Case {
    const char* dir;
    int w, h;
    std::vector<std::string> pots;
  } cases[] = {
      {nullptr, 48, 32, {"Pot(0,320,320,20,F)"}},  // no direction: one pot at the top-left
      {"Full", 48, 32,
       {"Pot(0,320,320,20,F)", "Pot(0,336,320,X,F)", "Pot(0,352,320,X,F)", "Pot(0,320,336,X,F)",
        "Pot(0,336,336,X,F)", "Pot(0,352,336,X,F)"}},
  };
  for (const Case& c : cases) {
    RoomWith(R"("Pots":[)" + Spot(64, 64, c.w, c.h, c.dir ? Prop("SpawnDir", c.dir) : "") + "]");
    CallScript("ds_list_clear", {Glob(UsedObjs).Get()});
    Glob(PotSpawnedGroup) = false;
    g_calls.clear();
    g_itemDraws = 0;
    ASSERT_TRUE(Spawn(0, false, -1, 20).Truthy());
    ASSERT_EQ(g_calls.size(), c.pots.size()) << (c.dir ? c.dir : "-");
    for (size_t i = 0; i < c.pots.size(); ++i) {
      std::string want = c.pots[i];
      const size_t at = want.find('X');
      if (at != std::string::npos) {
        // The later pots hold the group's common draw (100) or their own (101 on).
        const std::string got = g_calls[i];
        EXPECT_EQ(got.substr(0, at), want.substr(0, at));
        EXPECT_GE(std::stoi(got.substr(at)), 100) << got;
      } else {
        EXPECT_EQ(g_calls[i], want);
      }
    }
  }
  // Once a group stands, a "Full" spot is used up without a pot and the search goes on.
  RoomWith(R"("Pots":[)" + Spot(64, 64, 48, 32, Prop("SpawnDir", "Full")) + "]");
  CallScript("ds_list_clear", {Glob(UsedObjs).Get()});
  Glob(PotSpawnedGroup) = true;
  g_calls.clear();
  EXPECT_FALSE(Spawn(0, false, -1, -99).Truthy());
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(CallScript("ds_list_size", {Glob(UsedObjs).Get()}).Int(), 1);

  // "L" and "U" start in the bottom-right cell; across seeds some group grows past one pot.
  bool grew = false;
  for (int seed = 1; seed <= 30 && !grew; ++seed) {
    RoomWith(R"("Pots":[)" + Spot(64, 64, 64, 16, Prop("SpawnDir", "L")) + "]");
    CallScript("ds_list_clear", {Glob(UsedObjs).Get()});
    Glob(PotSpawnedGroup) = false;
    Glob(PotGroupAmount) = 4;
    g_calls.clear();
    CallScript("random_set_seed", {seed});
    ASSERT_TRUE(Spawn(0, false, -1, -1).Truthy());
    EXPECT_EQ(g_calls[0], "Pot(0,368,320,-1,F)");
    if (g_calls.size() > 1) {
      grew = true;
      EXPECT_EQ(g_calls[1].substr(0, 14), "Pot(0,352,320,");
    }
  }
  EXPECT_TRUE(grew);
}

TEST_F(SpecialObjects, PotTriesFollowTheModeAndLeaveNothingWithoutSpots) {
  RoomWith(R"("Treasures":[])");
  Glob(PotGroupAmount) = 9;
  Glob(PotSpawnedGroup) = true;
  EXPECT_FALSE(CallScriptAs(self_, "SpawnPots", {0, false, 20}).Truthy());
  EXPECT_EQ(Value(Glob(PotGroupAmount)).Real(), 9);
  EXPECT_TRUE(Value(Glob(PotSpawnedGroup)).Truthy());

  RoomWith(R"("Pots":[)" + Spot(64, 64, 16, 16) + "," + Spot(128, 64, 16, 16) + "," + Spot(64, 128, 16, 16) + "]");
  EXPECT_FALSE(CallScriptAs(self_, "SpawnPots", {0, false, 5}).Truthy());
  EXPECT_TRUE(g_calls.empty());

  // Mode 20: the first group's first pot holds the special item, every later group draws.
  for (int seed = 1; seed <= 6; ++seed) {
    RoomWith(R"("Pots":[)" + Spot(64, 64, 16, 16) + "," + Spot(128, 64, 16, 16) + "," + Spot(64, 128, 16, 16) + "]");
    CallScript("ds_list_clear", {Glob(UsedObjs).Get()});
    g_calls.clear();
    CallScript("random_set_seed", {seed});
    ASSERT_TRUE(CallScriptAs(self_, "SpawnPots", {0, false, 20}).Truthy());
    ASSERT_GE(g_calls.size(), 1u);
    EXPECT_NE(g_calls[0].find(",20,F)"), std::string::npos) << g_calls[0];
    for (size_t i = 1; i < g_calls.size(); ++i) EXPECT_EQ(g_calls[i].find(",20,"), std::string::npos) << g_calls[i];
  }
}

TEST_F(SpecialObjects, PlatformsKeepClearOfDoorsAndRecordTheirMargins) {
  // No candidates: false without a draw.
  RoomWith(R"("Altars":[])");
  const double seed = CallScript("random_get_seed").Real();
  EXPECT_FALSE(CallScript("PlatformVerify", {0, false, -1}).Truthy());
  EXPECT_EQ(CallScript("random_get_seed").Real(), seed);

  // The only candidate is rotated.
  RoomWith(R"("Altars":[)" + Spot(0, 64, 200, 16, "", 90) + "]");
  EXPECT_FALSE(CallScript("PlatformVerify", {0, false, -1}).Truthy());

  // 80 pixels wide with a "Left" door at x 80 of the room: the left edge moves to 128 and the
  // remaining 52 pixels are too few.
  RoomWith(R"("Altars":[)" + Spot(100, 64, 80, 16) + "]");
  CInstance* door = PaintingWorld::Spawn(asset::oDoor, 256 + 80, 256 + 64, layers_[2]);
  CallScript("variable_instance_set", {door->id, "Location", "Left"});
  EXPECT_FALSE(CallScript("PlatformVerify", {0, false, -1}).Truthy());
  EXPECT_TRUE(Space().empty());
  CallScript("instance_destroy", {door->id});

  // 200 pixels without doors: 192 usable, an even tile count of 8-24 capped at the maximum,
  // centred; the space reaches 16 beyond each side and below.
  for (int maxTiles : {14, 20, 100}) {
    RoomWith(R"("Altars":[)" + Spot(0, 64, 200, 16) + "]");
    ASSERT_TRUE(CallScript("PlatformVerify", {0, false, -1, maxTiles}).Truthy());
    const Value a = Glob(AltarData);
    const double w = Read(a, "w").Real(), px = Read(a, "x").Real();
    EXPECT_LE(w, std::min(maxTiles, 24) * 8);
    EXPECT_GE(w, 64);
    EXPECT_EQ(int(w) % 16, 0);
    EXPECT_EQ(px, 256 + (192 - w) / 2);
    EXPECT_EQ(Read(a, "y").Real(), 320);
    EXPECT_EQ(Read(a, "h").Real(), 16);
    char row[64];
    snprintf(row, sizeof row, "%g,320,%g,351,0,0", px - 16, px + w - 1 + 16);
    EXPECT_EQ(Space(), (std::vector<std::string>{row}));
    // The platform's space then refuses the same candidate.
    EXPECT_FALSE(CallScript("PlatformVerify", {0, false, -1, maxTiles}).Truthy());
  }

  // A "Top" door near the left edge cuts the left part up to door x + 31: the platform sits
  // flush with the right edge. The loop ends although the door stays in the next query.
  RoomWith(R"("Altars":[)" + Spot(0, 64, 200, 16) + "]");
  door = PaintingWorld::Spawn(asset::oDoor, 256 + 8, 256 + 48, layers_[2]);
  CallScript("variable_instance_set", {door->id, "Location", "Top"});
  ASSERT_TRUE(CallScript("PlatformVerify", {0, false, -1}).Truthy());
  const Value a = Glob(AltarData);
  EXPECT_FALSE(Read(a, "StickL").Truthy());
  EXPECT_TRUE(Read(a, "StickR").Truthy());
  EXPECT_EQ(Read(a, "x").Real() + Read(a, "w").Real() - 1, 256 + 199);

  // A door box wider than its cut is found again after the cut and would cut at the same place
  // for ever: the search ends there and keeps the narrowed candidate.
  RoomWith(R"("Altars":[)" + Spot(0, 64, 200, 16) + "]");
  CallScript("variable_instance_set", {door->id, "image_xscale", 2});
  ASSERT_TRUE(CallScript("PlatformVerify", {0, false, -1}).Truthy());
  EXPECT_EQ(Read(Value(Glob(AltarData)), "x").Real() + Read(Value(Glob(AltarData)), "w").Real() - 1, 256 + 199);
}

TEST_F(SpecialObjects, EnemyGroupsSpendTheirBudgetOnTheLevelsKinds) {
  // No rectangles: false, no draw.
  RoomWith(R"("Enemies":[])");
  ASSERT_EQ(PaintReporting("SpawnEnemies", {0}), "");
  const double seed = CallScript("random_get_seed").Real();
  EXPECT_FALSE(Run("SpawnEnemies", {0}).Truthy());
  EXPECT_EQ(CallScript("random_get_seed").Real(), seed);

  // Chickens cost 1, crabs 2; only chickens appear on level 2.
  Enemy(77, 1, {0, 0, 3});
  Enemy(78, 2, {0, 0, 0, 2});
  Enemy(76, 0, {0, 0, 0});
  const std::string rects = R"("Enemies":[{"x":32,"y":32,"width":190,"height":190}])";
  for (int s = 1; s <= 5; ++s) {
    RoomWith(rects, R"("SpecialObject":0,"StarEnemyCount":0)");
    CallScript("random_set_seed", {s});
    ASSERT_TRUE(Run("SpawnEnemies", {0}).Truthy());
    const int chickens = Count(77);
    // Budget on level 2 for one cell: 4 to 10 points, so 4 to 10 chickens when they all fit.
    EXPECT_GE(chickens, 1);
    EXPECT_LE(chickens, 10);
    EXPECT_EQ(Count(78), 0);
    EXPECT_EQ(RoomMember("StarEnemyCount").Int(), chickens);
    EXPECT_EQ(int(Space().size()), chickens);
    std::vector<Value> made;
    for (int i = 0; i < chickens; ++i) made.push_back(Nth(77, i));
    for (const Value& e : made) {
      EXPECT_EQ(Var(e, "RoomIndex").Real(), 0);
      EXPECT_EQ(Var(e, "ItemHolding").Real(), -1);
      EXPECT_EQ(Var(e, "FloorLevel").Real(), 0);
      CallScript("instance_destroy", {e});
    }
  }

  // The same seed places the same enemies.
  std::vector<double> first, second;
  for (std::vector<double>* out : {&first, &second}) {
    RoomWith(rects, R"("SpecialObject":0,"StarEnemyCount":0)");
    CallScript("random_set_seed", {11});
    Run("SpawnEnemies", {0});
    for (int i = 0; i < Count(77); ++i) {
      out->push_back(Var(Nth(77, i), "x").Real());
      out->push_back(Var(Nth(77, i), "y").Real());
    }
    while (Count(77) > 0) CallScript("instance_destroy", {Nth(77, 0)});
  }
  EXPECT_EQ(first, second);
  EXPECT_FALSE(first.empty());

  // Without a special item a kept enemy carrying nothing sets the room's flag all the same.
  EXPECT_TRUE(Value(Glob(EnemyHasSpecialItem)).Truthy());
  // The special item goes to one carrier only, and marks the room's flag.
  Glob(EnemyHasSpecialItem) = false;
  Enemy(77, 1, {0, 0, 3}, true);
  RoomWith(rects, R"("SpecialObject":1,"StarEnemyCount":0)");
  ASSERT_TRUE(Run("SpawnEnemies", {0, 20}).Truthy());
  int carriers = 0;
  for (int i = 0; i < Count(77); ++i) carriers += Var(Nth(77, i), "ItemHolding").Real() == 20;
  EXPECT_EQ(carriers, 1);
  EXPECT_TRUE(Value(Glob(EnemyHasSpecialItem)).Truthy());
  while (Count(77) > 0) CallScript("instance_destroy", {Nth(77, 0)});

  // A level without eligible kinds: false, nothing made.
  RoomWith(rects, R"("SpecialObject":0,"StarEnemyCount":0)", 9);
  EXPECT_FALSE(Run("SpawnEnemies", {0}).Truthy());
}

TEST_F(SpecialObjects, TrapRoomsCloseTheirDoorsOnlyWhenATrapFitEnemyStands) {
  Enemy(77, 1, {0, 0, 3});
  Enemy(110, 0, {0, 0, 0});
  const std::string rects = R"("Enemies":[{"x":32,"y":32,"width":190,"height":190}])";
  struct Case {
    const char* doors;
    bool closed;
  } cases[] = {{R"([{"Status":0},{"Status":0}])", true},
               {R"([{"Status":0},{"Status":2}])", false}};  // a door not in its ordinary state: no trap
  for (const Case& c : cases) {
    RoomWith(rects, std::string(R"("SpecialObject":10,"StarEnemyCount":0,"Doors":)") + c.doors);
    ASSERT_EQ(PaintReporting("SpawnEnemies", {0}), "");
    while (Count(77) > 0) CallScript("instance_destroy", {Nth(77, 0)});
    while (Count(131) > 0) CallScript("instance_destroy", {Nth(131, 0)});
    RoomWith(rects, std::string(R"("SpecialObject":10,"StarEnemyCount":0,"Doors":)") + c.doors);
    ASSERT_TRUE(Run("SpawnEnemies", {0}).Truthy());
    EXPECT_EQ(Count(131), c.closed ? 1 : 0);
    const Value doors = RoomMember("Doors");
    EXPECT_EQ(Read(doors[0], "Status").Real(), c.closed ? 1 : 0);
    while (Count(77) > 0) CallScript("instance_destroy", {Nth(77, 0)});
    while (Count(131) > 0) CallScript("instance_destroy", {Nth(131, 0)});
  }

  // A hovering kind of no cost stands at the top middle of the room without a space test and
  // records nothing; its turns end although it spends no budget.
  Enemy(77, 1, {0, 0, 0});
  Enemy(110, 0, {0, 0, 5});
  RoomWith(rects, R"("SpecialObject":0,"StarEnemyCount":0)");
  ASSERT_TRUE(Run("SpawnEnemies", {0}).Truthy());
  ASSERT_GT(Count(110), 0);
  EXPECT_EQ(Var(Nth(110, 0), "x").Real(), 256 + 128);
  EXPECT_EQ(Var(Nth(110, 0), "y").Real(), 256 + 64);
  EXPECT_EQ(Var(Nth(110, 0), "FloorLevel").Real(), 2);
  EXPECT_TRUE(Space().empty());
}

TEST_F(SpecialObjects, TheRoomsClassAndTheRollingSpikesLimitTheKinds) {
  const std::string rects = R"("Enemies":[{"x":32,"y":32,"width":190,"height":190}])";
  struct Case {
    int kind, templateClass;
    bool placed;
  } cases[] = {{91, 0, true}, {91, 2, false}, {77, 2, true}};
  for (const Case& c : cases) {
    Glob(EnemyData) = Zeros(140);
    for (int wallBound : {72, 76, 103}) Enemy(wallBound, 0, {});
    Enemy(c.kind, 1, {0, 0, 2});
    RoomWith(rects, R"("SpecialObject":0,"StarEnemyCount":0,"TemplateClass":)" + std::to_string(c.templateClass));
    EXPECT_EQ(Run("SpawnEnemies", {0}).Truthy(), c.placed) << c.kind << " in class " << c.templateClass;
    while (Count(c.kind) > 0) CallScript("instance_destroy", {Nth(c.kind, 0)});
  }

  // A wall enemy comes first now and then, never in a room with rolling spikes.
  Glob(EnemyData) = Zeros(140);
  for (int wallBound : {72, 103}) Enemy(wallBound, 0, {});
  Enemy(76, 0, {0, 0, 5});
  Enemy(77, 1, {0, 0, 2});
  for (bool spikes : {false, true}) {
    int walls = 0;
    for (int seed = 1; seed <= 24; ++seed) {
      Glob(SpawnedRollingSpikes) = spikes;
      RoomWith(rects, R"("SpecialObject":0,"StarEnemyCount":0)");
      CallScript("random_set_seed", {seed});
      Run("SpawnEnemies", {0});
      walls += Count(76);
      while (Count(130) > 0) CallScript("instance_destroy", {Nth(130, 0)});
    }
    if (spikes) EXPECT_EQ(walls, 0);
    else EXPECT_GT(walls, 0);
  }
}

}  // namespace bw::game::special_objects_test
