// Stand-in for the shopkeeper list (game/items builds it): there are no shopkeepers to refill.

#include "game/core/routine.h"

namespace bw::game::item_cleanup_standin {

BW_SCRIPT(ResetUnusedShopKeeperList) {}

}  // namespace bw::game::item_cleanup_standin
