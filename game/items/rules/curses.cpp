// The hero's curse: one of thirteen effects that makes the game harder and one of four tasks that
// lifts it. This file holds the curse state, the effect texts and the draw of a new curse; the
// checks and the lifting are curse_checks.cpp. The draw keeps away from the previous effect, task
// and task item whenever another is left, so a list never runs empty.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::curses {

// The drawn curse lives wholly in globals. __Cursed gives them their starting values and publishes
// the scripts; GenerateCurse then picks an effect and, from what that effect still allows, a task
// with its count and texts. Curse_CheckTask later lowers the count and Curse_Done clears the flag,
// but the CurseLast values outlive the curse so that the next draw can steer away from them.
// __Cursed has to run first, since the draw reads the text array and the CurseLast values.
BW_VAR(CurseEffectStrArray);
BW_VAR(Cursed);
BW_VAR(CurseEffect);
BW_VAR(CurseEffectStr);
BW_VAR(CurseTask);
BW_VAR(CurseTaskStr);
BW_VAR(CurseTaskItem);
BW_VAR(CurseTaskCount);
BW_VAR(CurseHealthDrainDelay);
BW_VAR(CurseLastEffect);
BW_VAR(CurseLastTask);
BW_VAR(CurseLastTaskItem);
BW_VAR(CurseTreasure_HeartPiece);
BW_VAR(CurseTreasure_Rupees);
BW_VAR(Challenges);
BW_VAR(AttackPoints);
BW_VAR(DefensePoints);

BW_FUNCTION(GenerateCurse);
BW_FUNCTION(Curse_Check);
BW_FUNCTION(Curse_CheckTask);
BW_FUNCTION(Curse_Done);
BW_FUNCTION(Curse_GetItemUncurseMsg);
// BW_FUNCTION already takes the plain names in C++, so the variables holding the function values
// need the _global suffix here; their names in the game stay the scripts' own.
BW_VAR_AS(GenerateCurse_global, "GenerateCurse");
BW_VAR_AS(Curse_Check_global, "Curse_Check");
BW_VAR_AS(Curse_CheckTask_global, "Curse_CheckTask");
BW_VAR_AS(Curse_Done_global, "Curse_Done");
BW_VAR_AS(Curse_GetItemUncurseMsg_global, "Curse_GetItemUncurseMsg");

BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_create_sequence);
BW_FUNCTION(ds_list_finddelete);
BW_FUNCTION(ds_list_finddelete_all);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_size);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_destroy);
BW_FUNCTION(choose);
BW_FUNCTION(irandom_range);
BW_FUNCTION(string);
BW_FUNCTION(instance_number);
BW_FUNCTION(Inventory_ItemExists);
BW_FUNCTION(Item_Allowed);
BW_FUNCTION(Tavin_UpdateAttackDefence);

constexpr int32_t kTreasureChest = 209;

BW_GLOBAL_SCRIPT(__Cursed) {
  // The position in this array is the effect number that GenerateCurse draws and Curse_Check
  // compares, so reordering the texts would change their meaning.
  Global(CurseEffectStrArray) = Array({"Collected rupees are\\worth nothing.",
                                       "Items that replenish\\magic won't work.",
                                       "Items that replenish\\health won't work.",
                                       "Picking up hearts reduce\\your health.",
                                       "Items that use magic use\\twice as much.",
                                       "Your health keeps draining\\down to 2 hearts.",
                                       "Shops refuse to sell you\\anything.",
                                       "Shops will only sell at\\the highest prices.",
                                       "Pendants no longer\\work.",
                                       "Attack points are\\reduced by 3.",
                                       "Defense points are\\reduced by 3.",
                                       "The map is hidden.",
                                       "Enemies are tougher."});
  Global(Cursed) = false;
  Global(CurseEffect) = 0;
  Global(CurseEffectStr) = "";
  Global(CurseTask) = 0;
  Global(CurseTaskStr) = "";
  Global(CurseTaskItem) = -1;
  Global(CurseTaskCount) = 0;
  Global(CurseHealthDrainDelay) = 420;
  // -1 means nothing drawn yet; GenerateCurse then skips the removal of the previous value.
  Global(CurseLastEffect) = -1;
  Global(CurseLastTask) = -1;
  Global(CurseLastTaskItem) = -1;
  Global(CurseTreasure_HeartPiece) = false;
  Global(CurseTreasure_Rupees) = false;
  Global(GenerateCurse_global) = FunctionValue(GenerateCurse);
  Global(Curse_Check_global) = FunctionValue(Curse_Check);
  Global(Curse_CheckTask_global) = FunctionValue(Curse_CheckTask);
  Global(Curse_Done_global) = FunctionValue(Curse_Done);
  Global(Curse_GetItemUncurseMsg_global) = FunctionValue(Curse_GetItemUncurseMsg);
}

