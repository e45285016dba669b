// `oEnemy_Cannon`, the fixed turret that answers the hero's sword: once per swing it fires one red
// ball straight at him along the nearest of the four directions. An invisible block over it keeps
// the hero out until a hit knocks the block away.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_cannon {

using namespace species_frame;

// Answers the hero's swing from Step, with ShootReady as the latch that keeps it to one ball per
// swing. Step runs in a fixed order: a starting hit removes the block and ends the step, then the
// block is placed if still due, then a shot may be fired, and last the latch is reset. WallInst
// ties the block to the cannon so that Destroy can remove it as well.
BW_VAR(ShootReady);
BW_VAR(FloorLevelStr);
BW_VAR(FloorLevel);
BW_VAR(WallInit);
BW_VAR(WallInst);
BW_VAR(BlockProjectiles);
BW_VAR(BlockItems);
BW_VAR(IsEnemy);
BW_VAR(Hit_Started);
BW_VAR(StopWatch);
BW_VAR(State);
BW_VAR(InView);
BW_VAR(vx);
BW_VAR(vy);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(visible);

BW_FUNCTION(event_inherited);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(WallObj_Create);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(DirAngle);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);

namespace {
constexpr int oRedBall = 265, sndShot = 122;
constexpr int kHeroSwinging = 12;
constexpr double kMuzzle = 8, kShotSpeed = 2;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Cannon, Create, 0) {
  Call(event_inherited);
  Self(visible) = true;
  Self(ShootReady) = true;
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(WallInit) = true;
  // The value -4 is `noone`, GameMaker's marker for no instance.
  Self(WallInst) = -4;
}

BW_OBJECT_EVENT(oEnemy_Cannon, Step, 0) {
  Call(event_inherited);
  // Returning here also skips the shot but leaves ShootReady set, so a swing still going on is
  // answered on the next step. WallInit is not set again, so a block lost this way is not rebuilt.
  if (Self(Hit_Started).Truthy()) {
    Call(instance_destroy, Self(WallInst).Get());
    return;
  }
  if (Self(WallInit).Truthy()) {
    Self(WallInst) = Call(WallObj_Create, Value("Objs_") + Self(FloorLevelStr).Get(), Self(x) - 8, Self(y) - 8, 2, 2);
    const Value wall = Self(WallInst);
    Member(wall, BlockProjectiles) = false;
    Member(wall, BlockItems) = false;
    Member(wall, IsEnemy) = true;
    Self(WallInit) = false;
  }
  const bool swinging = Member(Value(asset::oTavin), State) == kHeroSwinging;
  const Value state = Self(State);
  // A stopped, stoned or frozen cannon keeps ShootReady, so it still fires if the swing lasts
  // until it is free. HoldStep is not consulted, and a pause does not hold back the shot.
  if (Self(ShootReady).Truthy() && swinging && !Self(StopWatch).Truthy() && state != kStoned && state != kFrozen) {
    const Value d = Call(DirFaceTavin);
    // The ball starts 8 out from the cannon on the firing side. For a cannon at (100, 80) and a
    // hero at (160, 80), d is 4, the ball appears at (108, 80) and its velocity is (2, 0).
    Value mx = Self(x), my = Self(y);
    if (d == 1) my = my - kMuzzle;
    else if (d == 2) my = my + kMuzzle;
    else if (d == 3) mx = mx - kMuzzle;
    else if (d == 4) mx = mx + kMuzzle;
    const Value ball = Call(instance_create_layer, mx, my, Value("ObjsHigher_") + Self(FloorLevelStr).Get(), oRedBall);
    const Value a = Call(DirAngle, d);
    Member(ball, vx) = Call(lengthdir_x, kShotSpeed, a);
    Member(ball, vy) = Call(lengthdir_y, kShotSpeed, a);
    // The view test affects the sound alone; by now the ball exists either way.
    if (CallMethod(Member(Value(asset::oCamera), InView).Get(), mx, my).Truthy())
      Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, sndShot));
    Self(ShootReady) = false;
  }
  // Re-armed once the swing is over.
  if (!Self(ShootReady).Truthy() && !swinging) Self(ShootReady) = true;
}

BW_OBJECT_EVENT(oEnemy_Cannon, Destroy, 0) {
  Call(event_inherited);
  // A hit may have removed the block already, hence the existence check.
  if (Call(instance_exists, Self(WallInst).Get()).Truthy()) Call(instance_destroy, Self(WallInst).Get());
}

}  // namespace bw::game::species_cannon
