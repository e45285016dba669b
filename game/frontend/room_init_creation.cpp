// The first room's creation code: it puts the start-up object into the room, whose events start
// the game.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::room_init_creation {

BW_FUNCTION(instance_create_layer);

BW_ROOM_CREATION(Room_Init) { Call(instance_create_layer, 0, 0, "Instances", asset::oInit); }

}  // namespace bw::game::room_init_creation
