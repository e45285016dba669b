// One update frame of the final boss fight with all its parts at work: the boss charging with both
// hands (facing the hero, placing its two charge balls, its flickering light and palette timer)
// while its gravity ball pulses over it, an energy ball and a blue ball in flight and three trail
// pieces fading; every part runs its Step and End Step through the event dispatch, the boss also
// its alarms. Run beside BM_EnemyParentStepWithWalls (enemy_parent_step_bench.cpp), one enemy
// parent Step, for the ratio; the frame budget for the whole fight is 1 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "game/core/routine.h"
#include "tests/fixtures/game/enemies/enemy_objects_test_support.h"
#include "tests/fixtures/game/game_data_in_process.h"
#include "runner/base/instance.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/layers.h"
#include "runner/layers/layer_records.h"
#include "runner/base/room.h"
#include "runner/instance/room_instance_lists.h"
#include "runner/instance/event_dispatch.h"
#include "tests/fixtures/runner/io/builtin_call_test_support.h"
#include "tests/fixtures/runner/sprite/box_sprite_test_support.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/value/heap/vx_exception.h"

namespace bw::game::final_boss_frame_bench {

BW_VAR(Paused);
BW_VAR(Cursed);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(Map_RoomIndex);
BW_VAR(Lights_Pos);
BW_VAR(Lights_RGB);
BW_VAR(Lights_RGBOld);
BW_VAR(Lights_UnusedIndexes);
BW_VAR(Lights_LastIndex);
BW_VAR(CurrentRoom);
BW_VAR(width);
BW_VAR(height);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(RoomIndex);
BW_VAR(SectionID);
BW_VAR(Intro);
BW_VAR(ScriptNext);
BW_VAR(State);
BW_VAR(GravityBall);
BW_VAR(GravityBallInst);
BW_VAR(Charge_InstL);
BW_VAR(Charge_InstR);
BW_VAR(Charge_Speed);
BW_VAR(Charge_PosIndex);
BW_VAR(Charge_Lerp);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(RoomTransition);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_FUNCTION(Enemies_InitData);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(array_create);

constexpr int32_t kTrail = 2, kEnergyBall = 3, kGravityBall = 4, kBlueBall = 6, kBoss = 24, kCamera = 43;
constexpr int32_t kEffects = 68, kEnemy = 130, kTavin = 218, kProjectile = 260;
constexpr int32_t kBox = 900, kFiveFrames = 901;
constexpr double kRoomX = 256, kRoomY = 512;

class World {
 public:
  World() {
    bench_world::EnterRoom(&room_, 2048, 2048);
    std::string error;
    file_ = test::RoutineTableFile({"__Boss_Sorvane"}, [](datawin::Writer& w) { WriteObjects(w); }, {}, &error);
    if (!error.empty() || !test::LoadRoutineTableFile(file_)) std::abort();
    Sprite_PutTestBox(sprites_, kBox, 16, 16, 8, 8);
    Sprite_PutTestBox(sprites_, kFiveFrames, 48, 48, 24, 24, 5);
    for (const char* name : {"Objs_Upper", "ObjsHigher_Upper", "ObjsHighest", "System"})
      RoomLayers_CreateLayer(&room_, 0, name);
    RoutineFrame g(nullptr, nullptr, "bench");
    g.Call(Enemies_InitData);
    RoutineFrame::Global(Paused) = false;
    RoutineFrame::Global(Cursed) = false;
    RoutineFrame::Global(LayerID_Objs_Upper) = 0;
    RoutineFrame::Global(LayerID_Objs_Lower) = 0;
    // The boss room with its light table.
    Value room = RoutineFrame::NewStruct();
    RoutineFrame::Member(room, x) = kRoomX;
    RoutineFrame::Member(room, y) = kRoomY;
    RoutineFrame::Member(room, width) = 256;
    RoutineFrame::Member(room, height) = 256;
    for (VariableName* v : {&Lights_Pos, &Lights_RGB, &Lights_RGBOld})
      RoutineFrame::Member(room, *v) = g.Call(array_create, 144, 0);
    RoutineFrame::Member(room, Lights_UnusedIndexes) = RoutineFrame::Array({});
    RoutineFrame::Member(room, Lights_LastIndex) = -1;
    Value level = RoutineFrame::NewStruct();
    RoutineFrame::Member(level, Rooms) = RoutineFrame::Array({room});
    // The room map: every cell is room 0.
    Value map = RoutineFrame::Array({});
    for (int row = 0; row < 8; ++row) map.Set(row, g.Call(array_create, 8, 0));
    RoutineFrame::Member(level, Map_RoomIndex) = map;
    RoutineFrame::Global(Level) = level;
    RoutineFrame::Global(CurrentRoom) = room;
    CInstance* camera = Create(kCamera, 0, 0, "System");
    Set(camera, X, kRoomX);
    Set(camera, Y, kRoomY);
    Set(camera, X2, kRoomX + 256);
    Set(camera, Y2, kRoomY + 224);
    Set(camera, RoomTransition, 0);
    hero_ = Create(kTavin, kRoomX + 170, kRoomY + 190, "Objs_Upper");
    Set(hero_, State, 1);

    Value init = RoutineFrame::NewStruct();
    RoutineFrame::Member(init, FloorLevel) = 1;
    RoutineFrame::Member(init, ItemHolding) = -1;
    RoutineFrame::Member(init, SectionID) = 0;
    RoutineFrame::Member(init, RoomIndex) = 0;
    boss_ = Create(kBoss, kRoomX + 128, kRoomY + 74, "ObjsHigher_Upper", init);
    // Charging with both hands, past the introduction, with the gravity ball up.
    Set(boss_, Intro, false);
    boss_->SetAlarm(5, -1);  // past the introduction: no message to come
    Set(boss_, ScriptNext, false);
    Set(boss_, State, 6);
    Set(boss_, Charge_Speed, 0);
    Set(boss_, Charge_PosIndex, 0.6);
    Set(boss_, Charge_Lerp, 0.5);
    Value upper = RoutineFrame::NewStruct();  // every part on the upper floor, as the room's floor gives it
    RoutineFrame::Member(upper, FloorLevel) = 1;
    CInstance* left = Create(kEnergyBall, kRoomX + 128, kRoomY + 74, "ObjsHigher_Upper", upper);
    CInstance* right = Create(kEnergyBall, kRoomX + 128, kRoomY + 74, "ObjsHigher_Upper", upper);
    Set(boss_, Charge_InstL, left->id);
    Set(boss_, Charge_InstR, right->id);
    CInstance* gravity = Create(kGravityBall, kRoomX + 128, kRoomY + 20, "ObjsHighest", upper);
    Set(boss_, GravityBall, true);
    Set(boss_, GravityBallInst, gravity->id);
    shot_ = Create(kEnergyBall, kRoomX + 100, kRoomY + 100, "ObjsHigher_Upper", upper);
    blue_ = Create(kBlueBall, kRoomX + 150, kRoomY + 100, "ObjsHigher_Upper", upper);
    for (CInstance* s : {shot_, blue_}) {
      Set(s, vx, 0.5);
      Set(s, vy, 0.5);
    }
    parts_ = {boss_, left, right, gravity, shot_, blue_};
    for (int i = 0; i < 3; ++i) parts_.push_back(Create(kTrail, kRoomX + 90 - 4 * i, kRoomY + 90, "ObjsHigher_Upper", upper));
  }
  ~World() {
    Instance_RoomRemoveAllActiveInstances(&room_);
    RoomLayers_DestroyAll(&room_);
    Base_InstanceIdMapTakeAll();
    Sprite_TableClear();
    g_currentRoom = nullptr;
  }

