#pragma once
// Stand-in until runner/instance builds the physics world: the records an instance's physics
// body and the physics variables read and write. No simulation runs; bodies are plain records
// and the world counts what it made and dropped.

#include <cstdint>
#include <vector>

class CInstance;

struct PhysicsFixture {
  bool circle = false;
  float radius = 0;
  std::vector<float> points;
  float density = 0, restitution = 0, friction = 0;
  int16_t group = 0;
  bool sensor = false;
  float linearDamping = 0, angularDamping = 0;
  bool awake = false, kinematic = false;
};
struct PhysicsBody {
  PhysicsFixture fixture;
  float offsetX = 0, offsetY = 0;
  // Body state read and written by the physics variables (world units, radians).
  float x = 0, y = 0, angle = 0;
  float vx = 0, vy = 0, angularVelocity = 0;
  float comX = 0, comY = 0;            // world centre of mass
  float localComX = 0, localComY = 0;  // centre of mass relative to the body origin
  float mass = 0, inertia = 0;         // inertia about the centre of mass
  float linearDamping = 0, angularDamping = 0;
  int32_t type = 2;                    // 1 kinematic, 2 dynamic
  uint32_t flags = 0x2 | 0x20;         // awake 0x2, bullet 0x8, fixed rotation 0x10, active 0x20
  float prevX = 0, prevY = 0;          // position of the previous step
};
struct PhysicsWorld {
  // A contact of this step between two instances' bodies: up to two world points and the
  // normal from a to b.
  struct Contact {
    const CInstance* a;
    const CInstance* b;
    float px[2], py[2];
    float nx, ny;
    int32_t count;
  };
  float scale = 0.1f;
  int bodiesCreated = 0;
  int bodiesDestroyed = 0;
  std::vector<Contact> contacts;
  PhysicsBody* CreateBody(PhysicsFixture* fixture, CInstance* inst, float ox, float oy);
  void DestroyBody(PhysicsBody* body);
  int32_t GetContactCount(const CInstance* inst) const;
  bool GetContactPoint(const CInstance* inst, int32_t n, float* x, float* y) const;
  bool GetContactNormal(const CInstance* inst, int32_t n, float* x, float* y) const;
};
PhysicsFixture* PhysicsFixture_Create();
void PhysicsFixture_Delete(PhysicsFixture* fixture);
