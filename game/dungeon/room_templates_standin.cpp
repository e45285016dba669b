// Stand-in: RoomTemplates_Load, the room template file's loader.
// Replaced by the real routines in this folder; until then each does nothing, so nothing is loaded
// and no table is built.

#include "game/core/routine.h"

namespace bw::game::room_templates_standin {

BW_SCRIPT(RoomTemplates_Load) {}

}  // namespace bw::game::room_templates_standin
