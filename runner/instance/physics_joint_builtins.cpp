// The joint built-ins: creation of each kind between two instances' bodies, motors, values and
// deletion.

#include "runner/base/instance_id_map.h"
#include "runner/instance/object_table.h"
#include "runner/instance/object_types.h"
#include "runner/instance/physics_builtins.h"
#include "runner/instance/physics_builtins_support.h"
#include "runner/instance/physics_joint.h"

namespace bw {

using namespace physics_builtins;

namespace {

// Creates joints between two instances' bodies and passes later reads, writes and deletions on by
// joint id. Each creation built-in starts with BW_JOINT_BODIES, which sets the result to -1,
// resolves both instances through Bodies and returns early after a report. It then fills a library
// definition, with lengths and positions scaled to metres, and hands it to PhysicsJointFinish,
// which creates and registers the joint and replaces -1 with its id. A script therefore sees -1
// whenever creation fails.
CInstance* Resolve(int32_t which, CInstance* self, CInstance* other) {
  if (which == -1) return self;
  if (which == -2) return other;
  if (which < 100000) {
    ObjectAsset* obj = ObjectTable_Find(which);
    if (obj == nullptr) return nullptr;
    InstanceIterator it;
    it.Begin(which, self, other, false);
    return it.Current();
  }
  return Base_InstanceIdMapFind(which);
}

// Both bodies of a creation built-in, or false after the reports in their order.
bool Bodies(CInstance* self, CInstance* other, const RValue* args, const char* bodyError,
            b2Body** a, b2Body** b, PhysicsWorld** world) {
  // The first two arguments may be -1 for self, -2 for other, an object index or an instance id.
  // An object index stands for its first instance only, and an object with no instances counts as
  // not found.
  CInstance* i1 = Resolve(Arg_GetInt32(args, 0), self, other);
  if (i1 == nullptr) {
    Runtime_ReportError("Unable to find instance: %d", static_cast<int>(Arg_GetInt32(args, 0)));
    return false;
  }
  CInstance* i2 = Resolve(Arg_GetInt32(args, 1), self, other);
  if (i2 == nullptr) {
    Runtime_ReportError("Unable to find instance: %d", static_cast<int>(Arg_GetInt32(args, 1)));
    return false;
  }
  PhysicsWorld* w = Instance_PhysicsWorldCurrent();
  // A missing world takes precedence over a missing body in the report, since without a world no
  // body could be used anyway.
  if (i1->physicsBody == nullptr || i2->physicsBody == nullptr) {
    Runtime_ReportError("%s", w != nullptr ? bodyError : kNoWorld);
    return false;
  }
  if (w == nullptr) {
    Runtime_ReportError("%s", kNoWorld);
    return false;
  }
  *a = i1->physicsBody->body;
  *b = i2->physicsBody->body;
  *world = w;
  return true;
}

// The result is written only after the joint exists, so a null from CreateJoint leaves the -1 set
// earlier.
void PhysicsJointFinish(RValue& result, PhysicsWorld* w, b2JointDef& def, bool rope = false, float frequency = 0,
            float dampingRatio = 0) {
  // Creating a joint does not wake bodies in the library, so two sleeping bodies would ignore the
  // new joint.
  def.bodyA->SetAwake(true);
  def.bodyB->SetAwake(true);
  PhysicsJoint* joint = w->CreateJoint(def);
  if (joint == nullptr) return;
  joint->rope = rope;
  joint->frequency = frequency;
  joint->dampingRatio = dampingRatio;
  // Must follow the three assignments above: it reads the spring values and uses the rope flag to
  // leave ropes alone.
  joint->ApplySpring();
  Value_ResultSetReal(result, joint->id);
}

// Reads arguments i and i + 1 as a room position and gives metres: (100, 50) at scale 0.1 becomes
// (10, 5).
b2Vec2 PhysicsJointPoint(const RValue* args, int i, float scale) {
  return b2Vec2(Arg_GetFloat(args, i) * scale, Arg_GetFloat(args, i + 1) * scale);
}
// Reads a pair without scaling, as a direction has no unit of length.
b2Vec2 Axis(const RValue* args, int i) { return b2Vec2(Arg_GetFloat(args, i), Arg_GetFloat(args, i + 1)); }

}  // namespace

// Declares a, b, w and s in the calling function and can return from it, so it works only inside a
// built-in body where result, self, other and args are in scope.
#define BW_JOINT_BODIES(text)                                                  \
  Value_ResultSetReal(result, -1);                                                  \
  b2Body *a, *b;                                                               \
  PhysicsWorld* w;                                                             \
  if (!Bodies(self, other, args, text, &a, &b, &w)) return;                \
  const float s = w->scale;

BW_PHYSICS_BUILTIN(physics_joint_distance_create) {
  BW_PHYSICS_UNUSED;
  BW_JOINT_BODIES("physics_joint_distance_create: An instance does not have an associated physics representation")
  b2DistanceJointDef def;
  // Initialize takes the rest length from the distance between the two anchors at this moment, so
  // the bodies must already be in place.
  def.Initialize(a, b, PhysicsJointPoint(args, 2, s), PhysicsJointPoint(args, 4, s));
  def.collideConnected = Arg_GetBool(args, 6);
  PhysicsJointFinish(result, w, def);
}
BW_PHYSICS_BUILTIN(physics_joint_rope_create) {
  BW_PHYSICS_UNUSED;
  BW_JOINT_BODIES("physics_rope_distance_create: An instance does not have an associated physics representation")
  b2DistanceJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  // The fields are filled by hand because Initialize would take the length from the anchors'
  // distance; here it comes from argument 6, so 50 room units at scale 0.1 allow 5 m.
  def.localAnchorA = a->GetLocalPoint(PhysicsJointPoint(args, 2, s));
  def.localAnchorB = b->GetLocalPoint(PhysicsJointPoint(args, 4, s));
  const float maxLength = Arg_GetFloat(args, 6) * s;
  def.length = maxLength;
  def.minLength = 0;
  def.maxLength = maxLength;
  def.collideConnected = Arg_GetBool(args, 7);
  PhysicsJointFinish(result, w, def, true);
}
BW_PHYSICS_BUILTIN(physics_joint_revolute_create) {
  BW_PHYSICS_UNUSED;
  BW_JOINT_BODIES("physics_joint_revolute_create: An instance does not have an associated physics representation")
  b2RevoluteJointDef def;
  // Initialize also records the bodies' present relative angle, so the limits below are measured
  // from the pose at creation. They arrive in degrees: 45 becomes about 0.785.
  def.Initialize(a, b, PhysicsJointPoint(args, 2, s));
  def.lowerAngle = Arg_GetFloat(args, 4) * kPhysicsPi / 180;
  def.upperAngle = Arg_GetFloat(args, 5) * kPhysicsPi / 180;
  def.enableLimit = Arg_GetBool(args, 6);
  def.maxMotorTorque = Arg_GetFloat(args, 7);
  def.motorSpeed = Arg_GetFloat(args, 8);
  def.enableMotor = Arg_GetBool(args, 9);
  def.collideConnected = Arg_GetBool(args, 10);
  PhysicsJointFinish(result, w, def);
}
BW_PHYSICS_BUILTIN(physics_joint_prismatic_create) {
  BW_PHYSICS_UNUSED;
  BW_JOINT_BODIES("physics_joint_prismatic_create: An instance does not have an associated physics representation")
  b2PrismaticJointDef def;
  // The axis gives only a direction, since the library normalises it; the travel limits below are
  // lengths and are scaled.
  def.Initialize(a, b, PhysicsJointPoint(args, 2, s), Axis(args, 4));
  def.lowerTranslation = Arg_GetFloat(args, 6) * s;
  def.upperTranslation = Arg_GetFloat(args, 7) * s;
  def.enableLimit = Arg_GetBool(args, 8);
  def.maxMotorForce = Arg_GetFloat(args, 9);
  def.motorSpeed = Arg_GetFloat(args, 10);
  def.enableMotor = Arg_GetBool(args, 11);
  def.collideConnected = Arg_GetBool(args, 12);
  PhysicsJointFinish(result, w, def);
}
BW_PHYSICS_BUILTIN(physics_joint_pulley_create) {
  BW_PHYSICS_UNUSED;
  BW_JOINT_BODIES("physics_joint_pulley_create: An instance does not have an associated physics representation")
  b2PulleyJointDef def;
  // Arguments 6 to 9 are offsets in each body's own frame, but Initialize wants world points.
  // Arguments 2 to 5 are the fixed ground anchors.
  const b2Vec2 anchorA = a->GetWorldPoint(Axis(args, 6));
  const b2Vec2 anchorB = b->GetWorldPoint(Axis(args, 8));
  // The library asserts that the pulley ratio is greater than zero.
  def.Initialize(a, b, PhysicsJointPoint(args, 2, s), PhysicsJointPoint(args, 4, s), anchorA, anchorB, Arg_GetFloat(args, 10));
  def.collideConnected = Arg_GetBool(args, 11);
  PhysicsJointFinish(result, w, def);
}
BW_PHYSICS_BUILTIN(physics_joint_wheel_create) {
  BW_PHYSICS_UNUSED;
  BW_JOINT_BODIES("physics_joint_wheel_create: An instance does not have an associated physics representation")
  b2WheelJointDef def;
  def.Initialize(a, b, PhysicsJointPoint(args, 2, s), Axis(args, 4));
  // The motor switch comes before torque and speed here, while the revolute and prismatic
  // built-ins take it after them.
  def.enableMotor = Arg_GetBool(args, 6);
  def.maxMotorTorque = Arg_GetFloat(args, 7);
  def.motorSpeed = Arg_GetFloat(args, 8);
  def.collideConnected = Arg_GetBool(args, 11);
  // The spring goes through the record and not the definition, so selectors 17 and 18 can read it
  // back and ApplySpring can convert it.
  PhysicsJointFinish(result, w, def, false, Arg_GetFloat(args, 9), Arg_GetFloat(args, 10));
}
BW_PHYSICS_BUILTIN(physics_joint_weld_create) {
  BW_PHYSICS_UNUSED;
  BW_JOINT_BODIES("physics_joint_weld_create: An instance does not have an associated physics representation")
  b2WeldJointDef def;
  def.Initialize(a, b, PhysicsJointPoint(args, 2, s));
  // Must come after Initialize, which sets this field from the bodies' current angles. The value
  // is negated as well as converted: 90 becomes about -1.571, and selector 8 reads it back in that
  // form.
  def.referenceAngle = -Arg_GetFloat(args, 4) * kPhysicsPi / 180;
  def.collideConnected = Arg_GetBool(args, 7);
  PhysicsJointFinish(result, w, def, false, Arg_GetFloat(args, 5), Arg_GetFloat(args, 6));
}
BW_PHYSICS_BUILTIN(physics_joint_friction_create) {
  BW_PHYSICS_UNUSED;
  BW_JOINT_BODIES("physics_joint_friction_create: An instance does not have an associated physics representation")
  b2FrictionJointDef def;
  def.Initialize(a, b, PhysicsJointPoint(args, 2, s));
  // Force comes before torque here, but as selectors torque is 23 and force is 24.
  def.maxForce = Arg_GetFloat(args, 4);
  def.maxTorque = Arg_GetFloat(args, 5);
  def.collideConnected = Arg_GetBool(args, 6);
  PhysicsJointFinish(result, w, def);
}
BW_PHYSICS_BUILTIN(physics_joint_gear_create) {
  BW_PHYSICS_UNUSED;
  BW_JOINT_BODIES("physics_joint_gear_create: An instance does not have an associated physics representation")
  (void)s;
  PhysicsJoint* j1 = PhysicsJoint_Find(Arg_GetInt32(args, 2));
  PhysicsJoint* j2 = PhysicsJoint_Find(Arg_GetInt32(args, 3));
  if (j1 == nullptr || j2 == nullptr) {
    Runtime_ReportError("A joint does not exist");
    return;
  }
  auto gearable = [](const b2Joint* j) {
    return j->GetType() == e_revoluteJoint || j->GetType() == e_prismaticJoint;
  };
  // The library accepts only revolute and prismatic joints in a gear; other types end here without
  // a report and the result stays -1.
  if (!gearable(j1->joint) || !gearable(j2->joint)) return;
  b2GearJointDef def;
  def.bodyA = a;
  def.bodyB = b;
  // The gear keeps using both library joints, so it has to be destroyed before either of them.
  def.joint1 = j1->joint;
  def.joint2 = j2->joint;
  def.ratio = Arg_GetFloat(args, 4);
  def.collideConnected = false;
  PhysicsJointFinish(result, w, def);
}
#undef BW_JOINT_BODIES

BW_PHYSICS_BUILTIN(physics_joint_enable_motor) {
  BW_PHYSICS_UNUSED;
  // The id is looked up in the process-wide registry, so no current world is needed.
  PhysicsJoint* j = PhysicsJoint_Find(Arg_GetInt32(args, 0));
  if (j == nullptr) {
    Runtime_ReportError("A joint does not exist");
    return;
  }
  j->EnableMotor(Arg_GetBool(args, 1));
}
BW_PHYSICS_BUILTIN(physics_joint_get_value) {
  BW_PHYSICS_UNUSED;
  PhysicsJoint* j = PhysicsJoint_Find(Arg_GetInt32(args, 0));
  if (j == nullptr) {
    Runtime_ReportError("A joint does not exist");
    return;
  }
  // An unknown id returns before this with the result untouched, while an unsuitable selector
  // gives 0.
  Value_ResultSetReal(result, j->GetValue(Arg_GetInt32(args, 1)));
}
BW_PHYSICS_BUILTIN(physics_joint_set_value) {
  BW_PHYSICS_UNUSED;
  PhysicsJoint* j = PhysicsJoint_Find(Arg_GetInt32(args, 0));
  if (j == nullptr) {
    Runtime_ReportError("A joint does not exist");
    return;
  }
  j->SetValue(Arg_GetInt32(args, 1), Arg_GetFloat(args, 2));
}
BW_PHYSICS_BUILTIN(physics_joint_delete) {
  BW_PHYSICS_UNUSED;
  // Unlike the calls above, deletion goes through the current world, so without one it reports and
  // deletes nothing.
  if (PhysicsWorld* w = WorldOrReport()) w->DeleteJoint(Arg_GetInt32(args, 0));
}

}  // namespace bw
