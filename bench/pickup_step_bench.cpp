// The Step every pickup runs each frame, written as game routines: a shop chest at rest under an
// equipped 15% coupon (no water check for a chest; the curse test, the coupon's price and the
// price colour), beside the same work in plain C++ on a plain record in the same run. The ratio is
// what the routine style costs over a bare record for the commonest per-step pickup work.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/instance/event_dispatch.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::pickup_step_bench {

BW_VAR(Inventory);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Cursed);
BW_VAR(SpawnAnimationInit);
BW_VAR(SpawnAnimation);
BW_VAR(SpawnAnimationFinish);
BW_VAR(Spawning);
BW_VAR(SpawnType);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Price_Color);
BW_VAR(ShopItem);
BW_VAR(Price);
BW_VAR(Price_Max);
BW_VAR(Price_Modified);

constexpr int32_t kChest = 209, kItem = 212;

class World {
 public:
  World() {
    bench_world::EnterRoom(&room_, 2048, 2048);
    std::string error;
    file_ = test::RoutineTableFile({"__Coupons"}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    layer_ = RoomLayers_CreateLayer(&room_, 0, "Objs_Upper");
    RoutineFrame g(nullptr, nullptr, "bench");
    // Bag 0, slot 0 holds an equipped coupon of kind 0.
    Value slot = RoutineFrame::NewStruct();
    RoutineFrame::Member(slot, ItemClass) = 48;
    RoutineFrame::Member(slot, ItemIndex) = 0;
    Value bag = RoutineFrame::NewStruct();
    RoutineFrame::Member(bag, Slots) = RoutineFrame::Array({slot});
    Value inv = RoutineFrame::NewStruct();
    RoutineFrame::Member(inv, Bags) = RoutineFrame::Array({bag});
    RoutineFrame::Member(inv, SlotEquiped) = RoutineFrame::Array({0, 0});
    RoutineFrame::Global(Inventory) = inv;
    RoutineFrame::Global(Cursed) = false;
    chest_ = Instance_RoomCreateInstanceOnLayer(&room_, 100, 100, layer_, kChest);
    Base_InstanceIdMapAdd(chest_->id, chest_);
    chest_->instanceFlags |= INSTANCE_CREATED;
    Room_ApplyActivationChanges(&room_);
    // The variables the Step reads, as a chest at rest has them (its Create needs the catalogue).
    RoutineFrame f(chest_, chest_, "bench");
    for (VariableName* flag : {&SpawnAnimationInit, &SpawnAnimation, &SpawnAnimationFinish, &Spawning})
      f.Self(*flag) = false;
    f.Self(SpawnType) = int64_t(0);
    f.Self(Class) = 45;
    f.Self(Index) = 0;
    f.Self(Price_Color) = 16777215;
    f.Self(ShopItem) = true;
    f.Self(Price) = 30;
    f.Self(Price_Max) = 60;
  }
  ~World() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    g_currentRoom = nullptr;
  }
  CInstance* Chest() const { return chest_; }

 private:
  static void WriteObjects(datawin::Writer& w) {
    std::vector<datawin::ObjectRecord> records(kItem + 1);
    std::vector<bool> empty(records.size(), true);
    records[kItem].name = "oItem";
    records[kItem].events = {{3, 0, bench_world::RoutineIndex("bws_Object_oItem_Step_0")}};
    records[kChest].name = "oItem_Treasure";
    records[kChest].parent = kItem;
    for (int32_t i : {kItem, kChest}) {
      records[size_t(i)].visible = false;
      empty[size_t(i)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
  }

  std::vector<uint8_t> file_;
  CRoom room_;
  RoomLayer* layer_ = nullptr;
  CInstance* chest_ = nullptr;
};

void BM_PickupStepRoutine(benchmark::State& state) {
  World world;
  CInstance* chest = world.Chest();
  RoutineFrame f(chest, chest, "bench");
  for (auto _ : state) Instance_PerformEvent(chest, chest, kChest, 3, 0);
  if (f.Self(Price_Modified).Real() != 26) state.SkipWithError("the coupon's price was not charged");
}
BENCHMARK(BM_PickupStepRoutine);

// The same step on a plain record: the presentation flags, the curse test, the coupon and the
// colour.
struct PlainPickup {
  bool spawnInit = false, spawnAnim = false, spawnFinish = false, spawning = false, shop = true, couponApplied = false;
  int cls = 45, index = 0;
  double price = 30, priceMax = 60, modified = 0;
  int colour = 0xFFFFFF;
};
struct PlainWorld {
  bool cursed = false;
  int curseEffect = 0;
  int equippedBag = 0, equippedSlot = 0;
  int slotClass = 48, slotIndex = 0;
  double modifiers[6] = {0.85, 0.7, 0.5, 0, 0, 0};
};

void BM_PickupStepPlain(benchmark::State& state) {
  PlainPickup p;
  PlainWorld w;
  for (auto _ : state) {
    if (p.spawnInit || p.spawnAnim || p.spawnFinish || p.spawning) continue;
    if (p.shop) {
      const double base = (w.cursed && w.curseEffect == 7) ? p.priceMax : p.price;
      p.modified = base;
      if (base != p.price) p.colour = 255;
      p.couponApplied = false;
      if (w.equippedBag != -1 && w.equippedSlot != -1 && w.slotClass == 48 && w.slotIndex >= 0 && w.slotIndex <= 2)
        p.modified = std::nearbyint(base * w.modifiers[w.slotIndex]);
      if (p.modified != base) {
        p.couponApplied = true;
        p.colour = 32768;
      }
    }
    benchmark::DoNotOptimize(p);
  }
  if (p.modified != 26) state.SkipWithError("the coupon's price was not charged");
}
BENCHMARK(BM_PickupStepPlain);

}  // namespace bw::game::pickup_step_bench
