// Stand-in for the bow (game/items builds it): the bow does not change.

#include "game/core/routine.h"

namespace bw::game::item_hero_standin {

BW_SCRIPT(Bow_Set) {}

}  // namespace bw::game::item_hero_standin
