// `oEnemy_Skeleton`: walks, stops to look aside, leaps back out of the way when the hero swings
// his sword close to it, and (one kind in two) throws bones at him. Its head is drawn apart from
// the body, so that it can look another way than the body faces.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::skeleton {

using species_frame::kAttacking;
using species_frame::kJumping;
using species_frame::kStanding;
using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(WalkSpeed);
BW_VAR(JumpSpeed);
BW_VAR(KnockBackV);
BW_VAR(Gravity);
BW_VAR(KnockBackTimeLen);
BW_VAR(KnockBackIgnoreZRule);
BW_VAR(Type);
BW_VAR(Dir);
BW_VAR(NextDir);
BW_VAR(HeadDir);
BW_VAR(Shoot);
BW_VAR(WalkingLayer);
BW_VAR(SaveVariables);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(JumpLanded);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(State);
BW_VAR(Action);
BW_VAR(FloorLevel);
BW_VAR(Cape);
BW_VAR(ColorIndex);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(FlipCoin_Bin);
BW_FUNCTION(RandomDir);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_WallCollisionNewDir);
BW_FUNCTION(Skeleton_UpdateDir);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {
constexpr int oBone = 21, oSwordSwing = 292;
constexpr int sprWalkLeft = 274, sprWalkRight = 275, sprHead = 277, sprPalette = 555;
constexpr int kSwordPressed = 4;  // the element of the hero's actions set in the step of a sword press
constexpr double kDodgeReach = 9;

Value Sprite(int index) { return Value::Asset(ASSET_SPRITE, index); }

// The sword swung close by on its floor, by a hero it can see.
bool SwordSwungAtIt(RoutineFrame& f) {
  const Value hero = asset::oTavin;
  return f.Member(hero, Action)[kSwordPressed].Truthy() && f.Self(FloorLevel) == f.Member(hero, FloorLevel) &&
         !f.Member(hero, Cape).Truthy() && f.Call(distance_to_object, oSwordSwing) <= kDodgeReach;
}

void ThrowBone(RoutineFrame& f) {
  f.Call(ObjSetImageSpeed, 0);
  const Value pose = f.Self(image_index);
  if (pose == 0) f.Self(image_index) = 1;
  else if (pose == 1) f.Self(image_index) = 0;
  else if (pose == 2) f.Self(sprite_index) = Sprite(sprWalkLeft);
  else if (pose == 3) f.Self(sprite_index) = Sprite(sprWalkRight);
  Value init = RoutineFrame::NewStruct();
  RoutineFrame::Member(init, FloorLevel) = f.Self(FloorLevel).Get();
  RoutineFrame::Member(init, ColorIndex) = f.Self(Type).Get();
  // On the layer of the floor under it now; the bone's own floor is the skeleton's.
  f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y) - 4,
         Value("ObjsHigher_") + f.Call(GetFloorLevelString, f.Self(x).Get(), f.Self(y).Get()), oBone, init);
  f.Self(alarm)[1] = 30;
  f.Self(Shoot) = false;
}
}  // namespace

BW_OBJECT_EVENT(oEnemy_Skeleton, Create, 0) {
  Call(event_inherited);
  Self(Size) = 2;
  Self(WalkSpeed) = 1;
  Self(JumpSpeed) = 2.5;
  Self(KnockBackV) = Self(JumpSpeed) + 0.25;
  Self(Gravity) = -0.175;
  Self(KnockBackTimeLen) = 24;
  Self(KnockBackIgnoreZRule) = true;
  Self(Type) = Call(FlipCoin_Bin);
  Self(Dir) = Call(RandomDir);
  Self(NextDir) = Self(Dir).Get();
  Self(HeadDir) = Self(Dir).Get();
  Self(Shoot) = false;
  Self(WalkingLayer) = Self(layer).Get();
  Self(SaveVariables) = Array({"Type"});
  Call(Enemy_UpdateState, Call(choose, kStanding, kWalking));
}

BW_OBJECT_EVENT(oEnemy_Skeleton, Alarm, 0) { Call(Enemy_UpdateState, kStanding); }
BW_OBJECT_EVENT(oEnemy_Skeleton, Alarm, 1) { Call(Enemy_UpdateState, kWalking); }
BW_OBJECT_EVENT(oEnemy_Skeleton, Alarm, 2) { Self(Shoot) = true; }

BW_OBJECT_EVENT(oEnemy_Skeleton, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) {
    if (Self(Type) == 0) {
      Self(NextDir) = Call(DirFaceTavin);
      Call(Enemy_UpdateState, kWalking);
    } else {
      Call(Enemy_UpdateState, kAttacking);
    }
  }
  if (species_frame::HoldStep(*this)) return;
  if (Self(State) != kJumping && SwordSwungAtIt(*this)) Call(Enemy_UpdateState, kJumping);
  const Value state = Self(State);
  if (state == kWalking) {
    if (Self(WallCollide_X).Truthy()) Call(Skeleton_UpdateDir, Call(Enemy_WallCollisionNewDir, 1));
    if (Self(WallCollide_Y).Truthy()) Call(Skeleton_UpdateDir, Call(Enemy_WallCollisionNewDir, 2));
  } else if (state == kJumping) {
    if (Self(JumpLanded).Truthy()) {
      const bool throws = Self(Type) != 0 && !Member(asset::oTavin, Cape).Truthy();
      Call(Enemy_UpdateState, throws ? kAttacking : kStanding);
      Self(layer) = Self(WalkingLayer).Get();
    }
  } else if (state == kAttacking) {
    if (Self(Shoot).Truthy()) ThrowBone(*this);
  }
}

BW_OBJECT_EVENT(oEnemy_Skeleton, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(Enemy_PixelRender, true, Sprite(sprPalette), Self(Type).Get(), Value(), Value());
  Call(draw_self);
  Call(draw_sprite, Sprite(sprHead), Self(HeadDir) - 1, Self(x).Get(), Self(y) - 10);
  Call(shader_reset);
}

}  // namespace bw::game::skeleton
