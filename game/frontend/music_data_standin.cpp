// Stand-in until game/frontend builds the music scripts: Music_InitData builds no song table.

#include "game/core/routine.h"

namespace bw::game::music_data_standin {

BW_SCRIPT(Music_InitData) {}

}  // namespace bw::game::music_data_standin
