/*
 * Installs Sequence_Read as the readSequence entry of the sprites' hook table, replacing what was
 * there.
 */
#include "runner/sequence/sequence_sprite_hooks.h"

#include "runner/sequence/sequence_model.h"
#include "runner/sequence/sequence_record_reader.h"
#include "runner/sprite/sprite_hooks.h"

namespace bw {

void Sequence_FillSpriteHooks() {
  Sprite_Hooks().readSequence = &Sequence_Read;
}

}  // namespace bw
