// The enemy's side of a hit: in its own step the pending hit record lands or is dropped, its
// damage is worked out from the hero's attack points, and its effect is carried out. And the
// other way round: what an enemy's attack value does to the hero.

#include <algorithm>
#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_hit_resolution {

BW_VAR(State);
BW_VAR(Hit);
BW_VAR(Hit_Allowed);
BW_VAR(Hit_AllowedTimer);
BW_VAR(Hit_Started);
BW_VAR(Hit_TavinWeaponEffect);
BW_VAR(Hit_TavinWeaponClass);
BW_VAR(Hit_TavinWeaponIndex);
BW_VAR(Hit_PosX);
BW_VAR(Hit_PosY);
BW_VAR(Energy);
BW_VAR(EnergyIndex);
BW_VAR(FloorLevel);
BW_VAR(TavinSwordDamage);
BW_VAR(DefensePoints);
BW_VAR(PlaySound);
BW_BUILTIN_VAR(object_index);

BW_FUNCTION(ATTACK);
BW_FUNCTION(Enemy_IsBoss);
BW_FUNCTION(Enemy_Hit_KnockBack);
BW_FUNCTION(Enemy_Hit_PushBack);
BW_FUNCTION(Enemy_Hit_ShockTavin);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(Curse_Check);

namespace {
constexpr int kKnockedBack = 10, kHeroSpin = 13;
constexpr int oPuffLarge = 252;
constexpr int sndPuff = 64;
constexpr int kCurseTougherEnemies = 12;

// A hit that lands: its damage from the weapon and the hero's attack points, and its effect
// carried out.
void LandHit(RoutineFrame& f) {
  f.Self(Hit_Allowed) = false;
  f.Self(Hit_Started) = true;
  const Value attack = f.Call(ATTACK);
  Value effect = f.Self(Hit_TavinWeaponEffect);
  const Value cls = f.Self(Hit_TavinWeaponClass);
  Value damage = 0;
  if (cls == 0 && effect == -10) {
    effect = 1;
    damage = f.Global(TavinSwordDamage)[attack.Int()][f.Self(EnergyIndex).Int()];
    if (f.Member(asset::oTavin, State).Get() == kHeroSpin)
      damage = damage * (f.Call(Enemy_IsBoss, f.Self(object_index).Get()).Truthy() ? 1.5 : 2);
  } else if (cls == 2 && effect >= 1) {
    damage = effect + std::floor(attack.Real() / 2.5);
    effect = 1;
  } else if (cls == 5 && effect >= 1) {
    effect = 1;
    damage = 4;
  } else if (cls == 8 && effect == -10) {
    effect = 1;
    damage = f.Global(TavinSwordDamage)[std::max(attack.Int() - 2, 1)][f.Self(EnergyIndex).Int()];
  } else if (effect >= 1) {
    damage = effect + std::max(attack.Real() - 1, 0.0) * 0.25;
    effect = 1;
  }
  // The damage rules leave the recorded effect as the hit that landed: bosses read it after the
  // parent's step to tell a damaging hit from a deflected one.
  f.Self(Hit_TavinWeaponEffect) = effect;
  const Value layer = Value("ObjsHigher_") + f.Call(GetFloorLevelString, f.Self(FloorLevel).Get());
  if (effect == 0.5) {
    f.Self(Hit_AllowedTimer) = 30;
  } else if (effect == 0) {
    f.Self(Hit_Allowed) = true;
  } else if (effect == -1) {
    Value init = f.NewStruct();
    f.Member(init, PlaySound) = true;
    f.Call(instance_create_layer, f.Self(Hit_PosX).Get(), f.Self(Hit_PosY).Get(), layer, asset::oWallHit, init);
    f.Self(Hit_AllowedTimer) = 20;
  } else if (effect == 1) {
    f.Call(Enemy_Hit_KnockBack, false, damage);
  } else if (effect == -3) {
    f.Call(Enemy_Hit_KnockBack, true, 0);
  } else if (effect == -4) {
    f.Call(Enemy_Hit_KnockBack, true, 2);
  } else if (effect == -2) {
    f.Call(Enemy_Hit_PushBack, f.Self(Hit_TavinWeaponClass).Get());
  } else if (effect == -5) {
    f.Call(Enemy_Hit_ShockTavin);
  } else if (effect == -7) {
    f.Call(Enemy_UpdateState, 15, Value());
  } else if (effect == -6) {
    f.Call(Enemy_UpdateState, 16, Value());
  } else if (effect == -8) {
    f.Call(Enemy_UpdateState, 17, Value());
    f.Call(instance_create_layer, f.Call(ObjCenterX), f.Call(ObjCenterY), layer, oPuffLarge);
    f.Call(audio_play_sound, Value::Asset(ASSET_SOUND, sndPuff), 1, false);
  } else if (effect == -9) {
    f.Call(Enemy_UpdateState, 18, f.Self(Hit_TavinWeaponIndex).Get());
  }
}

}  // namespace

BW_SCRIPT(Enemy_CheckHit) {
  if (Self(State) == kKnockedBack && Self(Hit).Truthy() && Self(Hit_TavinWeaponClass) == 2 && Self(Energy) > 0.05)
    Self(Hit_Allowed) = true;
  if (Self(Hit).Truthy() && Self(Hit_Allowed).Truthy()) [[unlikely]]
    LandHit(*this);
  Self(Hit) = false;
}

BW_SCRIPT(Enemy_Attack) {
  Value attack = Arg(0);
  if (attack == 0) {
    Return(0);
    return;
  }
  if (Call(Curse_Check, kCurseTougherEnemies).Truthy()) attack = attack * 1.5;
  Return(std::max(attack.Real() - Member(asset::oTavin, DefensePoints).Real() * 0.25, 0.125));
}

}  // namespace bw::game::enemy_hit_resolution
