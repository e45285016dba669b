// Stand-in: Dungeon_LoadTemplates, the dungeon template file's loader.
// Replaced by the real routines in this folder; until then each does nothing, so nothing is loaded
// and no table is built.

#include "game/core/routine.h"

namespace bw::game::dungeon_templates_standin {

BW_SCRIPT(Dungeon_LoadTemplates) {}

}  // namespace bw::game::dungeon_templates_standin
