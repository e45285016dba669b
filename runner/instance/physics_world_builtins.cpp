// The world and fixture-definition built-ins.

#include <cmath>

#include "runner/base/frame_timing.h"
#include "runner/instance/physics_builtins.h"
#include "runner/instance/physics_builtins_support.h"
#include "runner/instance/physics_debug_render.h"
#include "runner/instance/physics_fixture.h"
#include "runner/base/room.h"

namespace bw {

using namespace physics_builtins;

namespace {
constexpr const char* kNoRoom = "No room is available to create a physics world for";
// The current room's world after the two standard reports.
PhysicsWorld* RoomWorld() {
  if (g_currentRoom == nullptr) {
    Runtime_ReportError("%s", kNoRoom);
    return nullptr;
  }
  return WorldOrReport();
}
PhysicsFixture* FixtureOrReport(const RValue* args) {
  PhysicsFixture* f = PhysicsFixture_Find(Arg_GetInt32(args, 0));
  if (f == nullptr) Runtime_ReportError("The physics fixture does not exist");
  return f;
}
}  // namespace

BW_PHYSICS_BUILTIN(physics_world_create) {
  BW_PHYSICS_UNUSED;
  const float scale = Arg_GetFloat(args, 0);
  if (g_currentRoom == nullptr) {
    Runtime_ReportError("%s", kNoRoom);
    return;
  }
  const auto speed = static_cast<int32_t>(bw::Base_FrameTime().rate);
  if (PhysicsWorld* w = g_currentRoom->physicsWorld) {
    w->scale = scale;
    w->updateSpeed = speed;
    return;
  }
  if (g_currentRoom->ownsPhysicsWorld) delete g_currentRoom->physicsWorld;
  g_currentRoom->physicsWorld = new PhysicsWorld(scale, speed);
  g_currentRoom->ownsPhysicsWorld = true;
}
BW_PHYSICS_BUILTIN(physics_world_gravity) {
  BW_PHYSICS_UNUSED;
  if (PhysicsWorld* w = RoomWorld()) w->SetGravity(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}
BW_PHYSICS_BUILTIN(physics_world_update_speed) {
  BW_PHYSICS_UNUSED;
  if (PhysicsWorld* w = RoomWorld()) w->updateSpeed = Arg_GetInt32(args, 0);
}
BW_PHYSICS_BUILTIN(physics_world_update_iterations) {
  BW_PHYSICS_UNUSED;
  if (PhysicsWorld* w = RoomWorld()) w->iterations = Arg_GetInt32(args, 0);
}
BW_PHYSICS_BUILTIN(physics_pause_enable) {
  BW_PHYSICS_UNUSED;
  PhysicsWorld* w = Instance_PhysicsWorldCurrent();
  if (w == nullptr) {
    Runtime_ReportError("physics_pause_enable() %s", kNoWorld);
    return;
  }
  w->paused = Arg_GetBool(args, 0);
}
BW_PHYSICS_BUILTIN(physics_world_draw_debug) {
  BW_PHYSICS_UNUSED;
  if (PhysicsWorld* w = WorldOrReport()) Instance_PhysicsWorldDrawDebug(w, Arg_GetUInt32(args, 0));
}

BW_PHYSICS_BUILTIN(physics_fixture_create) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, PhysicsFixture_Create()->id);
}
BW_PHYSICS_BUILTIN(physics_fixture_delete) {
  BW_PHYSICS_UNUSED;
  PhysicsFixture_Delete(Arg_GetInt32(args, 0));
}
BW_PHYSICS_BUILTIN(physics_fixture_set_kinematic) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args)) f->kinematic = true;
}
BW_PHYSICS_BUILTIN(physics_fixture_set_awake) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args)) f->awake = Arg_GetBool(args, 1);
}
BW_PHYSICS_BUILTIN(physics_fixture_set_density) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args)) f->def.density = Arg_GetFloat(args, 1);
}
BW_PHYSICS_BUILTIN(physics_fixture_set_restitution) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args)) f->def.restitution = Arg_GetFloat(args, 1);
}
BW_PHYSICS_BUILTIN(physics_fixture_set_friction) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args)) f->def.friction = std::max(0.0f, Arg_GetFloat(args, 1));
}
BW_PHYSICS_BUILTIN(physics_fixture_set_collision_group) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args))
    f->def.filter.groupIndex = static_cast<int16>(Arg_GetInt32(args, 1));
}
BW_PHYSICS_BUILTIN(physics_fixture_set_sensor) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args)) f->def.isSensor = Arg_GetBool(args, 1);
}
BW_PHYSICS_BUILTIN(physics_fixture_set_linear_damping) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args)) f->linearDamping = Arg_GetFloat(args, 1);
}
BW_PHYSICS_BUILTIN(physics_fixture_set_angular_damping) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args)) f->angularDamping = Arg_GetFloat(args, 1);
}
BW_PHYSICS_BUILTIN(physics_fixture_set_circle_shape) {
  BW_PHYSICS_UNUSED;
  PhysicsFixture* f = FixtureOrReport(args);
  if (f == nullptr) return;
  if (PhysicsWorld* w = WorldOrReport()) f->SetCircle(Arg_GetFloat(args, 1) * w->scale);
}
BW_PHYSICS_BUILTIN(physics_fixture_set_box_shape) {
  BW_PHYSICS_UNUSED;
  PhysicsFixture* f = FixtureOrReport(args);
  if (f == nullptr) return;
  if (PhysicsWorld* w = WorldOrReport())
    f->SetBox(Arg_GetFloat(args, 1) * w->scale, Arg_GetFloat(args, 2) * w->scale);
}
BW_PHYSICS_BUILTIN(physics_fixture_set_edge_shape) {
  BW_PHYSICS_UNUSED;
  PhysicsFixture* f = FixtureOrReport(args);
  if (f == nullptr) return;
  if (PhysicsWorld* w = WorldOrReport()) {
    const float s = w->scale;
    f->SetEdge(Arg_GetFloat(args, 1) * s, Arg_GetFloat(args, 2) * s, Arg_GetFloat(args, 3) * s,
               Arg_GetFloat(args, 4) * s);
  }
}
BW_PHYSICS_BUILTIN(physics_fixture_set_polygon_shape) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args)) f->SetPolygon();
}
BW_PHYSICS_BUILTIN(physics_fixture_set_chain_shape) {
  BW_PHYSICS_UNUSED;
  if (PhysicsFixture* f = FixtureOrReport(args)) f->SetChain(Arg_GetBool(args, 1));
}
BW_PHYSICS_BUILTIN(physics_fixture_add_point) {
  BW_PHYSICS_UNUSED;
  PhysicsFixture* f = FixtureOrReport(args);
  if (f == nullptr) return;
  PhysicsWorld* w = WorldOrReport();
  if (w == nullptr) return;
  if (!f->AddPoint(Arg_GetFloat(args, 1) * w->scale, Arg_GetFloat(args, 2) * w->scale))
    Runtime_ReportError(
        "The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points");
}

}  // namespace bw
