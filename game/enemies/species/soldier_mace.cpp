// The mace soldier: it guards a spot, turning now and then, walks at the hero once he comes
// within 80 pixels, and when he is within 30 it stands and swings its ball and chain around
// itself. The ball and chain is an instance of its own, which the soldier keeps at its hand and
// destroys with itself; the ball tells the soldier when a swing is over. On the levels its table
// leaves out it wears the first head.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/soldier_sidestep.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::soldier_mace {

using namespace species_frame;

BW_VAR(Level);
BW_VAR(Index);
BW_VAR(ColorIndex);
BW_VAR(HeadIndex);
BW_VAR(Attack);
BW_VAR(Size);
BW_VAR(Dir);
BW_VAR(WalkSpeed);
BW_VAR(HeadDir);
BW_VAR(HeadSpr);
BW_VAR(WeaponInst);
BW_VAR(SoldierInst);
BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(IdleLayer);
BW_VAR(Strafe);
BW_VAR(StrafeDir);
BW_VAR(StrafeTime);
BW_VAR(SpinAllowed);
BW_VAR(SpinStartDist);
BW_VAR(IdleDelay);
BW_VAR(TavinNotVisibleDist);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(State);
BW_VAR(Cape);
BW_VAR(KnockBackDone);
BW_VAR(Spin);
BW_VAR(SpinExtend);
BW_VAR(SpinContract);
BW_VAR(SpinDist);
BW_VAR(SpinAngle);
BW_VAR(StartX);
BW_VAR(StartY);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(layer);
BW_BUILTIN_VAR(alarm);
BW_FUNCTION(event_inherited);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(distance_to_object);
BW_FUNCTION(layer_get_id);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(RandomDir);
BW_FUNCTION(DirFaceTavin);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(Soldier_UpdateDir);
BW_FUNCTION(Soldier_Advanced_UpdateRunningDir);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(shader_reset);

namespace {

constexpr int kMace = 283;
constexpr int kSoldierPalette = 296, kRightOverlay = 700, kLeftOverlay = 701;
constexpr int kNoSprite = -4;
constexpr int kKnockBackCut = 20;  // steps of wind-up a knock-back takes off a circling swing

// The chain's anchor in the hand, by facing 1-4.
constexpr int kPivot[4][2] = {{-10, -14}, {8, -16}, {0, -11}, {0, -11}};

bool HeroCaped(RoutineFrame& f) { return f.Member(asset::oTavin, Cape).Truthy(); }
Value HeroDistance(RoutineFrame& f) { return f.Call(distance_to_object, asset::oTavin); }

}  // namespace

