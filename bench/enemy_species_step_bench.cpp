// The Step per instance of every enemy species: each child of the enemy parent (object 130) that
// has a Step event of its own in the game's data file (build/data.win, run from the build folder
// or with BW_BUILD_DIR set), fifty of a kind in a room of their own with the hero far off, each
// made by its own Create event. One iteration steps every species' fifty once, timed per species
// (wall and this thread's processor time), and the enemy parent's own Step on fifty of a child
// that has none of its own, in a room alike: the counters give per species the processor time per
// instance ("<name>" in ns), its ratio to the parent's ("<name>_ratio"; the limit is 2), the same
// against the parent's Step with the parent's water test on where the species turns it on
// ("<name>_ratio_like", beside "parent_water") and the fifty's wall time ("<name>_fifty_us"; the
// limit is 500). Run it beside
// BM_EnemyParentStepWithWalls (enemy_parent_step_bench.cpp), the parent's Step with walls, in the
// same binary. A species whose Create or Step stops with a script error is left out and named in
// "<name>_error". A species with a Begin or End Step of its own runs those too, in the runner's
// order, as each does every frame; no alarm runs, so each keeps the state its Create gave it (the
// wall hand is put past its spawn wait and fade-in, chasing). BW_SPECIES_ONLY=<parts of names,
// by commas> makes only the matching species beside the two peers, for a profiler's run on them.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "bench/bench_world.h"
#include "game/compiled_routines.h"
#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/base/instance.h"
#include "runner/base/frame_state.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/instance/collision_trees.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/main/function_binding.h"
#include "runner/main/game_data.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/memory/launch_exit.h"
#include "runner/value/heap/vx_exception.h"
#include "tests/fixtures/runner/builtins/misc_test_support.h"
#include "runner/instance/instance_ties.h"
#include "runner/base/launch.h"

namespace bw::game::enemy_species_step_bench {

BW_VAR(Paused);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(TemplateClass);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(LayerID_ObjsHighest);
BW_VAR(CurrentRoomX);
BW_VAR(CurrentRoomY);
BW_VAR(CurrentRoomW);
BW_VAR(CurrentRoomH);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(WaterTileStart1);
BW_VAR(WaterTileStart2);
BW_VAR(WaterTileStart3);
BW_VAR(WaterTileStart4);
BW_VAR(WaterTileStart5);
BW_VAR(WaterTileStart6);
BW_VAR(StatsToAdd);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(State);
BW_VAR(Cape);
BW_VAR(RoomTransition);
BW_VAR(CheckForWater);
BW_VAR(TemplateSubClass);
BW_VAR(TemplateIndex);
BW_VAR(Templates_Room);
BW_VAR(Sections);
BW_VAR(Enemies);
BW_VAR(Map_RoomIndex);
BW_VAR(TransitionRoomIndex);
BW_VAR(TMID_Floor_Upper);
BW_VAR(LayerID_ObjsHigher_Upper);
BW_VAR(LayerID_ObjsHigher_Lower);
BW_VAR(Challenges);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(InDoor);
BW_VAR(InDoor_Full);
BW_VAR(Facing);
BW_VAR(SpawnWait);
BW_VAR(Alpha);
BW_VAR(GridW);
BW_VAR(GridH);
BW_VAR(TMID_Tiles_Ceiling);
BW_VAR(TMID_Tiles_Highest);
BW_VAR(TMID_Tiles_Higher);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_StairMonumentsDecor);
BW_VAR(TMID_StairMonuments);
BW_VAR(TMID_Decor_Lower);
BW_VAR(TMID_Walls_Lower);
BW_VAR(TMID_Floor_Lower);
BW_VAR(Angle);
BW_VAR(WarpDest_X);
BW_VAR(WarpDest_Y);
BW_VAR(Action);
BW_VAR(GurusDestroyed);
BW_VAR(W);
BW_VAR(H);
BW_VAR(Setup);
BW_VAR(vx);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(width);
BW_VAR(height);
BW_FUNCTION(Enemies_InitData);
BW_FUNCTION(layer_create);
BW_FUNCTION(layer_tilemap_create);
BW_FUNCTION(array_create);
BW_FUNCTION(tilemap_set);
BW_FUNCTION(variable_instance_exists);

