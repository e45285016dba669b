// The fire columns' Step at the peak of an orb's pattern: its 71 columns burning at once on their
// 16-pixel grid, with ten enemies standing among them that take the fire hit every step, the first
// 47 columns with a light of the room's (the rest find no free slot).
// One iteration is one frame of all 71; run beside BM_EnemyStepWithFacade (game_routine_bench.cpp)
// for the per-instance ratio to the façade's representative step.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_world.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/instance/event_dispatch.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::fire_tower_step_bench {

// Builds a small room from a data file made in memory, fills it with columns and enemies, and
// times repeated Step events on the columns. World's constructor works in a fixed order: the load
// binds the names below and supplies the objects, then come sprites, layer, globals and level, and
// last the instances whose events rely on them. The benchmark borrows the instance pointers from
// World and checks the enemies once the loop ends. The runtime's tables are global, so World's
// destructor empties them before another run builds its own World.
BW_VAR(Paused);
BW_VAR(Cursed);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(LightIndex);
BW_VAR(CollisionList);
BW_VAR(Hit);
// The variables' names in the game are the single letters; the longer ones exist only in this
// code.
BW_VAR_AS(LightS, "S");
BW_VAR_AS(LightR, "R");
BW_VAR_AS(LightG, "G");
BW_VAR_AS(LightB, "B");
BW_BUILTIN_VAR(image_index);
BW_FUNCTION(Enemies_InitData);
BW_FUNCTION(ds_list_create);

// The first four are object indexes, and kFireTower must stay the highest because it sizes the
// record table in WriteObjects. The last two are sprite indexes.
constexpr int32_t kWalker = 106, kEnemy = 130, kFireTower = 140, kEffects = 68, kBox = 900, kTower = 901;
constexpr int kColumns = 71, kEnemies = 10, kLights = 47;

class World {
 public:
  World() {
    bench_world::EnterRoom(&room_, 1024, 1024);
    std::string error;
    file_ = test::RoutineTableFile({}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    // The constructor has no benchmark state to report an error to, so a failed load ends the
    // process.
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    Sprite(kBox, 16, 16, 8, 8);
    Sprite(kTower, 16, 32, 8, 28);
    layer_ = RoomLayers_CreateLayer(&room_, 0, "ObjsHighest");
    RoutineFrame g(nullptr, nullptr, "bench");
    g.Call(Enemies_InitData);
    RoutineFrame::Global(Paused) = false;
    RoutineFrame::Global(Cursed) = false;
    // Both ids name the same layer, so a routine that picks either one works on the layer the
    // instances are on.
    RoutineFrame::Global(LayerID_Objs_Upper) = int64_t(layer_->id);
    RoutineFrame::Global(LayerID_Objs_Lower) = int64_t(layer_->id);
    Value room = RoutineFrame::NewStruct();
    for (VariableName* lights : {&Lights_Pos, &Lights_RGB, &Lights_RGBOld}) {
      Value zeros = RoutineFrame::Array({});
      // Three numbers a light: 3 * 48 = 144 entries, one slot more than the 47 lights given out.
      // Each of the three names gets an array of its own.
      for (int i = 0; i < 3 * (kLights + 1); ++i) zeros.Set(i, Value(0));
      RoutineFrame::Member(room, *lights) = zeros;
    }
    Value level = RoutineFrame::NewStruct();
    // Rooms has a single entry, selected by the RoomIndex of 0 that columns and enemies carry.
    RoutineFrame::Member(level, Rooms) = RoutineFrame::Array({room});
    RoutineFrame::Global(Level) = level;

    // The columns on the pattern's 16-pixel grid around (200, 200), row by row.
    for (int c = 0; c < kColumns; ++c) {
      // Nine columns a row: c = 38 is place 2 of row 4, at (168, 200). The last row is partial, c
      // = 63 to 70, and ends at (248, 248).
      CInstance* t = Make(kFireTower, float(200 + 16 * (c % 9 - 4)), float(200 + 16 * (c / 9 - 4)));
      Column(t, c < kLights ? c : -1);
      columns_.push_back(t);
    }
    for (int k = 0; k < kEnemies; ++k) {
      // The enemies stand 8 pixels apart, half a box, so neighbours overlap. The first one's box
      // spans x 160 to 176 and y 188 to 204, within that of column 38 (y 172 to 204).
      CInstance* e = Make(kWalker, float(168 + 8 * k), float(196));
      RoutineFrame f(e, e, "bench");
      f.Self(FloorLevel) = 1;
      f.Self(ItemHolding) = -1;
      f.Self(RoomIndex) = 0;
      f.Self(SectionID) = 0;
      // The walker's record has no events, so the Create that runs is the one of its parent,
      // kEnemy.
      Instance_PerformEvent(e, e, kWalker, 0, 0);
      enemies_.push_back(e);
    }
  }
  // Instances go first, while their room and layer still exist. The sprite table is cleared before
  // sprites_ frees its sprites, and the current room is reset because room_ ends with this object.
  ~World() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    Sprite_TableClear();
    g_currentRoom = nullptr;
  }
  const std::vector<CInstance*>& Columns() const { return columns_; }
  const std::vector<CInstance*>& Enemies() const { return enemies_; }

