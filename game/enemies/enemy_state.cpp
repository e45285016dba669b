// The one way an enemy changes state: store the state, run its entry actions for the enemy's
// kind, refresh its sprite. Only the way out of a freeze is guarded here; everything else is the
// caller's decision. The dying state destroys the enemy with its drop, an optional burst chosen by
// the weapon that destroyed it, and a puff.

#include <cmath>

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::enemy_state {

// Carries out an enemy's change of state in one synchronous call. Enemy_UpdateState stores the new
// number and picks an entry function by it; that function usually switches on object_index and
// sets up velocity, frames, alarms and any effects. Entry functions return nothing: they write to
// the instance through the frame they receive, and what they leave in its fields and alarm slots
// drives the state from then on. The sprite is refreshed last, because entries can change the
// facing and even the state. An entry may call Enemy_UpdateState again, so State can differ once
// it returns.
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

BW_VAR(IdleTime);
BW_VAR(IdleDelay);
BW_VAR(IdleFrames);
BW_VAR(SleepDelay);
BW_VAR(SpawnDelay);
BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(AllowSpawn);
BW_VAR(Visible);
BW_VAR(Speed);
BW_VAR(WalkSpeed);
BW_VAR(RunSpeed);
BW_VAR(JumpSpeed);
BW_VAR(JumpVZ);
BW_VAR(JumpZ);
BW_VAR(MaxSpeed);
BW_VAR(Speed_Initial);
BW_VAR(Speed1);
BW_VAR(Speed2);
BW_VAR(Speed3);
BW_VAR(AttackSpeed);
BW_VAR(AttackFrames);
BW_VAR(SpeedThrow);
BW_VAR(SlowdownSpeed);
BW_VAR(FacingDir);
BW_VAR(AngleDir);
BW_VAR(LookDir);
BW_VAR(ChangeDirDelayMin);
BW_VAR(ChangeDirDelayMax);
BW_VAR(MoveDelay);
BW_VAR(ShootDelay);
BW_VAR(MouthFrameDelay);
BW_VAR(ShotCount);
BW_VAR(ShootCounter);
BW_VAR(FireballCount);
BW_VAR(Shoot);
BW_VAR(CanShoot);
BW_VAR(OpenMouth);
BW_VAR(CanFly);
BW_VAR(Type);
BW_VAR(StandPause);
BW_VAR(CanShootPause);
BW_VAR(JumpDelay);
BW_VAR(StandingHeadChecks);
BW_VAR(StandinHeadTurnDelay);
BW_VAR(PlayRunSound);
BW_VAR(WeaponInst);
BW_VAR(DirtInst);
BW_VAR(Script);
BW_VAR(ScriptPos);
BW_VAR(ScriptLen);
BW_VAR(Dir);
BW_VAR(HeadDir);
BW_VAR(NextDir);
BW_VAR(Hops);
BW_VAR(Gravity);
BW_VAR(Strafe);
BW_VAR(SpinAllowed);
BW_VAR(HeadSpr);
BW_VAR(Spin);
BW_VAR(SpinDist);
BW_VAR(SpinDistStart);
BW_VAR(SpinAngle);
BW_VAR(PickedUp);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_Bounce_NewVFactor);
BW_VAR(Cape);
BW_VAR(Facing);
BW_VAR(IsHole);
BW_VAR(LayerID_ObjsHighest);
BW_VAR(LayerID_Objs_Upper);
BW_VAR(LayerID_Objs_Lower);
BW_VAR(TMID_Tiles_Ceiling);
BW_VAR(TMID_Tiles_Highest);
BW_VAR(TMID_Tiles_Higher);
BW_VAR(TMID_Decor_Upper);
BW_VAR(TMID_Walls_Upper);
BW_VAR(TMID_StairMonumentsDecor);
BW_VAR(TMID_StairMonuments);
BW_VAR(TMID_Decor_Lower);
BW_VAR(TMID_Walls_Lower);
BW_VAR(TMID_Floor_Upper);
BW_VAR(TMID_Floor_Lower);
BW_BUILTIN_VAR(image_index);
BW_BUILTIN_VAR(image_number);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(mask_index);

BW_FUNCTION(Enemy_UpdateSprite);
BW_FUNCTION(ObjSetImageSpeed);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(RandomDir);
BW_FUNCTION(instance_place);
BW_FUNCTION(place_meeting);
BW_FUNCTION(point_direction);
BW_FUNCTION(point_distance);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(collision_point);
BW_FUNCTION(tilemap_get_at_pixel);
BW_FUNCTION(ds_grid_get);
BW_FUNCTION(ds_grid_set);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(irandom);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_UpdateV);
BW_FUNCTION(Enemy_ShootRedBall);
BW_FUNCTION(Buzz_UpdateDir);
BW_FUNCTION(Chicken_PickNewDir);
BW_FUNCTION(Crab_UpdateDir);
BW_FUNCTION(Eyegore_UpdateDir);
BW_FUNCTION(Gibdo_UpdateDir);
BW_FUNCTION(Goriya_UpdateDir);
BW_FUNCTION(Helmasaur_UpdateDir);
BW_FUNCTION(Zarav_UpdateDir);
BW_FUNCTION(Hoarder_UpdateDir);
BW_FUNCTION(Leever_UpdateDir);
BW_FUNCTION(Octorok_UpdateDir);
BW_FUNCTION(Rat_UpdateDir);
BW_FUNCTION(Rope_UpdateDir);
BW_FUNCTION(Skeleton_UpdateDir);
BW_FUNCTION(SnapDragon_UpdateDir);
BW_FUNCTION(Soldier_UpdateDir);
BW_FUNCTION(Soldier_UpdateHead);
BW_FUNCTION(Soldier_Simple_LookSideDir);
BW_FUNCTION(Soldier_Advanced_UpdateRunningDir);
BW_FUNCTION(Soldier_UpdateWeaponSprite);
BW_FUNCTION(Tektite_UpdateDir);
BW_FUNCTION(Zol_UpdateDir);
BW_FUNCTION(Kodongo_Shoot);
BW_FUNCTION(Octorok_Shots);
BW_FUNCTION(Vezud_Shoot);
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

// These are values of State. The freeze guard in Enemy_UpdateState spells 16 and 18 as plain
// numbers, so renumbering a state here means changing it there too.
constexpr int kAirborne = 5, kStunned = 13, kShocking = 14, kFrozen = 15, kBurning = 16, kPetrified = 17,
              kDying = 18;
