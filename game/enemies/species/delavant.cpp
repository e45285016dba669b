// `oEnemy_Delavant`, the burrower: hidden under the floor, it breaks a dirt mound open when the
// hero comes near, rises out of it, fires a volley of four red balls while pulling in a hero who
// stands right next to it, then sinks back; the mound closes behind it and goes.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_delavant {

using namespace species_frame;

BW_VAR(FloorLevelStr);
BW_VAR(FloorLevel);
BW_VAR(Size);
BW_VAR(Index);
BW_VAR(AllowSpawn);
BW_VAR(KnockBackEnabled);
BW_VAR(DirtInst);
BW_VAR(ShootDelay);
BW_VAR(ShootCounter);
BW_VAR(Visible);
BW_VAR(SaveVariables);
BW_VAR(State);
BW_VAR(StopWatch);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(InWaterImgIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_ShootRedBall);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(choose);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oDelavantDirt = 60;
constexpr int sprPalette = 156, sprSandOverlay = 411;
constexpr double kRiseDistance = 48, kPullDistance = 16, kPullSpeed = 0.2, kAimRise = 6;
constexpr int kMoundTime = 80, kVolleyAlarmShots = 3;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Delavant, Create, 0) {
  Call(event_inherited);
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(Size) = 3;
  Self(Index) = Call(choose, 0, 1);
  Self(AllowSpawn) = false;
  Self(KnockBackEnabled) = false;
  Self(DirtInst) = -4;
  Self(ShootDelay) = 60;
  Self(ShootCounter) = 0;
  Self(Visible) = false;
  Self(SaveVariables) = Array({"Index"});
  Call(Enemy_UpdateState, kDormant);
}

// The mound has been open long enough: it rises.
BW_OBJECT_EVENT(oEnemy_Delavant, Alarm, 0) { Call(Enemy_UpdateState, kWaking); }

BW_OBJECT_EVENT(oEnemy_Delavant, Alarm, 1) { Self(AllowSpawn) = true; }

// The volley: a stopped clock ends it without a shot.
BW_OBJECT_EVENT(oEnemy_Delavant, Alarm, 2) {
  if (Self(StopWatch).Truthy()) return;
  Call(Enemy_ShootRedBall, Self(x).Get(), Self(y).Get());
  Self(ShootCounter) += 1;
  if (Self(ShootCounter) >= kVolleyAlarmShots) Call(Enemy_UpdateState, kHiding);
  else Self(alarm)[2] = Self(ShootDelay).Get();
}

// While it attacks, a hero right next to it is drawn in, paused or not.
BW_OBJECT_EVENT(oEnemy_Delavant, Step, 1) {
  if (Self(State) != kAttacking) return;
  const Value hero = Value(asset::oTavin);
  if (Call(distance_to_object, hero) > kPullDistance) return;
  const Value d = Call(point_direction, Member(hero, x).Get(), Member(hero, y) - kAimRise, Self(x).Get(), Self(y).Get());
  const Value nx = Member(hero, x) + Call(lengthdir_x, kPullSpeed, d);
  const Value ny = Member(hero, y) + Call(lengthdir_y, kPullSpeed, d);
  for (With w(*this, hero); w.Next();) {
    Self(x) = nx;
    Self(y) = ny;
  }
}

BW_OBJECT_EVENT(oEnemy_Delavant, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kAttacking);
  // The mound shows the body's state, held states too.
  const Value dirt = Self(DirtInst);
  if (Call(instance_exists, dirt).Truthy()) Member(dirt, State) = Self(State).Get();
  if (HoldStep(*this)) return;
  const Value state = Self(State);
  if (state == kDormant) {
    if (Self(AllowSpawn).Truthy() && Call(distance_to_object, Value(asset::oTavin)) <= kRiseDistance) {
      Self(DirtInst) = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), oDelavantDirt);
      Member(Self(DirtInst).Get(), depth) = Self(depth) + 5;
      Self(alarm)[0] = kMoundTime;
      Self(AllowSpawn) = false;
    }
  } else if (state == kWaking) {
    if (Self(image_index) >= Self(image_number) - 0.1) Call(Enemy_UpdateState, kAttacking);
  } else if (state == kHiding) {
    if (Self(image_index) <= 0.1) {
      Self(image_index) = 0;
      Self(Visible) = false;
    }
    // A Delavant struck into its volley straight from under the floor has no mound to wait for.
    const Value mound = Self(DirtInst);
    if (!Call(instance_exists, mound).Truthy() || Member(mound, image_index) <= 0.1) {
      Call(instance_destroy, Self(DirtInst).Get());
      Call(Enemy_UpdateState, kDormant);
    }
  }
}

BW_OBJECT_EVENT(oEnemy_Delavant, Draw, 0) {
  if (Self(State) == kDormant || !Self(Visible).Truthy()) return;
  Call(Enemy_PixelRender, true, Value::Asset(ASSET_SPRITE, sprPalette), Self(Index).Get());
  Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), Self(y).Get());
  Call(shader_reset);
  Call(Enemy_PixelRender);
  const Value state = Self(State);
  if (state == kWaking || state == kHiding)
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, sprSandOverlay), Global(InWaterImgIndex).Get(), Self(x).Get(),
         Self(y) + 4);
  Call(shader_reset);
}

BW_OBJECT_EVENT(oEnemy_Delavant, CleanUp, 0) { Call(instance_destroy, Self(DirtInst).Get()); }

}  // namespace bw::game::species_delavant
