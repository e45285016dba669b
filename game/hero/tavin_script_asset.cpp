// The hero controller's script asset: its global code publishes each of the controller's
// functions as a global function under its own name, in the asset's order, so that the game can
// pass and call them as values.

#include "game/core/routine.h"

namespace bw::game::tavin_script_asset {

// Makes the hero controller's functions reachable through global variables, using three lists of
// the same 44 names in the same order. The first declares the functions, the second the variables
// that will hold them, and the script at the end joins the two by storing a function value in each
// variable. The pairs do not depend on one another, and no controller function is called here. A
// new function needs a line in each list, and its name in the list of the asset's test, or its
// global goes unchecked.
BW_FUNCTION(Tavin_SetStartingItems);
BW_FUNCTION(Tavin_SetStartingPos);
// The End Step code declares this same name and calls it directly with 1 when a warp ends; that
// call does not go through the global set below.
BW_FUNCTION(UpdateState);
BW_FUNCTION(UpdateSprites);
BW_FUNCTION(Facing_Check);
BW_FUNCTION(CheckMoveAssist);
BW_FUNCTION(CheckRoomTransition);
BW_FUNCTION(CheckDoors);
BW_FUNCTION(UnlockDoor);
BW_FUNCTION(CheckStairs);
BW_FUNCTION(Tavin_SetAutoMove);
BW_FUNCTION(CheckMovingFloor);
BW_FUNCTION(CheckHoles);
BW_FUNCTION(Interact);
BW_FUNCTION(CheckPickupItem);
BW_FUNCTION(CheckGravityBall);
BW_FUNCTION(TavinThrow);
BW_FUNCTION(TavinBounceBack);
BW_FUNCTION(CheckEnemies);
BW_FUNCTION(ShockTavin);
BW_FUNCTION(EnemyCanHurtTavin);
BW_FUNCTION(TavinHit);
BW_FUNCTION(TavinEnableFlashing);
BW_FUNCTION(CheckSpikes);
BW_FUNCTION(CheckItems);
BW_FUNCTION(CheckSpecialItems);
BW_FUNCTION(UpdateCarryItem);
BW_FUNCTION(HoldUpItem);
// The capitals are part of the name. ATTACK and Attack_GearPoints are separate functions, and each
// gets its own global.
BW_FUNCTION(ATTACK);
BW_FUNCTION(Attack_GearPoints);
BW_FUNCTION(DEFENSE);
BW_FUNCTION(Defense_GearPoints);
BW_FUNCTION(AttackOrDefenseTooHigh);
BW_FUNCTION(MaxAttackPointsThatExist);
BW_FUNCTION(MaxDefensePointsThatExist);
BW_FUNCTION(Tavin_UpdateAttackDefence);
BW_FUNCTION(InFrontOfTavin);
BW_FUNCTION(Tavin_PickupObjPos);
BW_FUNCTION(Tavin_PauseHitFlashingTimer);
BW_FUNCTION(Tavin_PixelRender);
BW_FUNCTION(GetTavinWeaponClass);
BW_FUNCTION(Tavin_GetInWaterSprite);
BW_FUNCTION(GetStateName);
BW_FUNCTION(Tavin_LoadCharacterIndex);

// The plain identifier is already taken by the function declared above, so the variable carries a
// _global suffix, in C++ only. The string is the name the game sees: Tavin_SetStartingItems_global
// stands for the global variable Tavin_SetStartingItems. A slip in a string still compiles, but
// publishes the function under another name.
BW_VAR_AS(Tavin_SetStartingItems_global, "Tavin_SetStartingItems");
BW_VAR_AS(Tavin_SetStartingPos_global, "Tavin_SetStartingPos");
BW_VAR_AS(UpdateState_global, "UpdateState");
BW_VAR_AS(UpdateSprites_global, "UpdateSprites");
BW_VAR_AS(Facing_Check_global, "Facing_Check");
BW_VAR_AS(CheckMoveAssist_global, "CheckMoveAssist");
BW_VAR_AS(CheckRoomTransition_global, "CheckRoomTransition");
BW_VAR_AS(CheckDoors_global, "CheckDoors");
BW_VAR_AS(UnlockDoor_global, "UnlockDoor");
BW_VAR_AS(CheckStairs_global, "CheckStairs");
BW_VAR_AS(Tavin_SetAutoMove_global, "Tavin_SetAutoMove");
BW_VAR_AS(CheckMovingFloor_global, "CheckMovingFloor");
BW_VAR_AS(CheckHoles_global, "CheckHoles");
BW_VAR_AS(Interact_global, "Interact");
BW_VAR_AS(CheckPickupItem_global, "CheckPickupItem");
BW_VAR_AS(CheckGravityBall_global, "CheckGravityBall");
BW_VAR_AS(TavinThrow_global, "TavinThrow");
BW_VAR_AS(TavinBounceBack_global, "TavinBounceBack");
BW_VAR_AS(CheckEnemies_global, "CheckEnemies");
BW_VAR_AS(ShockTavin_global, "ShockTavin");
BW_VAR_AS(EnemyCanHurtTavin_global, "EnemyCanHurtTavin");
BW_VAR_AS(TavinHit_global, "TavinHit");
BW_VAR_AS(TavinEnableFlashing_global, "TavinEnableFlashing");
BW_VAR_AS(CheckSpikes_global, "CheckSpikes");
BW_VAR_AS(CheckItems_global, "CheckItems");
BW_VAR_AS(CheckSpecialItems_global, "CheckSpecialItems");
BW_VAR_AS(UpdateCarryItem_global, "UpdateCarryItem");
BW_VAR_AS(HoldUpItem_global, "HoldUpItem");
BW_VAR_AS(ATTACK_global, "ATTACK");
BW_VAR_AS(Attack_GearPoints_global, "Attack_GearPoints");
BW_VAR_AS(DEFENSE_global, "DEFENSE");
BW_VAR_AS(Defense_GearPoints_global, "Defense_GearPoints");
BW_VAR_AS(AttackOrDefenseTooHigh_global, "AttackOrDefenseTooHigh");
BW_VAR_AS(MaxAttackPointsThatExist_global, "MaxAttackPointsThatExist");
BW_VAR_AS(MaxDefensePointsThatExist_global, "MaxDefensePointsThatExist");
// This name is spelled with Defence, while Defense_GearPoints and MaxDefensePointsThatExist use
// Defense. Evening out the string would move the function to a different global, and a lookup of
// the present name, such as the one in the asset's test, would no longer find it.
BW_VAR_AS(Tavin_UpdateAttackDefence_global, "Tavin_UpdateAttackDefence");
BW_VAR_AS(InFrontOfTavin_global, "InFrontOfTavin");
BW_VAR_AS(Tavin_PickupObjPos_global, "Tavin_PickupObjPos");
BW_VAR_AS(Tavin_PauseHitFlashingTimer_global, "Tavin_PauseHitFlashingTimer");
BW_VAR_AS(Tavin_PixelRender_global, "Tavin_PixelRender");
BW_VAR_AS(GetTavinWeaponClass_global, "GetTavinWeaponClass");
BW_VAR_AS(Tavin_GetInWaterSprite_global, "Tavin_GetInWaterSprite");
BW_VAR_AS(GetStateName_global, "GetStateName");
BW_VAR_AS(Tavin_LoadCharacterIndex_global, "Tavin_LoadCharacterIndex");

// The asset's test asks for this script by the string __Tavin, so the name here has to match. The
// globals receive their functions only when the script runs, so it must run before code that reads
// them.
BW_GLOBAL_SCRIPT(__Tavin) {
  // FunctionValue makes a value of the function without calling it. The left side picks the
  // variable by its BW_VAR_AS string and the right side picks the function, so both must name the
  // same one on each line. A crossed pair would still compile, and would also pass a check that
  // looks only at the value's kind.
  Global(Tavin_SetStartingItems_global) = FunctionValue(Tavin_SetStartingItems);
  Global(Tavin_SetStartingPos_global) = FunctionValue(Tavin_SetStartingPos);
  Global(UpdateState_global) = FunctionValue(UpdateState);
  Global(UpdateSprites_global) = FunctionValue(UpdateSprites);
  Global(Facing_Check_global) = FunctionValue(Facing_Check);
  Global(CheckMoveAssist_global) = FunctionValue(CheckMoveAssist);
  Global(CheckRoomTransition_global) = FunctionValue(CheckRoomTransition);
  Global(CheckDoors_global) = FunctionValue(CheckDoors);
  Global(UnlockDoor_global) = FunctionValue(UnlockDoor);
  Global(CheckStairs_global) = FunctionValue(CheckStairs);
  Global(Tavin_SetAutoMove_global) = FunctionValue(Tavin_SetAutoMove);
  Global(CheckMovingFloor_global) = FunctionValue(CheckMovingFloor);
  Global(CheckHoles_global) = FunctionValue(CheckHoles);
  Global(Interact_global) = FunctionValue(Interact);
  Global(CheckPickupItem_global) = FunctionValue(CheckPickupItem);
  Global(CheckGravityBall_global) = FunctionValue(CheckGravityBall);
  Global(TavinThrow_global) = FunctionValue(TavinThrow);
  Global(TavinBounceBack_global) = FunctionValue(TavinBounceBack);
  Global(CheckEnemies_global) = FunctionValue(CheckEnemies);
  Global(ShockTavin_global) = FunctionValue(ShockTavin);
  Global(EnemyCanHurtTavin_global) = FunctionValue(EnemyCanHurtTavin);
  Global(TavinHit_global) = FunctionValue(TavinHit);
  Global(TavinEnableFlashing_global) = FunctionValue(TavinEnableFlashing);
  Global(CheckSpikes_global) = FunctionValue(CheckSpikes);
  Global(CheckItems_global) = FunctionValue(CheckItems);
  Global(CheckSpecialItems_global) = FunctionValue(CheckSpecialItems);
  Global(UpdateCarryItem_global) = FunctionValue(UpdateCarryItem);
  Global(HoldUpItem_global) = FunctionValue(HoldUpItem);
  Global(ATTACK_global) = FunctionValue(ATTACK);
  Global(Attack_GearPoints_global) = FunctionValue(Attack_GearPoints);
  Global(DEFENSE_global) = FunctionValue(DEFENSE);
  Global(Defense_GearPoints_global) = FunctionValue(Defense_GearPoints);
  Global(AttackOrDefenseTooHigh_global) = FunctionValue(AttackOrDefenseTooHigh);
  Global(MaxAttackPointsThatExist_global) = FunctionValue(MaxAttackPointsThatExist);
  Global(MaxDefensePointsThatExist_global) = FunctionValue(MaxDefensePointsThatExist);
  Global(Tavin_UpdateAttackDefence_global) = FunctionValue(Tavin_UpdateAttackDefence);
  Global(InFrontOfTavin_global) = FunctionValue(InFrontOfTavin);
  Global(Tavin_PickupObjPos_global) = FunctionValue(Tavin_PickupObjPos);
  Global(Tavin_PauseHitFlashingTimer_global) = FunctionValue(Tavin_PauseHitFlashingTimer);
  Global(Tavin_PixelRender_global) = FunctionValue(Tavin_PixelRender);
  Global(GetTavinWeaponClass_global) = FunctionValue(GetTavinWeaponClass);
  Global(Tavin_GetInWaterSprite_global) = FunctionValue(Tavin_GetInWaterSprite);
  // The asset's test calls this function through its global with 13 and expects the text Sword
  // Spin, so this pair is checked for reaching the right function and not just for being set.
  Global(GetStateName_global) = FunctionValue(GetStateName);
  Global(Tavin_LoadCharacterIndex_global) = FunctionValue(Tavin_LoadCharacterIndex);
}

}  // namespace bw::game::tavin_script_asset
