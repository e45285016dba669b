// The movement tests every mover runs each step, written as game routines: the hero's wall
// collision (one call per axis) in a room of 200 wall blockers, and a floor-level single query
// among 200 items, each beside the same work in plain C++ over the same 200 rectangles in the same
// run. The ratio is what the routine style and the engine's queries cost over a bare loop.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <vector>

#include "bench/bench_world.h"
#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/instance/event_dispatch.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/objects/scripts.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::wall_collision_bench {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_xscale);
BW_BUILTIN_VAR(image_yscale);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_bottom);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(BlockTavin);
BW_VAR(BlockTavinCarry);
BW_VAR(IsHiddenObj);
BW_VAR(Move_Start);
BW_VAR(Moved);
BW_VAR(CollidedWallList);
BW_FUNCTION(WallCollision);
BW_FUNCTION(ObjCollision);
BW_FUNCTION(ds_list_create);

constexpr int32_t kBlockers = 200;
constexpr int32_t kItem = 212;
constexpr int32_t kBox = 900, kTile = 901;

struct Rect {
  double l, t, r, b;  // r and b one past the last pixel, as the instances' boxes are read
  int level;
  bool blocksHero;
};

// The room: 200 blockers of 8 x 24 in a grid over 1280 x 1280 pixels, one of them just right of
// the hero; 200 items the same way on the items' own object; the hero walking right and down.
class World {
 public:
  World() {
    bench_world::EnterRoom(&room_, 2048, 2048);
    std::string error;
    file_ = test::RoutineTableFile({}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    Sprite(kBox, 16, 16);
    Sprite(kTile, 8, 8);
    layer_ = RoomLayers_CreateLayer(&room_, 0, "Objs_Upper");
    hero_ = Make(asset::oTavin, 400, 400);
    RoutineFrame f(hero_, hero_, "bench");
    f.Self(FloorLevel) = 1;
    f.Self(ItemHolding) = -4;
    f.Self(CollidedWallList) = f.Call(ds_list_create);
    for (int32_t i = 0; i < kBlockers; ++i) {
      const double wx = i == 0 ? 418 : 64 * (i % 20), wy = i == 0 ? 396 : 64 * (i / 20) + 8;
      CInstance* w = Make(asset::oWall, wx, wy);
      RoutineFrame g(w, w, "bench");
      g.Self(image_xscale) = 1;
      g.Self(image_yscale) = 3;
      g.Self(FloorLevel) = i % 3 == 0 ? 2 : 1;
      g.Self(BlockTavin) = i % 4 != 1;
      g.Self(BlockTavinCarry) = true;
      g.Self(IsHiddenObj) = false;
      g.Self(Move_Start) = false;
      g.Self(Moved) = false;
      rects_.push_back({g.Self(bbox_left).Real(), g.Self(bbox_top).Real(), g.Self(bbox_right).Real(), g.Self(bbox_bottom).Real(), int(g.Self(FloorLevel).Real()),
                        g.Self(BlockTavin).Truthy()});
      CInstance* item = Make(kItem, wx + 24, wy);
      RoutineFrame h(item, item, "bench");
      h.Self(FloorLevel) = i % 2;
      items_.push_back({h.Self(bbox_left).Real(), h.Self(bbox_top).Real(), h.Self(bbox_right).Real(),
                        h.Self(bbox_bottom).Real(), i % 2, true});
    }
  }
  ~World() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    g_currentRoom = nullptr;
    Sprite_TableClear();
  }
  CInstance* Hero() const { return hero_; }
  const std::vector<Rect>& Walls() const { return rects_; }
  const std::vector<Rect>& Items() const { return items_; }

