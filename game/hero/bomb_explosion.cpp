// A bomb's blast and the larger explosion effect. While its first six frames play, the blast hits
// the enemies in its circle with the bomb class and hurts the hero by distance; unless the hero is
// dead it also breaks liftable objects, and once each it reveals curtains and opens the hidden
// secret doors in its smaller circle (the castle's wall door on the castle level). The large
// explosion only shows itself with the same light and sound.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::bomb_explosion {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(FloorLevel);
BW_VAR(CollisionList);
BW_VAR(Exploded_Curtains);
BW_VAR(Exploded_Doors);
BW_VAR(BlastRadius_Doors);
BW_VAR(BlastRadius_Tavin);
BW_VAR(BlastRadius_Enemies);
BW_VAR(BlastRadius_PickupObjs);
BW_VAR(MaxDamage);
BW_VAR(LastImageSpeed);
BW_VAR(ExplosionLightInst);
BW_VAR(Paused);
BW_VAR(State);
BW_VAR(Status);
BW_VAR(SecretType);
BW_VAR(Opened);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_place);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(collision_circle);
BW_FUNCTION(point_direction);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(draw_self);
BW_FUNCTION(ObjPause);
BW_FUNCTION(ObjCollision_Circle_List);
BW_FUNCTION(Bomb_CheckTavinDamage);
BW_FUNCTION(Enemy_TavinWeaponHit);
BW_FUNCTION(PickupObj_CheckExplosions);
BW_FUNCTION(Curtain_Reveal);
BW_FUNCTION(Door_OpenSecretDoor);

constexpr int32_t kExplosionLight = 133;
constexpr int32_t kCastleWallDoor = 48;
constexpr int32_t kWallLight = 339;
constexpr int32_t kExplosionSound = 57;
constexpr int32_t kSecretSound = 146;
// Passed as the first argument of `Enemy_TavinWeaponHit`, which is how an enemy hit by the blast
// learns what struck it.
constexpr double kBombBlastClass = 5;
constexpr double kFinalLevel = 13, kCastleLevel = 0;
constexpr double kDead = 4, kHiddenSecretDoor = 8;

BW_OBJECT_EVENT(oBombExplosion, Create, 0) {
  const Value level = Global(Level);
  Call(event_inherited);
  Self(CollisionList) = Call(ds_list_create);
  Self(Exploded_Curtains) = false;
  Self(Exploded_Doors) = false;
  Self(BlastRadius_Doors) = 16;
  Self(BlastRadius_Tavin) = 24;
  // An enemy whose box begins 28 pixels from the centre is hit at radius 32 but missed at the
  // final level's 24.
  Self(BlastRadius_Enemies) = Member(level, Index).Get() == kFinalLevel ? 24 : 32;
  Self(BlastRadius_PickupObjs) = 32;
  // The default that a red bomb overwrites with 4 once `instance_create_layer` has returned, so it
  // must be set here in Create and not later.
  Self(MaxDamage) = 2;
  // Step copies this into `image_speed` on each unpaused step, which restarts the animation after
  // `ObjPause` has stopped it.
  Self(LastImageSpeed) = 1;
  // The struct's variables are in place before the light's own Create runs, so that event can
  // already read the floor level.
  const Value init = NewStruct();
  Member(init, FloorLevel) = Self(FloorLevel).Get();
  Self(ExplosionLightInst) = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(),
                                  kExplosionLight, init);
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, kExplosionSound), 1, false);
}

