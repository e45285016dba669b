// Stand-in for the hero's state machine and movement aids (game/hero builds them): nothing
// changes, there is no in-water sprite, and the hero is not placed at a level's start.

#include "game/core/routine.h"

namespace bw::game::hero_state_standin {

BW_SCRIPT(UpdateState) {}
BW_SCRIPT(StopStar) {}
BW_SCRIPT(Tavin_GetInWaterSprite) {}
BW_SCRIPT(Tavin_SetStartingPos) {}

}  // namespace bw::game::hero_state_standin