 private:
  // What a column's Create leaves: its room, light, floor, list and light tables, burning.
  static void Column(CInstance* t, int light) {
    static constexpr double kS[14] = {0.3, 0.4, 0.5, 0.6, 0.7, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.1, 0.1};
    static constexpr double kR[14] = {1, 1.25, 1.5, 1.75, 2, 1.75, 1.5, 1.25, 1, 0.8, 0.6, 0.4, 0.4, 0.4};
    static constexpr double kG[14] = {0.8, 1, 1, 1, 1, 0.8, 0.6, 0.5, 0.4, 0.4, 0.2, 0.1, 0, 0};
    static constexpr double kB[14] = {0.8, 0.8, 0.7, 0.6, 0.4, 0.2, 0.1, 0.05, 0.025, 0.025, 0.025, 0.025, 0.025, 0.025};
    RoutineFrame f(t, t, "bench");
    f.Self(RoomIndex) = 0;
    f.Self(LightIndex) = light;
    f.Self(FloorLevel) = 1;
    f.Self(CollisionList) = f.Call(ds_list_create);
    // The loop below reads 14 entries from each table, so all four must keep that length. Every
    // column gets its own arrays.
    for (auto [name, table] : {std::pair{&LightS, kS}, {&LightR, kR}, {&LightG, kG}, {&LightB, kB}}) {
      Value a = RoutineFrame::Array({});
      for (int i = 0; i < 14; ++i) a.Set(i, Value(table[i]));
      f.Self(*name) = a;
    }
    f.Self(image_index) = 3;
  }
  // Puts an instance in the room and the id map but performs no event itself: the constructor
  // fills in the variables afterwards. Activation changes are applied after each creation, so none
  // are left for the timed loop.
  CInstance* Make(int32_t object, float x, float y) {
    CInstance* inst = Instance_RoomCreateInstanceOnLayer(&room_, x, y, layer_, object);
    Base_InstanceIdMapAdd(inst->id, inst);
    inst->instanceFlags |= INSTANCE_CREATED;
    Room_ApplyActivationChanges(&room_);
    return inst;
  }
  void Sprite(int32_t index, int32_t w, int32_t h, int32_t ox, int32_t oy) {
    Sprite_PutTestBox(sprites_, index, w, h, ox, oy, 14);
  }
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(kFireTower + 1);
    // Every index starts as a gap; the loop below clears the mark for the four objects in use.
    std::vector<bool> empty(records.size(), true);
    records[kEnemy].name = "oEnemy";
    records[kEnemy].sprite = kBox;
    records[kEnemy].events = {{0, 0, bench_world::RoutineIndex("bws_Object_oEnemy_Create_0")}};
    records[kWalker].name = "oEnemy_Octorok";
    records[kWalker].sprite = kBox;
    records[kWalker].parent = kEnemy;
    records[kEffects].name = "oEffects";
    records[kFireTower].name = "oFireTower";
    records[kFireTower].sprite = kTower;
    records[kFireTower].parent = kEffects;
    // Event 3, 0 is the one the benchmark performs; the two must stay the same.
    records[kFireTower].events = {{3, 0, bench_world::RoutineIndex("bws_Object_oFireTower_Step_0")}};
    for (int32_t i : {kEnemy, kWalker, kEffects, kFireTower}) {
      records[size_t(i)].visible = false;
      empty[size_t(i)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  std::vector<uint8_t> file_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
  std::vector<CInstance*> columns_;
  std::vector<CInstance*> enemies_;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

void BM_FireTowerPatternStep(benchmark::State& state) {
  World world;
  if (world.Columns().size() != size_t(kColumns)) state.SkipWithError("the pattern is not complete");
  for (auto _ : state)
    for (CInstance* t : world.Columns()) Instance_PerformEvent(t, t, kFireTower, 3, 0);
  // The columns' hits reached the enemies standing among them.
  for (CInstance* e : world.Enemies()) {
    // Checked after the loop, outside the timing: a Step that found no enemy would be cheaper and
    // make the figure meaningless.
    RoutineFrame f(e, e, "bench");
    if (!f.Self(Hit).Truthy()) state.SkipWithError("an enemy among the columns was not hit");
  }
  state.SetItemsProcessed(state.iterations() * kColumns);
}
BENCHMARK(BM_FireTowerPatternStep);

}  // namespace bw::game::fire_tower_step_bench
