#pragma once
// An instance's part in the physics world: one library body plus the fixtures bound to it, each
// known to scripts by a per-body id that is never reused.

#include <box2d/box2d.h>

#include <cstdint>
#include <utility>
#include <vector>

class CInstance;
struct PhysicsWorld;

struct PhysicsBody {
  b2Body* body = nullptr;
  PhysicsWorld* world = nullptr;  // the world that owns body
  float offsetX = 0, offsetY = 0;  // pixels, in the body's frame (origin-mode bindings)
  float prevX = 0, prevY = 0;      // metres, before the last step
  int32_t categorySlot = -1;
  int32_t nextFixtureId = 0;
  std::vector<std::pair<int32_t, b2Fixture*>> fixtures;

  int32_t AddFixture(b2Fixture* fixture);
  bool OwnsFixture(const b2Fixture* fixture) const;
  b2Fixture* FindFixture(int32_t id) const;
  void SetPosition(float x, float y);
  void SetRotation(float degrees);
  void SetAngularVelocity(float degreesPerSecond);
  void SetLinearVelocity(float vx, float vy);
  bool RemoveFixture(int32_t id);
  // The nearest hit of the ray (room pixels) over every fixture child; false when none.
  bool RayCast(float x1, float y1, float x2, float y2, float maxFraction, b2Vec2* normal,
               float* fraction) const;
};

namespace bw {
// Destroys the instance's library body (and the joints and contacts that name it) in the world
// that owns it and frees the record; the instance's pointer is cleared.
void Instance_PhysicsBodyRelease(CInstance* inst);
}  // namespace bw
