// Doors from their records to play: creation per room, pairing across rooms with their lights,
// the passage area, the facing place table, the tiles of every state and the door's own step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/world/dungeon_room_test_world.h"
#include "tests/fixtures/game/hero/hero_test_values.h"
#include "runner/instance/with_iteration.h"

namespace bw::game::doors_test {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(IsBossLevel);
BW_VAR(RoomIndex_Boss);
BW_VAR(Map_RoomIndex);
BW_VAR(GridX);
BW_VAR(GridY);
BW_VAR(DoorCount);
BW_VAR(Doors);
BW_VAR(MapW);
BW_VAR(MapH);
BW_VAR(MapSpr_Doors);
BW_VAR(ForcedTheme);
BW_VAR(Lighting);
BW_VAR(TemplateName);
BW_VAR(Secret);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(Location);
BW_VAR(Position);
BW_VAR(Status);
BW_VAR(ConnectedRoomIndex);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(Entrance);
BW_VAR(Exit);
BW_VAR(SecretType);
BW_VAR(LinkedDoor);
BW_VAR(LightingFrame);
BW_VAR(EntranceLight);
BW_VAR(FloorLight);
BW_VAR(PassageArea);
BW_VAR(WallInst);
BW_VAR(UpdateStatus);
BW_VAR(Open);
BW_VAR(Close);
BW_VAR(Unlock);
BW_VAR(DoorChangeAniFrame);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(IsDoorEntrance);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(House_Inside);
BW_VAR(Paused);
BW_VAR(SaveLevel);
BW_VAR(LargeMapItems);
BW_VAR(MainTemplates_Mine);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(sprite_index);
// A second C++ name for the variable name "Level": the door record keeps its floor under it, while
// Level above serves the global.
BW_VAR_AS(RecordLevel, "Level");

using asset::oDoor;
using asset::oTavin;

// Builds just enough of a dungeon for the door scripts to run. A test makes a level, adds rooms to
// its grid and door records to the rooms, then calls CreateDoors for each room. Pairing must wait
// until all rooms have their doors, since it looks for door instances across the walls. The hero
// spawned in SetUp is the self for creation.
class DoorWork : public test::DungeonRoomWorld {
 protected:
  static void SetUpTestSuite() { OpenDevice(); }
  static void TearDownTestSuite() { CloseDevice(); }
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles", "__WallObjs"}; }
  // The replaced calls stay in force while the base class tears down. They are cleared afterwards
  // because the table is shared and would otherwise reach into the next test.
  void TearDown() override {
    DungeonRoomWorld::TearDown();
    test::TestReplacements().clear();
  }
  // The order matters: the replacements come before the base set-up, and the hit box object and
  // the globals come before the hero's Create event, which needs them. The flags are written after
  // Create, so they hold whatever it left behind.
  void SetUp() override {
    test::TestReplacements() = test::HeroCreateQuietCalls();
    DungeonRoomWorld::SetUp();
    AddObject(217, "oTavin_HitBox");  // the hero's contact box, which his Create makes
    AddLayer("ObjsHigher_Upper");
    test::SetHeroSpriteGlobals();
    test::GiveWhatHeroCreateReads();
    game_ = Spawn(oTavin, 0, 0, layers_[6]);  // any instance serves as the builder's self
    ASSERT_EQ(RunEvent("bws_Object_oTavin_Create_0", game_), "");
    Var(game_, House_Inside) = false;
    Glob(SaveLevel) = false;
    Glob(Paused) = false;
    Glob(LargeMapItems) = CallScript("ds_list_create");
    Glob(MainTemplates_Mine) = Array({});
    // Level 2 is the default, so the theme band starts at row 10 and the special rules of level 1
    // stay out of play unless a test asks for them.
    NewLevel(2);
  }