constexpr int oReleasedCreature = 19, oFireEffect = 137, oPuffSmall = 251, oPuffLarge = 252, oChicken = 77;
constexpr int sprFlames = 342;
constexpr int sndPuff = 64, sndFreeze = 76, sndBurn = 93;

// Tags the index as a sound, so the audio calls get an asset reference and not a bare number.
Value Sound(int index) { return Value::Asset(ASSET_SOUND, index); }

void EnterFrozen(RoutineFrame& f) {
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  f.Self(StopWatch) = true;
  // Set whatever it was before, so a block on hits does not carry over into the freeze.
  f.Self(Hit_Allowed) = true;
  // The counter is reloaded from its configured length, so each freeze starts a full sparkle
  // interval.
  f.Self(FrozenSparkleCounter) = f.Self(FrozenSparkleTime).Get();
  f.Call(Enemy_TransformUpdate);
  // Given an object index, instance_exists asks about every instance of it. While one large puff
  // is showing, further enemies that freeze get the small one.
  const int puff = f.Call(instance_exists, oPuffLarge).Truthy() ? oPuffSmall : oPuffLarge;
  const Value p = f.Call(instance_create_layer, f.Call(ObjCenterX), f.Call(ObjCenterY),
                         f.Call(EffectLayer, f.Self(FloorLevel).Get()), puff);
  // A lower depth draws in front: an enemy at depth 100 gets its puff at 95.
  f.Member(p, depth) = f.Self(depth) - 5;
  f.Call(audio_play_sound_stopall, Sound(sndPuff));
  f.Call(audio_play_sound_stopall, Sound(sndFreeze));
}

void EnterBurning(RoutineFrame& f) {
  const Value obj = f.Self(object_index);
  // For these two kinds only the entry is skipped. State already holds 16 by now, and the sprite
  // refresh still follows.
  if (obj == 88 || obj == 89) return;
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  f.Self(OnFireCounter) = f.Self(OnFireTime).Get();
  // Variables in the init struct are set before the new instance's Create event runs, so the
  // flames know their floor level from the start.
  Value init = RoutineFrame::NewStruct();
  RoutineFrame::Member(init, FloorLevel) = f.Self(FloorLevel).Get();
  // The handle is kept on the enemy so the flames can be reached after this call.
  f.Self(OnFireInst) = f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y) - 2,
                              f.Call(EffectLayer, f.Self(FloorLevel).Get()), oFireEffect, init);
  const Value fire = f.Self(OnFireInst);
  f.Member(fire, sprite_index) = Value::Asset(ASSET_SPRITE, sprFlames);
  f.Member(fire, depth) = f.Self(depth) - 5;
  f.Call(audio_play_sound_stopall, Sound(sndBurn));
}

// Only two kinds have a shock entry. Both stop for a count of 90; object 75 also restarts its
// shock frames and switches on its light.
void EnterShocking(RoutineFrame& f) {
  const Value obj = f.Self(object_index);
  if (obj != 70 && obj != 75) return;
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  f.Self(ShockCounter) = 90;
  if (obj == 75) f.Self(ShockFrame) = 0;
  // Cancels the pending timer, which would otherwise run out in the middle of the shock.
  f.Self(alarm)[0] = -1;
  if (obj == 75) {
    f.Call(Lighting_UpdateLight_Visible, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), true);
    // The light sits 7 pixels above the enemy's y: at y 100 it is placed at 93.
    f.Call(Lighting_UpdateLight_Pos, f.Self(RoomIndex).Get(), f.Self(LightIndex).Get(), f.Self(x).Get(),
           f.Self(y) - 7);
  }
}

// The burst a destroying weapon may add to the drop, by its index.
void DeathBurst(RoutineFrame& f, const Value& cause, const Value& fl) {
  // Sizes other than 1, 2 and 3 keep the starting values of the branches below. A cause other than
  // 3, 4 or 5 adds no burst.
  const Value size = f.Self(Size);
  if (cause == 3) {
    Value init = RoutineFrame::NewStruct();
    RoutineFrame::Member(init, FloorLevel) = fl;
    // The layer name is built from the floor level, which the caller has already clamped to 0 or
    // 1.
    const Value c = f.Call(instance_create_layer, f.Self(x).Get(), f.Self(y_base) - 4,
                           Value("Objs_") + f.Call(GetFloorLevelString, fl), oReleasedCreature, init);
    f.Member(c, z) = 8;
    f.Member(c, vz) = 1.25;
    // Written straight into the field, so no entry actions run for the creature; its first timer
    // is set by hand on the next line.
    f.Member(c, State) = 4;
    f.Member(c, alarm)[0] = 30;
  } else if (cause == 4) {
    Value count = 1;
    Value extra = -1;
    // choose picks each argument with equal chance, so repeats act as weights. Size 1 gives two
    // items 1 time in 4, size 2 gives two 1 time in 3, and size 3 gives three 1 time in 5.
    if (size == 1) count = f.Call(choose, 1, 1, 1, 2);
    else if (size == 2) count = f.Call(choose, 1, 1, 1, 2, 2);
    else if (size == 3) {
      count = f.Call(choose, 1, 1, 2, 2, 3);
      // Item_Allowed is consulted only after the rare roll has succeeded.
      if (f.Call(Prob, 0.015).Truthy() && f.Call(Item_Allowed, 18, Value(), Value()).Truthy()) extra = 18;
    }
    // The count travels as the sixth argument with 0 as the fifth. The cause 5 branch passes its
    // rolled value as the fifth and leaves the sixth undefined.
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
    // Replaces whatever the size rolled, so a chicken yields 3 to 10 at any size. An extra item
    // won above is kept.
    if (f.Self(object_index) == oChicken) value = f.Call(irandom_range, 3, 10);
    f.Call(ItemExplosion, f.Self(x).Get(), f.Self(y_base).Get(), fl, 15, value, Value(), Value(), extra, Value());
  }
}

// Enemy_Destroy comes first, yet the drop, burst and puff still read the enemy's size, position,
// floor and depth. The instance must therefore stay readable until the end of this call.
void EnterDying(RoutineFrame& f, const Value& cause) {
  f.Call(Enemy_Destroy);
  f.Call(Enemy_DestroySpawnItem, f.Self(ItemHolding).Get(), f.Self(Size).Get(), 4, Value());
  // Flying enemies can be on floor level 2. Clamping brings the burst and the puff down to level
  // 1, for example when object 95 dies in flight.
  const Value fl = f.Call(clamp, f.Self(FloorLevel).Get(), 0, 1);
  DeathBurst(f, cause, fl);
  const Value p =
      f.Call(instance_create_layer, f.Call(ObjCenterX), f.Call(ObjCenterY), f.Call(EffectLayer, fl), oPuffLarge);
  f.Member(p, depth) = f.Self(depth) - 5;
  f.Call(audio_play_sound_stopall, Sound(sndPuff));
}


