// `Mosaic`: starts the full-screen mosaic of warps (type 0) and shocks (type 1). It pauses the
// game and hands the effect to the render object, whose Step and Draw GUI events run and draw
// it and end the pause (o_render.cpp).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::mosaic {

using asset::oRender;

BW_VAR(MosaicDo);
BW_VAR(Paused);
BW_VAR(Mosaic_Type);
BW_VAR(Mosaic_SizeIndex);
BW_VAR(Mosaic_Speed);
BW_VAR(Mosaic_Warp);

BW_SCRIPT(Mosaic) {
  const Value type = Arg(0);
  Global(MosaicDo) = true;
  Global(Paused) = true;
  // Every render object; with none the effect never ends, as nothing would clear the flags.
  for (With w(*this, oRender); w.Next();) {
    Self(Mosaic_Type) = type;
    Self(Mosaic_SizeIndex) = 0;
    if (type == 0) {
      Self(Mosaic_Speed) = 0.125;
      Self(Mosaic_Warp) = true;
    } else if (type == 1) {
      Self(Mosaic_Speed) = 0.65;
    }
  }
}

}  // namespace bw::game::mosaic
