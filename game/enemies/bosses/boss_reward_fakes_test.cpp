// Fakes for the boss suites: the item code's side of a boss's reward (whether a heart container
// may come now, and each spawn, recorded; asking for a heart container leaves a heart container
// item), the hero's attack and defence, what a boss does to the hero, and the lit shader's tint.

#include "tests/fixtures/game/enemies/bosses/boss_test_world.h"

namespace bw::game::boss_reward_fakes {

BW_FUNCTION(instance_create_layer);

ENEMY_FAKE_FOR(BossWorld, Item_Allowed) { Return(test::BossRewards().heartAllowed); }

ENEMY_FAKE_FOR(BossWorld, ItemSpawn) {
  std::string text = "ItemSpawn(";
  for (int i = 0; i < ArgCount(); ++i) text += (i ? ", " : "") + test::EnemyArgText(Arg(i));
  test::BossRewards().spawns.push_back(text + ")");
  if (Arg(0) == 18) return Return(Call(instance_create_layer, Arg(1), Arg(2), "ObjsHighest", 180));
  Return(-4);
}

// The hero's attack and defence as a lifted curse recomputes them are not under test here.
ENEMY_FAKE_FOR(BossWorld, Tavin_UpdateAttackDefence) {}

// What a boss does to the hero, recorded.
ENEMY_FAKE_FOR(BossWorld, TavinHit) { test::RecordEnemyCall("TavinHit", *this); }
ENEMY_FAKE_FOR(BossWorld, TavinThrow) { test::RecordEnemyCall("TavinThrow", *this); }
ENEMY_FAKE_FOR(BossWorld, TavinBounceBack) { test::RecordEnemyCall("TavinBounceBack", *this); }

// The lit shader's set-up, recorded: the tint switch and the tint colour of the latest call.
ENEMY_FAKE_FOR(BossWorld, PixelRender_Dim) {
  test::BossRewards().tintOn = Arg(5).Truthy();
  test::BossRewards().tint = Arg(6);
}

}  // namespace bw::game::boss_reward_fakes