  // A level of the given number with no rooms yet.
  void NewLevel(int index) {
    Value level = Struct();
    Field(level, Index) = index;
    Field(level, Rooms) = Array({});
    Field(level, IsBossLevel) = false;
    Field(level, RoomIndex_Boss) = -1;
    // Indexed row first, as [gy][gx]. A cell of -1 means no room there, and pairing then leaves
    // the door's lighting frame alone.
    Value grid = Array({});
    for (int r = 0; r < 8; ++r) {
      Value row = Array({});
      for (int c = 0; c < 8; ++c) row.Set(c, -1);
      grid.Set(r, row);
    }
    Field(level, Map_RoomIndex) = grid;
    Glob(Level) = level;
  }
  // A 1 x 1 room at a grid cell; its doors are added with AddDoor.
  int AddRoom(int gx, int gy, int lighting = 0) {
    Value rooms = Field(Glob(Level), Rooms);
    // The new room's index is the count so far. The same number must go into the grid cell below,
    // since pairing goes from cell to index to room.
    const int index = ArrayLength(rooms);
    Value room = Struct();
    // A cell is 256 pixels wide, the same size by which pairing divides a door's position to find
    // its cell.
    Field(room, x) = 256 * gx;
    Field(room, y) = 256 * gy;
    Field(room, width) = 256;
    Field(room, height) = 256;
    Field(room, GridX) = gx;
    Field(room, GridY) = gy;
    Field(room, DoorCount) = 0;
    Field(room, Doors) = Array({});
    Field(room, MapW) = 32;
    Field(room, MapH) = 32;
    // With -1 no theme is forced, and the level number chooses the tile rows.
    Field(room, ForcedTheme) = -1;
    Field(room, Lighting) = lighting;
    Field(room, TemplateName) = "Room";
    // An ordinary room's template: no fixed or special room.
    Field(room, TemplateClass) = 0;
    Field(room, TemplateSubClass) = 0;
    Field(room, Secret) = -1;
    // The lighting scripts need these arrays in place before the first light is made. That light's
    // colour is stored from index 0, which the lights test reads.
    Field(room, Lights_Pos) = Zeros(144);
    Field(room, Lights_RGB) = Zeros(144);
    Field(room, Lights_RGBOld) = Zeros(144);
    Field(room, Lights_UnusedIndexes) = Array({});
    Field(room, Lights_LastIndex) = -1;
    rooms.Set(index, room);
    Field(Glob(Level), Map_RoomIndex)[gy][gx] = index;
    return index;
  }
  static Value Room(int i) { return Value(Field(Glob(Level), Rooms))[i]; }
  // A door record at a place of the one-cell room (positions as the coordinate table numbers them).
  void AddDoor(int room, int position, int status, int connected = -1) {
    // Places run clockwise from the right end of the top wall, three to a wall, and entry 0 is
    // blank so that the index is the place number. Places that face each other share a coordinate:
    // 3 and 9 lie at y 112, 6 and 12 at x 112.
    static const struct {
      int x, y;
      const char* location;
    } places[] = {{}, {168, 16, "Top"}, {216, 56, "Right"}, {216, 112, "Right"}, {216, 168, "Right"},
                  {168, 216, "Bottom"}, {112, 216, "Bottom"}, {56, 216, "Bottom"}, {16, 168, "Left"},
                  {16, 112, "Left"}, {16, 56, "Left"}, {56, 16, "Top"}, {112, 16, "Top"}};
    Value record = Struct();
    // Positions in a record are relative to the room; creation adds the room's corner.
    Field(record, x) = places[position].x;
    Field(record, y) = places[position].y;
    Field(record, RecordLevel) = 1;
    Field(record, Status) = status;
    Field(record, Position) = position;
    Field(record, Location) = places[position].location;
    Field(record, ConnectedRoomIndex) = connected;
    Value r = Room(room);
    Value doors = Field(r, Doors);
    // DoorCount doubles as the next free slot, so it has to rise with each record stored.
    const int n = Value(Field(r, DoorCount)).Int();
    doors.Set(n, record);
    Field(r, DoorCount) = n + 1;
  }
  // Returns the script's error text, empty on success, so a failed run shows its reason in the
  // assertion.
  std::string CreateDoors(int room) { return CallAsReporting(game_, "Dungeon_CreateDoors", {room}); }
  // Reads the live instances, not the records. The order is that of the room's active list, so a
  // test that needs a certain door must pick it by id or place. Destroyed doors must not be
  // counted, which the tests that destroy and create again depend on. The result is a separate
  // list, so a caller may destroy doors while going through it.
  static std::vector<CInstance*> DoorsOf(int room) {
    std::vector<CInstance*> out;
    for (CInstance* i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == oDoor && Instance_CountsForWith(i) && Value(Var(i, RoomIndex)) == room) out.push_back(i);
    return out;
  }
  // Anything that is not an array counts as empty.
  static int ArrayLength(const Value& a) { return a.Kind() == KIND_ARRAY ? a.Raw()->arr->length : 0; }
  static double Get(CInstance* i, VariableName& v) { return Value(Var(i, v)).Real(); }
  static CInstance* Wall(CInstance* door) { return Inst(Var(door, WallInst)); }
  CInstance* game_ = nullptr;
};

// The expected areas follow from the door's position. Top at y 16 on the upper floor reaches up to
// 16 - 48 = -32, and the lower floor's extra 48 makes that -80. Right at x 192 on the lower floor
// ends at 192 + 63 + 48 = 303.
TEST_F(DoorWork, PassageAreaAndShapeBySideAndFloor) {
  const struct {
    const char* location;
    double x, y;
    int floor;
    double area[4];
    int sprite;
  } cases[] = {
      {"Top", 112, 16, 1, {108, -32, 147, 23}, asset::sDoor_H},
      {"Top", 112, 40, 0, {108, -56, 147, 47}, asset::sDoor_H},
      {"Top", 112, 16, 0, {108, -80, 147, 23}, asset::sDoor_H},
      {"Bottom", 112, 216, 1, {108, 231, 147, 279}, asset::sDoor_H},
      {"Bottom", 112, 192, 0, {108, 207, 147, 303}, asset::sDoor_H},
      {"Left", 16, 112, 1, {-32, 100, 24, 147}, asset::sDoor_V},
      {"Left", 40, 112, 0, {-56, 100, 48, 147}, asset::sDoor_V},
      {"Right", 216, 112, 1, {232, 100, 279, 147}, asset::sDoor_V},
      {"Right", 192, 112, 0, {208, 100, 303, 147}, asset::sDoor_V},
  };
  for (const auto& c : cases) {
    const Value id = Create(c.x, c.y, "ObjsDoors_Upper", oDoor);
    CInstance* d = Inst(id);
    Var(d, Location) = c.location;
    Var(d, FloorLevel) = c.floor;
    CallScript("Door_SetPassageArea", {id});
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Value(Var(d, PassageArea)[k]).Real(), c.area[k]) << c.location << " " << k;
    EXPECT_EQ(Value(Var(d, sprite_index)).Int(), c.sprite) << c.location;
  }
  const Value id = Create(0, 0, "ObjsDoors_Upper", oDoor);
  // Lower case does not match, so the script moves on before it writes anything. Had it been taken
  // for Top, entry 1 would be negative.
  Var(Inst(id), Location) = "top";
  CallScript("Door_SetPassageArea", {id});
  EXPECT_EQ(Value(Var(Inst(id), PassageArea)[1]).Real(), 0) << "an unknown side changes nothing";
}