// --- Species entries of the resting and waking states -------------------------------------------

constexpr int oHero = 218;

// Reads through the object index and not an instance id, so no hero handle has to be stored on the
// enemy.
Value HeroX(RoutineFrame& f) { return f.Member(oHero, x).Get(); }
Value HeroY(RoutineFrame& f) { return f.Member(oHero, y).Get(); }
void ImageSpeed(RoutineFrame& f, double v) { f.Call(ObjSetImageSpeed, v); }
// A positive value starts the countdown in steps and -1 stops it. Alarms left unmentioned in an
// entry keep running from the previous state.
void Alarm(RoutineFrame& f, int n, const Value& v) { f.Self(alarm)[n] = v; }
// The Kodongo's pause or walk lasts the current script row, and the rows repeat.
void NextScriptRow(RoutineFrame& f) {
  // Column 1 of the grid holds the duration, and it is read before the position moves on. With
  // ScriptLen 4, position 3 wraps to 0. ScriptLen is the divisor and must not be 0.
  Alarm(f, 0, f.Call(ds_grid_get, f.Self(Script).Get(), 1, f.Self(ScriptPos).Get()));
  f.Self(ScriptPos) = (f.Self(ScriptPos).Int() + 1) % f.Self(ScriptLen).Int();
}

// The Zol drops onto the hero, or as close as it can get without touching another Zol. The
// approach is bounded by the distance to the hero: it can never need more one-pixel steps.
void ZolDrop(RoutineFrame& f) {
  const Value hx = HeroX(f), hy = HeroY(f);
  // instance_place returns -4 when nothing is there, so a free spot at the hero takes the direct
  // jump in the else branch.
  if (f.Call(instance_place, hx, hy, 129) != -4) {
    const Value d = f.Call(point_direction, f.Self(x).Get(), f.Self(y).Get(), hx, hy);
    // A unit step towards the hero, split into x and y.
    const double dx = f.Call(lengthdir_x, 1, d).Real(), dy = f.Call(lengthdir_y, 1, d).Real();
    // A hero 30 pixels across and 40 down is 50 away, which allows at most 50 steps; fractions
    // round up.
    const int steps = int(std::ceil(f.Call(point_distance, f.Self(x).Get(), f.Self(y).Get(), hx, hy).Real()));
    // The next position is tested before moving, so the walk stops one step short of contact with
    // another Zol.
    for (int i = 0; i < steps && !f.Call(place_meeting, f.Self(x) + dx, f.Self(y) + dy, 129).Truthy(); ++i) {
      f.Self(x) = f.Self(x) + dx;
      f.Call(ObjSetY, f.Self(y) + dy);
    }
  } else {
    f.Self(x) = hx;
    f.Call(ObjSetY, hy);
  }
}

// The flying enemy lands and takes its floor from the tiles under it.
void FlyerLands(RoutineFrame& f) {
  f.Self(CanFly) = false;
  Alarm(f, 0, 60);
  Alarm(f, 2, -1);
  // Starts from the highest layer and level 2; only a floor tile found further down lowers it.
  f.Self(layer) = f.Global(LayerID_ObjsHighest).Get();
  f.Self(FloorLevel) = 2;
  const Value px = f.Self(x), py = f.Self(y_base);
  const Value w = f.Call(collision_point, px, py, asset::oWall, false, true);
  if (w != -4 && f.Member(w, IsHole).Truthy()) {
    // Over a hole the landing is called off by a nested state change. Back in the outer call State
    // is 3, not 2, and the final sprite refresh follows that.
    f.Call(Enemy_UpdateState, 3);
    return;
  }
  for (VariableName* tm : {&TMID_Tiles_Ceiling, &TMID_Tiles_Highest, &TMID_Tiles_Higher, &TMID_Decor_Upper,
                           &TMID_Walls_Upper, &TMID_StairMonumentsDecor, &TMID_StairMonuments, &TMID_Decor_Lower,
                           &TMID_Walls_Lower})
    if (f.Call(tilemap_get_at_pixel, f.Global(*tm).Get(), px, py) != 0) return;
  // The upper floor is asked first and wins where both floors have a tile. With neither, the enemy
  // keeps the highest layer.
  if (f.Call(tilemap_get_at_pixel, f.Global(TMID_Floor_Upper).Get(), px, py) != 0) {
    f.Self(layer) = f.Global(LayerID_Objs_Upper).Get();
    f.Self(FloorLevel) = 1;
  } else if (f.Call(tilemap_get_at_pixel, f.Global(TMID_Floor_Lower).Get(), px, py) != 0) {
    f.Self(layer) = f.Global(LayerID_Objs_Lower).Get();
    f.Self(FloorLevel) = 0;
  }
}

// Alarm slots have no shared meaning between kinds: object 79 waits on alarm 1, object 97 on alarm
// 0. A number here must match the alarm event of that same object.
void EnterIdle(RoutineFrame& f, int obj) {
  switch (obj) {
    case 79: Alarm(f, 1, 60); break;
    case 97: Alarm(f, 0, f.Self(IdleTime).Get()); break;
    case 81:
      f.Self(image_index) = 0;
      ImageSpeed(f, 0);
      f.Self(IdleDelay) = true;
      Alarm(f, 2, 60);
      break;
    case 85:
      // Goes back to its starting point, with spawning switched off as the wait begins.
      f.Self(x) = f.Self(StartX).Get();
      f.Call(ObjSetY, f.Self(StartY).Get());
      f.Self(AllowSpawn) = false;
      Alarm(f, 2, 60);
      break;
    case 101: Alarm(f, 0, f.Call(irandom_range, 60, 180)); break;
    case 119:
      f.Self(Speed) = 0;
      f.Self(image_index) = 0;
      ImageSpeed(f, 0);
      break;
    case 123:
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      f.Self(image_index) = 1;
      // Stops the timer that the attack entry started with AttackFrames; the idle time runs on
      // alarm 1 instead.
      Alarm(f, 0, -1);
      Alarm(f, 1, f.Self(IdleFrames).Get());
      break;
    case 124:
      // Hidden from here on. The emerging entry does not show it again, but the attacking entry
      // does.
      f.Self(Visible) = false;
      Alarm(f, 0, f.Self(SleepDelay).Get());
      break;
    case 129: ImageSpeed(f, 0); break;
    default: break;
  }
}

