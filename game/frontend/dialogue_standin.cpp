// Stand-in for the dialogue box's message cycle (game/frontend builds it): no message is shown.

#include "game/core/routine.h"

namespace bw::game::dialogue_standin {

BW_SCRIPT(DialogueCycle) {}

}  // namespace bw::game::dialogue_standin
