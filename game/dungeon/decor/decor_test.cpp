// Wall decoration from its vocabulary up: segment statuses and widths, single decorations and
// wall lights under their room's quota, filled walls, the room pass's entry test and marking,
// monuments, jails, switch crystals and curtains.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"
#include "runner/instance/with_iteration.h"

namespace bw::game::decor_test {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Lighting);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(Template);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(WallsUpper);
BW_VAR(WallData);
BW_VAR(Section_ID);
BW_VAR(Sections);
BW_VAR(SectionArea);
BW_VAR(UsedSpace);
BW_VAR(WetBandits);
BW_VAR(CatacombGrave);
BW_VAR(JailMonumentItem_DeadFemale);
BW_VAR(JailMonumentItem_DeadMale);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(Switch);
BW_VAR(HiddenObjInst);
BW_VAR(Switch_Add);
BW_VAR(LargeMapItems);
BW_VAR(UnusedPrisoners);
BW_VAR(Gore);
BW_VAR(ChallengeOptions);
BW_VAR(RoomLightsOn);
BW_VAR(RoomLightsOn_Max);
BW_VAR(ReplacedMuralWithLight);
BW_VAR(gid);
BW_VAR(properties);
BW_VAR(TileW);
BW_VAR(TileH);
BW_VAR(WallSegments);
BW_VAR(Doors);
BW_VAR(Status);
BW_VAR(Location);
BW_VAR(DoorInst);
BW_VAR(Revealed);
BW_VAR(RoomIndex);
BW_VAR(WallInst);
BW_VAR(LightID);
BW_VAR(RedColor);
BW_VAR(BlueColor);
BW_VAR(FloorLevel);
BW_VAR(BlockTavin);
BW_VAR(IsHiddenObj);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
// Carries the same runtime name as Index above, under a second C++ name, so that reads of a
// prisoner's number stand apart from the level's.
BW_VAR_AS(PrisonerIndex, "Index");
BW_VAR(name);
BW_VAR(value);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(image_index);

// What the fake routines of other subsystems saw, for the tests that need them.
std::vector<std::vector<double>> g_usedSpace;
// Both recorders outlive a test because they are namespace globals; SetUp clears them so that one
// test never sees another's calls.
std::vector<double> g_waterRooms;

// Keeps at most the first seven arguments of a call and leaves the result as the caller handed it
// in.
RValue& UsedSpaceForTests(CInstance*, CInstance*, RValue& result, int argc, RValue** args) {
  std::vector<double> call;
  for (int i = 0; i < argc && i < 7; ++i) call.push_back(Value(*args[i]).Real());
  g_usedSpace.push_back(call);
  return result;
}
// Answers false for whatever point is asked, which agrees with the empty SectionArea that NewLevel
// gives its section.
RValue& NotInSectionForTests(CInstance*, CInstance*, RValue& result, int, RValue**) {
  RValue_InitBool(&result, false);
  return result;
}
RValue& WaterForTests(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  g_waterRooms.push_back(Value(*args[0]).Real());
  return result;
}
// Template properties: the value of the named entry, -1 when there is none.
RValue& PropertyForTests(CInstance*, CInstance*, RValue& result, int, RValue** args) {
  // The default goes in first, so a list that is not an array and a list without the name both end
  // as -1.
  RValue_InitReal(&result, -1);
  const Value list(*args[0]);
  if (list.Kind() != KIND_ARRAY) return result;
  // The loop does not stop at a match: with two entries of the same name, the later one's value
  // overwrites the earlier one's.
  for (int32_t i = 0; i < list.Raw()->arr->length; ++i) {
    const Value entry = list[i];
    if (VariableRef::OfTarget(entry, name).Get() == Value(*args[1])) {
      const Value v = VariableRef::OfTarget(entry, value).Get();
      RValue_Assign(&result, v.Raw());
    }
  }
  return result;
}

