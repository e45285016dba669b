// `oEnemy_Zazak`: a lizard that patrols in straight walks, stops to glance aside and walks on where
// it glanced. When the hero comes into the rectangle ahead of its head it stops, faces him and
// spits a fireball, then pauses before it moves again. Its head is drawn over its body.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::zazak {

using species_frame::kAttacking;
using species_frame::kStanding;
using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(Dir);
BW_VAR(HeadDir);
BW_VAR(HeadSpr);
BW_VAR(SightDist);
BW_VAR(SightOffset);
BW_VAR(Speed);
BW_VAR(CanShoot);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprYOffset);
BW_VAR(InWaterSprW);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(State);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(RandomDir);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_TavinInSight);
BW_FUNCTION(Soldier_UpdateDir);
BW_FUNCTION(Zazak_Shoot);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {
constexpr int kHeadFrame = 6;

bool HeroInSight(RoutineFrame& f, VariableName& facing) {
  return f.Call(Enemy_TavinInSight, f.Self(facing).Get(), f.Self(SightOffset).Get(), f.Self(SightDist).Get())
      .Truthy();
}
}  // namespace

BW_OBJECT_EVENT(oEnemy_Zazak, Create, 0) {
  Call(event_inherited);
  Self(Size) = 3;
  Self(Dir) = Call(RandomDir);
  Self(HeadDir) = Self(Dir).Get();
  Self(SightDist) = 100;
  Self(SightOffset) = 10;
  Self(Speed) = 0.75;
  Self(CanShoot) = true;
  Self(CheckForWater) = true;
  Self(InWaterSprYOffset) = -4;
  Call(Enemy_UpdateState, kWalking, Value());
}

// The end of a stop: the body turns where the head looks, then attacks at once only with the hero
// ahead of it and a shot ready.
BW_OBJECT_EVENT(oEnemy_Zazak, Alarm, 0) {
  Call(Soldier_UpdateDir, Self(HeadDir).Get());
  Call(Enemy_UpdateState, HeroInSight(*this, Dir) && Self(CanShoot).Truthy() ? kAttacking : kWalking, Value());
}

BW_OBJECT_EVENT(oEnemy_Zazak, Alarm, 1) { Call(Enemy_UpdateState, kStanding, Value()); }

BW_OBJECT_EVENT(oEnemy_Zazak, Alarm, 2) {
  Call(Zazak_Shoot);
  Self(CanShoot) = false;
  Self(alarm)[3] = 30;
}

BW_OBJECT_EVENT(oEnemy_Zazak, Alarm, 3) {
  Call(Enemy_UpdateState, kStanding, Value());
  Self(CanShoot) = true;
}

BW_OBJECT_EVENT(oEnemy_Zazak, Step, 0) {
  Call(event_inherited);
  // It answers a hit by turning on the hero and shooting sooner.
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) {
    Call(Soldier_UpdateDir, Call(DirFaceTavin));
    Call(Enemy_UpdateState, kAttacking, Value());
    Self(alarm)[2] = 15;
  }
  if (species_frame::HoldStep(*this)) return;
  if (Self(State) == kWalking) {
    if (HeroInSight(*this, HeadDir)) Call(Enemy_UpdateState, kAttacking, Value());
    else if (Self(WallCollide_X).Truthy() || Self(WallCollide_Y).Truthy()) Call(Enemy_UpdateState, kStanding, Value());
  }
  const Value dir = Self(Dir);
  if (dir == 3 || dir == 4) Self(InWaterSprW) = 18;
  else if (dir == 1 || dir == 2) Self(InWaterSprW) = 22;
}

BW_OBJECT_EVENT(oEnemy_Zazak, Draw, 0) {
  Call(Enemy_DrawShadow, Value(), Value());
  Call(Enemy_PixelRender, Value(), Value(), Value(), Value(), Value());
  Call(draw_self);
  Call(draw_sprite, Self(HeadSpr).Get(), kHeadFrame, Self(x).Get(), Self(y) - 7);
  Call(shader_reset);
  Call(Obj_DrawInWater, Value());
}

}  // namespace bw::game::zazak
