// The medallion's show: the game is held paused and the hero idle while the camera shakes, two
// spirals of fire columns wind out around him (the second the other way round, from closer in),
// and twenty large explosions burst at random points of the view, one every eight steps. With the
// last one every enemy that is not a boss takes a fire hit, and the medallion goes, which lets the
// game run on with the hero standing.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::medallion {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(object_index);
BW_VAR(Paused);
BW_VAR(State);
BW_VAR(ShakeAmount);
BW_VAR(Explosions);
BW_VAR(Dir);
BW_VAR(Radius);
BW_VAR(X);
BW_VAR(Y);

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(irandom);
BW_FUNCTION(UpdateState);
BW_FUNCTION(Enemy_IsBoss);
BW_FUNCTION(Enemy_TavinWeaponHit);

namespace {

constexpr int32_t kIdle = 0, kStanding = 1;
constexpr int32_t kFireClass = 6;

Value Spiral(RoutineFrame& f) {
  const Value hero(asset::oTavin);
  return f.Call(instance_create_layer, f.Member(hero, x).Get(), f.Member(hero, y).Get(), "ObjsHighest",
                asset::oFireTower_MultiExplosion);
}

void HeroState(RoutineFrame& f, int32_t state) {
  for (With w(f, Value(asset::oTavin)); w.Next();) f.Call(UpdateState, state, Value());
}

}  // namespace

BW_OBJECT_EVENT(oMedallion, Create, 0) {
  Spiral(*this);
  Self(alarm)[0] = 36;
  Self(alarm)[1] = 150;
  for (With w(*this, Value(asset::oCamera)); w.Next();) {
    Self(alarm)[0] = 300;
    Self(ShakeAmount) = 0.8;
  }
  Global(Paused) = true;
  if (Call(instance_exists, asset::oSword).Truthy()) Call(instance_destroy, asset::oSword);
  if (Call(instance_exists, asset::oRod_Cane).Truthy()) Call(instance_destroy, asset::oRod_Cane);
  HeroState(*this, kIdle);
}

// Whatever else happens meanwhile, the game stays paused and the hero idle.
BW_OBJECT_EVENT(oMedallion, Step, 0) {
  if (!Global(Paused).Truthy()) Global(Paused) = true;
  if (Member(Value(asset::oTavin), State) != kIdle) HeroState(*this, kIdle);
}

BW_OBJECT_EVENT(oMedallion, Alarm, 0) {
  const Value second = Spiral(*this);
  Member(second, Dir) = 1;
  Member(second, Radius) = 16;
}

BW_OBJECT_EVENT(oMedallion, Alarm, 1) {
  const Value hero(asset::oTavin);
  Call(instance_create_layer, Member(hero, x).Get(), Member(hero, y).Get(), "ObjsHighest",
       asset::oMultiExplosion_Large);
}

BW_OBJECT_EVENT(oMedallion, Destroy, 0) {
  Global(Paused) = false;
  HeroState(*this, kStanding);
}

BW_OBJECT_EVENT(oMultiExplosion_Large, Create, 0) {
  Self(Explosions) = 20;
  Self(alarm)[0] = 1;
}

BW_OBJECT_EVENT(oMultiExplosion_Large, Alarm, 0) {
  const Value camera(asset::oCamera);
  Call(instance_create_layer, Member(camera, X).Get() + Value(32) + Call(irandom, 192),
       Member(camera, Y).Get() + Value(16) + Call(irandom, 192), "ObjsHighest", asset::oExplosion_Large);
  Self(Explosions) -= Value(1);
  if (Self(Explosions) != 0) {
    Self(alarm)[0] = 8;
    return;
  }
  for (With w(*this, Value(asset::oEnemy)); w.Next();) {
    if (Call(Enemy_IsBoss, Self(object_index).Get()).Truthy()) continue;
    Call(Enemy_TavinWeaponHit, kFireClass, 0, Self(id).Get(), Self(x).Get(), Self(y).Get(), 0);
  }
  if (Call(instance_exists, asset::oMedallion).Truthy()) Call(instance_destroy, asset::oMedallion);
  Call(instance_destroy);
}

}  // namespace bw::game::medallion
