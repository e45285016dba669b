// The selling half of `oShop`: the methods its purchase dialogue calls about the item the hero is
// looking at (its name and price, its description, and the refusals: the no-shopping curse, owned
// already, a downgrade, hearts or bag slots at their limit, too few rupees), and its Step event,
// which opens the dialogue and, once the box has closed on a sale, takes the money through the
// HUD, uses up a coupon, hands the item over and counts the sale.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::shop_purchase {

BW_VAR(ShopItemLook);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Type);
BW_VAR(From);
BW_VAR(Price_Modified);
BW_VAR(Price_CouponApplied);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(ChallengeMaxArray_Hearts);
BW_VAR(ChallengeOptions);
BW_VAR(SlotEquiped);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);
BW_VAR(AddRupees);
BW_VAR(Paused);
BW_VAR(ItemsSold);
BW_VAR(DB_Init);
BW_VAR(DB_Started);
BW_VAR(DB_Script);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(Script);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(Item_Name);
BW_FUNCTION(Item_Info);
BW_FUNCTION(Curse_Check);
BW_FUNCTION(Inventory_FindLockedSlot);
BW_FUNCTION(Inventory_DeleteSlot);
BW_FUNCTION(Inventory_Update);
BW_FUNCTION(HoldUpItem);
BW_FUNCTION(Treasure_Open);
BW_FUNCTION(string);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);

namespace {

constexpr int32_t kCurseNoShopping = 6;
constexpr int32_t kHeartContainer = 18, kBagSlot = 2, kRupees = 40, kCoupon = 48;

// The item in question: the one the hero looked at when he asked.
Value LookedAt(RoutineFrame& f) { return f.Member(asset::oTavin, ShopItemLook).Get(); }

// The player's record of an item class, and the catalogue's Type of the class.
Value PlayerRecord(RoutineFrame& f, const Value& cls) {
  return f.Member(f.Global(Inventory), ItemData)[cls.Int()].Get();
}
Value CatalogueType(RoutineFrame& f, const Value& cls) { return f.Member(f.Global(ItemData)[cls.Int()].Get(), Type); }

}  // namespace

BW_SCRIPT(oShop_DBScriptFunction_Shop_ItemName) {
  const Value item = LookedAt(*this);
  Return(Call(Item_Name, Member(item, Class), Member(item, Index), Member(item, Amount)) + ": " +
         Call(string, Member(item, Price_Modified)) + " rupees");
}

BW_SCRIPT(oShop_DBScriptFunction_Shop_ItemInfo) {
  const Value item = LookedAt(*this);
  Return(Call(Item_Info, Member(item, Class), Member(item, Index)));
}

BW_SCRIPT(oShop_DBScriptFunction_Shop_CheckCursed) { Return(Call(Curse_Check, kCurseNoShopping)); }

BW_SCRIPT(oShop_DBScriptFunction_Shop_CheckAlreadyOwn) {
  const Value item = LookedAt(*this);
  const Value cls = Member(item, Class);
  const Value type = CatalogueType(*this, cls);
  const Value player = PlayerRecord(*this, cls);
  if (type == 2) return Return(Member(player, Index) == Member(item, Index).Get());
  if (type == 1 || type == 4) return Return(Member(player, Owns)[Member(item, Index).Get().Int()].Get().Truthy());
  Return(false);
}

BW_SCRIPT(oShop_DBScriptFunction_Shop_CheckDowngrade) {
  const Value item = LookedAt(*this);
  const Value cls = Member(item, Class);
  if (CatalogueType(*this, cls) != 2) return Return(false);
  Return(Member(item, Index).Get() < Member(PlayerRecord(*this, cls), Index).Get());
}

BW_SCRIPT(oShop_DBScriptFunction_Shop_CheckHearts) {
  const Value cls = Member(LookedAt(*this), Class);
  if (cls != kHeartContainer) return Return(false);
  const Value limit = Global(ChallengeMaxArray_Hearts)[Global(ChallengeOptions)[1].Get().Int()].Get();
  Return(Member(PlayerRecord(*this, cls), Amount).Get() >= limit);
}

BW_SCRIPT(oShop_DBScriptFunction_Shop_CheckSlots) {
  if (Member(LookedAt(*this), Class) != kBagSlot) return Return(false);
  Return(Call(Inventory_FindLockedSlot) == -1);
}

BW_SCRIPT(oShop_DBScriptFunction_Shop_CheckCost) {
  Return(Member(PlayerRecord(*this, Value(kRupees)), Amount).Get() < Member(LookedAt(*this), Price_Modified).Get());
}

BW_OBJECT_EVENT(oShop, Step, 0) {
  if (Self(DB_Init).Truthy()) {
    Global(DB_Inst) = Call(instance_create_layer, 0, 0, "System", asset::oDialogueBox);
    Member(Global(DB_Inst).Get(), Script) = Self(DB_Script).Get();
    Self(DB_Init) = false;
    Self(DB_Started) = true;
  }
  if (!Self(DB_Started).Truthy() || Call(instance_exists, Global(DB_Inst)).Truthy()) return;
  if (Global(DB_ExitCode) == 1) {
    const Value item = LookedAt(*this);
    Member(asset::oHUD, AddRupees) -= Member(item, Price_Modified).Get();
    const Value equipped = Member(Global(Inventory), SlotEquiped);
    const Value bag = equipped[0], slot = equipped[1];
    if (bag != -1 && slot != -1) {
      const Value held = Member(Member(Global(Inventory), Bags)[bag.Int()].Get(), Slots)[slot.Int()].Get();
      if (Member(held, ItemClass) == kCoupon && Member(item, Price_CouponApplied).Truthy()) {
        Member(held, Amount) -= 1;
        if (Member(held, Amount).Get() <= Value(0)) Call(Inventory_DeleteSlot, Array({bag, slot}));
        Call(Inventory_Update);
      }
    }
    if (Member(item, object_index) == asset::oItem_Treasure) {
      Call(HoldUpItem, item, Member(item, From), false);
      Call(Treasure_Open, item);
    } else {
      Call(HoldUpItem, item, Member(item, From));
    }
    Global(Paused) = true;
    Self(ItemsSold) += 1;
  }
  Self(DB_Started) = false;
}

}  // namespace bw::game::shop_purchase
