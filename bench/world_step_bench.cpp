// The world objects' steps per frame in a room of 100 mixed objects at rest, as the runner runs
// them: every instance's Begin Step, Step and End Step events (those it has, its parents' by
// inheritance): 40 pots and 25 bushes (the liftable parent's step with its room and water checks,
// their own break checks), 10 push blocks, 10 floor switches (the switch parent's step), a crystal
// switch and 14 switch blocks (half of each colour), each made by its own Create event; the
// crystal is struck once before the first frame, so the first frames (not measured) flip the
// blocks, which checks that the steps ran. The frame budget for all of them is 1 ms; run beside BM_EnemyStepWithFacade (game_routine_bench.cpp), the façade's
// representative step, for the per-instance ratio.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/launch.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/instance/event_dispatch.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/variable_names.h"
#include "tools/datawin/background_chunk.h"
#include "tools/datawin/objects_chunk.h"

namespace bw::game::world_step_bench {

BW_VAR(Paused);
BW_VAR(Level);
BW_VAR(Map_RoomIndex);
BW_VAR(SwitchBlock_ActiveColor);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(WaterTileStart1);
BW_VAR(WaterTileStart2);
BW_VAR(WaterTileStart3);
BW_VAR(WaterTileStart4);
BW_VAR(WaterTileStart5);
BW_VAR(WaterTileStart6);
BW_VAR(Xmas);
BW_VAR(ItemHolding);
BW_VAR(State);
BW_VAR(FloorLevel);
BW_VAR(Color);
BW_VAR(Raised);
BW_VAR(Hit);
BW_FUNCTION(layer_create);
BW_FUNCTION(layer_tilemap_create);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(array_create);

constexpr int32_t kPickupObj = 241, kSwitch = 299;
constexpr int32_t kLayerCount = 9;
const char* const kLayers[kLayerCount] = {"Objs_Upper",       "Objs_Lower",       "ObjsHigher_Upper",
                                          "ObjsHigher_Lower", "ObjsFloor_Upper",  "ObjsFloor_Lower",
                                          "ObjsDoors_Upper",  "ObjsDoors_Lower",  "ObjsHighest"};

int32_t Code(const std::string& name) {
  CompiledCodeInfo info;
  test::FillWithTestRoutines(&info);
  for (int32_t i = 0; i < info.routineCount; ++i)
    if (name == info.routines[i].name) return i;
  std::abort();
}

class Room {
 public:
  Room() {
    Main_RunnerFillRuntimeHooks();
    if (VariableNameMap == nullptr) Variable_InitNameTables(0, 0);
    Value_RuntimeHooks().debugConsoleWrite = [](const char*) {};
    Value_RuntimeHooks().mainConsoleWrite = [](const char*) {};
    Base_InstanceIdMapTakeAll();
    Base_EventContextSet({-1, -1, -1});
    room_.width = 2048;
    room_.height = 2048;
    g_currentRoom = &room_;
    std::string error;
    file_ = test::RoutineTableFile({}, [](datawin::Writer& w) { WriteAssets(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    for (const char* name : kLayers) RoomLayers_CreateLayer(&room_, 10, name);
    RoutineFrame g(nullptr, nullptr, "bench");
    // The floor's upper storey map (empty: everything stands on the lower floor) and its water.
    int depth = 100;
    for (VariableName* global : {&TMID_Floor_Upper, &TMID_Water_Upper, &TMID_Water_Lower}) {
      const Value id = g.Call(layer_create, depth += 10, global->Name() + 5);
      RoutineFrame::Global(*global) = g.Call(layer_tilemap_create, id, 0, 0, 0, 256, 256);
    }
    for (VariableName* start : {&WaterTileStart1, &WaterTileStart2, &WaterTileStart3, &WaterTileStart4,
                                &WaterTileStart5, &WaterTileStart6})
      RoutineFrame::Global(*start) = 100000;  // no water tile in this room
    RoutineFrame::Global(Paused) = false;
    RoutineFrame::Global(Xmas) = false;
    const Value level = RoutineFrame::NewStruct();
    Value rows = g.Call(array_create, 8);
    for (int r = 0; r < 8; ++r) rows.Set(r, g.Call(array_create, 8, 0));
    RoutineFrame::Member(level, Map_RoomIndex) = rows;
    RoutineFrame::Member(level, SwitchBlock_ActiveColor) = 0;
    RoutineFrame::Global(Level) = level;
    hero_ = Make(asset::oTavin, 128, 200, "Objs_Lower");
    RoutineFrame h(hero_, hero_, "bench");
    h.Self(ItemHolding) = -4;
    h.Self(State) = 1;
    h.Self(FloorLevel) = 0;
    // 100 objects on a 16-pixel grid over the room.
    struct Kind {
      int32_t object;
      int count;
      const char* layer;
    };
    const Kind kinds[] = {{asset::oPot, 40, "ObjsDoors_Lower"}, {asset::oBush, 25, "Objs_Lower"},
                          {asset::oPushBlock, 10, "Objs_Lower"}, {asset::oFloorSwitch, 10, "ObjsFloor_Lower"},
                          {asset::oCrystalSwitch, 1, "Objs_Lower"}, {asset::oSwitchBlock, 14, "Objs_Lower"}};
    int n = 0;
    for (const Kind& k : kinds)
      for (int i = 0; i < k.count; ++i, ++n) {
        objects_.push_back(Make(k.object, float(32 + (n % 12) * 16), float(32 + (n / 12) * 16), k.layer));
        kinds_.push_back(k.object);
        RoutineFrame o(objects_.back(), objects_.back(), "bench");
        if (k.object == asset::oSwitchBlock) o.Self(Color) = i % 2;
        // Struck once: the first steps flip the colour and the blocks of the new one lower.
        if (k.object == asset::oCrystalSwitch) o.Self(Hit) = true;
      }
  }
  ~Room() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    g_currentRoom = nullptr;
  }

  // One frame of the objects' step events: every Begin Step, then every Step, then every End Step.
  void Frame() {
    for (int32_t sub : {1, 0, 2})
      for (size_t i = 0; i < objects_.size(); ++i) Instance_PerformEvent(objects_[i], objects_[i], kinds_[i], 3, sub);
  }
  size_t Count() const { return objects_.size(); }
  // The strike was taken: the active colour is 1, its blocks are lowered and the others raised.
  bool StrikeTaken() const {
    if (RoutineFrame::Member(RoutineFrame::Global(Level), SwitchBlock_ActiveColor) != 1) return false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      if (kinds_[i] != asset::oSwitchBlock) continue;
      RoutineFrame b(objects_[i], objects_[i], "bench");
      if (b.Self(Raised).Truthy() == (b.Self(Color) == 1)) return false;
    }
    return true;
  }
  bool AllThere() const {
    for (CInstance* inst : objects_)
      if (Base_InstanceIdMapFind(inst->id) != inst || (inst->instanceFlags & INSTANCE_DESTROYED) != 0) return false;
    return true;
  }

 private:
  CInstance* Make(int32_t object, float x, float y, const char* layer) {
    RoutineFrame g(nullptr, nullptr, "bench");
    const Value id = g.Call(instance_create_layer, x, y, layer, object);
    Room_ApplyActivationChanges(&room_);
    return Base_InstanceIdMapFind(id.Int());
  }
  static void WriteAssets(datawin::Writer& w) {
    struct Obj {
      int32_t index;
      const char* name;
      int32_t parent;
      std::vector<std::pair<int32_t, int32_t>> events;  // (type, subtype): 0 Create, 3 Step
    };
    const Obj objects[] = {
        {kPickupObj, "oPickupObj", -1, {{0, 0}, {3, 0}}},
        {asset::oPot, "oPot", kPickupObj, {{0, 0}, {3, 2}}},
        {asset::oBush, "oBush", kPickupObj, {{0, 0}, {3, 2}}},
        {asset::oWall, "oWall", -1, {{0, 0}}},
        {asset::oPushBlock, "oPushBlock", asset::oWall, {{0, 0}, {3, 1}}},
        {kSwitch, "oSwitch", -1, {{0, 0}, {3, 0}}},
        {asset::oFloorSwitch, "oFloorSwitch", kSwitch, {{3, 0}}},
        {asset::oCrystalSwitch, "oCrystalSwitch", -1, {{0, 0}, {3, 0}}},
        {asset::oSwitchBlock, "oSwitchBlock", -1, {{0, 0}, {3, 0}}},
        {asset::oTavin, "oTavin", -1, {}},
    };
    std::vector<datawin::ObjectRecord> records(asset::oWall + 1);
    std::vector<bool> empty(records.size(), true);
    const char* const eventNames[] = {"Create", "Destroy", "Alarm", "Step"};
    for (const Obj& o : objects) {
      datawin::ObjectRecord& r = records[size_t(o.index)];
      r.name = o.name;
      r.parent = o.parent;
      r.visible = o.index == asset::oCrystalSwitch;  // a hidden crystal ignores strikes
      for (auto [type, sub] : o.events)
        r.events.push_back({type, sub, Code(std::string("bws_Object_") + o.name + "_" + eventNames[type] + "_" +
                                            std::to_string(sub))});
      empty[size_t(o.index)] = false;
    }
    datawin::WriteObjectsChunk(w, records, 17, empty);
    datawin::BackgroundRecord tiles;
    tiles.name = "tsDungeon";
    tiles.hasPage = false;
    tiles.tileWidth = tiles.tileHeight = 8;
    tiles.columns = 156;
    for (uint32_t t = 0; t < 156u * 100u; ++t) tiles.frames.push_back(t);
    datawin::WriteBackgroundChunk(w, {tiles});
  }

  std::vector<uint8_t> file_;
  CRoom room_;
  CInstance* hero_ = nullptr;
  std::vector<CInstance*> objects_;
  std::vector<int32_t> kinds_;
};

void BM_WorldObjectsStep(benchmark::State& state) {
  Room room;
  // The strike's 16 steps of animation run out first: the frames measured are all at rest.
  for (int f = 0; f < 20; ++f) room.Frame();
  for (auto _ : state) room.Frame();
  if (!room.AllThere()) state.SkipWithError("an object went");
  if (!room.StrikeTaken()) state.SkipWithError("the crystal's strike did not reach the switch blocks");
  // Items are instances stepped: the per-instance time sits beside the façade enemy step's.
  state.SetItemsProcessed(state.iterations() * int64_t(room.Count()));
}
BENCHMARK(BM_WorldObjectsStep);

}  // namespace bw::game::world_step_bench