void EnterEmerging(RoutineFrame& f, int obj) {
  switch (obj) {
    case 69: Alarm(f, 0, 60); break;
    case 79: f.Self(Visible) = true; break;
    case 81:
      f.Self(image_index) = 1;
      ImageSpeed(f, 1);
      break;
    case 85: Alarm(f, 0, 40); break;
    case 97: Alarm(f, 1, 90); break;
    case 101: f.Self(image_index) = 0; break;
    case 124:
      f.Self(Dir) = f.Call(DirFaceTavin);
      Alarm(f, 1, f.Self(SpawnDelay).Get());
      break;
    case 129:
      // Animation was stopped by the idle entry and has to be restarted for the drop.
      ImageSpeed(f, 1);
      ZolDrop(f);
      break;
    default: break;
  }
}

void EnterStanding(RoutineFrame& f, int obj) {
  // Every kind stops here, including those with no case below.
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  switch (obj) {
    // About three times in ten the pause is a single step, so it moves on almost at once;
    // otherwise it waits 30 to 90 steps.
    case 74: Alarm(f, 0, f.Call(Prob, 0.3).Truthy() ? Value(1) : f.Call(irandom_range, 30, 90)); break;
    case 77:
      Alarm(f, 0, 60);
      f.Self(image_index) = 0;
      ImageSpeed(f, 0);
      break;
    case 87:
      Alarm(f, 3, f.Call(irandom_range, 60, 100));
      f.Self(OpenMouth) = false;
      break;
    case 92:
      ImageSpeed(f, 0);
      Alarm(f, 1, 40);
      break;
    case 94: Alarm(f, 0, f.Call(choose, 45, 60, 75, 90)); break;
    case 95: FlyerLands(f); break;
    // May end in state 3 instead of 2 when the enemy is over a hole.
    case 96:
      // Only type 1 turns to the hero, and not while his Cape is set; otherwise the last facing
      // stays.
      if (f.Self(Type) == 1 && !f.Member(oHero, Cape).Truthy()) f.Self(Dir) = f.Call(DirFaceTavin);
      f.Self(image_index) = 0;
      ImageSpeed(f, 0);
      NextScriptRow(f);
      break;
    case 106:
      ImageSpeed(f, 0);
      Alarm(f, 1, 30);
      break;
    case 108:
      // A StandPause of 60 becomes 50 to 70, so that several of them do not act in step.
      Alarm(f, 0, f.Self(StandPause) + f.Call(irandom_range, -10, 10));
      Alarm(f, 1, f.Self(CanShootPause).Get());
      break;
    case 111: Alarm(f, 1, f.Call(irandom_range, 60, 180)); break;
    case 112: Alarm(f, 0, f.Call(irandom_range, 30, 160)); break;
    case 114: Alarm(f, 0, f.Self(JumpDelay).Get()); break;
    case 116: {
      const Value dir = f.Self(Dir);
      // The next walk is at right angles to the current facing: 1 or 2 leads to 3 or 4, and the
      // reverse. The head turns there at once, and the moving entry later takes NextDir as its
      // direction.
      if (dir == 1 || dir == 2) f.Self(NextDir) = f.Call(choose, 3, 4);
      else if (dir == 3 || dir == 4) f.Self(NextDir) = f.Call(choose, 1, 2);
      f.Self(HeadDir) = f.Self(NextDir).Get();
      Alarm(f, 1, 32);
      ImageSpeed(f, 0);
      break;
    }
    case 117:
      Alarm(f, 0, 60);
      ImageSpeed(f, 1);
      break;
    case 118:
      f.Self(image_index) = 0;
      ImageSpeed(f, 0);
      f.Self(StandingHeadChecks) = 6;
      // Re-arms the running sound, which the running entry plays once and then switches off.
      f.Self(PlayRunSound) = true;
      Alarm(f, 1, -1);
      Alarm(f, 3, f.Self(StandinHeadTurnDelay).Get());
      Alarm(f, 4, -1);
      break;
    case 119: {
      f.Self(Speed) = 0;
      f.Call(Soldier_UpdateDir, f.Self(Dir).Get());
      // Alarm 2 is left out on purpose of this list: one started by the attack entry keeps
      // counting while the enemy stands.
      for (int n : {0, 1, 3}) Alarm(f, n, -1);
      Alarm(f, 4, f.Call(irandom_range, 40, 160));
      ImageSpeed(f, 0);
      const Value weapon = f.Self(WeaponInst);
      // The weapon copies the enemy's state, which is already the new one because State is stored
      // before the entries run. The check covers an enemy whose weapon is gone.
      if (f.Call(instance_exists, weapon).Truthy()) f.Member(weapon, State) = f.Self(State).Get();
      break;
    }
    case 120:
    case 125:
      ImageSpeed(f, 0);
      f.Call(Soldier_UpdateHead, f.Call(Soldier_Simple_LookSideDir, f.Self(Dir).Get()));
      Alarm(f, 0, 20);
      Alarm(f, 1, -1);
      // The two kinds share the entry, but object 125 has two more timers to stop, among them
      // alarm 2 from its attack.
      if (obj == 125) {
        Alarm(f, 2, -1);
        Alarm(f, 3, -1);
      }
      break;
    case 122: Alarm(f, 0, f.Call(irandom_range, 30, 90)); break;
    default: break;
  }
}

void EnterRetreating(RoutineFrame& f, int obj) {
  switch (obj) {
    case 79: {
      // Plays the animation backwards from its last frame: with 4 frames it starts at 3.
      f.Self(image_index) = f.Self(image_number) - 1;
      ImageSpeed(f, -1);
      // A Delavant struck into its volley before its mound was made sinks without one.
      const Value dirt = f.Self(DirtInst);
      if (f.Call(instance_exists, dirt).Truthy()) f.Member(dirt, image_index) = f.Member(dirt, image_number) - 1;
      break;
    }
    case 81:
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      f.Self(Dir) = 2;
      // Just under 3, so frame 2 is shown for nearly its whole time. Starting at exactly 2 would
      // fall to frame 1 on the first backward step.
      f.Self(image_index) = 2.99;
      ImageSpeed(f, -1);
      Alarm(f, 0, -1);
      break;
    case 85:
      Alarm(f, 1, 0);
      f.Self(image_index) = 0;
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      break;
    case 101:
      f.Self(image_index) = 0;
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      break;
    case 124:
      f.Self(image_index) = 0;
      Alarm(f, 1, f.Self(SpawnDelay).Get());
      // Ends the timers of the attack, so it cannot go on while the enemy withdraws.
      Alarm(f, 2, -1);
      Alarm(f, 3, -1);
      break;
    default: break;
  }
}

