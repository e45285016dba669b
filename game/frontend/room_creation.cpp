// The creation code of the two rooms that have any: the first room puts the start-up object in,
// and the dungeon room looks up its layers and then creates the controllers, in the order their
// Create events rely on (music, hero and camera exist before the game controller builds a level).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::room_creation {

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(InitLayers);

BW_ROOM_CREATION(Room_Init) { Call(instance_create_layer, 0, 0, "Instances", asset::oInit); }

BW_ROOM_CREATION(Room_Dungeon) {
  Call(InitLayers);
  Call(instance_create_layer, 0, 0, "System", asset::oRender);
  Call(instance_create_layer, 0, 0, "System", asset::oMusic);
  Call(instance_create_layer, 0, 0, "System", asset::oHUD);
  Call(instance_create_layer, 0, 0, "Objs_Upper", asset::oTavin);
  Call(instance_create_layer, 0, 0, "System", asset::oCamera);
  Call(instance_create_layer, 0, 0, "System", asset::oGame);
}

}  // namespace bw::game::room_creation
