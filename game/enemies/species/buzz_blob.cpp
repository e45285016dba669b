// `oEnemy_BuzzBlob`, the slow electric blob: it drifts one of nine ways and picks a new drift now
// and then. Struck into its shock, it stands still with a flickering light of its own and cycles
// its colours through the shock palette.

#include <cmath>

#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"
#include "runner/main/asset_ids.h"

namespace bw::game::species_buzz_blob {

using namespace species_frame;

// Drives the blob through three handlers that share State, ShockPal and LightIndex. Create starts
// it walking and keeps the index of the light it makes, which Step later uses to change that
// light. Step first sees to the end of a shock, knock-back or stun, then animates a shock in
// progress. Draw turns the ShockPal that Step left behind into the colours on screen.
BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(CheckForWater);
BW_VAR(InWaterSprW);
BW_VAR(WallCollide_Bounce);
BW_VAR(ShockPal);
BW_VAR(ShockFrame);
BW_VAR(LightIndex);
BW_VAR(RoomIndex);
BW_VAR(State);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(ShockDone);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(Enemy_PixelRender);
BW_FUNCTION(Enemy_DrawShadow);
BW_FUNCTION(BuzzBlob_UpdateDir);
BW_FUNCTION(Lighting_CreateLight);
BW_FUNCTION(Lighting_UpdateLight_Visible);
BW_FUNCTION(Lighting_UpdateLight_Radius);
BW_FUNCTION(Lighting_UpdateLight_RGB);
BW_FUNCTION(Obj_DrawInWater);
BW_FUNCTION(random_range);
BW_FUNCTION(draw_self);
BW_FUNCTION(shader_reset);

namespace {
constexpr int sprShockPalette = 145;
constexpr double kShockFrameStep = 0.15;
}  // namespace

BW_OBJECT_EVENT(oEnemy_BuzzBlob, Create, 0) {
  Call(event_inherited);
  Self(Size) = 1;
  Call(Enemy_UpdateState, kWalking);
  Self(Speed) = 0.15;
  Call(BuzzBlob_UpdateDir);
  Self(CheckForWater) = true;
  // Two wider than the sprite: 16 gives 18.
  Self(InWaterSprW) = Self(sprite_width) + 2;
  Self(WallCollide_Bounce) = true;
  Self(ShockPal) = 0;
  Self(LightIndex) =
      Call(Lighting_CreateLight, Self(RoomIndex).Get(), Self(x).Get(), Self(y).Get(), 0.8, Array({0.5, 0.5, 0.5}), false);
}

BW_OBJECT_EVENT(oEnemy_BuzzBlob, Alarm, 0) { Call(BuzzBlob_UpdateDir); }

BW_OBJECT_EVENT(oEnemy_BuzzBlob, Step, 0) {
  Call(event_inherited);
  // Handled before HoldStep, so the return to walking happens even on a step that HoldStep cuts
  // short. All three endings share the path, so the light is also switched off after a knock-back
  // or stun.
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy() || Self(ShockDone).Truthy()) {
    Call(Enemy_UpdateState, kWalking);
    Call(Lighting_UpdateLight_Visible, Self(RoomIndex).Get(), Self(LightIndex).Get(), false);
    Call(BuzzBlob_UpdateDir);
  }
  if (HoldStep(*this)) return;
  if (Self(State) != kShocking) return;
  Self(ShockFrame) += kShockFrameStep;
  // At 0.15 a step the index changes about every seven steps: step 6 gives 0.9 and index 0, step 7
  // gives 1.05 and index 1, step 14 gives 2.1 and index 2, and step 21 gives 3.15, which wraps to
  // 0.
  const int pal = int(std::floor(Self(ShockFrame).Real())) % 3;
  Self(ShockPal) = pal;
  const Value room = Self(RoomIndex), light = Self(LightIndex);
  Call(Lighting_UpdateLight_Radius, room, light, Call(random_range, 0.6, 0.7));
  Call(Lighting_UpdateLight_RGB, room, light,
       Array({pal == 1 ? 0.6 : 0.3, pal > 0 ? 0.6 : 0.3, pal == 0 ? 0.6 : 0.3}));
}

BW_OBJECT_EVENT(oEnemy_BuzzBlob, Draw, 0) {
  Call(Enemy_DrawShadow);
  // ShockPal keeps its last value after a shock, so the state test passed here, not the index,
  // tells whether the shock is on.
  Call(Enemy_PixelRender, Self(State) == kShocking, Value::Asset(ASSET_SPRITE, sprShockPalette), Self(ShockPal).Get());
  Call(draw_self);
  Call(shader_reset);
  Call(Obj_DrawInWater);
}

}  // namespace bw::game::species_buzz_blob
