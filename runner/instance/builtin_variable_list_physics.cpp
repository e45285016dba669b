// The physics instance variables: the instance's physics body seen in room pixels and degrees.

#include <cmath>

#include "runner/value/builtin_variable_state.h"
#include "runner/value/builtin_variables.h"
#include "runner/instance/builtin_variable_lists.h"
#include "runner/value/gc.h"
#include "runner/value/runtime_error.h"
#include "runner/value/rvalue_convert.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/shared_string.h"
#include "runner/value/vx_object.h"
#include "runner/instance/object_types.h"
#include "runner/instance/physics_standin.h"
#include "runner/room/room.h"
#include "runner/instance/instance.h"
#include "runner/value/array_access.h"
#include "runner/room/frame_clock.h"

namespace bw::physics_vars_detail {

constexpr float kPi = 3.1415927f;

inline void PReal(RValue* out, double v) {
  out->real = v;
  out->flags = 0;
  out->kind = KIND_REAL;
}
inline void PUndefined(RValue* out) {
  out->i64 = 0;
  out->flags = 0;
  out->kind = KIND_UNDEFINED;
}
inline double PNum(const RValue* v) { return v->Kind() == KIND_REAL ? v->real : RValue_ToReal(v); }
inline PhysicsWorld* World() { return g_currentRoom ? g_currentRoom->physicsWorld : nullptr; }

bool NoBody(CInstance* i) {
  Runtime_ReportError(
      "Can not set the physics property for object \"%s\", as physics have not been enabled for "
      "this object.",
      i->object != nullptr ? i->object->name : "<undefined>");
  return false;
}

// Room-world rule of the position, velocity and speed setters. Returns 1 to go on, 0 when the
// setter is done (true), -1 when it failed.
int RoomWorldRule(CInstance* i) {
  if (g_currentRoom == nullptr) return 0;
  if (g_currentRoom->physicsWorld == nullptr) {
    Runtime_ReportError("Can not set any physics properties as physics has not been in this room.");
    return -1;
  }
  if (i->physicsBody == nullptr) return NoBody(i) ? 1 : -1;
  return 1;
}

#define BW_PHY_WORLD_SETTER(body)          \
  {                                        \
    const int rule = RoomWorldRule(i);     \
    if (rule <= 0) return rule == 0;       \
    PhysicsBody* b = i->physicsBody;       \
    const float s = World()->scale;        \
    body;                                  \
    return true;                           \
  }
#define BW_PHY_GETTER_BODY(expr)           \
  {                                        \
    PhysicsBody* b = i->physicsBody;       \
    if (b == nullptr) return PUndefined(o), true; \
    return PReal(o, (expr)), true;         \
  }
#define BW_PHY_GETTER_WORLD(expr)          \
  {                                        \
    PhysicsBody* b = i->physicsBody;       \
    PhysicsWorld* w = World();             \
    if (b == nullptr || w == nullptr) return PUndefined(o), true; \
    const float s = w->scale;              \
    return PReal(o, (expr)), true;         \
  }
#define BW_PHY_BODY_SETTER(body)           \
  {                                        \
    PhysicsBody* b = i->physicsBody;       \
    if (b == nullptr) return NoBody(i);    \
    body;                                  \
    return true;                           \
  }

bool GetRotation(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(float(b->angle * 180 / kPi))
bool SetRotation(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(b->angle = float(PNum(v)) * kPi / 180)
bool GetPosX(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->x / s)
bool SetPosX(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(b->x = float(PNum(v)) * s; b->flags |= 0x2)
bool GetPosY(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->y / s)
bool SetPosY(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(b->y = float(PNum(v)) * s; b->flags |= 0x2)
bool GetAngVel(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->angularVelocity * 180 / kPi)
bool SetAngVel(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(b->angularVelocity = float(PNum(v)) * kPi / 180; b->flags |= 0x2)
bool GetLinVelX(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->vx / s)
bool SetLinVelX(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(b->vx = float(PNum(v)) * s; if (b->vx != 0) b->flags |= 0x2)
bool GetLinVelY(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->vy / s)
bool SetLinVelY(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(b->vy = float(PNum(v)) * s; if (b->vy != 0) b->flags |= 0x2)
bool GetSpeedX(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->vx / s / FrameClock::GetFPS())
bool SetSpeedX(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(b->vx = float(PNum(v) * s * FrameClock::GetFPS()))
bool GetSpeedY(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->vy / s / FrameClock::GetFPS())
bool SetSpeedY(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(b->vy = float(PNum(v) * s * FrameClock::GetFPS()))
bool GetAngDamp(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->angularDamping)
bool SetAngDamp(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(b->angularDamping = float(PNum(v)))
bool GetLinDamp(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->linearDamping)
bool SetLinDamp(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(b->linearDamping = float(PNum(v)))
#define BW_PHY_FLAG(name, bit)                                                                 \
  bool Get_##name(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY((b->flags & bit) ? 1 : 0) \
  bool Set_##name(CInstance* i, int32_t, RValue* v)                                            \
      BW_PHY_BODY_SETTER(b->flags = PNum(v) > 0.5 ? (b->flags | bit) : (b->flags & ~bit))
BW_PHY_FLAG(bullet, 0x8u)
BW_PHY_FLAG(fixed_rotation, 0x10u)
BW_PHY_FLAG(active, 0x20u)
#undef BW_PHY_FLAG
bool GetMass(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->mass)
bool GetInertia(CInstance* i, int32_t, RValue* o)
    BW_PHY_GETTER_BODY(b->inertia + b->mass * (b->localComX * b->localComX + b->localComY * b->localComY))
bool GetComX(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->comX / s)
bool GetComY(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->comY / s)
bool GetSpeed(CInstance* i, int32_t, RValue* o) {
  RValue sx, sy;
  GetSpeedX(i, 0, &sx);
  GetSpeedY(i, 0, &sy);
  if (sx.Kind() != KIND_REAL || sy.Kind() != KIND_REAL) return PUndefined(o), true;
  return PReal(o, std::sqrt(sx.real * sx.real + sy.real * sy.real)), true;
}
bool GetDynamic(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->type == 2 ? 1 : 0)
bool GetKinematic(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->type == 1 ? 1 : 0)
bool GetSleeping(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY((b->flags & 0x2) ? 0 : 1)
bool GetPrevX(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->prevX / s)
bool GetPrevY(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->prevY / s)
bool GetCollisionPoints(CInstance* i, int32_t, RValue* o)
    BW_PHY_GETTER_WORLD((void(s), w->GetContactCount(i)))

bool ContactValue(CInstance* i, int32_t n, RValue* o, const char* name, bool point, bool xAxis) {
  PhysicsWorld* w = World();
  if (i->physicsBody == nullptr || w == nullptr) return PUndefined(o), true;
  if (n < 0) {
    Runtime_ReportError("Invalid index passed to %s %d", name, n);
    return false;
  }
  float x, y;
  const bool found = point ? w->GetContactPoint(i, n, &x, &y) : w->GetContactNormal(i, n, &x, &y);
  if (!found) return true;
  const float v = xAxis ? x : y;
  return PReal(o, point ? v / w->scale : v), true;
}
bool GetColX(CInstance* i, int32_t n, RValue* o) { return ContactValue(i, n, o, "phy_collision_x", true, true); }
bool GetColY(CInstance* i, int32_t n, RValue* o) { return ContactValue(i, n, o, "phy_collision_y", true, false); }
bool GetNormX(CInstance* i, int32_t n, RValue* o) { return ContactValue(i, n, o, "phy_col_normal_x", false, true); }
bool GetNormY(CInstance* i, int32_t n, RValue* o) { return ContactValue(i, n, o, "phy_col_normal_y", false, false); }

#undef BW_PHY_WORLD_SETTER
#undef BW_PHY_GETTER_BODY
#undef BW_PHY_GETTER_WORLD
#undef BW_PHY_BODY_SETTER

}  // namespace bw::physics_vars_detail

int32_t PhysicsWorld::GetContactCount(const CInstance* inst) const {
  for (const Contact& c : contacts)
    if (c.a == inst || c.b == inst) return c.count;
  return 0;
}
bool PhysicsWorld::GetContactPoint(const CInstance* inst, int32_t n, float* x, float* y) const {
  for (const Contact& c : contacts) {
    if (c.a != inst && c.b != inst) continue;
    if (n >= c.count || n < 0) return false;
    *x = c.px[n];
    *y = c.py[n];
    return true;
  }
  return false;
}
bool PhysicsWorld::GetContactNormal(const CInstance* inst, int32_t n, float* x, float* y) const {
  for (const Contact& c : contacts) {
    if (c.a != inst && c.b != inst) continue;
    if (n >= c.count || n < 0) return false;
    const float sign = c.b == inst ? -1.0f : 1.0f;
    *x = c.nx * sign;
    *y = c.ny * sign;
    return true;
  }
  return false;
}

namespace bw {
void BuiltinVariables_RegisterInstancePhysics() {
  namespace d = physics_vars_detail;
  Variable_Add("phy_rotation", d::GetRotation, d::SetRotation);
  Variable_Add("phy_position_x", d::GetPosX, d::SetPosX);
  Variable_Add("phy_position_y", d::GetPosY, d::SetPosY);
  Variable_Add("phy_angular_velocity", d::GetAngVel, d::SetAngVel);
  Variable_Add("phy_linear_velocity_x", d::GetLinVelX, d::SetLinVelX);
  Variable_Add("phy_linear_velocity_y", d::GetLinVelY, d::SetLinVelY);
  Variable_Add("phy_speed_x", d::GetSpeedX, d::SetSpeedX);
  Variable_Add("phy_speed_y", d::GetSpeedY, d::SetSpeedY);
  Variable_Add("phy_angular_damping", d::GetAngDamp, d::SetAngDamp);
  Variable_Add("phy_linear_damping", d::GetLinDamp, d::SetLinDamp);
  Variable_Add("phy_bullet", d::Get_bullet, d::Set_bullet);
  Variable_Add("phy_fixed_rotation", d::Get_fixed_rotation, d::Set_fixed_rotation);
  Variable_Add("phy_active", d::Get_active, d::Set_active);
  Variable_Add("phy_mass", d::GetMass, nullptr);
  Variable_Add("phy_inertia", d::GetInertia, nullptr);
  Variable_Add("phy_com_x", d::GetComX, nullptr);
  Variable_Add("phy_com_y", d::GetComY, nullptr);
  Variable_Add("phy_speed", d::GetSpeed, nullptr);
  Variable_Add("phy_dynamic", d::GetDynamic, nullptr);
  Variable_Add("phy_kinematic", d::GetKinematic, nullptr);
  Variable_Add("phy_sleeping", d::GetSleeping, nullptr);
  Variable_Add("phy_position_xprevious", d::GetPrevX, nullptr);
  Variable_Add("phy_position_yprevious", d::GetPrevY, nullptr);
  Variable_Add("phy_collision_points", d::GetCollisionPoints, nullptr);
  Variable_Add("phy_collision_x", d::GetColX, nullptr);
  Variable_Add("phy_collision_y", d::GetColY, nullptr);
  Variable_Add("phy_col_normal_x", d::GetNormX, nullptr);
  Variable_Add("phy_col_normal_y", d::GetNormY, nullptr);
}
}  // namespace bw
