/*
 * Puts Draw_Line into the sprites' hook table as its drawLine entry.
 */
#include "runner/draw/draw_sprite_hooks.h"

#include "runner/draw/shapes.h"
#include "runner/sprite/sprite_hooks.h"

namespace bw {

void Draw_FillSpriteHooks() { Sprite_Hooks().drawLine = &Draw_Line; }

}  // namespace bw
