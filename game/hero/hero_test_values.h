#pragma once
// Test support for code that changes the hero's state: a hero instance given the values the hero
// object's Create event leaves him with (and the per-step inputs at rest), and the hero's sprite
// globals set to known numbers, so that a state change can pick a sprite.

#include <cstdint>

#include "game/core/names.h"
#include "game/core/routine_frame.h"
#include "game/core/variable_ref.h"
#include "runner/base/instance.h"

namespace bw::game::test {

namespace hero_values {
inline BW_VAR(StarActive);
inline BW_VAR(Invincible);
inline BW_VAR(HitFlashingStatus);
inline BW_VAR(UncurseAfterStar);
inline BW_VAR(BounceBack);
inline BW_VAR(StairsAutoMove);
inline BW_VAR(GoingThruClosedDoor);
inline BW_VAR(HoldBossCrystal);
inline BW_VAR(StandingOnMap);
inline BW_VAR(StandingOnCompass);
inline BW_VAR(InDoor);
inline BW_VAR(InDoor_Facing);
inline BW_VAR(InDoor_House);
inline BW_VAR(InDoor_BlockItem);
inline BW_VAR(House_Entering);
inline BW_VAR(House_Leaving);
inline BW_VAR(House_Inside);
inline BW_VAR(Castle_Entering);
inline BW_VAR(MoveAssist);
inline BW_VAR(Cape);
inline BW_VAR(keyUp);
inline BW_VAR(keyDown);
inline BW_VAR(keyLeft);
inline BW_VAR(keyRight);
inline BW_VAR(InDoor_Aligned);
inline BW_VAR(SwordChargePlaySound);
inline BW_VAR(AllowCastleEntranceWallCollide);
inline BW_VAR(AllowFairy);
inline BW_VAR(Lighting);
inline BW_VAR(SwordCharge);
inline BW_VAR(FloorLevel);
inline BW_VAR(Facing);
inline BW_VAR(StarColorDelay);
inline BW_VAR(StarTimer);
inline BW_VAR(HitSoundDelay);
inline BW_VAR(HitFlashingDelay);
inline BW_VAR(HitFlashingLength);
inline BW_VAR(CarryingSpeed);
inline BW_VAR(MoveAssistSpeed);
inline BW_VAR(StairSpeed);
inline BW_VAR(LampDim);
inline BW_VAR(LampDimMin);
inline BW_VAR(AttackPoints);
inline BW_VAR(DefensePoints);
inline BW_VAR(ItemHolding);
inline BW_VAR(InventoryFullInst);
inline BW_VAR(ShopItemLook);
inline BW_VAR(LastDoorID);
inline BW_VAR(GoingThruClosedDoorID);
inline BW_VAR(House_DoorInst);
inline BW_VAR(Castle_EntranceWallInst);
inline BW_VAR(HitBox);
inline BW_VAR(InDoorPassage);
inline BW_VAR(PassageOrientation);
inline BW_VAR(Warp_RoomIndex_From);
inline BW_VAR(Warp_RoomIndex_To);
inline BW_VAR(State);
inline BW_VAR(vx);
inline BW_VAR(vy);
inline BW_VAR(MoveAssistDir);
inline BW_VAR(RoomIndex);
inline BW_VAR(WalkSpeed);
inline BW_VAR(AutoMoveSpeed);
inline BW_VAR(AutoMoveDirX);
inline BW_VAR(AutoMoveDirY);
inline BW_VAR(AutoMoveFrames);
inline BW_VAR(StarColorIndex);
inline BW_VAR(PaletteSpr);
inline BW_VAR(DescendingLocation);
inline BW_VAR(DescendingPhase);
inline BW_VAR(StairsFloorLevelDir);
inline BW_VAR(LampLightR);
inline BW_VAR(LampLightG);
inline BW_VAR(LampLightB);
inline BW_VAR(FallOverEdgeDelay);
inline BW_VAR(DoorPassage);
inline BW_VAR(Action);
inline BW_VAR(StarColors);
inline BW_VAR(CollidedObjList);
inline BW_VAR(CollidedShopItemList);
inline BW_FUNCTION(ds_list_create);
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

inline void GiveHeroCreationValues(CInstance* hero) {
  using namespace hero_values;
  auto var = [hero](VariableName& name) { return VariableRef::OfObject(AsObject(hero), name); };
  var(StarActive) = false;
  var(Invincible) = false;
  var(HitFlashingStatus) = false;
  var(UncurseAfterStar) = false;
  var(BounceBack) = false;
  var(StairsAutoMove) = false;
  var(GoingThruClosedDoor) = false;
  var(HoldBossCrystal) = false;
  var(StandingOnMap) = false;
  var(StandingOnCompass) = false;
  var(InDoor) = false;
  var(InDoor_Facing) = false;
  var(InDoor_House) = false;
  var(InDoor_BlockItem) = false;
  var(House_Entering) = false;
  var(House_Leaving) = false;
  var(House_Inside) = false;
  var(Castle_Entering) = false;
  var(MoveAssist) = false;
  var(Cape) = false;
  var(keyUp) = false;
  var(keyDown) = false;
  var(keyLeft) = false;
  var(keyRight) = false;
  var(InDoor_Aligned) = true;
  var(SwordChargePlaySound) = true;
  var(AllowCastleEntranceWallCollide) = true;
  var(AllowFairy) = true;
  var(Lighting) = true;
  var(SwordCharge) = 0;
  var(FloorLevel) = 1;
  var(Facing) = 1;
  var(StarColorDelay) = 6;
  var(StarTimer) = 500;
  var(HitSoundDelay) = 3;
  var(HitFlashingDelay) = 3;
  var(HitFlashingLength) = 80;
  var(CarryingSpeed) = 1.25;
  var(MoveAssistSpeed) = 1;
  var(StairSpeed) = 0.5;
  var(LampDim) = 1;
  var(LampDimMin) = 0;
  var(AttackPoints) = 1;
  var(DefensePoints) = 0;
  var(ItemHolding) = -4;
  var(InventoryFullInst) = -4;
  var(ShopItemLook) = -4;
  var(LastDoorID) = -4;
  var(GoingThruClosedDoorID) = -4;
  var(House_DoorInst) = -4;
  var(Castle_EntranceWallInst) = -4;
  var(HitBox) = -4;
  var(InDoorPassage) = 0;
  var(PassageOrientation) = 0;
  var(Warp_RoomIndex_From) = 0;
  var(Warp_RoomIndex_To) = 0;
  var(State) = 1;
  var(vx) = 0;
  var(vy) = 0;
  var(MoveAssistDir) = 0;
  var(RoomIndex) = 0;
  var(WalkSpeed) = 1;
  var(AutoMoveSpeed) = 1;
  var(AutoMoveDirX) = 0;
  var(AutoMoveDirY) = 0;
  var(AutoMoveFrames) = 0;
  var(StarColorIndex) = 0;
  var(PaletteSpr) = -4;
  var(DescendingLocation) = 0;
  var(DescendingPhase) = 0;
  var(StairsFloorLevelDir) = 0;
  var(LampLightR) = 1;
  var(LampLightG) = 1;
  var(LampLightB) = 1;
  var(FallOverEdgeDelay) = 0;
  var(DoorPassage) = RoutineFrame::Array({0, 0, 0, 0});
  Value action;
  for (int32_t i = 9; i >= 0; --i) action.Set(i, false);
  var(Action) = action;
  var(StarColors) = RoutineFrame::Array({RoutineFrame::Array({1, 0, 0}), RoutineFrame::Array({0, 1, 0})});
  RoutineFrame frame(nullptr, nullptr, "hero values");
  var(CollidedObjList) = frame.Call(ds_list_create);
  var(CollidedShopItemList) = frame.Call(ds_list_create);
}

}  // namespace bw::game::test
