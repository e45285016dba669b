// Stand-in for the music scripts that drive the music controller (game/frontend builds them):
// no song is requested, stopped, faded, muted or changed in gain.

#include "game/core/routine.h"

namespace bw::game::music_scripts_standin {

BW_SCRIPT(Music_Play) {}
BW_SCRIPT(Music_Stop) {}
BW_SCRIPT(Music_Fade) {}
BW_SCRIPT(Music_Mute) {}
BW_SCRIPT(_Music_SetGain) {}

}  // namespace bw::game::music_scripts_standin
