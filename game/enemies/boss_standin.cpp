// Stand-in until game/enemies builds the bosses: the final boss never takes the hero's items.

#include "game/core/routine.h"

namespace bw::game::boss_standin {

BW_SCRIPT(Sorvane_TakingItems) { Return(false); }

}  // namespace bw::game::boss_standin
