// The hero's Create and Clean Up: a new hero has his contact box, his lists and the values the
// controller relies on, starts uncursed and Standing after his starting items; destroying him
// leaves no contact box and frees his lists.

#include "tests/fixtures/game/hero/hero_object_test_world.h"

namespace bw::game::tavin_create_test {
namespace {

using namespace hero_test;

BW_VAR(HitBox);
BW_VAR(CollidedObjList);
BW_VAR(CollidedWallList);
BW_VAR(CollidedShopItemList);
BW_VAR(Cursed);
BW_VAR(LampMaxFlickerLen);
BW_VAR(Facing);
BW_VAR(FacingLock);
BW_VAR(FloorLevelStr);
BW_VAR(ItemHolding);
BW_VAR(DoorPassage);
BW_VAR(StarColors);
BW_VAR(StarLightColors);
BW_VAR(WalkSpeed);
BW_VAR(HitFlashingLength);
BW_VAR(InDoor_Aligned);
BW_BUILTIN_VAR(visible);
BW_BUILTIN_VAR(layer);

class HeroCreate : public HeroWorld {
 protected:
  bool ListExists(const Value& list) { return CallScript("ds_exists", {list, 2}).Truthy(); }
};

TEST_F(HeroCreate, ANewHeroHasHisBoxListsAndStartingValuesAndStandsUncursed) {
  Glob(Cursed) = true;
  CInstance* hero = Spawn(oTavin, 100, 120, upper_);
  ASSERT_EQ(RunEvent("bws_Object_oTavin_Create_0", hero), "");
  // The character first, the shield tables, then the starting items before the first state.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"Tavin_LoadCharacterIndex", "Shield_InitData", "Tavin_SetStartingItems",
                                               "UpdateState 1"}));
  EXPECT_EQ(Var(hero, State).Real(), 1);
  EXPECT_FALSE(Value(Glob(Cursed)).Truthy());
  EXPECT_FALSE(Var(hero, visible).Truthy());
  CInstance* box = First(oTavin_HitBox);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(Var(hero, HitBox).Real(), box->id);
  EXPECT_EQ(box->x, 100);
  EXPECT_EQ(box->y, 120);
  EXPECT_EQ(box->layer, CallScript("layer_get_id", {"ObjsHigher_Upper"}).Int());
  for (VariableName* list : {&CollidedObjList, &CollidedWallList, &CollidedShopItemList})
    EXPECT_TRUE(ListExists(Var(hero, *list))) << list->Name();
  const double flicker = Var(hero, LampMaxFlickerLen).Real();
  EXPECT_GE(flicker, 0.01);
  EXPECT_LE(flicker, 0.18);
  EXPECT_EQ(Var(hero, Facing).Real(), 1);
  EXPECT_EQ(Var(hero, FacingLock).Real(), 1);
  EXPECT_STREQ(Var(hero, FloorLevelStr).Get().Text(), "Upper");
  EXPECT_EQ(Var(hero, ItemHolding).Real(), -4);
  EXPECT_EQ(Var(hero, WalkSpeed).Real(), 1.5);
  EXPECT_EQ(Var(hero, HitFlashingLength).Real(), 80);
  EXPECT_TRUE(Var(hero, InDoor_Aligned).Truthy());
  EXPECT_EQ(CallScript("array_length", {Var(hero, DoorPassage).Get()}).Real(), 4);
  EXPECT_EQ(CallScript("array_length", {Var(hero, StarColors).Get()}).Real(), 8);
  EXPECT_EQ(CallScript("array_length", {Var(hero, StarLightColors).Get()}).Real(), 6);
}

TEST_F(HeroCreate, CleanUpFreesHisListsAndHisBox) {
  CInstance* hero = MakeHero();
  const Value lists[] = {Var(hero, CollidedObjList), Var(hero, CollidedWallList), Var(hero, CollidedShopItemList)};
  ASSERT_EQ(Count(oTavin_HitBox), 1);
  ASSERT_EQ(RunEvent("bws_Object_oTavin_CleanUp_0", hero), "");
  EXPECT_EQ(Count(oTavin_HitBox), 0);
  for (const Value& list : lists) EXPECT_FALSE(ListExists(list));
}

}  // namespace
}  // namespace bw::game::tavin_create_test
