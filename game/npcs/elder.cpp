// `oVillager_Elder`, who gives the hero a Wishing Stone once: after his first talk he hands it
// over, ninety steps later he speaks again on his own, and from then on he says his last line.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::elder {

using asset::oTavin;

BW_VAR(ItemHolding);
BW_VAR(ResponseIndex);
BW_VAR(DB_Init);
BW_VAR(DB_Init_GrandChild);
BW_VAR(DB_Started_GrandChild);
BW_VAR(DB_Inst);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ObjIndexFromItemClass);
BW_FUNCTION(HoldUpItem);
BW_FUNCTION(Inventory_DeleteItemClass);
BW_FUNCTION(UpdateState);

namespace {
constexpr int64_t kWishingStone = 47;

void HoldHero(RoutineFrame& f) {
  f.Global(Paused) = true;
  for (With w(f, oTavin); w.Next();) f.Call(UpdateState, 0, Value());
}
}  // namespace

BW_OBJECT_EVENT(oVillager_Elder, Create, 0) {
  Call(event_inherited);
  Self(ItemHolding) = kWishingStone;
}

BW_OBJECT_EVENT(oVillager_Elder, Step, 0) {
  Call(event_inherited);
  if (Self(DB_Init_GrandChild).Truthy()) {
    Self(DB_Init_GrandChild) = false;
    Self(DB_Started_GrandChild) = true;
    return;
  }
  if (!Self(DB_Started_GrandChild).Truthy() || Call(instance_exists, Global(DB_Inst)).Truthy()) return;
  Self(DB_Started_GrandChild) = false;
  const Value response = Self(ResponseIndex);
  if (response == -1) {
    Global(Paused) = true;
    const Value given = Self(ItemHolding);
    for (With w(*this, oTavin); w.Next();) {
      const Value stone =
          Call(instance_create_layer, Self(x), Self(y), "ObjsHigher_Upper", Call(ObjIndexFromItemClass, given));
      Call(HoldUpItem, stone, Value(), Value(), Value());
    }
    // The stone held up is not in the bag yet: this takes one the hero carried before.
    Call(Inventory_DeleteItemClass, kWishingStone);
    Self(ItemHolding) = -1;
    Self(ResponseIndex) = 0;
    Self(alarm)[2] = 90;
  } else if (response == 0) {
    Self(ResponseIndex) = 1;
  }
}

// From the end of his first talk to the gift the hero stands still.
BW_OBJECT_EVENT(oVillager_Elder, Step, 2) {
  Call(event_inherited);
  if (Self(DB_Started_GrandChild).Truthy() && !Call(instance_exists, Global(DB_Inst)).Truthy() &&
      Self(ResponseIndex) == -1)
    HoldHero(*this);
}

BW_OBJECT_EVENT(oVillager_Elder, Alarm, 2) {
  Self(DB_Init) = true;
  HoldHero(*this);
}

}  // namespace bw::game::elder
