// Stand-in: Enemies_InitData, the enemy data table.
// Replaced by the real routines in this folder; until then each does nothing, so nothing is loaded
// and no table is built.

#include "game/core/routine.h"

namespace bw::game::enemies_data_standin {

BW_SCRIPT(Enemies_InitData) {}

}  // namespace bw::game::enemies_data_standin
