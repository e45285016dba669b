// A bomb blast against the hero (__Bombs), run as the explosion: the damage falls by a quarter
// point for every whole 3 pixels between the blast centre and a point just above the hero's feet,
// never below half a point, and the hero is knocked away from the centre. The Pendant of
// Protection keeps him out of every blast.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::bomb_blast {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR_AS(Bomb_CheckTavinDamage_global, "Bomb_CheckTavinDamage");
BW_VAR_AS(Bombs_PickAmount_global, "Bombs_PickAmount");

BW_FUNCTION(Pendant_Check);
BW_FUNCTION(ObjCollision_Circle);
BW_FUNCTION(point_distance);
BW_FUNCTION(point_direction);
BW_FUNCTION(floor);
BW_FUNCTION(clamp);
BW_FUNCTION(TavinHit);
BW_FUNCTION(Bomb_CheckTavinDamage);
BW_FUNCTION(Bombs_PickAmount);

constexpr int32_t kProtection = 2;

BW_GLOBAL_SCRIPT(__Bombs) {
  Global(Bomb_CheckTavinDamage_global) = FunctionValue(Bomb_CheckTavinDamage);
  Global(Bombs_PickAmount_global) = FunctionValue(Bombs_PickAmount);
}

// (floor level, radius = 24, maximum damage = 2)
BW_SCRIPT(Bomb_CheckTavinDamage) {
  const Value level = Arg(0);
  Value radius = Arg(1), maxDamage = Arg(2);
  if (radius == Value()) radius = 24;
  if (maxDamage == Value()) maxDamage = 2;
  if (Call(Pendant_Check, kProtection).Truthy()) return;
  const Value hero = Call(ObjCollision_Circle, Self(x).Get(), Self(y).Get(), radius, asset::oTavin, level);
  if (hero == -4) return;
  const Value heroX = Member(Value(asset::oTavin), x), heroY = Member(Value(asset::oTavin), y);
  const Value distance = Call(point_distance, Self(x).Get(), Self(y).Get(), heroX, heroY - Value(6));
  const Value falloff = Call(floor, distance / Value(3)) * Value(0.25);
  const Value damage = Call(clamp, maxDamage + Value(1) - falloff, 0.5, maxDamage);
  if (!(damage > Value(0))) return;
  for (With w(*this, hero); w.Next();) {
    const Value dir = Call(point_direction, Other(x).Get(), Other(y).Get(), Self(x).Get(), Self(y).Get() - Value(6));
    Call(TavinHit, dir, Value(0.5) + damage, Value(8) + Call(floor, damage * Value(3)), damage, Value());
  }
}

}  // namespace bw::game::bomb_blast
