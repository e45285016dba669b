// Rain: `oRainDrop` slants down and to the left across the view with a drifting slant until it
// has fallen past the view's bottom edge; `oRainSplash` plays once where it lands. With no lights
// and no lamps chosen, both take their darker pictures.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::rain {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_index);
BW_VAR(FloorLevel);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(ChallengeOptions);
BW_VAR(Y2);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(random_range);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(PixelRender_Normal);

namespace {
constexpr int32_t kCamera = 43;
constexpr int32_t kDarknessOption = 3, kNoLights = 3;

bool NoLights(RoutineFrame& f) { return f.Global(ChallengeOptions)[kDarknessOption].Get() == Value(kNoLights); }
Value RainSprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }
}  // namespace

BW_OBJECT_EVENT(oRainDrop, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(vx) = -3;
  Self(vy) = 8;
  Self(sprite_index) = RainSprite(NoLights(*this) ? 605 : 606);
}

BW_OBJECT_EVENT(oRainDrop, Step, 0) {
  Self(x) += Self(vx).Get();
  Self(y) += Self(vy).Get();
  Self(vx) += Call(random_range, -0.025, 0.025);
  if (Self(y).Get() > Member(Value(kCamera), Y2).Get() + Value(20)) Call(instance_destroy);
}

BW_OBJECT_EVENT(oRainDrop, Draw, 0) { Call(PixelRender_Normal); }

BW_OBJECT_EVENT(oRainSplash, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(sprite_index) = RainSprite(NoLights(*this) ? 607 : 608);
}

// Animation End
BW_OBJECT_EVENT(oRainSplash, Other, 7) { Call(instance_destroy); }

BW_OBJECT_EVENT(oRainSplash, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::rain
