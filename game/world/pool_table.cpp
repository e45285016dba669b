// `oPoolTable`: room furniture drawn lit and dimmed like the other objects of the floor it stands
// on, which is fixed when it is made.

#include "game/core/routine.h"

namespace bw::game::pool_table {

BW_VAR(FloorLevel);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(PixelRender_Normal);

BW_OBJECT_EVENT(oPoolTable, Create, 0) { Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get()); }

BW_OBJECT_EVENT(oPoolTable, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::pool_table
