// The one way the hero is hurt (TavinHit), his knock-back and the electric shock. A hit that gets
// through costs health, may drain magic, makes him drop what he carries and knocks him back into
// the Hit state, whose entry starts the invincibility; a hit that empties his health does nothing
// more (running out of health is the health code's). A shock holds him 30 steps and ends in a hit.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::hero_damage {

BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_VAR(vx);
BW_VAR(vy);
BW_VAR(State);
BW_VAR(Invincible);
BW_VAR(Cape);
BW_VAR(BounceBack);
BW_VAR(InDoorPassage);
BW_VAR(IsStairs);
BW_VAR(BlockTavin);
BW_VAR(Attack);
BW_VAR(ShockEnemyX);
BW_VAR(ShockEnemyY);
BW_VAR(ShockEnemyAttack);
BW_VAR(ShockDrawSword);
BW_VAR(Inventory);
BW_VAR(ItemData);
BW_VAR(Amount);

BW_FUNCTION(place_meeting);
BW_FUNCTION(lengthdir_x);
BW_FUNCTION(lengthdir_y);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_play_sound_stopall);
BW_FUNCTION(Enemy_Attack);
BW_FUNCTION(HealthAdd);
BW_FUNCTION(MagicUse);
BW_FUNCTION(TavinThrow);
BW_FUNCTION(UpdateState);
BW_FUNCTION(TavinBounceBack);
BW_FUNCTION(Mosaic);

constexpr double kHit = 3, kAutoMove = 5, kShocked = 20, kFalling = 22, kFallingOverEdge = 23, kDescending = 24;
constexpr int32_t kMagicDrainSound = 120;
constexpr int32_t kKnockBackSound = 63;

static Value InventoryAmount(int32_t cls) {
  return RoutineFrame::Member(RoutineFrame::Member(RoutineFrame::Global(Inventory), ItemData)[cls].Get(), Amount);
}

// (direction, speed, time, attack, magic drain = 0)
BW_SCRIPT(TavinHit) {
  const Value magic = Arg(4, 0);
  const Value state = Self(State);
  for (double ignored : {kHit, kDescending, kAutoMove, kFallingOverEdge, kFalling})
    if (state == ignored) return;
  if (Self(Invincible).Truthy()) return;
  // With the cape only the hit that ends a shock gets through.
  if (Self(Cape).Truthy() && state != kShocked) return;
  const Value damage = Call(Enemy_Attack, Arg(3));
  Call(HealthAdd, Value(0) - damage);
  if (InventoryAmount(17) <= 0) return;
  if (magic > 0 && InventoryAmount(26) > 0) {
    Call(MagicUse, magic);
    Call(audio_play_sound, Value::Asset(ASSET_SOUND, kMagicDrainSound), 1, false);
  }
  Call(TavinThrow);
  Call(UpdateState, kHit);
  Call(TavinBounceBack, Arg(0), Arg(1), Arg(2), false);
}

// (direction, speed, time, sound = true)
BW_SCRIPT(TavinBounceBack) {
  const Value sound = Arg(3, true);
  Self(BounceBack) = true;
  Self(alarm)[2] = Arg(2);
  if (sound.Truthy()) Call(audio_play_sound_stopall, Value::Asset(ASSET_SOUND, kKnockBackSound));
  // Stairs walls stop the knock-back from carrying him onto stairs; standing on stairs already,
  // he keeps his velocity.
  for (With w(*this, Value(asset::oWall)); w.Next();) {
    if (!Self(IsStairs).Truthy()) continue;
    if (Call(place_meeting, Self(x).Get(), Self(y).Get(), asset::oTavin).Truthy()) return;
    Self(BlockTavin) = true;
  }
  if (Self(InDoorPassage).Get() == 0) {
    Self(vx) = Call(lengthdir_x, Arg(1), Arg(0));
    Self(vy) = Call(lengthdir_y, Arg(1), Arg(0));
  }
}

// (enemy, draw the sword = false): may be called from any instance.
BW_SCRIPT(ShockTavin) {
  const Value enemy = Arg(0), drawSword = Arg(1, false);
  for (With w(*this, Value(asset::oTavin)); w.Next();) {
    if (Self(State).Get() == kShocked || Self(Invincible).Truthy()) return;
    Call(UpdateState, kShocked);
    Self(ShockEnemyX) = Member(enemy, x).Get();
    Self(ShockEnemyY) = Member(enemy, y).Get();
    Self(ShockEnemyAttack) = Member(enemy, Attack).Get();
    Self(ShockDrawSword) = drawSword;
  }
  Call(Mosaic, 1);
}

}  // namespace bw::game::hero_damage
