// What the final boss's blue and energy balls do alike: made, a shot of the enemy that flies on
// past the room's edge and ends at the camera's, and how hard it hits the hero; each step, the
// pause and the straight flight.

#pragma once

#include "game/core/routine_frame.h"

namespace bw::game::final_boss_shot {

// Sets self's projectile record: an enemy shot doing `damage`, knocking the hero back at
// `hitSpeed` for `hitTime` steps.
void SetEnemyShot(RoutineFrame& f, double damage, double hitSpeed, double hitTime);

// The start of self's Step: false (self paused) while the game is; otherwise its animation runs
// again and it moves by its velocity, its ground position with it, and the caller goes on.
bool Fly(RoutineFrame& f);

}  // namespace bw::game::final_boss_shot
