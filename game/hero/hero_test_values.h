#pragma once
// Test support for code that changes the hero's state: what the hero's own Create event (which a
// suite runs from the loaded routine table, "bws_Object_oTavin_Create_0") reads of start-up, the
// calls it makes into the character sheets and the items answered for suites without those, and
// the hero's sprite globals set to known numbers, so that a state change can pick a sprite. The
// Create makes his contact box on "ObjsHigher_Upper": the world needs that layer and the contact
// box object.

#include <cstdint>
#include <vector>

#include "game/core/names.h"
#include "game/core/routine_frame.h"
#include "game/core/variable_ref.h"
#include "runner/base/instance.h"

namespace bw::game::test {

namespace hero_values {
inline BW_VAR(TavinSpr_Stand_Left);
inline BW_VAR(TavinSpr_Stand_Right);
inline BW_VAR(TavinSpr_Stand_Up);
inline BW_VAR(TavinSpr_Stand_Down);
inline BW_VAR(TavinSpr_Stand_SwordCharge_Left);
inline BW_VAR(TavinSpr_Stand_SwordCharge_Right);
inline BW_VAR(TavinSpr_Stand_SwordCharge_Up);
inline BW_VAR(TavinSpr_Stand_SwordCharge_Down);
inline BW_VAR(TavinSpr_Walk_Left);
inline BW_VAR(TavinSpr_Walk_Right);
inline BW_VAR(TavinSpr_Walk_Up);
inline BW_VAR(TavinSpr_Walk_Down);
inline BW_VAR(TavinSpr_Walk_SwordCharge_Left);
inline BW_VAR(TavinSpr_Walk_SwordCharge_Right);
inline BW_VAR(TavinSpr_Walk_SwordCharge_Up);
inline BW_VAR(TavinSpr_Walk_SwordCharge_Down);
inline BW_VAR(TavinSpr_Carrying_Left);
inline BW_VAR(TavinSpr_Carrying_Right);
inline BW_VAR(TavinSpr_Carrying_Up);
inline BW_VAR(TavinSpr_Carrying_Down);
inline BW_VAR(TavinSpr_Hurt_Left);
inline BW_VAR(TavinSpr_Hurt_Right);
inline BW_VAR(TavinSpr_Hurt_Up);
inline BW_VAR(TavinSpr_Hurt_Down);
inline BW_VAR(TavinSpr_Push_Left);
inline BW_VAR(TavinSpr_Push_Right);
inline BW_VAR(TavinSpr_Push_Up);
inline BW_VAR(TavinSpr_Push_Down);
inline BW_VAR(TavinSpr_Sword_Left);
inline BW_VAR(TavinSpr_Sword_Right);
inline BW_VAR(TavinSpr_Sword_Up);
inline BW_VAR(TavinSpr_Sword_Down);
inline BW_VAR(TavinSpr_SwordPoke_Left);
inline BW_VAR(TavinSpr_SwordPoke_Right);
inline BW_VAR(TavinSpr_SwordPoke_Up);
inline BW_VAR(TavinSpr_SwordPoke_Down);
inline BW_VAR(TavinSpr_SwordSpin_Left);
inline BW_VAR(TavinSpr_SwordSpin_Right);
inline BW_VAR(TavinSpr_SwordSpin_Up);
inline BW_VAR(TavinSpr_SwordSpin_Down);
inline BW_VAR(TavinSpr_Bow_Left);
inline BW_VAR(TavinSpr_Bow_Right);
inline BW_VAR(TavinSpr_Bow_Up);
inline BW_VAR(TavinSpr_Bow_Down);
inline BW_VAR(TavinSpr_Boomerang_Left);
inline BW_VAR(TavinSpr_Boomerang_Right);
inline BW_VAR(TavinSpr_Boomerang_Up);
inline BW_VAR(TavinSpr_Boomerang_Down);
inline BW_VAR(TavinSpr_Hookshot_Left);
inline BW_VAR(TavinSpr_Hookshot_Right);
inline BW_VAR(TavinSpr_Hookshot_Up);
inline BW_VAR(TavinSpr_Hookshot_Down);
inline BW_VAR(TavinSpr_Rod_Left);
inline BW_VAR(TavinSpr_Rod_Right);
inline BW_VAR(TavinSpr_Rod_Up);
inline BW_VAR(TavinSpr_Rod_Down);
inline BW_VAR(TavinSpr_Powder_Left);
inline BW_VAR(TavinSpr_Powder_Right);
inline BW_VAR(TavinSpr_Powder_Up);
inline BW_VAR(TavinSpr_Powder_Down);
inline BW_VAR(TavinSpr_PickUp_Left);
inline BW_VAR(TavinSpr_PickUp_Right);
inline BW_VAR(TavinSpr_PickUp_Up);
inline BW_VAR(TavinSpr_PickUp_Down);
inline BW_VAR(TavinSpr_Throwing_Left);
inline BW_VAR(TavinSpr_Throwing_Right);
inline BW_VAR(TavinSpr_Throwing_Up);
inline BW_VAR(TavinSpr_Throwing_Down);
inline BW_VAR(TavinSpr_Falling);
inline BW_VAR(TavinSpr_HoldingItem);
inline BW_VAR(TavinSpr_Descending_Top1);
inline BW_VAR(TavinSpr_Descending_Bottom1);
inline BW_VAR(TavinSpr_Shock);
inline BW_VAR(TavinSpr_Star);
inline BW_VAR(TavinCharacterPal);
inline BW_VAR(TavinCharacterIndex);
inline BW_VAR(ChallengeOptions);
inline BW_VAR(StartingGear);
inline BW_VAR(Inventory);
inline BW_VAR(ItemData);
inline BW_VAR(Index);
inline BW_VAR(Amount);
inline BW_VAR(Owns);
inline BW_FUNCTION(variable_global_exists);
}  // namespace hero_values

// The hero's sprite families in the order of kHeroSpriteFamilies; each family's sprites are
// numbered first + 0 left, 1 right, 2 up, 3 down.
inline constexpr const char* kHeroSpriteFamilies[] = {"Stand", "Stand_SwordCharge", "Walk", "Walk_SwordCharge", "Carrying", "Hurt", "Push", "Sword", "SwordPoke", "SwordSpin", "Bow", "Boomerang", "Hookshot", "Rod", "Powder", "PickUp", "Throwing"};
inline constexpr const char* kHeroSingleSprites[] = {"Falling", "HoldingItem", "Descending_Top1", "Descending_Bottom1", "Shock", "Star"};
inline constexpr int32_t kHeroSpriteBase = 2000;
// The number given to a family's sprite for a facing index (0 left, 1 right, 2 up, 3 down), and
// to a single sprite.
inline int32_t HeroFamilySprite(int32_t family, int32_t facingIndex) { return kHeroSpriteBase + family * 4 + facingIndex; }
inline int32_t HeroSingleSprite(int32_t single) { return kHeroSpriteBase + 100 + single; }

inline void SetHeroSpriteGlobals() {
  using namespace hero_values;
  VariableName* const families[][4] = {
      {&TavinSpr_Stand_Left, &TavinSpr_Stand_Right, &TavinSpr_Stand_Up, &TavinSpr_Stand_Down},
      {&TavinSpr_Stand_SwordCharge_Left, &TavinSpr_Stand_SwordCharge_Right, &TavinSpr_Stand_SwordCharge_Up, &TavinSpr_Stand_SwordCharge_Down},
      {&TavinSpr_Walk_Left, &TavinSpr_Walk_Right, &TavinSpr_Walk_Up, &TavinSpr_Walk_Down},
      {&TavinSpr_Walk_SwordCharge_Left, &TavinSpr_Walk_SwordCharge_Right, &TavinSpr_Walk_SwordCharge_Up, &TavinSpr_Walk_SwordCharge_Down},
      {&TavinSpr_Carrying_Left, &TavinSpr_Carrying_Right, &TavinSpr_Carrying_Up, &TavinSpr_Carrying_Down},
      {&TavinSpr_Hurt_Left, &TavinSpr_Hurt_Right, &TavinSpr_Hurt_Up, &TavinSpr_Hurt_Down},
      {&TavinSpr_Push_Left, &TavinSpr_Push_Right, &TavinSpr_Push_Up, &TavinSpr_Push_Down},
      {&TavinSpr_Sword_Left, &TavinSpr_Sword_Right, &TavinSpr_Sword_Up, &TavinSpr_Sword_Down},
      {&TavinSpr_SwordPoke_Left, &TavinSpr_SwordPoke_Right, &TavinSpr_SwordPoke_Up, &TavinSpr_SwordPoke_Down},
      {&TavinSpr_SwordSpin_Left, &TavinSpr_SwordSpin_Right, &TavinSpr_SwordSpin_Up, &TavinSpr_SwordSpin_Down},
      {&TavinSpr_Bow_Left, &TavinSpr_Bow_Right, &TavinSpr_Bow_Up, &TavinSpr_Bow_Down},
      {&TavinSpr_Boomerang_Left, &TavinSpr_Boomerang_Right, &TavinSpr_Boomerang_Up, &TavinSpr_Boomerang_Down},
      {&TavinSpr_Hookshot_Left, &TavinSpr_Hookshot_Right, &TavinSpr_Hookshot_Up, &TavinSpr_Hookshot_Down},
      {&TavinSpr_Rod_Left, &TavinSpr_Rod_Right, &TavinSpr_Rod_Up, &TavinSpr_Rod_Down},
      {&TavinSpr_Powder_Left, &TavinSpr_Powder_Right, &TavinSpr_Powder_Up, &TavinSpr_Powder_Down},
      {&TavinSpr_PickUp_Left, &TavinSpr_PickUp_Right, &TavinSpr_PickUp_Up, &TavinSpr_PickUp_Down},
      {&TavinSpr_Throwing_Left, &TavinSpr_Throwing_Right, &TavinSpr_Throwing_Up, &TavinSpr_Throwing_Down},
  };
  VariableName* const singles[] = {&TavinSpr_Falling, &TavinSpr_HoldingItem, &TavinSpr_Descending_Top1, &TavinSpr_Descending_Bottom1, &TavinSpr_Shock, &TavinSpr_Star};
  for (int32_t f = 0; f < int32_t(sizeof families / sizeof families[0]); ++f)
    for (int32_t d = 0; d < 4; ++d) VariableRef::OfGlobal(*families[f][d]) = HeroFamilySprite(f, d);
  for (int32_t s = 0; s < int32_t(sizeof singles / sizeof singles[0]); ++s)
    VariableRef::OfGlobal(*singles[s]) = HeroSingleSprite(s);
}

// What the hero's Create event reads of start-up and the title menu, where a suite has not set
// it: the first character (no palette), no challenge taken, no starting gear, and an inventory of
// every class with nothing owned for the starting items.
inline void GiveWhatHeroCreateReads() {
  using namespace hero_values;
  RoutineFrame frame(nullptr, nullptr, "hero create");
  const auto missing = [&](VariableName& name) { return !frame.Call(variable_global_exists, name.Name()).Truthy(); };
  if (missing(TavinCharacterPal)) VariableRef::OfGlobal(TavinCharacterPal) = RoutineFrame::Array({-4});
  if (missing(TavinCharacterIndex)) VariableRef::OfGlobal(TavinCharacterIndex) = 0;
  if (missing(ChallengeOptions)) VariableRef::OfGlobal(ChallengeOptions) = RoutineFrame::Array({0, 0, 0, 0, 0, 0, 0, 0, 0});
  if (missing(StartingGear)) VariableRef::OfGlobal(StartingGear) = 0;
  if (missing(Inventory)) {
    Value data;
    for (int32_t c = 50; c >= 0; --c) {
      Value record = RoutineFrame::NewStruct();
      VariableRef::OfTarget(record, Index) = -1;
      VariableRef::OfTarget(record, Amount) = 0;
      VariableRef::OfTarget(record, Owns) = RoutineFrame::Array({false});
      data.Set(c, record);
    }
    Value inventory = RoutineFrame::NewStruct();
    VariableRef::OfTarget(inventory, ItemData) = data;
    VariableRef::OfGlobal(Inventory) = inventory;
  }
}

// For suites without the character sheets or the item catalogue: the calls the hero's Create
// makes into them (building the character's sprite set, giving the starting items, refreshing
// the inventory) answer nothing. Put them in test::TestReplacements() before the game loads.
inline RValue& HeroCreateQuietCall(CInstance*, CInstance*, RValue& result, int, RValue**) { return result; }
inline std::vector<CompiledRoutineEntry> HeroCreateQuietCalls() {
  return {{"bws_Script_TavinSprites_Construct", &HeroCreateQuietCall, nullptr},
          {"bws_Script_Item_Get", &HeroCreateQuietCall, nullptr},
          {"bws_Script_Inventory_Update", &HeroCreateQuietCall, nullptr}};
}

}  // namespace bw::game::test
