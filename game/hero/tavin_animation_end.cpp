// The hero's Animation End event: the end of a one-shot animation ends its state. A sword swing
// returns him to Standing (and, with the verb still held, starts the charge and the sword object),
// the bow fires its arrow, boomerang, rod, powder, poke and spin end, and a fall into a pit puts
// him back at his spawn point with a damage of 1.

#include "game/core/routine.h"

namespace bw::game::tavin_animation_end {

constexpr int oSword = 292;
constexpr int oVillager_Treeman = 333;  // the villager that magic powder can transform

BW_VAR(State);
BW_VAR(SwordChargeAllowed);
BW_VAR(SwordCharge);
BW_VAR(SwordChargeSpeed);
BW_VAR(FloorLevel);
BW_VAR(Invincible);
BW_VAR(FallSpawnX);
BW_VAR(FallSpawnY);
BW_VAR(FallSpawnFloorLevel);
BW_VAR(FallSpawnFacing);
BW_VAR(Facing);
BW_VAR(LampDim);
BW_VAR(BounceBack);
BW_VAR(TransformInit);
BW_VAR(Paused);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(UpdateState);
BW_FUNCTION(UpdateSprites);
BW_FUNCTION(input_check);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Arrow_Create);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(HealthAdd);
BW_FUNCTION(TavinEnableFlashing);

constexpr int oTavin = 218;

BW_OBJECT_EVENT(oTavin, Other, 7) {
  const Value state = Self(State);
  if (state == 12) {
    Call(UpdateState, 1);
    if (Call(input_check, "sword", Value(), Value()).Truthy() && Self(SwordChargeAllowed).Truthy()) {
      Self(SwordCharge) += Self(SwordChargeSpeed);
      const Value layer = Value("Objs_") + Call(GetFloorLevelString, Self(FloorLevel));
      const Value sword = Call(instance_create_layer, Self(x), Self(y), layer, oSword);
      Member(sword, FloorLevel) = Self(FloorLevel);
    }
    Call(UpdateSprites);
  } else if (state == 15) {
    Call(Arrow_Create);
    Call(UpdateState, 1);
    Call(ObjSetImageSpeed, 1);
  } else if (state == 16 || state == 18) {
    Call(UpdateState, 1);
  } else if (state == 19) {
    Call(UpdateState, 1);
    for (With w(*this, oVillager_Treeman); w.Next();) {
      if (!Self(TransformInit).Truthy()) continue;
      Global(Paused) = true;
      for (With h(*this, oTavin); h.Next();) Call(UpdateState, 0);
    }
  } else if (state == 14 || state == 13) {
    Self(Invincible) = false;
    Call(UpdateState, 1);
  } else if (state == 22) {
    Self(x) = Self(FallSpawnX);
    Self(y) = Self(FallSpawnY);
    Self(FloorLevel) = Self(FallSpawnFloorLevel);
    Self(Facing) = Self(FallSpawnFacing);
    Self(LampDim) = Self(FloorLevel);
    Self(BounceBack) = false;
    Call(HealthAdd, -1);
    // A fatal fall leaves him Dead (HealthAdd saw to it).
    const Value health = Member(Value(Member(Global(Inventory), ItemData))[17], Amount);
    if (health > 0) {
      Call(UpdateState, 1);
      Call(TavinEnableFlashing);
    }
  }
}

}  // namespace bw::game::tavin_animation_end
