// Stand-in until game/dungeon builds the dungeon template loader: Dungeon_LoadTemplates reads no
// template file and builds no table.

#include "game/core/routine.h"

namespace bw::game::dungeon_templates_standin {

BW_SCRIPT(Dungeon_LoadTemplates) {}

}  // namespace bw::game::dungeon_templates_standin
