// How the hero is drawn: the shader set-up by star, curse and the final boss taking his items, the
// water-surface sprite of the room, and the chosen character's palette and sprites.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/hero/hero_test_world.h"

namespace bw::game::hero_look_test {

using test::CallsOf;

BW_VAR(State);
BW_VAR(Lighting);
BW_VAR(PaletteSpr);
BW_VAR(StarColorIndex);
BW_VAR(Cursed);
BW_VAR(Level);
BW_VAR(Index);
BW_VAR(Rooms);
BW_VAR(TemplateClass);
BW_VAR(TemplateSubClass);
BW_VAR(CurrentRoomIndex);
BW_VAR(Intro);
BW_VAR(TakeItems);
BW_VAR(TakeItems_ShowBag);
BW_VAR(TavinCharacterIndex);
BW_VAR(TavinCharacterPal);

// Registers the final boss as an object the tests can spawn and starts each test uncursed. The
// base set-up has to run first, because AddObject and Glob work on the world it builds.
class HeroLook : public test::HeroWorld {
 protected:
  static constexpr int32_t kFinalBoss = 24;
  void SetUp() override {
    HeroWorld::SetUp();
    AddObject(kFinalBoss, "oBoss_Sorvane");
    Glob(Cursed) = false;
  }
};

// Each case makes a new hero, sets what the routine reads and compares the whole PixelRender call
// as text, so a change in any argument shows.
TEST_F(HeroLook, TheShaderTakesThePaletteRowAndTheStarOrCurseTint) {
  // The call with no palette and no tint: third argument 0, row -4, tunic 0. The boss case expects
  // it although its palette is 600 and star and curse are both on.
  const char* const plain = "PixelRender(1, 1, 0, -4, 0, 0, [], undefined, undefined)";
  const struct {
    const char* name;
    int state;
    bool cursed;
    int palette, tunic, level;
    int bossFlags;  // of the final boss on the last level: how many of its three flags are true (-1: no boss)
    std::string call;
  } cases[] = {
      {"normal", 1, false, 600, 2, 1, -1, "PixelRender(1, 1, 1, 600, 2, 0, [], undefined, undefined)"},
      {"no palette", 1, false, -4, 2, 1, -1, "PixelRender(1, 1, 0, -4, 2, 0, [], undefined, undefined)"},
      {"no tunic", 1, false, 600, -1, 1, -1, "PixelRender(1, 1, 1, 600, 0, 0, [], undefined, undefined)"},
      {"star", 21, false, 600, 1, 1, -1, "PixelRender(1, 1, 1, 600, 1, 1, [0, 1, 0], undefined, undefined)"},
      {"cursed", 1, true, 600, 1, 1, -1, "PixelRender(1, 1, 1, 600, 1, 1, [-2, -2, -2], undefined, undefined)"},
      {"the star over the curse", 21, true, 600, 1, 1, -1,
       "PixelRender(1, 1, 1, 600, 1, 1, [0, 1, 0], undefined, undefined)"},
      {"the boss takes the items", 21, true, 600, 1, 13, 3, plain},
      {"the boss shows no bag", 1, false, 600, 1, 13, 2, "PixelRender(1, 1, 1, 600, 1, 0, [], undefined, undefined)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CreateHero();
    Var(hero_, State) = c.state;
    Var(hero_, Lighting) = true;
    Var(hero_, PaletteSpr) = c.palette;
    Var(hero_, StarColorIndex) = 2;  // green in his star colours
    Glob(Cursed) = c.cursed;
    // Class 46 carries the tunic. An index of -1 has to reach the shader as 0, as the "no tunic"
    // case checks.
    SetInventory({{46, c.tunic, 0}});
    Field(Glob(Level).Get(), Index) = c.level;
    // Removes the boss an earlier case left, so that the cases with -1 really run without one.
    CallScript("instance_destroy", {kFinalBoss});
    if (c.bossFlags >= 0) {
      CInstance* boss = Spawn(kFinalBoss, 0, 0, layers_[0]);
      Var(boss, Intro) = true;
      Var(boss, TakeItems) = true;
      // Three flags set the bag as well; with two, the boss is in his intro and taking items but
      // the hero is still drawn with palette 600.
      Var(boss, TakeItems_ShowBag) = c.bossFlags >= 3;
    }
    // Forgets the calls made while the case was built, since the comparison below demands exactly
    // one PixelRender.
    test::RecordedCalls().clear();
    ASSERT_EQ(HeroReporting("Tavin_PixelRender"), "");
    EXPECT_EQ(CallsOf("PixelRender"), std::vector<std::string>{c.call});
  }
}

// Class 8 with subclass 0 gives 418 on level 10, where class 0 gives 410. With subclass 1 the
// level decides again: 409 on level 12.
TEST_F(HeroLook, TheWaterSpriteGoesByTheRoomsTemplateThenByLevel) {
  const struct {
    int room, templateClass, templateSubClass, level, sprite;
  } cases[] = {{0, 8, 0, 10, 418}, {0, 0, 0, 10, 410}, {0, 0, 0, 12, 409}, {0, 8, 1, 12, 409},
               {0, 0, 0, 3, 418},  {-1, 8, 0, 12, 409}};
  for (const auto& c : cases) {
    Value room = Struct();
    Field(room, TemplateClass) = c.templateClass;
    Field(room, TemplateSubClass) = c.templateSubClass;
    Value level = Glob(Level);
    Field(level, Index) = c.level;
    Field(level, Rooms) = Array({room});
    // With -1 there is no current room, so the class 8 in Rooms must not count and level 12 gives
    // 409.
    Glob(CurrentRoomIndex) = c.room;
    EXPECT_TRUE(Hero("Tavin_GetInWaterSprite") == Value::Asset(ASSET_SPRITE, c.sprite))
        << c.templateClass << "/" << c.templateSubClass << " on level " << c.level;
  }
}

TEST_F(HeroLook, TheCharacterGivesThePaletteAndTheSprites) {
  Glob(TavinCharacterPal) = Array({500, 501, 502});
  ASSERT_EQ(HeroReporting("Tavin_LoadCharacterIndex"), "");
  EXPECT_EQ(Value(Glob(TavinCharacterIndex)).Real(), 0) << "made when missing";
  EXPECT_EQ(Num(PaletteSpr), 500);
  Glob(TavinCharacterIndex) = 2;
  ASSERT_EQ(HeroReporting("Tavin_LoadCharacterIndex"), "");
  EXPECT_EQ(Num(PaletteSpr), 502);
  // The calls of both loads are compared in order: index 0 first, then 2.
  EXPECT_EQ(CallsOf("TavinSprites_Construct"),
            (std::vector<std::string>{"TavinSprites_Construct(0)", "TavinSprites_Construct(2)"}));
}

}  // namespace bw::game::hero_look_test
