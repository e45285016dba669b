// The library's restart when the game ends, the test whether one happened in this step, and
// taking one source away from every player before it is given exclusively.

#include "game/core/routine.h"
#include "game/input/record_call.h"
#include "game/input/input_config.h"

namespace bw::game::input_restart {

BW_VAR(__restart_time);
BW_VAR(__current_time);
BW_VAR(__players);
BW_VAR(__source_remove);
BW_FUNCTION(__input_global);
BW_FUNCTION(__input_clear_all);
BW_FUNCTION(__input_gamepad_stop_trigger_effects);

BW_SCRIPT(__input_restart) {
  const Value g = Call(__input_global);
  Member(g, __restart_time) = Member(g, __current_time);
  Call(__input_clear_all);
  Call(__input_gamepad_stop_trigger_effects, INPUT_ALL);
}

BW_SCRIPT(__input_restart_get) {
  const Value g = Call(__input_global);
  Return(Member(g, __restart_time).Get() == Member(g, __current_time).Get());
}

BW_SCRIPT(__input_source_relinquish) {
  const Value g = Call(__input_global);
  for (int p = 0; p < INPUT_MAX_PLAYERS; ++p) {
    const Value player = Member(g, __players)[p];
    input_records::CallOn(player, __source_remove, Arg(0));
  }
}

}  // namespace bw::game::input_restart
