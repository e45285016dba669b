// The bosses' script assets at game start: each one's global code declares its functions as
// globals, so that a call through the global reaches the function.

#include "tests/fixtures/game/enemies/bosses/boss_test_world.h"

namespace bw::game::boss_script_assets_test {

class BossScriptAssets : public test::BossWorld {
 protected:
  std::vector<std::string> GlobalScripts() const override {
    return {"__Boss_Zidov", "__Boss_Rovozaz", "__Boss_Dozazid", "__Boss_Sorvane"};
  }
};

TEST_F(BossScriptAssets, DeclareTheirFunctionsAsGlobalsAtStartUp) {
  for (const char* name :
       {"Zidov_Waypoints_Set", "Zidov_Waypoints_Calculate", "Zidov_MoveToWaypoint", "Zidov_Last_JumpInit",
        "Zidov_ClampWaypointX", "Zidov_ClampWaypointY", "Rovozaz_Spawn", "Rovozaz_SpawnDelay", "Rovozaz_Update",
        "Rovozaz_SectionDestroy", "Dozazid_CheckTavinHit", "Dozazid_PixelRender", "Sorvane_FacingTavinDir",
        "Sorvane_SetSprite", "Sorvane_UpdateCharge", "Sorvane_DropBomb", "Sorvane_TakingItems"})
    EXPECT_TRUE(CallScript("is_method", {CallScript("variable_global_get", {name})}).Truthy()) << name;
  // One called through its global does the function's work: the worm's time under the sand.
  const double delay = CallScript("method_call", {CallScript("variable_global_get", {"Rovozaz_SpawnDelay"}), Array({})}).Real();
  EXPECT_TRUE(delay >= 30 && delay <= 60) << delay;
}

}  // namespace bw::game::boss_script_assets_test
