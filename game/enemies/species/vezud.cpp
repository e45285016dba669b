// `oEnemy_Vezud`: flies 16 pixels above the floor, over walls but inside its room, in flights of 48
// steps that lean towards the hero, and between them hovers 24 steps while it drops one bomb at
// him. Its look always turns to the hero; its alarms drive it.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::vezud {

using species_frame::kAttacking;
using species_frame::kWalking;

BW_VAR(IgnoreWalls);
BW_VAR(ContainInRoom);
BW_VAR(Speed);
BW_VAR(z);
BW_VAR(y_base);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(LayerID_ObjsHighest);
BW_BUILTIN_VAR(layer);

BW_FUNCTION(event_inherited);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);

BW_OBJECT_EVENT(oEnemy_Vezud, Create, 0) {
  Call(event_inherited);
  Self(IgnoreWalls) = true;
  Self(ContainInRoom) = true;
  Self(Speed) = 0.75;
  Self(z) = 16;
  Call(ObjSetY, Self(y_base).Get());
  Self(layer) = Global(LayerID_ObjsHighest).Get();
  Call(Enemy_UpdateState, kWalking, Value());
}

BW_OBJECT_EVENT(oEnemy_Vezud, Alarm, 0) { Call(Enemy_UpdateState, kAttacking, Value()); }
BW_OBJECT_EVENT(oEnemy_Vezud, Alarm, 1) { Call(Enemy_UpdateState, kWalking, Value()); }

BW_OBJECT_EVENT(oEnemy_Vezud, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking, Value());
  species_frame::HoldStep(*this);
}

BW_OBJECT_EVENT(oEnemy_Vezud, Draw, 0) {
  Call(Enemy_DrawShadow, Value(), Value());
  Call(event_inherited);
}

}  // namespace bw::game::vezud
