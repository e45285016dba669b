// The `__Shop` script asset: a shop's type from its template name, its slot count from its width,
// the priced stock of each slot drawn by the shop's type (with the once-per-level counters the
// generation rules read), the row the goods stand in, and the per-level shopkeeper list.

#include <iterator>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::shops {

// Stocks a shop and lays out its goods. The scripts other than GetShopType and the shopkeeper list
// run on the shop instance and share its variables: ShopType steers the slot count, the stock and
// the row, while Inventory links a slot number to the item made for it. The type must be known
// before slots are counted or filled, and Shop_SpaceItems has to follow Shop_CreateItem, since
// items are first created at the shop's own position. Creating an item also updates counters on
// the global level record.
BW_FUNCTION(floor);
BW_FUNCTION(min);
BW_FUNCTION(choose);
BW_FUNCTION(Prob);
BW_FUNCTION(Probs_RandomItemClass);
BW_FUNCTION(Item_Allowed);
BW_FUNCTION(Treasure_Create);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(Arrows_PickAmount);
BW_FUNCTION(Bombs_PickAmount);
BW_FUNCTION(Item_SetIndex);
BW_FUNCTION(Item_Name);
BW_FUNCTION(Item_Price);
BW_FUNCTION(Item_Price_RoundToNearest);
BW_FUNCTION(Item_IsNonDuplicatableClassType);
BW_FUNCTION(Item_NonDuplicatableList_Add);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(GetShopType);
BW_FUNCTION(Shop_GetSlotCount);
BW_FUNCTION(Shop_CreateItem);
BW_FUNCTION(Shop_SpaceItems);
BW_FUNCTION(Shop_DestroyItem);
BW_FUNCTION(ResetUnusedShopKeeperList);

BW_VAR(ShopType);
BW_VAR(ShopW);
BW_VAR(TileW);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(Slots);
BW_VAR(Inventory);
BW_VAR(From);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(Setup);
BW_VAR(Name);
BW_VAR(Price);
BW_VAR(Price_Max);
BW_VAR(ShopItem);
BW_VAR(ShowPrice);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(ShopPriceMultiplier);
BW_VAR(ShopBagSlotsCreated);
BW_VAR(ShopHeartPiecesCreated);
BW_VAR(ShopLargeMagicCreated);
BW_VAR(ShopKeysCreated);
BW_VAR(ShopArrowsCreated);
BW_VAR(ShopBombsCreated);
BW_VAR(ShopOrbsCreated);
BW_VAR(ShopPopsCreated);
BW_VAR(Challenges);
BW_VAR(Swordless);
BW_VAR(UnusedShopKeepers);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(object_index);

BW_VAR_AS(GetShopType_var, "GetShopType");
BW_VAR_AS(Shop_GetSlotCount_var, "Shop_GetSlotCount");
BW_VAR_AS(Shop_CreateItem_var, "Shop_CreateItem");
BW_VAR_AS(Shop_SpaceItems_var, "Shop_SpaceItems");
BW_VAR_AS(Shop_DestroyItem_var, "Shop_DestroyItem");
BW_VAR_AS(ResetUnusedShopKeeperList_var, "ResetUnusedShopKeeperList");

using asset::oItem_Sword;

namespace {

// The position in this array is the type number that the other scripts compare with, so reordering
// the names would change what the shops sell.
constexpr const char* kShopTypeNames[] = {"Various", "Weapons", "Foods", "Potions", "Treasures", "Magic", "Bombs"};
constexpr int kMaxSlots = 6;
constexpr int kShopKeepers = 23;

}  // namespace

BW_GLOBAL_SCRIPT(__Shop) {
  Global(GetShopType_var) = FunctionValue(GetShopType);
  Global(Shop_GetSlotCount_var) = FunctionValue(Shop_GetSlotCount);
  Global(Shop_CreateItem_var) = FunctionValue(Shop_CreateItem);
  Global(Shop_SpaceItems_var) = FunctionValue(Shop_SpaceItems);
  Global(Shop_DestroyItem_var) = FunctionValue(Shop_DestroyItem);
  Global(ResetUnusedShopKeeperList_var) = FunctionValue(ResetUnusedShopKeeperList);
}

