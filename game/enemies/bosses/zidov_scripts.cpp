// `__Boss_Zidov`: how the knights' fight controller steers its six knights. A formation gives each
// living knight a waypoint inside the arena and a velocity towards it; a knight stops on each axis
// as its next step would reach the waypoint; the last knight's jump covers the ground to the hero
// in a fixed number of steps while the controller raises it.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::zidov_scripts {

BW_VAR(ZidovCount);
BW_VAR(ZidovInst);
BW_VAR(Energy);
BW_VAR(CircleAngle);
BW_VAR(CircleAngleStart);
BW_VAR(WaypointX);
BW_VAR(WaypointY);
BW_VAR(WaypointsX);
BW_VAR(WaypointsY);
BW_VAR(WaypointScriptIndex);
BW_VAR(WaypointScript);
BW_VAR(CircleRotate);
BW_VAR(CircleExpand);
BW_VAR(MoveSpeed);
BW_VAR(LastZidov_JumpTime);
BW_VAR(LastZidov_VZ_Jump);
BW_VAR(LastZidov_Jump);
BW_VAR(RoomX);
BW_VAR(RoomY);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(y_base);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(instance_exists);
BW_FUNCTION(point_direction);
BW_FUNCTION(point_distance);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(clamp);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(Zidov_Waypoints_Calculate);
BW_FUNCTION(Zidov_ClampWaypointX);
BW_FUNCTION(Zidov_ClampWaypointY);
BW_FUNCTION(Zidov_Waypoints_Set);
BW_FUNCTION(Zidov_MoveToWaypoint);
BW_FUNCTION(Zidov_Last_JumpInit);
BW_VAR_AS(Zidov_Waypoints_Set_global, "Zidov_Waypoints_Set");
BW_VAR_AS(Zidov_Waypoints_Calculate_global, "Zidov_Waypoints_Calculate");
BW_VAR_AS(Zidov_MoveToWaypoint_global, "Zidov_MoveToWaypoint");
BW_VAR_AS(Zidov_Last_JumpInit_global, "Zidov_Last_JumpInit");
BW_VAR_AS(Zidov_ClampWaypointX_global, "Zidov_ClampWaypointX");
BW_VAR_AS(Zidov_ClampWaypointY_global, "Zidov_ClampWaypointY");

// The asset's global code, run once at game start: it only declares its six functions as
// globals, in this order.
BW_GLOBAL_SCRIPT(__Boss_Zidov) {
  Global(Zidov_Waypoints_Set_global) = FunctionValue(Zidov_Waypoints_Set);
  Global(Zidov_Waypoints_Calculate_global) = FunctionValue(Zidov_Waypoints_Calculate);
  Global(Zidov_MoveToWaypoint_global) = FunctionValue(Zidov_MoveToWaypoint);
  Global(Zidov_Last_JumpInit_global) = FunctionValue(Zidov_Last_JumpInit);
  Global(Zidov_ClampWaypointX_global) = FunctionValue(Zidov_ClampWaypointX);
  Global(Zidov_ClampWaypointY_global) = FunctionValue(Zidov_ClampWaypointY);
}

namespace {
constexpr int oBoss_Zidov_C = 25;
constexpr double kCircleShrinkDelay = 220;
}  // namespace

BW_SCRIPT(Zidov_Waypoints_Set) {
  for (int i = 0; i < Self(ZidovCount).Int(); ++i) {
    const Value knight = Self(ZidovInst)[i];
    if (!Call(instance_exists, knight).Truthy() || !(Member(knight, Energy).Get() > 0)) continue;
    const Value pattern = Self(WaypointScriptIndex);
    Member(knight, CircleAngle) = Self(CircleAngleStart)[i].Get();
    Member(knight, WaypointX) = Call(Zidov_ClampWaypointX, Self(WaypointsX)[pattern.Int()][i].Get());
    Member(knight, WaypointY) = Call(Zidov_ClampWaypointY, Self(WaypointsY)[pattern.Int()][i].Get());
    Call(Zidov_Waypoints_Calculate, knight);
  }
  Self(CircleRotate) = false;
  Self(CircleExpand) = false;
  Self(alarm)[0] = Call(ds_grid_get, Self(WaypointScript).Get(), 1, Self(WaypointScriptIndex).Get());
  if (Self(WaypointScriptIndex) == 0) Self(alarm)[3] = kCircleShrinkDelay;
}

// (knight): heads the knight straight for its waypoint at the controller's walking speed.
BW_SCRIPT(Zidov_Waypoints_Calculate) {
  const Value knight = Arg(0);
  const Value dir = Call(point_direction, Member(knight, x).Get(), Member(knight, y_base).Get(),
                         Member(knight, WaypointX).Get(), Member(knight, WaypointY).Get());
  const Value speed = Member(Value(oBoss_Zidov_C), MoveSpeed).Get();
  Member(knight, vx) = Call(lengthdir_x, speed, dir);
  Member(knight, vy) = Call(lengthdir_y, speed, dir);
}

// (knight): true once the knight stands still on both axes; undefined when there is no knight.
BW_SCRIPT(Zidov_MoveToWaypoint) {
  for (With w(*this, Arg(0)); w.Next();) {
    if (Self(x) != Self(WaypointX).Get() || Self(y_base) != Self(WaypointY).Get()) {
      const double v = Self(vx).Real();
      if (v != 0 && ((v > 0 && Self(x) + v >= Self(WaypointX).Get()) || (v < 0 && Self(x) + v <= Self(WaypointX).Get()))) {
        Self(x) = Self(WaypointX).Get();
        Self(vx) = 0;
      }
      const double u = Self(vy).Real();
      if (u != 0 &&
          ((u > 0 && Self(y_base) + u >= Self(WaypointY).Get()) || (u < 0 && Self(y_base) + u <= Self(WaypointY).Get()))) {
        Call(ObjSetY, Self(WaypointY).Get());
        Self(vy) = 0;
      }
    }
    Return(Self(vx) == 0 && Self(vy) == 0);
  }
}

// (knight): aims the last knight's jump at the hero, inside the arena.
BW_SCRIPT(Zidov_Last_JumpInit) {
  const Value controller(oBoss_Zidov_C);
  for (With w(*this, Arg(0)); w.Next();) {
    Self(WaypointX) = Call(Zidov_ClampWaypointX, Member(Value(asset::oTavin), x).Get());
    Self(WaypointY) = Call(Zidov_ClampWaypointY, Member(Value(asset::oTavin), y).Get());
    const Value dir = Call(point_direction, Self(x).Get(), Self(y_base).Get(), Self(WaypointX).Get(), Self(WaypointY).Get());
    const Value dist = Call(point_distance, Self(x).Get(), Self(y_base).Get(), Self(WaypointX).Get(), Self(WaypointY).Get());
    const Value time = Member(controller, LastZidov_JumpTime).Get();
    Self(vx) = Call(lengthdir_x, dist, dir) / time;
    Self(vy) = Call(lengthdir_y, dist, dir) / time;
    Member(controller, vz) = Member(controller, LastZidov_VZ_Jump).Get();
    Member(controller, LastZidov_Jump) = true;
  }
}

// (x): inside the arena's 144-pixel square, from the caller's room corner.
BW_SCRIPT(Zidov_ClampWaypointX) { Return(Call(clamp, Arg(0), Self(RoomX) + 56, Self(RoomX) + 200)); }
BW_SCRIPT(Zidov_ClampWaypointY) { Return(Call(clamp, Arg(0), Self(RoomY) + 64, Self(RoomY) + 208)); }

}  // namespace bw::game::zidov_scripts
