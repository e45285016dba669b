// The hero's frame as the game runs it: his Step and End Step events in a floor with 200 wall
// blockers, the hero walking by himself (the automatic walk) along a room between its walls, so
// every step moves him against the walls and runs the floor hazards, the closing controller
// checks and his lamp light. Limit: 100 us a step (0.6% of the 16.7 ms frame). The peer in the
// same run is the floor of any mover's wall test: the runner's own place_meeting against the walls
// on both axes, called the same way (through the routine facade's Call).
//
// The hero's sprite set is not built here (the character sheets are not loaded), so his set-up
// and UpdateSprites stand in.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"
#include "runner/base/launch.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/instance/object_table.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "runner/room/rooms.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/variable_names.h"
#include "runner/value/heap/vx_exception.h"
#include "tests/support/game_data_variant.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::hero_step_bench {

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(StartDir);
BW_VAR(Rooms);
BW_VAR(DungeonTemplate);
BW_VAR(Map_RoomIndex);
BW_VAR(TemplateName);
BW_VAR(Heat);
BW_VAR(Visited);
BW_VAR(RoomSongIndex);
BW_VAR(Doors);
BW_VAR(CurrentRoom);
BW_VAR(CurrentRoomIndex);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(SlotEquiped);
BW_VAR(ChallengeOptions);
BW_VAR(ArcadeVP_Show);
BW_VAR(DB_Inst);
BW_VAR(Paused);
BW_VAR(MosaicDo);
BW_VAR(RoomFadeBlackOut);
BW_VAR(Cursed);
BW_VAR(CurseEffect);
BW_VAR(TavinLight_Pos);
BW_VAR(TavinLight_RGB);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(RoomTransition);
BW_VAR(Mosaic_SizeDir);
BW_VAR(State);
BW_VAR(AutoMoveDirX);
BW_VAR(AutoMoveDirY);
BW_VAR(AutoMoveSpeed);
BW_VAR(AutoMoveFrames);
BW_VAR(FloorLevel);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockItems);
BW_VAR(BlockProjectiles);
BW_VAR(IsStairs);
BW_VAR(IsSwitchBlock);
BW_VAR(GID);
BW_VAR(width);
BW_VAR(height);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(layer_create);
BW_FUNCTION(layer_tilemap_create);
BW_FUNCTION(place_meeting);

// The ring of the hero's room takes 60 of these (32 along top and bottom, 28 down the sides); the
// constructor places the other 140 outside it.
constexpr int32_t kWalls = 200;
// The slot the 16 x 16 test box is put in, and the sprite that oWall's object record names. Both
// uses must agree, or the walls have no box to collide with.
constexpr int32_t kWallSprite = 863;
// 256 cells of the tile set's 8 pixels make 2048, the room's width and height, so a change to any
// of the three needs the others changed too.
constexpr int32_t kRoomCells = 256;  // the tilemaps cover the whole 2048 x 2048 floor

BW_VAR(WaterTileStart1);
BW_VAR(WaterTileStart2);
BW_VAR(WaterTileStart3);
BW_VAR(WaterTileStart4);
BW_VAR(WaterTileStart5);
BW_VAR(WaterTileStart6);
BW_VAR(TMID_Floor_Lower);
BW_VAR(TMID_Walls_Lower);
BW_VAR(TMID_Decor_Lower);
BW_VAR(TMID_Water_Lower);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Tiles_Highest);
BW_VAR(TMID_Tiles_Higher);
// The constructor walks this list in order, and a global's place in it decides the depth of its
// layer. Each name must begin with the five characters "TMID_", because the layer's name is cut
// from what follows them.
VariableName* const kTileGlobals[] = {&TMID_Floor_Lower, &TMID_Walls_Lower, &TMID_Decor_Lower, &TMID_Water_Lower,
                                      &TMID_Floor_Upper, &TMID_Walls_Upper, &TMID_Decor_Upper, &TMID_Water_Upper,
                                      &TMID_Tiles_Highest, &TMID_Tiles_Higher};

