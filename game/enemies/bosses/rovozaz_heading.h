// The heading a flying sand-worm part is drawn at: along the motion seen on the screen, where
// rising moves it up. The head and the tail both turn to it after each step of their flight. And
// the Step that a body section and the tail share.

#pragma once

#include "game/core/routine_frame.h"

namespace bw::game::rovozaz_heading {

// Sets `angle` from the part's ground velocity (vx, vy) and its climb rate vz.
void FaceTheFlight(RoutineFrame& f, VariableName& angle, VariableName& vx, VariableName& vy, VariableName& vz);

// A body section's or the tail's Step: the parent's first; then it stops where it is once its worm
// is beaten, keeps its alarms while the game is paused, and else flies on. True when it flew.
bool StepSection(RoutineFrame& f);

}  // namespace bw::game::rovozaz_heading
