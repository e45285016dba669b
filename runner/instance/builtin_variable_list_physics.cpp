// The physics instance variables: the instance's physics body seen in room pixels and degrees.

#include <cmath>

#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/heap/builtin_variables.h"
#include "runner/instance/builtin_variable_lists.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"
#include "runner/value/heap/vx_object.h"
#include "runner/instance/object_types.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/physics_world.h"
#include "runner/base/frame_timing.h"
#include "runner/base/room.h"
#include "runner/base/instance.h"
#include "runner/value/objects/array_access.h"

namespace bw {
namespace {

// Lets scripts read and write a Box2D body through its instance, converting between body units and
// room pixels by the world's scale and between radians and degrees by kPi. Nearly all accessors
// are one expression wrapped in one of four macros, which do the checks and supply the names b,
// pb, s and w. Reading without a body gives undefined and succeeds, while writing without one
// reports an error. Values that need the scale also need a physics world in the current room, and
// the others need only the body.
constexpr float kPi = 3.1415927f;

inline void PReal(RValue* out, double v) {
  out->real = v;
  out->flags = 0;
  out->kind = KIND_REAL;
}
// Clears the payload as well as setting the kind, so no old bits stay behind in the result.
inline void PUndefined(RValue* out) {
  out->i64 = 0;
  out->flags = 0;
  out->kind = KIND_UNDEFINED;
}
inline double PNum(const RValue* v) { return v->Kind() == KIND_REAL ? v->real : RValue_ToReal(v); }
// Null both when there is no current room and when that room has no physics, so callers need only
// one test.
inline PhysicsWorld* World() { return g_currentRoom ? g_currentRoom->physicsWorld : nullptr; }

// Reports the error and returns false in every case, which lets a setter return this call directly
// as its own failure. An instance without an object is named "<undefined>" in the message.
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
  // With no room at all the write is dropped silently and counts as done, whereas a room without
  // physics is an error.
  if (g_currentRoom == nullptr) return 0;
  if (g_currentRoom->physicsWorld == nullptr) {
    Runtime_ReportError("Can not set any physics properties as physics has not been in this room.");
    return -1;
  }
  // NoBody returns false, so a missing body ends as -1. A result of 1 therefore means that room,
  // world and body all exist, and the macro below dereferences them on that strength.
  if (i->physicsBody == nullptr) return NoBody(i) ? 1 : -1;
  return 1;
}

// Turns the rule's three results into the setter's return: 0 becomes true, -1 becomes false, and 1
// goes on to the statement. The scale may be read only after that check. The macro expects the
// enclosing function to name its instance i.
#define BW_PHY_WORLD_SETTER(stmt)          \
  {                                        \
    const int rule = RoomWorldRule(i);     \
    if (rule <= 0) return rule == 0;       \
    b2Body* b = i->physicsBody->body;      \
    PhysicsBody* pb = i->physicsBody;      \
    const float s = World()->scale;        \
    (void)b, (void)pb;                     \
    stmt;                                  \
    return true;                           \
  }
// For values that do not depend on the scale. A missing body is no error here: the script gets
// undefined and the getter returns true.
#define BW_PHY_GETTER_BODY(expr)           \
  {                                        \
    if (i->physicsBody == nullptr) return PUndefined(o), true; \
    const b2Body* b = i->physicsBody->body; \
    return PReal(o, (expr)), true;         \
  }
// Adds the world to the conditions, because the expression divides by its scale. An expression
// with a bare comma needs its own parentheses, or the preprocessor would split it into two
// arguments, which is why phy_collision_points is wrapped twice.
#define BW_PHY_GETTER_WORLD(expr)          \
  {                                        \
    PhysicsWorld* w = World();             \
    if (i->physicsBody == nullptr || w == nullptr) return PUndefined(o), true; \
    const PhysicsBody* pb = i->physicsBody; \
    const b2Body* b = pb->body;            \
    const float s = w->scale;              \
    (void)b, (void)pb;                     \
    return PReal(o, (expr)), true;         \
  }
// Asks only for a body, with no test of room or world, since these values are not scaled.
#define BW_PHY_BODY_SETTER(stmt)           \
  {                                        \
    if (i->physicsBody == nullptr) return NoBody(i); \
    PhysicsBody* pb = i->physicsBody;      \
    b2Body* b = pb->body;                  \
    (void)b, (void)pb;                     \
    stmt;                                  \
    return true;                           \
  }

// Positions and linear velocities are divided by the scale on reading and multiplied on writing:
// at scale 0.1, body position 5 reads as 50 pixels. The speed pair also divides by the frame rate:
// velocity 6 at scale 0.1 and rate 60 is 60 pixels a second, or 1 a step. Setting one axis passes
// the body's present value for the other. Rotation reads in degrees, and its setter hands the
// number to PhysicsBody unconverted. The on/off setters take only values above 0.5 as true, so -1
// is false.
bool GetRotation(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(float(b->GetAngle() * 180 / kPi))
bool SetRotation(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(pb->SetRotation(float(PNum(v))))
bool GetPosX(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->GetPosition().x / s)
bool SetPosX(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(pb->SetPosition(float(PNum(v)) * s, b->GetPosition().y))
bool GetPosY(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->GetPosition().y / s)
bool SetPosY(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(pb->SetPosition(b->GetPosition().x, float(PNum(v)) * s))
bool GetAngVel(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->GetAngularVelocity() * 180 / kPi)
bool SetAngVel(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(pb->SetAngularVelocity(float(PNum(v))))
bool GetLinVelX(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->GetLinearVelocity().x / s)
bool SetLinVelX(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(pb->SetLinearVelocity(float(PNum(v)) * s, b->GetLinearVelocity().y))
bool GetLinVelY(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->GetLinearVelocity().y / s)
bool SetLinVelY(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(pb->SetLinearVelocity(b->GetLinearVelocity().x, float(PNum(v)) * s))
bool GetSpeedX(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->GetLinearVelocity().x / s / bw::Base_FrameTime().rate)
bool SetSpeedX(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(pb->SetLinearVelocity(float(PNum(v) * s * bw::Base_FrameTime().rate), b->GetLinearVelocity().y))
bool GetSpeedY(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->GetLinearVelocity().y / s / bw::Base_FrameTime().rate)
bool SetSpeedY(CInstance* i, int32_t, RValue* v) BW_PHY_WORLD_SETTER(pb->SetLinearVelocity(b->GetLinearVelocity().x, float(PNum(v) * s * bw::Base_FrameTime().rate)))
bool GetAngDamp(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->GetAngularDamping())
bool SetAngDamp(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(b->SetAngularDamping(float(PNum(v))))
bool GetLinDamp(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->GetLinearDamping())
bool SetLinDamp(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(b->SetLinearDamping(float(PNum(v))))
bool Get_bullet(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->IsBullet() ? 1 : 0)
bool Set_bullet(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(b->SetBullet(PNum(v) > 0.5))
bool Get_fixed_rotation(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->IsFixedRotation() ? 1 : 0)
bool Set_fixed_rotation(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(b->SetFixedRotation(PNum(v) > 0.5))
bool Get_active(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->IsEnabled() ? 1 : 0)
bool Set_active(CInstance* i, int32_t, RValue* v) BW_PHY_BODY_SETTER(b->SetEnabled(PNum(v) > 0.5))
bool GetMass(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->GetMass())
bool GetInertia(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->GetInertia())
bool GetComX(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->GetWorldCenter().x / s)
bool GetComY(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(b->GetWorldCenter().y / s)
bool GetSpeed(CInstance* i, int32_t, RValue* o) {
  // Built from the two component getters, so it shares their units and their rules for a missing
  // body or world: components 3 and 4 give 5.
  RValue sx, sy;
  GetSpeedX(i, 0, &sx);
  GetSpeedY(i, 0, &sy);
  // The component getters return true even when they produce undefined, so the kind has to be
  // tested before .real is read.
  if (sx.Kind() != KIND_REAL || sy.Kind() != KIND_REAL) return PUndefined(o), true;
  return PReal(o, std::sqrt(sx.real * sx.real + sy.real * sy.real)), true;
}
// A static body reads 0 for both phy_dynamic and phy_kinematic. The previous position comes from
// the PhysicsBody record, not from the Box2D body, and is scaled like the current one.
bool GetDynamic(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->GetType() == b2_dynamicBody ? 1 : 0)
bool GetKinematic(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->GetType() == b2_kinematicBody ? 1 : 0)
bool GetSleeping(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_BODY(b->IsAwake() ? 0 : 1)
bool GetPrevX(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(pb->prevX / s)
bool GetPrevY(CInstance* i, int32_t, RValue* o) BW_PHY_GETTER_WORLD(pb->prevY / s)
bool GetCollisionPoints(CInstance* i, int32_t, RValue* o)
    BW_PHY_GETTER_WORLD((void(s), w->CollisionPointCount(i)))

bool ContactValue(CInstance* i, int32_t n, RValue* o, const char* name, bool point, bool xAxis) {
  // Shared by the four contact variables: `point` chooses between contact position and normal,
  // `xAxis` picks the component, and `name` is used only in the error text.
  PhysicsWorld* w = World();
  // Tested before the index, so a negative index on an instance without a body gives undefined and
  // no error.
  if (i->physicsBody == nullptr || w == nullptr) return PUndefined(o), true;
  // Only negative indices are errors. One past the last contact is left to the world's lookup,
  // which answers with false.
  if (n < 0) {
    Runtime_ReportError("Invalid index passed to %s %d", name, n);
    return false;
  }
  // Neither variable has a value until the lookup succeeds, so `found` must be checked before they
  // are read.
  float x, y;
  const bool found = point ? w->CollisionPoint(i, n, &x, &y) : w->CollisionNormal(i, n, &x, &y);
  if (!found) return true;
  // The component is passed on as the world returned it, with no division by the scale at this
  // point.
  return PReal(o, xAxis ? x : y), true;
}
// These four are the only getters in the physics family that use the array index, which selects
// the contact.
bool GetColX(CInstance* i, int32_t n, RValue* o) { return ContactValue(i, n, o, "phy_collision_x", true, true); }
bool GetColY(CInstance* i, int32_t n, RValue* o) { return ContactValue(i, n, o, "phy_collision_y", true, false); }
bool GetNormX(CInstance* i, int32_t n, RValue* o) { return ContactValue(i, n, o, "phy_col_normal_x", false, true); }
bool GetNormY(CInstance* i, int32_t n, RValue* o) { return ContactValue(i, n, o, "phy_col_normal_y", false, false); }

#undef BW_PHY_WORLD_SETTER
#undef BW_PHY_GETTER_BODY
#undef BW_PHY_GETTER_WORLD
#undef BW_PHY_BODY_SETTER

}  // namespace

// Called from the middle of BuiltinVariables_RegisterInstance, so the phy_ names enter the same
// table as the other instance variables.
void Instance_BuiltinVariablesRegisterInstancePhysics() {
  Variable_Add("phy_rotation", GetRotation, SetRotation);
  Variable_Add("phy_position_x", GetPosX, SetPosX);
  Variable_Add("phy_position_y", GetPosY, SetPosY);
  Variable_Add("phy_angular_velocity", GetAngVel, SetAngVel);
  Variable_Add("phy_linear_velocity_x", GetLinVelX, SetLinVelX);
  Variable_Add("phy_linear_velocity_y", GetLinVelY, SetLinVelY);
  Variable_Add("phy_speed_x", GetSpeedX, SetSpeedX);
  Variable_Add("phy_speed_y", GetSpeedY, SetSpeedY);
  Variable_Add("phy_angular_damping", GetAngDamp, SetAngDamp);
  Variable_Add("phy_linear_damping", GetLinDamp, SetLinDamp);
  Variable_Add("phy_bullet", Get_bullet, Set_bullet);
  Variable_Add("phy_fixed_rotation", Get_fixed_rotation, Set_fixed_rotation);
  Variable_Add("phy_active", Get_active, Set_active);
  // From here on the names have no setter. phy_speed is among them, although its x and y
  // components can be written.
  Variable_Add("phy_mass", GetMass, nullptr);
  Variable_Add("phy_inertia", GetInertia, nullptr);
  Variable_Add("phy_com_x", GetComX, nullptr);
  Variable_Add("phy_com_y", GetComY, nullptr);
  Variable_Add("phy_speed", GetSpeed, nullptr);
  Variable_Add("phy_dynamic", GetDynamic, nullptr);
  Variable_Add("phy_kinematic", GetKinematic, nullptr);
  Variable_Add("phy_sleeping", GetSleeping, nullptr);
  Variable_Add("phy_position_xprevious", GetPrevX, nullptr);
  Variable_Add("phy_position_yprevious", GetPrevY, nullptr);
  Variable_Add("phy_collision_points", GetCollisionPoints, nullptr);
  Variable_Add("phy_collision_x", GetColX, nullptr);
  Variable_Add("phy_collision_y", GetColY, nullptr);
  Variable_Add("phy_col_normal_x", GetNormX, nullptr);
  Variable_Add("phy_col_normal_y", GetNormY, nullptr);
}
}  // namespace bw