BW_OBJECT_EVENT(oBombExplosion, Step, 0) {
  // The light does not stop for a pause on its own.
  const Value light = Self(ExplosionLightInst);
  if (Call(instance_exists, light).Truthy())
    for (With w(*this, light); w.Next();)
      if (Global(Paused).Truthy()) Call(ObjPause);
  if (Global(Paused).Truthy()) {
    Call(ObjPause);
    return;
  }
  Self(image_speed) = Self(LastImageSpeed).Get();
  // The index is fractional, so 5 still acts while 5.5 does not. The animation itself plays on.
  if (Self(image_index).Get() > 5) return;

  const Value list = Self(CollisionList);
  const Value bx = Self(x), by = Self(y), level = Self(FloorLevel);
  Call(ds_list_clear, list);
  Call(ObjCollision_Circle_List, list, bx, by, Self(BlastRadius_Enemies).Get(), asset::oEnemy, level);
  const int32_t n = Call(ds_list_size, list).Int();
  for (int32_t i = 0; i < n; ++i) {
    const Value enemy = Call(ds_list_find_value, list, i);
    // The direction runs from the blast's centre to the enemy's position, so it points away from
    // the blast.
    Call(Enemy_TavinWeaponHit, kBombBlastClass, 0, enemy, bx, by,
         Call(point_direction, bx, by, Member(enemy, x).Get(), Member(enemy, y).Get()));
  }
  // `MaxDamage` is read anew each step, so a value written after Create counts. This call stays
  // above the test for a dead hero.
  Call(Bomb_CheckTavinDamage, level, Self(BlastRadius_Tavin).Get(), Self(MaxDamage).Get());
  if (Member(Value(asset::oTavin), State).Get() == kDead) return;

  // The list is handed over as working space, so the enemies in it must have been dealt with by
  // now.
  Call(PickupObj_CheckExplosions, bx, by, level, Self(BlastRadius_PickupObjs).Get(), list);

  // The flag is raised on the first step past index 3 even when no curtain was found, so one that
  // comes into range later stays as it is.
  if (Self(image_index).Get() > 3 && !Self(Exploded_Curtains).Truthy()) {
    Call(ObjCollision_Circle_List, list, bx, by, Self(BlastRadius_Doors).Get(), asset::oCurtain, level);
    for (int32_t i = 0; i < Call(ds_list_size, list).Int(); ++i) {
      const Value curtain = Call(ds_list_find_value, list, i);
      if (curtain != -4) Call(Curtain_Reveal, curtain);
    }
    Self(Exploded_Curtains) = true;
  }

  if (Self(image_index).Get() > 4 && !Self(Exploded_Doors).Truthy()) {
    if (Member(Global(Level), Index).Get() == kCastleLevel) {
      // This finds a single instance and takes no floor level, so a wall door on another floor
      // opens too.
      const Value door =
          Call(collision_circle, bx, by, Self(BlastRadius_Doors).Get(), kCastleWallDoor, false, true);
      if (door != -4) Member(door, Opened) = true;
    } else {
      Call(ObjCollision_Circle_List, list, bx, by, Self(BlastRadius_Doors).Get(), asset::oDoor, level);
      bool opened = false;
      for (int32_t i = 0; i < Call(ds_list_size, list).Int(); ++i) {
        const Value door = Call(ds_list_find_value, list, i);
        const Value secret = Member(door, SecretType);
        // Both conditions must hold: a door with status 8 but secret type 2 stays hidden, and so
        // does nothing for the sound below.
        if (Member(door, Status).Get() != kHiddenSecretDoor || (secret != 0 && secret != 1)) continue;
        Call(Door_OpenSecretDoor, door);
        // Inside the loop `Self` is the door, so the light is looked for at the door's position
        // with the door's own mask.
        for (With w(*this, door); w.Next();) {
          const Value wallLight = Call(instance_place, Self(x).Get(), Self(y).Get(), kWallLight);
          if (wallLight != -4) Call(instance_destroy, wallLight);
        }
        opened = true;
      }
      // One sound for the whole blast, however many doors it opened.
      if (opened) Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kSecretSound));
    }
    // Set on either branch, so the castle's wall door is also looked for on one step only.
    Self(Exploded_Doors) = true;
  }
}

BW_OBJECT_EVENT(oBombExplosion, Draw, 0) { Call(draw_self); }

BW_OBJECT_EVENT(oBombExplosion, CleanUp, 0) {
  Call(event_inherited);
  // A ds_list is not freed with the instance that holds its handle, so without this each blast
  // would leak one.
  Call(ds_list_destroy, Self(CollisionList).Get());
}

// It has no collision list and no radii, and the light gets no floor level from it.
BW_OBJECT_EVENT(oExplosion_Large, Create, 0) {
  Call(event_inherited);
  Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), kExplosionLight);
  Call(audio_play_sound, Value::Asset(ASSET_SOUND, kExplosionSound), 1, false);
}

}  // namespace bw::game::bomb_explosion