class Decor : public test::DungeonRoomWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__Decor", "__Chance"}; }
  void SetUp() override {
    ProvideIfMissing("AddUsedSpace", &UsedSpaceForTests);
    ProvideIfMissing("InSectionArea", &NotInSectionForTests);
    // The jail's second water painting is recorded, not painted: the painter has tests of its own.
    test::TestReplacements() = {{"bws_Script_Dungeon_Draw_Water", &WaterForTests, nullptr}};
    ProvideIfMissing("GetPropertyValue", &PropertyForTests);
    g_usedSpace.clear();
    g_waterRooms.clear();
    DungeonRoomWorld::SetUp();
    builder_ = Spawn(asset::oTavin, 0, 0, layers_[6]);
    // Nine zeros mean no challenge is chosen; the light test later raises entry 3 by itself.
    Value options = Zeros(9);
    Glob(ChallengeOptions) = options;
    Glob(Gore) = true;
    Glob(LargeMapItems) = CallScript("ds_list_create");
    NewLevel(3);
    // Coins and chances (a fountain's mirroring, a light's roll) draw from the process-wide
    // generator: start every test from one known sequence, not from what earlier tests left.
    CallScript("random_set_seed", {1});
  }
  void TearDown() override {
    DungeonRoomWorld::TearDown();
    // The replacement table is shared by the whole process, so it is emptied here to keep the
    // recorded water painter out of other suites.
    test::TestReplacements().clear();
  }
  // Builds a complete record and assigns it to the global last. The marks for the grave, the dead
  // prisoners and the switch colour therefore start afresh, while counters such as RoomLightsOn
  // and instances already spawned carry over.
  void NewLevel(int index, int lighting = 0) {
    Value level = Struct();
    Field(level, Index) = index;
    Field(level, CatacombGrave) = false;
    Field(level, JailMonumentItem_DeadFemale) = false;
    Field(level, JailMonumentItem_DeadMale) = false;
    Field(level, SwitchBlock_ActiveColor) = 0;
    Value room = Struct();
    Field(room, x) = 0;
    Field(room, y) = 0;
    Field(room, width) = 256;
    Field(room, height) = 256;
    Field(room, GridW) = 1;
    Field(room, GridH) = 1;
    Field(room, Lighting) = lighting;
    Field(room, Section_ID) = 0;
    Field(room, WetBandits) = false;
    Field(room, Switch) = Struct();
    Value tmpl = Struct();  // a template without water or walls: the water painter finds nothing to do
    Field(tmpl, WallsUpper) = Array({});
    // One section without an area: every point lies outside it.
    Value section = Struct();
    Field(section, SectionArea) = Array({});
    Field(tmpl, Sections) = Array({section});
    Field(room, Template) = tmpl;
    Field(room, UsedSpace) = Array({});
    Field(room, TemplateClass) = 0;
    Field(room, TemplateSubClass) = 0;
    // Light data is laid out in triples: light n owns entries 3n to 3n+2, so 144 entries hold 48
    // lights.
    Field(room, Lights_Pos) = Zeros(144);
    Field(room, Lights_RGB) = Zeros(144);
    Field(room, Lights_RGBOld) = Zeros(144);
    // No freed index to reuse and a last index of -1 together describe a room in which no light
    // slot has been taken.
    Field(room, Lights_UnusedIndexes) = Array({});
    Field(room, Lights_LastIndex) = -1;
    Field(level, Rooms) = Array({room});
    Glob(Level) = level;
  }
  // The returned Value refers to the same struct the level holds, so a write such as Field(Room(),
  // Template) = tmpl reaches the level itself.
  static Value Room() { return Value(Field(Glob(Level), Rooms))[0]; }
  // A wall record as the room pass makes it: side code, position and length in tiles.
  static Value Wall(int side, double wx, double wy, int tiles) {
    Value w = Struct();
    Field(w, gid) = side;
    Field(w, x) = wx;
    Field(w, y) = wy;
    // Sides 32 and 29 run horizontally, the others vertically, and the thickness is three tiles
    // either way. Wall(32, 0, 0, 30) is 30 by 3 tiles, Wall(30, 16, 32, 10) is 3 by 10.
    const bool horizontal = side == 32 || side == 29;
    Field(w, TileW) = horizontal ? tiles : 3;
    Field(w, TileH) = horizontal ? 3 : tiles;
    // One status per tile of length, each starting at 1. Filling a wall turns the tiles it takes
    // to 0, which is what the tests look for.
    Field(w, WallSegments) = CallScript("array_create", {tiles, 1});
    Field(w, Doors) = Array({});
    return w;
  }
  // Copies the statuses out into plain integers, so a snapshot taken before a later script call
  // does not change with the wall.
  static std::vector<int> Segments(const Value& w) {
    std::vector<int> out;
    const Value s = Field(w, WallSegments);
    for (int32_t i = 0; i < s.Raw()->arr->length; ++i) out.push_back(s[i].Int());
    return out;
  }
  // Walks the room's active list and applies the filter that a with loop would, so instances such
  // a loop would skip are not counted. All uses the same filter, which keeps the two in agreement.
  static int Count(int object) {
    int n = 0;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      n += i->objectIndex == object && Instance_CountsForWith(i);
    return n;
  }
  static std::vector<CInstance*> All(int object) {
    std::vector<CInstance*> out;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Instance_CountsForWith(i)) out.push_back(i);
    return out;
  }
  // The instance of the object made last.
  static CInstance* Newest(int object) {
    // Ids grow as instances are made, so the highest id is the latest. The result is null when the
    // object has no instance, so callers must know that one exists.
    CInstance* newest = nullptr;
    for (CInstance* i : All(object))
      if (newest == nullptr || i->id > newest->id) newest = i;
    return newest;
  }
  // Tile index in a sheet 156 tiles wide, counted row by row: Id(146, 16) is 16 * 156 + 146 =
  // 2642.
  static int64_t Id(int col, int row) { return int64_t(row) * 156 + col; }
  // The instance that scripts run as when they need a self; the room pass also keeps its WallData
  // on it.
  CInstance* builder_ = nullptr;
};

