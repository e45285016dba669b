// What the final boss's blue and energy balls set alike as they are made: a shot of the enemy
// that flies on past the room's edge and ends at the camera's, and how hard it hits the hero.

#pragma once

#include "game/core/routine_frame.h"

namespace bw::game::final_boss_shot {

// Sets self's projectile record: an enemy shot doing `damage`, knocking the hero back at
// `hitSpeed` for `hitTime` steps.
void SetEnemyShot(RoutineFrame& f, double damage, double hitSpeed, double hitTime);

}  // namespace bw::game::final_boss_shot
