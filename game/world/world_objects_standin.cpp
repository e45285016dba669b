// Stand-in for the world object script the level build calls (game/world builds it): there are
// no prisoners to refill.

#include "game/core/routine.h"

namespace bw::game::world_objects_standin {

BW_SCRIPT(ResetUnusedPrisonerList) {}

}  // namespace bw::game::world_objects_standin
