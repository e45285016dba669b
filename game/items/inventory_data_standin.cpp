// Stand-in until game/items builds the inventory: Inventory_InitData builds no inventory.

#include "game/core/routine.h"

namespace bw::game::inventory_data_standin {

BW_SCRIPT(Inventory_InitData) {}

}  // namespace bw::game::inventory_data_standin
