#pragma once
// runner/draw's part of the sprites' hook table (runner/sprite/sprite_hooks.h).

namespace bw {
void Draw_FillSpriteHooks();
}  // namespace bw
