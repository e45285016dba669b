#include "game/enemies/species/species_frame.h"

#include <bit>
#include <cstdint>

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

// The same float in both, sign of a zero and a not-a-number's bits included.
bool SameFloat(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

bool HoldOrResume(RoutineFrame& f, bool held) {
  if (held) {
    f.Call(ObjPause);
    return true;
  }
  // image_speed = LastImageSpeed. The built-in's setter only stores the number as a float, so a
  // real whose float is already there is left alone: nothing could tell the write happened. A
  // rollback game's rules may refuse (and report) any write into an instance, so while one runs
  // the write is always made.
  const Value last = f.Self(LastImageSpeed);
  if (last.Kind() == KIND_REAL && !RollbackGameRunning &&
      SameFloat(float(last.Real()), float(f.Self(image_speed).Real())))
    return false;
  f.Self(image_speed) = last;
  return false;
}

}  // namespace

bool HoldStep(RoutineFrame& f) {
  return HoldOrResume(f, f.Global(Paused).Truthy() || IsHeldState(int(f.Self(State).Real())));
}

bool HoldStepWhilePaused(RoutineFrame& f) { return HoldOrResume(f, f.Global(Paused).Truthy()); }

}  // namespace bw::game::species_frame
