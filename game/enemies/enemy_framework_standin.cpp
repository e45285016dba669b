// Stand-in for the enemy framework (game/enemies builds it): no boss is spawned, and destroying an
// enemy or its drop does nothing.

#include "game/core/routine.h"

namespace bw::game::enemy_framework_standin {

BW_SCRIPT(SpawnBoss) {}
BW_SCRIPT(Enemy_Destroy) {}
BW_SCRIPT(Enemy_DestroySpawnItem) {}

}  // namespace bw::game::enemy_framework_standin
