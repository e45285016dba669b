// The starfield's frame: the routine that moves a room's 120 stars (one room, 256 pixels high)
// and draws them, beside drawing the same 120 star sprites at fixed places with no moving, in the
// same run. The ratio is what the starfield's grid upkeep costs over the draws it must make; the
// starfield itself must stay under 0.5 ms of the 16.7 ms frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "bench/love_peer.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/instance/event_dispatch.h"
#include "runner/main/asset_ids.h"
#include "runner/sprite/sprite_runtime.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::world_objects_bench {

BW_VAR(RoomH);
BW_VAR(InitStars);
BW_FUNCTION(draw_sprite);

constexpr int32_t kStarfield = 288, kStarSprite = 723, kStars = 120;

class World {
 public:
  World() {
    if (!love_peer::OpenDevice(256, 224)) std::abort();
    bench_world::EnterRoom(&room_, 2048, 2048);
    std::string error;
    file_ = test::RoutineTableFile({}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    // The star: a small picture in the star sprite's slot.
    while (!Sprite_Exists(kStarSprite)) Sprite_MakePlaceholder(Sprite_AddNew(), 0xFFFFFF);
    layer_ = RoomLayers_CreateLayer(&room_, 0, "Starfield");
    field_ = Instance_RoomCreateInstanceOnLayer(&room_, 0, 0, layer_, kStarfield);
    Base_InstanceIdMapAdd(field_->id, field_);
    Room_ApplyActivationChanges(&room_);
    RoutineFrame f(field_, field_, "bench");
    f.Self(RoomH) = 256;
    Instance_PerformEvent(field_, field_, kStarfield, 0, 0);
    field_->instanceFlags |= INSTANCE_CREATED;
  }
  ~World() {
    Instance_PerformEvent(field_, field_, kStarfield, 1, 0);
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    g_currentRoom = nullptr;
  }
  CInstance* Field() const { return field_; }

 private:
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(kStarfield + 1);
    std::vector<bool> empty(records.size(), true);
    datawin::ObjectRecord& r = records[kStarfield];
    r.name = "oStarfield";
    r.visible = true;
    r.events = {{0, 0, bench_world::RoutineIndex("bws_Object_oStarfield_Create_0")},
                {1, 0, bench_world::RoutineIndex("bws_Object_oStarfield_Destroy_0")},
                {3, 0, bench_world::RoutineIndex("bws_Object_oStarfield_Step_0")},
                {8, 0, bench_world::RoutineIndex("bws_Object_oStarfield_Draw_0")}};
    empty[kStarfield] = false;
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  std::vector<uint8_t> file_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
  CInstance* field_ = nullptr;
};

// One frame of the starfield: its Step, then its Draw, the batch sent at the frame's end.
void BM_StarfieldFrame(benchmark::State& state) {
  World world;
  CInstance* field = world.Field();
  for (auto _ : state) {
    Instance_PerformEvent(field, field, kStarfield, 3, 0);
    Instance_PerformEvent(field, field, kStarfield, 8, 0);
    Graphics::FlushBatch();
  }
  RoutineFrame f(field, field, "bench");
  if (f.Self(InitStars).Truthy()) state.SkipWithError("the stars were never made");
  state.counters["stars"] = kStars;
}
BENCHMARK(BM_StarfieldFrame);

// The peer: the same 120 star sprites drawn through the same built-in, standing still.
void BM_PlainSpritesFrame(benchmark::State& state) {
  World world;
  RoutineFrame f(world.Field(), world.Field(), "bench");
  const Value star = Value::Asset(ASSET_SPRITE, kStarSprite);
  std::vector<std::pair<double, double>> places;
  for (int32_t i = 0; i < kStars; ++i) places.push_back({double((i * 37) % 256), double((i * 53) % 256)});
  for (auto _ : state) {
    for (int32_t i = 0; i < kStars; ++i) f.Call(draw_sprite, star, i % 3, places[size_t(i)].first, places[size_t(i)].second);
    Graphics::FlushBatch();
  }
  state.counters["stars"] = kStars;
}
BENCHMARK(BM_PlainSpritesFrame);

}  // namespace bw::game::world_objects_bench
