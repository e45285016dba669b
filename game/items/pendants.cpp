// The `__Pendants` script asset: the eight pendant names and the test of a pendant's power, which
// the pendant curse switches off without touching what the hero owns.

#include "game/core/routine.h"

namespace bw::game::pendants {

BW_FUNCTION(Curse_Check);
BW_FUNCTION(Pendant_Check);

BW_VAR(PendantNames);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Owns);
BW_VAR_AS(Pendant_Check_var, "Pendant_Check");

namespace {

constexpr int kPendant = 34;
constexpr int kPendantCurse = 8;

}  // namespace

BW_GLOBAL_SCRIPT(__Pendants) {
  Global(PendantNames) =
      Array({"Health", "Magic", "Protection", "Revival", "Direction", "Secrets", "Immunity", "Wealth"});
  Global(Pendant_Check_var) = FunctionValue(Pendant_Check);
}

BW_SCRIPT(Pendant_Check) {
  if (Call(Curse_Check, kPendantCurse).Truthy()) return Return(false);
  const int32_t index = Arg(0).Int();
  Return(Member(Member(Global(Inventory), ItemData)[kPendant].Get(), Owns)[index].Get());
}

}  // namespace bw::game::pendants
