// The one way an item reaches a bag slot; a negative amount spends stacked items. Where the item
// goes and the stack limit come from the slot search; what adding marks owned follows the class's
// catalogue type: an owned flag per index, the best level held, a stack, or a charge.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::adding {

BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Index);
BW_VAR(ItemData);
BW_VAR(Type);
BW_VAR(CheckPendentSecret);

BW_FUNCTION(max);
BW_FUNCTION(clamp);
BW_FUNCTION(Inventory_FindAvailableSlot);
BW_FUNCTION(Inventory_MaxAmount);
BW_FUNCTION(Inventory_DeleteSlot);
BW_FUNCTION(Inventory_DeleteItemClass);
BW_FUNCTION(Inventory_Update);
BW_FUNCTION(Item_NonDuplicatableList_Remove);
BW_FUNCTION(Tavin_UpdateAttackDefence);

// (class, index, amount = 1, slot = [-1, -1]) -> whether the add went through.
BW_SCRIPT(Inventory_Add) {
  const Value cls = Arg(0);
  Value index = Arg(1);
  const Value amount = Arg(2, 1);
  Value address = Arg(3, Array({-1, -1}));
  if (cls == -1) return Return(false);
  if (address[0] == -1 || address[1] == -1) address = Call(Inventory_FindAvailableSlot, cls, index, amount);
  if (address[0] == -1 || address[1] == -1) return Return(false);

  const Value inv = Global(Inventory);
  const Value slot = Member(Member(inv, Bags)[address[0].Int()].Get(), Slots)[address[1].Int()];
  const int c = cls.Int();
  const Value state = Member(inv, ItemData)[c];
  Member(slot, Amount) = Call(max, Member(slot, Amount).Get(), 0);
  const Value limit = Call(Inventory_MaxAmount, cls, index);

  const Value type = Member(Global(ItemData)[c].Get(), Type);
  if (type == 1) {
    Member(state, Index) = index;
    Member(state, Owns)[index.Int()] = true;
  } else if (type == 2) {
    // A lower level never replaces a higher one; the lower item is gone from the world all the same.
    if (index < Member(state, Index).Get()) {
      Call(Item_NonDuplicatableList_Remove, cls, index);
      index = Member(state, Index);
    }
    Member(state, Index) = index;
    Member(state, Owns) = true;
  } else if (type == 3 || type == 5) {
    if (amount > 0 && Member(slot, Amount).Get() >= limit) return Return(false);
    Member(slot, Amount) = Call(clamp, Member(slot, Amount).Get() + amount, 0, limit);
    if (Member(slot, Amount).Get() == 0) {
      Call(Inventory_DeleteSlot, address);
      Call(Inventory_Update);
      Call(Tavin_UpdateAttackDefence);
      return Return(true);
    }
  } else if (type == 4) {
    Member(state, Index) = index;
    Member(state, Owns)[index.Int()] = true;
    Member(slot, Amount) = Call(clamp, Member(slot, Amount).Get() + amount, 0, limit);
  }
  Member(slot, ItemClass) = cls;
  Member(slot, ItemIndex) = index;

  if (c == 0) {
    // Owning the quiver makes arrows a counter: the arrows held so far carry over to it.
    const Value arrows = Member(Member(inv, ItemData)[1].Get(), Amount)[0];
    Member(Global(ItemData)[1].Get(), Type) = int64_t{0};
    if (arrows > 0) {
      Call(Inventory_DeleteItemClass, 1);
      Member(Member(inv, ItemData)[1].Get(), Amount)[0] = arrows;
    }
  } else if (c == 49) {
    Member(Member(inv, Bags)[1].Get(), Owns) = true;
  } else if (c == 4) {
    Member(Member(inv, Bags)[2].Get(), Owns) = true;
  } else if (c == 50) {
    Member(Member(inv, Bags)[3].Get(), Owns) = true;
  } else if (c == 15) {
    Member(Member(inv, Bags)[4].Get(), Owns) = true;
  }
  if (c == 34 && index == 5)
    for (With w(*this, Value(asset::oHUD)); w.Next();) Self(CheckPendentSecret) = true;
  Call(Item_NonDuplicatableList_Remove, cls, index);
  Call(Inventory_Update);
  Call(Tavin_UpdateAttackDefence);
  Return(true);
}

}  // namespace bw::game::adding
