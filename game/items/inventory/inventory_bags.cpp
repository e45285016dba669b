// Bags and slots: a bag is a grid of slots with a frame on the inventory screen, a closed and an
// open place and an owned flag; a slot holds at most one stack of one item. Slots lie on a grid of
// 22 pixels, the first 7 pixels in from the bag's corner.

#include "game/core/routine.h"

namespace bw::game::inventory_bags {

BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X1);
BW_VAR(Y1);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(Rows);
BW_VAR(Columns);
BW_VAR(W);
BW_VAR(H);
BW_VAR(SlotCount);
BW_VAR(Slots);
BW_VAR(Owns);
BW_VAR(Status);
BW_VAR(Position);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(Enabled);
BW_VAR(Locked);
BW_VAR(Ignore);

BW_FUNCTION(array_push);
BW_FUNCTION(Inventory_InitBagSlot);

// Constructor (rows, columns).
BW_SCRIPT(Inventory_InitBag) {
  Self(X) = 0;
  Self(Y) = 0;
  Self(X1) = 0;
  Self(Y1) = 0;
  Self(X2) = 0;
  Self(Y2) = 0;
  Self(Rows) = Arg(0);
  Self(Columns) = Arg(1);
  Self(W) = Value(12) + Value(22) * Self(Columns).Get();
  Self(H) = Value(12) + Value(22) * Self(Rows).Get();
  Self(SlotCount) = Self(Rows).Get() * Self(Columns).Get();
  Self(Slots) = Array({});
  const int count = Self(SlotCount).Int();
  for (int i = 0; i < count; ++i) Call(array_push, Self(Slots).Get(), New(Inventory_InitBagSlot));
  Self(Owns) = false;
  Self(Status) = int64_t{0};
  Self(Position) = 0;
}

// Constructor: an empty slot, enabled, neither locked nor ignored.
BW_SCRIPT(Inventory_InitBagSlot) {
  Self(X) = 0;
  Self(Y) = 0;
  Self(ItemClass) = -1;
  Self(ItemIndex) = -1;
  Self(Amount) = 0;
  Self(Enabled) = true;
  Self(Locked) = false;
  Self(Ignore) = false;
}

// (bag, x, y, x2, y2): the bag's closed place (x, y) and open place (x2, y2); its slots are placed
// from the closed place.
BW_SCRIPT(Inventory_SetPosition) {
  const Value b = Member(Global(Inventory), Bags)[Arg(0).Int()].Get();
  Member(b, X) = Arg(1);
  Member(b, Y) = Arg(2);
  Member(b, X1) = Arg(1);
  Member(b, Y1) = Arg(2);
  Member(b, X2) = Arg(3);
  Member(b, Y2) = Arg(4);
  const double left = Member(b, X).Real() + 7, top = Member(b, Y).Real() + 7;
  const int count = Member(b, SlotCount).Int();
  const int columns = Member(b, Columns).Int();
  const Value slots = Member(b, Slots);
  for (int i = 0; i < count; ++i) {
    const Value slot = slots[i];
    Member(slot, X) = left + (i % columns) * 22;
    Member(slot, Y) = top + (i / columns) * 22;
  }
}

}  // namespace bw::game::inventory_bags
