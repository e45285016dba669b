// The death controller's Draw event, over the game view: the red screen while the hero spins and
// falls, the black of the fades, the hero drawn again on top so that he alone stays visible (in
// the star tints while he glows back to life), the game-over menu with its cursor, the rising
// pendant and the white flash of the revival.

#include <algorithm>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::tavin_death_draw {

using asset::oCamera;
using asset::oTavin;
using asset::sItem_Pendants;
using asset::sMenuCursor;

constexpr int kRed = 198;

BW_VAR(ShowRed);
BW_VAR(FadeToBlack_Alpha);
BW_VAR(FadeToGame);
BW_VAR(ShowMenu);
BW_VAR(MenuText);
BW_VAR(Selector_Index);
BW_VAR(Selector_Frame);
BW_VAR(Selector_Y);
BW_VAR(ReviveTavin);
BW_VAR(PendantAni);
BW_VAR(PendantAni_Y);
BW_VAR(FadeToWhite);
BW_VAR(FadeToWhite_Alpha);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(X2);
BW_VAR(Y2);
BW_VAR(PaletteSpr);
BW_VAR(StarColors);
BW_VAR(StarColorIndex);
BW_VAR(Font_Blue);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_text);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender);
BW_FUNCTION(array_length);

BW_OBJECT_EVENT(oTavinDeath, Draw, 0) {
  const Value cx = Member(oCamera, X), cy = Member(oCamera, Y);
  if (Self(ShowRed).Truthy()) {
    Call(draw_set_colour, kRed);
    Call(draw_rectangle, cx, cy, Member(oCamera, X2), Member(oCamera, Y2), false);
  }
  if (!Self(FadeToGame).Truthy()) {
    Call(draw_set_colour, c_black);
    Call(draw_set_alpha, Self(FadeToBlack_Alpha));
    Call(draw_rectangle, cx, cy, Member(oCamera, X2), Member(oCamera, Y2), false);
    Call(draw_set_alpha, 1);
  }
  if (Self(ShowMenu).Truthy()) {
    Call(draw_set_font, Global(Font_Blue));
    Call(draw_set_halign, 0);
    Call(draw_set_colour, c_white);
    const Value textX = cx + 92, firstY = cy + 128;
    Self(Selector_Y) = Array({firstY, firstY + 16, firstY + 32});
    const Value menu = Self(MenuText);
    const int32_t n = Call(array_length, menu).Int();
    for (int32_t i = 0; i < n; ++i) Call(draw_text, textX, firstY + Value(16 * i), menu[i]);
    Call(draw_sprite, sMenuCursor, Self(Selector_Frame), textX - 20, Value(Self(Selector_Y))[Self(Selector_Index).Int()]);
  } else {
    // A row below 0 (no tunic) is row 0.
    const Value row = std::max(0.0, Value(Member(Value(Member(Global(Inventory), ItemData))[46], Index)).Real());
    const Value palette = Member(oTavin, PaletteSpr);
    const bool swap = palette != noone;
    const bool revive = Self(ReviveTavin).Truthy();
    if (revive || !Self(FadeToGame).Truthy()) {
      if (revive) {
        const Value tint = Value(Member(oTavin, StarColors))[Value(Member(oTavin, StarColorIndex)).Int()];
        Call(PixelRender, false, false, swap, palette, row, true, tint);
      } else {
        Call(PixelRender, false, false, swap, palette, row, false, 0);
      }
      Call(draw_sprite, Member(oTavin, sprite_index), Member(oTavin, image_index), Member(oTavin, x), Member(oTavin, y));
      Call(shader_reset);
    }
  }
  if (Self(PendantAni).Truthy()) Call(draw_sprite, sItem_Pendants, 3, Member(oTavin, x) + 4, Self(PendantAni_Y));
  if (Self(FadeToWhite).Truthy() || Self(FadeToGame).Truthy()) {
    // Exactly the 256 x 224 view from the camera's corner.
    Call(draw_set_colour, c_white);
    Call(draw_set_alpha, Self(FadeToWhite_Alpha));
    Call(draw_rectangle, cx, cy, cx + 256, cy + 224, false);
    Call(draw_set_alpha, 1);
  }
}

}  // namespace bw::game::tavin_death_draw
