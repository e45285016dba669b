// How a pickup is drawn: palette and lighting while fully opaque, the shadow on the ground, the
// sprite at a whole-pixel height, the water overlay, the amount and, for shop stock, the price.

#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::item_parent_draw {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_VAR(Alpha);
BW_VAR(Lighting);
BW_VAR(Palette);
BW_VAR(PaletteSpr);
BW_VAR(Index);
BW_VAR(ShowShadow);
BW_VAR(ShadowSpr);
BW_VAR(ShadowOffsetX);
BW_VAR(ShadowOffsetY);
BW_VAR(y_base);
BW_VAR(ShowAmount);
BW_VAR(Amount);
BW_VAR(AmountOffsetX);
BW_VAR(Class);
BW_VAR(ItemData);
BW_VAR(Type);
BW_VAR(ShowPrice);
BW_VAR(Price);
BW_VAR(Price_Color);
BW_VAR(Price_Modified);
BW_VAR(Font_ItemValues);
BW_VAR(FontNumbers);

BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(floor);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_text);
BW_FUNCTION(string);
BW_FUNCTION(shader_reset);

constexpr int32_t kAlwaysCounted = 4;  // catalogue type whose amount shows even at 1

// Whether the catalogue counts this pickup's items so that even one is shown. An object without
// an item class has no catalogue record: its amount follows ShowAmount alone.
static bool AlwaysShowsAmount(RoutineFrame& f) {
  const Value cls = f.Self(Class);
  if (cls < Value(0)) return false;
  return RoutineFrame::Member(RoutineFrame::Global(ItemData)[cls.Int()].Get(), Type).Get() == kAlwaysCounted;
}

BW_OBJECT_EVENT(oItem, Draw, 0) {
  const bool opaque = Self(Alpha) == 1;
  if (opaque) {
    const Value lit = Self(Lighting);
    Call(PixelRender_Dim, lit, lit, Self(Palette).Get(), Self(PaletteSpr).Get(), Self(Index).Get(), false, Array({}),
         Value(), Value());
  }
  Call(draw_set_alpha, Self(Alpha).Get());
  if (Self(ShowShadow).Truthy())
    Call(draw_sprite, Self(ShadowSpr).Get(), 0, Self(x).Get() + Self(ShadowOffsetX).Get(),
         Self(y_base).Get() + Self(ShadowOffsetY).Get());
  const Value py = Call(floor, Self(y).Get());
  Call(draw_sprite, Self(sprite_index).Get(), Self(image_index).Get(), Self(x).Get(), py);
  Call(Obj_DrawInWater, false);
  if ((Self(ShowAmount).Truthy() && Self(Amount) > Value(1)) || AlwaysShowsAmount(*this)) {
    Call(draw_set_font, Global(Font_ItemValues).Get());
    Call(draw_set_halign, 0);
    Call(draw_text, Self(x).Get() + Self(AmountOffsetX).Get(), py - Value(6), Call(string, Self(Amount).Get()));
  }
  if (Self(ShowPrice).Truthy() && Self(Price) > Value(1)) {
    Call(draw_set_font, Global(FontNumbers).Get());
    Call(draw_set_halign, 1);
    Call(draw_set_colour, Self(Price_Color).Get());
    Call(draw_text, Self(x).Get(), py + Value(4), Self(Price_Modified).Get());
    Call(draw_set_colour, c_white);
    Call(draw_set_halign, 0);
  }
  Call(draw_set_alpha, 1);
  if (opaque) Call(shader_reset);
}

}  // namespace bw::game::item_parent_draw