namespace {

constexpr int32_t kEnemy = 130, kCamera = 43, kRollingSpike = 113;
constexpr int kFifty = 50;
constexpr int kRoomSize = 512;
constexpr int kLights = 48;
const char* const kLayers[] = {"Instances", "Objs_Upper", "Objs_Lower", "ObjsHigher_Upper", "ObjsHigher_Lower",
                               "ObjsHighest", "ObjsFloor_Upper", "ObjsFloor_Lower", "System"};

std::string DataFile() {
  const char* dir = std::getenv("BW_BUILD_DIR");
  return (dir != nullptr ? std::string(dir) + "/" : std::string()) + "data.win";
}

using bench_process::ThreadCpuNs;

// The game's data file, loaded with the game's own routine table (so its code numbers are the
// file's) and its global scripts run.
bool LoadGameData(std::vector<uint8_t>* image) {
  std::ifstream in(DataFile(), std::ios::binary);
  image->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (image->empty()) return false;
  // The built-in variables' names first, so that the file's code finds them as built-ins.
  Main_RunnerFillRuntimeHooks();
  if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
  GameData_Free();
  Value_CodeTableClear();
  Main_RunnerRegisterVariables();
  Main_SetCompiledCodeFiller(&Game_FillCompiledCode);
  Main_CompiledBindingCreate();
  GameData_PreScan(image->data(), static_cast<uint32_t>(image->size()));
  return GameData_ProcessChunks(image->data(), static_cast<uint32_t>(image->size())) && Main_PrepareScripts();
}

// One room: its layers, the globals an enemy's Step reads, the hero far off and the camera.
class SpeciesRoom {
 public:
  SpeciesRoom(int32_t object, bool* failed, bool water = false) : object_(object) {
    // The Begin Step and End Step it has of its own, in the runner's order around the Step.
    const ObjectAsset* asset = ObjectTable_Find(object);
    const ObjectAsset* parent = asset != nullptr ? asset->parent : nullptr;
    for (int number : {1, 0, 2}) {
      const CEvent* own = asset != nullptr ? asset->GetEvent(3, number) : nullptr;
      if (number == 0 || (own != nullptr && (parent == nullptr || own != parent->GetEvent(3, number))))
        steps_.push_back(number);
    }
    bench_world::EnterRoom(&room_, kRoomSize, kRoomSize);
    for (const char* name : kLayers) layers_.push_back(RoomLayers_CreateLayer(&room_, 10, name));
    RoutineFrame g(nullptr, nullptr, "bench");
    RoutineFrame::Global(Paused) = false;
    RoutineFrame::Global(LayerID_Objs_Upper) = int64_t(layers_[1]->id);
    RoutineFrame::Global(LayerID_Objs_Lower) = int64_t(layers_[2]->id);
    RoutineFrame::Global(LayerID_ObjsHighest) = int64_t(layers_[5]->id);
    RoutineFrame::Global(CurrentRoomX) = 0;
    RoutineFrame::Global(CurrentRoomY) = 0;
    RoutineFrame::Global(CurrentRoomW) = kRoomSize;
    RoutineFrame::Global(CurrentRoomH) = kRoomSize;
    RoutineFrame::Global(StatsToAdd) = g.Call(array_create, 8, 0);
    RoutineFrame::Global(TransitionRoomIndex) = -1;
    RoutineFrame::Global(LayerID_ObjsHigher_Upper) = int64_t(layers_[3]->id);
    RoutineFrame::Global(LayerID_ObjsHigher_Lower) = int64_t(layers_[4]->id);
    RoutineFrame::Global(Challenges) = g.Call(array_create, 8, 0);
    // The water maps, without water, and the floor map, the upper floor everywhere.
    int depth = 100;
    for (Value* map : {&waterUpper_, &waterLower_, &floorUpper_, &empty_}) {
      const Value id = g.Call(layer_create, depth += 10);
      *map = g.Call(layer_tilemap_create, id, 0, 0, 0, kRoomSize / 8, kRoomSize / 8);
    }
    for (int cx = 0; cx < kRoomSize / 8; ++cx)
      for (int cy = 0; cy < kRoomSize / 8; ++cy) g.Call(tilemap_set, floorUpper_, 1, cx, cy);
    Enter();
    for (VariableName* start : {&WaterTileStart1, &WaterTileStart2, &WaterTileStart3, &WaterTileStart4,
                                &WaterTileStart5, &WaterTileStart6})
      RoutineFrame::Global(*start) = 100000;
    // The first floor: the level the species' tables know best. Its one room covers the map, with
    // an empty light table and a template whose one section marks an enemy area far from everyone.
    Value area = RoutineFrame::NewStruct();
    RoutineFrame::Member(area, x) = kRoomSize - 64;
    RoutineFrame::Member(area, y) = 0;
    RoutineFrame::Member(area, width) = 32;
    RoutineFrame::Member(area, height) = 32;
    Value section = RoutineFrame::NewStruct();
    RoutineFrame::Member(section, Enemies) = RoutineFrame::Array({area});
    Value tmpl = RoutineFrame::NewStruct();
    RoutineFrame::Member(tmpl, Sections) = RoutineFrame::Array({section});
    RoutineFrame::Global(Templates_Room) = RoutineFrame::Array({RoutineFrame::Array({RoutineFrame::Array({tmpl})})});
    const Value room = RoutineFrame::NewStruct();
    RoutineFrame::Member(room, x) = 0;
    RoutineFrame::Member(room, y) = 0;
    RoutineFrame::Member(room, width) = kRoomSize;
    RoutineFrame::Member(room, height) = kRoomSize;
    RoutineFrame::Member(room, WarpDest_X) = kRoomSize / 2;
    RoutineFrame::Member(room, WarpDest_Y) = kRoomSize - 16;
    RoutineFrame::Member(room, GridW) = kRoomSize / 256;
    RoutineFrame::Member(room, GridH) = kRoomSize / 256;
    RoutineFrame::Member(room, TemplateClass) = 0;
    RoutineFrame::Member(room, TemplateSubClass) = 0;
    RoutineFrame::Member(room, TemplateIndex) = 0;
    for (VariableName* lights : {&Lights_Pos, &Lights_RGB, &Lights_RGBOld})
      RoutineFrame::Member(room, *lights) = g.Call(array_create, 3 * kLights, 0);
    RoutineFrame::Member(room, Lights_UnusedIndexes) = RoutineFrame::Array({});
    RoutineFrame::Member(room, Lights_LastIndex) = -1;
    level_ = RoutineFrame::NewStruct();
    const Value& level = level_;
    RoutineFrame::Member(level, Index) = 1;
    RoutineFrame::Member(level, Rooms) = RoutineFrame::Array({room});
    Value grid = RoutineFrame::Array({});
    for (int row = 0; row < 8; ++row) grid.Set(row, g.Call(array_create, 8, 0));
    RoutineFrame::Member(level, Map_RoomIndex) = grid;
    RoutineFrame::Global(Level) = level;
    CInstance* camera = Make(kCamera, 0, 0, layers_[8]);
    RoutineFrame(camera, camera, "bench").Self(RoomTransition) = 0;
    // The hero in the far corner, on the upper floor.
    CInstance* hero = Make(asset::oTavin, kRoomSize - 24, kRoomSize - 24, layers_[1]);
    RoutineFrame h(hero, hero, "bench");
    h.Self(FloorLevel) = 1;
    h.Self(State) = 1;
    h.Self(Cape) = false;
    h.Self(RoomIndex) = 0;
    h.Self(InDoor) = false;
    h.Self(InDoor_Full) = false;
    h.Self(Facing) = 2;
    h.Self(Action) = g.Call(array_create, 8, false);
    // Fifty on a 40-pixel grid, each given what the level's placement gives before its Create.
    for (int i = 0; i < kFifty; ++i) {
      CInstance* e = Make(object, float(40 + (i % 10) * 40), float(40 + (i / 10) * 40), layers_[1]);
      RoutineFrame f(e, e, "bench");
      f.Self(FloorLevel) = 1;
      f.Self(ItemHolding) = -1;
      f.Self(RoomIndex) = 0;
      f.Self(SectionID) = 0;
      f.Self(GurusDestroyed) = false;  // a bar of gurus at its first angle
      f.Self(Angle) = 0;
      f.Self(W) = 16;                  // a spike block's track, one cell across
      f.Self(H) = 16;
      if (!Perform(e, 0, 0)) {
        *failed = true;
        break;
      }
      if (water) f.Self(CheckForWater) = true;
      if (object == kRollingSpike) {  // its mask sprite needs a device: it rolls as its Begin Step sets
        f.Self(Setup) = false;
        f.Self(vx) = 1;
      }
      if (object == asset::oEnemy_Wallmaster) {  // past its spawn wait and fade-in: chasing
        f.Self(SpawnWait) = false;
        f.Self(Alpha) = 1;
      }
      enemies_.push_back(e);
    }
    Room_ApplyActivationChanges(&room_);
    if (!enemies_.empty()) {
      RoutineFrame f(enemies_[0], enemies_[0], "bench");
      // A species that runs none of the parent's events has no such flag.
      water_ = f.Call(variable_instance_exists, f.self->id, "CheckForWater").Truthy() && f.Self(CheckForWater).Truthy();
    }
    Leave();
  }
  ~SpeciesRoom() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    Instance_RoomRemoveAllDeactivatedInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    g_currentRoom = nullptr;
  }
  // The room is the current one, with its own maps, and its instances are the only active ones,
  // as a room's are in the game: the object lists, the collision trees and the queries on them
  // hold no other room's.
  void Enter() {
    g_currentRoom = &room_;
    for (CInstance* inst = room_.firstDeactivated; inst != nullptr; inst = inst->roomNext) Instance_Activate(inst);
    Room_ApplyActivationChanges(&room_);
    g_pendingLists.activation.clear();
    CollisionTrees_Rebuild(false);
    if (!level_.IsUndefined()) RoutineFrame::Global(Level) = level_;
    RoutineFrame::Global(TMID_Water_Upper) = waterUpper_;
    RoutineFrame::Global(TMID_Water_Lower) = waterLower_;
    RoutineFrame::Global(TMID_Floor_Upper) = floorUpper_;
    // The other tile maps a landing flyer looks at, all empty.
    for (VariableName* map : {&TMID_Tiles_Ceiling, &TMID_Tiles_Highest, &TMID_Tiles_Higher, &TMID_Decor_Upper,
                              &TMID_Walls_Upper, &TMID_StairMonumentsDecor, &TMID_StairMonuments, &TMID_Decor_Lower,
                              &TMID_Walls_Lower, &TMID_Floor_Lower})
      RoutineFrame::Global(*map) = empty_;
  }
  void Leave() {
    for (CInstance* inst = room_.firstActive; inst != nullptr; inst = inst->roomNext) Instance_Deactivate(inst);
    Room_ApplyActivationChanges(&room_);
    g_pendingLists.activation.clear();
  }
  // Whether its enemies have the parent test for water under them.
  bool Water() const { return water_; }
  // One frame's steps of the fifty; false when a script error stopped it.
  bool Step() {
    for (int number : steps_)
      for (CInstance* e : enemies_)
        if ((e->instanceFlags & INSTANCE_DESTROYED) == 0 && !Perform(e, 3, number)) return false;
    return true;
  }

