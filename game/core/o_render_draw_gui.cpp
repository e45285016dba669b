// `oRender`'s Draw GUI event: it composes and presents the frame in passes (mosaic with the hero
// redrawn sharp, heat shimmer, room-fade iris, shake border, presentation through the CRT shader
// or plainly, the arcade screen). Each pass that sets a surface target resets it before the
// next. Game pixels become buffer pixels by subtracting the camera position and scaling by 4;
// the game area's 288-pixel offset is added only when a buffer is copied back.

#include <algorithm>
#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/builtin_global.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"

namespace bw::game::o_render_draw_gui {

using asset::shMosaic;
using asset::oCamera;
using asset::oTavin;
using asset::oPoof;
using asset::sShadow;

// The game area on the application surface.
constexpr int kAreaLeft = 288;
constexpr int kAreaTop = 0;
constexpr int kAreaW = 1024;
constexpr int kAreaH = 896;

BW_VAR(MosaicDo);
BW_VAR(Mosaic_ScreenBuffer);
BW_VAR(Mosaic_Size);
BW_VAR(Mosaic_SizeIndex);
BW_VAR(Mosaic_SizeCount);
BW_VAR(Mosaic_Type);
BW_VAR(Mosaic_Warp);
BW_VAR(uMosaic_Size);
BW_VAR(uMosaic_Brightness);
BW_VAR(HeatDo);
BW_VAR(HeatIndex);
BW_VAR(RoomFadeBlackOut);
BW_VAR(FadeIn);
BW_VAR(FadeOut);
BW_VAR(FadeRadius);
BW_VAR(RoomFadeSurface);
BW_VAR(X);
BW_VAR(Y);
BW_VAR(ShakeAmount);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);
BW_VAR(CRT_Sizes);
BW_VAR(ArcadeVP_Show);
BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeVP_RenderX);
BW_VAR(ArcadeVP_RenderY);
BW_VAR(ArcadeVP_RenderW);
BW_VAR(ArcadeVP_RenderH);
BW_VAR(ArcadeVP_Sizes);
BW_VAR(View1X);
BW_VAR(View1X2);
BW_VAR(View1Y2);
BW_VAR(Cape);
BW_VAR(Facing);
BW_VAR(ShieldDir);
BW_VAR(ShieldSprite);
BW_VAR(ShieldOffsetX);
BW_VAR(ShieldOffsetY);
BW_VAR(ItemHolding);
BW_VAR(PaletteSpr);
BW_VAR(ShockDrawSword);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Index);
BW_VAR(Cursed);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(application_surface);

BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_create);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(shader_set);
BW_FUNCTION(shader_reset);
BW_FUNCTION(shader_set_uniform_f);
BW_FUNCTION(gpu_set_blendenable);
BW_FUNCTION(gpu_set_blendmode);
BW_FUNCTION(draw_surface_part);
BW_FUNCTION(draw_surface);
BW_FUNCTION(draw_surface_ext);
BW_FUNCTION(draw_sprite_ext);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_ellipse);
BW_FUNCTION(asset_get_index);
BW_FUNCTION(string);
BW_FUNCTION(floor);
BW_FUNCTION(max);
BW_FUNCTION(PixelRender);
BW_FUNCTION(CRT_Do);
BW_FUNCTION(CRT_Do_Stretch);
BW_FUNCTION(display_get_gui_width);
BW_FUNCTION(display_get_gui_height);
BW_FUNCTION(view_get_wport);
BW_FUNCTION(view_get_hport);
BW_FUNCTION(surface_get_width);
BW_FUNCTION(surface_get_height);

// The game area from its second column, 1023 columns wide, so the copy still ends at the area's
// right edge.
void CopyGameArea(RoutineFrame& f) {
  f.Call(draw_surface_part, BuiltinGlobal(f, application_surface), kAreaLeft + 1, kAreaTop, kAreaW - 1, kAreaH, 0, 0);
}

void EnsureScreenBuffer(RoutineFrame& f) {
  if (!f.Call(surface_exists, f.Self(Mosaic_ScreenBuffer)).Truthy())
    f.Self(Mosaic_ScreenBuffer) = f.Call(surface_create, kAreaW, kAreaH);
}

