#pragma once
// The registrars of the game group's later families, each listing its built-ins in their fixed
// order: following paths, motion-planning grids (motion_grid.h), straight-line and
// potential-field planning, activation, shape tests and distances (room and game control:
// runner/main/room_game_builtins.h).

namespace bw {
void Instance_PathMotionBuiltinsRegister();
void Instance_MotionPlanningBuiltinsRegister();
void Instance_ActivationBuiltinsRegister();
void Instance_ShapeBuiltinsRegister();
}  // namespace bw