TEST_F(Decor, SegmentStatusesAdmitKindsAndSettingClipsAtTheWallsEnd) {
  const Value w = Wall(32, 0, 0, 6);
  // Status 1 is tried with kind 2; status 2 refuses kind 2 but takes 0, 3 and 4; status 3 takes 0
  // and 1 but refuses 3 and 4; status 0 refuses kind 0.
  const struct {
    int status, kind;
    bool expected;
  } cases[] = {
      {1, 2, true}, {2, 2, false}, {2, 0, true}, {3, 0, true}, {3, 1, true},
      {3, 4, false}, {3, 3, false}, {2, 4, true}, {2, 3, true}, {0, 0, false},
  };
  for (const auto& c : cases) {
    // The whole wall gets the status, so the two tiles asked about from index 1 cannot differ from
    // their neighbours.
    CallScript("Decor_Wall_SetSegmentStatus", {w, 0, 6, c.status});
    EXPECT_EQ(CallScript("Decor_Wall_GetSegmentStatus", {w, c.kind, 1, 2}).Truthy(), c.expected)
        << "status " << c.status << " kind " << c.kind;
  }
  // The last case left every segment at 0, which refuses kind 0, so this true comes from the zero
  // length alone.
  EXPECT_TRUE(CallScript("Decor_Wall_GetSegmentStatus", {w, 0, 0, 0}).Truthy()) << "nothing asked";
  // Statuses go back to 1 so that the next two refusals can only come from the range: 4 + 4 is 8
  // on a 6-tile wall, and -1 lies before its start.
  CallScript("Decor_Wall_SetSegmentStatus", {w, 0, 6, 1});
  EXPECT_FALSE(CallScript("Decor_Wall_GetSegmentStatus", {w, 0, 4, 4}).Truthy()) << "runs off the wall";
  EXPECT_FALSE(CallScript("Decor_Wall_GetSegmentStatus", {w, 0, -1, 2}).Truthy());
  // Asks for tiles 4 to 7 of a 6-tile wall: 4 and 5 change, the rest is dropped, and the array
  // keeps its length of 6.
  CallScript("Decor_Wall_SetSegmentStatus", {w, 4, 4, 0});
  EXPECT_EQ(Segments(w), (std::vector<int>{1, 1, 1, 1, 0, 0}));
  // Side code 27 is none of the four wall sides, so there is no length to give.
  EXPECT_TRUE(CallScript("Decor_WallTileLen", {Wall(27, 0, 0, 5)}).IsUndefined());
  EXPECT_EQ(CallScript("LevelCurtainType", {2}).Real(), -1);
  EXPECT_EQ(CallScript("LevelCurtainType", {12}).Real(), 0);
  EXPECT_EQ(CallScript("LevelCurtainType", {8}).Real(), 1);

  // Level 1 has no cracks but still rolls its chance once.
  NewLevel(1);
  // Proves the number of draws by position in the sequence: the value following the call must
  // equal the second draw after the same seed. No draw would give the first value, two draws the
  // third.
  CallScript("random_set_seed", {9});
  EXPECT_EQ(CallScript("Cracks_MaxAmount").Real(), 0);
  const double next = CallScript("random", {1}).Real();
  CallScript("random_set_seed", {9});
  CallScript("random", {1});
  EXPECT_EQ(CallScript("random", {1}).Real(), next);
}

