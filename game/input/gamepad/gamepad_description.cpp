// The second identification step: a standard XInput pad is described as "XInput"; any other keeps
// the runner's description until the database lookup names it.

#include "game/core/routine.h"

namespace bw::game::gamepad_description {

BW_VAR(__xinput);
BW_VAR(__description);

BW_SCRIPT(__input_gamepad_set_description) {
  if (Self(__xinput).Truthy()) Self(__description) = "XInput";
}

}  // namespace bw::game::gamepad_description
