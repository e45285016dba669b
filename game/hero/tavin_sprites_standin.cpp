// Stand-in: TavinSprites_Load, the hero characters' sprite sheets.
// Replaced by the real routines in this folder; until then each does nothing, so nothing is loaded
// and no table is built.

#include "game/core/routine.h"

namespace bw::game::tavin_sprites_standin {

BW_SCRIPT(TavinSprites_Load) {}

}  // namespace bw::game::tavin_sprites_standin
