// Stand-in until runner/instance builds the physics world (see physics_standin.h).
#include "runner/instance/physics_standin.h"

// The fixture is copied into the body, so the caller may change or delete its own afterwards. The
// instance is not used here and may be null.
PhysicsBody* PhysicsWorld::CreateBody(PhysicsFixture* fixture, CInstance*, float ox, float oy) {
  ++bodiesCreated;
  auto* body = new PhysicsBody();
  body->fixture = *fixture;
  body->offsetX = ox;
  body->offsetY = oy;
  return body;
}
void PhysicsWorld::DestroyBody(PhysicsBody*) { ++bodiesDestroyed; }
PhysicsFixture* PhysicsFixture_Create() { return new PhysicsFixture(); }
void PhysicsFixture_Delete(PhysicsFixture* fixture) { delete fixture; }
