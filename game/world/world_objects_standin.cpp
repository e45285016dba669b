// Stand-in for the world object scripts the level build calls (game/world builds them): there are
// no prisoners to refill and no sign is made.

#include "game/core/routine.h"

namespace bw::game::world_objects_standin {

BW_SCRIPT(ResetUnusedPrisonerList) {}
BW_SCRIPT(SignCreate) {}

}  // namespace bw::game::world_objects_standin