BW_OBJECT_EVENT(oEnemy_Soldier_Mace, Create, 0) {
  Call(event_inherited);
  // The head the levels outside the table keep: the first.
  Self(HeadIndex) = 0;
  const Value level = Member(Global(Level), Index);
  if (level == 3) {
    Self(ColorIndex) = 3;
    Self(HeadIndex) = 1;
    Call(Enemy_SetEnergy, 4);
    Self(Attack) = 1;
  } else if (level == 12) {
    Self(ColorIndex) = 4;
    Self(HeadIndex) = 2;
    Call(Enemy_SetEnergy, 9);
    Self(Attack) = 3.25;
  }
  Self(Size) = 3;
  Self(Dir) = Call(RandomDir);
  Self(WalkSpeed) = 0.75;
  Self(HeadDir) = Self(Dir).Get();
  Self(HeadSpr) = kNoSprite;
  // The ball and chain, drawn just above the soldier, hanging on the higher objects of its floor
  // while it does not swing.
  const Value mace = Call(instance_create_layer, Self(x).Get(), Self(y).Get(), Self(layer).Get(), kMace);
  Self(WeaponInst) = mace;
  Member(mace, SoldierInst) = Self(id).Get();
  Member(mace, depth) = Self(depth) - 1;
  Member(mace, FloorLevel) = Self(FloorLevel).Get();
  Member(mace, FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Member(mace, IdleLayer) = Call(layer_get_id, Value("ObjsHigher_") + Member(mace, FloorLevelStr));
  Self(Strafe) = false;
  Self(StrafeDir) = 3;
  Self(StrafeTime) = 120;
  Self(SpinAllowed) = true;
  Self(SpinStartDist) = 30;
  Self(IdleDelay) = 24;
  Self(TavinNotVisibleDist) = 80;
  Self(CheckForWater) = true;
  Call(Enemy_UpdateState, kStanding, Value());
}

BW_OBJECT_EVENT(oEnemy_Soldier_Mace, Destroy, 0) {
  Call(event_inherited);
  Call(instance_destroy, Self(WeaponInst).Get());
}

BW_OBJECT_EVENT(oEnemy_Soldier_Mace, Alarm, 0) { Call(Soldier_Advanced_UpdateRunningDir, false); }

// Aim again at the hero, ending any sidestep (every 20 steps of a chase).
BW_OBJECT_EVENT(oEnemy_Soldier_Mace, Alarm, 1) {
  Call(Soldier_Advanced_UpdateRunningDir, false);
  Self(Strafe) = false;
}

// The wind-up is over: the chain goes out.
BW_OBJECT_EVENT(oEnemy_Soldier_Mace, Alarm, 2) { Member(Self(WeaponInst).Get(), SpinExtend) = true; }

// The chain is back in and the soldier has rested: guard, swing again or chase.
BW_OBJECT_EVENT(oEnemy_Soldier_Mace, Alarm, 3) {
  if (HeroCaped(*this)) Call(Enemy_UpdateState, kStanding);
  else if (HeroDistance(*this) <= Self(SpinStartDist)) Call(Enemy_UpdateState, kAttacking);
  else Call(Enemy_UpdateState, kWalking);
}

// A guard's turn to a random way (which may be the way it faces).
BW_OBJECT_EVENT(oEnemy_Soldier_Mace, Alarm, 4) {
  if (Self(State) != kStanding) return;
  Self(Dir) = Call(RandomDir);
  Call(Enemy_UpdateState, kStanding);
}

BW_OBJECT_EVENT(oEnemy_Soldier_Mace, Step, 0) {
  Call(event_inherited);
  // The end of a knock-back: a swing at once; one already circling loses some of its wind-up, and
  // once that is used up the chain goes out.
  if (Self(KnockBackDone).Truthy()) {
    Call(Enemy_UpdateState, kAttacking);
    const Value mace = Self(WeaponInst);
    if (Member(mace, Spin).Truthy()) {
      Self(alarm)[2] = Self(alarm)[2] - kKnockBackCut;
      if (Self(alarm)[2] <= 1) {
        if (!Member(mace, SpinExtend).Truthy() && !Member(mace, SpinContract).Truthy()) Member(mace, SpinExtend) = true;
        Self(alarm)[2] = -1;
      }
    }
  }
  if (HoldStep(*this)) return;
  const Value state = Self(State).Get();
  if (state == kStanding) {
    if (!HeroCaped(*this) && HeroDistance(*this) <= Self(TavinNotVisibleDist)) {
      Call(Enemy_UpdateState, kWalking);
      Call(Soldier_UpdateDir, Call(DirFaceTavin));
    }
  } else if (state == kAttacking) {
    // It keeps facing the hero while the ball circles; its speed is 0, so it stays put.
    if (!HeroCaped(*this)) Call(Soldier_UpdateDir, Call(DirFaceTavin));
  } else if (state == kWalking) {
    if (HeroCaped(*this)) {
      Call(Enemy_UpdateState, kStanding);
    } else if (Self(SpinAllowed).Truthy() && HeroDistance(*this) <= Self(SpinStartDist)) {
      Call(Enemy_UpdateState, kAttacking);
      return;
    } else {
      soldier_sidestep::WallSidestep(*this, Self(WalkSpeed).Get(), false);
    }
  }
  const Value dir = Self(Dir);
  if (dir == 3 || dir == 4) Self(InWaterSprW) = 20;
  else if (dir == 1 || dir == 2) Self(InWaterSprW) = 22;
}

// The chain's anchor follows the hand, and the ball sits on the chain's end.
BW_OBJECT_EVENT(oEnemy_Soldier_Mace, Step, 2) {
  const Value mace = Self(WeaponInst);
  if (!Call(instance_exists, mace).Truthy()) return;
  const int dir = int(Self(Dir).Real());
  if (dir >= 1 && dir <= 4) {
    Member(mace, StartX) = Self(x) + kPivot[dir - 1][0];
    Member(mace, StartY) = Self(y) + kPivot[dir - 1][1];
  }
  const Value dist = Member(mace, SpinDist), angle = Member(mace, SpinAngle);
  Member(mace, x) = Member(mace, StartX) + Call(lengthdir_x, dist, angle);
  Member(mace, y) = Member(mace, StartY) + Call(lengthdir_y, dist, angle);
}

BW_OBJECT_EVENT(oEnemy_Soldier_Mace, Draw, 0) {
  Call(Enemy_DrawShadow);
  Call(Enemy_PixelRender, true, Value::Asset(ASSET_SPRITE, kSoldierPalette), Self(ColorIndex).Get());
  Call(draw_self);
  if (Self(HeadSpr) != kNoSprite) Call(draw_sprite, Self(HeadSpr).Get(), Self(HeadIndex).Get(), Self(x).Get(), Self(y) - 8);
  const Value dir = Self(Dir);
  if (dir == 3) Call(draw_sprite, Value::Asset(ASSET_SPRITE, kLeftOverlay), 0, Self(x).Get(), Self(y) - 6);
  if (dir == 4) Call(draw_sprite, Value::Asset(ASSET_SPRITE, kRightOverlay), 0, Self(x).Get(), Self(y) - 6);
  Call(shader_reset);
  Call(Obj_DrawInWater);
}

}  // namespace bw::game::soldier_mace
