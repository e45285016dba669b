// `oEnemy_Leever`: a burrowing enemy of two colours. It lies hidden, surfaces (the first time
// where it was placed, later at the hero's position kept 64 pixels inside its room), chases the
// hero for a while, burrows and hides again. The ends of its surfacing and burrowing animations
// end those states. Its `Dir` is the chase direction in degrees.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_leever {

using species_frame::kDormant;
using species_frame::kHiding;
using species_frame::kWaking;
using species_frame::kWalking;

BW_VAR(Size);
BW_VAR(Color);
BW_VAR(Speed);
BW_VAR(InitialWakeDone);
BW_VAR(State);
BW_VAR(Dir);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Cape);
BW_VAR(InDoor_Full);
BW_VAR(Level);
BW_VAR(Rooms);
BW_VAR(RoomIndex);
BW_VAR(x2);
BW_VAR(y2);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(irandom_range);
BW_FUNCTION(clamp);
BW_FUNCTION(point_direction);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);
BW_FUNCTION(FlipCoin_Bin);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Leever_UpdateDir);

namespace {
constexpr double kSurfaceInset = 64;
constexpr int sprPalette = 494;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Leever, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  Self(Color) = Call(FlipCoin_Bin);
  Self(Speed) = Value(0.5) + Self(Color) * 0.25;
  Self(InitialWakeDone) = false;
  Call(Enemy_UpdateState, kDormant);
  Self(alarm)[0] = Call(irandom_range, 45, 180);
}

// Surfacing: at the hero, inside the room's inset, except the first time or while he is caped.
BW_OBJECT_EVENT(oEnemy_Leever, Alarm, 0) {
  if (Self(InitialWakeDone).Truthy() && !Member(asset::oTavin, Cape).Truthy()) {
    const Value room = Member(Global(Level).Get(), Rooms)[Self(RoomIndex).Int()];
    Self(x) = Call(clamp, Member(asset::oTavin, x).Get(), Member(room, x) + kSurfaceInset,
                   Member(room, x2) - kSurfaceInset);
    Call(ObjSetY, Call(clamp, Member(asset::oTavin, y).Get(), Member(room, y) + kSurfaceInset,
                       Member(room, y2) - kSurfaceInset));
  } else {
    Self(InitialWakeDone) = true;
  }
  Call(Enemy_UpdateState, kWaking);
}

BW_OBJECT_EVENT(oEnemy_Leever, Alarm, 1) { Call(Enemy_UpdateState, kHiding); }

// The surfacing animation ends in the chase, the burrowing one in hiding.
BW_OBJECT_EVENT(oEnemy_Leever, Other, 7) {
  if (Self(State) == kWaking) Call(Enemy_UpdateState, kWalking);
  else if (Self(State) == kHiding) Call(Enemy_UpdateState, kDormant);
}

BW_OBJECT_EVENT(oEnemy_Leever, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking);
  if (species_frame::HoldStep(*this)) return;
  if (Self(State) != kWalking) return;
  if (Self(WallCollide_X).Truthy() || Self(WallCollide_Y).Truthy()) {
    Call(Leever_UpdateDir);
  } else if (!Member(asset::oTavin, Cape).Truthy() && !Member(asset::oTavin, InDoor_Full).Truthy()) {
    Self(Dir) = Call(point_direction, Self(x).Get(), Self(y).Get(), Member(asset::oTavin, x).Get(),
                     Member(asset::oTavin, y).Get());
  }
  Self(vx) = Call(lengthdir_x, Self(Speed).Get(), Self(Dir).Get());
  Self(vy) = Call(lengthdir_y, Self(Speed).Get(), Self(Dir).Get());
}

BW_OBJECT_EVENT(oEnemy_Leever, Draw, 0) {
  Call(Enemy_PixelRender, true, Value::Asset(ASSET_SPRITE, sprPalette), Self(Color).Get(), Value(), Value());
  Call(draw_self);
  Call(shader_reset);
}

}  // namespace bw::game::species_leever
