// Using one item of the inventory, from the hero's "item" verb (the equipped slot) or from the
// inventory screen (the selected slot). The item's class decides what a use is: a hero state, an
// effect object, a carried object put down in front of the hero, ammunition, or the item's own
// effect. A refused use ends with the refusal sound; a use the world does not allow right now
// (a boomerang already out, a doorway) does nothing and is not a refusal.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::item_use {

BW_VAR(Inventory);
BW_VAR(InventoryInst);
BW_VAR(Bags);
BW_VAR(Slots);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(Owns);
BW_VAR(Status);
BW_VAR(ItemData);
BW_VAR(Type);
BW_VAR(RodInserted);
BW_VAR(FloorLevel);
BW_VAR(Facing);
BW_BUILTIN_VAR(bbox_top);
BW_VAR(StarActive);
BW_VAR(InDoor_BlockItem);
BW_VAR(InDoor_House);
BW_VAR(InDoor_Aligned);
BW_VAR(From);
BW_VAR(Index);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(UpdateState);
BW_FUNCTION(MagicUse);
BW_FUNCTION(HealthAdd);
BW_FUNCTION(Item_Consume);
BW_FUNCTION(Item_CanUse);
BW_FUNCTION(Item_DropPos);
BW_FUNCTION(ItemDrop);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Inventory_Add);
BW_FUNCTION(Inventory_DeleteSlot);
BW_FUNCTION(Inventory_Update);

using asset::oTavin;
constexpr int32_t kCarriedBomb = 19, kBoomerang = 23, kWornCape = 47, kCarriedGemstone = 144, kHookshot = 148,
                  kMedallionEffect = 222, kCarriedOrb = 239, kRodCharger = 273, kCarriedWishingStone = 344;
constexpr int32_t kSoundRefused = 94, kSoundRingHealth = 102, kSoundRingRupees = 142;
constexpr int kFromInventory = 20;

