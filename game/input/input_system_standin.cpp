// Stand-in for the input library's core (game/input builds it): its per-step tick and restart do
// nothing, no verb is ever pressed or held and clearing momentary input has nothing to clear. Its error report is the library's own text,
// so that misuse is never silent.

#include "game/core/routine.h"

namespace bw::game::input_system_standin {

BW_FUNCTION(string);
BW_FUNCTION(show_error);

BW_SCRIPT(__input_system_tick) {}
BW_SCRIPT(__input_restart) {}

BW_SCRIPT(__input_error) {
  Value text = "Input 7.0.1:\n";
  for (int i = 0; i < ArgCount(); ++i) text = text + Call(string, Arg(i));
  Call(show_error, text + "\n ", false);
}

BW_SCRIPT(input_check_pressed) { Return(false); }
BW_SCRIPT(input_check) { Return(false); }
BW_SCRIPT(input_clear_momentary) {}

}  // namespace bw::game::input_system_standin
