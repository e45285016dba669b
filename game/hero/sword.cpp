// What the hero, the sword object and the item and enemy code share about the sword: its names and
// swing sounds by sword index, a scratch list for its hit tests, whether the sword is at least a
// given one, what it touches this step (its hit circle in the spin and the star, its point while
// it swings or charges, nothing otherwise), the poke while charged, and dropping the charge.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::sword {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(SwordName);
BW_VAR(SwordSound);
BW_VAR(SwordCollisionList);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_VAR(State);
BW_VAR(SwordCharge);
BW_VAR(SwordChargePlaySound);
BW_VAR(FloorLevel);
BW_VAR(StarCollisionX);
BW_VAR(StarCollisionY);
BW_VAR(StarCollisionRadius);

BW_FUNCTION(ds_list_create);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(ObjCollision);
BW_FUNCTION(ObjCollision_List);
BW_FUNCTION(ObjCollision_Circle);
BW_FUNCTION(ObjCollision_Circle_List);
BW_FUNCTION(UpdateState);
BW_FUNCTION(SwordLevel);
BW_FUNCTION(SwordCollision);
BW_FUNCTION(Sword_DoSwordPoke);
BW_FUNCTION(Sword_ResetCharge);
BW_VAR_AS(SwordLevel_global, "SwordLevel");
BW_VAR_AS(SwordCollision_global, "SwordCollision");
BW_VAR_AS(Sword_DoSwordPoke_global, "Sword_DoSwordPoke");
BW_VAR_AS(Sword_ResetCharge_global, "Sword_ResetCharge");

constexpr int32_t kSword = 292;
constexpr double kSwordState = 12, kSwordSpin = 13, kSwordPoke = 14, kStar = 21;

BW_GLOBAL_SCRIPT(__Sword) {
  Global(SwordName) = Array({"Basic", "Steel", "Long", "Dragon", "Blood", "Master"});
  Value sounds = Array({});
  for (int32_t i = 0; i < 6; ++i) sounds.Set(i, Value::Asset(ASSET_SOUND, 160 + i));
  Global(SwordSound) = sounds;
  Global(SwordCollisionList) = Call(ds_list_create);
  Global(SwordLevel_global) = FunctionValue(SwordLevel);
  Global(SwordCollision_global) = FunctionValue(SwordCollision);
  Global(Sword_DoSwordPoke_global) = FunctionValue(Sword_DoSwordPoke);
  Global(Sword_ResetCharge_global) = FunctionValue(Sword_ResetCharge);
}

// (index): the sword is at least that one; false when the two cannot be compared.
BW_SCRIPT(SwordLevel) {
  const Value sword = Member(Member(Global(Inventory), ItemData)[44].Get(), Index);
  Return(sword >= Arg(0));
}

// (object, list = noone), on the sword object: the instance found in the single form, else noone.
BW_SCRIPT(SwordCollision) {
  const Value obj = Arg(0), list = Arg(1, -4);
  const Value hero(asset::oTavin);
  const Value state = Member(hero, State);
  if (state == kSwordSpin || state == kStar) {
    const Value cx = Self(StarCollisionX), cy = Self(StarCollisionY), r = Self(StarCollisionRadius);
    if (list == -4) return Return(Call(ObjCollision_Circle, cx, cy, r, obj, Self(FloorLevel).Get()));
    Call(ObjCollision_Circle_List, list, cx, cy, r, obj, Self(FloorLevel).Get());
    return Return(-4);
  }
  if (state == kSwordState || Member(hero, SwordCharge).Get() != 0) {
    if (list == -4) return Return(Call(ObjCollision, Self(x).Get(), Self(y).Get(), obj, Self(FloorLevel).Get()));
    Call(ObjCollision_List, list, Self(x).Get(), Self(y).Get(), obj, Self(FloorLevel).Get());
    return Return(-4);
  }
  Return(-4);
}

// The poke starts while the sword is charged; the state change clears the charge.
BW_SCRIPT(Sword_DoSwordPoke) {
  for (With w(*this, Value(asset::oTavin)); w.Next();) {
    if (Self(SwordCharge).Get() > 0) {
      Call(UpdateState, kSwordPoke, Value());
      return Return(true);
    }
  }
  Return(false);
}

// (destroy the sword object = true), on the instance it runs on.
BW_SCRIPT(Sword_ResetCharge) {
  const Value full = Arg(0, true);
  Self(SwordCharge) = 0;
  Self(SwordChargePlaySound) = true;
  if (full.Truthy()) Call(instance_destroy, kSword);
}

}  // namespace bw::game::sword