TEST_F(Decor, SingleDecorationsLandAtTheirAnchors) {
  // Segment 2 of a wall starting at y 32 lies at 32 + 2 * 8 = 48. The second check is two columns
  // right and three rows down, and its tile moves by the same amount, from (146, 16) to (148, 19).
  CallScript("Decor_Draw", {0, 0, Wall(30, 16, 32, 10), 2, 1});  // level 3: R = 16
  EXPECT_EQ(TileAt("TMID_Decor_Upper", 16, 48), Id(146, 16)) << "mural variant 1 on a left wall";
  EXPECT_EQ(TileAt("TMID_Decor_Upper", 32, 72), Id(148, 19));
  CallScript("Decor_Draw", {0, 2, Wall(32, 64, 0, 10), 1});
  // Segment 1 puts the fountain at x 64 + 8 = 72, with its water three tiles down. The mask strips
  // the high flag bits, as the fountain may be mirrored by chance and the tile index must match
  // either way.
  EXPECT_EQ(TileAt("TMID_Water_Upper", 72, 24) & 0xFFFFF, Id(152, 19)) << "the fountain's water row";
  CallScript("Decor_Draw", {0, 2, Wall(31, 200, 64, 10), 0});
  EXPECT_EQ(TileAt("TMID_Water_Upper", 192, 64), Id(148, 20)) << "left of a right wall";
  // Kinds 3 and 5 leave the decor layer empty at their anchor.
  for (int kind : {3, 5}) CallScript("Decor_Draw", {0, kind, Wall(32, 160, 160, 10), 0});
  EXPECT_EQ(TileAt("TMID_Decor_Upper", 160, 160), 0);
}

TEST_F(Decor, WallLightsKeepApartAndLightUpOnlyWithinTheQuota) {
  NewLevel(3, 1);
  // Zero allowed and zero lit: the first light is still created, but has to stay dark.
  Glob(RoomLightsOn) = 0;
  Glob(RoomLightsOn_Max) = 0;
  CallScript("Decor_Draw", {0, 4, Wall(32, 0, 0, 30), 0, 1});
  ASSERT_EQ(Count(kWallLight), 1);
  EXPECT_FALSE(Value(Var(Newest(kWallLight), Status)).Truthy()) << "no room left in the quota";
  // Segment 2 is 16 pixels from the light at segment 0, so nothing is added. Segment 20 further
  // down is 160 pixels away and clears the distance.
  CallScript("Decor_Draw", {0, 4, Wall(32, 0, 0, 30), 2, 1});
  EXPECT_EQ(Count(kWallLight), 1) << "within 50 pixels of the first";
  Glob(RoomLightsOn_Max) = 1;
  CallScript("Decor_Draw", {0, 4, Wall(32, 0, 0, 30), 20, 1});
  EXPECT_TRUE(Value(Var(Newest(kWallLight), Status)).Truthy());
  EXPECT_EQ(Value(Glob(RoomLightsOn)).Real(), 1);
  Glob(ChallengeOptions)[3] = 3;
  CallScript("Decor_Draw", {0, 4, Wall(29, 0, 200, 30), 10, 1});
  EXPECT_EQ(Count(kWallLight), 3);
  EXPECT_FALSE(Value(Var(Newest(kWallLight), Status)).Truthy()) << "darkest: never lit";
  // Lighting 0 makes the new room a lit one. The quota globals survive NewLevel and stand at 1 of
  // 1, so a light that is on here did not go through the quota.
  NewLevel(3, 0);
  CallScript("Decor_Draw", {0, 4, Wall(30, 0, 100, 30), 8, 0});
  EXPECT_TRUE(Value(Var(Newest(kWallLight), Status)).Truthy()) << "a lit room's lights are all on";
  EXPECT_EQ(Value(Glob(RoomLightsOn)).Real(), 1) << "and not counted";
}