// Places face each other at the same spot on either side of a shared wall: 12 leads to 6, and 3 to
// 9. Where the third and sixth arguments are both 0, places above 12 repeat the pattern 12 higher,
// so 24 leads to 18 and 13 to 17.
TEST_F(DoorWork, ConnectedPositionFacesTheSamePlaceAcrossTheWall) {
  const struct {
    double args[7];
    double expected;  // -99: no value
  } cases[] = {
      {{0, 0, 0, 0, -1, 0, 12}, 6},  {{0, 0, 0, 0, -1, 0, 24}, 18}, {{0, 0, 0, 1, 0, 0, 3}, 9},
      {{4, 2, 0, 4, 3, 2, 6}, 11},   {{5, 2, 0, 4, 3, 2, 6}, 1},    {{1, 1, 1, 2, 1, 1, 3}, 9},
      {{1, 1, 1, 2, 0, 1, 3}, -1},   {{1, 1, 1, 2, 0, 1, 2}, 8},    {{0, 0, 0, 0, -1, 0, 13}, 17},
      {{0, 1, 0, 0, 0, 2, 11}, -1},  {{0, 1, 0, 0, 0, 2, 23}, -1},  {{0, 0, 0, 0, 0, 0, 0}, -1},
      {{0, 0, 0, 0, 0, 0, 25}, -1},  {{0, 0, 4, 0, 0, 0, 1}, -99},  {{0, 0, 0, 0, 0, 4, 1}, -99},
      {{0, 0, 2, 1, 0, 2, 6}, 12},   {{0, 0, 3, 1, 0, 3, 6}, -1},
  };
  for (const auto& c : cases) {
    std::vector<Value> args(c.args, c.args + 7);
    const Value got = CallScript("Door_GetConnectedPos", args);
    // A result of -1 is an answer in its own right, so a separate marker stands for the undefined
    // value expected when the third or sixth argument is 4.
    if (c.expected == -99) {
      EXPECT_TRUE(got.IsUndefined()) << c.args[2] << "->" << c.args[5];
    } else {
      EXPECT_EQ(got.Real(), c.expected) << c.args[2] << "->" << c.args[5] << " place " << c.args[6];
    }
  }
}

TEST_F(DoorWork, CreationMakesOneDoorAndBlockerPerRecordAndListsLockedAndExitDoors) {
  // Cell (1, 1) puts the room's corner at 256, so a door placed without the room's offset would
  // show up below.
  const int room = AddRoom(1, 1);
  AddDoor(room, 12, 11);  // no door
  AddDoor(room, 3, 2);    // locked
  AddDoor(room, 6, 4);    // exit
  AddDoor(room, 9, 3);    // entrance
  ASSERT_EQ(CreateDoors(room), "");
  const std::vector<CInstance*> doors = DoorsOf(room);
  // Four records make three doors, as the one in state 11 yields none.
  ASSERT_EQ(doors.size(), 3u);
  // The two entries are the locked door and the exit; the entrance is not listed.
  EXPECT_EQ(CallScript("ds_list_size", {Global("LargeMapItems")}).Real(), 2);
  for (CInstance* d : doors) {
    CInstance* wall = Wall(d);
    ASSERT_NE(wall, nullptr);
    const double status = Get(d, Status);
    // Even the locked door's wall lets the hero pass at this point. Blocking begins when the
    // door's step refreshes the wall, which the last test checks on a shut door.
    EXPECT_FALSE(Value(Var(wall, BlockTavin)).Truthy());
    EXPECT_EQ(Value(Var(wall, BlockTavinCarry)).Truthy(), status == 4);
    EXPECT_TRUE(Value(Var(wall, BlockItems)).Truthy());
    EXPECT_TRUE(Value(Var(wall, IsDoorEntrance)).Truthy());
    EXPECT_EQ(Value(Var(d, Entrance)).Truthy(), status == 3);
    // The world position is the room's corner at 256 plus the record's x: 472 for the locked door,
    // 368 for the exit and 272 for the entrance.
    EXPECT_EQ(Get(d, x), 256 + Value(Field(Room(room), x)).Real() * 0 + (status == 2 ? 216 : status == 4 ? 112 : 16));
  }
  const Value sprite = Field(Room(room), MapSpr_Doors);
  // The sprite drawn for the map is as wide as the room's MapW.
  EXPECT_EQ(CallScript("sprite_get_width", {sprite}).Real(), 32);
}

