// `oEnemy_Geldman`, the sand enemy: buried at its burrow, it surfaces when the hero comes near,
// walks straight at where he stood for a while or until a wall stops it, sinks, and is back in
// its burrow, buried again. Its look in each state is the state machine's sprite for it.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/enemies/species/species_frame.h"

namespace bw::game::species_geldman {

using namespace species_frame;

BW_VAR(Size);
BW_VAR(Speed);
BW_VAR(StartX);
BW_VAR(StartY);
BW_VAR(AllowSpawn);
BW_VAR(State);
BW_VAR(KnockBackDone);
BW_VAR(StunDone);
BW_VAR(WallCollide_X);
BW_VAR(WallCollide_Y);
BW_VAR(Cape);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(image_index);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Enemy_UpdateState);
BW_FUNCTION(distance_to_object);

namespace {
constexpr double kSurfaceDistance = 32, kEmerged = 0.8, kSunk = 3.6;
}  // namespace

BW_OBJECT_EVENT(oEnemy_Geldman, Create, 0) {
  Call(event_inherited);
  Self(Size) = 3;
  Self(Speed) = 1.25;
  Self(StartX) = Self(x).Get();
  Self(StartY) = Self(y).Get();
  Self(AllowSpawn) = false;
  Call(Enemy_UpdateState, kDormant);
}

BW_OBJECT_EVENT(oEnemy_Geldman, Alarm, 0) { Call(Enemy_UpdateState, kJumping); }

BW_OBJECT_EVENT(oEnemy_Geldman, Alarm, 1) { Call(Enemy_UpdateState, kHiding); }

BW_OBJECT_EVENT(oEnemy_Geldman, Alarm, 2) { Self(AllowSpawn) = true; }

BW_OBJECT_EVENT(oEnemy_Geldman, Step, 0) {
  Call(event_inherited);
  if (Self(KnockBackDone).Truthy() || Self(StunDone).Truthy()) Call(Enemy_UpdateState, kWalking);
  if (HoldStep(*this)) return;
  const Value state = Self(State);
  if (state == kDormant) {
    const Value hero = Value(asset::oTavin);
    if (Self(AllowSpawn).Truthy() && Call(distance_to_object, hero) <= kSurfaceDistance && !Member(hero, Cape).Truthy())
      Call(Enemy_UpdateState, kWaking);
  } else if (state == kJumping || state == kWalking) {
    // Emerging ends in the walk, and a wall hit in that step already sends it down again.
    if (state == kJumping && Self(image_index) >= kEmerged) Call(Enemy_UpdateState, kWalking);
    if (Self(WallCollide_X).Truthy()) Call(Enemy_UpdateState, kHiding);
    if (Self(WallCollide_Y).Truthy()) Call(Enemy_UpdateState, kHiding);
  } else if (state == kHiding) {
    if (Self(image_index) >= kSunk) Call(Enemy_UpdateState, kDormant);
  }
}

}  // namespace bw::game::species_geldman
