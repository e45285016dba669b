// The drawing family of the graphics group. Each family below registers its own names with
// their argument counts (and the "color" twin of every "colour" name); the order of the calls
// fixes the families' places in the registry.

#include "runner/draw/graphics_builtins_register.h"

#include "runner/draw/clear_primitive_builtins.h"
#include "runner/draw/colour_builtins.h"
#include "runner/draw/draw_state_builtins.h"
#include "runner/draw/shape_builtins.h"
#include "runner/sprite/skeleton_builtins.h"

void GraphicsBuiltins_Register() {
  ColourBuiltins_Register();  // colour words

  DrawStateBuiltins_Register();  // draw state and switches

  DrawShapeBuiltins_Register();  // shapes

  ClearPrimitiveBuiltins_Register();  // clears, pixels, prims

  // sprite drawing:          SpriteDrawBuiltins_Register();

  // sprite information:      SpriteInfoBuiltins_Register();

  // textures and tilesets:   TextureBuiltins_Register();

  // surfaces:                SurfaceBuiltins_Register();

  // surface drawing:         SurfaceDrawBuiltins_Register();

  // text:                    TextBuiltins_Register();

  // fonts:                   FontGraphicsBuiltins_Register();

  SkeletonBuiltins_Register();
}
