// The game's yes/no chances. Every random decision of the level builder, decoration, drops and
// enemies draws through these, so the order of draws (one per call) is part of the behaviour.

#include "game/core/routine.h"

namespace bw::game::chance {

BW_FUNCTION(random);
BW_FUNCTION(choose);
BW_FUNCTION(math_get_epsilon);
BW_FUNCTION(Lighting_GetRoomStatus);
BW_FUNCTION(Prob);
BW_FUNCTION(FlipCoin_Bin);
BW_FUNCTION(FlipCoin_Bool);
BW_VAR_AS(Lighting_GetRoomStatus_global, "Lighting_GetRoomStatus");
BW_VAR_AS(Prob_global, "Prob");
BW_VAR_AS(FlipCoin_Bin_global, "FlipCoin_Bin");
BW_VAR_AS(FlipCoin_Bool_global, "FlipCoin_Bool");

BW_GLOBAL_SCRIPT(__Chance) {
  Global(Lighting_GetRoomStatus_global) = FunctionValue(Lighting_GetRoomStatus);
  Global(Prob_global) = FunctionValue(Prob);
  Global(FlipCoin_Bin_global) = FunctionValue(FlipCoin_Bin);
  Global(FlipCoin_Bool_global) = FunctionValue(FlipCoin_Bool);
}

// True with chance p. The difference is compared with -epsilon under the epsilon comparison, so
// the answer is true only when r < p - 2 * epsilon: Prob(0) never succeeds but still draws.
BW_SCRIPT(Prob) {
  const Value r = Call(random, 1);
  const Value d = r - Arg(0);
  const Value e = Call(math_get_epsilon);
  Return(d < Value(0) - e);
}

BW_SCRIPT(FlipCoin_Bin) { Return(Call(choose, 0, 1)); }

BW_SCRIPT(FlipCoin_Bool) { Return(Call(choose, false, true)); }

}  // namespace bw::game::chance
