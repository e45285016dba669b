// The mine carts' track: `oMineCartAction` marks a turn, the end of the line or a spawner that
// sends out a cart every so many steps; `oMineCartDirSwitch` plays a cart's turn once and goes,
// which sets the waiting cart rolling again.

#include "game/core/routine.h"

namespace bw::game::mine_cart_track {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(image_speed);
BW_VAR(Action);
BW_VAR(Value1);
BW_VAR(Value2);
BW_VAR(SpawnDelay);
BW_VAR(SpawnDir);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(LastImageSpeed);
BW_VAR(Paused);
BW_VAR(Dir);

BW_FUNCTION(GetFloorLevelID);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(PixelRender_Normal);

namespace {
constexpr int32_t kMineCart = 226;
constexpr double kSpawnOffset = 20;
}  // namespace

BW_OBJECT_EVENT(oMineCartAction, Create, 0) {
  if (Self(Action).Get() != Value("Spawn")) return;
  Self(SpawnDelay) = Self(Value1).Get();
  Self(SpawnDir) = Self(Value2).Get();
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(alarm)[0] = 1;
}

BW_OBJECT_EVENT(oMineCartAction, Alarm, 0) {
  Value px = Self(x).Get(), py = Self(y).Get();
  const Value dir = Self(SpawnDir).Get();
  if (dir == Value(1)) py -= Value(kSpawnOffset);
  else if (dir == Value(2)) py += Value(kSpawnOffset);
  else if (dir == Value(3)) px -= Value(kSpawnOffset);
  else if (dir == Value(4)) px += Value(kSpawnOffset);
  const Value values = NewStruct();
  Member(values, Dir) = dir;
  Call(instance_create_layer, px, py, Value("Objs_") + Self(FloorLevelStr).Get(), kMineCart, values);
  Self(alarm)[0] = Self(SpawnDelay).Get();
}

BW_OBJECT_EVENT(oMineCartAction, Step, 0) {
  // The runner counts the alarm down in this same step: adding one back holds the timer.
  if (Global(Paused).Truthy() && Self(Action).Get() == Value("Spawn") && Self(alarm)[0].Get() > Value(0))
    Self(alarm)[0] += Value(1);
}

BW_OBJECT_EVENT(oMineCartDirSwitch, Create, 0) {
  Self(FloorLevel) = Call(GetFloorLevelID, Self(x).Get(), Self(y).Get());
  Self(LastImageSpeed) = Self(image_speed).Get();
}

BW_OBJECT_EVENT(oMineCartDirSwitch, Step, 0) {
  Self(image_speed) = Global(Paused).Truthy() ? Value(0) : Self(LastImageSpeed).Get();
}

// Animation End
BW_OBJECT_EVENT(oMineCartDirSwitch, Other, 7) { Call(instance_destroy); }

BW_OBJECT_EVENT(oMineCartDirSwitch, Draw, 0) { Call(PixelRender_Normal); }

}  // namespace bw::game::mine_cart_track
