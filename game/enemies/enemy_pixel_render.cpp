// The shader set-up an enemy draws through: its palette and lighting, with a tint by its state
// (the cycling flash of a knock-back, blue frozen, dark red burning, dark as stone).

#include "game/core/routine.h"

namespace bw::game::enemy_pixel_render {

BW_VAR(State);
BW_VAR(KnockBackColorFrame);
BW_VAR(KnockBackColors);

BW_FUNCTION(PixelRender_Dim);

BW_SCRIPT(Enemy_PixelRender) {
  Value paletteOn = Arg(0), paletteSprite = Arg(1), paletteIndex = Arg(2), lit = Arg(3), alpha = Arg(4);
  if (paletteOn.IsUndefined()) paletteOn = false;
  if (paletteSprite.IsUndefined()) paletteSprite = -4;
  if (paletteIndex.IsUndefined()) paletteIndex = 0;
  if (lit.IsUndefined()) lit = true;
  if (alpha.IsUndefined()) alpha = 1;
  const Value state = Self(State);
  bool tint = true;
  Value colour = 0;
  if (state == 10) colour = Global(KnockBackColors)[Self(KnockBackColorFrame).Int()];
  else if (state == 15) colour = Array({0, 0.6, 1});
  else if (state == 16) colour = Array({0.55, 0, 0});
  else if (state == 17) colour = Array({-2, -2, -2});
  else tint = false;
  Call(PixelRender_Dim, lit, lit, paletteOn, paletteSprite, paletteIndex, tint, colour, Value(), alpha);
}

}  // namespace bw::game::enemy_pixel_render
