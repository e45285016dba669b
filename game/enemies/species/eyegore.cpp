// `oEnemy_Eyegore`, the eye statue: it stands with its eye shut until the hero comes close, opens
// it and walks at him, turning towards him now and then and away from walls, and after a while
// shuts its eye again. Just after shutting it, it cannot be woken.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_eyegore {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(WalkSpeed);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprYOffset);
BW_VAR(InWaterSprW);
BW_VAR(Dir);
BW_VAR(DirTime);
BW_VAR(IdleDelay);
BW_VAR(SaveVariables);
BW_VAR(State);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Cape);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_WallCollisionNewDir);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Eyegore_UpdateDir);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr double kWakeDistance = 30, kEyeOpen = 2.9, kEyeShut = 1;
constexpr int kWalkTime = 200;

bool HeroHidden(RoutineFrame& f) { return f.Member(Value(asset::oTavin), Cape).Truthy(); }
}  // namespace

BW_OBJECT_EVENT(oEnemy_Eyegore, Create, 0) {
  Call(event_inherited);
  Self(Size) = 3;
  Self(WalkSpeed) = 1;
  Self(CheckForWater) = true;
  Self(InWaterSprYOffset) = -4;
  Self(Dir) = 2;
  Self(DirTime) = 30;
  Self(IdleDelay) = false;
  Call(Enemy_UpdateState, kDormant);
  Self(image_speed) = 0;
  Self(SaveVariables) = Array({"Type"});
}

// The turn towards the hero; a hero under the cape stops the turning.
BW_OBJECT_EVENT(oEnemy_Eyegore, Alarm, 0) {
  if (!HeroHidden(*this)) Call(Eyegore_UpdateDir, Call(DirFaceTavin));
}

BW_OBJECT_EVENT(oEnemy_Eyegore, Alarm, 1) { Call(Enemy_UpdateState, kHiding); }

BW_OBJECT_EVENT(oEnemy_Eyegore, Alarm, 2) { Self(IdleDelay) = false; }

BW_OBJECT_EVENT(oEnemy_Eyegore, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) {
    Call(Enemy_UpdateState, kWalking);
    Call(Eyegore_UpdateDir, Call(DirFaceTavin));
  }
  if (HoldStep(*this)) return;
  const Value state = Self(State);
  if (state == kDormant) {
    if (!Self(IdleDelay).Truthy() && Call(distance_to_object, Value(asset::oTavin)) <= kWakeDistance &&
        !HeroHidden(*this))
      Call(Enemy_UpdateState, kWaking);
  } else if (state == kWaking) {
    if (Self(image_index) >= kEyeOpen) {
      Call(Enemy_UpdateState, kWalking);
      Self(alarm)[1] = kWalkTime;
    }
  } else if (state == kWalking) {
    if (Self(WallCollide_X).Truthy()) Call(Eyegore_UpdateDir, Call(Enemy_WallCollisionNewDir, 1));
    if (Self(WallCollide_Y).Truthy()) Call(Eyegore_UpdateDir, Call(Enemy_WallCollisionNewDir, 2));
  } else if (state == kHiding) {
    if (Self(image_index) <= kEyeShut) Call(Enemy_UpdateState, kDormant);
  }
  const Value dir = Self(Dir);
  if (dir == 3 || dir == 4) Self(InWaterSprW) = 18;
  else if (dir == 1 || dir == 2) Self(InWaterSprW) = 22;
}

BW_OBJECT_EVENT(oEnemy_Eyegore, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(Enemy_PixelRender);
  Call(draw_self);
  Call(shader_reset);
  Call(Obj_DrawInWater);
}

}  // namespace bw::game::species_eyegore
