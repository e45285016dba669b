#pragma once
// The world's particle system: a small solver of our own, stepped inside the world step. Each
// particle is a point of the system's radius that gravity (scaled), damping and the world's
// fixtures act on; particles of a rigid group keep their shape relative to the group.

#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

struct PhysicsParticleGroup {
  int32_t first = 0, last = 0;  // particle index range [first, last)
  uint32_t groupFlags = 0;
  b2Vec2 position{0, 0};
  float angle = 0;
  b2Vec2 linearVelocity{0, 0};
  float angularVelocity = 0;
  float strength = 1;
  int64_t userData = 0;
  bool alive = true;
};

struct PhysicsParticle {
  b2Vec2 position{0, 0};
  b2Vec2 velocity{0, 0};
  uint32_t flags = 0;
  uint8_t colour[4] = {0, 0, 0, 0};
  int64_t userData = 0;
  int32_t group = -1;  // index into groups, -1 none
};

struct PhysicsParticles {
  static constexpr uint32_t kZombie = 2;  // marks a particle for removal at the next step

  std::vector<PhysicsParticle> particles;
  std::vector<PhysicsParticleGroup> groups;  // owned records; the world's table points in
  int32_t maxCount = 0;                      // 0: no limit
  float radius = 1;
  float density = 1;
  float damping = 0;
  float gravityScale = 1;

  int32_t Create(const PhysicsParticle& p);
  // Removes marked particles (keeping order, so groups stay contiguous), then integrates and
  // pushes particles out of the world's fixtures.
  void Step(b2World* world, float dt);
  void RemoveMarked();
  // Counts each group's run again from the particles' group indexes.
  void RecountGroups();
  float ParticleMass() const { return density * (2 * radius) * (2 * radius); }
};
