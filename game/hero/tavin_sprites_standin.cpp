// Stand-in until game/hero builds the hero sprite sheets: TavinSprites_Load loads no sheet.

#include "game/core/routine.h"

namespace bw::game::tavin_sprites_standin {

BW_SCRIPT(TavinSprites_Load) {}

}  // namespace bw::game::tavin_sprites_standin
