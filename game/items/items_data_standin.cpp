// Stand-in: Items_InitData and RupeePatterns_Init, the item catalogue and coin patterns.
// Replaced by the real routines in this folder; until then each does nothing, so nothing is loaded
// and no table is built.

#include "game/core/routine.h"

namespace bw::game::items_data_standin {

BW_SCRIPT(Items_InitData) {}
BW_SCRIPT(RupeePatterns_Init) {}

}  // namespace bw::game::items_data_standin
