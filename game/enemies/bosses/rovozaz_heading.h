// The heading a flying sand-worm part is drawn at: along the motion seen on the screen, where
// rising moves it up. The head and the tail both turn to it after each step of their flight.

#pragma once

#include "game/core/routine_frame.h"

namespace bw::game::rovozaz_heading {

// Sets `angle` from the part's ground velocity (vx, vy) and its climb rate vz.
void FaceTheFlight(RoutineFrame& f, VariableName& angle, VariableName& vx, VariableName& vy, VariableName& vz);

}  // namespace bw::game::rovozaz_heading