  // One frame: the alarms that run out fire, then every part's Step and End Step. The balls in
  // flight start each frame where they started, so the frame stays the same frame.
  void Frame() {
    for (CInstance* s : {shot_, blue_}) {
      s->x = s == shot_ ? float(kRoomX + 100) : float(kRoomX + 150);
      s->y = float(kRoomY + 100);
    }
    for (CInstance* p : parts_) {
      for (int32_t a = 0; a < 12; ++a) {
        const int32_t left = p->GetAlarm(a);
        if (left < 0) continue;
        p->SetAlarm(a, left - 1);
        if (p->GetAlarm(a) == 0) Instance_PerformEvent(p, p, p->objectIndex, 2, a);
      }
    }
    boss_->SetAlarm(6, 200);  // the gravity phase never runs out
    shot_->SetAlarm(0, -1);   // and the trail pieces stay three
    for (CInstance* p : parts_) Instance_PerformEvent(p, p, p->objectIndex, 3, 0);
    for (CInstance* p : parts_) Instance_PerformEvent(p, p, p->objectIndex, 3, 2);
  }
  // "" when every part is still there and the boss still charges, else what is missing.
  std::string Missing() const {
    for (CInstance* p : parts_)
      if (Base_InstanceIdMapFind(p->id) == nullptr || (p->instanceFlags & INSTANCE_DESTROYED) != 0)
        return "object " + std::to_string(p->objectIndex) + " ended";
    RoutineFrame f(boss_, boss_, "bench");
    return f.Self(State) == 6 ? "" : "the boss left its charge";
  }

