// The three villagers of the trade chain: the librarian takes the diet book for a mirror, the
// mirror lady the mirror for a mushroom, the potion shopkeeper the mushroom for Magic Powder. The
// two that ask first run one routine with their own classes; the librarian trades without asking.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::trading_villagers {

using asset::oTavin;

BW_VAR(ItemHolding);
BW_VAR(MainDir);
BW_VAR(ResponseIndex);
BW_VAR(DB_Init_GrandChild);
BW_VAR(DB_Started_GrandChild);
BW_VAR(DB_Inst);
BW_VAR(DB_ExitCode);
BW_VAR(Paused);
BW_VAR_AS(InventoryGlobal, "Inventory");
BW_VAR(ItemData);
BW_VAR(Owns);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(HoldUpItem);
BW_FUNCTION(Inventory_ItemExists);
BW_FUNCTION(Inventory_DeleteItemClass);
BW_FUNCTION(NPC_SetResponse);

namespace {
constexpr int32_t kBook = 3, kMirror = 30, kMushroom = 32, kPowder = 37;

// The hero holds up the villager's item; it enters the bag when the hold-up ends.
void HandOver(RoutineFrame& f) {
  const Value given = f.Self(ItemHolding);
  for (With w(f, oTavin); w.Next();) {
    const Value item = f.Call(instance_create_layer, f.Self(x), f.Self(y), "ObjsHigher_Upper",
                              f.Call(ObjIndexFromItemClass, given));
    f.Call(HoldUpItem, item, Value(), Value(), Value());
  }
}

// The mirror lady and the potion shopkeeper: offer while the hero carries `wanted`, and after a
// Yes hand over the new item before taking the wanted one.
void AskingTrader(RoutineFrame& f, int32_t wanted) {
  f.Call(event_inherited);
  if (f.Self(DB_Init_GrandChild).Truthy()) {
    if (f.Self(ResponseIndex) == -1)
      f.Self(ResponseIndex) = f.Call(Inventory_ItemExists, wanted, Value()).Truthy() ? 0 : -1;
    f.Self(DB_Init_GrandChild) = false;
    f.Self(DB_Started_GrandChild) = true;
    return;
  }
  if (!f.Self(DB_Started_GrandChild).Truthy() || f.Call(instance_exists, f.Global(DB_Inst)).Truthy()) return;
  f.Self(DB_Started_GrandChild) = false;
  const Value response = f.Self(ResponseIndex);
  if (response == 0) {
    f.Call(NPC_SetResponse, f.Global(DB_ExitCode) == 1 ? 2 : 3);
  } else if (response == 2) {
    f.Global(Paused) = true;
    HandOver(f);
    f.Call(Inventory_DeleteItemClass, wanted);
    f.Self(ItemHolding) = -1;
    f.Self(ResponseIndex) = 1;
  } else if (response == 3) {
    f.Self(ResponseIndex) = -1;
  }
}
}  // namespace

BW_OBJECT_EVENT(oVillager_Librarian, Create, 0) {
  Call(event_inherited);
  Self(MainDir) = 1;
  Self(ItemHolding) = int64_t(kMirror);
}
BW_OBJECT_EVENT(oVillager_MirrorLady, Create, 0) {
  Call(event_inherited);
  Self(ItemHolding) = int64_t(kMushroom);
}
BW_OBJECT_EVENT(oVillager_ShopKeeper_Potions, Create, 0) {
  Call(event_inherited);
  Self(ItemHolding) = int64_t(kPowder);
}

BW_OBJECT_EVENT(oVillager_MirrorLady, Step, 0) { AskingTrader(*this, kMirror); }
BW_OBJECT_EVENT(oVillager_ShopKeeper_Potions, Step, 0) { AskingTrader(*this, kMushroom); }

// The librarian asks for nothing: owning the book is enough, and he takes it before he gives.
BW_OBJECT_EVENT(oVillager_Librarian, Step, 0) {
  Call(event_inherited);
  if (Self(DB_Init_GrandChild).Truthy()) {
    if (Self(ResponseIndex) == -1)
      Self(ResponseIndex) = Member(Member(Global(InventoryGlobal), ItemData)[kBook], Owns)[0].Truthy() ? 0 : -1;
    Self(DB_Init_GrandChild) = false;
    Self(DB_Started_GrandChild) = true;
    return;
  }
  if (!Self(DB_Started_GrandChild).Truthy() || Call(instance_exists, Global(DB_Inst)).Truthy()) return;
  Self(DB_Started_GrandChild) = false;
  if (Self(ResponseIndex) != 0) return;
  Global(Paused) = true;
  Call(Inventory_DeleteItemClass, kBook);
  HandOver(*this);
  Self(ItemHolding) = noone;
  Self(ResponseIndex) = 1;
}

}  // namespace bw::game::trading_villagers
