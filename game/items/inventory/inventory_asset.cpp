// The inventory script asset: its globals (the starting-gear choice, the open screen and the order
// in which the screen draws the bags, the central bag last so it covers the bags tucked behind it)
// and its functions bound as global method values.

#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::inventory_asset {

// Sets up the inventory's shared script state when __Inventory runs: three plain globals, then one
// global for each listed function, holding that function as a value. The macro list declares the
// two handles that each of those assignments needs. Storing a function value does not run it, so
// no bag or slot is built here.
BW_VAR(StartingGear);
BW_VAR(InventoryInst);
BW_VAR(InventoryDrawBagOrder);

// Declares a callable handle called Name and a variable handle called Name_global; the suffix
// keeps the two C++ identifiers apart, while the string passed along keeps the script's own name.
// Inventory_Add_global therefore stands for the global "Inventory_Add".
#define INVENTORY_FUNCTION_(Name) \
  BW_FUNCTION(Name);              \
  BW_VAR_AS(Name##_global, #Name)
// A new function needs a line here and an assignment in __Inventory: without this line the
// assignment does not compile, but a forgotten assignment goes unnoticed by the compiler and
// leaves the global unset here.
INVENTORY_FUNCTION_(Inventory_InitData);
INVENTORY_FUNCTION_(Inventory_Init);
INVENTORY_FUNCTION_(Inventory_InitBag);
INVENTORY_FUNCTION_(Inventory_InitBagSlot);
INVENTORY_FUNCTION_(Inventory_SetPosition);
INVENTORY_FUNCTION_(Inventory_DrawBags);
INVENTORY_FUNCTION_(Inventory_SetSelector);
INVENTORY_FUNCTION_(Inventory_DrawItem);
INVENTORY_FUNCTION_(Inventory_Add);
INVENTORY_FUNCTION_(Inventory_FindAvailableSlot);
INVENTORY_FUNCTION_(Inventory_FindItem);
INVENTORY_FUNCTION_(Inventory_FindEmptySlot);
INVENTORY_FUNCTION_(Inventory_ItemExists);
INVENTORY_FUNCTION_(Inventory_UseItem);
INVENTORY_FUNCTION_(Inventory_DeleteSlot);
INVENTORY_FUNCTION_(Inventory_DeleteItemClass);
INVENTORY_FUNCTION_(Inventory_DeleteItemIndex);
INVENTORY_FUNCTION_(Inventory_Update);
INVENTORY_FUNCTION_(Inventory_CountStackItems);
INVENTORY_FUNCTION_(Inventory_Defrag);
INVENTORY_FUNCTION_(Inventory_MoveSlot);
INVENTORY_FUNCTION_(Inventory_TransferItemsToBags);
INVENTORY_FUNCTION_(Inventory_ClearSlot);
INVENTORY_FUNCTION_(Inventory_ClearAll);
INVENTORY_FUNCTION_(Inventory_FindLockedSlot);
INVENTORY_FUNCTION_(Inventory_MaxAmount);
INVENTORY_FUNCTION_(Inventory_CountBagItems);
INVENTORY_FUNCTION_(Inventory_GetPosOffset);
#undef INVENTORY_FUNCTION_

BW_GLOBAL_SCRIPT(__Inventory) {
  Global(StartingGear) = int64_t{0};
  Global(InventoryInst) = noone;
  // The position is the drawing turn and the value is the bag index: bag 1 is drawn first and bag
  // 5 last. Each index from 0 to 5 appears once.
  Global(InventoryDrawBagOrder) = Array({int64_t{1}, int64_t{3}, int64_t{2}, int64_t{0}, int64_t{4}, int64_t{5}});
  Global(Inventory_InitData_global) = FunctionValue(Inventory_InitData);
  Global(Inventory_Init_global) = FunctionValue(Inventory_Init);
  Global(Inventory_InitBag_global) = FunctionValue(Inventory_InitBag);
  Global(Inventory_InitBagSlot_global) = FunctionValue(Inventory_InitBagSlot);
  Global(Inventory_SetPosition_global) = FunctionValue(Inventory_SetPosition);
Global(Inventory_DrawBags_global) = FunctionValue(Inventory_DrawBags);
  Global(Inventory_SetSelector_global) = FunctionValue(Inventory_SetSelector);
Global(Inventory_DrawItem_global) = FunctionValue(Inventory_DrawItem);
  Global(Inventory_Add_global) = FunctionValue(Inventory_Add);
  // The search yields a bag and slot pair, and a failed one may still name the bag, as [5, -1]
  // does, so Inventory_Add tests both parts.
  Global(Inventory_FindAvailableSlot_global) = FunctionValue(Inventory_FindAvailableSlot);
  Global(Inventory_FindItem_global) = FunctionValue(Inventory_FindItem);
  Global(Inventory_FindEmptySlot_global) = FunctionValue(Inventory_FindEmptySlot);
  Global(Inventory_ItemExists_global) = FunctionValue(Inventory_ItemExists);
  Global(Inventory_UseItem_global) = FunctionValue(Inventory_UseItem);
  Global(Inventory_DeleteSlot_global) = FunctionValue(Inventory_DeleteSlot);
  Global(Inventory_DeleteItemClass_global) = FunctionValue(Inventory_DeleteItemClass);
  Global(Inventory_DeleteItemIndex_global) = FunctionValue(Inventory_DeleteItemIndex);
  Global(Inventory_Update_global) = FunctionValue(Inventory_Update);
  Global(Inventory_CountStackItems_global) = FunctionValue(Inventory_CountStackItems);
  Global(Inventory_Defrag_global) = FunctionValue(Inventory_Defrag);
  Global(Inventory_MoveSlot_global) = FunctionValue(Inventory_MoveSlot);
  Global(Inventory_TransferItemsToBags_global) = FunctionValue(Inventory_TransferItemsToBags);
  Global(Inventory_ClearSlot_global) = FunctionValue(Inventory_ClearSlot);
  Global(Inventory_ClearAll_global) = FunctionValue(Inventory_ClearAll);
  // Yields a bare slot index, which AddInventorySlot applies to bag 5, taking -1 to mean that no
  // locked slot is left.
  Global(Inventory_FindLockedSlot_global) = FunctionValue(Inventory_FindLockedSlot);
  Global(Inventory_MaxAmount_global) = FunctionValue(Inventory_MaxAmount);
  Global(Inventory_CountBagItems_global) = FunctionValue(Inventory_CountBagItems);
  Global(Inventory_GetPosOffset_global) = FunctionValue(Inventory_GetPosOffset);
}

}  // namespace bw::game::inventory_asset