// Copies the work buffer back over the game area, colour and alpha in one draw.
void CopyBufferBack(RoutineFrame& f) {
  f.Call(surface_reset_target);
  f.Call(surface_set_target, BuiltinGlobal(f, application_surface));
  f.Call(gpu_set_blendenable, false);
  f.Call(draw_surface, f.Self(Mosaic_ScreenBuffer), kAreaLeft, kAreaTop);
  f.Call(gpu_set_blendenable, true);
  f.Call(surface_reset_target);
}

// A sprite at scale 4 (x scale, y scale and angle as given), white, opaque.
void DrawScaled(RoutineFrame& f, const Value& sprite, const Value& frame, const Value& px, const Value& py,
                double yscale = 4, double angle = 0) {
  f.Call(draw_sprite_ext, sprite, frame, px, py, 4, yscale, angle, c_white, 1);
}

Value ScreenX(RoutineFrame& f, const Value& gameX) { return (gameX - f.Member(oCamera, X)) * 4; }
Value ScreenY(RoutineFrame& f, const Value& gameY) { return (gameY - f.Member(oCamera, Y)) * 4; }

// Inside a `with` over the hero (other is the render object): the hero, his shield, what he
// holds and the effects of oPoof, sharp over the coarse picture.
void DrawHeroSharp(RoutineFrame& f, bool& leave) {
  const Value sx = ScreenX(f, f.Self(x)), sy = ScreenY(f, f.Self(y));
  DrawScaled(f, sShadow, 0, sx, sy);
  // A hero under the cape is not drawn.
  if (f.Self(Cape).Truthy()) {
    leave = true;
    return;
  }
  const Value img = f.Call(floor, f.Self(image_index));
  const Value itemData = f.Member(f.Global(Inventory), ItemData);
  const Value pal = f.Call(max, f.Member(itemData[46], Index), 0);
  const bool paletteOn = f.Self(PaletteSpr) != noone;
  const bool shock = f.Other(Mosaic_Type) == 1 && f.Self(ShockDrawSword).Truthy();
  Value sword;
  if (shock) {
    sword = f.Call(asset_get_index, Value("sSword") + f.Call(string, f.Member(itemData[44], Index)) + "_Shock");
    // Facing up, the sword is behind the hero.
    if (f.Self(Facing) == 1) DrawScaled(f, sword, img, sx, sy - 64);
    f.Call(PixelRender, false, false, paletteOn, f.Self(PaletteSpr), pal, f.Self(image_index) > 1,
           f.Array({-3, -3, -3}), Value(), Value());
  } else if (f.Global(Cursed).Truthy()) {
    f.Call(PixelRender, false, false, paletteOn, f.Self(PaletteSpr), pal, true, f.Array({-2, -2, -2}), Value(), Value());
  } else {
    f.Call(PixelRender, false, false, paletteOn, f.Self(PaletteSpr), pal, false, f.Array({}), Value(), Value());
  }
  const Value shieldIndex = f.Member(itemData[41], Index);
  const bool shield = shieldIndex >= 0 && f.Self(ItemHolding) == noone;
  Value shieldSprite, shieldX, shieldY;
  if (shield) {
    f.Self(ShieldDir) = f.Self(Facing);
    const int32_t facing = f.Self(Facing).Int();
    shieldSprite = f.Self(ShieldSprite)[shieldIndex.Int()][f.Self(ShieldDir).Int()];
    shieldX = sx + f.Self(ShieldOffsetX)[1][facing][0] * 4;
    shieldY = sy + f.Self(ShieldOffsetY)[1][facing][0] * 4;
    // Facing up, the shield is behind the hero; a shock mosaic draws none.
    if (f.Self(ShieldDir) == 1 && f.Other(Mosaic_Type) == 0) DrawScaled(f, shieldSprite, 0, shieldX, shieldY);
  }
  DrawScaled(f, f.Self(sprite_index), f.Self(image_index), sx, sy);
  if (shield && f.Self(ShieldDir) != 1 && f.Other(Mosaic_Type) == 0) DrawScaled(f, shieldSprite, 0, shieldX, shieldY);
  if (f.Self(ItemHolding) != noone) {
    const Value held = f.Self(ItemHolding);
    DrawScaled(f, f.Member(held, sprite_index), f.Member(held, Index), ScreenX(f, f.Member(held, x)),
               ScreenY(f, f.Member(held, y)));
  }
  for (With w(f, oPoof); w.Next();)
    DrawScaled(f, f.Self(sprite_index), f.Self(image_index), ScreenX(f, f.Self(x)), ScreenY(f, f.Self(y)));
  f.Call(shader_reset);
  if (shock) {
    const Value facing = f.Self(Facing);
    if (facing == 3) DrawScaled(f, sword, img, sx - 32, sy - 20, 4, 90);
    else if (facing == 4) DrawScaled(f, sword, img, sx + 32, sy - 20, -4, 90);
    else if (facing == 2) DrawScaled(f, sword, img, sx, sy + 8, -4, 0);
  }
}