BW_SCRIPT(GetShopType) {
  for (int t = 0; t < int(std::size(kShopTypeNames)); ++t)
    if (Arg(0) == Value(kShopTypeNames[t])) return Return(t);
  // An unknown name is treated like the first entry, type 0.
  Return(0);
}

BW_SCRIPT(Shop_GetSlotCount) {
  // With this challenge on, a shop of type 2 has no slots at all, whatever its width.
  if (Global(Challenges)[1].Truthy() && Self(ShopType).Get() == Value(2)) return Return(0);
  // One slot takes 3.25 tiles and a partial slot is dropped: 10 tiles give 3 slots, while 26 tiles
  // would give 8 and are held to 6.
  Return(Call(min, Call(floor, Self(TileW).Get() / Value(3.25)), kMaxSlots));
}

BW_SCRIPT(Shop_CreateItem) {
  const Value slot = Arg(0);
  // An index of -1 means that the item keeps the index it was created with.
  Value index = -1;
  // The source is passed on to the item and to the amount draws. Types 0, 3 and 6 keep this
  // default.
  Value source = 4;
  Value cls;
  const Value type = Self(ShopType);
  if (type == Value(0)) {
    cls = Call(Probs_RandomItemClass, 4);
    if (Global(Swordless).Truthy()) {
      // The chance is rolled last, after the class is known to be different and allowed, so an
      // ineligible case uses no random number.
      if (cls != Value(7) && Call(Item_Allowed, 7).Truthy() && Call(Prob, 0.12).Truthy()) cls = 7;
    } else {
      if (cls != Value(44) && Call(Item_Allowed, 44).Truthy() && Call(Prob, 0.04).Truthy()) cls = 44;
    }
  } else if (type == Value(1)) {
    source = 9;
    cls = Call(Probs_RandomItemClass, 9);
  } else if (type == Value(2)) {
    source = 12;
    cls = Call(Probs_RandomItemClass, 12);
    if (cls == Value(36)) index = 4;
  } else if (type == Value(3)) {
    cls = Call(Prob, 0.85).Truthy() ? Value(36) : Value(27);
    // The four indices are equally likely here; index 4 is reserved for the type 2 branch above.
    if (cls == Value(36)) index = Call(choose, 0, 2, 1, 3);
  } else if (type == Value(4)) {
    source = 10;
    cls = Call(Probs_RandomItemClass, 10);
  } else if (type == Value(5)) {
    source = 11;
    cls = Call(Probs_RandomItemClass, 11);
  } else if (type == Value(6)) {
    cls = 5;
    // If both classes are allowed, class 4 comes up in 20% of cases, class 38 in 16% (0.8 x 0.2),
    // and class 5 keeps the other 64%. A successful first roll for a class that is not allowed
    // still leads to the second test.
    if (Call(Prob, 0.2).Truthy() && Call(Item_Allowed, 4, 0, source).Truthy()) {
      cls = 4;
    } else if (Call(Prob, 0.2).Truthy() && Call(Item_Allowed, 38, 2, source).Truthy()) {
      cls = 38;
      index = 2;
    }
  }

  const Value floorName = Self(FloorLevelStr);
  Value item;
  if (cls == Value(45)) {
    // A chest for sale gets no wall, and -99 leaves its contents to be drawn on opening. It lies
    // on the floor layer just in shops of type 0.
    item = Call(Treasure_Create, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), -99, false,
                type == Value(0), Value(), source, Value());
  } else {
    // The struct is given to the creation call so that From is already set when the item's Create
    // event runs.
    const Value preset = NewStruct();
    Member(preset, From) = source;
    item = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Value("Objs_") + floorName,
                Call(ObjIndexFromItemClass, cls), preset);
  }
  const Value level = Global(Level);
  if (cls == Value(2)) Member(level, ShopBagSlotsCreated) += Value(1);
  else if (cls == Value(18)) Member(level, ShopHeartPiecesCreated) += Value(1);
  else if (cls == Value(27)) Member(level, ShopLargeMagicCreated) += Value(1);
  else if (cls == Value(20)) Member(level, ShopKeysCreated) += Value(1);
  else if (cls == Value(1)) {
    Member(level, ShopArrowsCreated) += Value(1);
    Member(item, Setup) = false;
    // The amount has to be settled before the name and price are worked out below, because both
    // take it as an argument.
    Member(item, Amount) = Call(Arrows_PickAmount, source);
  } else if (cls == Value(5)) {
    Member(level, ShopBombsCreated) += Value(1);
    Member(item, Setup) = false;
    Member(item, Amount) = Call(Bombs_PickAmount, source);
    if (Member(item, Amount).Get() == Value(3)) Member(item, image_index) = 1;
  } else if (cls == Value(33)) Member(level, ShopOrbsCreated) += Value(1);
  else if (cls == Value(35)) Member(level, ShopPopsCreated) += Value(1);

  if (index != Value(-1)) {
    // The index is set with the item as self, and before Index is read back for the name and
    // price.
    for (With w(*this, item); w.Next();) Call(Item_SetIndex, index);
  }
  const Value itemClass = Member(item, Class);
  const Value itemIndex = Member(item, Index);
  const Value itemAmount = Member(item, Amount);
  Member(item, Name) = Call(Item_Name, itemClass, itemIndex, itemAmount);
  const Value base = Call(Item_Price, itemClass, itemIndex, itemAmount);
  const Value multiplier = Member(Member(level, Rooms)[Self(RoomIndex).Int()].Get(), ShopPriceMultiplier);
  Member(item, Price) = Call(Item_Price_RoundToNearest, base * multiplier, 5);
  // The maximum is based on twice the base price and ignores the room's multiplier.
  Member(item, Price_Max) = Call(Item_Price_RoundToNearest, base * Value(2), 5);
  Member(item, ShopItem) = true;
  Member(item, ShowPrice) = true;
  Member(item, FloorLevel) = Self(FloorLevel).Get();
  Self(Inventory)[slot.Int()] = item;
  // The index is read from the item again, so a value set by Item_SetIndex is the one recorded.
  if (Call(Item_IsNonDuplicatableClassType, cls).Truthy())
    Call(Item_NonDuplicatableList_Add, cls, Member(item, Index).Get());
  Return(item);
}

