#include "runner/sprite/sprite_hooks.h"

namespace bw {

SpriteHooks& Sprite_Hooks() {
  static SpriteHooks hooks;
  return hooks;
}

}  // namespace bw
