// The hero's Draw event (run by the depth-sorted drawing object in order of y): his shadow, the
// shield behind or in front of him, the bow while he shoots, his body through his palette shader
// and the water he wades in. Going down or coming up the stairs his body is drawn into a surface
// of the sprite's size, which is then drawn darkened or brightened. Nothing of him is drawn during
// the screen mosaic or in the hidden half of his hit flashing.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::tavin_draw {

using asset::sShadow;

BW_VAR(MosaicDo);
BW_VAR(HitFlashingStatus);
BW_VAR(State);
BW_VAR(InWater);
BW_VAR(ShieldDir);
BW_VAR(Facing);
BW_VAR(BowSprite);
BW_VAR(Cape);
BW_VAR(Lighting);
BW_VAR(InWaterSprite);
BW_VAR(InWaterImgIndex);
BW_VAR(DescendingPhase);
BW_VAR(DescendingLocation);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(sprite_width);
BW_BUILTIN_VAR(sprite_height);
BW_BUILTIN_VAR(sprite_xoffset);
BW_BUILTIN_VAR(sprite_yoffset);

BW_FUNCTION(surface_create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_free);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(draw_surface_ext);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(make_colour_rgb);
BW_FUNCTION(shader_reset);
BW_FUNCTION(PixelRender);
BW_FUNCTION(Tavin_PixelRender);
BW_FUNCTION(Shield_Draw);

// The bow in front of the body by facing, on the first frame of the draw or after it.
void FrontBow(RoutineFrame& f) {
  const Value facing = f.Self(Facing);
  const bool first = f.Self(image_index) == 0;
  const Value bow = f.Self(BowSprite);
  const double hx = f.Self(x).Real(), hy = f.Self(y).Real();
  int frame;
  double bx, by, xscale = 1;
  if (facing == 2) {
    frame = first ? 1 : 2;
    bx = first ? hx + 2 : hx - 6;
    by = first ? hy - 12 : hy - 7;
  } else if (facing == 3) {
    frame = first ? 0 : 1;
    bx = first ? hx + 5 : hx - 4;
    by = first ? hy - 10 : hy - 14;
    xscale = -1;
  } else if (facing == 4) {
    frame = first ? 0 : 1;
    bx = first ? hx - 5 : hx + 4;
    by = first ? hy - 10 : hy - 14;
  } else {
    return;
  }
  f.Call(draw_sprite_ext, bow, frame, bx, by, xscale, 1, 0, c_white, 1);
}

BW_OBJECT_EVENT(oTavin, Draw, 0) {
  if (Global(MosaicDo).Truthy() || Self(HitFlashingStatus).Truthy()) return;
  const Value state = Self(State);
  const bool stairs = state == 24;
  Value surface;
  if (stairs) {
    surface = Call(surface_create, Self(sprite_width), Self(sprite_height));
    Call(surface_set_target, surface);
    Call(draw_clear_alpha, c_black, 0);
  }
  Call(Tavin_PixelRender);
  if (!stairs && state != 22 && !Self(InWater).Truthy()) Call(draw_sprite, sShadow, 0, Self(x), Self(y));
  if (Self(ShieldDir) == 1) Call(Shield_Draw);
  if (Self(Facing) == 1 && state == 15)
    Call(draw_sprite_ext, Self(BowSprite), 2, Self(x) - 12, Self(y) - 8, 1, -1, 0, c_white, 1);
  Call(draw_set_alpha, 0.5);
  if (stairs) {
    // The sprite's box exactly on the surface.
    Call(draw_sprite, Self(sprite_index), Self(image_index), Self(sprite_xoffset), Self(sprite_yoffset));
  } else if (!Self(Cape).Truthy()) {
    Call(draw_sprite, Self(sprite_index), Self(image_index), Self(x), Self(y));
  }
  Call(draw_set_alpha, 1);
  Call(shader_reset);
  Call(PixelRender, Self(Lighting), Self(Lighting), false, noone, 0, false, 0);
  if (Self(InWater).Truthy()) Call(draw_sprite, Global(InWaterSprite), Global(InWaterImgIndex), Self(x), Self(y));
  Call(shader_reset);
  Call(Tavin_PixelRender);
  if (Self(ShieldDir) != 1) Call(Shield_Draw);
  if (Self(Facing) != 1 && state == 15) FrontBow(*this);
  if (stairs) {
    Call(surface_reset_target);
    const bool goingDown = Self(DescendingPhase) == 1;
    const Value grey = goingDown ? Value(255) - Value(Self(image_index)) * 10 : Value(80) + Value(Self(image_index)) * 10;
    const int lift = goingDown && Self(DescendingLocation) == 2 ? 1 : 0;
    Call(draw_surface_ext, surface, Self(x) - Self(sprite_xoffset), Self(y) - Self(sprite_yoffset) - lift, 1, 1, 0,
         Call(make_colour_rgb, grey, grey, grey), 1);
    Call(surface_free, surface);
  }
  Call(shader_reset);
}

}  // namespace bw::game::tavin_draw
