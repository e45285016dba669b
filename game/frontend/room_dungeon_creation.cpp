// The dungeon room's creation code: it looks up the room's layers and tilemaps, then creates the
// controllers in the order their Create events rely on (music, hero and camera exist before the
// game controller builds a level).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::room_dungeon_creation {

BW_FUNCTION(instance_create_layer);
BW_FUNCTION(InitLayers);

BW_ROOM_CREATION(Room_Dungeon) {
  Call(InitLayers);
  Call(instance_create_layer, 0, 0, "System", asset::oRender);
  Call(instance_create_layer, 0, 0, "System", asset::oMusic);
  Call(instance_create_layer, 0, 0, "System", asset::oHUD);
  Call(instance_create_layer, 0, 0, "Objs_Upper", asset::oTavin);
  Call(instance_create_layer, 0, 0, "System", asset::oCamera);
  Call(instance_create_layer, 0, 0, "System", asset::oGame);
}

}  // namespace bw::game::room_dungeon_creation
