// The joint registry and the joint values scripts read and write by selector.

#include "runner/instance/physics_joint.h"

#include <memory>
#include <unordered_map>

#include "runner/instance/physics_world.h"

namespace bw {
namespace {

// Keeps a record for each script-visible joint and turns numbered selectors into calls on the
// library joint. A record borrows its world and library joint and owns neither, so forgetting it
// frees only the record. GetValue and SetValue cast the joint according to its type, and a
// selector that does not suit that type reads as 0 or is ignored. Spring settings live in the
// record, and ApplySpring must run after they change for the library joint to follow.
struct PhysicsJointRegistry {
  std::unordered_map<int32_t, std::unique_ptr<PhysicsJoint>> byId;
  int32_t lastId = 0;
};
PhysicsJointRegistry& Joints() {
  static PhysicsJointRegistry registry;
  return registry;
}

// Sleeping bodies are not simulated, so a motor change would have no visible effect until
// something else woke them.
void WakeBoth(b2Joint* j) {
  j->GetBodyA()->SetAwake(true);
  j->GetBodyB()->SetAwake(true);
}

}  // namespace
}  // namespace bw

PhysicsJoint* bw::Instance_PhysicsJointAdd(PhysicsWorld* world, b2Joint* joint) {
  auto& r = bw::Joints();
  auto record = std::make_unique<PhysicsJoint>();
  record->world = world;
  record->joint = joint;
  record->id = ++r.lastId;
  PhysicsJoint* out = record.get();
  r.byId.emplace(out->id, std::move(record));
  return out;
}

PhysicsJoint* bw::PhysicsJoint_Find(int32_t id) {
  auto& r = bw::Joints();
  auto it = r.byId.find(id);
  return it == r.byId.end() ? nullptr : it->second.get();
}

// Searches all records one by one, as the map is keyed by id; null means the joint has no record.
PhysicsJoint* bw::PhysicsJoint_FindByJoint(const b2Joint* joint) {
  for (auto& [id, record] : bw::Joints().byId)
    if (record->joint == joint) return record.get();
  return nullptr;
}

void bw::Instance_PhysicsJointForget(int32_t id) { bw::Joints().byId.erase(id); }

// Compares world pointers without following them, and does not touch the library joints.
void bw::Instance_PhysicsJointForgetWorld(const PhysicsWorld* world) {
  std::erase_if(bw::Joints().byId,
                [world](const auto& e) { return e.second->world == world; });
}

// Only revolute, prismatic and wheel joints have a motor here; for other types the call does
// nothing and wakes nobody.
void PhysicsJoint::EnableMotor(bool enable) {
  using bw::WakeBoth;
  switch (joint->GetType()) {
    case e_revoluteJoint:
      WakeBoth(joint);
      static_cast<b2RevoluteJoint*>(joint)->EnableMotor(enable);
      break;
    case e_prismaticJoint:
      WakeBoth(joint);
      static_cast<b2PrismaticJoint*>(joint)->EnableMotor(enable);
      break;
    case e_wheelJoint:
      WakeBoth(joint);
      static_cast<b2WheelJoint*>(joint)->EnableMotor(enable);
      break;
    default:
      break;
  }
}

// A result of 0 can be a real value or mean that the selector does not apply to this joint.
// Positions and lengths are divided by the scale to give room units: 3 m at scale 0.1 reads as 30.
double PhysicsJoint::GetValue(int32_t selector) const {
  const float scale = world->scale;
  const float invDt = world->updateSpeed != 0 ? 1.0f / static_cast<float>(world->updateSpeed) : 0;
  const b2JointType type = joint->GetType();
  auto* rev = type == e_revoluteJoint ? static_cast<b2RevoluteJoint*>(joint) : nullptr;
  auto* pri = type == e_prismaticJoint ? static_cast<b2PrismaticJoint*>(joint) : nullptr;
  auto* whe = type == e_wheelJoint ? static_cast<b2WheelJoint*>(joint) : nullptr;
  auto* dis = type == e_distanceJoint ? static_cast<b2DistanceJoint*>(joint) : nullptr;
  auto* pul = type == e_pulleyJoint ? static_cast<b2PulleyJoint*>(joint) : nullptr;
  auto* wel = type == e_weldJoint ? static_cast<b2WeldJoint*>(joint) : nullptr;
  // Ropes and plain distance joints share a library type, so the rope flag decides which of the
  // two pointers is set. Selectors 15, 17 and 18 then answer only for plain distance joints, and
  // 22 only for ropes.
  auto* rop = rope ? dis : nullptr;
  if (rope) dis = nullptr;
  auto* fri = type == e_frictionJoint ? static_cast<b2FrictionJoint*>(joint) : nullptr;
  switch (selector) {
    case 0: return joint->GetAnchorA().x / scale;
    case 1: return joint->GetAnchorA().y / scale;
    case 2: return joint->GetAnchorB().x / scale;
    case 3: return joint->GetAnchorB().y / scale;
    case 4: return joint->GetReactionForce(invDt).x;
    case 5: return joint->GetReactionForce(invDt).y;
    case 6: return joint->GetReactionTorque(invDt);
    case 7:
      if (rev) return rev->GetMotorSpeed();
      if (pri) return pri->GetMotorSpeed();
      if (whe) return whe->GetMotorSpeed();
      return 0;
    // Angles from this selector are in radians, whereas the limits in 19 and 20 are in degrees.
    case 8:
      if (rev) return rev->GetJointAngle();
      if (wel) return wel->GetReferenceAngle();
      return 0;
    case 9:
      if (rev) return rev->GetMotorTorque(invDt);
      if (whe) return whe->GetMotorTorque(invDt);
      return 0;
    case 10:
      if (rev) return rev->GetMaxMotorTorque();
      if (whe) return whe->GetMaxMotorTorque();
      return 0;
    case 11:
      if (pri) return pri->GetJointTranslation() / scale;
      if (whe) return whe->GetJointTranslation() / scale;
      return 0;
    case 12:
      if (pri) return pri->GetJointSpeed();
      if (whe) return whe->GetJointLinearSpeed();
      return 0;
    case 13: return pri ? pri->GetMotorForce(invDt) : 0;
    case 14: return pri ? pri->GetMaxMotorForce() : 0;
    case 15:
      if (dis) return dis->GetLength() / scale;
      if (pul) return pul->GetLengthA() / scale;
      return 0;
    case 16: return pul ? pul->GetLengthB() / scale : 0;
    // Read from the record, because the library joint holds only the derived stiffness and
    // damping.
    case 17: return dis || whe || wel ? dampingRatio : 0;
    case 18: return dis || whe || wel ? frequency : 0;
    // Limits are stored in radians: 0.7854 reads as 45.
    case 19: return rev ? rev->GetLowerLimit() * 180 / kPhysicsPi : 0;
    case 20: return rev ? rev->GetUpperLimit() * 180 / kPhysicsPi : 0;
    case 21: return rev ? (rev->IsLimitEnabled() ? 1 : 0) : 0;
    case 22: return rop ? rop->GetMaxLength() / scale : 0;
    case 23: return fri ? fri->GetMaxTorque() : 0;
    case 24: return fri ? fri->GetMaxForce() : 0;
    default: return 0;
  }
}

