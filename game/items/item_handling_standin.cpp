// Stand-in until game/items builds the item objects' own scripts, the bow's arrow and the use of
// the equipped item: no liftable object stands for an item, an item is never over a hole, and
// no arrow is shot or item used.

#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::item_handling_standin {

BW_SCRIPT(Item_OverHole) { Return(false); }
BW_SCRIPT(Item_FallInHole) {}
BW_SCRIPT(Item_SetIndex) {}
BW_SCRIPT(Arrow_Create) {}
BW_SCRIPT(Inventory_UseItem) {}

}  // namespace bw::game::item_handling_standin
