// The items the hero collects by touch each step: with his body, or with his sword while it swings
// when his body touches none. A collected item may show its pickup message, lift the curse and
// play its sound (one sound a step); an item he cannot take raises the inventory-full notice for as
// long as he stands on it. The boss crystal is held up over his head while its fanfare plays.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::item_pickups {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(alarm);
BW_VAR(State);
BW_VAR(FloorLevel);
BW_VAR(CollidedObjList);
BW_VAR(StandingOnMap);
BW_VAR(StandingOnCompass);
BW_VAR(InventoryFullInst);
BW_VAR(ItemHolding);
BW_VAR(HoldBossCrystal);
BW_VAR(DB_Inst);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_VAR(Type);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_VAR(Class);
BW_VAR(Index);
BW_VAR(Spawning);
BW_VAR(Get_Allowed);
BW_VAR(ShopItem);
BW_VAR(Get_WhenTavinCollides);
BW_VAR(Get_ShowDialogue);
BW_VAR(From);
BW_VAR(Get_Sound);
BW_VAR(SpawnAnimation);
BW_VAR(SpawnAnimationFinish);
BW_VAR(MaxedOut);
BW_VAR(ItemInst);

BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_empty);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(floor);
BW_FUNCTION(max);
BW_FUNCTION(audio_is_playing);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_sound_length);
BW_FUNCTION(ObjCollision_List);
BW_FUNCTION(SwordCollision);
BW_FUNCTION(Item_GetDialogueClass);
BW_FUNCTION(Item_Get);
BW_FUNCTION(Item_GetDialogue);
BW_FUNCTION(Curse_GetItemUncurseMsg);
BW_FUNCTION(Inventory_MaxAmount);
BW_FUNCTION(Item_DropPos);
BW_FUNCTION(ItemFromObj);
BW_FUNCTION(ItemClassFromObjIndex);
BW_FUNCTION(ItemDrop);
BW_FUNCTION(Music_Stop);
BW_FUNCTION(HoldUpItem);

constexpr int32_t kInventoryScreen = 157;
constexpr int32_t kInventoryFull = 158;
constexpr int32_t kItemParent = 212;
constexpr int32_t kSword = 292;
constexpr int32_t kBossCrystal = 172;
constexpr int32_t kSwept = 47;
constexpr int32_t kFanfare = 0;
constexpr int32_t kBusySound = 53;
constexpr int32_t kDroppedForHero = 20;  // the source code of an item dropped for the hero: no message
constexpr double kSwordSpin = 13, kStar = 21;

static Value ItemState(int32_t cls) {
  return RoutineFrame::Member(RoutineFrame::Global(Inventory), ItemData)[cls].Get();
}

static void TakeBossCrystal(RoutineFrame& f, const Value& inst) {
  RoutineFrame::Member(inst, SpawnAnimation) = false;
  RoutineFrame::Member(inst, SpawnAnimationFinish) = true;
  const Value held = f.Self(ItemHolding);
  if (f.Call(instance_exists, held).Truthy()) {
    // The carried object goes back to the floor as its item. An object that stands for no item
    // has nothing to drop: it only leaves his hands.
    const Value cls = f.Call(ItemClassFromObjIndex, f.Call(ItemFromObj, RoutineFrame::Member(held, object_index).Get()));
    if (cls != -1) {
      const Value pos = f.Call(Item_DropPos);
      f.Call(ItemDrop, pos[0], pos[1], cls, RoutineFrame::Member(held, Index).Get(), 1, kDroppedForHero);
    }
    f.Call(instance_destroy, held);
    f.Self(ItemHolding) = -4;
  }
  f.Call(instance_destroy, kSwept);
  f.Call(Music_Stop);
  const Value fanfare = Value::Asset(ASSET_SOUND, kFanfare);
  f.Call(audio_play_sound, fanfare, 1, false);
  f.Call(HoldUpItem, inst, Value(), false, false);
  f.Self(HoldBossCrystal) = true;
  const Value length = f.Call(audio_sound_length, fanfare);
  const Value users = RoutineFrame::Global(Users);
  const bool music = RoutineFrame::Member(users[RoutineFrame::Global(UserIndex).Int()], Prefs)[1].Truthy();
  f.Self(alarm)[10] = music && length != -1 ? length * Value(60) : Value(180);
}

