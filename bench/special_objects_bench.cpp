// The special-object pass for one room, as the level build runs it: the pass, and when it answers
// false the room cleared and the pass run again (at most eight times, as a floor's retries go).
// The room is a 2 x 1 room of level 5 whose section has pot, chest, row, crystal and enemy spots,
// and whose required object is the special item; chickens stand in its enemy rectangles. Pots,
// chests and item draws are counted, not made: their own subsystems are measured elsewhere, and
// the figure is the pass's own choosing, testing and recording. The limit is 5 ms a room.
// The peer is the floor build of the dungeon benchmark (BM_LevelBuild), in the same run:
//   bw_bench --benchmark_filter='BM_SpecialObjectPass|BM_LevelBuild'

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/game_data_in_process.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/launch.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/with_iteration.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/io/json_convert.h"
#include "runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/runtime_hooks.h"
#include "runner/value/variable_names.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::special_objects_bench {

BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(UsedSpace);
BW_VAR(Challenges);
BW_VAR(ChallengeOptions);
BW_VAR(EnemyData);
BW_VAR(Levels);
BW_VAR(PackPoints);
BW_VAR(SpecialItem);
BW_VAR(Item);
BW_VAR(SpawnedBlocks);
BW_VAR(TorchGroupIndex);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Floor_Lower);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_FUNCTION(layer_create);
BW_FUNCTION(layer_tilemap_create);
BW_FUNCTION(random_set_seed);
BW_FUNCTION(array_create);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(Dungeon_Draw_SpecialObjs);

constexpr int32_t kWallSprite = 863, kEnemySprite = 864, kChicken = 77;
int g_made = 0;

RValue& Counted(CInstance*, CInstance*, RValue& result, int, RValue**) {
  ++g_made;
  RValue_InitReal(&result, -1);
  return result;
}

std::string Spot(int x, int y, int w, int h) {
  return "{\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + ",\"width\":" + std::to_string(w) +
         ",\"height\":" + std::to_string(h) + ",\"rotation\":0,\"properties\":[]}";
}

