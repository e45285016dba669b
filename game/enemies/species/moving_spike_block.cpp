// `oEnemy_MovingSpikeBlock`: a spiked block sliding back and forth along a straight track of its
// room, bouncing off the walls at the track's ends with a spark and its sound. It starts on a
// random 8-pixel cell of its track, moving right or down; only the pause holds it.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_moving_spike_block {

using species_frame::kWalking;

BW_VAR(FloorLevel);
BW_VAR(FloorLevelStr);
BW_VAR(Speed);
BW_VAR(WallCollide_Bounce);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Setup);
BW_VAR(SaveVariables);
BW_VAR(W);
BW_VAR(H);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(PlaySound);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(bbox_left);
BW_BUILTIN_VAR(bbox_right);
BW_BUILTIN_VAR(bbox_top);
BW_BUILTIN_VAR(bbox_bottom);

BW_FUNCTION(event_inherited);
BW_FUNCTION(irandom);
BW_FUNCTION(instance_create_layer);
BW_FUNCTION(GetFloorLevelString);
BW_FUNCTION(ObjSetY);
BW_FUNCTION(Enemy_UpdateState);

namespace {
constexpr double kCell = 8, kVerticalUpTo = 16;
}  // namespace

BW_OBJECT_EVENT(oEnemy_MovingSpikeBlock, Create, 0) {
  Call(event_inherited);
  Self(FloorLevelStr) = Call(GetFloorLevelString, Self(FloorLevel).Get());
  Self(Speed) = 2.5;
  Self(WallCollide_Bounce) = true;
  Call(Enemy_UpdateState, kWalking);
  Self(Setup) = true;
  // The enemy reset makes the block again on the same track.
  Self(SaveVariables) = RoutineFrame::Array({"W", "H"});
}

// Its start: a random cell of its track, the last two cells before the far end left out.
BW_OBJECT_EVENT(oEnemy_MovingSpikeBlock, Step, 1) {
  if (!Self(Setup).Truthy()) return;
  if (Self(W) > kVerticalUpTo) {
    Self(x) = Self(x) + Call(irandom, Self(W) / kCell - 2) * kCell;
    Self(vx) = Self(Speed).Get();
  } else {
    Call(ObjSetY, Self(y) + Call(irandom, Self(H) / kCell - 2) * kCell);
    Self(vy) = Self(Speed).Get();
  }
  Self(Setup) = false;
}

BW_OBJECT_EVENT(oEnemy_MovingSpikeBlock, Step, 0) {
  Call(event_inherited);
  if (species_frame::HoldStepWhilePaused(*this)) return;
  const bool hitX = Self(WallCollide_X).Truthy(), hitY = Self(WallCollide_Y).Truthy();
  if (!hitX && !hitY) return;
  // The spark on the edge that met the wall; the velocity is already reversed.
  Value hx = Self(x), hy = Self(y);
  if (hitX) hx = Self(vx) > 0 ? Self(bbox_left).Get() : Self(bbox_right).Get();
  if (hitY) hy = Self(vy) > 0 ? Self(bbox_top).Get() : Self(bbox_bottom).Get();
  Value init = RoutineFrame::NewStruct();
  RoutineFrame::Member(init, PlaySound) = true;
  Call(instance_create_layer, hx, hy, Value("ObjsHigher_") + Self(FloorLevelStr), asset::oWallHit, init);
}

}  // namespace bw::game::species_moving_spike_block
