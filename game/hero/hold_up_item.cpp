// The hero presenting an item over his head as he receives it. With the default ending the hero
// object's alarm 0 ends the presentation 92 steps later and gives him the item; a caller that
// passes false ends it itself (the boss crystal waits for its fanfare).

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::hold_up_item {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(alarm);
BW_VAR(ItemHolding);
BW_VAR(Class);
BW_VAR(From);
BW_VAR(FloorLevel);
BW_VAR(ShowShadow);
BW_VAR(ShowPrice);
BW_VAR(Get_Sound);
BW_VAR(Lighting);
BW_VAR(LayerID_ObjsHigher_Upper);
BW_VAR(LayerID_ObjsHighest);

BW_FUNCTION(UpdateState);
BW_FUNCTION(audio_play_sound);

constexpr double kHoldingItem = 9;
constexpr int32_t kPresentSound = 108;

// (item, source code = 2, play the sound = true, end by alarm 0 = true): from any instance.
BW_SCRIPT(HoldUpItem) {
  const Value item = Arg(0), from = Arg(1, 2), sound = Arg(2, true), timed = Arg(3, true);
  for (With w(*this, Value(asset::oTavin)); w.Next();) {
    Call(UpdateState, kHoldingItem, Value());
    Self(ItemHolding) = item;
    Member(item, visible) = true;
    // A treasure chest from a shop (source 4) shows on the upper high-objects layer, all else on the highest.
    Member(item, layer) = Member(item, Class).Get() == 45 && from == 4 ? Global(LayerID_ObjsHigher_Upper).Get()
                                                                        : Global(LayerID_ObjsHighest).Get();
    Member(item, From) = from;
    Member(item, FloorLevel) = 1;
    Member(item, ShowShadow) = false;
    Member(item, ShowPrice) = false;
    Member(item, Get_Sound) = -4;
    Member(item, Lighting) = false;
    Member(item, x) = Self(x).Get() + Value(6);
    Member(item, y) = Self(y).Get() - Value(19);
    if (timed.Truthy()) Self(alarm)[0] = 92;
  }
  if (sound.Truthy()) Call(audio_play_sound, Value::Asset(ASSET_SOUND, kPresentSound), 1, false);
}

}  // namespace bw::game::hold_up_item
