// Letting go of what the hero carries overhead: a liftable object takes its thrown state and flies
// on its own, a carried chicken takes the enemy state of a thrown chicken, and a bomb thrown out of
// a doorway ignores walls for 20 steps so that it leaves the door.

#include "game/core/routine.h"

namespace bw::game::hero_throw {

BW_BUILTIN_VAR(object_index);
BW_BUILTIN_VAR(alarm);
BW_VAR(ItemHolding);
BW_VAR(InDoor);
BW_VAR(State);
BW_VAR(CheckWallCollide);

BW_FUNCTION(instance_exists);
BW_FUNCTION(Enemy_UpdateState);

constexpr int32_t kChicken = 77;
constexpr int32_t kBomb = 19;

BW_SCRIPT(TavinThrow) {
  const Value held = Self(ItemHolding);
  if (held == -4 || !Call(instance_exists, held).Truthy()) {
    Self(ItemHolding) = -4;
    return;
  }
  const Value kind = Member(held, object_index);
  if (kind == kChicken) {
    for (With w(*this, held); w.Next();) Call(Enemy_UpdateState, 5, Value());
  } else {
    if (kind == kBomb && Self(InDoor).Truthy()) {
      Member(held, CheckWallCollide) = false;
      Member(held, alarm)[2] = 20;
    }
    Member(held, State) = 3;
  }
  Self(ItemHolding) = -4;
}

}  // namespace bw::game::hero_throw
