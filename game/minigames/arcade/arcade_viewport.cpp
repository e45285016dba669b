// `__Arcade`: the state every cabinet shares (the two arcade fonts, the viewport surface the game
// being played copies its picture into, where the render controller shows it four times enlarged,
// the cabinet being played, the occupied cabinets' character bag) and the two routines that size
// the viewport from the cabinet's camera.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/minigames/arcade/arcade_states.h"

namespace bw::game::arcade_viewport {

BW_VAR(ArcadeFont);
BW_VAR(ArcadeFont2);
BW_VAR(ArcadeVP_Sizes);
BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeVP_Show);
BW_VAR(ArcadeCam_W);
BW_VAR(ArcadeCam_H);
BW_VAR(ArcadeVP_RenderX);
BW_VAR(ArcadeVP_RenderY);
BW_VAR(ArcadeVP_RenderW);
BW_VAR(ArcadeVP_RenderH);
BW_VAR(Arcade_ActiveInst);
BW_VAR(Arcade_UsedPlayers);

BW_FUNCTION(font_add_sprite_ext);
BW_FUNCTION(array_create);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_free);
BW_FUNCTION(surface_create);
BW_FUNCTION(view_get_wport);
BW_FUNCTION(view_get_hport);
BW_FUNCTION(Surface_Clear);
BW_FUNCTION(Arcade_SetVP);

// The 94 characters from space to "}", with an apostrophe where the double quote and the backtick
// would be: one glyph frame each, in this order.
constexpr const char kArcadeFontMap[] =
    " !'#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_'abcdefghijklmnopqrstuvwxyz{|}";
static_assert(sizeof(kArcadeFontMap) - 1 == 94);

constexpr int kArcadeFontSprite = 778;
constexpr int kArcadeFont2Sprite = 779;

BW_GLOBAL_SCRIPT(__Arcade) {
  Global(ArcadeFont) = Call(font_add_sprite_ext, kArcadeFontSprite, kArcadeFontMap, false, 0);
  Global(ArcadeFont2) = Call(font_add_sprite_ext, kArcadeFont2Sprite, kArcadeFontMap, false, 0);
  Global(ArcadeVP_Sizes) = Call(array_create, 4);
  // Surface 0 is a live surface of whoever made the first one: "none yet" must name no surface.
  Global(ArcadeVP_Surface) = arcade::kNoSurface;
  Global(ArcadeVP_Show) = false;
  Global(ArcadeCam_W) = 200;
  Global(ArcadeCam_H) = 150;
  Global(ArcadeVP_RenderX) = 0;
  Global(ArcadeVP_RenderY) = 0;
  Global(ArcadeVP_RenderW) = 0;
  Global(ArcadeVP_RenderH) = 0;
  Global(Arcade_ActiveInst) = noone;
  Global(Arcade_UsedPlayers) = Call(ds_list_create);
}

// (w = ArcadeCam_W, h = ArcadeCam_H)
BW_SCRIPT(Arcade_SetCam) {
  const Value w = Arg(0).IsUndefined() ? Global(ArcadeCam_W).Get() : Arg(0);
  const Value h = Arg(1).IsUndefined() ? Global(ArcadeCam_H).Get() : Arg(1);
  Global(ArcadeCam_W) = w;
  Global(ArcadeCam_H) = h;
  Call(Arcade_SetVP, w, h);
}

// The viewport is always the camera's size; the arguments are only what callers pass.
BW_SCRIPT(Arcade_SetVP) {
  const Value w = Global(ArcadeCam_W);
  const Value h = Global(ArcadeCam_H);
  Global(ArcadeVP_Sizes)[0] = w;
  Global(ArcadeVP_Sizes)[1] = h;
  Global(ArcadeVP_Sizes)[2] = w * Value(2);
  Global(ArcadeVP_Sizes)[3] = h * Value(2);
  if (Call(surface_exists, Global(ArcadeVP_Surface)).Truthy()) Call(surface_free, Global(ArcadeVP_Surface));
  Global(ArcadeVP_Surface) = Call(surface_create, w, h);
  Call(Surface_Clear, Global(ArcadeVP_Surface));
  Global(ArcadeVP_RenderW) = w * Value(4);
  Global(ArcadeVP_RenderH) = h * Value(4);
  Global(ArcadeVP_RenderX) = (Call(view_get_wport, 0) - Global(ArcadeVP_RenderW)) / Value(2);
  Global(ArcadeVP_RenderY) = (Call(view_get_hport, 0) - Global(ArcadeVP_RenderH)) / Value(2);
}

}  // namespace bw::game::arcade_viewport