BW_SCRIPT(CheckItems) {
  if (Call(instance_exists, kInventoryScreen).Truthy()) return;
  const Value list = Self(CollidedObjList);
  Call(ObjCollision_List, list, Self(x).Get(), Self(y).Get(), kItemParent, Self(FloorLevel).Get());

  bool swordTouched = false;
  if (Call(ds_list_empty, list).Truthy() && Call(instance_exists, kSword).Truthy()) {
    for (With w(*this, Value(kSword)); w.Next();) {
      const Value frame = Call(floor, Other(image_index).Get());
      const Value state = Other(State);
      if ((frame >= 2 && frame <= 9) || state == kStar || state == kSwordSpin) Call(SwordCollision, kItemParent, list);
    }
    swordTouched = !Call(ds_list_empty, list).Truthy();
  }

  bool blocked = false, soundPlayed = false;
  for (int32_t i = 0; i < Call(ds_list_size, list).Int(); ++i) {
    if (Global(DB_Inst).Get() != -4) break;
    const Value inst = Call(ds_list_find_value, list, i);
    const Value cls = Member(inst, Class);
    Self(StandingOnMap) = cls == 28;
    Self(StandingOnCompass) = cls == 10;
    const bool collectible = !(Member(inst, Spawning).Truthy() && !Member(inst, Get_Allowed).Truthy()) &&
                             !Member(inst, ShopItem).Truthy() && Member(inst, Get_WhenTavinCollides).Truthy();
    if (!collectible) continue;
    if (Member(inst, object_index).Get() == kBossCrystal) {
      TakeBossCrystal(*this, inst);
      continue;
    }
    const Value amount = Member(Global(ItemData)[cls.Int()].Get(), Type).Get() == 4
                             ? Member(inst, Amount).Get()
                             : Call(max, Member(inst, Amount).Get(), 1);
    const Value state = Self(State);
    const bool showMessage = Member(inst, Get_ShowDialogue).Truthy() && Call(Item_GetDialogueClass, cls).Truthy() &&
                             Member(inst, From).Get() != kDroppedForHero && state != kStar && state != kSwordSpin;
    const Value index = Member(inst, Index);
    if (Call(Item_Get, cls, index, amount).Truthy()) {
      if (showMessage) Call(Item_GetDialogue, cls, index, Member(inst, Amount).Get());
      Call(Curse_GetItemUncurseMsg, cls, index);
      const Value sound = Member(inst, Get_Sound);
      if (sound != -4 && !soundPlayed && !Call(audio_is_playing, Value::Asset(ASSET_SOUND, kBusySound)).Truthy()) {
        Call(audio_play_sound, sound, 1, false);
        soundPlayed = true;
      }
      Call(instance_destroy, inst);
    } else if (swordTouched) {
      if (cls == 28) Self(StandingOnMap) = false;
      if (cls == 10) Self(StandingOnCompass) = false;
    } else {
      blocked = true;
      if (Self(InventoryFullInst).Get() == -4)
        Self(InventoryFullInst) = Call(instance_create_layer, 0, 0, "System", kInventoryFull);
      const Value notice = Self(InventoryFullInst);
      // Arrows and bombs are counted by kind (their amounts are a list): full is the count of the
      // kind he stands on.
      if (cls == 1 || cls == 5)
        Member(notice, MaxedOut) =
            Member(ItemState(cls.Int()), Amount)[index.Int()].Get() >= Call(Inventory_MaxAmount, cls, Value());
      Member(notice, ItemInst) = inst;
    }
  }
  if (!blocked && Call(instance_exists, Self(InventoryFullInst).Get()).Truthy()) {
    Call(instance_destroy, Self(InventoryFullInst).Get());
    Self(InventoryFullInst) = -4;
  }
}

}  // namespace bw::game::item_pickups
