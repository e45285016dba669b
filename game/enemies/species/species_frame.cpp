#include "game/enemies/species/species_frame.h"

#include "game/core/routine.h"

namespace bw::game::species_frame {

BW_VAR(Paused);
BW_VAR(State);
BW_VAR(LastImageSpeed);
BW_BUILTIN_VAR(image_speed);
BW_FUNCTION(ObjPause);

namespace {

bool IsHeldState(int state) {
  switch (state) {
    case kKnockBack:
    case kPushBack:
    case kStunned:
    case kFrozen:
    case kBurning:
    case kStoned:
      return true;
    default:
      return false;
  }
}

bool HoldOrResume(RoutineFrame& f, bool held) {
  if (held) {
    f.Call(ObjPause);
    return true;
  }
  f.Self(image_speed) = f.Self(LastImageSpeed);
  return false;
}

}  // namespace

bool HoldStep(RoutineFrame& f) {
  return HoldOrResume(f, f.Global(Paused).Truthy() || IsHeldState(int(f.Self(State).Real())));
}

bool HoldStepWhilePaused(RoutineFrame& f) { return HoldOrResume(f, f.Global(Paused).Truthy()); }

}  // namespace bw::game::species_frame
