// The heading a flying sand-worm part is drawn at (see rovozaz_heading.h).

#include "game/enemies/bosses/rovozaz_heading.h"

#include "game/core/routine.h"

namespace bw::game::rovozaz_heading {

BW_FUNCTION(sign);
BW_FUNCTION(point_direction);

void FaceTheFlight(RoutineFrame& f, VariableName& angle, VariableName& vx, VariableName& vy, VariableName& vz) {
  double dy = f.Self(vy).Real() - f.Self(vz).Real();
  if (dy == 0) dy = f.Call(sign, f.Self(vy).Get()).Real() * 0.01;
  f.Self(angle) = f.Call(point_direction, 0, 0, f.Self(vx).Get(), dy);
}

}  // namespace bw::game::rovozaz_heading
