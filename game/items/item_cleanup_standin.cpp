// Stand-in for the inventory's item removal (game/items builds it): no item class is held, so none
// is removed.

#include "game/core/routine.h"

namespace bw::game::item_cleanup_standin {

BW_SCRIPT(Inventory_DeleteItemClass) {}

}  // namespace bw::game::item_cleanup_standin
