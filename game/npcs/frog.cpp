// `oFrog`: a child object that adds a two-frame idle to what its parent does, frame 1 for 30
// steps out of every 120.

#include "game/core/routine.h"

namespace bw::game::frog {

BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);

namespace {
constexpr int kRestSteps = 90, kIdleSteps = 30;
}  // namespace

BW_OBJECT_EVENT(oFrog, Create, 0) {
  Call(event_inherited);
  Self(alarm)[2] = kRestSteps;
}

BW_OBJECT_EVENT(oFrog, Alarm, 2) {
  Self(image_index) = 1;
  Self(alarm)[3] = kIdleSteps;
}

BW_OBJECT_EVENT(oFrog, Alarm, 3) {
  Self(image_index) = 0;
  Self(alarm)[2] = kRestSteps;
}

}  // namespace bw::game::frog