void MosaicPass(RoutineFrame& f) {
  EnsureScreenBuffer(f);
  f.Call(surface_set_target, f.Self(Mosaic_ScreenBuffer));
  f.Call(draw_clear_alpha, c_black, 0);
  f.Call(shader_set, shMosaic);
  f.Call(shader_set_uniform_f, f.Self(uMosaic_Size), f.Self(Mosaic_Size));
  // A warp mosaic darkens to black as its blocks grow.
  const Value brightness =
      f.Self(Mosaic_Warp).Truthy() ? Value(1) - f.Self(Mosaic_SizeIndex) / (f.Self(Mosaic_SizeCount) - 1) : Value(1);
  f.Call(shader_set_uniform_f, f.Self(uMosaic_Brightness), brightness);
  f.Call(gpu_set_blendenable, false);
  CopyGameArea(f);
  f.Call(gpu_set_blendenable, true);
  f.Call(shader_reset);
  for (With w(f, oTavin); w.Next();) {
    bool leave = false;
    DrawHeroSharp(f, leave);
    if (leave) break;
  }
  CopyBufferBack(f);
}

void HeatPass(RoutineFrame& f) {
  EnsureScreenBuffer(f);
  f.Call(surface_set_target, f.Self(Mosaic_ScreenBuffer));
  f.Call(draw_clear_alpha, c_black, 0);
  CopyGameArea(f);
  f.Call(shader_set, shMosaic);
  f.Call(shader_set_uniform_f, f.Self(uMosaic_Size), f.Self(HeatIndex));
  // The shimmer is not darkened: without this the brightness a mosaic last left (0 before the
  // first one) would dim the picture.
  f.Call(shader_set_uniform_f, f.Self(uMosaic_Brightness), 1);
  f.Call(gpu_set_blendenable, false);
  CopyGameArea(f);
  f.Call(gpu_set_blendenable, true);
  f.Call(shader_reset);
  CopyBufferBack(f);
}

// The application surface takes the window's size and holds the frame's 1600 x 900 ports scaled
// to it: buffer pixels of the frame become the surface's by this scale (1 in a 1600 x 900 window).
struct SurfaceScale {
  Value x, y;
};
SurfaceScale ApplicationSurfaceScale(RoutineFrame& f) {
  const Value app = BuiltinGlobal(f, application_surface);
  return {f.Call(surface_get_width, app) / f.Call(view_get_wport, 0), f.Call(surface_get_height, app) / f.Call(view_get_hport, 0)};
}

void FadePass(RoutineFrame& f) {
  if (!f.Call(surface_exists, f.Global(RoomFadeSurface)).Truthy()) f.Global(RoomFadeSurface) = f.Call(surface_create, 256, 224);
  f.Call(draw_set_colour, c_black);
  f.Call(surface_set_target, f.Global(RoomFadeSurface));
  f.Call(draw_rectangle, 0, 0, 256, 224, false);
  if (!f.Global(RoomFadeBlackOut).Truthy()) {
    // Subtracting: opaque black clears the mask's alpha inside the ellipse around the hero, a
    // hole twice as wide as high. With no radius left the mask stays whole.
    f.Call(gpu_set_blendmode, 3);
    if (f.Global(FadeRadius) > 0) {
      const Value cx = f.Member(oTavin, x) - f.Member(oCamera, X) - 1;
      const Value cy = f.Member(oTavin, y) - f.Member(oCamera, Y) - 8;
      const Value r = f.Global(FadeRadius);
      f.Call(draw_ellipse, cx - r, cy - r * 0.5, cx + r, cy + r * 0.5, false);
    }
    f.Call(gpu_set_blendmode, 0);
  }
  f.Call(surface_reset_target);
  const SurfaceScale scale = ApplicationSurfaceScale(f);
  f.Call(surface_set_target, BuiltinGlobal(f, application_surface));
  f.Call(draw_surface_ext, f.Global(RoomFadeSurface), scale.x * kAreaLeft, scale.y * kAreaTop, scale.x * 4, scale.y * 4, 0,
         c_white, 1);
  f.Call(surface_reset_target);
}