void EnterAlerted(RoutineFrame& f, int obj) {
  // Other kinds keep moving and keep their timers when alerted.
  if (obj != 118 && obj != 120) return;
  ImageSpeed(f, 0);
  f.Self(vx) = 0;
  f.Self(vy) = 0;
  if (obj == 120) {
    Alarm(f, 0, -1);
    Alarm(f, 1, -1);
    Alarm(f, 2, 30);
  } else {
    // Everything the patrol may have pending is stopped, leaving alarm 5 as the one that ends the
    // 30-step pause.
    for (int n : {1, 2, 3, 4}) Alarm(f, n, -1);
    Alarm(f, 5, 30);
  }
}

// --- Species entries of the moving and attacking states -----------------------------------------

Value TowardHero(RoutineFrame& f) {
  // The angle is in degrees, with 0 to the right and 90 up, the same convention lengthdir_x and
  // lengthdir_y use. A hero straight below gives 270.
  return f.Call(point_direction, f.Self(x).Get(), f.Self(y).Get(), HeroX(f), HeroY(f));
}
// Speed 2 along 90 degrees gives vx 0 and vy -2, since y grows downwards.
void VelocityAlong(RoutineFrame& f, const Value& speed, const Value& d) {
  f.Self(vx) = f.Call(lengthdir_x, speed, d);
  f.Self(vy) = f.Call(lengthdir_y, speed, d);
}

// The Zarav walks off in a direction with room: 12 pixels that way and to either side of it free.
void ZaravFreeDirection(RoutineFrame& f) {
  // Lists are held by handle and not freed automatically, so each path has to reach the
  // ds_list_destroy at the end.
  const Value list = f.Call(ds_list_create);
  constexpr double kProbe = 12;
  const double ex = f.Self(x).Real(), ey = f.Self(y).Real();
  // Each row holds a facing and three offsets: ahead first, then the two sides. At (100, 100),
  // facing 3 tests (88, 100), (100, 88) and (100, 112).
  struct Probe {
    int dir;
    double p[3][2];
  } probes[] = {
      {3, {{-kProbe, 0}, {0, -kProbe}, {0, kProbe}}},
      {4, {{kProbe, 0}, {0, -kProbe}, {0, kProbe}}},
      {1, {{0, -kProbe}, {-kProbe, 0}, {kProbe, 0}}},
      {2, {{0, kProbe}, {-kProbe, 0}, {kProbe, 0}}},
  };
  for (const Probe& p : probes) {
    bool free = true;
    for (const auto& o : p.p)
      if (f.Call(place_meeting, ex + o[0], ey + o[1], asset::oWall).Truthy()) {
        free = false;
        break;
      }
    if (free) f.Call(ds_list_add, list, p.dir);
  }
  // Shuffling and taking the first entry picks evenly among the free directions. With none free,
  // RandomDir supplies one, so the enemy still gets a direction.
  f.Call(ds_list_shuffle, list);
  const Value dir = f.Call(ds_list_size, list) > 0 ? f.Call(ds_list_find_value, list, 0) : f.Call(RandomDir);
  f.Call(Zarav_UpdateDir, dir, f.Self(WalkSpeed).Get());
  f.Call(ds_list_destroy, list);
}

// The Vezud dashes along one axis, straight or slanting.
void VezudDash(RoutineFrame& f) {
  // The 0.6 is a lower bound for facing the hero, as the random pick can land on that direction
  // too.
  f.Self(Dir) = f.Call(Prob, 0.6).Truthy() ? f.Call(DirFaceTavin) : f.Call(RandomDir);
  // The slant adds a full-speed sideways part: with speed 2, facing 3 and s = 1, the velocity is
  // (-2, 2), so slanted dashes are faster than straight ones.
  const Value s = f.Call(choose, -1, 0, 1);
  const Value speed = f.Self(Speed);
  const Value dir = f.Self(Dir);
  if (dir == 3 || dir == 4) {
    f.Self(vx) = dir == 3 ? -speed.Real() : speed.Real();
    f.Self(vy) = speed * s;
  } else if (dir == 1 || dir == 2) {
    f.Self(vx) = speed * s;
    f.Self(vy) = dir == 1 ? -speed.Real() : speed.Real();
  }
  Alarm(f, 0, 48);
}

