// What every enemy species object shares in its Step: the state numbers of the shared state
// machine, and the hold rule. While the game is paused, or while the framework holds the instance
// (knocked or pushed back, stunned, frozen, burning, turned to stone), a species stands still: its
// animation stops, its running alarms are held where they are, and it does nothing of its own.

#pragma once

#include "game/core/routine_frame.h"

namespace bw::game::species_frame {

// The values of an enemy's `State`.
enum EnemyState : int {
  kDormant = 0,
  kWaking = 1,
  kStanding = 2,
  kWalking = 3,
  kRunning = 4,
  kJumping = 5,
  kAttacking = 7,
  kHiding = 8,
  kAlerted = 9,
  kKnockBack = 10,
  kPushBack = 11,
  kStunned = 13,
  kShocking = 14,
  kFrozen = 15,
  kBurning = 16,
  kStoned = 17,
  kDying = 18,
};

// True when the step is held (the pause, or a held state): `ObjPause` has run and the caller ends
// its own work for the step. Otherwise `image_speed` is back at `LastImageSpeed` and it is false.
bool HoldStep(RoutineFrame& f);

// The same for a species that has no held states: only the pause holds it.
bool HoldStepWhilePaused(RoutineFrame& f);

}  // namespace bw::game::species_frame
