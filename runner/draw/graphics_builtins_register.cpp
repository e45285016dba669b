// The drawing family of the graphics group. Each family below registers its own names with
// their argument counts (and the "color" twin of every "colour" name); the order of the calls
// fixes the families' places in the registry.

#include "runner/draw/graphics_builtins_register.h"

#include "runner/draw/font_graphics_builtins.h"
#include "runner/draw/sprite_draw_builtins.h"
#include "runner/draw/sprite_info_builtins.h"
#include "runner/draw/surface_builtins.h"
#include "runner/draw/surface_draw_builtins.h"
#include "runner/draw/texture_builtins.h"
#include "runner/sprite/skeleton_builtins.h"

void GraphicsBuiltins_Register() {
  // colour words:            ColourBuiltins_Register();

  // draw state and switches: DrawStateBuiltins_Register();

  // shapes:                  ShapeBuiltins_Register();

  // clears, pixels, prims:   ClearPrimitiveBuiltins_Register();

  SpriteDrawBuiltins_Register();  // sprite drawing

  SpriteInfoBuiltins_Register();  // sprite information

  TextureBuiltins_Register();  // textures and tilesets

  SurfaceBuiltins_Register();  // surfaces

  SurfaceDrawBuiltins_Register();  // surface drawing

  // text:                    TextBuiltins_Register();

  FontGraphicsBuiltins_Register();

  SkeletonBuiltins_Register();
}
