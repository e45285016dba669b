// The one way an enemy changes state: store the state, run its entry actions for the enemy's
// kind, refresh its sprite. Only the way out of a freeze is guarded here; everything else is the
// caller's decision. The dying state destroys the enemy with its drop, an optional burst chosen by
// the weapon that destroyed it, and a puff.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_state {

BW_VAR(State);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(StopWatch);
BW_VAR(Hit_Allowed);
BW_VAR(FrozenSparkleTime);
BW_VAR(FrozenSparkleCounter);
BW_VAR(StunTime);
BW_VAR(StunCounter);
BW_VAR(StunnedShake);
BW_VAR(StunnedShakeIniX);
BW_VAR(UnStunWhenHit);
BW_VAR(ShockCounter);
BW_VAR(ShockFrame);
BW_VAR(RoomIndex);
BW_VAR(LightIndex);
BW_VAR(OnFireTime);
BW_VAR(OnFireCounter);
BW_VAR(OnFireInst);
BW_VAR(Stoned);
BW_VAR(FloorLevel);
BW_VAR(GravityStatus);
BW_VAR(ItemHolding);
BW_VAR(Size);
BW_VAR(y_base);
BW_VAR(z);
BW_VAR(vz);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(sprite_index);

BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(Enemy_TransformUpdate);
BW_FUNCTION(Enemy_Destroy);
BW_FUNCTION(Enemy_DestroySpawnItem);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(EffectLayer);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Lighting_UpdateLight_Pos);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(ItemExplosion);
BW_FUNCTION(Item_Allowed);
BW_FUNCTION(Prob);
BW_FUNCTION(clamp);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);

namespace {

constexpr int kAirborne = 5, kStunned = 13, kShocking = 14, kFrozen = 15, kBurning = 16, kPetrified = 17,
              kDying = 18;
constexpr int oReleasedCreature = 19, oFireEffect = 137, oPuffSmall = 251, oPuffLarge = 252, oChicken = 77;
constexpr int sprFlames = 342;
constexpr int sndPuff = 64, sndFreeze = 76, sndBurn = 93;

Value Sound(int index) { return Value::Asset(ASSET_SOUND, index); }

void EnterFrozen(RoutineFrame& f) {
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  f.Self(StopWatch) = true;
  f.Self(Hit_Allowed) = true;
  f.Self(FrozenSparkleCounter) = f.Self(FrozenSparkleTime).Get();
  f.Call(Enemy_TransformUpdate);
  const int puff = f.Call(instance_exists, oPuffLarge).Truthy() ? oPuffSmall : oPuffLarge;
  const Value p = f.Call(instance_create_layer, f.Call(ObjCenterX), f.Call(ObjCenterY),
                         f.Call(EffectLayer, f.Self(FloorLevel).Get()), puff);
  f.Member(p, depth) = f.Self(depth) - 5;
  f.Call(audio_play_sound_stopall, Sound(sndPuff));
  f.Call(audio_play_sound_stopall, Sound(sndFreeze));
}

void EnterBurning(RoutineFrame& f) {
  const Value obj = f.Self(object_index);
  if (obj == 88 || obj == 89) return;
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  f.Self(OnFireCounter) = f.Self(OnFireTime).Get();
  Value init = RoutineFrame::NewStruct();
  RoutineFrame::Member(init, FloorLevel) = f.Self(FloorLevel).Get();
  f.Self(OnFireInst) = f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y) - 2,
                              f.Call(EffectLayer, f.Self(FloorLevel).Get()), oFireEffect, init);
  const Value fire = f.Self(OnFireInst);
  f.Member(fire, sprite_index) = Value::Asset(ASSET_SPRITE, sprFlames);
  f.Member(fire, depth) = f.Self(depth) - 5;
  f.Call(audio_play_sound_stopall, Sound(sndBurn));
}

void EnterShocking(RoutineFrame& f) {
  const Value obj = f.Self(object_index);
  if (obj != 70 && obj != 75) return;
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  f.Self(ShockCounter) = 90;
  if (obj == 75) f.Self(ShockFrame) = 0;
  f.Self(alarm)[0] = -1;
  if (obj == 75) {
    f.Call(Lighting_UpdateLight_Visible, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), true);
    f.Call(Lighting_UpdateLight_Pos, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), f.Self(x).Get(),
           f.Self(y) - 7);
  }
}

