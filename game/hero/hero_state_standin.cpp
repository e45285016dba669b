// Stand-in for the hero's state machine and movement aids (game/hero builds them): nothing
// changes, there is no in-water sprite, the hero is not placed at a level's start, and his attack
// and defence do not follow his equipment.

#include "game/core/routine.h"

namespace bw::game::hero_state_standin {

BW_SCRIPT(UpdateState) {}
BW_SCRIPT(StopStar) {}
BW_SCRIPT(Tavin_GetInWaterSprite) {}
BW_SCRIPT(Tavin_SetStartingPos) {}
BW_SCRIPT(Tavin_UpdateAttackDefence) {}

}  // namespace bw::game::hero_state_standin