// Starts movement for state 3. Random durations and directions are drawn afresh on each entry, so
// entering the state again restarts the move and does not continue it.
void EnterMoving(RoutineFrame& f, int obj) {
  switch (obj) {
    case 69:
      f.Self(image_index) = 1;
      f.Self(vz) = f.Self(JumpVZ).Get();
      f.Self(GravityStatus) = true;
      break;
    case 70: Alarm(f, 0, f.Call(irandom_range, 120, 300)); break;
    case 74:
      f.Self(GravityStatus) = true;
      // An even choice between two gaits: one to four low hops at walking speed, or a single high
      // hop at jump speed.
      if (f.Call(choose, 0, 1) == 0) {
        f.Self(Hops) = f.Call(irandom_range, 1, 4);
        f.Self(vz) = 2;
        f.Self(Speed) = f.Self(WalkSpeed).Get();
      } else {
        f.Self(Hops) = 1;
        f.Self(vz) = 3;
        f.Self(Speed) = f.Self(JumpSpeed).Get();
      }
      f.Call(Buzz_UpdateDir, f.Call(RandomDir));
      break;
    case 77:
      ImageSpeed(f, 0.5);
      f.Self(Hops) = f.Call(irandom_range, 2, 8);
      f.Self(GravityStatus) = true;
      // Set on every entry, because being thrown leaves a weaker gravity of -0.1 in the same
      // field.
      f.Self(Gravity) = -0.2;
      f.Self(vz) = f.Self(JumpSpeed).Get();
      f.Call(Chicken_PickNewDir);
      break;
    case 78: f.Call(Crab_UpdateDir); break;
    case 81:
      f.Self(image_index) = 0;
      ImageSpeed(f, 1);
      f.Call(Eyegore_UpdateDir, f.Call(DirFaceTavin));
      break;
    case 85:
      // The aim is taken once, here, so a hero who moves away is not followed by this code.
      VelocityAlong(f, f.Self(Speed).Get(), TowardHero(f));
      Alarm(f, 1, 120);
      break;
    case 86:
      f.Call(Gibdo_UpdateDir, f.Call(DirFaceTavin));
      Alarm(f, 0, f.Call(irandom_range, 60, 150));
      break;
    case 87:
      f.Call(Goriya_UpdateDir, f.Call(RandomDir));
      f.Self(OpenMouth) = false;
      break;
    case 91:
      f.Call(Helmasaur_UpdateDir);
      Alarm(f, 0, f.Call(irandom_range, f.Self(ChangeDirDelayMin).Get(), f.Self(ChangeDirDelayMax).Get()));
      break;
    case 92:
      ImageSpeed(f, 0.5);
      ZaravFreeDirection(f);
      break;
    case 93: f.Call(Hoarder_UpdateDir); break;
    case 94:
      // With the hero's Cape set the enemy does not aim at him and takes any whole angle from 0 to
      // 359.
      f.Self(Dir) = f.Member(oHero, Cape).Truthy() ? f.Call(irandom, 359) : TowardHero(f);
      // Begins again from the initial speed, whatever earlier movement has done to Speed.
      f.Self(Speed) = f.Self(Speed_Initial).Get();
      VelocityAlong(f, f.Self(Speed).Get(), f.Self(Dir).Get());
      f.Self(FacingDir) = f.Self(vx) < 0 ? -1 : 1;
      f.Self(SlowdownSpeed) = f.Call(choose, 0.05, 0.1, 0.2);
      break;
    case 95:
      // Up to 30 degrees off the direct line. The sum can pass 360, as 350 + 30 = 380, which the
      // length functions treat as 20.
      f.Self(Dir) = TowardHero(f) + f.Call(irandom_range, -30, 30);
      VelocityAlong(f, f.Self(Speed).Get(), f.Self(Dir).Get());
      f.Self(AngleDir) = f.Call(choose, -1, 1);
      Alarm(f, 1, f.Call(irandom_range, 60, 120));
      Alarm(f, 2, f.Call(irandom_range, 5, 45));
      // Back to the top layer and level 2, undoing the floor that FlyerLands chose.
      f.Self(layer) = f.Global(LayerID_ObjsHighest).Get();
      f.Self(FloorLevel) = 2;
      break;
    case 96:
      // The new duration must be written before NextScriptRow, which reads this same cell and then
      // advances. The other way round it would land in the following row.
      f.Call(ds_grid_set, f.Self(Script).Get(), 1, f.Self(ScriptPos).Get(), f.Call(irandom_range, 90, 200));
      f.Self(Dir) = f.Call(RandomDir);
      f.Call(Enemy_UpdateV, f.Self(WalkSpeed).Get());
      f.Self(image_index) = 0;
      ImageSpeed(f, 1);
      NextScriptRow(f);
      break;
    case 101:
      Alarm(f, 1, f.Call(irandom_range, 200, 400));
      f.Call(Leever_UpdateDir);
      break;
    case 106:
      f.Call(Octorok_UpdateDir, f.Call(RandomDir));
      ImageSpeed(f, 1);
      f.Self(ShotCount) = 0;
      Alarm(f, 0, f.Call(irandom_range, 90, 200));
      // Clears what the standing and attacking entries started, so no shot from them goes off
      // during the walk.
      for (int n : {1, 2, 3, 4}) Alarm(f, n, -1);
      break;
    case 111: {
      Alarm(f, 1, f.Call(irandom_range, 180, 320));
      const Value d = f.Call(irandom_range, 0, 359);
      VelocityAlong(f, f.Self(MaxSpeed).Get(), d);
      Alarm(f, 2, f.Self(MoveDelay).Get());
      break;
    }
    case 112: f.Call(Rat_UpdateDir, f.Call(RandomDir)); break;
    case 115:
      f.Call(Rope_UpdateDir, f.Call(RandomDir));
      ImageSpeed(f, 0.5);
      break;
    case 116:
      f.Call(Skeleton_UpdateDir, f.Self(NextDir).Get());
      // Gives 32 to 120 steps in multiples of 8.
      Alarm(f, 0, f.Call(irandom_range, 4, 15) * 8);
      ImageSpeed(f, 1);
      break;
    case 117:
      ImageSpeed(f, 0);
      f.Self(image_index) = 0;
      f.Self(Hops) = f.Call(irandom_range, 2, 8);
      f.Self(GravityStatus) = true;
      f.Self(vz) = f.Self(JumpSpeed).Get();
      f.Call(SnapDragon_UpdateDir, f.Call(RandomDir));
      break;
    case 120:
      ImageSpeed(f, 0.5);
      f.Self(Speed) = f.Self(WalkSpeed).Get();
      // It walks where the head was last looking, so the looking around done while standing
      // decides the route.
      f.Call(Soldier_UpdateDir, f.Self(HeadDir).Get());
      Alarm(f, 1, f.Call(irandom_range, 60, 200));
      break;
    case 118:
      ImageSpeed(f, 0.5);
      f.Self(Speed) = f.Self(WalkSpeed).Get();
      f.Call(Soldier_UpdateDir, f.Self(HeadDir).Get());
      f.Call(Soldier_UpdateWeaponSprite);
      Alarm(f, 2, f.Call(irandom_range, 100, 500));
      Alarm(f, 4, f.Call(irandom_range, 60, 400));
      break;
    case 119:
      ImageSpeed(f, 1);
      f.Self(Speed) = f.Self(WalkSpeed).Get();
      f.Call(Soldier_Advanced_UpdateRunningDir, false);
      f.Self(Strafe) = false;
      f.Self(SpinAllowed) = true;
      break;
    case 125:
      ImageSpeed(f, 1);
      f.Call(Soldier_UpdateDir, f.Self(HeadDir).Get());
      Alarm(f, 1, f.Call(irandom_range, 30, 90));
      break;
    case 128: VezudDash(f); break;
    case 129:
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      f.Self(image_index) = 1;
      ImageSpeed(f, 0);
      f.Call(Zol_UpdateDir);
      Alarm(f, 0, 20);
      break;
    default: break;
  }
}