// Stands in for a script whose work is skipped. It hands back the result untouched, so the caller
// sees whatever value it had put there before the call.
RValue& Nothing(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }

// Finds a routine by its exact name with a linear search, which is fine for set-up but not for the
// timed loop. Gives nullptr when no entry has the name.
const CompiledRoutineEntry* Routine(const char* name) {
  int32_t count = 0;
  const CompiledRoutineEntry* table = Value_CompiledRoutineTable(&count);
  for (int32_t i = 0; i < count; ++i)
    if (std::strcmp(table[i].name, name) == 0) return &table[i];
  return nullptr;
}
using EventRoutine = void (*)(CInstance*, CInstance*);
// Turns a table entry into a callable event. The stored pointer goes through a plain function type
// first, and the last cast is unchecked: the name must be that of an event taking self and other,
// since a script has a different signature.
EventRoutine Event(const char* name) {
  const CompiledRoutineEntry* e = Routine(name);
  return e == nullptr ? nullptr : reinterpret_cast<EventRoutine>(reinterpret_cast<void (*)()>(Value_CompiledEntryRoutine(e)));
}

// Calls a game script by name with no self or other. The arguments are passed as one contiguous
// block starting at the first element, so this relies on Value having the same layout as the
// RValue it wraps. An empty list passes null, because front() on an empty vector is undefined.
// Adopt takes over the result.
Value Run(const char* name, std::vector<Value> args = {}) {
  int id = -1;
  Function_Find(name, &id);
  RValue result;
  Value_InitUndefined(&result);
  Script_Run(id, nullptr, nullptr, int(args.size()), &result, args.empty() ? nullptr : args.front().Raw());
  return Value::Adopt(result);
}

