// The heading a flying sand-worm part is drawn at, and a section's Step (see rovozaz_heading.h).

#include "game/enemies/bosses/rovozaz_heading.h"

#include "game/core/routine.h"

namespace bw::game::rovozaz_heading {

// Turns ground velocity and climb rate into a drawing angle, and gives the trailing parts a Step
// that reports whether they flew.
BW_VAR(ID);
BW_VAR(Destroyed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(Paused);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(sign);
BW_FUNCTION(point_direction);
BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjIncAlarms);
BW_FUNCTION(Rovozaz_Update);

namespace {
constexpr int oBoss_Rovozaz_C = 29;
}  // namespace

void FaceTheFlight(RoutineFrame& f, VariableName& angle, VariableName& vx, VariableName& vy, VariableName& vz) {
  double dy = f.Self(vy).Real() - f.Self(vz).Real();
  // Keeps a direction when climb and ground motion cancel out: with vx 0, vy -0.75 and vz -0.75,
  // dy becomes -0.01 and the angle 90, where a zero vector would give 0.
  if (dy == 0) dy = f.Call(sign, f.Self(vy).Get()).Real() * 0.01;
  f.Self(angle) = f.Call(point_direction, 0, 0, f.Self(vx).Get(), dy);
}

bool StepSection(RoutineFrame& f) {
  f.Call(event_inherited);
  if (f.Member(Value(oBoss_Rovozaz_C), Destroyed)[f.Self(ID).Int()].Truthy()) {
    f.Self(vx) = 0;
    f.Self(vy) = 0;
    f.Self(vz) = 0;
    return false;
  }
  if (f.Global(Paused).Truthy()) {
    f.Self(image_speed) = 0;
    f.Call(ObjIncAlarms);
    return false;
  }
  f.Call(Rovozaz_Update);
  return true;
}

}  // namespace bw::game::rovozaz_heading
