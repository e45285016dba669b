// Stand-in for the dialogue box's message cycle and message boxes (game/frontend builds them): no
// message is shown and none waits.

#include "game/core/routine.h"

namespace bw::game::dialogue_standin {

BW_SCRIPT(DialogueCycle) {}
BW_SCRIPT(MsgBox) {}

}  // namespace bw::game::dialogue_standin
