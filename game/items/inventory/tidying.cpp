// Tidying after a change: items in the central bag move into the special bag of their kind once
// it is owned, every owned bag closes its gaps, the stacks are recounted and an open screen's bag
// counts refreshed. A move carries the item (class, index, amount) and the equipped mark with it;
// a slot's place marks stay with the slot, and the cursor is a place, never moved by tidying.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::tidying {

BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(SlotCount);
BW_VAR(Owns);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(Ignore);
BW_VAR(Locked);
BW_VAR(SlotEquiped);
BW_VAR(BagCount);

BW_FUNCTION(Inventory_TransferItemsToBags);
BW_FUNCTION(Inventory_Defrag);
BW_FUNCTION(Inventory_CountStackItems);
BW_FUNCTION(Inventory_CountBagItems);
BW_FUNCTION(Inventory_FindAvailableSlot);
BW_FUNCTION(Inventory_MoveSlot);
BW_FUNCTION(Inventory_ClearSlot);

BW_SCRIPT(Inventory_Update) {
  Call(Inventory_TransferItemsToBags);
  Call(Inventory_Defrag);
  Call(Inventory_CountStackItems);
  for (With w(*this, Value(asset::oInventory)); w.Next();)
    for (int b = 1; b <= 4; ++b) Self(BagCount)[b] = Call(Inventory_CountBagItems, b);
}

BW_SCRIPT(Inventory_TransferItemsToBags) {
  const Value bag5 = Member(Member(Global(Inventory), Bags)[5].Get(), Slots);
  for (int i = 0; i < Member(Member(Global(Inventory), Bags)[5].Get(), SlotCount).Int(); ++i) {
    const Value slot = bag5[i];
    const Value cls = Member(slot, ItemClass);
    if (cls == -1) continue;
    // Only these classes have a bag of their own; the search would keep any other in bag 5, so it
    // is not run for them.
    switch (cls == cls.Int() ? cls.Int() : -1) {
      case 0: case 5: case 13: case 14: case 16: case 23: case 24: case 34: case 35: case 36: case 41: case 44:
      case 46: case 47: break;
      default: continue;
    }
    const Value to = Call(Inventory_FindAvailableSlot, cls, Member(slot, ItemIndex).Get(), Member(slot, Amount).Get());
    // Bag 5: the item stays (a bag item of the icon row, or its own bag not owned or full).
    if (to[0] == 5) continue;
    Call(Inventory_MoveSlot, Array({int64_t{5}, i}), to);
  }
}

BW_SCRIPT(Inventory_Defrag) {
  const Value bags = Member(Global(Inventory), Bags);
  for (int b = 0; b < 6; ++b) {
    const Value bag = bags[b];
    if (!Member(bag, Owns).Truthy()) continue;
    const Value slots = Member(bag, Slots);
    const int count = Member(bag, SlotCount).Int();
    // The item is looked at first: in a full bag one read per slot settles it.
    auto usable = [&](const Value& slot) { return !Member(slot, Ignore).Truthy() && !Member(slot, Locked).Truthy(); };
    for (int j = 0; j < count - 1; ++j) {
      const Value target = slots[j];
      if (Member(target, ItemClass).Get() != -1 || !usable(target)) continue;
      for (int k = j + 1; k < count; ++k) {
        const Value from = slots[k];
        if (Member(from, ItemClass).Get() == -1 || !usable(from)) continue;
        Call(Inventory_MoveSlot, Array({int64_t(b), k}), Array({int64_t(b), j}));
        break;
      }
    }
  }
}

// (from, to): the destination's item, if any, is replaced.
BW_SCRIPT(Inventory_MoveSlot) {
  const Value from = Arg(0), to = Arg(1);
  const Value fb = from[0], fs = from[1], tb = to[0], ts = to[1];
  if (fb == -1 || fs == -1 || tb == -1 || ts == -1) return;
  const Value inv = Global(Inventory);
  const Value equipped = Member(inv, SlotEquiped);
  if (equipped[0] == fb && equipped[1] == fs) {
    Member(inv, SlotEquiped)[0] = tb;
    Member(inv, SlotEquiped)[1] = ts;
  }
  const Value bags = Member(inv, Bags);
  const Value source = Member(bags[fb.Int()], Slots)[fs.Int()];
  const Value dest = Member(bags[tb.Int()], Slots)[ts.Int()];
  Member(dest, ItemClass) = Member(source, ItemClass).Get();
  Member(dest, ItemIndex) = Member(source, ItemIndex).Get();
  Member(dest, Amount) = Member(source, Amount).Get();
  Call(Inventory_ClearSlot, from);
}

}  // namespace bw::game::tidying
