// Stand-in for the inventory and the bow (game/items builds them): the hero takes nothing into his
// bags and owns nothing, nothing is deleted or tidied, and the bow does not change.

#include "game/core/routine.h"

namespace bw::game::item_hero_standin {

BW_SCRIPT(Bow_Set) {}
BW_SCRIPT(Inventory_Add) { Return(false); }
BW_SCRIPT(Inventory_DeleteItemIndex) {}
BW_SCRIPT(Inventory_ItemExists) { Return(false); }
// The stack limit of every class without a rule of its own.
BW_SCRIPT(Inventory_MaxAmount) { Return(99); }
BW_SCRIPT(Inventory_Update) {}

}  // namespace bw::game::item_hero_standin
