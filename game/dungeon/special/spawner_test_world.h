#pragma once
// Test support for the special-object spawners: the dungeon room world with the
// objects they create, a level of one room whose template section the test
// fills with spots, and recording doubles for the routines they lean on that
// other parts of the level build own (used space, sections and zones, the
// common spawner, the platform search, the jail drawing, the monument
// decoration, the object creators). Each double takes the game's routine's
// place for these tests, so they run the same before and after those routines
// change; used space is kept in C++ with the blocking rule of its kinds, so a
// test reads back exactly what a spawner recorded.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "game/world/dungeon_room_test_world.h"
#include "runner/instance/with_iteration.h"

namespace bw::game::test {

namespace spawner_world {
inline BW_VAR(Level);
inline BW_VAR(Index);
inline BW_VAR(Rooms);
inline BW_VAR(RoomIndex_Entrance);
inline BW_VAR(MaxRollingSpikes);
inline BW_VAR(MaxGuruBars);
inline BW_VAR(RodCharger);
inline BW_VAR(CatacombGrave);
inline BW_VAR(DungeonTemplate);
inline BW_VAR(Section_Color);
inline BW_VAR(SwitchBlock_ActiveColor);
inline BW_VAR(GridW);
inline BW_VAR(GridH);
inline BW_VAR(Section_ID);
inline BW_VAR(Section_WallType);
inline BW_VAR(SpecialObject);
inline BW_VAR(SpecialObject_InSection);
inline BW_VAR(SizeIndex);
inline BW_VAR(LowerDoors);
inline BW_VAR(TemplateClass);
inline BW_VAR(TemplateSubClass);
inline BW_VAR(TemplateName);
inline BW_VAR(Obstacle);
inline BW_VAR(Secret);
inline BW_VAR(UnusedZone);
inline BW_VAR(Warp_DestRoomIndex);
inline BW_VAR(WarpDest_Created);
inline BW_VAR(Switch);
inline BW_VAR(Inst);
inline BW_VAR(Action);
inline BW_VAR(HiddenObjType);
inline BW_VAR(HiddenObjInst);
inline BW_VAR(TreasureItemClass);
inline BW_VAR(UsedSpace);
inline BW_VAR(Template);
inline BW_VAR(Sections);
inline BW_VAR(width);
inline BW_VAR(height);
inline BW_VAR(rotation);
inline BW_VAR(gid);
inline BW_VAR(properties);
inline BW_VAR(name);
inline BW_VAR(value);
inline BW_VAR(EnemyData);
inline BW_VAR(Levels);
inline BW_VAR(LargeMapItems);
inline BW_VAR(ChallengeOptions);
inline BW_VAR(AltarData);
inline BW_VAR(w);
inline BW_VAR(h);
inline BW_VAR(Speed);
inline BW_VAR(W);
inline BW_VAR(H);
inline BW_VAR(MaskSprite);
inline BW_BUILTIN_VAR(x);
inline BW_BUILTIN_VAR(y);
}  // namespace spawner_world

// What the doubles saw and answer. Calls are kept as "Name(arg, arg)".
struct SpawnerDoubles {
  struct Used {
    double x1, y1, x2, y2;
    int kind;
    bool inSection;
    bool operator==(const Used &) const = default;
  };
  std::vector<std::string> calls;
  std::vector<Used> used;
  std::vector<std::vector<double>> sectionAreas;  // {x1, y1, x2, y2} inclusive: what InSectionArea holds
  int zoneAnswer = 2;                             // InUnusedZone when the room has a zone
  std::deque<bool> spawnObj;                      // SpawnObj's answers in turn; false once spent
  bool spawnPots = false;
  bool platform = false;  // PlatformVerify: AltarData becomes `platformRect` when true
  std::vector<double> platformRect = {0, 0, 0, 0};
  double style = 0, variant = 0, carpet = 0, itemClass = 7, potItem = 5;
};
inline SpawnerDoubles &Doubles() {
  static SpawnerDoubles doubles;
  return doubles;
}
inline std::string DoubleArgText(const Value &v) {
  if (v.Text() != nullptr) return v.Text();
  if (v.IsUndefined()) return "undefined";
  if (v.Kind() == KIND_BOOL) return v.Truthy() ? "true" : "false";
  if (v.Kind() == KIND_ARRAY) return "array";
  if (v.Kind() == KIND_OBJECT) return "struct";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v.Real());
  return buf;
}
inline void RecordDouble(const char *routine, ScriptFrame &f) {
  std::string text = std::string(routine) + "(";
  for (int i = 0; i < f.ArgCount(); ++i) text += (i ? ", " : "") + DoubleArgText(f.Arg(i));
  Doubles().calls.push_back(text + ")");
}
inline std::vector<std::string> DoubleCallsOf(const std::string &routine) {
  std::vector<std::string> out;
  for (const std::string &c : Doubles().calls)
    if (c.rfind(routine + "(", 0) == 0) out.push_back(c);
  return out;
}

