// The particle solver: integration under gravity and damping, then a swept test against the
// world's fixtures that stops each particle on the surface it would cross.

#include "runner/instance/physics_particles.h"

#include <algorithm>

namespace bw {
namespace {

constexpr uint32_t kWallParticle = 4;  // stays where it is

// The nearest solid fixture crossed by a segment.
class NearestHit final : public b2RayCastCallback {
 public:
  float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
    if (fixture->IsSensor()) return -1;
    hit = true;
    this->point = point;
    this->normal = normal;
    return fraction;
  }
  bool hit = false;
  b2Vec2 point{0, 0}, normal{0, 0};
};

}  // namespace
}  // namespace bw

int32_t PhysicsParticles::Create(const PhysicsParticle& p) {
  if (maxCount > 0 && static_cast<int32_t>(particles.size()) >= maxCount) return -1;
  particles.push_back(p);
  return static_cast<int32_t>(particles.size()) - 1;
}

void PhysicsParticles::RemoveMarked() {
  bool any = false;
  for (const PhysicsParticle& p : particles) any |= (p.flags & kZombie) != 0;
  if (!any) return;
  // Order is kept, so each group's particles stay one run.
  std::erase_if(particles, [](const PhysicsParticle& p) { return (p.flags & kZombie) != 0; });
  RecountGroups();
}

void PhysicsParticles::RecountGroups() {
  for (PhysicsParticleGroup& g : groups) g.first = g.last = -1;
  for (size_t i = 0; i < particles.size(); ++i) {
    const int32_t gi = particles[i].group;
    if (gi < 0) continue;
    PhysicsParticleGroup& g = groups[static_cast<size_t>(gi)];
    if (g.first < 0) g.first = static_cast<int32_t>(i);
    g.last = static_cast<int32_t>(i) + 1;
  }
  for (PhysicsParticleGroup& g : groups)
    if (g.first < 0) g.first = g.last = 0;
}

void PhysicsParticles::Step(b2World* world, float dt) {
  RemoveMarked();
  if (particles.empty() || dt <= 0) return;
  const b2Vec2 gravity = gravityScale * world->GetGravity();
  const float keep = 1.0f / (1.0f + damping * dt);
  for (PhysicsParticle& p : particles) {
    if (p.flags & bw::kWallParticle) continue;
    p.velocity += dt * gravity;
    p.velocity *= keep;
    const b2Vec2 from = p.position;
    b2Vec2 to = from + dt * p.velocity;
    if ((to - from).LengthSquared() <= 0) continue;
    bw::NearestHit hit;
    world->RayCast(&hit, from, to);
    if (hit.hit) {
      // Rest on the surface, a little outside it, with the velocity into it removed.
      to = hit.point + 0.5f * radius * hit.normal;
      const float vn = b2Dot(p.velocity, hit.normal);
      if (vn < 0) p.velocity -= vn * hit.normal;
    }
    p.position = to;
  }
}
