// Stand-in for the parts of the enemy framework not built yet: an enemy keeps the sprite it has
// whatever its state, and the laser eye has no beam lights to take down nor a beam to reset.

#include "game/core/routine.h"

namespace bw::game::enemy_framework_standin {

BW_SCRIPT(Enemy_UpdateSprite) {}
BW_SCRIPT(Beamos_DestroyLaserLights) {}
BW_SCRIPT(Beamos_Laser_Reset) {}

}  // namespace bw::game::enemy_framework_standin