 private:
  bool Perform(CInstance* e, int32_t type, int32_t number) {
    try {
      Instance_PerformEvent(e, e, object_, type, number);
    } catch (const VxBWSException& thrown) {
      std::fprintf(stderr, "%s event %d,%d: %s\n", Name(), type, number,
                   testing_io::ThrownMessage(thrown.Value()).c_str());
      return false;
    } catch (const LaunchExit&) {
      // An error the runtime reports as uncaught, such as one in the Create of an instance the
      // event made: it has been printed, and the species is left out.
      std::fprintf(stderr, "%s event %d,%d: the error above ended the run\n", Name(), type, number);
      return false;
    }
    return true;
  }
  const char* Name() const {
    const ObjectAsset* o = ObjectTable_Find(object_);
    return o != nullptr ? o->name : "?";
  }
  CInstance* Make(int32_t object, float px, float py, RoomLayer* layer) {
    CInstance* inst = Instance_RoomCreateInstanceOnLayer(&room_, px, py, layer, object);
    Base_InstanceIdMapAdd(inst->id, inst);
    inst->instanceFlags |= INSTANCE_CREATED;
    Room_ApplyActivationChanges(&room_);
    return inst;
  }

  int32_t object_;
  CRoom room_;
  std::vector<RoomLayer*> layers_;
  std::vector<CInstance*> enemies_;
  std::vector<int> steps_;
  bool water_ = false;
  Value waterUpper_, waterLower_, floorUpper_, empty_, level_;
};