TEST_F(Decor, FilledWallsSpreadCentredGroupsAndRunsStopAtTakenTiles) {
  const struct {
    int count;
    std::vector<int> taken;
  } layouts[] = {{1, {8, 9, 10, 11}}, {2, {3, 4, 5, 6, 13, 14, 15, 16}}, {3, {0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19}},
                 {4, {5, 6, 7, 8, 11, 12, 13, 14}}, {0, {}}};
  for (const auto& l : layouts) {
    // A mural takes four tiles. One is centred at (20 - 4) / 2 = 8; two are each centred in a
    // 10-tile half, at 3 and 13; three touch both ends with gaps of 4. Count 4 gives two groups
    // with 2 tiles between them and 5 at either end.
    const Value w = Wall(32, 0, 0, 20);
    CallScript("Decor_Draw_FillWall", {0, w, 0, l.count, 0});
    std::vector<int> taken;
    const std::vector<int> s = Segments(w);
    for (int i = 0; i < 20; ++i)
      if (s[i] == 0) taken.push_back(i);
    EXPECT_EQ(taken, l.taken) << l.count;
  }
  // Two runs towards each other: the second stops where the first took tiles.
  Glob(ReplacedMuralWithLight) = true;
  const Value w = Wall(32, 0, 0, 30);
  // The last three arguments are the start tile, the width of one piece and the direction. This
  // run goes right from tile 0 in pieces of 2; the next starts at 28, the last place where 2 tiles
  // fit on a 30-tile wall, and goes left.
  CallScript("Decor_FillWallFromSegment", {0, w, 2, 0, 2, 1});
  const std::vector<int> afterFirst = Segments(w);
  CallScript("Decor_FillWallFromSegment", {0, w, 2, 28, 2, -1});
  EXPECT_EQ(Segments(w), afterFirst) << "every tile of the first run already taken";
  // A 4-tile piece at tile 8 would need tiles 8 to 11 of a 10-tile wall. The leftward run gives up
  // at once and does not step back to a start that fits.
  const Value beyond = Wall(32, 0, 0, 10);
  CallScript("Decor_FillWallFromSegment", {0, beyond, 0, 8, 4, -1});
  EXPECT_EQ(Segments(beyond), std::vector<int>(10, 1)) << "a stretch past the end places nothing";
  // At most one mural of a room turns into a wall light.
  Glob(ReplacedMuralWithLight) = false;
  CallScript("random_set_seed", {1});
  for (int i = 0; i < 6; ++i) CallScript("Decor_FillWallFromSegment", {0, Wall(32, 0, 40 * i, 30), 0, 0, 4, 1});
  // An upper bound, because the swap is a matter of chance and a room without one is just as
  // valid.
  EXPECT_LE(Count(kWallLight), 1);
}

TEST_F(Decor, RoomPassSkipsBareLevelsAndLeavesNothingBehind) {
  for (int level : {0, 6, 10, 13}) {
    NewLevel(level);
    // A marker the pass would overwrite if it began its work: finding it unchanged shows that the
    // level was turned away before any wall was gathered.
    Var(builder_, WallData) = "kept";
    ASSERT_EQ(CallAsReporting(builder_, "Dungeon_Draw_WallDecor", {0}), "") << level;
    EXPECT_STREQ(Value(Var(builder_, WallData)).Text(), "kept") << level;
  }
  // Level 2: one top wall tagged NoDecor and one 3-tile wall get nothing; the arrays end at 0.
  NewLevel(2);
  Value tmpl = Struct();
  Value noDecor = Struct();
  Field(noDecor, x) = 16;
  Field(noDecor, y) = 0;
  // 160 pixels are 20 tiles, long enough to be decorated, so the tag is what keeps this wall bare.
  Field(noDecor, width) = 160;
  Field(noDecor, height) = 24;
  Field(noDecor, gid) = 32;
  Value prop = Struct();
  Field(prop, name) = "NoDecor";
  // The lookup answers 0 for this entry and -1 for a missing one, so the tag counts by being
  // present and not by a truthy value.
  Field(prop, value) = 0;
  Field(noDecor, properties) = Array({prop});
  Value shortWall = Struct();
  Field(shortWall, x) = 16;
  Field(shortWall, y) = 200;
  Field(shortWall, width) = 24;
  Field(shortWall, height) = 24;
  Field(shortWall, gid) = 29;
  Field(shortWall, properties) = Array({});
  Field(tmpl, WallsUpper) = Array({noDecor, shortWall});
  Field(Room(), Template) = tmpl;
  // The builder's instance keeps the walls while it works.
  ASSERT_EQ(CallAsReporting(builder_, "Dungeon_Draw_WallDecor", {0}), "");
  // The 0 shows that the pass ran and released its walls, unlike on the skipped levels, where the
  // marker stayed.
  EXPECT_EQ(Value(Var(builder_, WallData)).Real(), 0);
  for (double px = 16; px < 176; px += 8) EXPECT_EQ(TileAt("TMID_Decor_Upper", px, 8), 0) << px;
  EXPECT_EQ(Count(kWallLight), 0);
}

