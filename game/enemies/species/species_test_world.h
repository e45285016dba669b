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

// Stand-ins a species test asks for by name (its fixture's StandIns()), in place of the game's
// routine of that name for that fixture's tests only.
struct SpeciesStandInEntry {
  const char* tableName;
  CompiledRoutine routine;
};
inline std::vector<SpeciesStandInEntry>& SpeciesStandInList() {
  static std::vector<SpeciesStandInEntry> list;
  return list;
}
struct SpeciesStandInRegistration {
  SpeciesStandInRegistration(const char* tableName, CompiledRoutine routine) {
    SpeciesStandInList().push_back({tableName, routine});
  }
};
#define SPECIES_STANDIN(Name) \
  BW_GAME_SCRIPT_ROUTINE_(species_standin_##Name, "bws_Script_" #Name, ::bw::game::test::SpeciesStandInRegistration)

class SpeciesWorld : public EnemyWorld {
 protected:
  // The test's species objects; the enemy parent joins them with all its events, so that a
  // species event's inherited call reaches the parent's Step, Draw and Destroy as in the game.
  virtual std::vector<SpeciesObject> Species() const = 0;
  // The routines ("bws_Script_<Name>") this fixture's tests replace by their SPECIES_STANDIN.
  virtual std::vector<std::string> StandIns() const { return {}; }
  // Called as the game loads, after the enemy world's stand-ins are in place: the fixture's own join
  // them.
  std::vector<std::string> GlobalScripts() const override {
    for (const std::string& name : StandIns())
      for (const SpeciesStandInEntry& s : SpeciesStandInList())
        if (name == s.tableName) TestReplacements().push_back({s.tableName, s.routine, nullptr});
    return {};
  }
  std::vector<SpeciesObject> SpeciesObjects() const final {
    std::vector<SpeciesObject> objects = Species();
    objects.push_back({130, "oEnemy", -1, kBox});
    return objects;
  }

  void SetUp() override {
    EnemyWorld::SetUp();
    // Dry floors: empty water tilemaps on both floors, whose tile 0 is no water tile.
    for (VariableName* tm : {&TMID_Water_Upper, &TMID_Water_Lower}) {
      const Value water = CallScript("layer_create", {90, tm == &TMID_Water_Upper ? "Water_Upper" : "Water_Lower"});
      Glob(*tm) = CallScript("layer_tilemap_create", {water, 0, 0, 0, 64, 64});
    }
    for (VariableName* start : {&WaterTileStart1, &WaterTileStart2, &WaterTileStart3, &WaterTileStart4,
                                &WaterTileStart5, &WaterTileStart6})
      Glob(*start) = 1000;
  }

  // A species instance at (x, y) on the upper floor, after its own Create event.
  CInstance* Create(int32_t object, double x, double y, const char* layer = "Objs_Upper") {
    CInstance* e = Make(object, x, y, layer);
    Var(e, FloorLevel) = 1;
    Var(e, ItemHolding) = -1;
    Var(e, RoomIndex) = 0;
    Var(e, SectionID) = 0;
    EXPECT_EQ(Run(e, "Create_0"), "");
    // The species' sprites are not in the test's table: the box stands for the object's mask.
    Var(e, mask_index) = Value::Asset(ASSET_SPRITE, kBox);
    return e;
  }
  // The object's event `word` ("<Event>_<n>") on `e`; the error text, or "" when none.
  static std::string Run(CInstance* e, const std::string& word) {
    const std::string name = std::string("bws_Object_") + ObjectTable_GetName(e->objectIndex) + "_" + word;
    const size_t cut = word.find('_');
    return RunChildEvent(name.c_str(), e, datawin::EventTypeOfWord(word.substr(0, cut)),
                         std::atoi(word.c_str() + cut + 1));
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
        if (v - 1 == 0) ASSERT_EQ(Run(e, word), "");
        if (!Alive(e)) return;
      }
      ASSERT_EQ(Run(e, "Step_0"), "");
      if (!Alive(e)) return;
    }
  }
  static bool HasEvent(CInstance* e, const std::string& word) {
    const std::string name = std::string("bws_Object_") + ObjectTable_GetName(e->objectIndex) + "_" + word;
    int32_t count = 0;
    const CompiledRoutineEntry* table = CompiledRoutineTable(&count);
    for (int32_t i = 0; i < count; ++i)
      if (name == table[i].name) return true;
    return false;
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
  inline static BW_VAR(TMID_Water_Upper);
  inline static BW_VAR(TMID_Water_Lower);
  inline static BW_VAR(WaterTileStart1);
  inline static BW_VAR(WaterTileStart2);
  inline static BW_VAR(WaterTileStart3);
  inline static BW_VAR(WaterTileStart4);
  inline static BW_VAR(WaterTileStart5);
  inline static BW_VAR(WaterTileStart6);
};

}  // namespace bw::game::test
