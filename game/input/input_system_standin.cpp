// Stand-in for the input library's verb checks (game/input builds them): no verb is ever pressed
// or held.

#include "game/core/routine.h"

namespace bw::game::input_system_standin {

BW_SCRIPT(input_check_pressed) { Return(false); }
BW_SCRIPT(input_check) { Return(false); }

}  // namespace bw::game::input_system_standin
