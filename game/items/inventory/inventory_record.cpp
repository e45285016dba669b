// The player's inventory record: six bags of slots, the player's own state of every item class
// (shaped by the class's catalogue type), the cursor, the equipped slot and three screen places.
// The record holds plain data only, since the save data deep-copies it.

#include "game/core/routine.h"

namespace bw::game::inventory_record {

BW_VAR(Bags);
BW_VAR(DialogueBox_Y);
BW_VAR(CurseBox_X);
BW_VAR(CurseBox_Y);
BW_VAR(ItemData);
BW_VAR(Type);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Index);
BW_VAR(Index_Min);
BW_VAR(Index_Max);
BW_VAR(SlotSelected);
BW_VAR(SlotEquiped);
BW_VAR(Columns);

BW_FUNCTION(array_create);
BW_FUNCTION(sprite_get_number);
BW_FUNCTION(object_get_sprite);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(Inventory_InitBag);

constexpr int kItemClasses = 51;

// Constructor, used as `new Inventory_Init()`; needs the item catalogue.
BW_SCRIPT(Inventory_Init) {
  static constexpr int kShape[6][2] = {{3, 2}, {1, 3}, {1, 1}, {1, 3}, {3, 2}, {3, 5}};
  Self(Bags) = Call(array_create, 6);
  for (int b = 0; b < 6; ++b) Self(Bags)[b] = New(Inventory_InitBag, kShape[b][0], kShape[b][1]);
  Self(DialogueBox_Y) = 0;
  Self(CurseBox_X) = 0;
  Self(CurseBox_Y) = 0;
  Self(ItemData) = Call(array_create, kItemClasses);
  for (int c = 0; c < kItemClasses; ++c) {
    const Value type = Member(Global(ItemData)[c].Get(), Type);
    // Frame k of the class's object sprite pictures item index k.
    const Value n = Call(sprite_get_number, Call(object_get_sprite, Call(ObjIndexFromItemClass, c)));
    Value state;
    if (type == 0) {
      state = NewStruct();
      Member(state, Amount) = 0;
    } else if (type == 1 || type == 4) {
      state = NewStruct();
      Member(state, Owns) = Call(array_create, n);
    } else if (type == 2) {
      state = NewStruct();
      Member(state, Owns) = false;
      Member(state, Index) = -1;
      Member(state, Index_Min) = -1;
      Member(state, Index_Max) = n - Value(1);
    } else if (type == 3) {
      state = NewStruct();
      Member(state, Amount) = Call(array_create, n);
    } else {
      continue;  // a class without state keeps the number 0
    }
    Self(ItemData)[c] = state;
  }
  Self(SlotSelected)[0] = int64_t{5};
  Self(SlotSelected)[1] = Member(Self(Bags)[5].Get(), Columns);
  Self(SlotEquiped)[0] = -1;
  Self(SlotEquiped)[1] = -1;
}

}  // namespace bw::game::inventory_record
