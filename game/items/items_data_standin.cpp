// Stand-in until game/items builds the item catalogue and coin patterns: Items_InitData and
// RupeePatterns_Init build no table.

#include "game/core/routine.h"

namespace bw::game::items_data_standin {

BW_SCRIPT(Items_InitData) {}
BW_SCRIPT(RupeePatterns_Init) {}

}  // namespace bw::game::items_data_standin
