// `oBoss_Rovozaz_DirtSplash`, the churned sand where a sand worm came out or dived in. It lies
// there until the worm's own parts take it away.

#include "game/core/routine.h"

namespace bw::game::rovozaz_dirt_splash {

BW_VAR(FloorLevel);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(PixelRender_Normal);

BW_OBJECT_EVENT(oBoss_Rovozaz_DirtSplash, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
}

BW_OBJECT_EVENT(oBoss_Rovozaz_DirtSplash, Step, 0) { Self(image_speed) = Global(Paused).Truthy() ? 0 : 1; }

BW_OBJECT_EVENT(oBoss_Rovozaz_DirtSplash, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::rovozaz_dirt_splash
