#pragma once
// Test support for the soldiers: the enemy test world with the soldier objects and their weapons
// at the game's indices and their events bound, the soldiers' shared scripts loaded, the weapon
// sprites found by name, and a level record whose number a test sets.

#include <string>
#include <vector>

#include "game/enemies/enemy_test_world.h"
#include "runner/main/asset_ids.h"
#include "runner/sprite/sprite_table.h"

namespace bw::game::test {

class SoldierWorld : public EnemyWorld {
 protected:
  static constexpr int32_t kFoot = 104, kAdvanced = 118, kMace = 119, kSimple = 120, kSlasher = 121;
  static constexpr int32_t kMaceWeapon = 283, kWeapon = 284;
  static constexpr int32_t kWeaponSprites = 946;  // "sSoldierWeapon_" + word + "_Up/Down/Left/Right"

  std::vector<std::string> GlobalScripts() const override { return {"_Soldiers"}; }
  std::vector<SpeciesObject> SpeciesObjects() const override {
    // (The enemy world binds the parent's events too.)
    return {{kFoot, "oEnemy_FootSoldier", 130, kBox},      {kAdvanced, "oEnemy_Soldier_Advanced", 130, kBox},
            {kMace, "oEnemy_Soldier_Mace", 130, kBox},     {kSimple, "oEnemy_Soldier_Simple", 130, kBox},
            {kSlasher, "oEnemy_Soldier_Slasher", 130, kBox}, {kWeapon, "oSoldierWeapon", -1, kBox},
            {kMaceWeapon, "oSoldierWeapon_Mace", kWeapon, kBox}};
  }
  void SetUp() override {
    EnemyWorld::SetUp();
    const char* words[] = {"Sword", "Spear", "Fork", "Stick"};
    const char* sides[] = {"_Up", "_Down", "_Left", "_Right"};
    if (SpriteTable_Size() <= kWeaponSprites + 16) SpriteTable_Resize(kWeaponSprites + 16);
    for (int w = 0; w < 4; ++w)
      for (int s = 0; s < 4; ++s)
        SpriteTable_Fill(kWeaponSprites + w * 4 + s, new CSprite(), (std::string("sSoldierWeapon_") + words[w] + sides[s]).c_str());
    SetLevel(1);
  }
  // A soldier of `object` made on level `level` at (x, y) on the upper floor, its Create run.
  CInstance* Soldier(int32_t object, double x, double y, int level = 1) {
    SetLevel(level);
    CInstance* e = Placed(object, x, y);
    EXPECT_EQ(RunChildEvent(Name(object, "Create_0").c_str(), e, 0, 0), "");
    // The test room has no water tile layers for the parent's water test to read, and none of
    // the body sprites the state machine gives it: the box stays its mask.
    Var(e, CheckForWater) = false;
    Var(e, mask_index) = Value::Asset(ASSET_SPRITE, kBox);
    return e;
  }
  static std::string Name(int32_t object, const char* event) {
    return std::string("bws_Object_") + ObjectTable_GetName(object) + "_" + event;
  }
  // The soldier's own events, as the dispatch runs them.
  static std::string SoldierStep(CInstance* s) { return RunChildEvent(Name(s->objectIndex, "Step_0").c_str(), s, 3, 0); }
  static std::string SoldierBeginStep(CInstance* s) {
    return RunChildEvent(Name(s->objectIndex, "Step_1").c_str(), s, 3, 1);
  }
  static std::string SoldierEndStep(CInstance* s) { return RunChildEvent(Name(s->objectIndex, "Step_2").c_str(), s, 3, 2); }
  static std::string SoldierAlarm(CInstance* s, int n) {
    return RunChildEvent(Name(s->objectIndex, ("Alarm_" + std::to_string(n)).c_str()).c_str(), s, 2, n);
  }
  static CInstance* WeaponOf(CInstance* s) { return InstanceIdMap_Find(Var(s, WeaponInst).Int()); }
  // The name of the sprite the soldier's weapon shows.
  static std::string WeaponSpriteName(CInstance* s) {
    const CSprite* sprite = Sprite_Get(Var(WeaponOf(s), sprite_index).Int());
    return sprite != nullptr && sprite->name != nullptr ? sprite->name : "";
  }

  inline static BW_VAR(CheckForWater);
  inline static BW_VAR(WeaponInst);
  inline static BW_BUILTIN_VAR(sprite_index);
  inline static BW_BUILTIN_VAR(mask_index);
};

}  // namespace bw::game::test
