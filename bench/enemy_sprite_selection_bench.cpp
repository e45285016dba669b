// The sprite choice an enemy makes on every state change and every turn: 1,000 enemies of a few
// kinds each turn and ask for the look of their walking state (a facing rule, a two-set rule,
// the rule of the instance's own sprites, a fixed sprite). Run beside BM_EnemyStepWithFacade
// (game_routine_bench.cpp) for the cost of one choice against a whole façade enemy step.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/launch.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/main/asset_ids.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::enemy_sprite_selection_bench {

BW_VAR(Dir);
BW_VAR(Type);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Sprite_Left);
BW_VAR(Sprite_Right);
BW_VAR(Sprite_Up);
BW_VAR(Sprite_Down);
BW_BUILTIN_VAR(sprite_index);
BW_FUNCTION(Enemy_UpdateSprite);

// Octorok (own sprites), Rope (two sets by level), Gibdo (by facing), Zol (fixed).
constexpr int32_t kKinds[] = {106, 115, 86, 129};

class World {
 public:
  explicit World(int n) {
    Main_RunnerFillRuntimeHooks();
    if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
    Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
    Base_InstanceIdMapTakeAll();
    room_.width = 2048;
    room_.height = 2048;
    g_currentRoom = &room_;
    std::string error;
    file_ = test::RoutineTableFile({}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    layer_ = RoomLayers_CreateLayer(&room_, 0, "Objs_Upper");
    Value level = RoutineFrame::NewStruct();
    RoutineFrame::Member(level, Index) = 3;
    RoutineFrame::Global(Level) = level;
    for (int i = 0; i < n; ++i) {
      CInstance* e = Instance_RoomCreateInstanceOnLayer(&room_, float(i % 40) * 32, float(i / 40) * 32, layer_, kKinds[i % 4]);
      Base_InstanceIdMapAdd(e->id, e);
      e->instanceFlags |= INSTANCE_CREATED;
      RoutineFrame f(e, e, "bench");
      f.Self(Dir) = 1 + i % 4;
      f.Self(Type) = 0;
      int32_t own = 700;
      for (VariableName* v : {&Sprite_Left, &Sprite_Right, &Sprite_Up, &Sprite_Down})
        f.Self(*v) = Value::Asset(ASSET_SPRITE, own++);
      enemies_.push_back(e);
    }
    Room_ApplyActivationChanges(&room_);
  }
  ~World() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    g_currentRoom = nullptr;
  }
  const std::vector<CInstance*>& Enemies() const { return enemies_; }

 private:
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(131);
    std::vector<bool> empty(records.size(), true);
    for (int32_t i : kKinds) {
      records[size_t(i)].name = "oEnemy_" + std::to_string(i);
      records[size_t(i)].sprite = -1;
      records[size_t(i)].visible = false;
      empty[size_t(i)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  std::vector<uint8_t> file_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
  std::vector<CInstance*> enemies_;
};

void BM_EnemyUpdateSpriteOnTurn(benchmark::State& state) {
  World world(int(state.range(0)));
  int turn = 0;
  for (auto _ : state) {
    ++turn;
    for (CInstance* e : world.Enemies()) {
      RoutineFrame f(e, e, "bench");
      f.Self(Dir) = 1 + turn % 4;
      f.Call(Enemy_UpdateSprite, 3);
    }
  }
  // Every enemy took a walking sprite.
  for (CInstance* e : world.Enemies()) {
    RoutineFrame f(e, e, "bench");
    if (f.Self(sprite_index).Int() < 0) state.SkipWithError("an enemy took no sprite");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EnemyUpdateSpriteOnTurn)->Arg(1000);

}  // namespace bw::game::enemy_sprite_selection_bench
