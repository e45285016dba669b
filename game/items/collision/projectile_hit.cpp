// The hit test of the hero's projectiles and thrown objects, in priority order: a crystal switch
// (once per projectile), a liftable object it breaks, torches and curtains on the way, then the
// enemies. The answer is the instance that stopped the projectile, or noone.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::projectile_hit {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(visible);
BW_VAR(y_base);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(Index);
BW_VAR(HitCrystalSwitch);
BW_VAR(HitPause);
BW_VAR(Hit);
BW_VAR(Hidden);
BW_VAR(DestroyedByProjectile);
BW_VAR(State);
BW_VAR(Lighting);
BW_VAR(Energy);

BW_FUNCTION(ObjCollision);
BW_FUNCTION(ObjCollision_List);
BW_FUNCTION(Curtain_Reveal);
BW_FUNCTION(GetTavinWeaponClass);
BW_FUNCTION(Enemy_TavinWeaponHit);
BW_FUNCTION(point_direction);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);

constexpr int32_t kLiftable = 241;
constexpr int32_t kEnemy = 130;
constexpr int32_t kSwordBeam = 294, kRodBeam = 271, kCaneBeam = 44;
constexpr int32_t kArrow = 15, kBoomerang = 23, kHookshot = 148;

// (level)
BW_SCRIPT(CheckProjectileCollision) {
  const Value level = Arg(0);
  if (!Self(HitCrystalSwitch).Truthy()) {
    const Value s = Call(ObjCollision, Self(x).Get(), Self(y_base).Get(), asset::oCrystalSwitch, level);
    if (s != -4 && Member(s, visible).Truthy() && !Member(s, HitPause).Truthy()) {
      Member(s, Hit) = true;
      Self(HitCrystalSwitch) = true;
      return Return(s);
    }
  }

  const Value p = Call(ObjCollision, Self(x).Get(), Self(y_base).Get(), kLiftable, level);
  if (p != -4) {
    if (Member(p, Hidden).Truthy()) {
      Member(p, State) = 0;
    } else if (Member(p, DestroyedByProjectile).Truthy() && Member(p, State).Get() != 5 && Member(p, visible).Truthy()) {
      Member(p, State) = 5;
      return Return(p);
    }
  }

  const Value kind = Self(object_index);
  const bool beam = kind == kSwordBeam || kind == kRodBeam || kind == kCaneBeam;
  if (beam) {
    const Value t = Call(ObjCollision, Self(x).Get(), Self(y).Get(), asset::oTorch, level);
    if (t != -4) Member(t, Lighting) = true;
  }
  if (beam || kind == kArrow || kind == kBoomerang || kind == kHookshot) {
    const Value r = Call(ObjCollision, Self(x).Get(), Self(y).Get(), asset::oCurtain, level);
    if (r != -4) Call(Curtain_Reveal, r);
  }

  const Value list = Call(ds_list_create);
  Call(ObjCollision_List, list, Self(x).Get(), Self(y).Get(), kEnemy, level);
  for (int32_t i = 0; i < Call(ds_list_size, list).Int(); ++i) {
    const Value e = Call(ds_list_find_value, list, i);
    // A dying enemy first in line ends the whole test: the ones behind it are not looked at.
    if (Member(e, State).Get() == 16 || Member(e, Energy).Get() <= 0.05) {
      Call(ds_list_destroy, list);
      return Return(-4);
    }
    const Value cls = Call(GetTavinWeaponClass, kind, Self(Index).Get());
    if (cls != -1) {
      const Value d = Call(point_direction, Self(x).Get(), Self(y).Get(), Self(x).Get() + Self(vx).Get(),
                           Self(y).Get() + Self(vy).Get());
      if (Call(Enemy_TavinWeaponHit, cls, Self(Index).Get(), e, Self(x).Get(), Self(y).Get(), d).Truthy()) {
        Call(ds_list_destroy, list);
        return Return(e);
      }
    }
  }
  Call(ds_list_destroy, list);
  Return(-4);
}

}  // namespace bw::game::projectile_hit
