// `oEnemy_Medusa`: a statue set into a wall block that fires a red ball at the hero every 120
// steps. It never moves and has no state machine of its own; only the pause holds it. While it
// stands its block is taken by an invisible wall that lets projectiles and items through, removed
// for good by the first hit or by its destruction.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_medusa {

using species_frame::kFrozen;
using species_frame::kStoned;

BW_VAR(ShootX);
BW_VAR(ShootY);
BW_VAR(ShootDelay);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(WallInit);
BW_VAR(WallInst);
BW_VAR(Hit_Started);
BW_VAR(StopWatch);
BW_VAR(State);
BW_VAR(Cape);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(IsEnemy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(Enemy_ShootRedBall);
BW_FUNCTION(Enemy_PixelRender);

BW_OBJECT_EVENT(oEnemy_Medusa, Create, 0) {
  Call(event_inherited);
  Self(visible) = true;
  Self(ShootX) = Self(x).Get();
  Self(ShootY) = Self(y) + 2;
  Self(ShootDelay) = 120;
  Self(alarm)[0] = Self(ShootDelay).Get();
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(WallInit) = true;
  Self(WallInst) = -4;
}

BW_OBJECT_EVENT(oEnemy_Medusa, Step, 0) {
  Call(event_inherited);
  if (Self(Hit_Started).Truthy()) {
    Call(instance_destroy, Self(WallInst).Get());
    return;
  }
  if (species_frame::HoldStepWhilePaused(*this)) return;
  if (!Self(WallInit).Truthy()) return;
  // Its block, taken by a wall that stands for the enemy.
  Self(WallInst) = Call(WallObj_Create, Value("Objs_") + Self(FloorLevelStr), Self(x) - 8, Self(y) - 8, 2, 2, Value(),
                        Value(), Value());
  const Value wall = Self(WallInst);
  Member(wall, BlockProjectiles) = false;
  Member(wall, BlockItems) = false;
  Member(wall, IsEnemy) = true;
  Self(WallInit) = false;
}

// A shot, unless the hero is caped; a frozen or stoned Medusa neither shoots nor re-arms.
BW_OBJECT_EVENT(oEnemy_Medusa, Alarm, 0) {
  if (Self(StopWatch).Truthy() || Self(State) == kStoned || Self(State) == kFrozen) return;
  if (!Member(asset::oTavin, Cape).Truthy()) Call(Enemy_ShootRedBall, Self(ShootX).Get(), Self(ShootY).Get());
  Self(alarm)[0] = Self(ShootDelay).Get();
}

BW_OBJECT_EVENT(oEnemy_Medusa, Destroy, 0) {
  Call(event_inherited);
  if (Call(instance_exists, Self(WallInst).Get()).Truthy()) Call(instance_destroy, Self(WallInst).Get());
}

BW_OBJECT_EVENT(oEnemy_Medusa, Draw, 0) {
  Call(Enemy_PixelRender, Value(), Value(), Value(), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::species_medusa