BW_SCRIPT(Shop_SpaceItems) {
  const Value slots = Self(Slots);
  // Slots are 27 apart and the last has no gap of 11 after it, so three slots span 70.
  const Value total = slots * Value(27) - Value(11);
  // The goods are centred in the shop: a width of 104 and a span of 70 leave 17 on both sides.
  const Value left = Self(x).Get() + (Self(ShopW).Get() - total) / Value(2);
  const Value row = Self(y).Get() + Value(Self(ShopType).Get() == Value(0) ? 42 : 10);
  for (int i = 0; Value(i) < slots; ++i) {
    const Value item = Self(Inventory)[i];
    // An unfilled slot (-4), or one emptied by Shop_DestroyItem (-1, which a `with` would read
    // as the shop itself), has nothing to place.
    if (item == Value(-4) || item == Value(-1)) continue;
    // The 8 moves from a slot's left edge to its middle. With a left margin of 17, the first three
    // items stand 25, 52 and 79 from the shop's x.
    const Value centre = left + Value(27 * i + 8);
    // Inside this block Self is the item, which is why the shop's position and row are computed
    // beforehand.
    for (With w(*this, item); w.Next();) {
      Self(x) = Self(object_index).Get() == Value(oItem_Sword) ? centre + Value(0.5) : centre;
      Call(ObjSetY, row);
    }
  }
}

BW_SCRIPT(Shop_DestroyItem) {
  // The instance must be destroyed first, as the next line overwrites the slot's reference to it.
  Call(instance_destroy, Self(Inventory)[Arg(0).Int()].Get());
  Self(Inventory)[Arg(0).Int()] = -1;
}

BW_SCRIPT(ResetUnusedShopKeeperList) {
  const Value list = Global(UnusedShopKeepers);
  // The existing list is emptied and refilled with 0 to 22, so code holding its id keeps seeing
  // the current list.
  Call(ds_list_clear, list);
  for (int i = 0; i < kShopKeepers; ++i) Call(ds_list_add, list, i);
  Call(ds_list_shuffle, list);
}

}  // namespace bw::game::shops
