// One maze-shooter level build, as the cabinet runs it when a game starts, a level is left or a
// life is lost: the old level torn down, a maze carved and turned into walls, the doors closed, the
// hero placed and the robots made (eight of them, the most a level has), with the phrase bag. The
// limit is 50 ms for one build; beside it the waiting room's build (the outer frame, the hero, no
// robots), the cheapest build, for the share the maze and the robots take.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/base/event_context.h"
#include "runner/instance/event_dispatch.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::zedazid_level_build_bench {

BW_VAR(CamX);
BW_VAR(CamY);
BW_VAR(CamW);
BW_VAR(CamH);
BW_VAR(LevelCornersX);
BW_VAR(LevelCornersY);
BW_VAR(WallWidth);
BW_VAR(WallHeight);
BW_VAR(NextDoorStart);
BW_VAR(Hero);
BW_VAR(Level);
BW_VAR(Score);
BW_VAR(SpawnedArcade);
BW_VAR(SpawnArcadeScore);
BW_VAR(State);
BW_VAR(Arcade_ActiveInst);
BW_BUILTIN_VAR(id);
BW_FUNCTION(Zedazid_Level_Reset);

static int32_t Code(const char* name) {
  CompiledCodeInfo info;
  test::FillWithTestRoutines(&info);
  for (int32_t i = 0; i < info.routineCount; ++i)
    if (std::string(name) == info.routines[i].name) return i;
  return -1;
}

class World {
 public:
  World() {
    bench_world::EnterRoom(&room_, 2048, 2048);
    std::string error;
    file_ = test::RoutineTableFile({"__Zedazid", "__DS"}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    Sprite_PutTestBox(sprites_, asset::sZedazid_Hero_Stand, 8, 12, 4, 12);
    Sprite_PutTestBox(sprites_, asset::sZedazid_Robot_Stand, 10, 12, 5, 12);
    layer_ = RoomLayers_CreateLayer(&room_, 0, "System");
    cabinet_ = Instance_RoomCreateInstanceOnLayer(&room_, 0, 0, layer_, asset::oArcade_Zedazid);
    Base_InstanceIdMapAdd(cabinet_->id, cabinet_);
    cabinet_->instanceFlags |= INSTANCE_CREATED;
    Room_ApplyActivationChanges(&room_);
    RoutineFrame c(cabinet_, cabinet_, "bench");
    c.Self(CamX) = 0;
    c.Self(CamY) = 0;
    c.Self(CamW) = 192;
    c.Self(CamH) = 168;
    c.Self(LevelCornersX) = RoutineFrame::Array({4, 60, 128, 184});
    c.Self(LevelCornersY) = RoutineFrame::Array({4, 48, 108, 152});
    c.Self(WallWidth) = RoutineFrame::Array({60, 72, 60});
    c.Self(WallHeight) = RoutineFrame::Array({48, 64, 48});
    c.Self(NextDoorStart) = 6;
    c.Self(Hero) = -4;
    c.Self(Score) = 0;
    c.Self(SpawnedArcade) = false;
    c.Self(SpawnArcadeScore) = 2000;
    RoutineFrame::Global(Arcade_ActiveInst) = c.Self(id).Get();
  }
  ~World() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    Sprite_TableClear();
    g_currentRoom = nullptr;
  }

  // One build: a maze level with eight robots, or the waiting room.
  void Build(bool maze) {
    RoutineFrame c(cabinet_, cabinet_, "bench");
    c.Self(State) = int64_t{maze ? 4 : 2};
    c.Self(Level) = 40;
    c.Call(Zedazid_Level_Reset);
    Room_ApplyActivationChanges(&room_);
  }

 private:
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(asset::oZedazid_Robot + 1);
    std::vector<bool> empty(records.size(), true);
    struct Obj {
      int32_t index;
      const char* name;
      int32_t sprite;
      const char* create;
    } objects[] = {
        {asset::oArcade_Zedazid, "oArcade_Zedazid", -1, nullptr},
        {asset::oZedazid_Hero, "oZedazid_Hero", asset::sZedazid_Hero_Stand, "bws_Object_oZedazid_Hero_Create_0"},
        {asset::oZedazid_Laser, "oZedazid_Laser", -1, nullptr},
        {asset::oZedazid_MiniArcade, "oZedazid_MiniArcade", -1, nullptr},
        {asset::oZedazid_Robot_Destroyed, "oZedazid_Robot_Destroyed", -1, nullptr},
        {asset::oZedazid_Robot, "oZedazid_Robot", asset::sZedazid_Robot_Stand, "bws_Object_oZedazid_Robot_Create_0"},
    };
    for (const Obj& o : objects) {
      datawin::ObjectRecord& r = records[size_t(o.index)];
      r.name = o.name;
      r.sprite = o.sprite;
      r.visible = false;
      if (o.create != nullptr) r.events = {{0, 0, Code(o.create)}};
      empty[size_t(o.index)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  CRoom room_;
  RoomLayer* layer_ = nullptr;
  CInstance* cabinet_ = nullptr;
  std::vector<uint8_t> file_;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

static void BM_ZedazidMazeLevelBuild(benchmark::State& state) {
  World world;
  for (auto _ : state) world.Build(true);
}
BENCHMARK(BM_ZedazidMazeLevelBuild)->Unit(benchmark::kMicrosecond);

static void BM_ZedazidWaitingRoomBuild(benchmark::State& state) {
  World world;
  for (auto _ : state) world.Build(false);
}
BENCHMARK(BM_ZedazidWaitingRoomBuild)->Unit(benchmark::kMicrosecond);

}  // namespace bw::game::zedazid_level_build_bench
