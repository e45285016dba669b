// The drawing family of the graphics group. Each family below registers its own names with
// their argument counts (and the "color" twin of every "colour" name); the order of the calls
// fixes the families' places in the registry.

#include "runner/draw/graphics_builtins_register.h"

#include "runner/draw/clear_primitive_builtins.h"
#include "runner/draw/colour_builtins.h"
#include "runner/draw/draw_state_builtins.h"
#include "runner/draw/font_graphics_builtins.h"
#include "runner/draw/shape_builtins.h"
#include "runner/draw/sprite_draw_builtins.h"
#include "runner/draw/sprite_info_builtins.h"
#include "runner/draw/surface_builtins.h"
#include "runner/draw/surface_draw_builtins.h"
#include "runner/draw/text_builtins.h"
#include "runner/draw/texture_builtins.h"
#include "runner/sprite/skeleton_builtins.h"

void bw::GraphicsBuiltins_Register() {
  bw::ColourBuiltins_Register();  // colour words

  bw::DrawStateBuiltins_Register();  // draw state and switches

  bw::DrawShapeBuiltins_Register();  // shapes

  bw::ClearPrimitiveBuiltins_Register();  // clears, pixels, prims

  SpriteDrawBuiltins_Register();  // sprite drawing

  SpriteInfoBuiltins_Register();  // sprite information

  bw::TextureBuiltins_Register();  // textures and tilesets

  SurfaceBuiltins_Register();  // surfaces

  bw::SurfaceDrawBuiltins_Register();  // surface drawing

  TextBuiltins_Register();

  bw::FontGraphicsBuiltins_Register();  // fonts

  SkeletonBuiltins_Register();
}