void EnterRunning(RoutineFrame& f, int obj) {
  switch (obj) {
    // Ends the wall bounce that ChickenThrown switched on.
    case 77: f.Self(WallCollide_Bounce) = false; break;
    case 92:
      ImageSpeed(f, 1);
      f.Call(Zarav_UpdateDir, f.Call(DirFaceTavin), f.Self(RunSpeed).Get());
      Alarm(f, 1, -1);
      Alarm(f, 2, -1);
      break;
    case 115:
      f.Call(Rope_UpdateDir, f.Call(RandomDir));
      ImageSpeed(f, 1);
      break;
    case 120:
      ImageSpeed(f, 1);
      f.Self(Speed) = f.Self(RunSpeed).Get();
      f.Call(Soldier_UpdateDir, f.Self(HeadDir).Get());
      Alarm(f, 1, f.Call(irandom_range, 60, 120));
      break;
    case 118:
      ImageSpeed(f, 1);
      f.Self(Speed) = f.Self(RunSpeed).Get();
      f.Call(Soldier_Advanced_UpdateRunningDir, Value());
      // Only the first run after standing makes the sound; going from walking to running again
      // stays silent until the standing entry sets the flag.
      if (f.Self(PlayRunSound).Truthy()) f.Call(audio_play_sound_stopall, Sound(91));
      f.Self(PlayRunSound) = false;
      for (int n : {2, 3, 4}) Alarm(f, n, -1);
      Alarm(f, 6, 200);
      break;
    case 121:
      ImageSpeed(f, 1);
      f.Self(Speed) = f.Self(RunSpeed).Get();
      f.Call(Soldier_Advanced_UpdateRunningDir, Value());
      f.Self(Strafe) = false;
      break;
    default: break;
  }
}

// The hero throws the chicken he carries along his facing.
void ChickenThrown(RoutineFrame& f) {
  f.Self(layer) = f.Call(layer_get_id, Value("Objs_") + f.Call(GetFloorLevelString, f.Self(FloorLevel).Get()));
  f.Self(PickedUp) = false;
  // The throw starts at the hero's position, raised by z, and not where the chicken was last
  // drawn.
  f.Self(x) = HeroX(f);
  f.Self(z) = 18;
  f.Self(Gravity) = -0.1;
  f.Self(vz) = 0.75;
  f.Call(ObjSetY, HeroY(f) - 1);
  const Value facing = f.Member(oHero, Facing);
  const double throwSpeed = f.Self(SpeedThrow).Real();
  // Only the component along the hero's facing is written.
  if (facing == 1) f.Self(vy) = -throwSpeed;
  else if (facing == 2) f.Self(vy) = throwSpeed;
  else if (facing == 3) f.Self(vx) = -throwSpeed;
  else if (facing == 4) f.Self(vx) = throwSpeed;
  // For the chicken Dir is a left or right sign, not a facing from 1 to 4. A vx of 0 counts as
  // right.
  f.Self(Dir) = f.Self(vx) >= 0 ? 1 : -1;
  f.Self(WallCollide_Bounce) = true;
  f.Self(WallCollide_Bounce_NewVFactor) = 0.25;
  f.Self(mask_index) = Value::Asset(ASSET_SPRITE, 152);
  ImageSpeed(f, 1);
  f.Call(audio_play_sound, Sound(77), 1, false);
  f.Call(audio_play_sound, Sound(75), 1, false);
}

void EnterAirborne(RoutineFrame& f, int obj) {
  // Switched on for every kind, so whatever is launched below comes down again.
  f.Self(GravityStatus) = true;
  switch (obj) {
    case 77: ChickenThrown(f); break;
    case 97: f.Self(image_index) = 0; break;
    case 108:
      f.Self(Dir) = f.Call(RandomDir);
      f.Call(Enemy_UpdateV, f.Call(choose, f.Self(Speed1).Get(), f.Self(Speed2).Get(), f.Self(Speed3).Get()));
      f.Self(vz) = f.Self(JumpSpeed).Get();
      break;
    case 114: {
      // Cape makes the jump go in a random direction; otherwise it heads for the hero.
      const Value d = f.Member(oHero, Cape).Truthy()
                          ? f.Call(irandom, 359)
                          : f.Call(point_direction, f.Self(x).Get(), f.Self(y_base).Get(), HeroX(f), HeroY(f));
      VelocityAlong(f, 1, d);
      f.Self(vz) = f.Call(choose, 1, 2, 3);
      f.Self(layer) = f.Global(LayerID_ObjsHighest).Get();
      break;
    }
    case 116: {
      f.Self(Dir) = f.Call(DirFaceTavin);
      f.Self(HeadDir) = f.Self(Dir).Get();
      f.Self(vz) = f.Self(JumpSpeed).Get();
      Alarm(f, 0, -1);
      Alarm(f, 1, -1);
      // The hero is the first point here, so the angle leads away from him: the skeleton leaps
      // backwards while Dir still faces him.
      const Value away = f.Call(point_direction, HeroX(f), HeroY(f), f.Self(x).Get(), f.Self(y).Get());
      // Slightly faster across than up: a JumpSpeed of 2 gives 2.25 along the ground and 2 for vz.
      VelocityAlong(f, f.Self(JumpSpeed) + 0.25, away);
      f.Self(layer) = f.Global(LayerID_ObjsHighest).Get();
      break;
    }
    case 122:
      f.Call(Tektite_UpdateDir, f.Call(RandomDir));
      f.Self(layer) = f.Global(LayerID_ObjsHighest).Get();
      f.Self(vz) = f.Self(JumpZ).Get();
      f.Self(Hops) = 1;
      break;
    case 129: {
      const Value d = f.Call(point_direction, f.Self(x).Get(), f.Self(y_base).Get(), HeroX(f), HeroY(f));
      VelocityAlong(f, 1, d);
      f.Self(vz) = 2;
      // Taken from the velocity just set; a jump straight up or down the screen looks right.
      f.Self(LookDir) = f.Self(vx) >= 0 ? 1 : -1;
      f.Self(image_index) = 0;
      break;
    }
    default: break;
  }
}

