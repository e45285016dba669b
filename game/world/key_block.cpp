// `oKeyBlock`: a wall the hero opens with a key (his door check takes the key and starts the
// count); six steps later it goes, and leaves the level map's list with it.

#include "game/core/routine.h"

namespace bw::game::key_block {

BW_BUILTIN_VAR(id);
BW_VAR(RoomIndex);
BW_VAR(Unlocked);
BW_VAR(LargeMapItems);

BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(PixelRender_Normal);

BW_OBJECT_EVENT(oKeyBlock, Create, 0) {
  Call(event_inherited);
  Self(RoomIndex) = 0;
  Self(Unlocked) = false;
}

BW_OBJECT_EVENT(oKeyBlock, Alarm, 0) { Call(instance_destroy, Self(id).Get()); }

BW_OBJECT_EVENT(oKeyBlock, Destroy, 0) {
  const Value list = Global(LargeMapItems);
  const Value at = Call(ds_list_find_index, list, Self(id).Get());
  if (at != Value(-1)) Call(ds_list_delete, list, at);
}

BW_OBJECT_EVENT(oKeyBlock, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::key_block
