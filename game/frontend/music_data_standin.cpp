// Stand-in: Music_InitData, the song table.
// Replaced by the real routines in this folder; until then each does nothing, so nothing is loaded
// and no table is built.

#include "game/core/routine.h"

namespace bw::game::music_data_standin {

BW_SCRIPT(Music_InitData) {}

}  // namespace bw::game::music_data_standin
