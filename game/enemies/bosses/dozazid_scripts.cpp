// `__Boss_Dozazid`: how a body section of the great worm hurts the hero it touches, and the
// shader set-up the head and the body sections share, read off the head alone, so that the whole
// worm flashes while it recoils or dies and turns red when nearly beaten, all in one step.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::dozazid_scripts {

BW_VAR(State);
BW_VAR(Energy);
BW_VAR(LowEnergy);
BW_VAR(KnockBackColorFrame);
BW_VAR(KnockBackColors);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(instance_place);
BW_FUNCTION(point_direction);
BW_FUNCTION(TavinHit);
BW_FUNCTION(PixelRender_Dim);
BW_FUNCTION(Dozazid_CheckTavinHit);
BW_FUNCTION(Dozazid_PixelRender);
BW_VAR_AS(Dozazid_CheckTavinHit_global, "Dozazid_CheckTavinHit");
BW_VAR_AS(Dozazid_PixelRender_global, "Dozazid_PixelRender");

// The asset's global code, run once at game start: it only declares its two functions as
// globals, in this order.
BW_GLOBAL_SCRIPT(__Boss_Dozazid) {
  Global(Dozazid_CheckTavinHit_global) = FunctionValue(Dozazid_CheckTavinHit);
  Global(Dozazid_PixelRender_global) = FunctionValue(Dozazid_PixelRender);
}

namespace {
constexpr int oBoss_Dozazid = 39;
constexpr int kRecoiling = 12, kBeaten = 19;
}  // namespace

BW_SCRIPT(Dozazid_CheckTavinHit) {
  if (Member(Value(oBoss_Dozazid), State) == kBeaten) return;
  if (Call(instance_place, Self(x).Get(), Self(y).Get(), asset::oTavin) == -4) return;
  const Value sx = Self(x), sy = Self(y);
  for (With hero(*this, Value(asset::oTavin)); hero.Next();)
    Call(TavinHit, Call(point_direction, sx, sy, Self(x).Get(), Self(y).Get()), 2, 12, 2.75);
}

BW_SCRIPT(Dozazid_PixelRender) {
  const Value head(oBoss_Dozazid);
  const Value state = Member(head, State);
  if (state == kRecoiling || state == kBeaten) {
    Call(PixelRender_Dim, true, true, false, -4, 0, true,
         Global(KnockBackColors)[Member(head, KnockBackColorFrame).Int()].Get(), Value(), Value());
  } else if (Member(head, Energy) <= Member(head, LowEnergy).Get()) {
    Call(PixelRender_Dim, true, true, false, -4, 0, true, Array({1, 0, 0}), Value(), Value());
  } else {
    Call(PixelRender_Dim, true, true, false, -4, 0, false, 0, Value(), Value());
  }
}

}  // namespace bw::game::dozazid_scripts
