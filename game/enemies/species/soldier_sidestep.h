// The wall sidestep the mace and slasher soldiers share while they go for the hero: a wall ahead
// turns the run into a slide along it, towards the hero's side, pressing on against the wall; a
// corner reverses the slide; where the wall ends the soldier aims at the hero again.

#pragma once

#include "game/core/routine_frame.h"

namespace bw::game::soldier_sidestep {

// One step of it at `speed`; each new aim at the hero runs Soldier_Advanced_UpdateRunningDir with
// `updateWeapon` (undefined: the weapon's sprite turns too).
void WallSidestep(RoutineFrame& f, const Value& speed, const Value& updateWeapon);

}  // namespace bw::game::soldier_sidestep