void EnterAttacking(RoutineFrame& f, int obj) {
  switch (obj) {
    case 27:
      // Inside this loop Self means each instance of object 25 in turn, so the alarms belong to
      // those and not to the enemy that changed state.
      for (With w(f, 25); w.Next();) {
        f.Self(alarm)[5] = -1;
        f.Self(alarm)[6] = 8;
      }
      break;
    case 79:
      // Reset before the first ball, which is fired right away; alarm 2 times what follows.
      f.Self(ShootCounter) = 0;
      f.Call(Enemy_ShootRedBall, f.Self(x).Get(), f.Self(y).Get());
      Alarm(f, 2, f.Self(ShootDelay).Get());
      break;
    case 92:
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      Alarm(f, 0, -1);
      Alarm(f, 1, -1);
      Alarm(f, 2, 40);
      f.Self(Dir) = f.Call(DirFaceTavin);
      break;
    case 96:
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      f.Self(FireballCount) = 0;
      f.Call(Kodongo_Shoot);
      NextScriptRow(f);
      break;
    case 106:
      // The number of shots is fixed on entry. Nothing is fired yet: alarm 2 first lets the mouth
      // frame show.
      f.Self(ShotCount) = f.Call(Octorok_Shots);
      Alarm(f, 0, -1);
      Alarm(f, 1, -1);
      Alarm(f, 2, f.Self(MouthFrameDelay).Get());
      Alarm(f, 3, -1);
      Alarm(f, 4, -1);
      break;
    case 108:
      f.Self(image_index) = 0;
      ImageSpeed(f, 1);
      f.Self(Shoot) = false;
      f.Self(CanShoot) = true;
      Alarm(f, 0, -1);
      Alarm(f, 1, -1);
      break;
    case 116:
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      ImageSpeed(f, 0);
      f.Self(Dir) = f.Call(DirFaceTavin);
      f.Self(HeadDir) = f.Self(Dir).Get();
      Alarm(f, 2, 30);
      break;
    case 119: {
      f.Self(image_index) = 0;
      ImageSpeed(f, 0);
      f.Self(Speed) = 0;
      Alarm(f, 0, -1);
      Alarm(f, 1, -1);
      const Value weapon = f.Self(WeaponInst);
      // A weapon already spinning carries on. Otherwise its distance and angle are rewound, and
      // SpinAllowed stays false while alarm 2 counts 60 steps.
      if (f.Member(weapon, Spin).Truthy()) {
        f.Self(SpinAllowed) = true;
      } else {
        f.Member(weapon, SpinDist) = f.Member(weapon, SpinDistStart).Get();
        f.Member(weapon, SpinAngle) = 0;
        Alarm(f, 2, 60);
        f.Self(SpinAllowed) = false;
      }
      break;
    }
    case 123: {
      // Aims 6 pixels above the hero's y. The direction is fixed here and alarm 0 bounds the
      // length of the attack.
      const Value d = f.Call(point_direction, f.Self(x).Get(), f.Self(y).Get(), HeroX(f), HeroY(f) - 6);
      VelocityAlong(f, f.Self(AttackSpeed).Get(), d);
      f.Self(image_index) = 0;
      Alarm(f, 0, f.Self(AttackFrames).Get());
      break;
    }
    case 124:
      f.Self(Visible) = true;
      Alarm(f, 2, 8);
      break;
    case 125: {
      ImageSpeed(f, 0);
      f.Call(Soldier_UpdateDir, f.Call(DirFaceTavin));
      // Read after Soldier_UpdateDir, so the head sprite follows the new facing. Facing 1 is not
      // listed and leaves HeadSpr unchanged here.
      const Value dir = f.Self(Dir);
      if (dir == 3) f.Self(HeadSpr) = Value::Asset(ASSET_SPRITE, 320);
      else if (dir == 4) f.Self(HeadSpr) = Value::Asset(ASSET_SPRITE, 321);
      else if (dir == 2) f.Self(HeadSpr) = Value::Asset(ASSET_SPRITE, 319);
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      Alarm(f, 0, -1);
      Alarm(f, 1, -1);
      Alarm(f, 2, 30);
      break;
    }
    case 128:
      f.Self(vx) = 0;
      f.Self(vy) = 0;
      Alarm(f, 0, -1);
      Alarm(f, 1, 24);
      f.Call(Vezud_Shoot);
      break;
    default: break;
  }
}

}  // namespace

// Takes the new state and, for dying, the index of the weapon that caused it. Entering the current
// state again is allowed and repeats its entry actions, except while frozen.
BW_SCRIPT(Enemy_UpdateState) {
  const Value state = Arg(0);
  Value cause = Arg(1);
  // A call without a cause gets 0, which matches no burst.
  if (cause.IsUndefined()) cause = 0;
  // A frozen enemy accepts only 10, 12, 16, 18 and 19. Anything else returns before any change,
  // even the sprite refresh. That includes 15 itself, so freezing twice neither restarts the
  // sparkle counter nor adds a puff.
  if (Self(State) == kFrozen && !(state == 10 || state == 18 || state == 12 || state == 19 || state == 16)) return;
  // Must come before the entries: one passes State on to a weapon, and another may replace it
  // through a nested call.
  Self(State) = state;
  // Kinds without an entry of their own in a state get none.
  const int obj = Self(object_index).Int();
  // States with no branch, such as 6 or 12, are stored and get the sprite refresh, nothing more.
  if (state == 0) EnterIdle(*this, obj);
  else if (state == 1) EnterEmerging(*this, obj);
  else if (state == 2) EnterStanding(*this, obj);
  else if (state == 3) EnterMoving(*this, obj);
  else if (state == 4) EnterRunning(*this, obj);
  else if (state == kAirborne) EnterAirborne(*this, obj);
  else if (state == 7) EnterAttacking(*this, obj);
  else if (state == 8) EnterRetreating(*this, obj);
  else if (state == 9) EnterAlerted(*this, obj);
  else if (state == 10) {
    if (obj == 129) Self(image_index) = 1;
  } else if (state == kStunned) {
    Self(StunCounter) = Self(StunTime).Get();
    Self(StunnedShake) = false;
    Self(UnStunWhenHit) = true;
    // Remembers where the enemy stood, so shaking can be measured from a fixed x.
    Self(StunnedShakeIniX) = Self(x).Get();
  } else if (state == kShocking) EnterShocking(*this);
  else if (state == kFrozen) EnterFrozen(*this);
  else if (state == kBurning) EnterBurning(*this);
  else if (state == kPetrified) {
    Self(Hit_Allowed) = true;
    Self(Stoned) = true;
    Call(Enemy_TransformUpdate);
  } else if (state == kDying) EnterDying(*this, cause);
  // Reads State again and does not use the local copy, because an entry may have moved the enemy
  // on. A landing over a hole asks for 2 but refreshes for 3.
  Call(Enemy_UpdateSprite, Self(State).Get());
}

}  // namespace bw::game::enemy_state
