// Stand-in for re-creating a room's enemies (game/enemies builds it): there are none.

#include "game/core/routine.h"

namespace bw::game::enemy_reset_standin {

BW_SCRIPT(Enemy_Reset) {}

}  // namespace bw::game::enemy_reset_standin