TEST_F(Decor, MonumentStylesFollowTheLevelAndTheWallBelow) {
  NewLevel(4);
  CallScript("random_set_seed", {2});
  EXPECT_EQ(CallScriptAs(builder_, "Decor_Monuments_AllowedStyle", {64, 64}).Real(), 2) << "the grave, without a draw";
  // Same sequence check as for the cracks: the next value must be the first one after the seed, so
  // choosing the grave used up no draw.
  const double next = CallScript("random", {1}).Real();
  CallScript("random_set_seed", {2});
  EXPECT_EQ(CallScript("random", {1}).Real(), next);
  // Places a wall object below the monument's spot, which turns the answer into style 3. It stays
  // in the room for the level 12 and level 2 checks, since NewLevel removes no instances.
  CallScriptAs(builder_, "WallObj_Create", {"Objs_Upper", 64, 100, 4, 1});
  for (int i = 0; i < 10; ++i) EXPECT_EQ(CallScriptAs(builder_, "Decor_Monuments_AllowedStyle", {64, 64}).Real(), 3);
  NewLevel(12);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(CallScriptAs(builder_, "Decor_Monuments_AllowedStyle", {64, 64}).Real(), 3);
  Glob(Gore) = false;
  for (int i = 0; i < 10; ++i) {
    const double s = CallScriptAs(builder_, "Decor_Monuments_AllowedStyle", {64, 64}).Real();
    // With gore off the same level and wall no longer give style 3, and style 0 is ruled out as
    // well.
    EXPECT_TRUE(s == 1 || s == 2) << s;
  }
  NewLevel(2);
  Glob(Gore) = true;
  int seen[4] = {};
  // The style is used directly as an index, so it must lie within 0 to 3; forty draws give each of
  // the four a chance to appear.
  for (int i = 0; i < 40; ++i) ++seen[CallScriptAs(builder_, "Decor_Monuments_AllowedStyle", {64, 64, true}).Int()];
  for (int s = 0; s < 4; ++s) EXPECT_GT(seen[s], 0) << "level 2 keeps every style, wall or not: " << s;
}

TEST_F(Decor, MonumentOverlaysDrawEachDeadPrisonerOnceALevel) {
  NewLevel(3);
  const Value decor = Global("TMID_Decor_Upper");
  int females = 0, males = 0;
  CallScript("random_set_seed", {4});
  for (int i = 0; i < 60; ++i) {
    // Returns the number of the overlay drawn, or undefined for none. The same level record serves
    // all 60 calls, so its two dead-prisoner marks have to hold each of them to one appearance.
    const Value v = CallScript("Decor_MonumentItems", {decor, 0, 0, 2, false});
    if (v.IsUndefined()) continue;
    females += v == 1;
    males += v == 2;
  }
  EXPECT_LE(females, 1);
  EXPECT_LE(males, 1);
  Glob(Gore) = false;
  for (int i = 0; i < 30; ++i) {
    const Value v = CallScript("Decor_MonumentItems", {decor, 0, 0, 3, false});
    EXPECT_TRUE(v.IsUndefined()) << "without gore a style-3 monument gets nothing";
  }
  NewLevel(10);
  const Value v = CallScript("Decor_MonumentItems", {decor, 64, 64, 1, false});
  ASSERT_FALSE(v.IsUndefined());
  // The expected tile follows from the returned variant: 1 gives column 124 and row 4 + 54 + 4 =
  // 62, checked one tile below the anchor.
  EXPECT_EQ(TileAt("TMID_Decor_Upper", 64, 72), Id(120 + 4 * v.Int(), 4 + 6 * 9 + 4));
  // The same style 1 call that drew on level 10 gives nothing on level 7.
  NewLevel(7);
  EXPECT_TRUE(CallScript("Decor_MonumentItems", {decor, 64, 64, 1, false}).IsUndefined());
}

