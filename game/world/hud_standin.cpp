// Stand-in for the HUD's scripts (game/frontend builds them): the HUD keeps no place for the hero
// on the dungeon screen.

#include "game/core/routine.h"

namespace bw::game::hud_standin {

BW_SCRIPT(HUD_DungeonTavinY) {}

}  // namespace bw::game::hud_standin