TEST_F(DoorWork, BossMineAndSecretRulesDecideTheState) {
  // Floor 1: every secret door is a bombable wall with a marker and stays off the map.
  NewLevel(1);
  int room = AddRoom(0, 0);
  AddDoor(room, 3, 8);
  ASSERT_EQ(CreateDoors(room), "");
  EXPECT_EQ(Get(DoorsOf(room)[0], SecretType), 0);

  // Given the object, this removes all doors at once. The next level numbers its rooms from 0
  // again, so DoorsOf would otherwise mix in the old ones.
  CallScript("instance_destroy", {oDoor});

  // Floor 10: a mine room's doors are all bombable plain walls; the boss rule wins over that.
  NewLevel(10);
  Value mine = Array({Array({0, 0, 0}), Array({0, 7, 0})});
  Glob(MainTemplates_Mine) = mine;
  room = AddRoom(1, 1);
  AddDoor(room, 3, 3);
  AddDoor(room, 6, 2);
  ASSERT_EQ(CreateDoors(room), "");
  // The entrance and the locked door both lose the state in their records, 3 and 2, and end as 8.
  for (CInstance* d : DoorsOf(room)) {
    EXPECT_EQ(Get(d, Status), 8);
    EXPECT_EQ(Get(d, SecretType), 1);
  }
  // Nothing in this test empties the list between levels, so 0 also says that the secret door of
  // floor 1 was not listed.
  EXPECT_EQ(CallScript("ds_list_size", {Global("LargeMapItems")}).Real(), 0) << "the locked door became a wall";
  // The room becomes the boss room while the mine entry still applies, so the two rules compete.
  // The doors are made anew because creation decides the state.
  Field(Glob(Level), IsBossLevel) = true;
  Field(Glob(Level), RoomIndex_Boss) = room;
  AddDoor(room, 9, 2);
  for (CInstance* d : DoorsOf(room)) CallScript("instance_destroy", {Value(int(d->id))});
  ASSERT_EQ(CreateDoors(room), "");
  for (CInstance* d : DoorsOf(room)) EXPECT_EQ(Get(d, Status), 1);

  // Elsewhere the kind is drawn: 0 half the time, 1 and 2 a quarter each.
  CallScript("instance_destroy", {oDoor});
  NewLevel(3);
  room = AddRoom(0, 0);
  // All forty share one place, since just the spread of kinds is looked at. About 20, 10 and 10
  // are to be expected, so the limits below leave wide room, and the fixed seed makes the draw
  // repeatable.
  for (int i = 0; i < 40; ++i) AddDoor(room, 3, 8);
  CallScript("random_set_seed", {5});
  ASSERT_EQ(CreateDoors(room), "");
  int kinds[3] = {};
  // The kind serves as the array index, so it has to be 0, 1 or 2 for each door here.
  for (CInstance* d : DoorsOf(room)) ++kinds[int(Get(d, SecretType))];
  EXPECT_GT(kinds[0], 10);
  EXPECT_GT(kinds[1], 3);
  EXPECT_GT(kinds[2], 3);
}

