// `oEnemy_Kyameron_Moving`, the water creature its emitter releases: it bounces diagonally across
// the water leaving sparkles, turning back at the shore and at walls, and once its moving time is
// over bursts at the first shore or wall; struck by the hero it bursts at once and its emitter
// starts its rest again.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::kyameron_moving {

using namespace species_frame;

BW_VAR(IdleTime);
BW_VAR(MovingTime);
BW_VAR(RoomIndex);
BW_VAR(FloorLevel);
BW_VAR(ItemHolding);
BW_VAR(ParentInst);
BW_VAR(Speed);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(TMID);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(Timeout);
BW_VAR(SparkleDelay);
BW_VAR(Hit_PlaySound);
BW_VAR(State);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(OnWaterTile);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_exists);

namespace {
constexpr int oMoving = 99, oBurst = 98, oSparkle = 285;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Kyameron_Moving, Create, 0) {
  Call(event_inherited);
  Self(Speed) = 1.5;
  Self(vx) = Call(choose, -1, 1) * Self(Speed);
  Self(vy) = Call(choose, -1, 1) * Self(Speed);
  Self(WallCollide_Bounce) = true;
  Self(TMID) = Self(FloorLevel) == 1 ? Global(TMID_Water_Upper).Get() : Global(TMID_Water_Lower).Get();
  Self(Timeout) = false;
  Self(ParentInst) = -4;
  Self(SparkleDelay) = 8;
  Self(Hit_PlaySound) = false;
  Self(alarm)[1] = Self(SparkleDelay).Get();
  Call(Enemy_UpdateState, kWalking);
}

BW_OBJECT_EVENT(oEnemy_Kyameron_Moving, Alarm, 0) { Self(Timeout) = true; }

BW_OBJECT_EVENT(oEnemy_Kyameron_Moving, Alarm, 1) {
  Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), oSparkle);
  Self(alarm)[1] = Self(SparkleDelay).Get();
}

BW_OBJECT_EVENT(oEnemy_Kyameron_Moving, Step, 0) {
  Call(event_inherited);
  // One step ahead on each axis: off the water it turns back, or once its time is over it meets
  // the shore.
  const bool timeout = Self(Timeout).Truthy();
  if (!Call(OnWaterTile, Self(TMID).Get(), Self(x) + Self(vx), Self(y).Get()).Truthy()) {
    if (timeout) Self(WallCollide_X) = true;
    else Self(vx) = -Self(vx).Real();
  }
  if (!Call(OnWaterTile, Self(TMID).Get(), Self(x).Get(), Self(y) + Self(vy)).Truthy()) {
    if (timeout) Self(WallCollide_Y) = true;
    else Self(vy) = -Self(vy).Real();
  }
  const bool struck = Self(State) == kKnockBack;
  if (struck || (timeout && (Self(WallCollide_X).Truthy() || Self(WallCollide_Y).Truthy()))) {
    Call(instance_destroy);
    Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), oBurst);
    const Value emitter = Self(ParentInst);
    if (struck && Call(instance_exists, emitter).Truthy()) Member(emitter, alarm)[0] = Member(emitter, IdleTime).Get();
    return;
  }
  HoldStep(*this);
}

}  // namespace bw::game::kyameron_moving