// Accepts fewer selectors than GetValue: anchors, reaction forces, joint speeds and other measured
// values fall through to the default and are ignored.
void PhysicsJoint::SetValue(int32_t selector, float value) {
  const b2JointType type = joint->GetType();
  auto* rev = type == e_revoluteJoint ? static_cast<b2RevoluteJoint*>(joint) : nullptr;
  auto* pri = type == e_prismaticJoint ? static_cast<b2PrismaticJoint*>(joint) : nullptr;
  auto* whe = type == e_wheelJoint ? static_cast<b2WheelJoint*>(joint) : nullptr;
  auto* dis = type == e_distanceJoint ? static_cast<b2DistanceJoint*>(joint) : nullptr;
  auto* wel = type == e_weldJoint ? static_cast<b2WeldJoint*>(joint) : nullptr;
  auto* rop = rope ? dis : nullptr;
  if (rope) dis = nullptr;
  auto* fri = type == e_frictionJoint ? static_cast<b2FrictionJoint*>(joint) : nullptr;
  switch (selector) {
    case 7:
      if (rev || pri || whe) bw::WakeBoth(joint);
      if (rev) rev->SetMotorSpeed(value);
      if (pri) pri->SetMotorSpeed(value);
      if (whe) whe->SetMotorSpeed(value);
      break;
    case 10:
      if (rev) rev->SetMaxMotorTorque(value);
      if (whe) whe->SetMaxMotorTorque(value);
      break;
    case 14:
      if (pri) pri->SetMaxMotorForce(value);
      break;
    case 15:
      if (dis) {
        dis->SetLength(value);
        dis->SetMinLength(value);
        dis->SetMaxLength(value);
      }
      break;
    case 17:
      if (dis || whe || wel) {
        dampingRatio = value;
        // Damping depends on both frequency and ratio, so a change to either recomputes the pair.
        ApplySpring();
      }
      break;
    case 18:
      if (dis || whe || wel) {
        frequency = value;
        ApplySpring();
      }
      break;
    case 19:
      // The other limit is kept, and the library asserts that the lower one does not exceed the
      // upper. To go from -30..30 to 45..90, set the upper limit first, then the lower.
      if (rev) rev->SetLimits(value * kPhysicsPi / 180, rev->GetUpperLimit());
      break;
    case 20:
      if (rev) rev->SetLimits(rev->GetLowerLimit(), value * kPhysicsPi / 180);
      break;
    case 21:
      // The value arrives as a float, so anything above 0.5 counts as true.
      if (rev) rev->EnableLimit(value > 0.5f);
      break;
    case 22:
      if (rop) {
        rop->SetMaxLength(value);
        rop->SetLength(value);
      }
      break;
    case 23:
      // The library asserts that friction limits are not negative, so negative values are dropped
      // here.
      if (fri && value >= 0) fri->SetMaxTorque(value);
      break;
    case 24:
      if (fri && value >= 0) fri->SetMaxForce(value);
      break;
    default:
      break;
  }
}

void PhysicsJoint::ApplySpring() {
  float stiffness = 0, damping = 0;
  b2Body* a = joint->GetBodyA();
  b2Body* b = joint->GetBodyB();
  switch (joint->GetType()) {
    case e_distanceJoint:
      // A rope shares the distance type but must stay slack, so it gets no spring.
      if (rope) return;
      b2LinearStiffness(stiffness, damping, frequency, dampingRatio, a, b);
      static_cast<b2DistanceJoint*>(joint)->SetStiffness(stiffness);
      static_cast<b2DistanceJoint*>(joint)->SetDamping(damping);
      break;
    case e_wheelJoint:
      b2LinearStiffness(stiffness, damping, frequency, dampingRatio, a, b);
      static_cast<b2WheelJoint*>(joint)->SetStiffness(stiffness);
      static_cast<b2WheelJoint*>(joint)->SetDamping(damping);
      break;
    case e_weldJoint:
      b2AngularStiffness(stiffness, damping, frequency, dampingRatio, a, b);
      static_cast<b2WeldJoint*>(joint)->SetStiffness(stiffness);
      static_cast<b2WeldJoint*>(joint)->SetDamping(damping);
      break;
    default:
      break;
  }
}
