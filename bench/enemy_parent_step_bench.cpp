// The enemy parent's Step per instance, as every enemy runs it each frame: gravity, the move on
// both axes with wall collision (enemies walking into and bouncing off walls), the hit lock, the
// one-step flags and hit resolution with no hit pending. 100 and 1,000 enemies in one room (and 10,
// whose instances all stay in the caches: the per-instance cost without a full room's misses); run
// beside BM_EnemyStepWithFacade (game_routine_bench.cpp), the façade's representative step, for
// the per-instance ratio. The frame budget for 1,000 enemies is 2 ms. The phase form runs the same
// step through the frame's step phase, which walks the object's instances in their list.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/instance/event_dispatch.h"
#include "runner/instance/event_lists.h"
#include "runner/main/event_phases.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::enemy_parent_step_bench {

BW_VAR(Paused);
BW_VAR(Cursed);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(WallCollide_Bounce);
BW_VAR(BlockEnemies);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(IsHiddenObj);
BW_VAR(IsHole);
BW_VAR(Move_Start);
BW_VAR(Moved);
BW_VAR(IsStairs);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Destroyed);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_FUNCTION(Enemies_InitData);

constexpr int32_t kWalker = 106, kEnemy = 130, kWall = 337, kBox = 900, kTile = 901;

class World {
 public:
  explicit World(int n) {
    bench_world::EnterRoom(&room_, 2048, 2048);
    std::string error;
    file_ = test::RoutineTableFile({}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    Sprite(kBox, 16, 16, 8, 8);
    Sprite(kTile, 8, 8, 0, 0);
    layer_ = RoomLayers_CreateLayer(&room_, 0, "Objs_Upper");
    RoutineFrame g(nullptr, nullptr, "bench");
    g.Call(Enemies_InitData);
    RoutineFrame::Global(Paused) = false;
    RoutineFrame::Global(Cursed) = false;
    RoutineFrame::Global(LayerID_Objs_Upper) = int64_t(layer_->id);
    RoutineFrame::Global(LayerID_Objs_Lower) = int64_t(layer_->id);
    // A grid of 32-pixel cells, each with a wall pillar its enemy walks into and bounces off.
    const int side = 40;
    for (int i = 0; i < n; ++i) {
      const float cx = float((i % side) * 32), cy = float((i / side) * 32);
      CInstance* wall = Make(kWall, cx + 24, cy);
      RoutineFrame w(wall, wall, "bench");
      w.Self(image_xscale) = 1;
      w.Self(image_yscale) = 4;
      w.Self(FloorLevel) = 1;
      for (VariableName* f : {&BlockTavin, &BlockTavinCarry, &BlockEnemies, &BlockProjectiles, &BlockItems})
        w.Self(*f) = true;
      for (VariableName* f : {&IsHiddenObj, &IsHole, &Move_Start, &Moved, &IsStairs}) w.Self(*f) = false;
      CInstance* e = Make(kWalker, cx + 8, cy + 16);
      RoutineFrame f(e, e, "bench");
      f.Self(FloorLevel) = 1;
      f.Self(ItemHolding) = -1;
      f.Self(RoomIndex) = 0;
      f.Self(SectionID) = 0;
      Instance_PerformEvent(e, e, kWalker, 0, 0);
      f.Self(WallCollide_Bounce) = true;
      f.Self(vx) = 1;
      enemies_.push_back(e);
    }
  }
  ~World() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    Sprite_TableClear();
    g_currentRoom = nullptr;
  }
  const std::vector<CInstance*>& Enemies() const { return enemies_; }

 private:
  CInstance* Make(int32_t object, float x, float y) {
    CInstance* inst = Instance_RoomCreateInstanceOnLayer(&room_, x, y, layer_, object);
    Base_InstanceIdMapAdd(inst->id, inst);
    inst->instanceFlags |= INSTANCE_CREATED;
    Room_ApplyActivationChanges(&room_);
    return inst;
  }
  void Sprite(int32_t index, int32_t w, int32_t h, int32_t ox, int32_t oy) {
    Sprite_PutTestBox(sprites_, index, w, h, ox, oy);
  }
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(kWall + 1);
    std::vector<bool> empty(records.size(), true);
    records[kEnemy].name = "oEnemy";
    records[kEnemy].sprite = kBox;
    records[kEnemy].events = {{0, 0, bench_world::RoutineIndex("bws_Object_oEnemy_Create_0")}, {3, 0, bench_world::RoutineIndex("bws_Object_oEnemy_Step_0")}};
    records[kWalker].name = "oEnemy_Octorok";
    records[kWalker].sprite = kBox;
    records[kWalker].parent = kEnemy;
    records[kWall].name = "oWall";
    records[kWall].sprite = kTile;
    for (int32_t i : {kEnemy, kWalker, kWall}) {
      records[size_t(i)].visible = false;
      empty[size_t(i)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  std::vector<uint8_t> file_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
  std::vector<CInstance*> enemies_;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

void BM_EnemyParentStepWithWalls(benchmark::State& state) {
  World world(int(state.range(0)));
  for (auto _ : state)
    for (CInstance* e : world.Enemies()) Instance_PerformEvent(e, e, kWalker, 3, 0);
  // Every enemy is still there and walking: the walls turned it, none was removed.
  for (CInstance* e : world.Enemies()) {
    RoutineFrame f(e, e, "bench");
    if (f.Self(Destroyed).Truthy() || f.Self(vx).Real() == 0) state.SkipWithError("an enemy stopped or was removed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnemyParentStepWithWalls)->Arg(10)->Arg(100)->Arg(1000);

// The same step run as the frame runs it: the step phase, over the object's instance list.
void BM_EnemyParentStepPhaseWithWalls(benchmark::State& state) {
  World world(int(state.range(0)));
  EventLists_Build();
  // The phase visits every enemy (and nothing else: the walls have no step).
  int64_t visited = 0;
  Instance_PhaseForEachListed(3, 0, Instance_PhaseTakeStamp(), [](CInstance*, void* n) { ++*static_cast<int64_t*>(n); }, &visited);
  if (visited != state.range(0)) state.SkipWithError("the step phase does not visit every enemy");
  for (auto _ : state) EventPhase_Step(0);
  EventLists_Free();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnemyParentStepPhaseWithWalls)->Arg(10)->Arg(1000);

}  // namespace bw::game::enemy_parent_step_bench