// A Lighting of 0 means a lit room, so room 0 is dark and its neighbour lit. The right door stands
// at x 216, and 56 pixels further is 272, where the neighbour's left door stands (256 + 16); each
// therefore finds the other.
TEST_F(DoorWork, PairingLinksFacingDoorsAgreesOnSecretsAndLightsDarkRoomsFromLitOnes) {
  const int dark = AddRoom(0, 0, 1);
  const int lit = AddRoom(1, 0, 0);
  AddDoor(dark, 3, 0, lit);   // right wall, middle
  AddDoor(lit, 9, 0, dark);   // left wall, middle
  AddDoor(dark, 6, 0);        // bottom: no room beyond
  ASSERT_EQ(CreateDoors(dark), "");
  ASSERT_EQ(CreateDoors(lit), "");
  // The order of the active list is not relied on: the lower id belongs to the door made first,
  // from the first record.
  CInstance* right = DoorsOf(dark)[0]->id < DoorsOf(dark)[1]->id ? DoorsOf(dark)[0] : DoorsOf(dark)[1];
  CInstance* left = DoorsOf(lit)[0];
  // The kind is set on one side alone, which leaves the partner for pairing to fill in. This has
  // to come after creation, which decides these fields itself, and before the pairing call.
  Var(right, SecretType) = 1;
  Var(right, Status) = 8;
  ASSERT_EQ(CallReporting("Dungeon_InitDoors"), "");
  EXPECT_EQ(Value(Var(right, LinkedDoor)).Int(), int(left->id));
  EXPECT_EQ(Value(Var(left, LinkedDoor)).Int(), int(right->id));
  EXPECT_EQ(Get(left, Status), 8) << "the partner takes the secret kind";
  EXPECT_EQ(Get(left, SecretType), 1);
  // From the dark side, a lit room beyond gives frame 2 and two lights; the lit side gets frame 1
  // and none. A handle of 0 or more is a light and -1 is none. State 8 hides the lights, but their
  // handles remain.
  EXPECT_EQ(Get(right, LightingFrame), 2);
  EXPECT_GE(Get(right, EntranceLight), 0);
  EXPECT_GE(Get(right, FloorLight), 0);
  EXPECT_EQ(Get(left, LightingFrame), 1);
  EXPECT_EQ(Get(left, FloorLight), -1);
  // Below the dark room the grid holds -1, so the bottom door keeps the lighting frame it was
  // created with.
  for (CInstance* d : DoorsOf(dark))
    if (d != right) {
      EXPECT_EQ(Get(d, LightingFrame), 0) << "nothing beyond";
    }
}

TEST_F(DoorWork, WalkThroughWallsOpenAtOnceWithoutLightsAndRevealTheSecretRoom) {
  const int dark = AddRoom(0, 0, 1);
  const int secret = AddRoom(1, 0, 0);
  // Pairing raises this value from 1 to 2 when a walk-through door leads here; the last check
  // looks for that.
  Field(Room(secret), Secret) = 1;
  AddDoor(dark, 3, 0, secret);
  AddDoor(secret, 9, 0, dark);
  ASSERT_EQ(CreateDoors(dark), "");
  ASSERT_EQ(CreateDoors(secret), "");
  CInstance* door = DoorsOf(dark)[0];
  Var(door, Status) = 8;
  Var(door, SecretType) = 2;
  // A secret door on the floor's outer edge finds no partner: it opens alone, no partner read.
  AddDoor(dark, 12, 0);
  const size_t before = DoorsOf(dark).size();
  // Creation makes a door for every record in the room, so the old ones go first and the count
  // then rises by just the new record. Fields set by hand go with the old doors and must be set
  // again below.
  for (CInstance* d : DoorsOf(dark)) CallScript("instance_destroy", {Value(int(d->id))});
  ASSERT_EQ(CreateDoors(dark), "");
  ASSERT_EQ(DoorsOf(dark).size(), before + 1);
  door = nullptr;
  CInstance* edge = nullptr;
  // Sorts the two doors by place: the condition picks the pointer that receives d, and place 12 is
  // the one on the outer edge.
  for (CInstance* d : DoorsOf(dark)) (Value(Var(d, Position)) == 12 ? edge : door) = d;
  Var(door, Status) = 8;
  Var(door, SecretType) = 2;
  Var(edge, Status) = 8;
  Var(edge, SecretType) = 2;
  ASSERT_EQ(CallReporting("Dungeon_InitDoors"), "");
  // The edge door looks at y 16 - 56 = -40, where no door stands, and gets -4. It still opens,
  // without going on to a partner's room.
  EXPECT_EQ(Value(Var(edge, LinkedDoor)).Real(), -4);
  EXPECT_EQ(Get(edge, Status), 9);
  // The partner was not given kind 2 by hand: the first pairing loop hands it over, and the second
  // loop opens both doors. The lights made for the dark side in the first loop are destroyed in
  // the second, which leaves -1.
  for (CInstance* d : {door, DoorsOf(secret)[0]}) {
    EXPECT_EQ(Get(d, Status), 9);
    EXPECT_EQ(Get(d, SecretType), 2);
    EXPECT_EQ(Get(d, EntranceLight), -1);
    EXPECT_EQ(Get(d, FloorLight), -1);
  }
  EXPECT_EQ(Value(Field(Room(secret), Secret)).Real(), 2);
}