struct SpawnerDoubleEntry {
  const char *tableName;
  CompiledRoutine routine;
};
inline std::vector<SpawnerDoubleEntry> &SpawnerDoubleList() {
  static std::vector<SpawnerDoubleEntry> list;
  return list;
}
struct SpawnerDoubleRegistration {
  SpawnerDoubleRegistration(const char *tableName, CompiledRoutine routine) {
    SpawnerDoubleList().push_back({tableName, routine});
  }
};
#define SPAWNER_DOUBLE(Name) \
  BW_GAME_SCRIPT_ROUTINE_(spawner_double_##Name, "bws_Script_" #Name, ::bw::game::test::SpawnerDoubleRegistration)

class SpawnerWorld : public DungeonRoomWorld {
 protected:
  CInstance *builder_ = nullptr;
  static constexpr int32_t kGuruBar = 88, kMovingSpikeBlock = 105, kRollingSpike = 113, kVuderedoPiece = 185,
                           kStar = 206, kPushBlock = 261, kRodCharger = 273, kShop = 278, kSwitchBlock = 291,
                           kFloorSwitch = 141;

  std::vector<TestObject> ExtraObjects() const override {
    return {{asset::oDeadGuy, "oDeadGuy", -1, -1, {}},
            {kGuruBar, "oEnemy_Guru_Bar", kWallSprite, -1, {}},
            {kMovingSpikeBlock, "oEnemy_MovingSpikeBlock", kWallSprite, -1, {}},
            // The block's own create defaults (speed, size, no mask yet), as
            // its create event gives them.
            {kRollingSpike, "oRollingSpikeForTests", kWallSprite, -1, {{0, 0}}},
            {kFloorSwitch, "oFloorSwitch", -1, -1, {}},
            {kVuderedoPiece, "oItem_Vuderedo_Main", -1, -1, {}},
            {kStar, "oItem_Star", -1, -1, {}},
            {kPushBlock, "oPushBlock", kWallSprite, -1, {}},
            {kRodCharger, "oRodCharger", -1, -1, {}},
            {kShop, "oShop", -1, -1, {}},
            {asset::oShopCounter, "oShopCounter", kWallSprite, -1, {}},
            {kSwitchBlock, "oSwitchBlock", -1, -1, {{0, 0}}},
            {asset::oMonumentOrnament, "oMonumentOrnament", -1, -1, {}}};
  }
  std::vector<std::string> GlobalScripts() const override { return {"__Tiles"}; }

  void SetUp() override {
    Doubles() = SpawnerDoubles();
    CompiledCodeInfo info;
    Game_FillCompiledCode(&info);
    TestReplacements().clear();
    for (const SpawnerDoubleEntry &s : SpawnerDoubleList()) {
      bool present = false;
      for (int32_t i = 0; i < info.routineCount; ++i)
        if (std::strcmp(info.routines[i].name, s.tableName) == 0) present = true;
      for (TestRoutineRegistration *r = TestRoutineRegistration::Head(); r != nullptr; r = r->Next())
        if (std::strcmp(r->Entry().name, s.tableName) == 0) present = true;
      if (!present) new TestRoutineRegistration(s.tableName, s.routine);
      TestReplacements().push_back({s.tableName, s.routine, nullptr});
    }
    DungeonRoomWorld::SetUp();
    for (const char *layer : {"ObjsHigher_Upper", "ObjsHigher_Lower", "System"}) AddLayer(layer);
    Glob(spawner_world::LargeMapItems) = CallScript("ds_list_create");
    Glob(spawner_world::ChallengeOptions) = Zeros(9);
    Value enemies = Zeros(131);
    for (int32_t kind : {kGuruBar, kMovingSpikeBlock, kRollingSpike}) enemies.Set(kind, EnemyRecord(1));
    Glob(spawner_world::EnemyData) = enemies;
    // The special-object pass's per-room flags as it starts a room.
    for (const char *flag :
         {"Switch_Add", "SpawnedRollingSpikes", "SpawnedMovingSpikeBlocks", "SpawnedShop", "SpawnedVuderedo",
          "SpawnedMonumentSpecialObj", "SpawnedTreasure", "SpawnedCrystal", "SpawnedWarp", "SpawnedPots",
          "SpawnedTorches", "SpawnedBlocks", "SpawnedWater", "SpawnedMovingFloors", "SpawnedCarpets"})
      CallScript("variable_global_set", {flag, false});
    CallScript("variable_global_set", {"SpawnedCarpetStyle", 0});
    CallScript("variable_global_set", {"SpawnedStarInst", -4});
    CallScript("variable_global_set", {"TorchGroupIndex", 0});
    // The level build runs the spawners as the game controller; the walls they make are kept in
    // its WallInst.
    builder_ = Spawn(asset::oTavin, 0, 0, layers_[6]);
    NewLevel(4);
    CallScript("random_set_seed", {7});
  }
  void TearDown() override {
    DungeonRoomWorld::TearDown();
    TestReplacements().clear();
  }
  // A routine run as the level build runs it.
  Value Run(const char *routine, std::vector<Value> args = {}) {
    return CallScriptAs(builder_, routine, std::move(args));
  }
  // A fresh world for the next case of a table.
  void Restart() {
    TearDown();
    SetUp();
  }

  // An enemy data record whose kind has `tickets` on every level.
  static Value EnemyRecord(int tickets) {
    Value levels;
    for (int32_t i = 14; i >= 0; --i) levels.Set(i, tickets);
    Value record = Struct();
    Field(record, spawner_world::Levels) = levels;
    return record;
  }

  // A level of rooms 0 (the entrance, unless `entrance` says otherwise) and 1,
  // both 256 x 256 at (256 * i, 512), section 0 of an empty template.
  void NewLevel(int index, int entrance = 0) {
    using namespace spawner_world;
    Value level = Struct();
    Field(level, Index) = index;
    Field(level, RoomIndex_Entrance) = entrance;
    Field(level, MaxRollingSpikes) = 2;
    Field(level, MaxGuruBars) = 2;
    Field(level, RodCharger) = false;
    Field(level, CatacombGrave) = false;
    Field(level, SwitchBlock_ActiveColor) = 0;
    Value plan = Struct();
    Value planRooms;
    Value rooms;
    for (int32_t i = 1; i >= 0; --i) {
      Value planRoom = Struct();
      Field(planRoom, Section_Color) = 1;
      planRooms.Set(i, planRoom);
      rooms.Set(i, NewRoom(256 * i, 512));
    }
    Field(plan, Rooms) = planRooms;
    Field(level, DungeonTemplate) = plan;
    Field(level, Rooms) = rooms;
    Glob(spawner_world::Level) = level;
  }
  static Value NewRoom(double rx, double ry) {
    using namespace spawner_world;
    Value room = Struct();
    Field(room, x) = rx;
    Field(room, y) = ry;
    Field(room, width) = 256;
    Field(room, height) = 256;
    Field(room, GridW) = 1;
    Field(room, GridH) = 1;
    Field(room, Section_ID) = 0;
    Field(room, Section_WallType) = 0;
    Field(room, SpecialObject) = 0;
    Field(room, SpecialObject_InSection) = false;
    Field(room, SizeIndex) = 0;
    Field(room, LowerDoors) = false;
    Field(room, TemplateClass) = 0;
    Field(room, TemplateSubClass) = 0;
    Field(room, TemplateName) = "Test";
    Field(room, Obstacle) = 0;
    Field(room, Secret) = -1;
    Field(room, UnusedZone) = -1;
    Field(room, Warp_DestRoomIndex) = -1;
    Field(room, WarpDest_Created) = false;
    Value sw = Struct();
    Field(sw, spawner_world::Inst) = -4;
    Field(sw, Action) = 0;
    Field(sw, HiddenObjType) = 0;
    Field(sw, HiddenObjInst) = -4;
    Field(sw, TreasureItemClass) = -1;
    Field(room, Switch) = sw;
    Field(room, UsedSpace) = Array({});
    Value tmpl = Struct();
    Field(tmpl, Sections) = Array({Struct(), Struct()});
    Field(room, Template) = tmpl;
    return room;
  }
  static Value LevelRecord() { return Glob(spawner_world::Level).Get(); }
  static Value Room(int i = 1) { return Value(Field(LevelRecord(), spawner_world::Rooms))[i]; }
  // The room's template section `section` (0 unless the room's Section_ID says
  // otherwise).
  static Value Section(int i = 1, int section = 0) {
    return Value(Field(Value(Field(Room(i), spawner_world::Template)), spawner_world::Sections))[section];
  }
  // A template object: a rectangle in template pixels with its tile id and
  // properties.
  static Value Spot(double sx, double sy, double sw, double sh, std::vector<std::pair<const char *, Value>> props = {},
                    double rot = 0, double tile = 0) {
    using namespace spawner_world;
    Value s = Struct();
    Field(s, x) = sx;
    Field(s, y) = sy;
    Field(s, width) = sw;
    Field(s, height) = sh;
    Field(s, rotation) = rot;
    Field(s, gid) = tile;
    Value list = Array({});
    int32_t n = 0;
    for (auto &[k, v] : props) {
      Value p = Struct();
      Field(p, name) = k;
      Field(p, value) = v;
      list.Set(n++, p);
    }
    Field(s, properties) = list;
    return s;
  }
  static void SetSpots(const char *list, std::initializer_list<Value> spots, int room = 1, int section = 0) {
    CallScript("variable_struct_set", {Section(room, section), list, Array(spots)});
  }
  static int Count(int object) {
    int n = 0;
    for (CInstance *i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      n += i->objectIndex == object && Instance_CountsForWith(i);
    return n;
  }
  static std::vector<CInstance *> All(int object) {
    std::vector<CInstance *> out;
    for (CInstance *i = g_currentRoom->firstActive; i != nullptr; i = i->roomNext)
      if (i->objectIndex == object && Instance_CountsForWith(i)) out.push_back(i);
    return out;
  }
  // A door instance with its top-left corner at (dx, dy) (32 x 24).
  CInstance *Door(double dx, double dy) { return Inst(Create(dx, dy, "ObjsDoors_Upper", asset::oDoor)); }
  // An 8 x 8 wall scaled to sw x sh tiles.
  CInstance *WallAt(double wx, double wy, double sw = 1, double sh = 1) {
    const Value wall = Run("WallObj_Create", {"Objs_Lower", wx, wy, sw, sh});
    return Inst(wall);
  }
  static double Real(CInstance *inst, VariableName &v) { return Value(Var(inst, v)).Real(); }
  static double FieldReal(const Value &record, VariableName &v) { return Value(Field(record, v)).Real(); }
  // The draws of the global generator after `seed`: `random(1)` values, for
  // replaying a routine's order of draws in the test.
  static void Seed(int seed) { CallScript("random_set_seed", {seed}); }
  // Seeds the generator with the first seed whose first `random(1)` lies below p, so that a
  // routine's first chance passes; the seed is returned.
  static int SeedPassing(double p) {
    for (int s = 1;; ++s) {
      Seed(s);
      if (CallScript("random", {1}).Real() < p - 0.001) {
        Seed(s);
        return s;
      }
    }
  }
  // The tileset index of the tile under a pixel of a tilemap global, mirroring left aside.
  static int32_t TileIndex(const char *tilemapGlobal, double px, double py) {
    return CallScript("tile_get_index", {double(TileAt(tilemapGlobal, px, py))}).Int();
  }
};

}  // namespace bw::game::test
