// The body built-ins: binding fixtures, forces and impulses, mass, per-fixture material,
// fixture removal and the overlap test.

#include "runner/instance/physics_builtins.h"
#include "runner/instance/physics_builtins_support.h"
#include "runner/instance/physics_fixture.h"

namespace bw {

using namespace physics_builtins;

namespace {

// Shared by both bind built-ins, which differ in the offset they pass. The result is -1 after a
// report or when no usable instance matched the target.
int32_t Bind(CInstance* self, CInstance* other, const RValue* args, float ox, float oy) {
  PhysicsFixture* f = PhysicsFixture_Find(Arg_GetInt32(args, 0));
  if (f == nullptr) {
    Runtime_ReportError("The physics fixture does not exist");
    return -1;
  }
  PhysicsWorld* w = Instance_PhysicsWorldCurrent();
  if (w == nullptr) {
    Runtime_ReportError("Cannot bind a fixture if no physics world exists for the current room");
    return -1;
  }
  int32_t last = -1;
  // A target may cover several instances. Each one visited gets the fixture, and the id returned
  // is that of the last, valid within that instance's own body.
  ForEachUsable(Arg_GetInt32(args, 1), self, other,
                [&](CInstance* inst) { last = w->BindFixture(f, inst, ox, oy, false); });
  return last;
}

// The calling instance's body in a room with a world, or null after the report.
PhysicsBody* BodyInWorld(CInstance* self, PhysicsWorld** world) {
  // The body is checked first, so a call lacking both body and world gives one report. The world
  // pointer is not written on that path, so callers must test the returned body before using it.
  PhysicsBody* b = BodyOrReport(self);
  if (b == nullptr) return nullptr;
  *world = WorldOrReport();
  return *world != nullptr ? b : nullptr;
}

enum class PhysicsBodyPush { Force, Impulse };
// The point arrives in pixels and is scaled to metres, but the force or impulse vector is used as
// given. With a scale of 0.1, point (50, 20) becomes (5, 2).
void Apply(CInstance* self, const RValue* args, PhysicsBodyPush push, bool local) {
  PhysicsWorld* w;
  PhysicsBody* pb = BodyInWorld(self, &w);
  if (pb == nullptr) return;
  b2Body* body = pb->body;
  b2Vec2 point(Arg_GetFloat(args, 0) * w->scale, Arg_GetFloat(args, 1) * w->scale);
  b2Vec2 vec(Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
  if (local) {
    // The point is rotated and moved by the body's transform, while the vector is only rotated. On
    // a body turned by 90 degrees, vector (1, 0) becomes (0, 1).
    point = body->GetWorldPoint(point);
    vec = body->GetWorldVector(vec);
  }
  // Static and kinematic bodies do not respond to forces, so a static body that SetLinearVelocity
  // made kinematic is skipped here as well.
  if (body->GetType() != b2_dynamicBody) return;
  if (push == PhysicsBodyPush::Force)
    body->ApplyForce(vec, point, true);
  else
    body->ApplyLinearImpulse(vec, point, true);
}

// The calling instance's fixture by id; reports a missing body and gives false then.
bool MaterialFixture(CInstance* self, const RValue* args, b2Fixture** fixture) {
  // True with a null fixture means the body exists but the id finds nothing. The getters rely on
  // this to answer -1 for no body and 0 for no fixture. On false the output is left unset.
  PhysicsBody* pb = BodyOrReport(self);
  if (pb == nullptr) return false;
  *fixture = pb->FindFixture(Arg_GetInt32(args, 0));
  return true;
}

}  // namespace

BW_PHYSICS_BUILTIN(physics_fixture_bind) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, Bind(self, other, args, 0, 0));
}
BW_PHYSICS_BUILTIN(physics_fixture_bind_ext) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, Bind(self, other, args, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3)));
}
BW_PHYSICS_BUILTIN(physics_apply_force) {
  BW_PHYSICS_UNUSED;
  Apply(self, args, PhysicsBodyPush::Force, false);
}
BW_PHYSICS_BUILTIN(physics_apply_impulse) {
  BW_PHYSICS_UNUSED;
  Apply(self, args, PhysicsBodyPush::Impulse, false);
}
BW_PHYSICS_BUILTIN(physics_apply_local_force) {
  BW_PHYSICS_UNUSED;
  Apply(self, args, PhysicsBodyPush::Force, true);
}
BW_PHYSICS_BUILTIN(physics_apply_local_impulse) {
  BW_PHYSICS_UNUSED;
  Apply(self, args, PhysicsBodyPush::Impulse, true);
}
BW_PHYSICS_BUILTIN(physics_apply_angular_impulse) {
  BW_PHYSICS_UNUSED;
  PhysicsWorld* w;
  PhysicsBody* pb = BodyInWorld(self, &w);
  // Reached with a world present, whereas physics_apply_torque below asks for the body alone.
  if (pb != nullptr && pb->body->GetType() == b2_dynamicBody)
    pb->body->ApplyAngularImpulse(Arg_GetFloat(args, 0), true);
}
BW_PHYSICS_BUILTIN(physics_apply_torque) {
  BW_PHYSICS_UNUSED;
  PhysicsBody* pb = BodyOrReport(self);
  if (pb != nullptr && pb->body->GetType() == b2_dynamicBody)
    pb->body->ApplyTorque(Arg_GetFloat(args, 0), true);
}
BW_PHYSICS_BUILTIN(physics_mass_properties) {
  BW_PHYSICS_UNUSED;
  PhysicsWorld* w;
  PhysicsBody* pb = BodyInWorld(self, &w);
  if (pb == nullptr) return;
  b2MassData data;
  data.mass = Arg_GetFloat(args, 0);
  // The centre of mass is given in pixels from the body's origin and scaled to metres; mass and
  // inertia are passed on unscaled.
  data.center.Set(Arg_GetFloat(args, 1) * w->scale, Arg_GetFloat(args, 2) * w->scale);
  data.I = Arg_GetFloat(args, 3);
  // These values last until the library recomputes mass from the fixtures, as physics_set_density
  // and the removal of a fixture make it do.
  pb->body->SetMassData(&data);
}

