// Stand-in until game/items builds the bow's arrow and the use of the equipped item: no arrow is
// shot and no item used.

#include "game/core/routine.h"

namespace bw::game::item_handling_standin {

BW_SCRIPT(Arrow_Create) {}
BW_SCRIPT(Inventory_UseItem) {}

}  // namespace bw::game::item_handling_standin
