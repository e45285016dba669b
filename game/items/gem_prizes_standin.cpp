// Stand-in: InitGemPrizes, the gem-pond prize table.
// Replaced by the real routines in this folder; until then each does nothing, so nothing is loaded
// and no table is built.

#include "game/core/routine.h"

namespace bw::game::gem_prizes_standin {

BW_SCRIPT(InitGemPrizes) {}

}  // namespace bw::game::gem_prizes_standin
