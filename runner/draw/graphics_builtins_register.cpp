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

void bw::Draw_GraphicsBuiltinsRegister() {
  Draw_ColourBuiltinsRegister();  // colour words

  Draw_StateBuiltinsRegister();  // draw state and switches

  Draw_ShapeBuiltinsRegister();  // shapes

  Draw_ClearPrimitiveBuiltinsRegister();  // clears, pixels, prims

  Draw_SpriteDrawBuiltinsRegister();  // sprite drawing

  Draw_SpriteInfoBuiltinsRegister();  // sprite information

  Draw_TextureBuiltinsRegister();  // textures and tilesets

  Draw_SurfaceBuiltinsRegister();  // surfaces

  Draw_SurfaceDrawBuiltinsRegister();  // surface drawing

  Draw_TextBuiltinsRegister();

  Draw_FontGraphicsBuiltinsRegister();  // fonts

  Sprite_SkeletonBuiltinsRegister();
}
