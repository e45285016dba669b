// Stand-in for the inventory's item removal and the shopkeeper list (game/items builds them): no
// item class is held, so none is removed, and there are no shopkeepers to refill.

#include "game/core/routine.h"

namespace bw::game::item_cleanup_standin {

BW_SCRIPT(Inventory_DeleteItemClass) {}
BW_SCRIPT(ResetUnusedShopKeeperList) {}

}  // namespace bw::game::item_cleanup_standin
