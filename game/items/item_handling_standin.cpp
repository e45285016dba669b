// Stand-in until game/items builds the bow's arrow: no arrow is shot.

#include "game/core/routine.h"

namespace bw::game::item_handling_standin {

BW_SCRIPT(Arrow_Create) {}

}  // namespace bw::game::item_handling_standin
