// Stand-in: Inventory_InitData, the player inventory and its bag layout.
// Replaced by the real routines in this folder; until then each does nothing, so nothing is loaded
// and no table is built.

#include "game/core/routine.h"

namespace bw::game::inventory_data_standin {

BW_SCRIPT(Inventory_InitData) {}

}  // namespace bw::game::inventory_data_standin