BW_PHYSICS_BUILTIN(physics_get_density) {
  BW_PHYSICS_UNUSED;
  // This answer stands when the instance has no body, because MaterialFixture then returns false.
  Value_ResultSetReal(result, -1);
  b2Fixture* f;
  if (MaterialFixture(self, args, &f)) Value_ResultSetReal(result, f != nullptr ? f->GetDensity() : 0);
}
BW_PHYSICS_BUILTIN(physics_get_friction) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, -1);
  b2Fixture* f;
  if (MaterialFixture(self, args, &f)) Value_ResultSetReal(result, f != nullptr ? f->GetFriction() : 0);
}
BW_PHYSICS_BUILTIN(physics_get_restitution) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, -1);
  b2Fixture* f;
  if (MaterialFixture(self, args, &f)) Value_ResultSetReal(result, f != nullptr ? f->GetRestitution() : 0);
}
BW_PHYSICS_BUILTIN(physics_set_density) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, 0);
  b2Fixture* f;
  // The order of the tests matters: f is set only when MaterialFixture returns true.
  if (!MaterialFixture(self, args, &f) || f == nullptr) return;
  f->SetDensity(Arg_GetFloat(args, 1));
  // SetDensity changes the fixture alone; the body's mass stays as it was until it is recomputed
  // here.
  f->GetBody()->ResetMassData();
}
BW_PHYSICS_BUILTIN(physics_set_friction) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, 0);
  b2Fixture* f;
  // Negative friction is raised to 0. The library mixes two frictions as the square root of their
  // product, which a negative value would turn into NaN.
  if (MaterialFixture(self, args, &f) && f != nullptr) f->SetFriction(std::max(0.0f, Arg_GetFloat(args, 1)));
}
BW_PHYSICS_BUILTIN(physics_set_restitution) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, 0);
  b2Fixture* f;
  if (MaterialFixture(self, args, &f) && f != nullptr) f->SetRestitution(Arg_GetFloat(args, 1));
}

BW_PHYSICS_BUILTIN(physics_remove_fixture) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, -1);
  if (Instance_PhysicsWorldCurrent() == nullptr) {
    Runtime_ReportError("Cannot bind a fixture if no physics world exists for the current room");
    return;
  }
  const int32_t id = Arg_GetInt32(args, 1);
  // Ids count separately on each body, so one id may name different fixtures on different
  // instances. The result comes from the last instance with a body: 1 if removed, 0 if the id was
  // unknown. It stays -1 when none had a body.
  ForEachUsable(Arg_GetInt32(args, 0), self, other, [&](CInstance* inst) {
    if (inst->physicsBody == nullptr) return;
    Value_ResultSetReal(result, inst->physicsBody->RemoveFixture(id) ? 1 : 0);
  });
}

BW_PHYSICS_BUILTIN(physics_test_overlap) {
  BW_PHYSICS_UNUSED;
  Value_ResultSetReal(result, 0);
  PhysicsWorld* w;
  PhysicsBody* pb = BodyInWorld(self, &w);
  if (pb == nullptr) return;
  // This is a trial pose in metres and radians. The caller's shapes are tested as if placed there,
  // and its body is not moved.
  const b2Transform at(b2Vec2(Arg_GetFloat(args, 0) * w->scale, Arg_GetFloat(args, 1) * w->scale),
                       b2Rot(Arg_GetFloat(args, 2) * kPhysicsPi / 180));
  int32_t target = Arg_GetInt32(args, 3);
  // -1 stands for the caller, so its id is put in before the instances are looked up.
  if (target == -1) target = self->id;
  bool hit = false;
  ForEachUsable(target, self, other, [&](CInstance* inst) {
    // Once a hit is found, later instances return at once, and the hit tests in the loops below
    // stop the fixture walk in the same way.
    if (hit || inst->physicsBody == nullptr || inst->physicsBody->body == nullptr) return;
    b2Body* theirs = inst->physicsBody->body;
    for (b2Fixture* mine = pb->body->GetFixtureList(); mine != nullptr && !hit; mine = mine->GetNext())
      for (b2Fixture* f = theirs->GetFixtureList(); f != nullptr && !hit; f = f->GetNext())
        hit = b2TestOverlap(mine->GetShape(), 0, f->GetShape(), 0, at, theirs->GetTransform());
  });
  if (hit) Value_ResultSetReal(result, 1);
}

}  // namespace bw