// ([bag, slot], fromScreen = false) -> false with -1 in the address or when refused; true when
// the use went ahead or did nothing; no value for a rod while a rod charger holds a rod.
BW_SCRIPT(Inventory_UseItem) {
  const Value address = Arg(0);
  const bool fromScreen = Arg(1, false).Truthy();
  const Value bag = address[0], s = address[1];
  if (bag == -1 || s == -1) return Return(false);
  const Value inv = Global(Inventory);
  const Value slot = Member(Member(inv, Bags)[bag.Int()].Get(), Slots)[s.Int()];
  const Value cls = Member(slot, ItemClass), index = Member(slot, ItemIndex);
  const Value hero = Value(oTavin);
  bool refused = false;
  auto closeScreen = [&] {
    if (Call(instance_exists, Global(InventoryInst).Get()).Truthy()) Member(Member(inv, Bags)[5].Get(), Status) = int64_t{3};
  };
  const int c = cls == cls.Int() ? cls.Int() : -2;

  if (c == 7) {  // bow
    if (Member(Member(inv, ItemData)[1].Get(), Amount)[0].Get() <= 0) refused = true;
    else
      for (With w(*this, hero); w.Next();) Call(UpdateState, 15);
  } else if (c == 6) {  // boomerang
    if (!Call(instance_exists, kBoomerang).Truthy())
      for (With w(*this, hero); w.Next();) Call(UpdateState, 16);
  } else if (c == 19) {  // hookshot
    if (!Call(instance_exists, kHookshot).Truthy())
      for (With w(*this, hero); w.Next();) Call(UpdateState, 17);
  } else if (c == 39) {  // rods
    for (With w(*this, Value(kRodCharger)); w.Next();)
      if (Self(RodInserted).Truthy()) return;
    if (Member(slot, Amount).Get() > 0) {
      for (With w(*this, hero); w.Next();) Call(UpdateState, 18);
      Call(Inventory_Add, cls, index, -1, Array({bag, s}));  // a rod at no charge keeps its slot
      Call(Inventory_Update);
    } else {
      refused = true;
    }
  } else if (c == 38) {  // rings
    const Value paid = Call(MagicUse, 8);
    if (paid == 0) {
      refused = true;
    } else if (index == 0) {  // health
      if (Call(HealthAdd, 1, Value()) == 0) refused = true;
      else Call(audio_play_sound, kSoundRingHealth, 1, false);
    } else if (index == 1) {  // rupees
      if (Call(Item_Consume, 40, 0, 10).Truthy()) Call(audio_play_sound, kSoundRingRupees, 1, false);
      else refused = true;
    } else if (index == 2 || index == 3) {  // bombs, arrows: what does not fit is laid next to the hero
      const int item = index == 2 ? 5 : 1, units = index == 2 ? 1 : 5;
      const bool holder = Member(Member(inv, ItemData)[index == 2 ? 4 : 0].Get(), Owns)[0].Truthy();
      const Value taken = holder ? Call(Item_Consume, item, 0, units) : Call(Inventory_Add, item, 0, units, Value());
      if (!taken.Truthy()) {
        const Value p = Call(Item_DropPos);
        Call(ItemDrop, p[0], p[1], item, 0, units, kFromInventory);
      }
    }
    if (refused) {
      Member(Member(inv, ItemData)[26].Get(), Amount) += paid;
    } else {
      Call(audio_play_sound, 64, 1, false);
      Call(audio_play_sound, 170, 1, false);
      Call(audio_play_sound, 171, 1, false);
    }
  } else if (c == 37) {  // magic powder
    if (Call(MagicUse, 3) > 0)
      for (With w(*this, hero); w.Next();) Call(UpdateState, 19);
    else refused = true;
  } else if (c == 5 || c == 14 || c == 33 || c == 47) {  // put down in front of the hero
    if (!Member(hero, InDoor_BlockItem).Truthy() && !Member(hero, InDoor_House).Truthy() &&
        Member(hero, InDoor_Aligned).Truthy()) {
      const int object = c == 5 ? kCarriedBomb : c == 14 ? kCarriedGemstone : c == 33 ? kCarriedOrb : kCarriedWishingStone;
      Value inst;
      for (With w(*this, hero); w.Next();) {
        Value px = Self(x), py = Self(y);
        const Value facing = Self(Facing);
        if (facing == 3) px = px - Value(14);
        else if (facing == 4) px = px + Value(14);
        else if (facing == 1) py = Self(bbox_top) - Value(1);  // just clear of the top of his box
        else if (facing == 2) py = py + Value(12);
        const Value init = NewStruct();
        Member(init, From) = kFromInventory;
        Member(init, FloorLevel) = Self(FloorLevel).Get();
        inst = Call(instance_create_layer, px, py, Self(layer).Get(), object, init);
        Member(inst, Index) = index;
        // A bomb used through the verb is left lying with its fuse running; anything else is held.
        if (c == 5 && !fromScreen) Member(inst, alarm)[0] = 50;
        else Call(UpdateState, 6, inst);
      }
      Call(Inventory_Add, cls, index, -1, address);
    }
  } else if (c == 29) {  // Bombos medallion
    if (Call(MagicUse, 16) > 0) {
      closeScreen();
      for (With w(*this, hero); w.Next();)
        Call(instance_create_layer, Self(x).Get(), Self(y).Get(),
             Value("ObjsHigher_") + Call(GetFloorLevelString, Self(FloorLevel).Get()), kMedallionEffect);
    } else {
      refused = true;
    }
  } else if (c == 9) {  // magic cape: needs a little magic to toggle, toggling costs none
    if (Call(MagicUse, 1) > 0) {
      Call(MagicUse, -1);
      closeScreen();
      for (With w(*this, hero); w.Next();) {
        if (Call(instance_exists, kWornCape).Truthy()) Call(instance_destroy, kWornCape);
        else if (!Self(StarActive).Truthy())
          Call(instance_create_layer, Self(x).Get(), Self(y).Get(), "ObjsHigher_Upper", kWornCape);
      }
    } else {
      refused = true;
    }
  } else if (cls != -1) {  // every other item: its own effect
    if (!Call(Item_CanUse, cls, index).Truthy()) {
      refused = true;
    } else {
      Call(Item_Consume, cls, index, Value());
      const Value type = Member(Global(ItemData)[c].Get(), Type);
      if (type == 3 || type == 5) {
        Member(slot, Amount) -= Value(1);
        if (Member(slot, Amount).Get() <= 0) Call(Inventory_DeleteSlot, Array({bag, s}));
        Call(Inventory_Update);
      }
    }
  }

  if (refused) Call(audio_play_sound_stopall, kSoundRefused, Value(), Value());
  Return(!refused);
}

}  // namespace bw::game::item_use
