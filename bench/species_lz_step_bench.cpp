// The Step per instance of each species from the rolling spike to the zol, fifty of a kind in one
// room, as each runs it every frame: the parent's Step first, then its own recovery, hold and
// state logic (a chasing hand steering, a walking zazak looking ahead, a hidden zol watching its
// areas). Run beside BM_SpeciesLzParentStepPeer, the enemy parent's Step on a child with no Step
// of its own, for the per-instance ratio; the budget is at most twice the parent's Step.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "game/core/routine.h"
#include "game/game_data_in_process.h"
#include "runner/base/instance.h"
#include "runner/main/asset_ids.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/base/room.h"
#include "runner/instance/event_dispatch.h"
#include "runner/io/builtin_call_test_support.h"
#include "runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/objects_chunk.h"
#include "tools/datawin/routine_binding.h"

namespace bw::game::species_lz_step_bench {

BW_VAR(Paused);
BW_VAR(Cursed);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(LayerID_ObjsHighest);
BW_VAR(CurrentRoomX);
BW_VAR(CurrentRoomY);
BW_VAR(CurrentRoomW);
BW_VAR(CurrentRoomH);
BW_VAR(TransitionRoomIndex);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(TMID_Floor_Upper);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(Map_RoomIndex);
BW_VAR(Templates_Room);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(TemplateIndex);
BW_VAR(Sections);
BW_VAR(Enemies);
BW_VAR(width);
BW_VAR(height);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(Dir_Init);
BW_VAR(SpawnWait);
BW_VAR(Alpha);
BW_VAR(Setup);
BW_VAR(Cape);
BW_VAR(Action);
BW_VAR(InDoor);
BW_VAR(InDoor_Full);
BW_VAR(Facing);
BW_VAR(State);
BW_VAR(vx);
BW_VAR(Destroyed);
BW_VAR(RoomTransition);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(mask_index);
BW_FUNCTION(Enemies_InitData);
BW_FUNCTION(layer_create);
BW_FUNCTION(layer_tilemap_create);
BW_FUNCTION(variable_global_set);
BW_FUNCTION(array_create);

constexpr int32_t kCamera = 43, kPeer = 106, kEnemy = 130, kHero = 218, kBox = 900;
constexpr int32_t kRollingSpike = 113, kWallmaster = 123;
constexpr int kCount = 50;

struct Species {
  int32_t index;
  const char* name;
};
constexpr Species kSpecies[] = {
    {113, "oEnemy_RollingSpike"}, {114, "oEnemy_Ropa"},   {115, "oEnemy_Rope"},     {116, "oEnemy_Skeleton"},
    {117, "oEnemy_SnapDragon"},   {122, "oEnemy_Tektite"}, {123, "oEnemy_Wallmaster"}, {124, "oEnemy_Wizzrobe"},
    {125, "oEnemy_Zazak"},        {128, "oEnemy_Vezud"},   {129, "oEnemy_Zol"},
};

class World {
 public:
  explicit World(int32_t object) : object_(object) {
    bench_world::EnterRoom(&room_, 2048, 2048);
    std::string error;
    file_ = test::RoutineTableFile({}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    Sprite_PutTestBox(sprites_, kBox, 16, 16, 8, 8);
    layer_ = RoomLayers_CreateLayer(&room_, 0, "Objs_Upper");
    RoomLayers_CreateLayer(&room_, 0, "ObjsHighest");
    RoutineFrame g(nullptr, nullptr, "bench");
    g.Call(Enemies_InitData);
    RoutineFrame::Global(Paused) = false;
    RoutineFrame::Global(Cursed) = false;
    for (VariableName* l : {&LayerID_Objs_Upper, &LayerID_Objs_Lower, &LayerID_ObjsHighest})
      RoutineFrame::Global(*l) = int64_t(layer_->id);
    RoutineFrame::Global(CurrentRoomX) = 0;
    RoutineFrame::Global(CurrentRoomY) = 0;
    RoutineFrame::Global(CurrentRoomW) = 2048;
    RoutineFrame::Global(CurrentRoomH) = 2048;
    RoutineFrame::Global(TransitionRoomIndex) = -1;
    // Dry floors, the upper floor everywhere.
    for (VariableName* tm : {&TMID_Water_Upper, &TMID_Water_Lower, &TMID_Floor_Upper})
      RoutineFrame::Global(*tm) = g.Call(layer_tilemap_create, g.Call(layer_create, 100, tm->Name()), 0, 0, 0, 256, 256);
    for (int n = 1; n <= 6; ++n)
      g.Call(variable_global_set, Value(("WaterTileStart" + std::to_string(n)).c_str()), 1000);
    // One room over the whole floor; its section marks one enemy area far from everyone.
    Value area = RoutineFrame::NewStruct();
    RoutineFrame::Member(area, x) = 1900;
    RoutineFrame::Member(area, y) = 1900;
    RoutineFrame::Member(area, width) = 64;
    RoutineFrame::Member(area, height) = 64;
    Value section = RoutineFrame::NewStruct();
    RoutineFrame::Member(section, Enemies) = RoutineFrame::Array({area});
    Value tmpl = RoutineFrame::NewStruct();
    RoutineFrame::Member(tmpl, Sections) = RoutineFrame::Array({section});
    RoutineFrame::Global(Templates_Room) = RoutineFrame::Array({RoutineFrame::Array({RoutineFrame::Array({tmpl})})});
    Value room = RoutineFrame::NewStruct();
    RoutineFrame::Member(room, x) = 0;
    RoutineFrame::Member(room, y) = 0;
    RoutineFrame::Member(room, TemplateClass) = 0;
    RoutineFrame::Member(room, TemplateSubClass) = 0;
    RoutineFrame::Member(room, TemplateIndex) = 0;
    Value row = g.Call(array_create, 8, 0);
    Value grid = g.Call(array_create, 8, row);
    Value level = RoutineFrame::NewStruct();
    RoutineFrame::Member(level, Index) = 1;
    RoutineFrame::Member(level, Rooms) = RoutineFrame::Array({room});
    RoutineFrame::Member(level, Map_RoomIndex) = grid;
    RoutineFrame::Global(Level) = level;
    // No room transition under way.
    CInstance* camera = Make(kCamera, 0, 0);
    RoutineFrame(camera, camera, "bench").Self(RoomTransition) = 0;
    // The hero in the middle, in the open, seen.
    CInstance* hero = Make(kHero, 1024, 1024);
    RoutineFrame h(hero, hero, "bench");
    h.Self(Cape) = false;
    h.Self(FloorLevel) = 1;
    h.Self(RoomIndex) = 0;
    h.Self(InDoor) = false;
    h.Self(InDoor_Full) = false;
    h.Self(Facing) = 2;
    h.Self(State) = 0;
    h.Self(Action) = g.Call(array_create, 8, false);
    // Fifty in a ring of cells around him, each well apart.
    for (int i = 0; i < kCount; ++i) {
      const float cx = float(256 + (i % 10) * 150), cy = float(256 + (i / 10) * 150);
      CInstance* e = Make(object, cx, cy);
      RoutineFrame f(e, e, "bench");
      f.Self(FloorLevel) = 1;
      f.Self(ItemHolding) = -1;
      f.Self(RoomIndex) = 0;
      f.Self(SectionID) = 0;
      f.Self(Dir_Init) = 90;
      PerformEvent(e, e, object, 0, 0);
      f.Self(mask_index) = Value::Asset(ASSET_SPRITE, kBox);
      if (object == kWallmaster) {  // past its spawn wait and fade-in: chasing
        f.Self(SpawnWait) = false;
        f.Self(Alpha) = 1;
      }
      if (object == kRollingSpike) f.Self(Setup) = false;  // its mask needs a device
      if (object == kPeer) f.Self(vx) = 1;
      enemies_.push_back(e);
    }
  }
  ~World() {
    room_.RemoveAllActiveInstances();
    RoomLayers_DestroyAll(&room_);
    InstanceIdMap_TakeAll();
    SpriteTable_Clear();
    g_currentRoom = nullptr;
  }
  void Step() {
    for (CInstance* e : enemies_) PerformEvent(e, e, object_, 3, 0);
  }
  bool AllThere() const {
    for (CInstance* e : enemies_) {
      RoutineFrame f(e, e, "bench");
      if (f.Self(Destroyed).Truthy()) return false;
    }
    return true;
  }

 private:
  CInstance* Make(int32_t object, float px, float py) {
    CInstance* inst = room_.CreateInstanceOnLayer(px, py, layer_, object);
    InstanceIdMap_Add(inst->id, inst);
    inst->instanceFlags |= INSTANCE_CREATED;
    room_.ApplyActivationChanges();
    return inst;
  }
  // The parent with its events, the peer child with none of its own, the hero, and each species
  // with every routine of its name bound, as the data file build binds them.
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(kHero + 1);
    std::vector<bool> empty(records.size(), true);
    CompiledCodeInfo info;
    test::FillWithTestRoutines(&info);
    auto bind = [&](int32_t index, const char* name, int32_t parent) {
      datawin::ObjectRecord& r = records[size_t(index)];
      r.name = name;
      r.sprite = kBox;
      r.parent = parent;
      r.visible = false;
      empty[size_t(index)] = false;
      const std::string prefix = std::string("bws_Object_") + name + "_";
      for (int32_t i = 0; i < info.routineCount; ++i) {
        const std::string routine = info.routines[i].name;
        if (routine.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string rest = routine.substr(prefix.size());
        const size_t cut = rest.find('_');
        if (cut == std::string::npos || rest.find('_', cut + 1) != std::string::npos) continue;
        const int32_t type = datawin::EventTypeOfWord(rest.substr(0, cut));
        if (type >= 0) r.events.push_back({type, std::atoi(rest.c_str() + cut + 1), i});
      }
    };
    bind(kEnemy, "oEnemy", -1);
    bind(kPeer, "oSpeciesBenchPeer", kEnemy);
    bind(kHero, "oSpeciesBenchHero", -1);
    bind(kCamera, "oSpeciesBenchCamera", -1);
    for (const Species& s : kSpecies) bind(s.index, s.name, kEnemy);
    datawin::WriteObjectsChunk(w, records, 17, empty);
    // An 8-pixel tileset, so that the floor tilemaps can be made and read.
    datawin::BackgroundRecord tiles;
    tiles.name = "tsDungeon";
    tiles.hasPage = false;
    tiles.tileWidth = tiles.tileHeight = 8;
    tiles.columns = 4;
    for (uint32_t t = 0; t < 4; ++t) tiles.frames.push_back(t);
    datawin::WriteBackgroundChunk(w, {tiles});
  }

  int32_t object_;
  std::vector<uint8_t> file_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
  std::vector<CInstance*> enemies_;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

void Run(benchmark::State& state, int32_t object) {
  World world(object);
  try {
    world.Step();
  } catch (const VxBWSException& e) {
    state.SkipWithError(testing_io::ThrownMessage(e.Value()).c_str());
    return;
  }
  for (auto _ : state) world.Step();
  if (!world.AllThere()) state.SkipWithError("an instance was removed");
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_SpeciesLzParentStepPeer(benchmark::State& state) { Run(state, kPeer); }
BENCHMARK(BM_SpeciesLzParentStepPeer);

void BM_SpeciesLzStep(benchmark::State& state) {
  const Species& s = kSpecies[state.range(0)];
  state.SetLabel(s.name);
  Run(state, s.index);
}
BENCHMARK(BM_SpeciesLzStep)->DenseRange(0, int(std::size(kSpecies)) - 1);

}  // namespace bw::game::species_lz_step_bench
