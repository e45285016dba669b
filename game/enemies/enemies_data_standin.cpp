// Stand-in until game/enemies builds the enemy data: Enemies_InitData builds no enemy table.

#include "game/core/routine.h"

namespace bw::game::enemies_data_standin {

BW_SCRIPT(Enemies_InitData) {}

}  // namespace bw::game::enemies_data_standin
