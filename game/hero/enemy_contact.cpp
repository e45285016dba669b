// What can hurt the hero each step: an enemy body his contact box meets, a soldier's weapon, an
// enemy projectile (which his shield may block), a spike object or a spike tile. At most one enemy
// body or weapon acts on him in a step; every hurt goes through TavinHit.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_contact {

// Two scripts run with the hero as self and turn overlaps into hurts. CheckEnemies puts the
// contact box one step ahead of him, then tries a body, a weapon and a projectile in that order; a
// body or weapon that acts ends the script, so the later sources are not looked at in that step.
// EnemyCanHurtTavin is the gate for bodies and for most soldiers behind a weapon. CheckSpikes
// works apart from the box and tests the hero's own mask and position.
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(object_index);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(HitBox);
BW_VAR(Cape);
BW_VAR(Invincible);
BW_VAR(FloorLevel);
BW_VAR(CarryingSpeed);
BW_VAR(Paused);
BW_VAR(CanHurtTavin);
BW_VAR(State);
BW_VAR(Attack);
BW_VAR(Type);
BW_VAR(CanShock);
BW_VAR(CanHurtTavinWhenSoldierHurt);
BW_VAR(SoldierInst);
BW_VAR(SpinAngle);
BW_VAR(Enemy);
BW_VAR(HitV);
BW_VAR(HitTime);
BW_VAR(Damage);
BW_VAR(TavinTouchDestroy);
BW_VAR(Destroyed);
BW_VAR(PlaySound);

BW_FUNCTION(instance_place);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(point_direction);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(AngleCheck);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(GetFloorLevelTMID);
BW_FUNCTION(OnSpikeTile);
BW_FUNCTION(Pendant_Check);
BW_FUNCTION(EnemyCanHurtTavin);
BW_FUNCTION(TavinHit);
BW_FUNCTION(ShockTavin);
BW_FUNCTION(Shield_Hit);

// These are object indices, except kClashSound, which is a sound index. instance_place also finds
// descendants of the object it is given, so a search for a general object can return a more
// specific one, and object_index then tells which it is.
constexpr int32_t kEnemy = 130;
constexpr int32_t kSoldierWeapon = 284;
constexpr int32_t kSpinningWeapon = 283;
constexpr int32_t kSkeletonBone = 21;
constexpr int32_t kSpikes = 287;
constexpr int32_t kClashSound = 147;

// The first instance of obj that the contact box meets where it stands.
static Value BoxMeets(RoutineFrame& f, const Value& box, int32_t obj) {
  // -4 is GameMaker's "no instance" value, and it stays the result when the box is missing or
  // meets nothing.
  Value found(-4);
  // Inside the With loop self is the box, so the test uses the box's mask and position instead of
  // the hero's.
  for (With w(f, box); w.Next();) found = f.Call(instance_place, f.Self(x).Get(), f.Self(y).Get(), obj);
  return found;
}

// Picks the push by the enemy's exact object. The arguments of TavinHit are direction, speed, time
// and damage, as the projectile call in CheckEnemies shows with HitV, HitTime and Damage.
static void HitFromBody(RoutineFrame& f, const Value& e) {
  const Value kind = RoutineFrame::Member(e, object_index);
  const Value ex = RoutineFrame::Member(e, x), ey = RoutineFrame::Member(e, y);
  const Value attack = RoutineFrame::Member(e, Attack);
  const Value toHero = f.Call(point_direction, ex, ey, f.Self(x).Get(), f.Self(y).Get());
  if (kind == 113) {
    // This kind pushes along its own movement: the angle runs from its position to where its
    // velocity would take it, wherever the hero stands.
    const Value own = f.Call(point_direction, ex, ey, ex + RoutineFrame::Member(e, vx).Get(), ey + RoutineFrame::Member(e, vy).Get());
    f.Call(TavinHit, own, 1.75, 12, attack);
  } else if (kind == 73) {
    f.Call(TavinHit, toHero, 1.25, 12, attack, 8);
  } else if (kind == 105) {
    f.Call(TavinHit, toHero, 2.0, 12, attack);
  } else if (kind == 24) {
    f.Call(TavinHit, toHero, 3.5, 12, attack);
  } else if (kind == 89) {
    // The last argument grows with Type: Type 1 gives 4 * 1 * 2 = 8, Type 2 gives 16.
    f.Call(TavinHit, toHero, 1.5, 12, attack, Value(4) * RoutineFrame::Member(e, Type).Get() * Value(2));
  } else if (kind == 70 && RoutineFrame::Member(e, CanShock).Truthy()) {
    // The shock replaces the normal hit. The same kind with CanShock off fails this condition and
    // gets the default push below.
    f.Call(ShockTavin, e);
  } else {
    f.Call(TavinHit, toHero, 1.25, 12, attack);
  }
}

