// The foot soldier only stands: its touch does not hurt the hero and hits do not knock it back;
// should anything else knock it back, it stands again once that ends.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::soldier_foot {

using namespace species_frame;

BW_VAR(CanHurtTavin);
BW_VAR(KnockBackEnabled);
BW_VAR(KnockBackDone);
BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);

BW_OBJECT_EVENT(oEnemy_FootSoldier, Create, 0) {
  Call(event_inherited);
  Self(CanHurtTavin) = false;
  Self(KnockBackEnabled) = false;
  Call(Enemy_UpdateState, kStanding);
}

BW_OBJECT_EVENT(oEnemy_FootSoldier, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy()) Call(Enemy_UpdateState, kStanding);
  HoldStep(*this);
}

}  // namespace bw::game::soldier_foot
