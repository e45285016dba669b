// `oSpikeBlock`: a fixed block of spikes. It only knows its floor and what it deals; the hero's
// spike check finds it at his next position and does the hurting.

#include "game/core/routine.h"

namespace bw::game::spike_block {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_VAR(FloorLevel);
BW_VAR(Damage);

BW_FUNCTION(event_inherited);
BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender_Dim);

BW_OBJECT_EVENT(oSpikeBlock, Create, 0) {
  Call(event_inherited);
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(Damage) = 2;
}

BW_OBJECT_EVENT(oSpikeBlock, Draw, 0) {
  Call(PixelRender_Dim, true, true, false, -4, 0, false, Array({}), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::spike_block