BW_SCRIPT(CheckEnemies) {
  const Value box = Self(HitBox);
  // The box is moved before the Cape test, so it keeps following the hero while the cape shields
  // him. With x 100 and vx 2 it stands at 102.
  Member(box, x) = Self(x).Get() + Self(vx).Get();
  Member(box, y) = Self(y).Get() + Self(vy).Get();
  if (Self(Cape).Truthy()) return;

  const Value e = BoxMeets(*this, box, kEnemy);
  // An enemy that is met but may not hurt him does not end the step; the weapon and projectile
  // tests still run.
  if (e != -4 && Call(EnemyCanHurtTavin, e).Truthy()) {
    HitFromBody(*this, e);
    return;
  }

  // A weapon whose soldier is gone has nobody to strike with: it is passed over.
  const Value weapon = BoxMeets(*this, box, kSoldierWeapon);
  if (weapon != -4 && Member(weapon, FloorLevel).Get() == Self(FloorLevel).Get()) {
    const Value soldier = Member(weapon, SoldierInst);
    // The soldier must exist before his members are read, and && keeps that order.
    // CanHurtTavinWhenSoldierHurt skips the gate on the soldier's state.
    if (Call(instance_exists, soldier).Truthy() &&
        (Member(weapon, CanHurtTavinWhenSoldierHurt).Truthy() || Call(EnemyCanHurtTavin, soldier).Truthy())) {
      // A spinning weapon pushes at a right angle to its arm: SpinAngle 30 gives 120. The sum can
      // pass 360, as 300 gives 390, and goes through AngleCheck first.
      const Value dir = Member(weapon, object_index).Get() == kSpinningWeapon
                            ? Call(AngleCheck, Member(weapon, SpinAngle).Get() + Value(90))
                            : Call(point_direction, Member(weapon, x).Get(), Member(weapon, y).Get(), Self(x).Get(), Self(y).Get());
      Call(TavinHit, dir, 1.25, 12, Member(soldier, Attack).Get());
      return;
    }
  }

  // Here self is the hero, so his own mask at his present position is tested, not the box placed
  // ahead.
  const Value p = Call(instance_place, Self(x).Get(), Self(y).Get(), asset::oProjectile);
  if (p == -4 || !Member(p, Enemy).Truthy() || Member(p, FloorLevel).Get() != Self(FloorLevel).Get()) return;
  const Value px = Member(p, x), py = Member(p, y);
  if (Call(Shield_Hit, p, px, py).Truthy()) {
    if (Member(p, object_index).Get() != kSkeletonBone) {
      const Value init = NewStruct();
      // The struct sets PlaySound on the new effect as it is created; the clash sound is played
      // here instead.
      Member(init, PlaySound) = false;
      Call(instance_create_layer, px, py, Value("ObjsHigher_") + Call(GetFloorLevelString, Self(FloorLevel).Get()),
           asset::oWallHit, init);
      Call(audio_play_sound, Value::Asset(ASSET_SOUND, kClashSound), 1, false);
    }
  } else {
    Call(TavinHit, Call(point_direction, px, py, Self(x).Get(), Self(y).Get()), Member(p, HitV).Get(),
         Member(p, HitTime).Get(), Member(p, Damage).Get());
  }
  // Runs after a block and after a hit alike. Self is now the projectile: a bone is only flagged
  // Destroyed, other kinds are destroyed at once, and those without TavinTouchDestroy fly on.
  for (With w(*this, p); w.Next();) {
    if (!Self(TavinTouchDestroy).Truthy()) continue;
    if (Self(object_index).Get() == kSkeletonBone) Self(Destroyed) = true;
    else Call(instance_destroy);
  }
}

// (enemy): whether it may hurt the hero now, on the caller's floor.
BW_SCRIPT(EnemyCanHurtTavin) {
  const Value e = Arg(0);
  if (Global(Paused).Truthy()) return Return(false);
  if (!Member(e, CanHurtTavin).Truthy()) return Return(false);
  const Value level = Member(e, FloorLevel);
  // An enemy on level 2 matches the hero on any floor; otherwise the levels must be equal.
  if (!(level == Self(FloorLevel).Get() || level == 2)) return Return(false);
  const Value state = Member(e, State);
  for (int harmless : {10, 11, 0, 1, 8, 13, 15, 16, 17})
    if (state == harmless) return Return(false);
  Return(true);
}

BW_SCRIPT(CheckSpikes) {
  if (Self(Invincible).Truthy() || Self(Cape).Truthy()) return;
  // Spike objects are tested where the hero will be after this step, while the spike tiles below
  // are tested where he is now.
  const Value s = Call(instance_place, Self(x).Get() + Self(vx).Get(), Self(y).Get() + Self(vy).Get(), kSpikes);
  if (s != -4) {
    const Value dir = Call(point_direction, Member(s, x).Get() + Value(8), Member(s, y).Get() + Value(8), Self(x).Get(), Self(y).Get());
    Call(TavinHit, dir, Self(CarryingSpeed).Get(), 12, Member(s, Damage).Get());
    // A spike object ends the check, so a tile under the same spot cannot hurt him a second time
    // in the step.
    return;
  }
  // The pendant of protection keeps off spike tiles only.
  if (Call(Pendant_Check, 2).Truthy()) return;
  const Value tiles = Call(GetFloorLevelTMID, "Tiles_Floor", Self(x).Get(), Self(y).Get());
  // Direction 0 and speed 0 mean no push: the tile only costs 1.5 damage.
  if (Call(OnSpikeTile, tiles, Self(x).Get(), Self(y).Get()).Truthy()) Call(TavinHit, 0, 0, 1, 1.5);
}

}  // namespace bw::game::enemy_contact
