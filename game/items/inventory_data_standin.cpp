// Stand-in until game/items builds the inventory: Inventory_InitData makes an empty inventory
// record (no item of any class owned, none counted, every level -1) without bags, and
// Inventory_FindItem finds the item in no slot.

#include "game/core/routine.h"

namespace bw::game::inventory_data_standin {

BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(Owns);

BW_FUNCTION(array_create);

constexpr int32_t kItemClasses = 51;
constexpr int32_t kIndexesPerClass = 16;

BW_SCRIPT(Inventory_InitData) {
  Value classes = Call(array_create, kItemClasses, 0);
  for (int32_t c = 0; c < kItemClasses; ++c) {
    Value state = NewStruct();
    Member(state, Index) = -1;
    Member(state, Amount) = 0;
    Member(state, Owns) = Call(array_create, kIndexesPerClass, false);
    classes.Set(c, state);
  }
  Value inventory = NewStruct();
  Member(inventory, ItemData) = classes;
  Global(Inventory) = inventory;
}

BW_SCRIPT(Inventory_FindItem) { Return(-1); }

}  // namespace bw::game::inventory_data_standin
