// `oPoof`: a short puff of smoke. Its picture, animation and removal at the animation's end come
// from the effect parent; its own part is the sound, once, in the step it is made.

#include "game/core/routine.h"

namespace bw::game::poof {

BW_FUNCTION(event_inherited);
BW_FUNCTION(PoofSound);

BW_OBJECT_EVENT(oPoof, Create, 0) {
  Call(event_inherited);
  Call(PoofSound);
}

}  // namespace bw::game::poof