// The tiles of a Top door at (x, y) = (112, 16) of a room at the origin on floor 2 (theme band
// T = 10), by state. Each case names cells that must hold a tile, and cells that must stay empty.
TEST_F(DoorWork, TopDoorTilesPerStatus) {
  const int room = AddRoom(0, 0);
  constexpr int T = 10;
  const double x = 112, y = 16;
  // Tile numbers count along a sheet 156 tiles wide, so (72, 2) is 2 * 156 + 72 = 384. A 0 in the
  // cases stands for an empty cell.
  auto id = [](int col, int row) { return int64_t(row) * 156 + col; };
  struct Cell {
    const char* layer;
    double dx, dy;
    int64_t tile;
  };
  // The state alone does not settle the picture. State 9 shows a passage for kind 1 and plain wall
  // tiles for kind 2, and state 0 has a different light block for each of the lighting frames 0, 1
  // and 3.
  const struct Case {
    int status, secret, lighting;
    std::vector<Cell> cells;
  } cases[] = {
      {0, -1, 0, {{"TMID_Decor_Upper", 8, 8, id(72, 2)}, {"TMID_Decor_Upper", 0, 8, id(70, T)}, {"TMID_Tiles_Highest", 0, 0, id(50, T)}}},
      {10, -1, 0, {{"TMID_Decor_Upper", 8, 8, id(72, 2)}, {"TMID_Decor_Upper", 24, 8, id(71, T)}}},
      {0, -1, 1, {{"TMID_Decor_Upper", 8, 8, id(70, 0)}}},
      {0, -1, 3, {{"TMID_Decor_Upper", 8, 8, id(74, T)}}},
      {1, -1, 0, {{"TMID_Decor_Upper", 0, 8, id(70, T + 4)}, {"TMID_Decor_Upper", 24, 16, id(73, T + 5)}}},
      {6, -1, 0, {{"TMID_Decor_Upper", 0, 8, id(74, T + 4)}}},
      {2, -1, 0, {{"TMID_Decor_Upper", 0, 8, id(86, T)}}},
      {7, -1, 0, {{"TMID_Decor_Upper", 0, 8, id(86, T + 2)}}},
      {4, -1, 0, {{"TMID_Tiles_Highest", 0, 0, id(58, T)}, {"TMID_Decor_Upper", 8, 8, id(60, T + 2)}}},
      {3, -1, 0, {{"TMID_Tiles_Highest", 0, 0, id(50, T)}, {"TMID_Decor_Upper", 8, 8, 0}}},
      {8, 0, 0, {{"TMID_Walls_Upper", 8, 0, id(6, T)}, {"TMID_Decor_Upper", 8, 8, id(94, T + 4)}, {"TMID_Tiles_Highest", 0, 0, 0}}},
      {8, 1, 0, {{"TMID_Walls_Upper", 8, 16, id(6, T + 2)}, {"TMID_Decor_Upper", 8, 8, 0}}},
      {8, 2, 0, {{"TMID_Walls_Upper", 8, 0, 0}, {"TMID_Decor_Upper", 8, 8, 0}, {"TMID_Tiles_Highest", 0, 0, 0}}},
      {9, 1, 0, {{"TMID_Walls_Upper", 8, 8, 0}, {"TMID_Decor_Upper", 0, 8, id(98, T)}, {"TMID_Tiles_Highest", 0, 0, id(62, T + 4)}}},
      {9, 1, 3, {{"TMID_Decor_Upper", 8, 8, id(106, T)}}},
      // x 112 lies on a 16-pixel boundary: columns 7, 6, 7, 6.
      {9, 2, 0, {{"TMID_Tiles_Highest", 0, 0, id(7, T)}, {"TMID_Tiles_Highest", 8, 0, id(6, T)}, {"TMID_Walls_Upper", 0, 8, id(7, T + 1)}}},
  };
  for (const Case& c : cases) {
    // Painting does not erase the doorway first, so leftovers from the case before would spoil the
    // checks for empty cells. The cleared 16 x 8 tiles span x 64 to 192 and y 0 to 64, around the
    // door at (112, 16).
    for (auto [layer, g] : {std::pair{"Tiles_Walls_Upper", "TMID_Walls_Upper"}, {"Tiles_Decor_Upper", "TMID_Decor_Upper"},
                            {"Tiles_Highest", "TMID_Tiles_Highest"}})
      CallScript("ClearTileBlock", {Global(g), 64, 0, 16, 8});
    const Value door = Create(x, y, "ObjsDoors_Upper", oDoor);
    CInstance* d = Inst(door);
    Var(d, RoomIndex) = room;
    Var(d, Location) = "Top";
    Var(d, Status) = c.status;
    Var(d, SecretType) = c.secret;
    Var(d, LightingFrame) = c.lighting;
    ASSERT_EQ(CallReporting("Door_DrawTiles", {door}), "") << c.status;
    for (const Cell& cell : c.cells)
      EXPECT_EQ(TileAt(cell.layer, x + cell.dx, y + cell.dy), cell.tile)
          << "status " << c.status << " secret " << c.secret << " " << cell.layer << " +" << cell.dx << "," << cell.dy;
    CallScript("instance_destroy", {door});
  }
}

