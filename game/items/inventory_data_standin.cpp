// Stand-in until game/items builds the inventory: Inventory_InitData makes an inventory that holds
// nothing, so that what reads it every step finds each item class without an item (index -1, no
// amount, nothing owned) and no equipped slot; Inventory_FindItem finds the item in no slot.

#include "game/core/routine.h"

namespace bw::game::inventory_data_standin {

BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(SlotEquiped);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(Owns);

BW_FUNCTION(array_create);

constexpr int kItemClasses = 51;  // classes 0 to 50
constexpr int kItemIndices = 8;   // the most indices a class has (the pendants)

BW_SCRIPT(Inventory_InitData) {
  Value data;
  for (int c = kItemClasses - 1; c >= 0; --c) {
    Value item = NewStruct();
    Member(item, Index) = -1;
    Member(item, Amount) = 0;
    Member(item, Owns) = Call(array_create, kItemIndices, false);
    data.Set(c, item);
  }
  Value inventory = NewStruct();
  Member(inventory, ItemData) = data;
  Member(inventory, SlotEquiped) = Array({-1, -1});
  Global(Inventory) = inventory;
}

BW_SCRIPT(Inventory_FindItem) { Return(-1); }

}  // namespace bw::game::inventory_data_standin
