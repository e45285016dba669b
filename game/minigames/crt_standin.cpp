// Stand-in for the arcade cabinets' screen scripts (game/minigames builds them): nothing is
// drawn through the CRT look and no arcade surface is built.

#include "game/core/routine.h"

namespace bw::game::crt_standin {

BW_SCRIPT(CRT_Do) {}
BW_SCRIPT(CRT_Do_Stretch) {}
BW_SCRIPT(Arcade_SetVP) {}

}  // namespace bw::game::crt_standin
