// What the player reads about items: names with their fallbacks ("Item Name Unavailable",
// "Invalid name"), descriptions with theirs ("No Info Available"), the pickup message with its
// article and the user's preference, the health pendant's suffix, and shop prices.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixtures/game/items/items_test_world.h"

namespace bw::game::item_texts_test {

// Checks the texts and prices that the item scripts build from a class, an index and an optional
// amount. SetUp fills the global name tables and one user with preferences; Item_Name and
// Item_Info return their text directly, while Item_GetDialogue leaves its message in a test list
// that Messages reads back. That list keeps growing until a test empties it. TestFoodHearts
// supplies the hearts of a food and feeds both its description and its price, so it must be set
// before either is asked for.
BW_VAR(FoodNames);
BW_VAR(FoodNames_Plural);
BW_VAR(GemNames);
BW_VAR(PopNames);
BW_VAR(RodNames);
BW_VAR(ShieldNames);
BW_VAR(SwordName);
BW_VAR(Users);
BW_VAR(UserIndex);
BW_VAR(Prefs);

using test::items_world::ChallengeOptions;
using test::items_world::Owns;

class ItemTexts : public test::ItemsWorld {
 protected:
  void SetUp() override {
    ItemsWorld::SetUp();
    Value foods, plurals;
    // Counting down makes the first write reach index 51, so both tables cover all 52 entries from
    // the start.
    for (int i = 51; i >= 0; --i) {
      foods.Set(i, ("Food" + std::to_string(i)).c_str());
      plurals.Set(i, ("Foods" + std::to_string(i)).c_str());
    }
    // These overwrite the generated names, so they must follow the loop. Food 4 has its own
    // plural; food 7 changes only in the singular and keeps "Foods7".
    foods.Set(4, "Candy");
    plurals.Set(4, "Candies");
    foods.Set(7, "Apple");
    Glob(FoodNames) = foods;
    Glob(FoodNames_Plural) = plurals;
    Glob(GemNames) = Array({"Quartz", "Topaz", "Turquoise", "Citrine", "Amethyst", "Jade", "Diamond", "Ruby",
                            "Sapphire", "Opal"});
    Glob(PopNames) = Array({"Popsi", "Kitty Cola"});
    Glob(RodNames) = Array({"Stone", "Ice", "Fire", "Bombs", "Hearts", "Wealth"});
    Glob(ShieldNames) = Array({"Wooden", "Aurelith", "Mirror", "Golden"});
    Glob(SwordName) = Array({"Basic", "Steel", "Long", "Dragon", "Blood", "Master"});
    const Value user = Struct();
    // Entry 4 is the preference that lets pickup messages through; the message test later turns it
    // off.
    Field(user, Prefs) = Array({true, true, true, false, true, false, false, false});
    Glob(Users) = Array({user});
    Glob(UserIndex) = 0;
  }
  // Returning std::string copies the text out before the temporary result is gone.
  static std::string Name(std::vector<Value> args) { return CallScript("Item_Name", std::move(args)).Text(); }
  static std::string Info(std::vector<Value> args) { return CallScript("Item_Info", std::move(args)).Text(); }
};

TEST_F(ItemTexts, NamesByRuleWithTheirFallbacks) {
  // The arguments are class, index and an optional amount. For class 13, index 4, an amount of 2
  // gives "Candies", while 1 or no amount gives "Candy". An index of -1 is "Invalid name" for
  // classes 13 and 46 but "Item Name Unavailable" for 7, and class 5 ignores it and answers
  // "Bombs". Tunic levels count from 1, so index 9 reads "Level 10 Tunic".
  struct Case {
    std::vector<Value> args;
    const char* name;
  } cases[] = {
      {{7, 1}, "Spread Bow"},          {{7, 2}, "Item Name Unavailable"}, {{7, -1}, "Item Name Unavailable"},
      {{13, 4}, "Candy"},              {{13, 4, 2}, "Candies"},           {{13, 4, 1}, "Candy"},
      {{13, -1, 5}, "Invalid name"},   {{33, 1, 3}, "Ice Orbs"},          {{33, 0}, "Fire Orb"},
      {{35, 0, 2}, "Cans of Popsi"},   {{35, 0}, "Can of Popsi"},         {{46, 0}, "Level 1 Tunic"},
      {{46, 9}, "Level 10 Tunic"},     {{46, -1}, "Invalid name"},        {{48, 3}, "Coupon"},
      {{26, 0}, "Small Magic Refill"}, {{8, 0}, "Item Name Unavailable"}, {{51, 0}, "Item Name Unavailable"},
      {{5, -1, 10}, "Bombs"},          {{14, 9}, "Opal Gemstone"},        {{34, 7}, "Pendant of Wealth"},
      {{36, 4}, "Lon Lon Milk"},       {{38, 1}, "Ring of Rupees"},       {{39, 5}, "Rod of Wealth"},
      {{41, 2}, "Mirror Shield"},      {{44, 5}, "Master Sword"},         {{23, 3}, "Gold Vuderedo Piece"},
      {{24, 0}, "Candle"},             {{16, 2}, "Super-Duper Gloves"},   {{Value(), 0}, "Item Name Unavailable"},
  };
  for (const Case& c : cases) EXPECT_EQ(Name(c.args), c.name);
  // A built name reads its table: an index past it is the array's error.
  EXPECT_NE(CallReporting("Item_Name", {38, 4}), "");
}

TEST_F(ItemTexts, DescriptionsByClassAndIndexWithTheirFallback) {
  // Numbers come from the index: class 44 adds one (index 3 is +4), class 46 takes it as it is
  // (index 2 is +2). So index 6 of class 44 still reads "+7 Attack" although there are only six
  // sword names, whereas class 41 falls back at index 4, past its last shield.
  struct Case {
    std::vector<Value> args;
    const char* info;
  } cases[] = {
      {{26, 0}, "No Info Available"},
      {{8, 0}, "No Info Available"},
      {{44, 0}, "+1 Attack"},
      {{44, 3}, "+4 Attack. Shock resistant."},
      {{44, 5}, "+6 Attack. Shoot a beam when at max health."},
      {{44, 6}, "+7 Attack"},
      {{46, 0}, "+0 Defense"},
      {{46, 2}, "+2 Defense"},
      {{41, 0}, "+1 Defense. Blocks small projectiles."},
      {{41, 1}, "+2 Defense. Blocks larger projectiles and small fireballs."},
      {{41, 4}, "No Info Available"},
      {{13, 51}, "Replenishes all of your health and gives you 200 rupees."},
      {{13, 7}, "Replenishes 3 hearts."},
      {{34, 3}, "You will be revived if you die. You will lose this pendant afterwards."},
      {{34, 5}, "You will be alerted when a hidden door is in the room."},
      {{7, 2}, "No Info Available"},
      {{48, 6}, "No Info Available"},
      {{23, 3}, "Find the other half of this vuderedo and fuse them together."},
      {{51, 0}, "No Info Available"},
  };
  // Gives the 3 in "Replenishes 3 hearts."; food 51 has a text of its own that does not use it.
  Glob(test::items_world::TestFoodHearts) = 3;
  for (const Case& c : cases) EXPECT_EQ(Info(c.args), c.info);
}

TEST_F(ItemTexts, PickupMessagesChooseTheirArticleAndFollowThePreference) {
  // The article follows the finished name: "an" before a vowel sound, "the" for the Master Sword
  // and Master Key, "some" for several orbs or for milk, and none for gloves or for "Cans of
  // Popsi".
  struct Case {
    int cls, index, amount;
    const char* heading;
  } cases[] = {
      {33, 1, 1, "You got an Ice Orb!"},         {33, 0, 5, "You got some Fire Orbs!"},
      {44, 5, 1, "You got the Master Sword!"},   {44, 0, 1, "You got a Basic Sword!"},
      {16, 1, 1, "You got Power Gloves!"},       {36, 4, 1, "You got some Lon Lon Milk!"},
      {36, 3, 1, "You got an Antidote Potion!"}, {0, 0, 1, "You got an Arrow Quiver!"},
      {21, 0, 1, "You got the Master Key!"},     {35, 0, 2, "You got Cans of Popsi!"},
      {13, 7, 1, "You got an Apple!"},           {13, 4, 1, "You got some Candy!"},
      {14, 4, 1, "You got an Amethyst Gemstone!"},
  };
  for (const Case& c : cases) {
    Glob(test::items_world::TestMessages) = Array({});
    CallScript("Item_GetDialogue", {c.cls, c.index, c.amount});
    const std::vector<std::string> shown = Messages();
    // ASSERT leaves the test here if no message came, since the next line reads the first element.
    ASSERT_EQ(shown.size(), 1u) << c.heading;
    // The heading ends at '^' and the description follows it. Without a '^' the whole message is
    // compared.
    EXPECT_EQ(shown[0].substr(0, shown[0].find('^')), c.heading);
  }
  Glob(test::items_world::TestMessages) = Array({});
  CallScript("Item_GetDialogue", {9});
  EXPECT_EQ(Messages(), std::vector<std::string>{"You got a Magic Cape!^You are invisible when you wear it. Uses magic."});
  // No message for the silent classes, none when the user turned them off.
  Glob(test::items_world::TestMessages) = Array({});
  // Classes 40 and 17 are tried while the preference is still on, so their silence is their own.
  // Class 9 produced a message just above, so its silence afterwards comes from the preference.
  CallScript("Item_GetDialogue", {40, 0, 10});
  CallScript("Item_GetDialogue", {17});
  Field(Glob(Users)[0].Get(), Prefs)[4] = false;
  CallScript("Item_GetDialogue", {9});
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(CallScript("Item_GetDialogueClass", {Value()}).Truthy());
  EXPECT_TRUE(CallScript("Item_GetDialogueClass", {51}).Truthy());
  EXPECT_FALSE(CallScript("Item_GetDialogueClass", {45}).Truthy());
}

TEST_F(ItemTexts, TheHealthPendantsSuffixAndShopPrices) {
  EXPECT_EQ(std::string(CallScript("Item_HealthBonusStr", {2}).Text()), "");
  // Pendant 0 adds a quarter of the amount: 2 gives 0.5 and 4 gives 1. Until it is owned the
  // suffix is an empty text.
  Field(InventoryRecord(34), Owns)[0] = true;
  EXPECT_EQ(std::string(CallScript("Item_HealthBonusStr", {2}).Text()), " (+0.5 bonus)");
  EXPECT_EQ(std::string(CallScript("Item_HealthBonusStr", {4}).Text()), " (+1 bonus)");

  Glob(test::items_world::TestFoodHearts) = 3;
  // The option goes to ChallengeOptions[6] and is written for each row, so none inherits the one
  // before. Prices are whole numbers and can come out as nothing: five of class 1 cost 2, a single
  // one 0.
  struct Case {
    std::vector<Value> args;
    int option;
    double price;
  } cases[] = {{{1, 0, 5}, 0, 2},  {{1, 0, 1}, 0, 0},  {{5, 0, 4}, 1, 18}, {{35, 0, 3}, 3, 60},
               {{33, 2, 9}, 0, 35}, {{33, 0, 2}, 0, 12}, {{13, 7, 1}, 0, 15}, {{14, 9, 1}, 0, 37},
               {{23, 3, 1}, 0, 40}, {{16, 2, 1}, 0, 100}, {{8, 0, 1}, 0, 50}, {{36, 7, 1}, 0, 20},
               {{27, 0, 1}, 1, 37}, {{30, 0, 1}, 2, 40}};
  for (const Case& c : cases) {
    Glob(ChallengeOptions)[6] = c.option;
    EXPECT_EQ(CallScript("Item_Price", c.args).Real(), c.price)
        << c.args[0].Real() << "/" << c.args[1].Real() << " option " << c.option;
  }
  Glob(ChallengeOptions)[6] = 2;
  // This price varies between calls, within a tenth of 200 either way, so repeated calls are held
  // to a range and not to one value.
  for (int i = 0; i < 20; ++i) {
    const double p = CallScript("Item_Price", {44, 3, 1}).Real();
    EXPECT_TRUE(p >= 180 && p <= 220) << p;
  }
  // Ties go to the even multiple: 37.5 / 5 is 7.5 and becomes 8, giving 40, while 32.5 / 5 is 6.5
  // and becomes 6, giving 30. The cap of 999 comes after rounding and need not be a multiple of 5.
  EXPECT_EQ(CallScript("Item_Price_RoundToNearest", {37.5, 5}).Real(), 40);
  EXPECT_EQ(CallScript("Item_Price_RoundToNearest", {32.5, 5}).Real(), 30);
  EXPECT_EQ(CallScript("Item_Price_RoundToNearest", {1200, 5}).Real(), 999);
}

}  // namespace bw::game::item_texts_test
