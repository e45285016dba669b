#pragma once
// runner/sequence's part of the sprites' hook table (runner/sprite/sprite_hooks.h).

namespace bw {
void Sequence_FillSpriteHooks();
}  // namespace bw