TEST_F(DoorWork, OtherSidesFloorsAndThemes) {
  const int room = AddRoom(0, 0);
  auto id = [](int col, int row) { return int64_t(row) * 156 + col; };
  // Neither the doors nor their tiles are removed between calls, so each call needs a spot of its
  // own. On level 2 the band is T = 10 until a theme is forced.
  auto draw = [&](const char* location, double x, double y, int status, int floor, int secret = -1) {
    const Value door = Create(x, y, floor == 1 ? "ObjsDoors_Upper" : "ObjsDoors_Lower", oDoor);
    Var(Inst(door), RoomIndex) = room;
    Var(Inst(door), Location) = location;
    Var(Inst(door), Status) = status;
    Var(Inst(door), FloorLevel) = floor;
    Var(Inst(door), SecretType) = secret;
    EXPECT_EQ(CallReporting("Door_DrawTiles", {door}), "");
  };
  draw("Bottom", 112, 216, 4, 1);
  // The lintel of a bottom door lies 16 pixels under its y, at 216 + 16 = 232. The exit's doorway
  // picture starts 8 pixels in from x, at row T + 4.
  EXPECT_EQ(TileAt("TMID_Tiles_Highest", 112, 232), id(58, 10));
  EXPECT_EQ(TileAt("TMID_Decor_Upper", 120, 216), id(58, 14));
  draw("Left", 16, 112, 4, 1);  // only the frame and the wall above on the sides
  EXPECT_EQ(TileAt("TMID_Tiles_Highest", 16, 112), id(62, 10));
  EXPECT_EQ(TileAt("TMID_Decor_Upper", 24, 120), 0) << "no doorway block for an exit on a side";
  draw("Left", 16, 56, 0, 1);
  EXPECT_EQ(TileAt("TMID_Decor_Upper", 24, 64), id(72, 0)) << "the light block of an open doorway";
  EXPECT_EQ(TileAt("TMID_Tiles_Highest", 16, 96), id(6, 13 + 1)) << "the wall above, y 96 on a 16 boundary";
  // The lower floor: lintel and post columns move, walls go 17 to the right, H is the upper walls.
  draw("Top", 112, 40, 1, 0);
  // The lintel moves from column 50 to 54 on the lower floor.
  EXPECT_EQ(TileAt("TMID_Walls_Upper", 112, 40), id(54, 10));
  draw("Right", 192, 112, 8, 0, 1);
  EXPECT_EQ(TileAt("TMID_Walls_Lower", 192, 120), id(8 + 17, 10));
  // A forced theme of 11 uses band 70; 12 is no theme.
  Field(Room(room), ForcedTheme) = 11;
  // Theme 11 starts at row 4 + 6 * 11 = 70, and the picture of state 1 begins 4 rows into the
  // band, at 74.
  draw("Top", 56, 16, 1, 1);
  EXPECT_EQ(TileAt("TMID_Decor_Upper", 56, 24), id(70, 74));
  Field(Room(room), ForcedTheme) = 12;
  // With 12 the level number decides again: band 10, so row 14.
  draw("Top", 168, 16, 1, 1);
  EXPECT_EQ(TileAt("TMID_Decor_Upper", 168, 24), id(70, 14));
}

TEST_F(DoorWork, SecretDoorsOpenInPairsAndLightsFollowTheState) {
  const Value a = Create(0, 0, "ObjsDoors_Upper", oDoor), b = Create(300, 0, "ObjsDoors_Upper", oDoor);
  // The link goes one way, from a to b, so what changes on b comes from the call on a. The kinds
  // differ at first, and the partner must take over the opener's kind 0.
  Var(Inst(a), LinkedDoor) = b;
  Var(Inst(a), SecretType) = 0;
  Var(Inst(b), SecretType) = 1;
  Var(Inst(a), UpdateStatus) = false;
  Var(Inst(b), UpdateStatus) = false;
  CallScript("Door_OpenSecretDoor", {a});
  for (const Value& d : {a, b}) {
    EXPECT_EQ(Get(Inst(d), Status), 9);
    EXPECT_TRUE(Value(Var(Inst(d), UpdateStatus)).Truthy());
    EXPECT_EQ(Get(Inst(d), SecretType), 0);
  }
  // No link is set on this door. The empty error text shows that opening it does not fail for want
  // of a partner.
  const Value alone = Create(600, 0, "ObjsDoors_Upper", oDoor);
  EXPECT_EQ(CallReporting("Door_OpenSecretDoor", {alone}), "");
  EXPECT_EQ(Get(Inst(alone), Status), 9);

  const struct {
    const char* location;
    double dir, opposite;
  } sides[] = {{"Top", 1, 2}, {"Bottom", 2, 1}, {"Left", 3, 4}, {"Right", 4, 3}, {"top", -1, -1}};
  for (const auto& s : sides) {
    EXPECT_EQ(CallScript("Door_LocationToDir", {s.location}).Real(), s.dir) << s.location;
    EXPECT_EQ(CallScript("Door_LocationToOppositeDir", {s.location}).Real(), s.opposite) << s.location;
  }
  // A number is not a string and is refused before any name is compared.
  EXPECT_EQ(CallScript("Door_LocationToDir", {1}).Real(), -1);

  const int room = AddRoom(0, 0, 1);
  CInstance* d = Inst(a);
  Var(d, RoomIndex) = room;
  // The colour is 1 throughout, so the first stored value reads 1 when shown and 0 when hidden.
  // The other handle is -1, so the script also has to cope with a light that does not exist.
  Var(d, FloorLight) = CallScript("Lighting_CreateLight", {room, 0, 0, 1, Array({1, 1, 1})});
  Var(d, EntranceLight) = -1;
  // Both groups are covered. State 10 hides the lights although the tile code paints it as an open
  // doorway.
  for (int status : {0, 4, 9, 1, 2, 8, 10}) {
    Var(d, Status) = status;
    // The script takes no argument and works on its self, so it is called as the door.
    CallScriptAs(d, "Door_UpdateLights");
    const bool shown = !(status == 1 || status == 2 || status == 8 || status == 10);
    EXPECT_EQ(Value(Field(Room(room), Lights_RGB)[0]).Real(), shown ? 1 : 0) << status;
  }
}