TEST_F(Decor, JailsOfEachKindWithTheirPrisonersWallsAndReservedSpace) {
  Glob(UnusedPrisoners) = CallScript("ds_list_create");
  for (int p : {11, 4}) CallScript("ds_list_add", {Global("UnusedPrisoners"), p});
  // Kind 0, 8 tiles: the cell's rows and its one wall; prisoner 11 makes the room wet first.
  ASSERT_EQ(CallAsReporting(builder_, "Dungeon_Draw_Jail", {0, 64, 64, 8, 5, 0}), "");
  EXPECT_EQ(TileAt("TMID_Tiles_Highest", 64, 64), Id(56, 0));
  // 120 is 64 + 7 * 8, the eighth and last tile of the top row.
  EXPECT_EQ(TileAt("TMID_Tiles_Highest", 120, 64), Id(61, 0));
  for (double px : {80, 88, 96, 104}) EXPECT_EQ(TileAt("TMID_Tiles_Higher", px, 72), Id(57, 1)) << px;
  EXPECT_EQ(TileAt("TMID_Tiles_Higher", 112, 72), 0);
  // No upper floor under the jail: its lowest row goes to the lower floor's walls.
  EXPECT_EQ(TileAt("TMID_Walls_Lower", 88, 96), Id(56, 3));
  EXPECT_EQ(TileAt("TMID_Walls_Lower", 96, 96), Id(56, 3));
  EXPECT_EQ(TileAt("TMID_Walls_Lower", 104, 96), 0);
  EXPECT_TRUE(Value(Field(Room(), WetBandits)).Truthy());
  const std::vector<CInstance*> prisoners = All(kPrisoner);
  ASSERT_EQ(prisoners.size(), 1u);
  EXPECT_EQ(Value(Var(prisoners[0], PrisonerIndex)).Real(), 11);
  const double px = Value(Var(prisoners[0], x)).Real();
  // The cell's middle is 64 + 8 * 8 / 2 = 96, and the prisoner may stand up to 16 pixels to either
  // side of it.
  EXPECT_GE(px, 96 - 16);
  EXPECT_LE(px, 96 + 16);
  // Kind 1, 10 tiles: two cells with an open passage; kind 2 adds the key block on the map.
  ASSERT_EQ(CallAsReporting(builder_, "Dungeon_Draw_Jail", {0, 64, 160, 10, 5, 2}), "");
  EXPECT_EQ(TileAt("TMID_Tiles_Higher", 80, 168), Id(57, 1));
  EXPECT_EQ(TileAt("TMID_Tiles_Higher", 112, 168), Id(60, 1));
  EXPECT_EQ(TileAt("TMID_Tiles_Higher", 96, 168), 0) << "the passage";
  EXPECT_EQ(TileAt("TMID_Tiles_Higher", 104, 168), 0) << "the passage";
  EXPECT_EQ(Count(asset::oKeyBlock), 1);
  // The list was empty until now, so this entry comes from the key block and the plain cell before
  // it added none.
  EXPECT_EQ(CallScript("ds_list_size", {Global("LargeMapItems")}).Real(), 1);
  // An empty list without gore: the cell is built, no prisoner.
  CallScript("ds_list_clear", {Global("UnusedPrisoners")});
  CallScript("ds_list_add", {Global("UnusedPrisoners"), 4});
  CallScript("ds_list_delete", {Global("UnusedPrisoners"), 0});
  Glob(Gore) = false;
  ASSERT_EQ(CallAsReporting(builder_, "Dungeon_Draw_Jail", {0, 300, 64, 8, 5, 0}), "");
  // The one prisoner is still the first cell's: neither the key block jail nor this one added
  // another.
  EXPECT_EQ(All(kPrisoner).size(), 1u);
}

// Prisoners answer the action button on the prison level only: a closed cell elsewhere (the
// mine's forced jails) is built without one and leaves the level's prisoner list as it was.
TEST_F(Decor, AClosedCellHoldsAPrisonerOnThePrisonLevelOnly) {
  for (int level : {3, 10, 4}) {
    SCOPED_TRACE(level);
    NewLevel(level);
    Glob(UnusedPrisoners) = CallScript("ds_list_create");
    for (int p : {0, 5}) CallScript("ds_list_add", {Global("UnusedPrisoners"), p});
    // Prisoners from earlier rounds stay in the room, so the check compares with the count before
    // the call.
    const size_t before = All(kPrisoner).size();
    ASSERT_EQ(CallAsReporting(builder_, "Dungeon_Draw_Jail", {0, 64, 64, 8, 5, 0}), "");
    EXPECT_EQ(TileAt("TMID_Tiles_Highest", 64, 64), Id(56, 0)) << "the cell is built all the same";
    EXPECT_EQ(All(kPrisoner).size() - before, level == 3 ? 1u : 0u);
    // Placing a prisoner takes it off the list, leaving 1 of 2; on the other levels both must
    // remain for later use.
    EXPECT_EQ(CallScript("ds_list_size", {Global("UnusedPrisoners")}).Real(), level == 3 ? 1 : 2);
  }
}

