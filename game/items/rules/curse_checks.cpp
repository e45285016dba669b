// Asking about the curse, counting its task and lifting it. Completing the task shows a message
// whose closing lifts the curse (so it lasts while the message is up); during the star power the
// lifting waits for the star's end. The Pendant of Immunity lifts the curse at once, except the
// curse that switches pendants off.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::curse_checks {

BW_BUILTIN_VAR(id);
BW_VAR(Cursed);
BW_VAR(CurseEffect);
BW_VAR(CurseTask);
BW_VAR(CurseTaskItem);
BW_VAR(CurseTaskCount);
BW_VAR(State);
BW_VAR(UncurseAfterStar);
BW_VAR(Energy);
BW_VAR(EnergyIndex);
BW_VAR(EnergyMax);

BW_FUNCTION(MsgBox);
BW_FUNCTION(Curse_Done);
BW_FUNCTION(Tavin_UpdateAttackDefence);
BW_FUNCTION(Enemy_SetEnergy);
BW_FUNCTION(Enemy_GetMaxEnergy);
BW_FUNCTION(method);
BW_FUNCTION(max);
BW_FUNCTION(min);
BW_FUNCTION(variable_instance_exists);

constexpr int32_t kEnemy = 130;
constexpr int32_t kThreePartBoss = 29;
constexpr int32_t kUncurseSound = 53;
constexpr double kStar = 21;

// (effect)
BW_SCRIPT(Curse_Check) {
  if (!Global(Cursed).Truthy()) return Return(false);
  Return(Global(CurseEffect).Get() == Arg(0));
}

// (task, item = -1, count = 1): true only when this report completed the task and showed the message.
BW_SCRIPT(Curse_CheckTask) {
  const Value task = Arg(0), item = Arg(1, -1), count = Arg(2, 1);
  if (!Global(Cursed).Truthy()) return Return(false);
  if (Global(CurseTask).Get() != task) return Return(false);
  if (item != -1 && item != Global(CurseTaskItem).Get()) return Return(false);
  Global(CurseTaskCount) = Global(CurseTaskCount).Get() - count;
  if (Global(CurseTaskCount).Get() > 0) return Return(false);
  Global(CurseTaskCount) = 0;
  if (Member(Value(asset::oTavin), State).Get() != kStar) {
    Call(MsgBox, "Task completed!\\You are now uncursed.", Value(), Value(), FunctionValue(Curse_Done), Value(), Value());
    return Return(true);
  }
  Member(Value(asset::oTavin), UncurseAfterStar) = true;
  Return(false);
}

BW_SCRIPT(Curse_Done) {
  Global(Cursed) = false;
  Call(Tavin_UpdateAttackDefence);
  if (Global(CurseEffect).Get() == 12) {
    // A child of the enemy parent that runs none of its events (the guru bar) has no energy to
    // lower: reading it would stop the game with an error as the curse lifts.
    for (With w(*this, Value(kEnemy)); w.Next();) {
      if (!Call(variable_instance_exists, Self(id).Get(), "EnergyIndex").Truthy()) continue;
      const Value kept = Self(Energy);
      Call(Enemy_SetEnergy, Call(max, Self(EnergyIndex).Get() - Value(1), 0));
      Self(Energy) = Call(min, kept, Self(Energy).Get());
    }
    // The boss keeps three energies. Its index is lowered within the enemy table as the enemies'
    // is: the table has no entry below 0.
    for (With w(*this, Value(kThreePartBoss)); w.Next();) {
      Self(EnergyIndex) = Call(max, Self(EnergyIndex).Get() - Value(1), 0);
      Self(EnergyMax) = Call(Enemy_GetMaxEnergy, Self(EnergyIndex).Get());
      for (int32_t i = 0; i < 3; ++i) Self(Energy)[i] = Call(min, Self(Energy)[i].Get(), Self(EnergyMax).Get());
    }
  }
}

// (class, index): the item just obtained.
BW_SCRIPT(Curse_GetItemUncurseMsg) {
  if (!Global(Cursed).Truthy()) return;
  if (Arg(0) == 34 && Arg(1) == 6 && Global(CurseEffect).Get() != 8) {
    Call(MsgBox, "You are now uncursed!", Value(), Value::Asset(ASSET_SOUND, kUncurseSound),
         Call(method, Self(id).Get(), FunctionValue(Curse_Done)), Value(), Value());
    Global(Cursed) = false;
  }
}

}  // namespace bw::game::curse_checks
