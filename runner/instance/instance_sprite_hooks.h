#pragma once
// runner/instance's part of the sprites' hook table (runner/sprite/sprite_hooks.h).

namespace bw {
void Instance_FillSpriteHooks();
}  // namespace bw
