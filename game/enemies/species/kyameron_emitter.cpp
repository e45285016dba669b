// `oEnemy_Kyameron_Emitter`, the resting half of the Kyameron: at its spot in the water it rests,
// wakes, and at the end of its jump releases a moving Kyameron, one every cycle whatever became
// of the last.

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::kyameron_emitter {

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

BW_OBJECT_EVENT(oEnemy_Kyameron_Emitter, Create, 0) {
  Call(event_inherited);
  Self(IdleTime) = Call(irandom_range, 75, 120);  // drawn once: every rest is as long
  Self(MovingTime) = 200;
  Call(Enemy_UpdateState, kDormant);
}

BW_OBJECT_EVENT(oEnemy_Kyameron_Emitter, Alarm, 0) { Call(Enemy_UpdateState, kWaking); }

BW_OBJECT_EVENT(oEnemy_Kyameron_Emitter, Alarm, 1) { Call(Enemy_UpdateState, kJumping); }

BW_OBJECT_EVENT(oEnemy_Kyameron_Emitter, Step, 0) {
  Call(event_inherited);
  HoldStep(*this);
}

// The end of the jump: it rests again and lets a moving Kyameron go.
BW_OBJECT_EVENT(oEnemy_Kyameron_Emitter, Other, 7) {
  if (Self(State) != kJumping) return;
  Call(Enemy_UpdateState, kDormant);
  Value init = NewStruct();
  Member(init, RoomIndex) = Self(RoomIndex).Get();
  Member(init, FloorLevel) = Self(FloorLevel).Get();
  Member(init, ItemHolding) = -1;
  const Value moving = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), oMoving, init);
  Member(moving, ParentInst) = Self(id).Get();
  Member(moving, alarm)[0] = Self(MovingTime).Get();
}

}  // namespace bw::game::kyameron_emitter