struct Species {
  int32_t object;
  std::string name;
  std::unique_ptr<SpeciesRoom> room;
  double wallNs = 0, cpuNs = 0;
  bool failed = false;
};

// The enemy parent's children in the loaded file: those with a Step of their own, and the first
// without one (whose Step is the parent's).
void FindSpecies(std::vector<Species>* species, int32_t* plain) {
  *plain = -1;
  for (int32_t i = 0; i < Instance_ObjectTableSlotCount(); ++i) {
    const ObjectAsset* o = ObjectTable_Find(i);
    if (o == nullptr || o->parentIndex != kEnemy || o->parent == nullptr) continue;
    // The event map holds the inherited Step too: its own is another event than the parent's.
    const CEvent* step = o->GetEvent(3, 0);
    if (step != nullptr && step != o->parent->GetEvent(3, 0)) species->push_back({i, o->name, nullptr});
    else if (*plain < 0) *plain = i;
  }
}

}  // namespace

void BM_EnemySpeciesStep(benchmark::State& state) {
  static std::vector<uint8_t> image;
  if (!LoadGameData(&image)) {
    state.SkipWithError("the game's data file (data.win in the build folder) does not load");
    return;
  }
  RoutineFrame(nullptr, nullptr, "bench").Call(Enemies_InitData);
  std::vector<Species> species;
  int32_t plain = -1;
  FindSpecies(&species, &plain);
  if (plain < 0) {
    state.SkipWithError("no child of the enemy parent without a Step of its own");
    return;
  }
  if (const char* only = std::getenv("BW_SPECIES_ONLY"); only != nullptr && *only != 0) {
    const std::string parts = std::string(",") + only + ",";
    species.erase(std::remove_if(species.begin(), species.end(),
                                 [&parts](const Species& s) {
                                   for (size_t at = 0, next; (next = parts.find(',', at + 1)) != std::string::npos;
                                        at = next)
                                     if (next > at + 1 && s.name.find(parts.substr(at + 1, next - at - 1)) != std::string::npos)
                                       return false;
                                   return true;
                                 }),
                  species.end());
  }
  species.insert(species.begin(), Species{plain, "parent_water", nullptr});
  species.insert(species.begin(), Species{plain, "parent", nullptr});
  for (size_t k = 0; k < species.size(); ++k)
    species[k].room = std::make_unique<SpeciesRoom>(species[k].object, &species[k].failed, k == 1);
  for (auto _ : state) {
    for (Species& s : species) {
      if (s.failed) continue;
      s.room->Enter();
      // Two untimed steps first: the timed one finds the room's instances in the caches, as the
      // game's one room is from frame to frame, and not where the other rooms' steps left them.
      // Entering rebuilt the collision trees, and a mover's record of the walls around it is
      // made on its second search in a tree that stood still and read from its third on, as it
      // is in the game from the third frame in a room.
      s.failed = !s.room->Step() || !s.room->Step();
      if (!s.failed) {
        const auto wall = std::chrono::steady_clock::now();
        const double cpu = ThreadCpuNs();
        s.failed = !s.room->Step();
        s.cpuNs += ThreadCpuNs() - cpu;
        s.wallNs += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - wall).count();
      }
      s.room->Leave();
    }
  }
  if (species[0].failed || species[1].failed) {
    state.SkipWithError("the enemy parent's Step stopped with a script error");
    return;
  }
  const double steps = double(state.iterations());
  const double parentNs = species[0].cpuNs / steps / kFifty, waterNs = species[1].cpuNs / steps / kFifty;
  for (size_t k = 0; k < species.size(); ++k) {
    const Species& s = species[k];
    if (s.failed) {
      state.counters[s.name + "_error"] = 1;
      continue;
    }
    const double perInstance = s.cpuNs / steps / kFifty;
    state.counters[s.name] = perInstance;
    if (k >= 2) {
      state.counters[s.name + "_ratio"] = perInstance / parentNs;
      state.counters[s.name + "_ratio_like"] = perInstance / (s.room->Water() ? waterNs : parentNs);
    }
    state.counters[s.name + "_fifty_us"] = s.wallNs / steps / 1e3;
  }
  species.clear();
  state.SetItemsProcessed(int64_t(state.iterations()) * kFifty);
}
BENCHMARK(BM_EnemySpeciesStep)->Unit(benchmark::kMicrosecond);

}  // namespace bw::game::enemy_species_step_bench
