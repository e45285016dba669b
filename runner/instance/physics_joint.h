#pragma once
// Script-visible joints: a process-wide registry of ids (never reused) over library joints.

#include <box2d/box2d.h>

#include <cstdint>

struct PhysicsWorld;

struct PhysicsJoint {
  PhysicsWorld* world = nullptr;
  b2Joint* joint = nullptr;
  int32_t id = 0;
  // The library has no rope joint: a rope is a distance joint free between 0 and its length.
  bool rope = false;
  // Springs are held as frequency (Hz) and damping ratio, which the library turns into its
  // stiffness and damping for the joint's bodies.
  float frequency = 0, dampingRatio = 0;

  void ApplySpring();

  void EnableMotor(bool enable);
  double GetValue(int32_t selector) const;
  void SetValue(int32_t selector, float value);
};

namespace bw {
PhysicsJoint* PhysicsJoint_Find(int32_t id);
PhysicsJoint* PhysicsJoint_FindByJoint(const b2Joint* joint);
PhysicsJoint* Instance_PhysicsJointAdd(PhysicsWorld* world, b2Joint* joint);
// Drops the record (the library joint is the caller's).
void Instance_PhysicsJointForget(int32_t id);
// Drops every record of the world.
void Instance_PhysicsJointForgetWorld(const PhysicsWorld* world);
}  // namespace bw