class World {
 public:
  World() {
    Runner_FillRuntimeHooks();
    if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
    Runtime_Hooks().debugConsoleWrite = [](const char*) {};
    InstanceIdMap_TakeAll();
    EventContext_Set({-1, -1, -1});
    room_.width = 2048;
    room_.height = 2048;
    g_currentRoom = &room_;
    test::TestReplacements() = {{"bws_Script_Pot_Create", &Counted, nullptr},
                                {"bws_Script_Treasure_Create", &Counted, nullptr},
                                {"bws_Script_Crystal_Create", &Counted, nullptr},
                                {"bws_Script_Probs_RandomItemClass_Pot", &Counted, nullptr}};
    std::string error;
    file_ = test::RoutineTableFile({"__Chance", "__Dungeon_Draw_SpecialObjs"},
                                   [](datawin::Writer& w) { WriteAssets(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    Sprite_PutTestBox(sprites_, kWallSprite, 8, 8, 0, 0, 1);
    Sprite_PutTestBox(sprites_, kEnemySprite, 12, 12, 0, 0, 1);
    Sprite_PutTestBox(sprites_, asset::sDoor_H, 32, 24, 0, 0, 1);
    int depth = 0;
    for (const char* name : {"Objs_Upper", "Objs_Lower", "ObjsDoors_Upper", "ObjsDoors_Lower", "ObjsFloor_Upper",
                             "ObjsFloor_Lower", "System"})
      RoomLayers_CreateLayer(&room_, depth += 10, name);
    RoutineFrame f(nullptr, nullptr, "bench");
    const std::pair<const char*, VariableName*> tiles[] = {{"Tiles_Floor_Upper", &TMID_Floor_Upper},
                                                           {"Tiles_Floor_Lower", &TMID_Floor_Lower},
                                                           {"Tiles_Water_Upper", &TMID_Water_Upper},
                                                           {"Tiles_Water_Lower", &TMID_Water_Lower}};
    for (auto [layer, global] : tiles)
      f.Global(*global) = f.Call(layer_tilemap_create, f.Call(layer_create, depth += 10, layer), 0, 0, 0, 256, 256);
    // Room walls around the room's inside, as the painter leaves them: two rows of wall cells.
    for (int x = 512; x < 1024; x += 8) {
      Wall(x, 256 + 16);
      Wall(x, 512 - 24);
    }
    builder_ = room_.CreateInstanceOnLayer(0, 0, RoomLayers_FindLayerByName(&room_, "System"), asset::oTavin);
    InstanceIdMap_Add(builder_->id, builder_);
    room_.ApplyActivationChanges();

    f.Global(Challenges) = f.Call(array_create, 8, 0);
    f.Global(ChallengeOptions) = f.Call(array_create, 9, 0);
    f.Global(SpawnedBlocks) = false;
    f.Global(TorchGroupIndex) = 0;
    f.Global(EnemyData) = f.Call(array_create, 140, 0);
    for (int kind : {72, 76, 103, kChicken}) {
      Value e = RoutineFrame::NewStruct();
      Value levels = f.Call(array_create, 13, 0);
      if (kind == kChicken) levels.Set(5, 4);
      RoutineFrame::Member(e, Levels) = levels;
      RoutineFrame::Member(e, PackPoints) = 1;
      RoutineFrame::Member(e, SpecialItem) = kind == kChicken ? 1 : 0;
      RoutineFrame::Member(e, Item) = 1;
      f.Global(EnemyData)[kind] = e;
    }
  }
  ~World() {
    room_.RemoveAllActiveInstances();
    RoomLayers_DestroyAll(&room_);
    InstanceIdMap_TakeAll();
    g_currentRoom = nullptr;
    SpriteTable_Clear();
    test::TestReplacements().clear();
  }

  // A fresh level record: level 5, one 2 x 1 room at (512, 256) asking for the special item.
  void NewLevel() {
    std::string pots, treasures, crystals;
    for (int i = 0; i < 6; ++i) pots += (i ? "," : "") + Spot(48 + 64 * i, 48, 32, 32);
    for (int i = 0; i < 4; ++i) treasures += (i ? "," : "") + Spot(64 + 96 * i, 176, 16, 16);
    for (int i = 0; i < 3; ++i) crystals += (i ? "," : "") + Spot(96 + 128 * i, 120, 16, 16);
    const std::string text =
        R"({"Index":5,"IsBossLevel":false,"RoomIndex_Entrance":-1,"RoomIndex_BossAdjacent":-1,"ShopCount":0,)"
        R"("MaxShops":1,"AltarCount":0,"BonusTreasureCount":0,"MaxBonusTreasures":3,"NoEnemyRoomCount":0,)"
        R"("MaxNoEnemyRooms":2,"Stars":true,"Rooms":[{"x":512,"y":256,"width":512,"height":256,"GridW":2,"GridH":1,)"
        R"("SizeIndex":2,"TemplateClass":0,"Section_ID":0,"Section_WallType":0,"Obstacle":-1,"Secret":-1,)"
        R"("SpecialObject":1,"SpecialObject_InSection":false,"UnusedZone":-1,"LowerDoors":false,"DoorCount":2,)"
        R"("WarpDest":false,"WarpDest_Created":false,"BonusTreasure":true,"StarEnemyCount":0,"Sand":false,)"
        R"("Doors":[{"Status":0},{"Status":0}],"Switch":{"Inst":-4,"Action":0},"UsedSpace":[],)"
        R"("Template":{"properties":[],"Sections":[{"SectionArea":[],"Zones":[],"Pots":[)" +
        pots + R"(],"Treasures":[)" + treasures + R"(],"PotTreasures":[)" + Spot(200, 208, 64, 16) + "," +
        Spot(300, 208, 48, 16) + R"(],"Crystals":[)" + crystals +
        R"(],"Enemies":[{"x":32,"y":40,"width":440,"height":180}]}]}}]})";
    RValue out;
    out.flags = 0;
    if (!JSON_ParseText(&out, text.c_str())) std::abort();
    RoutineFrame::Global(Level) = Value::Adopt(out);
  }
  // Clears what the pass made in the room (everything but the walls, the doors and the builder).
  void ClearRoom() {
    std::vector<CInstance*> made;
    for (CInstance* i = room_.firstActive; i != nullptr; i = i->roomNext)
      if (i != builder_ && i->objectIndex != asset::oWall && i->objectIndex != asset::oDoor) made.push_back(i);
    RoutineFrame f(builder_, builder_, "bench");
    for (CInstance* i : made) f.Call(instance_destroy, i->id);
    room_.ApplyActivationChanges();
    room_.PurgeDestroyedInstances(true);
    f.Member(f.Member(f.Global(Level), Rooms)[0].Get(), UsedSpace) = RoutineFrame::Array({});
  }
  // The pass; a reported error ends the benchmark with its text.
  bool Pass(benchmark::State& state) {
    RoutineFrame f(builder_, builder_, "bench");
    try {
      return f.Call(Dungeon_Draw_SpecialObjs, 0).Truthy();
    } catch (const VxBWSException& e) {
      state.SkipWithError(testing_io::ThrownMessage(e.Value()).c_str());
      failed_ = true;
      return true;
    }
  }
  bool Failed() const { return failed_; }
  int Enemies() const {
    int n = 0;
    for (CInstance* i = room_.firstActive; i != nullptr; i = i->roomNext)
      n += i->objectIndex == kChicken && Instance_CountsForWith(i);
    return n;
  }

 private:
  void Wall(int x, int y) {
    CInstance* w = room_.CreateInstanceOnLayer(float(x), float(y), RoomLayers_FindLayerByName(&room_, "Objs_Lower"), asset::oWall);
    InstanceIdMap_Add(w->id, w);
    w->instanceFlags |= INSTANCE_CREATED;
  }
  static void WriteAssets(datawin::Writer& w) {
    struct Obj {
      int32_t index;
      const char* name;
      int32_t sprite, parent;
    } objects[] = {{asset::oDoor, "oDoor", asset::sDoor_H, -1}, {asset::oWall, "oWall", kWallSprite, -1},
                   {asset::oTavin, "oTavin", -1, -1},           {asset::oEnemy, "oEnemy", -1, -1},
                   {kChicken, "oEnemy_Chicken", kEnemySprite, asset::oEnemy},
                   {asset::oEnemyTrap, "oEnemyTrap", -1, -1},   {184, "oItem_Key", -1, -1},
                   {206, "oItem_Star", -1, -1},                  {147, "oHeartGuy", -1, -1},
                   {151, "oHungryGuy", -1, -1},                  {asset::oDeadGuy, "oDeadGuy", -1, -1}};
    int32_t slots = 0;
    for (const Obj& o : objects) slots = std::max(slots, o.index + 1);
    std::vector<datawin::ObjectRecord> records(static_cast<size_t>(slots));
    std::vector<bool> empty(records.size(), true);
    for (const Obj& o : objects) {
      records[size_t(o.index)].name = o.name;
      records[size_t(o.index)].sprite = o.sprite;
      records[size_t(o.index)].parent = o.parent;
      empty[size_t(o.index)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
    datawin::BackgroundRecord tiles;
    tiles.name = "tsDungeon";
    tiles.hasPage = false;
    tiles.tileWidth = tiles.tileHeight = 8;
    tiles.columns = 156;
    for (uint32_t t = 0; t < 156u * 20; ++t) tiles.frames.push_back(t);
    datawin::WriteBackgroundChunk(w, {tiles});
  }

  std::vector<uint8_t> file_;
  std::vector<std::unique_ptr<CSprite>> sprites_;
  CRoom room_;
  CInstance* builder_ = nullptr;
  bool failed_ = false;
};

void BM_SpecialObjectPass(benchmark::State& state) {
  World world;
  world.NewLevel();
  g_made = 0;
  RoutineFrame f(nullptr, nullptr, "bench");
  int64_t rooms = 0, passes = 0, enemies = 0;
  int seed = 1;
  for (auto _ : state) {
    state.PauseTiming();
    world.ClearRoom();
    world.NewLevel();
    f.Call(random_set_seed, seed++);
    state.ResumeTiming();
    bool ok = false;
    for (int tries = 0; tries < 8 && !ok; ++tries) {
      if (tries > 0) world.ClearRoom();
      ok = world.Pass(state);
      ++passes;
    }
    ++rooms;
    if (world.Failed()) break;
    enemies += world.Enemies();
  }
  state.counters["limit_ms"] = 5;
  state.counters["passes_per_room"] = double(passes) / double(rooms);
  state.counters["enemies_per_room"] = double(enemies) / double(rooms);
  state.counters["made_per_room"] = double(g_made) / double(rooms);
}
BENCHMARK(BM_SpecialObjectPass)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace bw::game::special_objects_bench