// The burst a destroying weapon may add to the drop, by its index.
void DeathBurst(RoutineFrame& f, const Value& cause, const Value& fl) {
  const Value size = f.Self(Size);
  if (cause == 3) {
    Value init = RoutineFrame::NewStruct();
    RoutineFrame::Member(init, FloorLevel) = fl;
    const Value c = f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y_base) - 4,
                           Value("Objs_") + f.Call(GetFloorLevelString, fl), oReleasedCreature, init);
    f.Member(c, z) = 8;
    f.Member(c, vz) = 1.25;
    f.Member(c, State) = 4;
    f.Member(c, alarm)[0] = 30;
  } else if (cause == 4) {
    Value count = 1;
    Value extra = -1;
    if (size == 1) count = f.Call(choose, 1, 1, 1, 2);
    else if (size == 2) count = f.Call(choose, 1, 1, 1, 2, 2);
    else if (size == 3) {
      count = f.Call(choose, 1, 1, 2, 2, 3);
      if (f.Call(Prob, 0.015).Truthy() && f.Call(Item_Allowed, 18, Value(), Value()).Truthy()) extra = 18;
    }
    f.Call(ItemExplosion, f.Self(x).Get(), f.Self(y_base).Get(), fl, 15, 0, count, 0, extra, Value());
  } else if (cause == 5) {
    Value value = f.Call(irandom_range, 1, 5);
    Value extra = -1;
    if (size == 1) value = f.Call(irandom_range, 2, 8);
    else if (size == 2) value = f.Call(irandom_range, 3, 10);
    else if (size == 3) {
      value = f.Call(irandom_range, 4, 15);
      if (f.Call(Prob, 0.05).Truthy() && f.Call(Item_Allowed, 14, Value(), Value()).Truthy()) extra = 14;
    }
    if (f.Self(object_index) == oChicken) value = f.Call(irandom_range, 3, 10);
    f.Call(ItemExplosion, f.Self(x).Get(), f.Self(y_base).Get(), fl, 15, value, Value(), Value(), extra, Value());
  }
}

void EnterDying(RoutineFrame& f, const Value& cause) {
  f.Call(Enemy_Destroy);
  f.Call(Enemy_DestroySpawnItem, f.Self(ItemHolding).Get(), f.Self(Size).Get(), 4, Value());
  const Value fl = f.Call(clamp, f.Self(FloorLevel).Get(), 0, 1);
  DeathBurst(f, cause, fl);
  const Value p =
      f.Call(instance_create_layer, f.Call(ObjCenterX), f.Call(ObjCenterY), f.Call(EffectLayer, fl), oPuffLarge);
  f.Member(p, depth) = f.Self(depth) - 5;
  f.Call(audio_play_sound_stopall, Sound(sndPuff));
}

}  // namespace

BW_SCRIPT(Enemy_UpdateState) {
  const Value state = Arg(0);
  Value cause = Arg(1);
  if (cause.IsUndefined()) cause = 0;
  if (Self(State) == kFrozen && !(state == 10 || state == 18 || state == 12 || state == 19 || state == 16)) return;
  Self(State) = state;
  // Kinds without an entry of their own in a state get none; the species entries of the resting,
  // waking, moving and attacking states belong to the species tables.
  if (state == kAirborne) Self(GravityStatus) = true;
  else if (state == kStunned) {
    Self(StunCounter) = Self(StunTime).Get();
    Self(StunnedShake) = false;
    Self(UnStunWhenHit) = true;
    Self(StunnedShakeIniX) = Self(x).Get();
  } else if (state == kShocking) EnterShocking(*this);
  else if (state == kFrozen) EnterFrozen(*this);
  else if (state == kBurning) EnterBurning(*this);
  else if (state == kPetrified) {
    Self(Hit_Allowed) = true;
    Self(Stoned) = true;
    Call(Enemy_TransformUpdate);
  } else if (state == kDying) EnterDying(*this, cause);
  Call(Enemy_UpdateSprite, Self(State).Get());
}

}  // namespace bw::game::enemy_state