TEST_F(Decor, SwitchCrystalsShowTheLevelsColourOrHideAsTheSwitchsReward) {
  // The crystal object's own Create event gives it its colours; here the test does.
  Field(Glob(Level), SwitchBlock_ActiveColor) = 1;
  const Value crystal = Create(104, 80, "ObjsFloor_Upper", asset::oCrystalSwitch);
  CInstance* c = Inst(crystal);
  Var(c, RoomIndex) = 0;
  Var(c, RedColor) = Array({1.2, 0.4, 0.4});
  Var(c, BlueColor) = Array({0.5, 0.5, 1.3});
  ASSERT_EQ(CallReporting("Crystal_CreateLight", {crystal}), "");
  // The slot number is kept on the crystal, and the checks below use it to find the light's triple
  // in the room's arrays.
  const int light = Value(Var(c, LightID)).Int();
  ASSERT_GE(light, 0);
  EXPECT_EQ(Value(Var(c, image_index)).Real(), 1);
  // Colour 1 picks BlueColor, whose third component is 1.3. The light sits 8 pixels above the
  // crystal: 80 - 8 = 72.
  EXPECT_EQ(Value(Field(Room(), Lights_RGB)[3 * light + 2]).Real(), 1.3);
  EXPECT_EQ(Value(Field(Room(), Lights_Pos)[3 * light + 1]).Real(), 72);
  Field(Glob(Level), SwitchBlock_ActiveColor) = 0;
  // The light keeps its slot and is recoloured in place: with colour 0 its first component becomes
  // RedColor's 1.2.
  CallScriptAs(c, "Crystal_UpdateLightColor");
  EXPECT_EQ(Value(Field(Room(), Lights_RGB)[3 * light]).Real(), 1.2);

  // With this flag set, the crystal is the reward of the room's switch: it is created hidden and
  // remembered in the Switch struct so that it can be found later.
  Glob(Switch_Add) = true;
  const Value hidden = CallScriptAs(builder_, "Crystal_Create", {0, 160, 64});
  EXPECT_EQ(Value(Field(Field(Room(), Switch), HiddenObjInst)).Int(), hidden.Int());
  // The crystal is offset from the given corner by 8 and 16 pixels: 160 + 8 = 168 and 64 + 16 =
  // 80.
  EXPECT_EQ(Value(Var(Inst(hidden), x)).Real(), 168);
  EXPECT_EQ(Value(Var(Inst(hidden), y)).Real(), 80);
  EXPECT_FALSE(Value(Var(Inst(hidden), visible)).Truthy());
  CInstance* hiddenWall = Inst(Var(Inst(hidden), WallInst));
  // The crystal's wall exists already but must not block the player while nothing can be seen
  // there.
  EXPECT_FALSE(Value(Var(hiddenWall, BlockTavin)).Truthy());
  EXPECT_TRUE(Value(Var(hiddenWall, IsHiddenObj)).Truthy());
  EXPECT_EQ(Value(Var(hiddenWall, FloorLevel)).Real(), 0) << "no upper floor under the cell";
  EXPECT_EQ(CallScript("ds_list_size", {Global("LargeMapItems")}).Real(), 0) << "no map entry while hidden";
}

TEST_F(Decor, CurtainsAreRevealedOnce) {
  const Value curtain = Create(0, 0, "ObjsDoors_Upper", asset::oCurtain);
  Var(Inst(curtain), Revealed) = false;
  // -4 is the engine's value for no instance, so this curtain is revealed without a door attached.
  Var(Inst(curtain), DoorInst) = -4;
  EXPECT_EQ(CallReporting("Curtain_Reveal", {curtain}), "");
  EXPECT_TRUE(Value(Var(Inst(curtain), Revealed)).Truthy());
  // A second reveal must pass without an error on a curtain already marked as revealed.
  EXPECT_EQ(CallReporting("Curtain_Reveal", {curtain}), "");
}

}  // namespace bw::game::decor_test
