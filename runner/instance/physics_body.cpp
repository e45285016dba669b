// Instance bodies: fixtures by id, the setters the physics variables use, release and ray casts.

#include "runner/instance/physics_body.h"

#include <algorithm>
#include <cfloat>

#include "runner/base/instance.h"
#include "runner/instance/physics_joint.h"
#include "runner/instance/physics_world.h"

// The id counter advances even when the fixture is not recorded, so an id is never handed out
// twice. A null fixture is recorded under its id, while one that belongs to another body gets an
// id with no entry.
int32_t PhysicsBody::AddFixture(b2Fixture* fixture) {
  const int32_t id = nextFixtureId++;
  if (fixture == nullptr || OwnsFixture(fixture)) fixtures.emplace_back(id, fixture);
  return id;
}

bool PhysicsBody::OwnsFixture(const b2Fixture* fixture) const {
  for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
    if (f == fixture) return true;
  return false;
}

// Null means either an unknown id or an id recorded with a null fixture; callers cannot tell the
// two apart.
b2Fixture* PhysicsBody::FindFixture(int32_t id) const {
  for (const auto& [fid, f] : fixtures)
    if (fid == id) return f;
  return nullptr;
}

void PhysicsBody::SetPosition(float x, float y) {
  body->SetTransform(b2Vec2(x, y), body->GetAngle());
  // SetTransform does not wake a sleeping body, so it is woken here to make the solver take up the
  // new place.
  body->SetAwake(true);
}

void PhysicsBody::SetRotation(float degrees) {
  body->SetTransform(body->GetPosition(), degrees * kPhysicsPi / 180);
  body->SetAwake(true);
}

void PhysicsBody::SetAngularVelocity(float degreesPerSecond) {
  if (body->GetType() != b2_staticBody) body->SetAngularVelocity(degreesPerSecond * kPhysicsPi / 180);
  body->SetAwake(true);
}

void PhysicsBody::SetLinearVelocity(float vx, float vy) {
  // The library ignores velocities on static bodies, so a non-zero one first turns the body
  // kinematic: (3, 4) gives 25 > 0 and converts it. A zero velocity leaves it static.
  if (vx * vx + vy * vy > 0 && body->GetType() == b2_staticBody) body->SetType(b2_kinematicBody);
  if (body->GetType() != b2_staticBody) body->SetLinearVelocity(b2Vec2(vx, vy));
  body->SetAwake(true);
}

// False means the id has no entry. An entry holding a null fixture is dropped and still counts as
// removed.
bool PhysicsBody::RemoveFixture(int32_t id) {
  auto it = std::find_if(fixtures.begin(), fixtures.end(), [id](const auto& e) { return e.first == id; });
  if (it == fixtures.end()) return false;
  b2Fixture* f = it->second;
  fixtures.erase(it);
  if (f == nullptr) return true;
  // The world must drop its references while the fixture still exists, since DestroyFixture frees
  // it.
  world->ForgetFixture(f);
  body->DestroyFixture(f);
  return true;
}

bool PhysicsBody::RayCast(float x1, float y1, float x2, float y2, float maxFraction,
                          b2Vec2* normal, float* fraction) const {
  b2RayCastInput input;
  // The ray goes from room pixels to metres. The fraction is a share of the ray's length, so it
  // needs no conversion back.
  input.p1.Set(x1 * world->scale, y1 * world->scale);
  input.p2.Set(x2 * world->scale, y2 * world->scale);
  input.maxFraction = maxFraction;
  bool hit = false;
  float best = FLT_MAX;
  for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
    const b2Shape* shape = f->GetShape();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      b2RayCastOutput out;
      // The strict comparison keeps the first of two equally near hits. The outputs are written on
      // a hit and stay untouched on a miss.
      if (shape->RayCast(&out, input, body->GetTransform(), child) && out.fraction < best) {
        best = out.fraction;
        *normal = out.normal;
        *fraction = out.fraction;
        hit = true;
      }
    }
  }
  return hit;
}

void bw::Instance_PhysicsBodyRelease(CInstance* inst) {
  PhysicsBody* pb = inst->physicsBody;
  if (pb == nullptr) return;
  if (pb->world != nullptr && pb->body != nullptr) {
    PhysicsWorld* w = pb->world;
    // Joints on the body go first, each with the gears that couple it.
    while (b2JointEdge* edge = pb->body->GetJointList()) w->DestroyJointAndGears(edge->joint);
    // The world forgets the fixtures before the body goes, because destroying a library body frees
    // its fixtures too and would leave this list unreadable.
    for (b2Fixture* f = pb->body->GetFixtureList(); f != nullptr; f = f->GetNext()) w->ForgetFixture(f);
    w->DestroyBody(pb);
  }
  delete pb;
  inst->physicsBody = nullptr;
}
