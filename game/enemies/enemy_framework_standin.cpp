// Stand-in for the enemy framework (game/enemies builds it): no boss is spawned, and destroying an
// enemy or its drop does nothing; enemies do the hero no damage and no hero weapon affects them.

#include "game/core/routine.h"

namespace bw::game::enemy_framework_standin {

BW_SCRIPT(SpawnBoss) {}
BW_SCRIPT(Enemy_Destroy) {}
BW_SCRIPT(Enemy_DestroySpawnItem) {}
BW_SCRIPT(Enemy_Attack) { Return(0); }
BW_SCRIPT(Enemy_TavinWeaponHit) { Return(false); }

}  // namespace bw::game::enemy_framework_standin
