// Where an item lies, where a new one goes and how many one slot may hold. Every search walks the
// bags 0 to 5 and each bag's slots in order and stops at the first match; bag ownership and the
// slot flags play no part in finding an item. An item with a bag of its own (once that bag is
// owned) goes to a slot of it holding the same item, else a free slot of it, else bag 5.

#include "game/core/routine.h"

namespace bw::game::slot_search {

BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(SlotCount);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Locked);
BW_VAR(Ignore);
BW_VAR(ItemData);
BW_VAR(Owns);
BW_VAR(Type);
BW_VAR(MaxRodCharge);

BW_FUNCTION(Inventory_FindItem);
BW_FUNCTION(Inventory_FindEmptySlot);

// (class, index = -1, bag = -1) -> [bag, slot] of the first matching slot, or [-1, -1].
BW_SCRIPT(Inventory_FindItem) {
  const Value cls = Arg(0), index = Arg(1, -1), onlyBag = Arg(2, -1);
  if (cls == -1 && index == -1) return Return(Array({-1, -1}));
  const bool anyIndex = index == -1, anyBag = onlyBag == -1;
  const Value bags = Member(Global(Inventory), Bags);
  for (int b = 0; b < 6; ++b) {
    if (!anyBag && onlyBag != b) continue;
    const Value bag = bags[b];
    const Value slots = Member(bag, Slots);
    const int count = Member(bag, SlotCount).Int();
    for (int s = 0; s < count; ++s) {
      const Value slot = slots[s];
      if (Member(slot, ItemClass).Get() != cls) continue;
      if (!anyIndex && Member(slot, ItemIndex).Get() != index) continue;
      return Return(Array({int64_t(b), s}));
    }
  }
  Return(Array({-1, -1}));
}

// (class, index, amount = 1) -> [bag, slot] where the item goes; [5, -1] when nothing fits. The
// amount plays no part.
BW_SCRIPT(Inventory_FindAvailableSlot) {
  const Value cls = Arg(0), index = Arg(1);
  if (cls == -1) return Return(Array({-1, -1}));
  const Value states = Member(Global(Inventory), ItemData);
  auto owned = [&](int bagItem) { return Member(states[bagItem], Owns)[0].Truthy(); };
  int bag = 5;
  const int c = cls.Int();
  if (cls == c) {
    switch (c) {
      case 0: case 16: case 24: case 41: case 44: case 46: bag = 0; break;
      case 13: case 35: if (owned(49)) bag = 1; break;
      case 36: if (owned(49) && index == 4) bag = 1; break;
      case 5: if (owned(4)) bag = 2; break;
      case 34: if (owned(50)) bag = 3; break;
      case 14: case 23: case 47: if (owned(15)) bag = 4; break;
      // The bag items have fixed slots on the central bag's icon row.
      case 49: return Return(Array({int64_t{5}, 1}));
      case 4: return Return(Array({int64_t{5}, 2}));
      case 50: return Return(Array({int64_t{5}, 3}));
      case 15: return Return(Array({int64_t{5}, 4}));
      default: break;
    }
  }
  const Value type = Member(Global(ItemData)[c].Get(), Type);
  Value keyClass = -1, keyIndex = -1;
  if (type == 1 || type == 3 || type == 4) {
    keyClass = cls;
    keyIndex = index;
  } else if (type == 2) {
    keyClass = cls;
  }
  const Value found = Call(Inventory_FindItem, keyClass, keyIndex, bag);
  if (found[0] == bag) return Return(found);
  if (bag != 5) {
    const Value empty = Call(Inventory_FindEmptySlot, bag);
    if (empty != -1) return Return(Array({int64_t(bag), empty}));
    const Value in5 = Call(Inventory_FindItem, keyClass, keyIndex, 5);
    if (in5[0] == 5) return Return(in5);
  }
  Return(Array({int64_t{5}, Call(Inventory_FindEmptySlot, 5)}));
}

// (bag) -> the first free slot of the bag that is neither locked nor ignored, or -1.
BW_SCRIPT(Inventory_FindEmptySlot) {
  const Value b = Arg(0);
  if (b == -1) return Return(-1);
  const Value bag = Member(Global(Inventory), Bags)[b.Int()].Get();
  const Value slots = Member(bag, Slots);
  const int count = Member(bag, SlotCount).Int();
  for (int s = 0; s < count; ++s) {
    const Value slot = slots[s];
    if (Member(slot, ItemClass).Get() != -1) continue;
    if (!Member(slot, Locked).Truthy() && !Member(slot, Ignore).Truthy()) return Return(s);
  }
  Return(-1);
}

// (class, index = 0) -> how many of the class one slot may hold.
BW_SCRIPT(Inventory_MaxAmount) {
  const Value cls = Arg(0);
  const Value states = Member(Global(Inventory), ItemData);
  if (cls == 1) return Return(Member(states[0], Owns)[0].Truthy() ? 80 : 40);
  if (cls == 5) return Return(Member(states[4], Owns)[0].Truthy() ? 16 : 8);
  if (cls == 39) return Return(Global(MaxRodCharge)[Arg(1, 0).Int()].Get());
  Return(99);
}

}  // namespace bw::game::slot_search