// The effect is drawn before the task because it decides which tasks and task items can still be
// done. Cursed is not set here: until it is true, Curse_Check and Curse_CheckTask answer false
// whatever was drawn.
BW_SCRIPT(GenerateCurse) {
  const Value effects = Call(ds_list_create_sequence, 0, 12);
  const Value tasks = Call(ds_list_create_sequence, 0, 3);
  if (Global(Challenges)[0].Truthy()) Call(ds_list_finddelete, effects, 11);
  if (!Call(Inventory_ItemExists, 34).Truthy()) Call(ds_list_finddelete, effects, 8);
  const bool magicItem = Call(Inventory_ItemExists, 9).Truthy() || Call(Inventory_ItemExists, 29).Truthy() ||
                         Call(Inventory_ItemExists, 39).Truthy() || Call(Inventory_ItemExists, 38).Truthy() ||
                         Call(Inventory_ItemExists, 8).Truthy();
  if (!magicItem) {
    Call(ds_list_finddelete, effects, 4);
    Call(ds_list_finddelete, effects, 1);
  }
  // The limits differ by one point: 3 attack points rule effect 9 out, as the loss would leave 0,
  // while 3 defence points still allow effect 10.
  if (Member(Value(asset::oTavin), AttackPoints).Get() <= 3) Call(ds_list_finddelete, effects, 9);
  if (Member(Value(asset::oTavin), DefensePoints).Get() < 3) Call(ds_list_finddelete, effects, 10);
  // Effects 0, 2, 3, 5, 6, 7 and 12 have no condition, so at least seven are left here and six
  // after the previous one goes.
  if (Call(ds_list_size, effects) > 1 && Global(CurseLastEffect).Get() != -1)
    Call(ds_list_finddelete, effects, Global(CurseLastEffect).Get());

  Call(ds_list_shuffle, effects);
  Global(CurseEffect) = Call(ds_list_find_value, effects, 0);
  Global(CurseEffectStr) = Global(CurseEffectStrArray)[Global(CurseEffect).Int()].Get();
  Global(CurseLastEffect) = Global(CurseEffect).Get();

  const Value effect = Global(CurseEffect);
  // Buying is no fair task when shops refuse (6), charge the most (7) or rupees are worthless (0).
  if (effect == 7 || effect == 6 || effect == 0) Call(ds_list_finddelete, tasks, 2);
  if (Call(instance_number, kTreasureChest) > 1) Call(ds_list_finddelete, tasks, 1);
  // Tasks 0 and 3 are never ruled out above, so one remains even after the previous task is
  // removed.
  if (Call(ds_list_size, tasks) > 1 && Global(CurseLastTask).Get() != -1)
    Call(ds_list_finddelete, tasks, Global(CurseLastTask).Get());
  Call(ds_list_shuffle, tasks);
  Global(CurseTask) = Call(ds_list_find_value, tasks, 0);
  Global(CurseLastTask) = Global(CurseTask).Get();
  // Lists are not freed by themselves; the drawn numbers are already in globals.
  Call(ds_list_destroy, effects);
  Call(ds_list_destroy, tasks);

  const Value task = Global(CurseTask);
  if (task == 0) {
    Global(CurseTaskCount) = Call(choose, 15, 20, 25, 30, 35, 40, 45, 50);
    // The text keeps the starting count: Curse_CheckTask lowers the number but does not rewrite
    // the text.
    Global(CurseTaskStr) = Value("Kill ") + Call(string, Global(CurseTaskCount).Get()) + Value(" enemies.");
  } else if (task == 1) {
    Global(CurseTaskCount) = Call(choose, 2, 3, 3, 3, 4, 4, 5);
    Global(CurseTaskStr) = Value("Open ") + Call(string, Global(CurseTaskCount).Get()) + Value(" treasures.");
  } else if (task == 2) {
    // Repeated arguments are weights: 1 comes four times in seven, 2 twice, 3 once.
    Global(CurseTaskCount) = Call(choose, 1, 1, 1, 1, 2, 2, 3);
    const Value count = Global(CurseTaskCount);
    Global(CurseTaskStr) =
        Value("Buy ") + Call(string, count) + Value(" shop") + Value(count == 1 ? " item." : " items.");
  } else if (task == 3) {
    const Value items = Call(ds_list_create);
    // Rupees (40) and hearts (17) weigh three each, the heart container (18) one. Effect 0 leaves
    // hearts alone, effect 3 leaves rupees and perhaps the container.
    Call(ds_list_add, items, 40, 40, 40, 17, 17, 17, 18);
    if (effect == 0) {
      Call(ds_list_finddelete_all, items, 40);
      Call(ds_list_finddelete_all, items, 18);
    }
    if (effect == 3) Call(ds_list_finddelete_all, items, 17);
    if (!Call(Item_Allowed, 18, 0, 23).Truthy()) Call(ds_list_finddelete_all, items, 18);
    // This takes out a single copy, so after rupees a full list still has two 40s among six
    // entries, while the container, present once, cannot follow itself.
    if (Call(ds_list_size, items) > 1 && Global(CurseLastTaskItem).Get() != -1)
      Call(ds_list_finddelete, items, Global(CurseLastTaskItem).Get());
    Call(ds_list_shuffle, items);
    Global(CurseTaskItem) = Call(ds_list_find_value, items, 0);
    Global(CurseLastTaskItem) = Global(CurseTaskItem).Get();
    Call(ds_list_destroy, items);

    const Value item = Global(CurseTaskItem);
    const char* ending = "";
    if (item == 40) {
      // Gives 40, 60, 80 or 100.
      Global(CurseTaskCount) = Call(irandom_range, 2, 5) * Value(20);
      ending = " rupees.";
    } else if (item == 17) {
      Global(CurseTaskCount) = Call(irandom_range, 5, 10);
      ending = " hearts.";
    } else if (item == 18) {
      Global(CurseTaskCount) = 1;
      ending = " heart container.";
    }
    Global(CurseTaskStr) = Value("Collect ") + Call(string, Global(CurseTaskCount).Get()) + Value(ending);
  }
  // Runs last, when the new effect is already in place, since effects 9 and 10 change the points.
  Call(Tavin_UpdateAttackDefence);
}

}  // namespace bw::game::curses
