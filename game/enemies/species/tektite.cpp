// `oEnemy_Tektite`: stands a random while, then makes one diagonal leap in a random direction,
// drawn over the room while airborne, and stands again on its own layer where it lands.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::tektite {

using species_frame::kJumping;
using species_frame::kStanding;

BW_VAR(Size);
BW_VAR(Gravity);
BW_VAR(JumpZ);
BW_VAR(Speed);
BW_VAR(WallCollide_Bounce);
BW_VAR(Hops);
BW_VAR(WalkingLayer);
BW_VAR(CheckForWater);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(JumpLanded);
BW_VAR(State);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(choose);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Obj_DrawInWater);

BW_OBJECT_EVENT(oEnemy_Tektite, Create, 0) {
  Call(event_inherited);
  Self(Size) = 3;
  Self(Gravity) = -0.075;
  Self(JumpZ) = 2;
  Self(Speed) = 1.2;
  Self(WallCollide_Bounce) = true;
  Self(Hops) = 0;
  // Saved before the state call below, which may start a leap at once and move it to the highest
  // layer; read any later, this could record that layer as the one to land on.
  Self(WalkingLayer) = Self(layer).Get();
  Self(CheckForWater) = true;
  Call(Enemy_UpdateState, Call(choose, kStanding, kJumping), Value());
}

BW_OBJECT_EVENT(oEnemy_Tektite, Alarm, 0) { Call(Enemy_UpdateState, kJumping, Value()); }

BW_OBJECT_EVENT(oEnemy_Tektite, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) {
    Call(Enemy_UpdateState, kStanding, Value());
    // Must follow the state call, which arms this alarm with a random 30 to 90 steps; the fixed 30
    // replaces that.
    Self(alarm)[0] = 30;
  }
  if (species_frame::HoldStep(*this)) return;
  if (Self(State) == kJumping && Self(JumpLanded).Truthy()) {
    // A jump sets the count to 1, so its first landing brings it to 0 and ends the leap; a count
    // of 2 would stay in the jumping state for another landing.
    Self(Hops) = Self(Hops) - 1;
    if (Self(Hops) <= 0) Call(Enemy_UpdateState, kStanding, Value());
    Self(layer) = Self(WalkingLayer).Get();
  }
}

BW_OBJECT_EVENT(oEnemy_Tektite, Draw, 0) {
  // Drawn first so that the body covers the shadow; the water goes over both.
  Call(Enemy_DrawShadow, Value(), Value());
  Call(event_inherited);
  Call(Obj_DrawInWater, Value());
}

}  // namespace bw::game::tektite
