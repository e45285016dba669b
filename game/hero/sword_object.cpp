// The hero's sword while it is out: what it holds from its Create (its level's sprite, the depths
// either side of the hero, the spin circle's radius and the first spin sparkle direction), the
// charge sparkle timer of the Long sword and better, the spin sparkles it makes round the hero,
// the charge dropped when it goes, and its drawing through the palette and lighting shader. The
// End Step that poses it and tests its hits is sword_end_step.cpp.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::sword_object {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_speed);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_VAR(FloorLevel);
BW_VAR(Facing);
BW_VAR(Lighting);
BW_VAR(DepthBehindTavin);
BW_VAR(DepthInFrontOfTavin);
BW_VAR(SparkleDelay);
BW_VAR(CreateSparkle);
BW_VAR(ReadySpark);
BW_VAR(HitPosX);
BW_VAR(HitPosY);
BW_VAR(StarCollisionX);
BW_VAR(StarCollisionY);
BW_VAR(StarCollisionRadius);
BW_VAR(SwordChargeAllowed);
BW_VAR(SwordSpinSparkle_Delay);
BW_VAR(SwordSpinSparkle_Speed);
BW_VAR(SwordSpinSparkle_Dir);

BW_FUNCTION(asset_get_index);
BW_FUNCTION(string);
BW_FUNCTION(instance_create_depth);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(SwordLevel);
BW_FUNCTION(Sword_ResetCharge);
BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

constexpr int32_t kLargeSparkle = 286;

BW_OBJECT_EVENT(oSword, Create, 0) {
  const Value hero(asset::oTavin);
  const Value sword = Member(Member(Global(Inventory), ItemData)[44].Get(), Index);
  Self(sprite_index) = Call(asset_get_index, Value("sSword") + Call(string, sword));
  Self(image_speed) = 0;
  Self(DepthBehindTavin) = Member(hero, depth).Get() + Value(5);
  Self(DepthInFrontOfTavin) = Member(hero, depth).Get() - Value(5);
  Self(SparkleDelay) = 5;
  if (Call(SwordLevel, 2).Truthy()) Self(alarm)[0] = Self(SparkleDelay).Get();
  Self(CreateSparkle) = false;
  Self(FloorLevel) = Member(hero, FloorLevel).Get();
  Self(HitPosX) = 0;
  Self(HitPosY) = 0;
  Self(StarCollisionRadius) = Value(22) + sword;
  Self(StarCollisionX) = 0;
  Self(StarCollisionY) = 0;
  Self(ReadySpark) = true;
  Member(hero, SwordChargeAllowed) = true;
  Self(SwordSpinSparkle_Delay) = 1;
  Self(SwordSpinSparkle_Speed) = 22;
  const Value facing = Member(hero, Facing);
  if (facing == 2) Self(SwordSpinSparkle_Dir) = 240;
  else if (facing == 1) Self(SwordSpinSparkle_Dir) = 60;
  else if (facing == 4) Self(SwordSpinSparkle_Dir) = 330;
  else if (facing == 3) Self(SwordSpinSparkle_Dir) = 150;
}

// The charge sparkle is due; the held-charge pose makes it.
BW_OBJECT_EVENT(oSword, Alarm, 0) {
  Self(alarm)[0] = Self(SparkleDelay).Get();
  Self(CreateSparkle) = true;
}

// One spin sparkle every step, 24 pixels out from just above the hero.
BW_OBJECT_EVENT(oSword, Alarm, 1) {
  const Value hero(asset::oTavin);
  const Value sparkle = Call(instance_create_depth, Member(hero, x).Get(), Member(hero, y).Get() - Value(6),
                             Self(DepthInFrontOfTavin).Get(), kLargeSparkle);
  const Value dir = static_cast<double>(static_cast<float>(Self(SwordSpinSparkle_Dir).Get().Real()));
  Member(sparkle, x) = Member(sparkle, x).Get() + Call(lengthdir_x, 24, dir);
  Member(sparkle, y) = Member(sparkle, y).Get() + Call(lengthdir_y, 24, dir);
  Self(alarm)[1] = Self(SwordSpinSparkle_Delay).Get();
}

// The charge is the hero's: it drops without destroying any sword.
BW_OBJECT_EVENT(oSword, Destroy, 0) {
  for (With w(*this, Value(asset::oTavin)); w.Next();) Call(Sword_ResetCharge, false);
}

BW_OBJECT_EVENT(oSword, Draw, 0) {
  const Value lighting = Member(Value(asset::oTavin), Lighting);
  Call(PixelRender, lighting, lighting, false, -4, 0, false, 0);
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::sword_object
