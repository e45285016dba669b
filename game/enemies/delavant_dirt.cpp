// `oDelavantDirt`, the heap of earth where the burrowing delavant comes up and digs back in: it
// only shows the animation that matches the delavant's state, which the delavant copies in each
// step; played backwards while it digs in, so the delavant sees the end at the first frame.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::delavant_dirt {

BW_VAR(FloorLevel);
BW_VAR(State);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_speed);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(PixelRender_Normal);

namespace {
constexpr int sprDigging = 126;
constexpr int sprOut = 127;
}  // namespace

BW_OBJECT_EVENT(oDelavantDirt, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(State) = 1;
}

BW_OBJECT_EVENT(oDelavantDirt, Step, 0) {
  const Value state = Self(State).Get();
  if (state == 1) {
    Self(sprite_index) = Value::Asset(ASSET_SPRITE, sprDigging);
    Self(image_speed) = 1;
  } else if (state == 7) {
    Self(sprite_index) = Value::Asset(ASSET_SPRITE, sprOut);
    Self(image_speed) = 1;
  } else if (state == 8) {
    Self(sprite_index) = Value::Asset(ASSET_SPRITE, sprDigging);
    Self(image_speed) = -1;
  } else if (state == 15 || state == 16 || state == 17) {
    Self(image_speed) = 0;
  }
}

BW_OBJECT_EVENT(oDelavantDirt, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::delavant_dirt