TEST_F(DoorWork, TheDoorsStepAnimatesForEightStepsAndRefreshesItsBlocker) {
  const int room = AddRoom(0, 0);
  AddDoor(room, 12, 1);
  ASSERT_EQ(CreateDoors(room), "");
  CInstance* d = DoorsOf(room)[0];
  CInstance* wall = Wall(d);
  // A new door's first refresh happens here, in its own step: the wall starts to block and
  // UpdateStatus drops.
  ASSERT_EQ(RunEvent("bws_Object_oDoor_Step_0", d), "");
  EXPECT_TRUE(Value(Var(wall, BlockTavin)).Truthy()) << "the first step refreshes a shut door";
  EXPECT_FALSE(Value(Var(d, UpdateStatus)).Truthy());
  // Opening stays in state 6 for seven steps. The eighth sets state 0, drops Open and frees the
  // wall together, so the hero is not held up for a step longer.
  Var(d, Open) = true;
  for (int step = 1; step <= 7; ++step) {
    ASSERT_EQ(RunEvent("bws_Object_oDoor_Step_0", d), "");
    EXPECT_EQ(Get(d, Status), 6) << step;
  }
  ASSERT_EQ(RunEvent("bws_Object_oDoor_Step_0", d), "");
  EXPECT_EQ(Get(d, Status), 0);
  EXPECT_FALSE(Value(Var(d, Open)).Truthy());
  EXPECT_FALSE(Value(Var(wall, BlockTavin)).Truthy()) << "walkable in the same step";
  EXPECT_FALSE(Value(Var(wall, BlockProjectiles)).Truthy());

  // The same request on an exit ends in state 4 instead of 0.
  Var(d, Exit) = true;
  Var(d, Open) = true;
  for (int step = 0; step < 8; ++step) RunEvent("bws_Object_oDoor_Step_0", d);
  EXPECT_EQ(Get(d, Status), 4);
  EXPECT_TRUE(Value(Var(wall, BlockTavinCarry)).Truthy()) << "the exit stops a carrying hero";

  // The pause does not hold the animation up: closing runs its eight steps to state 1 and lifts
  // the pause.
  Glob(Paused) = true;
  Var(d, Close) = true;
  for (int step = 0; step < 8; ++step) RunEvent("bws_Object_oDoor_Step_0", d);
  EXPECT_EQ(Get(d, Status), 1);
  EXPECT_FALSE(Value(Glob(Paused)).Truthy());

  // Unlocking shows state 7 from the first step and ends in 0, although this test set Exit above
  // and has not cleared it. The frame counter is then back at 0, ready for the next change.
  Var(d, Status) = 2;
  Var(d, Unlock) = true;
  ASSERT_EQ(RunEvent("bws_Object_oDoor_Step_0", d), "");
  EXPECT_EQ(Get(d, Status), 7);
  for (int step = 1; step < 8; ++step) RunEvent("bws_Object_oDoor_Step_0", d);
  EXPECT_EQ(Get(d, Status), 0);
  EXPECT_EQ(Get(d, DoorChangeAniFrame), 0);

  // Inside a house every refresh keeps a carrying hero out; states 3, 6, 7 keep the flags.
  Var(game_, House_Inside) = true;
  // Setting UpdateStatus by hand asks for a refresh without a change of state.
  Var(d, UpdateStatus) = true;
  RunEvent("bws_Object_oDoor_Step_0", d);
  EXPECT_TRUE(Value(Var(wall, BlockTavinCarry)).Truthy());
  // The flag is set by hand so that a refresh which rewrote it would show; state 3 has to leave it
  // as it is.
  Var(wall, BlockTavin) = true;
  Var(d, Status) = 3;
  Var(d, UpdateStatus) = true;
  RunEvent("bws_Object_oDoor_Step_0", d);
  EXPECT_TRUE(Value(Var(wall, BlockTavin)).Truthy());
  Var(wall, BlockItems) = false;
  // Step_1 is a separate event from the Step_0 used so far, and it turns BlockItems back on.
  RunEvent("bws_Object_oDoor_Step_1", d);
  EXPECT_TRUE(Value(Var(wall, BlockItems)).Truthy());
}

}  // namespace bw::game::doors_test