 private:
  CInstance* Make(int32_t object, double px, double py) {
    CInstance* inst = Instance_RoomCreateInstanceOnLayer(&room_, float(px), float(py), layer_, object);
    Base_InstanceIdMapAdd(inst->id, inst);
    inst->instanceFlags |= INSTANCE_CREATED;
    Room_ApplyActivationChanges(&room_);
    return inst;
  }
  void Sprite(int32_t index, int32_t w, int32_t h) {
    Sprite_PutTestBox(sprites_, index, w, h);
  }
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(asset::oWall + 1);
    std::vector<bool> empty(records.size(), true);
    for (auto [index, name, sprite] : {std::tuple{asset::oTavin, "oTavin", kBox}, {asset::oWall, "oWall", kTile},
                                       {kItem, "oItem", kBox}}) {
      records[size_t(index)].name = name;
      records[size_t(index)].sprite = sprite;
      records[size_t(index)].visible = false;
      empty[size_t(index)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  std::vector<uint8_t> file_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
  CInstance* hero_ = nullptr;
  std::vector<std::unique_ptr<CSprite>> sprites_;
  std::vector<Rect> rects_, items_;
};

// The hero's step of the hero object: one call per axis with the speed plus its sign.
void BM_WallCollisionRoutine(benchmark::State& state) {
  World world;
  CInstance* hero = world.Hero();
  RoutineFrame f(hero, hero, "bench");
  const Value list = f.Self(CollidedWallList);
  int64_t blocked = 0;
  for (auto _ : state) {
    f.Self(x) = 400;
    f.Self(y) = 400;
    f.Call(WallCollision, list, 1.5 + 1, 0, asset::oWall);
    f.Call(WallCollision, list, 0, 1.5 + 1, asset::oWall);
    blocked += f.Self(x).Real() != 400;
  }
  if (blocked != state.iterations()) state.SkipWithError("the wall beside the hero did not stop him");
}
BENCHMARK(BM_WallCollisionRoutine);

// The same two axes over the same rectangles in plain C++: every rectangle tested each time.
void BM_WallCollisionPlainLoop(benchmark::State& state) {
  World world;
  const std::vector<Rect> walls = world.Walls();
  const double w = 16, h = 16;
  int64_t blocked = 0;
  for (auto _ : state) {
    double hx = 400, hy = 400;
    const double moves[2][2] = {{2.5, 0}, {0, 2.5}};
    for (const auto& m : moves) {
      const double l = hx + m[0], t = hy + m[1];
      for (const Rect& r : walls) {
        if (l >= r.r || l + w <= r.l || t >= r.b || t + h <= r.t) continue;
        if (!r.blocksHero || !(r.level == 1 || r.level == 2)) continue;
        if (m[0] > 0) hx = hx - (hx + w) + r.l;
        if (m[1] > 0) hy = hy - (hy + h) + r.t;
      }
    }
    benchmark::DoNotOptimize(hx);
    benchmark::DoNotOptimize(hy);
    blocked += hx != 400;
  }
  if (blocked != state.iterations()) state.SkipWithError("the wall beside the hero did not stop him");
}
BENCHMARK(BM_WallCollisionPlainLoop);

// The single floor-level query of the item and sword checks, where items of both floors lie.
void BM_ObjCollisionRoutine(benchmark::State& state) {
  World world;
  CInstance* hero = world.Hero();
  RoutineFrame f(hero, hero, "bench");
  double found = 0;
  for (auto _ : state) found += f.Call(ObjCollision, 64 * 5 + 24, 64 * 3 + 8, kItem, 1).Real();
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_ObjCollisionRoutine);

void BM_ObjCollisionPlainLoop(benchmark::State& state) {
  World world;
  const std::vector<Rect> items = world.Items();
  double found = 0;
  for (auto _ : state) {
    const double l = 64 * 5 + 24, t = 64 * 3 + 8;
    double hit = -4;
    for (size_t i = 0; i < items.size(); ++i) {
      const Rect& r = items[i];
      if (l >= r.r || l + 16 <= r.l || t >= r.b || t + 16 <= r.t) continue;
      hit = r.level == 1 || r.level == 2 ? double(i) : -4;
      break;
    }
    found += hit;
  }
  benchmark::DoNotOptimize(found);
}
BENCHMARK(BM_ObjCollisionPlainLoop);

}  // namespace bw::game::wall_collision_bench