 private:
  static void Set(CInstance* inst, VariableName& v, const Value& value) {
    RoutineFrame f(inst, inst, "bench");
    f.Self(v) = value;
  }
  CInstance* Create(int32_t object, double px, double py, const char* layer, const Value& init = Value()) {
    RoutineFrame f(nullptr, nullptr, "bench");
    const Value id = init.IsUndefined() ? f.Call(instance_create_layer, px, py, layer, object)
                                        : f.Call(instance_create_layer, px, py, layer, object, init);
    Room_ApplyActivationChanges(&room_);
    return Base_InstanceIdMapFind(id.Int());
  }
  static void WriteObjects(datawin::Writer& w) {
    using Obj = test::TestObject;
    const Obj objects[] = {{kTrail, "oSorvane_EnergyBall_Trail", kEffects, kBox},
                   {kEnergyBall, "oSorvane_EnergyBall", kProjectile, kBox},
                   {kGravityBall, "oSorvane_GravityBall", kProjectile, kFiveFrames},
                   {kBlueBall, "oSorvane_NewBlueBall", kProjectile, kBox},
                   {kBoss, "oBoss_Sorvane", kEnemy, kBox},
                   {kCamera, "oCamera", -1, -1},
                   {kEffects, "oEffects", -1, -1},
                   {kEnemy, "oEnemy", -1, kBox},
                   {kTavin, "oTavin", -1, kBox},
                   {kProjectile, "oProjectile", -1, kBox}};
    test::TestObjectRecords records(kProjectile + 1);
    for (const Obj& o : objects) {
      if (o.index == kCamera || o.index == kTavin)
        records.Put(o);  // their own events are not part of the fight
      else
        records.PutBound(o);
    }
    records.Write(w);
  }

  std::vector<uint8_t> file_;
  CRoom room_;
  CInstance* hero_ = nullptr;
  CInstance* boss_ = nullptr;
  CInstance* shot_ = nullptr;
  CInstance* blue_ = nullptr;
  std::vector<CInstance*> parts_;
  std::vector<std::unique_ptr<CSprite>> sprites_;
};

void BM_FinalBossFightFrame(benchmark::State& state) {
  std::string error;
  std::unique_ptr<World> world;
  try {
    world = std::make_unique<World>();
    world->Frame();
  } catch (const VxBWSException& e) {
    error = testing_io::ThrownMessage(e.Value());
  }
  if (!error.empty()) {
    state.SkipWithError(("the fight's set-up: " + error).c_str());
    return;
  }
  for (auto _ : state) world->Frame();
  if (const std::string missing = world->Missing(); !missing.empty()) state.SkipWithError(missing.c_str());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FinalBossFightFrame);

}  // namespace bw::game::final_boss_frame_bench
