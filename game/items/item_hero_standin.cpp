// Stand-in for the item catalogue, the item scripts and the inventory (game/items builds them):
// the hero takes nothing and owns nothing, items show no message and are never allowed, nothing
// is dropped, consumed, opened, paid or counted, no object stands for an item, and health does not
// change.

#include "game/core/routine.h"

namespace bw::game::item_hero_standin {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_SCRIPT(Item_Get) { Return(false); }
BW_SCRIPT(Item_GetDialogue) {}
BW_SCRIPT(Item_GetDialogueClass) { Return(false); }
BW_SCRIPT(Item_Allowed) { Return(false); }
BW_SCRIPT(Item_Consume) {}
// No free spot is searched: the caller's own.
BW_SCRIPT(Item_DropPos) { Return(Array({Self(x).Get(), Self(y).Get()})); }
BW_SCRIPT(ItemDrop) { Return(-4); }
BW_SCRIPT(ItemClassFromObjIndex) { Return(-1); }
BW_SCRIPT(ObjFromItem) { Return(-4); }
BW_SCRIPT(ItemFromObj) { Return(-4); }
BW_SCRIPT(FromAnyStore) { Return(false); }
BW_SCRIPT(HealthAdd) {}
BW_SCRIPT(MagicUse) { Return(0); }
BW_SCRIPT(Pendant_Check) { Return(false); }
BW_SCRIPT(Treasure_Open) {}
BW_SCRIPT(TreasureLarge_Open) {}
BW_SCRIPT(TreasureLimiter_Update) {}
BW_SCRIPT(Inventory_Add) { Return(false); }
BW_SCRIPT(Inventory_DeleteItemIndex) {}
BW_SCRIPT(Inventory_ItemExists) { Return(false); }
// The stack limit of every class without a rule of its own.
BW_SCRIPT(Inventory_MaxAmount) { Return(99); }
BW_SCRIPT(Inventory_Update) {}

}  // namespace bw::game::item_hero_standin