// A 4-pixel black frame hides the shaking picture's edges.
void ShakeBorderPass(RoutineFrame& f) {
  const SurfaceScale scale = ApplicationSurfaceScale(f);
  const double sx = scale.x.Real(), sy = scale.y.Real();
  f.Call(surface_set_target, BuiltinGlobal(f, application_surface));
  f.Call(draw_set_colour, c_black);
  // The frame's edges and width scaled with the surface, a pixel wide at the least.
  const double left = std::floor(kAreaLeft * sx), top = std::floor(kAreaTop * sy);
  const double right = std::floor((kAreaLeft + kAreaW) * sx) - 1, bottom = std::floor((kAreaTop + kAreaH) * sy) - 1;
  const int width = std::max(1, static_cast<int>(std::lround(4 * std::min(sx, sy))));
  for (int k = 0; k < width; ++k) f.Call(draw_rectangle, left + k, top + k, right - k, bottom - k, true);
  f.Call(draw_set_colour, c_white);
  f.Call(surface_reset_target);
}

// The arcade screen's rectangle and view 1's port are in port pixels, the frame's 1600 x 900.
// The GUI is the application surface, which takes the window's size and holds the ports scaled
// to it, so both are scaled by the GUI over view 0's port, which spans the frame: in a window of
// half the frame's size the screen is half as large and still over the game area.
void ArcadePass(RoutineFrame& f) {
  const Value sx = f.Call(display_get_gui_width) / f.Call(view_get_wport, 0);
  const Value sy = f.Call(display_get_gui_height) / f.Call(view_get_hport, 0);
  // A half-dark backdrop over view 1's port, from the top of the window.
  f.Call(draw_set_colour, c_black);
  f.Call(draw_set_alpha, 0.5);
  f.Call(draw_rectangle, f.Self(View1X) * sx, 0, (f.Self(View1X2) + 1) * sx - 1, (f.Self(View1Y2) + 1) * sy - 1, false);
  f.Call(draw_set_colour, c_white);
  f.Call(draw_set_alpha, 1);
  f.Call(CRT_Do_Stretch, f.Global(ArcadeVP_Surface), f.Global(ArcadeVP_RenderX) * sx, f.Global(ArcadeVP_RenderY) * sy,
         f.Global(ArcadeVP_RenderW) * sx, f.Global(ArcadeVP_RenderH) * sy, f.Global(ArcadeVP_Sizes), true, 0.2, true,
         0.025, 80, true, true, true, 0.04);
}

BW_OBJECT_EVENT(oRender, Draw, 64) {
  if (Global(MosaicDo).Truthy()) MosaicPass(*this);
  if (Self(HeatDo).Truthy()) HeatPass(*this);
  if (Global(RoomFadeBlackOut).Truthy() || Global(FadeIn).Truthy() || Global(FadeOut).Truthy()) FadePass(*this);
  if (Member(oCamera, ShakeAmount) != 0) ShakeBorderPass(*this);
  // The player's "CRT Effect:" preference. The frame is presented as it stands, not blended by
  // the alpha its translucent draws (the intro's night tint, the overlays' veils) left on the
  // application surface: blended, the window's black would show through and every veil would
  // darken the view by its own alpha and again by the surface's.
  const Value user = Global(Users)[Global(UserIndex).Int()];
  Call(gpu_set_blendenable, false);
  if (Member(user, Prefs)[3].Truthy()) {
    Call(CRT_Do, BuiltinGlobal(*this, application_surface), 0, 0, Self(CRT_Sizes), false, 0.04, false, 0.03, 80, true, false, true, 0.04);
  } else {
    Call(draw_surface, BuiltinGlobal(*this, application_surface), 0, 0);
  }
  Call(gpu_set_blendenable, true);
  if (Global(ArcadeVP_Show).Truthy()) ArcadePass(*this);
}

}  // namespace bw::game::o_render_draw_gui
