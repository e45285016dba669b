// Stand-in until game/items builds the gem-pond prizes: InitGemPrizes builds no prize table.

#include "game/core/routine.h"

namespace bw::game::gem_prizes_standin {

BW_SCRIPT(InitGemPrizes) {}

}  // namespace bw::game::gem_prizes_standin
