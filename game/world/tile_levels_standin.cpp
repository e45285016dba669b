// Stand-in for the world's tile and floor-level helpers (game/world builds them): no tile id, no
// floor level and no level name.

#include "game/core/routine.h"

namespace bw::game::tile_levels_standin {

BW_SCRIPT(GetTileID) {}
BW_SCRIPT(GetFloorLevelID) {}
BW_SCRIPT(GetFloorLevelString) {}

}  // namespace bw::game::tile_levels_standin
