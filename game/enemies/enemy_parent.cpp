// `oEnemy`, the parent of every enemy and boss body: its Create event gives every shared enemy
// variable its first value, its Step event moves the enemy against the walls and runs the timers
// of the hit states every enemy shares, its Draw event draws the body with its state tint, and its
// Destroy event frees what the enemy owns. `oEnemy_Destroy` is the death effect a dying enemy
// leaves, which drops the enemy's item once its animation reaches its fifth frame.


#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_parent {

BW_VAR(FloorLevel);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(EnemyData);
BW_VAR(y_base);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(vz);
BW_VAR(z);
BW_VAR(OldPosX);
BW_VAR(OldPosY);
BW_VAR(Gravity);
BW_VAR(GravityStatus);
BW_VAR(EnergyIndex);
BW_VAR(EnergyMax);
BW_VAR(Energy);
BW_VAR(Attack);
BW_VAR(Speed);
BW_VAR(Type);
BW_VAR(ColorIndex);
BW_VAR(Dir);
BW_VAR(Size);
BW_VAR(Hit);
BW_VAR(Hit_Allowed);
BW_VAR(Hit_AllowedTimer);
BW_VAR(Hit_TavinWeaponClass);
BW_VAR(Hit_TavinWeaponIndex);
BW_VAR(Hit_TavinWeaponEffect);
BW_VAR(Hit_DirX);
BW_VAR(Hit_DirY);
BW_VAR(Hit_PosX);
BW_VAR(Hit_PosY);
BW_VAR(Hit_Stun);
BW_VAR(Hit_Sound);
BW_VAR(Hit_PlaySound);
BW_VAR(Hit_Started);
BW_VAR(KnockBackEnabled);
BW_VAR(KnockBackTime);
BW_VAR(KnockBackTimeLen);
BW_VAR(KnockBackV);
BW_VAR(KnockBackIgnoreZRule);
BW_VAR(KnockBackIgnoreDestroy);
BW_VAR(KnockBackDone);
BW_VAR(KnockBackColorFrame);
BW_VAR(KnockBackColorFrames);
BW_VAR(Pushback);
BW_VAR(PushbackTime);
BW_VAR(PushbackTimeLen);
BW_VAR(PushbackV);
BW_VAR(PushbackDone);
BW_VAR(StunnedShake);
BW_VAR(StunnedShakeIniX);
BW_VAR(StunnedShakeDir);
BW_VAR(UnStunWhenHit);
BW_VAR(StunTime);
BW_VAR(StunCounter);
BW_VAR(StunDone);
BW_VAR(FrozenSparkleTime);
BW_VAR(FrozenSparkleCounter);
BW_VAR(OnFireTime);
BW_VAR(OnFireCounter);
BW_VAR(OnFireInst);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(InWaterSprXOffset);
BW_VAR(InWaterSprYOffset);
BW_VAR(InWater);
BW_VAR(StopWatch);
BW_VAR(Stoned);
BW_VAR(CanHurtTavin);
BW_VAR(CanShock);
BW_VAR(ShockCounter);
BW_VAR(ShockDone);
BW_VAR(PreDestroyed);
BW_VAR(Destroyed);
BW_VAR(DestroyObj);
BW_VAR(DestroySound);
BW_VAR(DestroyIgnore);
BW_VAR(IgnoreWalls);
BW_VAR(ContainInRoom);
BW_VAR(ContainInRoomBounce);
BW_VAR(CollidedWallList);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_Bounce_NewVFactor);
BW_VAR(Sight);
BW_VAR(SightDist);
BW_VAR(SightOffset);
BW_VAR(JumpLanded);
BW_VAR(LightIndex);
BW_VAR(Reset_StartX);
BW_VAR(Reset_StartY);
BW_VAR(LastImageSpeed);
BW_VAR(State);
BW_VAR(SaveVariables);
BW_VAR(TMID_Water_Upper);
BW_VAR(TMID_Water_Lower);
BW_VAR(Paused);
BW_VAR(RoomTransition);
BW_VAR(CurrentRoomX);
BW_VAR(CurrentRoomY);
BW_VAR(CurrentRoomW);
BW_VAR(CurrentRoomH);
BW_VAR(ItemHolding);
BW_VAR(GuruBarInst);
BW_VAR(DestroyGurus);
BW_VAR(RoomIndex);
BW_VAR(SpawnItem);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(sprite_width);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);

