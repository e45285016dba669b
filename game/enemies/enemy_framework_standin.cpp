// Stand-in for the enemy framework (game/enemies builds it): no boss is spawned, destroying an
// enemy or its drop does nothing, enemies do the hero no damage and no hero weapon affects them,
// an enemy's energy and state stay as they are (its maximum energy is unknown), and no chicken is
// scared.

#include "game/core/routine.h"

namespace bw::game::enemy_framework_standin {

BW_SCRIPT(SpawnBoss) {}
BW_SCRIPT(Enemy_Destroy) {}
BW_SCRIPT(Enemy_DestroySpawnItem) {}
BW_SCRIPT(Enemy_Attack) { Return(0); }
BW_SCRIPT(Enemy_TavinWeaponHit) { Return(false); }
BW_SCRIPT(Enemy_GetMaxEnergy) {}
BW_SCRIPT(Enemy_SetEnergy) {}
BW_SCRIPT(Enemy_UpdateState) {}
BW_SCRIPT(Chicken_SetScared) {}

}  // namespace bw::game::enemy_framework_standin

// Stand-in for the enemy rule the liftables ask before revealing a stop watch: with no enemy fit
// for special attacks in the room, it may not appear.
namespace bw::game::enemy_stopwatch_standin {

BW_SCRIPT(Enemy_StopWatchItem_Allowed) { Return(false); }

}  // namespace bw::game::enemy_stopwatch_standin
