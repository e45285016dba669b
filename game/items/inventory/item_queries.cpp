// Questions about the inventory by item rather than by slot, the derived counts kept after every
// change (stack totals per item index, items per bag), and removing an item wherever it lies.
// Stacked items (catalogue type 3) count by amount, everything else one per slot.

#include <algorithm>

#include "game/core/routine.h"

namespace bw::game::item_queries {

BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(SlotCount);
BW_VAR(Owns);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(Locked);
BW_VAR(ItemData);
BW_VAR(Type);

BW_FUNCTION(sprite_get_number);
BW_FUNCTION(object_get_sprite);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(Inventory_FindItem);
BW_FUNCTION(Inventory_MaxAmount);
BW_FUNCTION(Inventory_DeleteSlot);

constexpr int kItemClasses = 51;

// (class, index = -1) -> whether any slot of any bag holds the item.
BW_SCRIPT(Inventory_ItemExists) {
  const Value found = Call(Inventory_FindItem, Arg(0), Arg(1, -1));
  Return(found[0] != -1);
}

// The first locked slot of the central bag, or -1.
BW_SCRIPT(Inventory_FindLockedSlot) {
  const Value bag = Member(Global(Inventory), Bags)[5].Get();
  const Value slots = Member(bag, Slots);
  const int count = Member(bag, SlotCount).Int();
  for (int s = 0; s < count; ++s)
    if (Member(slots[s], Locked).Truthy()) return Return(s);
  Return(-1);
}

// Rebuilds the per-index totals of stacked items from the owned bags; a total never exceeds the
// class's stack limit, however many stacks of it there are.
BW_SCRIPT(Inventory_CountStackItems) {
  const Value inv = Global(Inventory);
  const Value states = Member(inv, ItemData);
  const Value catalogue = Global(ItemData);
  for (int c = 0; c < kItemClasses; ++c) {
    if (Member(catalogue[c], Type).Get() != 3) continue;
    const int n = Call(sprite_get_number, Call(object_get_sprite, Call(ObjIndexFromItemClass, c))).Int();
    const Value state = states[c];
    for (int i = 0; i < n; ++i) Member(state, Amount)[i] = 0;
  }
  const Value bags = Member(inv, Bags);
  for (int b = 0; b < 6; ++b) {
    const Value bag = bags[b];
    if (!Member(bag, Owns).Truthy()) continue;
    const Value slots = Member(bag, Slots);
    const int count = Member(bag, SlotCount).Int();
    for (int s = 0; s < count; ++s) {
      const Value slot = slots[s];
      const Value cls = Member(slot, ItemClass);
      if (cls == -1) continue;
      if (Member(catalogue[cls.Int()], Type).Get() != 3) continue;
      const Value state = states[cls.Int()];
      const int index = Member(slot, ItemIndex).Int();
      const double total = Member(state, Amount)[index].Real() + Member(slot, Amount).Real();
      Member(state, Amount)[index] = std::min(total, Call(Inventory_MaxAmount, cls).Real());
    }
  }
}

// (bag) -> the number of items in the bag.
BW_SCRIPT(Inventory_CountBagItems) {
  const Value bag = Member(Global(Inventory), Bags)[Arg(0).Int()].Get();
  const Value slots = Member(bag, Slots);
  const int count = Member(bag, SlotCount).Int();
  Value total = 0;
  for (int s = 0; s < count; ++s) {
    const Value slot = slots[s];
    const Value cls = Member(slot, ItemClass);
    if (cls == -1) continue;
    if (Member(Global(ItemData)[cls.Int()].Get(), Type).Get() == 3) total += Member(slot, Amount).Get();
    else total += Value(1);
  }
  Return(total);
}

// (class): empties the first slot holding the class, whatever its amount.
BW_SCRIPT(Inventory_DeleteItemClass) {
  const Value found = Call(Inventory_FindItem, Arg(0));
  if (found[0] != -1 && found[1] != -1) Call(Inventory_DeleteSlot, found);
}

// (class, index): empties the first slot holding that item.
BW_SCRIPT(Inventory_DeleteItemIndex) {
  const Value found = Call(Inventory_FindItem, Arg(0), Arg(1));
  if (found[0] != -1 && found[1] != -1) Call(Inventory_DeleteSlot, found);
}

}  // namespace bw::game::item_queries