BW_FUNCTION(is_struct);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_exists);
BW_FUNCTION(array_create);
BW_FUNCTION(OnWaterTile);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(ObjCenterX);
BW_FUNCTION(ObjCenterY);
BW_FUNCTION(EffectLayer);
BW_FUNCTION(WallCollision);
BW_FUNCTION(Enemy_CheckHit);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_Destroy);
BW_FUNCTION(Enemy_DestroySpawnItem);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(irandom_range);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(Lighting_DestroyLight);
BW_FUNCTION(variable_instance_exists);

namespace {

constexpr int oCamera = 43, oEnemyDeathEffect = 80, oGuru = 89, oSparkle = 285;
constexpr int sndEnemyHit = 92, sndEnemyDies = 93;
constexpr int kDsList = 2;
constexpr int kKnockedBack = 10, kPushedBack = 11, kStunned = 13, kShocking = 14, kFrozen = 15, kBurning = 16,
              kPetrified = 17;

// The room edge on one axis, while the camera is not moving between rooms: a move that would come
// within 16 pixels of the edge bounces or stops, and counts as a wall met. An enemy being knocked
// back does not bounce. Nothing in the move changes the state or the bounce flag before this.
void KeepInRoom(RoutineFrame& f, bool horizontal) {
  const bool bounce = f.Self(ContainInRoomBounce).Truthy() && f.Self(State) != kKnockedBack;
  if (!(f.Member(oCamera, RoomTransition) == 0)) return;
  const auto v = f.Self(horizontal ? vx : vy);
  const Value pos = horizontal ? f.Self(x).Get() : f.Self(y_base).Get();
  const Value start = f.Global(horizontal ? CurrentRoomX : CurrentRoomY);
  const Value extent = f.Global(horizontal ? CurrentRoomW : CurrentRoomH);
  if (pos + v <= start + 16 || pos + v >= start + extent - 16) {
    if (bounce) v = v * -f.Self(WallCollide_Bounce_NewVFactor).Real();
    else v = 0;
    f.Self(horizontal ? WallCollide_X : WallCollide_Y) = true;
  }
}

// One axis of the move: what blocks it, a bounce or a stop at contact, the room edge where the
// enemy is kept inside. Returns the wall test's result (true when there was none to run).
//
// A standing enemy asks the same question on both axes: with no horizontal speed and its x where
// it was, the vertical test with no vertical speed is the horizontal one again, at the same place
// against the same walls, and its list is already in hand. `*same` (horizontal axis) says whether
// the horizontal test was such a one; the vertical axis then keeps its list. Only a test that met
// walls is kept: each wall met costs its flags read anew, where an empty test is cheap to repeat.
bool MoveAxis(RoutineFrame& f, bool horizontal, bool* same) {
  const auto v = f.Self(horizontal ? vx : vy);
  bool moved = true;
  const Value walls = f.Self(CollidedWallList);
  const bool tested = !f.Self(IgnoreWalls).Truthy();
  const bool standing = v == 0;
  const double x0 = horizontal ? f.Self(x).Real() : 0;
  if (tested && (horizontal || !*same || !standing))
    moved = f.Call(WallCollision, walls, horizontal ? v.Get() : Value(0), horizontal ? Value(0) : v.Get(), asset::oWall)
                .Truthy();
  const bool met = f.Call(ds_list_size, walls) > 0;
  f.Self(horizontal ? WallCollide_X : WallCollide_Y) = met;
  if (met) {
    if (f.Self(State) != kKnockedBack && f.Self(WallCollide_Bounce).Truthy())
      v = v * -f.Self(WallCollide_Bounce_NewVFactor).Real();
    else
      v = 0;
  }
  if (f.Self(ContainInRoom).Truthy()) KeepInRoom(f, horizontal);
  if (horizontal) {
    f.Self(x) = f.Self(x) + v;
    *same = standing && tested && met && f.Self(x).Real() == x0;
  } else {
    f.Call(ObjSetY, f.Self(y_base) + v);
  }
  return moved;
}

// The water test a species turns on: whether the enemy stands in water on its floor's map.
void TestWater(RoutineFrame& f) {
  UserVariableName& map = f.Self(FloorLevel) == 1 ? TMID_Water_Upper : TMID_Water_Lower;
  f.Self(InWater) = f.Call(OnWaterTile, f.Global(map).Get(), f.Self(x).Get(), f.Self(y_base).Get());
}

// In the air: gravity pulls, up to a falling speed of 10, until the enemy lands.
void Fall(RoutineFrame& f) {
  f.Self(vz) = f.Self(vz) + f.Self(Gravity);
  if (f.Self(vz) < -10) f.Self(vz) = -10;
  f.Self(z) = f.Self(z) + f.Self(vz);
  if (f.Self(z) <= 0) {
    f.Self(z) = 0;
    f.Self(vz) = 0;
    f.Self(GravityStatus) = false;
    f.Self(JumpLanded) = true;
  }
}

// Turned to stone: no move and no animation.
void StandPetrified(RoutineFrame& f) {
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  f.Call(ObjSetImageSpeed, 0);
}

// A creeping approach to a wall that ran out of steps: the enemy goes back where it stood and is
// removed, leaving a death effect.
void RemoveAfterFailedMove(RoutineFrame& f) {
  f.Self(x) = f.Self(OldPosX).Get();
  f.Call(ObjSetY, f.Self(OldPosY).Get());
  f.Call(instance_create_layer, f.Call(ObjCenterX), f.Call(ObjCenterY), "ObjsHighest", oEnemyDeathEffect);
  f.Self(Destroyed) = true;
  f.Call(instance_destroy, f.Self(id).Get());
}

// The flames of a burning enemy go where it goes.
void CarryFire(RoutineFrame& f, const Value& fire) {
  f.Member(fire, x) = f.Self(x).Get();
  f.Member(fire, y) = f.Self(y) - 2;
}

// The wait after a blocked or harmless hit runs down; at its end hits land again.
void CountDownHitWait(RoutineFrame& f) {
  f.Self(Hit_AllowedTimer) = f.Self(Hit_AllowedTimer) - 1;
  if (f.Self(Hit_AllowedTimer) <= 0) {
    f.Self(Hit_Allowed) = true;
    f.Self(Hit_AllowedTimer) = 0;
  }
}

void KnockBackStep(RoutineFrame& f) {
  f.Self(KnockBackTime) = f.Self(KnockBackTime) - 1;
  f.Self(KnockBackColorFrame) = (f.Self(KnockBackColorFrame).Int() + 1) % f.Global(KnockBackColorFrames).Int();
  const bool dying = f.Self(Energy) <= 0.05;
  if (f.Self(KnockBackTime) == f.Self(KnockBackTimeLen) - 5 && dying && !f.Self(KnockBackIgnoreDestroy).Truthy())
    f.Call(audio_play_sound_stopall, f.Self(DestroySound).Get());
  if (f.Self(KnockBackTime) == 10) {
    bool stop = true;
    if (f.Self(KnockBackIgnoreZRule).Truthy() && f.Self(z) > 0) {
      if (f.Self(Energy) > 0.05) {
        stop = false;
      } else {
        f.Self(Gravity) = 0;
        f.Self(KnockBackTime) = 0;
      }
    }
    if (stop) {
      f.Self(vx) = 0;
      f.Self(vy) = 0;
    }
  }
  if (f.Self(KnockBackTime) == 0) {
    if (f.Self(Energy) > 0.05) {
      f.Self(Hit_Allowed) = true;
      f.Self(Pushback) = false;
      if (f.Self(StopWatch).Truthy()) {
        f.Call(Enemy_UpdateState, kFrozen);
        return;
      }
      if (f.Self(Stoned).Truthy()) {
        f.Call(Enemy_UpdateState, kPetrified);
        return;
      }
      if (f.Self(Hit_Stun).Truthy()) {
        f.Call(Enemy_UpdateState, kStunned);
        return;
      }
      f.Self(KnockBackDone) = true;
    } else {
      if (!f.Self(KnockBackIgnoreDestroy).Truthy()) {
        Value init = RoutineFrame::NewStruct();
        RoutineFrame::Member(init, SpawnItem) = f.Self(ItemHolding).Get();
        RoutineFrame::Member(init, Size) = f.Self(Size).Get();
        RoutineFrame::Member(init, y_base) = f.Self(y_base).Get();
        const Value effect = f.Call(instance_create_layer, f.Call(ObjCenterX), f.Call(ObjCenterY), "ObjsHighest",
                                    f.Self(DestroyObj).Get(), init);
        f.Member(effect, FloorLevel) = f.Self(FloorLevel).Get();
      }
      f.Self(PreDestroyed) = true;
      f.Self(Hit_Allowed) = false;
    }
  }
  if (f.Self(KnockBackTime) <= -8 && !f.Self(DestroyIgnore).Truthy()) f.Call(Enemy_Destroy);
}

// The flags that say a hit or a hit state's end happened in this step, cleared before the hit is
// resolved.
UserVariableName* const kOneStepFlags[] = {&Hit_Started, &KnockBackDone, &PushbackDone,
                                           &StunDone,    &ShockDone,     &PreDestroyed};

// The timers of the hit states every enemy shares.
void TimedStateStep(RoutineFrame& f, const Value& state) {
  if (state == kShocking) {
    f.Self(ShockCounter) = f.Self(ShockCounter) - 1;
    if (f.Self(ShockCounter) == 0) f.Self(ShockDone) = true;
  } else if (state == kStunned) {
    f.Self(StunCounter) = f.Self(StunCounter) - 1;
    if (f.Self(StunCounter) <= 60) f.Self(StunnedShake) = true;
    if (f.Self(StunnedShake).Truthy()) {
      f.Self(x) = f.Self(x) + f.Self(StunnedShakeDir);
      if (f.Self(x) >= f.Self(StunnedShakeIniX) + 1 || f.Self(x) <= f.Self(StunnedShakeIniX) - 1)
        f.Self(StunnedShakeDir) = -f.Self(StunnedShakeDir).Real();
    }
    if (f.Self(StunCounter) == 0) {
      f.Self(StunnedShake) = false;
      f.Self(UnStunWhenHit) = false;
      f.Self(StunDone) = true;
    }
  } else if (state == kKnockedBack) {
    KnockBackStep(f);
  } else if (state == kPushedBack) {
    f.Self(PushbackTime) = f.Self(PushbackTime) - 1;
    if (f.Self(PushbackTime) <= 0) {
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      f.Self(Hit_Allowed) = true;
      f.Self(Pushback) = false;
      f.Self(PushbackDone) = true;
    }
  } else if (state == kFrozen) {
    if (f.Self(object_index) == oGuru) {
      f.Member(f.Self(GuruBarInst).Get(), DestroyGurus) = true;
    } else {
      f.Self(FrozenSparkleCounter) = f.Self(FrozenSparkleCounter) - 1;
      if (f.Self(FrozenSparkleCounter) <= 0) {
        const Value s =
            f.Call(instance_create_layer, f.Call(irandom_range, f.Self(bbox_left).Get(), f.Self(bbox_right).Get()),
                   f.Call(irandom_range, f.Self(bbox_top).Get(), f.Self(bbox_bottom).Get()),
                   f.Call(EffectLayer, f.Self(FloorLevel).Get()), oSparkle);
        f.Member(s, depth) = f.Self(depth) - 5;
        f.Self(FrozenSparkleCounter) = f.Self(FrozenSparkleTime).Get();
      }
    }
  } else if (state == kBurning) {
    if (f.Self(object_index) == oGuru) {
      if (f.Self(Type) == 1) f.Member(f.Self(GuruBarInst).Get(), DestroyGurus) = true;
    } else {
      f.Self(OnFireCounter) = f.Self(OnFireCounter) - 1;
      if (f.Self(OnFireCounter) <= 0) {
        if (f.Self(ItemHolding) != -1) f.Call(Enemy_DestroySpawnItem, f.Self(ItemHolding).Get(), f.Self(Size).Get());
        f.Call(Enemy_Destroy);
      }
    }
  }
}

}  // namespace

