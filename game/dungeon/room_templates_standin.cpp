// Stand-in until game/dungeon builds the room template loader: RoomTemplates_Load reads no template
// file and builds no table.

#include "game/core/routine.h"

namespace bw::game::room_templates_standin {

BW_SCRIPT(RoomTemplates_Load) {}

}  // namespace bw::game::room_templates_standin
