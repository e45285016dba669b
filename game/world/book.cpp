// `oBook`: a prop that takes the floor of the spot it stands on and draws under the room's light.

#include "game/core/routine.h"

namespace bw::game::book {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(FloorLevel);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(PixelRender_Normal);

BW_OBJECT_EVENT(oBook, Create, 0) { Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get()); }

BW_OBJECT_EVENT(oBook, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::book