BW_OBJECT_EVENT(oEnemy, Create, 0) {
  Self(visible) = false;
  const Value floor = Self(FloorLevel);
  Self(layer) = (floor == 1 || floor == 2) ? Global(LayerID_Objs_Upper).Get() : Global(LayerID_Objs_Lower).Get();
  Self(y_base) = Self(y).Get();
  for (VariableName* v : {&vx, &vy, &vz, &z, &OldPosX, &OldPosY, &Gravity}) Self(*v) = 0;
  Self(GravityStatus) = false;
  Self(EnergyIndex) = 0;
  Self(EnergyMax) = 1;
  Self(Energy) = 1;
  Self(Attack) = 0;
  const Value record = Global(EnemyData)[Self(object_index).Int()];
  if (Call(is_struct, record).Truthy()) {
    Call(Enemy_SetEnergy, Member(record, EnergyIndex).Get());
    Self(Attack) = Member(record, Attack).Get();
  }
  Self(Speed) = 0;
  Self(Type) = 0;
  Self(ColorIndex) = 0;
  Self(Dir) = 2.0;
  Self(Size) = 2;
  Self(Hit) = false;
  Self(Hit_Allowed) = true;
  Self(Hit_AllowedTimer) = 0;
  Self(Hit_TavinWeaponClass) = -1;
  Self(Hit_TavinWeaponIndex) = 0;
  Self(Hit_TavinWeaponEffect) = 0;
  Self(Hit_DirX) = 0;
  Self(Hit_DirY) = 0;
  Self(Hit_PosX) = 0;
  Self(Hit_PosY) = 0;
  Self(Hit_Stun) = false;
  Self(Hit_Sound) = Value::Asset(ASSET_SOUND, sndEnemyHit);
  Self(Hit_PlaySound) = true;
  Self(Hit_Started) = false;
  Self(KnockBackEnabled) = true;
  Self(KnockBackTime) = 0;
  Self(KnockBackTimeLen) = 20;
  Self(KnockBackV) = 4.5;
  Self(KnockBackIgnoreZRule) = false;
  Self(KnockBackIgnoreDestroy) = false;
  Self(KnockBackDone) = false;
  Self(KnockBackColorFrame) = 0;
  Self(Pushback) = false;
  Self(PushbackTime) = 0;
  Self(PushbackTimeLen) = 12;
  Self(PushbackV) = 3;
  Self(PushbackDone) = false;
  Self(StunnedShake) = false;
  Self(StunnedShakeIniX) = 0;
  Self(StunnedShakeDir) = 1;
  Self(UnStunWhenHit) = false;
  Self(StunTime) = 240;
  Self(StunCounter) = 0;
  Self(StunDone) = false;
  Self(FrozenSparkleTime) = 40;
  Self(FrozenSparkleCounter) = 0;
  Self(OnFireTime) = 80;
  Self(OnFireCounter) = 0;
  Self(OnFireInst) = -4;
  Self(CheckForWater) = false;
  Self(InWaterSprW) = Self(sprite_width).Get();
  Self(InWaterSprXOffset) = 0;
  Self(InWaterSprYOffset) = -3;
  Self(InWater) = false;
  Self(StopWatch) = false;
  Self(Stoned) = false;
  Self(CanHurtTavin) = true;
  Self(CanShock) = false;
  Self(ShockCounter) = 0;
  Self(ShockDone) = false;
  Self(PreDestroyed) = false;
  Self(Destroyed) = false;
  Self(DestroyObj) = oEnemyDeathEffect;
  Self(DestroySound) = Value::Asset(ASSET_SOUND, sndEnemyDies);
  Self(DestroyIgnore) = false;
  Self(IgnoreWalls) = false;
  Self(ContainInRoom) = false;
  Self(ContainInRoomBounce) = true;
  Self(CollidedWallList) = Call(ds_list_create);
  Self(WallCollide_X) = false;
  Self(WallCollide_Y) = false;
  Self(WallCollide_Bounce) = false;
  Self(WallCollide_Bounce_NewVFactor) = 1;
  Self(Sight) = true;
  Self(SightDist) = 100;
  Self(SightOffset) = 10;
  Self(JumpLanded) = false;
  Self(LightIndex) = -1;
  Self(Reset_StartX) = Self(x).Get();
  Self(Reset_StartY) = Self(y).Get();
  Self(LastImageSpeed) = Self(image_speed).Get();
  Self(State) = 0;
  Self(SaveVariables) = Call(array_create, 0);
}