// The floor: the hero in a 256 x 256 room with a wall ring, the rest of the 200 walls in the
// other rooms; the controllers the hero reads; the level, room and inventory records.
class HeroFloor {
 public:
  HeroFloor() {
    Main_RunnerFillRuntimeHooks();
    // Both consoles are silenced, so text written by the game's routines neither costs time in the
    // loop nor mixes with the benchmark's report.
    Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
    Value_RuntimeHooks().mainConsoleWrite = [](const char*) {};
    // No sprite set is built here: the set-up that loads it and the sprite choice stand in.
    test::TestReplacements() = {{"bws_Script_Tavin_LoadCharacterIndex", &Nothing, nullptr},
                                {"bws_Script_Tavin_SetStartingItems", &Nothing, nullptr},
                                {"bws_Script_UpdateSprites", &Nothing, nullptr}};
    std::vector<std::string> constructors;
    ::bw::test::ReadGameConstructors(&constructors, &error);
    file_ = test::RoutineTableFile({"__Tavin", "__Star", "__Sword", "__Shield", "__Rods"},
                                   [](datawin::Writer& w) { WriteAssets(w); }, constructors, &error);
    // The two calls above report through the same string, so this one test covers them as well as
    // the load itself.
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) {
      error = "cannot load the routine table: " + error;
      return;
    }
    Run("math_set_epsilon", {0.000001});
    // The numbers are width, height and origin. With the origin at 6, 11 the hero's box at 128,
    // 128 covers x from 122 to 134 and y from 117 to 129, well clear of the wall ring.
    Sprite(asset::sTavin_HitBox, 12, 12, 6, 11);
    Sprite(kWallSprite, 16, 16, 0, 0);
    Sprite(asset::sDoor_H, 32, 24, 0, 0);
    room_ = std::make_unique<CRoom>();
    room_->width = 2048;
    room_->height = 2048;
    // A plain pointer to a room this object owns. It is set before anything is created in the
    // room, and the destructor clears it before room_ is freed.
    g_currentRoom = room_.get();
    RoomLayer* upper = RoomLayers_CreateLayer(room_.get(), 10, "Objs_Upper");
    RoomLayer* lower = RoomLayers_CreateLayer(room_.get(), 20, "Objs_Lower");
    for (const char* name : {"ObjsHigher_Upper", "ObjsHigher_Lower", "ObjsFloor_Upper", "ObjsFloor_Lower",
                             "ObjsDoors_Upper", "ObjsDoors_Lower", "ObjsHighest", "System"})
      RoomLayers_CreateLayer(room_.get(), 30, name);
    int depth = 100;
    for (VariableName* global : kTileGlobals) {
      // The offset of 5 drops "TMID_", so TMID_Floor_Lower gets a layer called "Floor_Lower". The
      // depth is raised before each use: the ten layers run from 110 to 200.
      const Value id = frame_.Call(layer_create, depth += 10, global->Name() + 5);
      // Tile set 0 is the single "tsDungeon" record that WriteAssets puts in the file.
      RoutineFrame::Global(*global) = frame_.Call(layer_tilemap_create, id, 0, 0, 0, kRoomCells, kRoomCells);
    }
    RoutineFrame::Global(LayerID_Objs_Upper) = upper->id;
    RoutineFrame::Global(LayerID_Objs_Lower) = lower->id;
    // Has to come before the hero is made, since his Create event may already read these globals.
    Records();
    // The object records of these three carry no Create event, so the fields the hero's routines
    // read from them are set by hand just below.
    for (int32_t object : {asset::oCamera, asset::oRender, asset::oHUD}) Spawn(object, 0, 0, upper);
    RoutineFrame::Member(asset::oCamera, RoomTransition) = 0;
    RoutineFrame::Member(asset::oRender, Mosaic_SizeDir) = 0;
    // The ring of the hero's room: 16 a side along the top and bottom, 14 down each side.
    int walls = 0;
    // Sixteen walls of 16 pixels span the 256 pixel room, corners included. That is why the side
    // walls in the next loop run only from 1 to 14.
    for (int i = 0; i < 16; ++i, walls += 2) {
      Wall(float(i * 16), 0, upper);
      Wall(float(i * 16), 240, upper);
    }
    for (int i = 1; i < 15; ++i, walls += 2) {
      Wall(0, float(i * 16), upper);
      Wall(240, float(i * 16), upper);
    }
    // Fills up to kWalls outside the hero's room. The first 100 go at y 64 from x 256 to 1840, the
    // remaining 40 at y 576 from x 256 to 880. They add to the number of walls in the floor
    // without standing in his way.
    for (int i = 0; walls < kWalls; ++i, ++walls) Wall(float(256 + (i % 100) * 16), float(64 + (i / 100) * 512), upper);
    // Unlike Spawn, this goes through the game's own creation call, so the hero's Create event
    // runs. An exception is turned into error here because one leaving the constructor would keep
    // the destructor from running, and the global tables would stay filled for the next benchmark.
    try {
      hero_ = Base_InstanceIdMapFind(Run("instance_create_layer", {128, 128, "Objs_Upper", asset::oTavin}).Int());
    } catch (const VxBWSException& e) {
      error = "the hero's Create event: " + testing_io::ThrownMessage(e.Value());
      return;
    }
    if (hero_ == nullptr) {
      error = "no hero was made";
      return;
    }
    // Written after the Create event has finished, so its own starting values cannot replace
    // these. The direction 1, 0 sends him right at a speed of 1.5.
    Hero(State) = 5;
    Hero(AutoMoveDirX) = 1;
    Hero(AutoMoveDirY) = 0;
    Hero(AutoMoveSpeed) = 1.5;
    Hero(AutoMoveFrames) = -1;  // walks until stopped
    // Looked up once here, so the timed frames call the routines directly without a search by
    // name.
    step_ = Event("bws_Object_oTavin_Step_0");
    endStep_ = Event("bws_Object_oTavin_Step_2");
  }
  ~HeroFloor() {
    if (room_ != nullptr) {
      Instance_RoomRemoveAllActiveInstances(room_.get());
      Instance_RoomRemoveAllDeactivatedInstances(room_.get());
      RoomLayers_DestroyAll(room_.get());
    }
    Base_InstanceIdMapTakeAll();
    EventLists_Free();
    Instance_ObjectTableClear();
    Instance_ObjectTableSetSlotCount(0);
    g_currentRoom = nullptr;
    Sprite_TableClear();
    test::TestReplacements().clear();
    Rooms_Free();
    Value_CodeTableClear();
    Script_Free();
    GameData_Free();
    Main_CompiledBindingFree();
  }

  // One frame of the hero: Step, then End Step; he turns back when the walls have stopped him.
  bool Frame(benchmark::State& state) {
    // Kept for an exact comparison after the frame: a blocked hero has precisely the same x, while
    // any movement, however small, changes it.
    const float before = hero_->x;
    try {
      step_(hero_, hero_);
      endStep_(hero_, hero_);
    } catch (const VxBWSException& e) {
      // SkipWithError does not leave the benchmark loop by itself; the false returned next makes
      // the caller break out.
      state.SkipWithError(("the hero's frame: " + testing_io::ThrownMessage(e.Value())).c_str());
      return false;
    }
    // Subtracting from zero flips the sign, so 1 becomes -1 and -1 becomes 1. The blocked frame
    // itself moves nothing, and the next one heads the other way. This keeps him walking between
    // the walls for as many iterations as the benchmark asks.
    if (hero_->x == before) Hero(AutoMoveDirX) = Value(0) - Value(Hero(AutoMoveDirX));
    // The frame's collection step takes the hero's garbage (the light's position and colour
    // arrays) as the runner's frame does; every 64 frames keeps the heap as small as the game's.
    if (++frames_ % 64 == 0) GC_Collect(-1);
    return true;
  }
  // The peer: a mover's wall test on both axes, nothing else.
  bool PeerFrame() {
    // The hero is self, so place_meeting tests his collision box at the given position.
    RoutineFrame f(hero_, hero_, "bench peer");
    const bool blockedX = f.Call(place_meeting, hero_->x + 2, hero_->y, asset::oWall).Truthy();
    // Both results are stored before they are combined. Written inside the return, the second test
    // would be skipped whenever the first one hit, and the peer would cost half as much.
    const bool blockedY = f.Call(place_meeting, hero_->x, hero_->y + 2, asset::oWall).Truthy();
    return blockedX || blockedY;
  }

  std::string error;

 private:
  // Gives a reference into the live instance, so assigning to the result changes the hero's own
  // variable.
  VariableRef Hero(VariableName& v) { return VariableRef::OfObject(Value_AsObject(hero_), v); }

  // The records the hero and the controller read.
  void Records() {
    // Describes a level with one room at index 0: 256 x 256 at the origin, with no doors. The same
    // layout value serves as the plan's only room and as CurrentRoom, matching CurrentRoomIndex 0.
    RoutineFrame& f = frame_;
    Value level = f.NewStruct();
    f.Member(level, Index) = 1;
    f.Member(level, StartDir) = 2;
    Value room = f.NewStruct();
    f.Member(room, TemplateName) = "";
    f.Member(room, Heat) = false;
    f.Member(room, Visited) = true;
    f.Member(room, RoomSongIndex) = 0;
    f.Member(level, Rooms) = f.Array({room});
    Value layout = f.NewStruct();
    f.Member(layout, x) = 0;
    f.Member(layout, y) = 0;
    f.Member(layout, width) = 256;
    f.Member(layout, height) = 256;
    f.Member(layout, Doors) = f.Array({});
    Value plan = f.NewStruct();
    f.Member(plan, Rooms) = f.Array({layout});
    f.Member(level, DungeonTemplate) = plan;
    Value grid;
    // Rows and columns are written from the highest index down, so the first write already gives
    // the array its full length. Only cell 0, 0 names a room (0); the other 63 hold -1.
    for (int gy = 7; gy >= 0; --gy) {
      Value row;
      for (int gx = 7; gx >= 0; --gx) row.Set(gx, gx == 0 && gy == 0 ? 0 : -1);
      grid.Set(gy, row);
    }
    f.Member(level, Map_RoomIndex) = grid;
    f.Global(Level) = level;
    f.Global(CurrentRoom) = layout;
    f.Global(CurrentRoomIndex) = 0;
    Value data;
    // Makes 47 item classes, again from the top down. Classes 17 and 18 get equal amounts of 6,
    // the others 0, and only class 24 has an Index that is not -1.
    for (int c = 46; c >= 0; --c) {
      Value item = f.NewStruct();
      f.Member(item, Index) = c == 24 ? 0 : -1;  // a candle: the lamp light runs in full
      f.Member(item, Amount) = c == 17 || c == 18 ? 6 : 0;
      f.Member(item, Owns) = f.Array({false});
      data.Set(c, item);
    }
    Value inventory = f.NewStruct();
    f.Member(inventory, ItemData) = data;
    f.Member(inventory, SlotEquiped) = f.Array({-1, -1});
    f.Global(Inventory) = inventory;
    f.Global(ChallengeOptions) = f.Array({0, 0, 0, 0});
    f.Global(ArcadeVP_Show) = false;
    // -4 is the runner's value for no instance.
    f.Global(DB_Inst) = -4;
    f.Global(Paused) = false;
    f.Global(MosaicDo) = false;
    f.Global(RoomFadeBlackOut) = false;
    f.Global(Cursed) = false;
    f.Global(CurseEffect) = 0;
    f.Global(TavinLight_Pos) = f.Array({0, 0, 0});
    f.Global(TavinLight_RGB) = f.Array({0, 0, 0});
    // The water tiles, as the render controller numbers them (none is painted here).
    VariableName* const water[] = {&WaterTileStart1, &WaterTileStart2, &WaterTileStart3,
                                   &WaterTileStart4, &WaterTileStart5, &WaterTileStart6};
    // The step of 156 is the column count of the tile set written in WriteAssets, so the six
    // starts share column 86 in successive rows: 86, 242, 398, 554, 710 and 866.
    for (int i = 0; i < 6; ++i) f.Global(*water[i]) = 86 + 156 * i;
  }
  // Places an instance without running a Create event. The id map entry lets it be found by id,
  // and the activation changes are applied at once, so it is in place before the next set-up step.
  // The room keeps the instance; callers only borrow the pointer.
  CInstance* Spawn(int32_t object, float sx, float sy, RoomLayer* layer) {
    CInstance* inst = Instance_RoomCreateInstanceOnLayer(room_.get(), sx, sy, layer, object);
    Base_InstanceIdMapAdd(inst->id, inst);
    inst->instanceFlags |= INSTANCE_CREATED;
    Room_ApplyActivationChanges(room_.get());
    return inst;
  }
  // oWall has no Create event in this file, so every property the movement code may ask of a wall
  // is given here. Leaving one out would make a read of it fail as an unset variable.
  void Wall(float wx, float wy, RoomLayer* layer) {
    CInstance* w = Spawn(asset::oWall, wx, wy, layer);
    VxObjectBase* o = Value_AsObject(w);
    VariableRef::OfObject(o, FloorLevel) = 2;
    VariableRef::OfObject(o, BlockTavin) = true;
    VariableRef::OfObject(o, BlockTavinCarry) = true;
    VariableRef::OfObject(o, BlockItems) = false;
    VariableRef::OfObject(o, BlockProjectiles) = true;
    VariableRef::OfObject(o, IsStairs) = false;
    VariableRef::OfObject(o, IsSwitchBlock) = false;
    VariableRef::OfObject(o, GID) = 0;
  }
  void Sprite(int32_t index, int32_t w, int32_t h, int32_t ox, int32_t oy) {
    Sprite_PutTestBox(sprites_, index, w, h, ox, oy);
  }
  // Object events refer to code by its position in the routine table, so this gives the index for
  // a name, or nullopt when the table lacks it.
  static std::optional<int32_t> Code(const std::string& name) {
    CompiledCodeInfo info;
    test::FillWithTestRoutines(&info);
    for (int32_t i = 0; i < info.routineCount; ++i)
      if (name == info.routines[i].name) return i;
    return std::nullopt;
  }
  // Static because it runs while the constructor is still building the file: it can use only the
  // writer and constants.
  static void WriteAssets(datawin::Writer& w) {
    struct Obj {
      int32_t index;
      const char* name;
      int32_t sprite, mask;
      bool create;
    };
    // A mask of -1 leaves collisions to the object's own sprite. oTavin is the reverse case: no
    // sprite, but the hit box as mask, so he collides although his character sheets are not
    // loaded.
    const Obj objects[] = {{asset::oCamera, "oCamera", -1, -1, false},      {asset::oDoor, "oDoor", asset::sDoor_H, -1, false},
                           {asset::oHUD, "oHUD", -1, -1, false},            {asset::oTavin_HitBox, "oTavin_HitBox", asset::sTavin_HitBox, -1, false},
                           {asset::oTavin, "oTavin", -1, asset::sTavin_HitBox, true}, {asset::oRender, "oRender", -1, -1, false},
                           {asset::oWall, "oWall", kWallSprite, -1, false}};
    // Records are found by object index and the table ends at oWall, so an object with a higher
    // index would be written past its end. Slots not listed above stay flagged as empty.
    std::vector<datawin::ObjectRecord> records(asset::oWall + 1);
    std::vector<bool> empty(records.size(), true);
    for (const Obj& o : objects) {
      datawin::ObjectRecord& r = records[size_t(o.index)];
      r.name = o.name;
      r.sprite = o.sprite;
      r.mask = o.mask;
      r.visible = false;
      // Type 0, subtype 0 is the Create event. For the hero the name becomes
      // "bws_Object_oTavin_Create_0".
      if (o.create) r.events.push_back({0, 0, Code(std::string("bws_Object_") + o.name + "_Create_0")});
      empty[size_t(o.index)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
    datawin::BackgroundRecord tiles;
    tiles.name = "tsDungeon";
    tiles.hasPage = false;
    tiles.tileWidth = tiles.tileHeight = 8;
    tiles.columns = 156;
    // Frame t shows tile t, for 156 x 100 = 15,600 tiles, which leaves the highest water start,
    // 866, well inside the set.
    for (uint32_t t = 0; t < 156u * 100u; ++t) tiles.frames.push_back(t);
    datawin::WriteBackgroundChunk(w, {tiles});
  }

  std::vector<uint8_t> file_;
  std::unique_ptr<CRoom> room_;
  // Holds the test boxes for as long as the sprite table refers to them.
  std::vector<std::unique_ptr<CSprite>> sprites_;
  // Borrowed from the room, which removes the instance in the destructor.
  CInstance* hero_ = nullptr;
  EventRoutine step_ = nullptr, endStep_ = nullptr;
  int64_t frames_ = 0;
  // Has neither self nor other, so it serves only for globals, new records and calls that need no
  // instance.
  RoutineFrame frame_{nullptr, nullptr, "bench"};
};

void BM_HeroStepAndEndStep(benchmark::State& state) {
  HeroFloor floor;
  if (!floor.error.empty()) {
    state.SkipWithError(floor.error.c_str());
    return;
  }
  for (auto _ : state)
    if (!floor.Frame(state)) break;
  // Shown beside the result for comparison; going over it does not fail the run.
  state.counters["limit_us"] = 100;
  state.counters["walls"] = kWalls;
}
BENCHMARK(BM_HeroStepAndEndStep)->Unit(benchmark::kMicrosecond);

// Uses the same floor as the hero's benchmark but never steps him, so he stays where his Create
// event left him and each iteration repeats the same two tests.
void BM_HeroStep_PeerPlaceMeetingBothAxes(benchmark::State& state) {
  HeroFloor floor;
  if (!floor.error.empty()) {
    state.SkipWithError(floor.error.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(floor.PeerFrame());
  state.counters["walls"] = kWalls;
}
BENCHMARK(BM_HeroStep_PeerPlaceMeetingBothAxes)->Unit(benchmark::kMicrosecond);

}  // namespace bw::game::hero_step_bench
