#pragma once
// Test support for the species objects: the enemy test world with a test's own species bound at
// their indices, an instance made as the level's enemy placement makes one (its creation fields
// set, then its own Create event), and a species event run by its word ("Step_0", "Alarm_2",
// "Other_7"), as the dispatch runs it, so that its inherited call climbs to the parent.

#include <string>
#include <vector>

#include "game/enemies/enemy_test_world.h"
#include "runner/instance/object_table.h"
#include "runner/main/asset_ids.h"

namespace bw::game::test {

class SpeciesWorld : public EnemyWorld {
 protected:
  // The test's species objects (the enemy world binds their parents' events too).
  virtual std::vector<SpeciesObject> Species() const = 0;
  std::vector<SpeciesObject> SpeciesObjects() const final { return Species(); }

  void SetUp() override {
    EnemyWorld::SetUp();
    // Dry floors: empty water tilemaps on both floors, whose tile 0 is no water tile.
    DryWaterMaps(64, 64, 1000);
  }

  // A species instance at (x, y) on the upper floor, after its own Create event.
  CInstance* Create(int32_t object, double x, double y, const char* layer = "Objs_Upper") {
    CInstance* e = Placed(object, x, y, layer);
    EXPECT_EQ(Run(e, "Create_0"), "");
    // The species' sprites are not in the test's table: the box stands for the object's mask.
    Var(e, mask_index) = Value::Asset(ASSET_SPRITE, kBox);
    return e;
  }
  // The object's event `word` ("<Event>_<n>") on `e`; the error text, or "" when none.
  static std::string Run(CInstance* e, const std::string& word) {
    const size_t cut = word.find('_');
    return OwnEvent(e, word.substr(0, cut), std::atoi(word.c_str() + cut + 1));
  }
  // `n` Step events of `e` (the parent's Step first, through the inherited call).
  static void Steps(CInstance* e, int n) {
    for (int i = 0; i < n; ++i) ASSERT_EQ(Run(e, "Step_0"), "");
  }
  // `n` frames of `e` as the runner runs them: alarm 0 to 11 in turn, each running one that has an
  // event counting down and firing at 0 (an alarm set by an earlier one's event counts down in the
  // same frame), then the Step.
  static void Frames(CInstance* e, int n) {
    for (int i = 0; i < n; ++i) {
      for (int a = 0; a < 12; ++a) {
        const std::string word = "Alarm_" + std::to_string(a);
        const int v = Var(e, alarm)[a].Int();
        if (v < 0 || !HasEvent(e, word)) continue;  // only an alarm with an event counts down
        Var(e, alarm)[a] = v - 1;
        if (v - 1 == 0) { ASSERT_EQ(Run(e, word), ""); }
        if (!Alive(e)) return;
      }
      ASSERT_EQ(Run(e, "Step_0"), "");
      if (!Alive(e)) return;
    }
  }
  static bool HasEvent(CInstance* e, const std::string& word) {
    const size_t cut = word.find('_');
    return HasOwnEvent(e, word.substr(0, cut), std::atoi(word.c_str() + cut + 1));
  }
  // A sword hit as the hero's swing records it; the instance's next Step resolves it.
  static void SwordHit(CInstance* e) {
    Var(e, Hit) = true;
    Var(e, Hit_TavinWeaponClass) = 0;
    Var(e, Hit_TavinWeaponEffect) = -10;
  }
  static void Seed(int seed) { CallScript("random_set_seed", {seed}); }

  inline static BW_BUILTIN_VAR(mask_index);
  inline static BW_BUILTIN_VAR(alarm);
  inline static BW_VAR(Hit);
  inline static BW_VAR(Hit_TavinWeaponClass);
  inline static BW_VAR(Hit_TavinWeaponEffect);
};

}  // namespace bw::game::test
