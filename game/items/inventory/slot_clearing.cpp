// Emptying slots. Clearing empties a slot and keeps its place marks (locked, ignored); deleting
// also withdraws the ownership marks that adding set, follows the equipment with the hero's attack
// and defence and unequips the slot; clearing everything returns the inventory to a new game's.
// None of them tidies: a caller that needs the bags packed runs Inventory_Update.

#include "game/core/routine.h"

namespace bw::game::slot_clearing {

BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(SlotCount);
BW_VAR(Columns);
BW_VAR(Owns);
BW_VAR(Locked);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(Enabled);
BW_VAR(Index);
BW_VAR(Index_Min);
BW_VAR(ItemData);
BW_VAR(Type);
BW_VAR(SlotSelected);
BW_VAR(SlotEquiped);

BW_FUNCTION(Inventory_ClearSlot);
BW_FUNCTION(Inventory_DeleteSlot);
BW_FUNCTION(Tavin_UpdateAttackDefence);

// ([bag, slot])
BW_SCRIPT(Inventory_ClearSlot) {
  const Value address = Arg(0);
  const Value bag = address[0], s = address[1];
  if (bag == -1 || s == -1) return;
  const Value slot = Member(Member(Global(Inventory), Bags)[bag.Int()].Get(), Slots)[s.Int()];
  Member(slot, ItemClass) = -1;
  Member(slot, ItemIndex) = -1;
  Member(slot, Amount) = 0;
  Member(slot, Enabled) = true;
}

// ([bag, slot])
BW_SCRIPT(Inventory_DeleteSlot) {
  const Value address = Arg(0);
  const Value bag = address[0], s = address[1];
  if (bag == -1 || s == -1) return;
  const Value inv = Global(Inventory);
  const Value slot = Member(Member(inv, Bags)[bag.Int()].Get(), Slots)[s.Int()];
  const Value cls = Member(slot, ItemClass);
  if (cls == -1) return;
  const Value state = Member(inv, ItemData)[cls.Int()];
  const Value type = Member(Global(ItemData)[cls.Int()].Get(), Type);
  const int index = Member(slot, ItemIndex).Int();
  if (type == 1) {
    Member(state, Owns)[index] = false;
  } else if (type == 4) {
    Member(state, Owns)[index] = false;
    Member(state, Amount)[index] = 0;
  } else if (type == 2) {
    Member(state, Owns) = false;
    Member(state, Index) = Member(state, Index_Min).Get();
  } else if (type == 3) {
    // The total as last counted, which still holds this slot's stack until the next recount.
    Member(state, Owns)[index] = Member(state, Amount)[index].Get() > 0;
  }
  Call(Inventory_ClearSlot, Array({bag, s}));
  Call(Tavin_UpdateAttackDefence);
  const Value equipped = Member(inv, SlotEquiped);
  if (equipped[0] == bag && equipped[1] == s) Member(inv, SlotEquiped) = Array({-1, -1});
}

BW_SCRIPT(Inventory_ClearAll) {
  const Value inv = Global(Inventory);
  const Value states = Member(inv, ItemData);
  Member(states[20], Amount) = 0;
  Member(states[40], Amount) = 0;
  Member(states[26], Amount) = 0;
  Member(states[1], Amount)[0] = 0;
  Member(states[5], Amount)[0] = 0;
  // Arrows and bombs lie in slots again (the quiver had made arrows a counter).
  Member(Global(ItemData)[1].Get(), Type) = int64_t{3};
  Member(Global(ItemData)[5].Get(), Type) = int64_t{3};
  const Value bags = Member(inv, Bags);
  for (int b = 0; b < 6; ++b) {
    const Value bag = bags[b];
    const int count = Member(bag, SlotCount).Int();
    for (int s = 0; s < count; ++s) Call(Inventory_DeleteSlot, Array({int64_t(b), s}));
    Member(bag, Owns) = false;
  }
  Member(bags[5], Owns) = true;
  Member(bags[0], Owns) = true;
  const Value b5 = bags[5];
  const int columns = Member(b5, Columns).Int();
  const Value slots5 = Member(b5, Slots);
  for (int j = 0; j < 2 * columns; ++j) Member(slots5[columns + j], Locked) = true;
  Member(inv, SlotSelected) = Array({int64_t{5}, columns});
  Member(inv, SlotEquiped) = Array({-1, -1});
}

}  // namespace bw::game::slot_clearing