BW_OBJECT_EVENT(oEnemy, Step, 0) {
  if (Self(CheckForWater).Truthy()) TestWater(*this);
  if (Global(Paused).Truthy()) return;
  Self(JumpLanded) = false;
  if (Self(GravityStatus).Truthy() && Self(Gravity) != 0) Fall(*this);
  if (Self(State) == kPetrified) StandPetrified(*this);
  Self(OldPosX) = Self(x).Get();
  Self(OldPosY) = Self(y_base).Get();
  bool same = false;
  MoveAxis(*this, true, &same);
  // The vertical result stands for the whole move.
  if (!MoveAxis(*this, false, &same)) {
    RemoveAfterFailedMove(*this);
    return;
  }
  const Value fire = Self(OnFireInst);
  if (Call(instance_exists, fire).Truthy()) CarryFire(*this, fire);
  if (Self(Hit_AllowedTimer) > 0) CountDownHitWait(*this);
  for (UserVariableName* v : kOneStepFlags) Self(*v) = false;
  Call(Enemy_CheckHit);
  TimedStateStep(*this, Self(State));
}

BW_OBJECT_EVENT(oEnemy, Draw, 0) {
  Call(Enemy_PixelRender);
  Call(draw_self);
  Call(shader_reset);
  Call(Obj_DrawInWater);
}

BW_OBJECT_EVENT(oEnemy, Destroy, 0) {
  // Destroyed before its Create event ran, the enemy has no list yet.
  if (Call(variable_instance_exists, Self(id).Get(), "CollidedWallList").Truthy()) {
    const Value list = Self(CollidedWallList);
    if (Call(ds_exists, list, kDsList).Truthy()) Call(ds_list_destroy, list);
  }
  Call(Lighting_DestroyLight, Self(RoomIndex).Get(), Self(LightIndex).Get());
}

BW_OBJECT_EVENT(oEnemy_Destroy, Step, 0) {
  if (Self(image_index) >= 4 && Call(variable_instance_exists, Self(id).Get(), "SpawnItem").Truthy() &&
      Self(SpawnItem) != -1 && Self(SpawnItem) != -4) {
    Call(Enemy_DestroySpawnItem, Self(SpawnItem).Get(), Self(Size).Get());
    Self(SpawnItem) = -4;
  }
}

}  // namespace bw::game::enemy_parent
