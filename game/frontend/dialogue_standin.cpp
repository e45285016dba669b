// Stand-in for the dialogue box's message cycle and the message box (game/frontend builds them):
// no message is shown.

#include "game/core/routine.h"

namespace bw::game::dialogue_standin {

BW_SCRIPT(DialogueCycle) {}
BW_SCRIPT(MsgBox) {}

}  // namespace bw::game::dialogue_standin
