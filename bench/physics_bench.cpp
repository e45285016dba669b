// A world of 2,000 boxes falling onto a floor and piling up, stepped at 60 Hz: through the room's
// physics world (categories, contact stack, collision events, write-back to the instances)
// against the same bodies in a bare library world. Both restart from the same layout every
// 120 frames, outside the timing.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "runner/base/instance.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/instance/objects_chunk.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/physics_fixture.h"
#include "runner/instance/physics_world.h"
#include "runner/base/cevent.h"
#include "runner/instance/event_lists.h"
#include "runner/base/room.h"
#include "runner/value/objects/code_unit.h"
#include "runner/value/heap/compiled_code.h"
#include "runner/base/launch.h"

namespace bw {
namespace {

constexpr int32_t kBodies = 2000;
constexpr int32_t kPhysicsColumns = 50;
constexpr float kScale = 0.1f;  // metres per pixel
constexpr int kFramesPerRun = 120;

void CollisionEvent(CInstance*, CInstance*) {}

// Box i's centre in metres: a grid above the floor.
b2Vec2 BoxAt(int32_t i) {
  return b2Vec2(2.0f + static_cast<float>(i % kPhysicsColumns) * 1.1f, 40.0f - static_cast<float>(i / kPhysicsColumns) * 1.1f);
}
constexpr float kHalf = 0.5f;
const b2Vec2 kFloorAt(30, 45);
constexpr float kFloorHalfWidth = 40, kFloorHalfHeight = 1;

// One object whose instances collide with each other (a collision event with itself), in a
// current room whose world holds the floor and the boxes.
class PhysicsRoomWorld {
 public:
  PhysicsRoomWorld() {
    // Instances take their object types through the hooks the runner fills at start-up.
    Main_RunnerFillRuntimeHooks();
    entry_ = {"bws_Object_bench_Collision",
              reinterpret_cast<CompiledRoutine>(reinterpret_cast<void (*)()>(&CollisionEvent)), nullptr};
    Instance_ObjectTableClear();
    object_ = std::make_unique<ObjectAsset>(0);
    Instance_ObjectTablePut(object_.get());
    auto e = std::make_unique<CEvent>();
    e->objectIndex = 0;
    e->code = new CCode(-1, 0);
    e->code->compiledEntry = &entry_;
    object_->AddOwnEvent(4, 0, std::move(e));
    Instance_ObjectTableSetSlotCount(1);
    Instance_ObjectsConnectAndComplete(nullptr);
    EventLists_Build();
    Instance_CreateColPairs();
    g_currentRoom = &room_;
    Build();
  }
  ~PhysicsRoomWorld() {
    Clear();
    g_currentRoom = nullptr;
    EventLists_Free();
    Instance_ObjectTableClear();
    Instance_ObjectTableSetSlotCount(0);
  }
  void Build() {
    Clear();
    room_.physicsWorld = new PhysicsWorld(kScale, 60);
    room_.ownsPhysicsWorld = true;
    PhysicsFixture* floor = PhysicsFixture_Create();
    floor->SetBox(kFloorHalfWidth, kFloorHalfHeight);
    PhysicsFixture* box = PhysicsFixture_Create();
    box->SetBox(kHalf, kHalf);
    box->def.density = 1;
    CInstance* prev = nullptr;
    for (int32_t n = 0; n <= kBodies; ++n) {
      const b2Vec2 at = n == 0 ? kFloorAt : BoxAt(n - 1);
      auto* inst = new CInstance(at.x / kScale, at.y / kScale, 100001 + n, 0, true);
      inst->roomPrev = prev;
      (prev ? prev->roomNext : room_.firstActive) = inst;
      prev = inst;
      instances_.push_back(inst);
      room_.physicsWorld->BindFixture(n == 0 ? floor : box, inst, 0, 0, false);
    }
    PhysicsFixture_Delete(floor->id);
    PhysicsFixture_Delete(box->id);
  }
  void Clear() {
    for (CInstance* inst : instances_) Instance_PhysicsBodyRelease(inst);
    for (CInstance* inst : instances_) delete inst;
    instances_.clear();
    room_.firstActive = nullptr;
    delete room_.physicsWorld;
    room_.physicsWorld = nullptr;
    room_.ownsPhysicsWorld = false;
  }
  PhysicsWorld* World() { return room_.physicsWorld; }

 private:
  CompiledRoutineEntry entry_;
  CRoom room_;
  std::unique_ptr<ObjectAsset> object_;
  std::vector<CInstance*> instances_;
};

// The same floor and boxes in a bare library world.
std::unique_ptr<b2World> BareWorld() {
  auto world = std::make_unique<b2World>(b2Vec2(0, 10));
  b2BodyDef floorDef;
  floorDef.position = kFloorAt;
  b2PolygonShape floorShape;
  floorShape.SetAsBox(kFloorHalfWidth, kFloorHalfHeight);
  world->CreateBody(&floorDef)->CreateFixture(&floorShape, 0);
  b2PolygonShape boxShape;
  boxShape.SetAsBox(kHalf, kHalf);
  for (int32_t i = 0; i < kBodies; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = BoxAt(i);
    world->CreateBody(&def)->CreateFixture(&boxShape, 1);
  }
  return world;
}

}  // namespace
}  // namespace bw

static void BM_PhysicsRoomWorld(benchmark::State& state) {
  bw::PhysicsRoomWorld room;
  int frame = 0;
  for (auto _ : state) {
    if (frame == bw::kFramesPerRun) {
      state.PauseTiming();
      room.Build();
      frame = 0;
      state.ResumeTiming();
    }
    room.World()->Step(60, false);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * bw::kBodies);
}
BENCHMARK(BM_PhysicsRoomWorld)->Unit(benchmark::kMillisecond);

static void BM_PhysicsBareLibrary(benchmark::State& state) {
  auto world = bw::BareWorld();
  int frame = 0;
  for (auto _ : state) {
    if (frame == bw::kFramesPerRun) {
      state.PauseTiming();
      world = bw::BareWorld();
      frame = 0;
      state.ResumeTiming();
    }
    world->Step(1.0f / 60, 10, 10);
    world->ClearForces();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * bw::kBodies);
}
BENCHMARK(BM_PhysicsBareLibrary)->Unit(benchmark::kMillisecond);
