// The hero controller's script assets: their global code publishes every function of the asset
// as a global function of its name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/hero/hero_test_world.h"

namespace bw::game::tavin_script_asset_test {

// Runs the global scripts of two assets in a test world and looks up each published name among the
// globals. The check of the value's kind covers all 45 names but cannot tell one function from
// another, so one of them is also invoked through its global and its answer compared.
class TavinScriptAsset : public test::HeroWorld {
 protected:
  // __Star is listed for StopStar, the last name below, which __Tavin does not publish.
  std::vector<std::string> GlobalScripts() const override { return {"__Tavin", "__Star"}; }
};

TEST_F(TavinScriptAsset, EveryFunctionOfTheAssetsIsAGlobalFunctionOfItsName) {
  const char* const functions[] = {
      "Tavin_SetStartingItems", "Tavin_SetStartingPos", "UpdateState", "UpdateSprites", "Facing_Check",
      "CheckMoveAssist", "CheckRoomTransition", "CheckDoors", "UnlockDoor", "CheckStairs", "Tavin_SetAutoMove",
      "CheckMovingFloor", "CheckHoles", "Interact", "CheckPickupItem", "CheckGravityBall", "TavinThrow",
      "TavinBounceBack", "CheckEnemies", "ShockTavin", "EnemyCanHurtTavin", "TavinHit", "TavinEnableFlashing",
      "CheckSpikes", "CheckItems", "CheckSpecialItems", "UpdateCarryItem", "HoldUpItem", "ATTACK",
      "Attack_GearPoints", "DEFENSE", "Defense_GearPoints", "AttackOrDefenseTooHigh", "MaxAttackPointsThatExist",
      "MaxDefensePointsThatExist", "Tavin_UpdateAttackDefence", "InFrontOfTavin", "Tavin_PickupObjPos",
      "Tavin_PauseHitFlashingTimer", "Tavin_PixelRender", "GetTavinWeaponClass", "Tavin_GetInWaterSprite",
      "GetStateName", "Tavin_LoadCharacterIndex", "StopStar"};
  // The name goes into the failure message, since the loop alone would not show which global is
  // wrong.
  for (const char* name : functions) EXPECT_EQ(Global(name).Kind(), KIND_OBJECT) << name;
  // Called through its global, a function is the function.
  RValue result;
  // The result starts as a valid undefined value before the call writes to it.
  Value_InitUndefined(&result);
  Value argument = 13;
  Method_Invoke(nullptr, &result, Global("GetStateName").Raw(), 1, argument.Raw());
  EXPECT_STREQ(Value::Adopt(result).Text(), "Sword Spin");
}

}  // namespace bw::game::tavin_script_asset_test
