// The hungry traveller: whether he begs or asks for food by what the hero carries, which item the
// meal takes (the cheapest, the first of equals, only from owned and usable slots) and the coin it
// pays above the hero, the polite refusal when the meal finds nothing to take, and a fed traveller.

#include "tests/fixtures/game/npcs/lone_figures_test_world.h"

namespace bw::game::hungry_traveller_test {

using namespace test;

BW_VAR(Inventory);
BW_VAR(Bags);
BW_VAR(Owns);
BW_VAR(SlotCount);
BW_VAR(Slots);
BW_VAR(Locked);
BW_VAR(Ignore);
BW_VAR(ItemClass);
BW_VAR(ItemIndex);
BW_VAR(Amount);
BW_VAR(ReceivedFood);
// googletest's Test class has a member named Setup, which would hide a namespace variable of that
// name inside a TEST_F body; the C++ name differs while the game variable stays "Setup".
BW_VAR_AS(CoinSetup, "Setup");
BW_VAR(State);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

constexpr const char* kStep = "bws_Object_oHungryGuy_Step_0";
// These texts are compared whole with the pages shown, so a change of wording in the traveller's
// Create has to be made here too.
constexpr const char* kPlea = "I'm very hungry and weak, will you spare me some of your food?";
constexpr const char* kBringFood = "I'm very hungry and weak. Please bring me some food if you find any.";
constexpr const char* kThanks = "Thank you kind traveller! Here is some money.";
constexpr const char* kBeatIt = "Very well, hopefully I will survive the night.";
constexpr const char* kFull = "I am full now, thank you for your generosity.";

// One filled slot, written as a brace list in this order. Both flags default to usable, so {0, 0,
// 13, 7} is a plain item, and {0, 1, 13, 0, false, true} an ignored one.
struct Held {
  int bag, slot;
  double cls, index;
  bool locked = false, ignore = false;
};

class HungryTraveller : public LoneFiguresWorld {
 protected:
  // Six bags of four slots; `unowned` bags are not the hero's.
  void Carry(const std::vector<Held>& items, std::vector<int> unowned = {}) {
    Value bags;
    for (int b = 5; b >= 0; --b) {
      Value slots;
      for (int s = 3; s >= 0; --s) {
        Value slot = Struct();
        // Class -1 matches nothing the traveller eats, so an unfilled slot is passed over by the
        // meal.
        Field(slot, ItemClass) = -1;
        Field(slot, ItemIndex) = -1;
        Field(slot, Amount) = 0;
        Field(slot, Locked) = false;
        Field(slot, Ignore) = false;
        // If two entries name the same slot the later one wins, and an entry outside bags 0 to 5
        // or slots 0 to 3 is dropped without a failure.
        for (const Held& h : items) {
          if (h.bag != b || h.slot != s) continue;
          Field(slot, ItemClass) = h.cls;
          Field(slot, ItemIndex) = h.index;
          Field(slot, Amount) = 1;
          Field(slot, Locked) = h.locked;
          Field(slot, Ignore) = h.ignore;
        }
        slots.Set(s, slot);
      }
      Value bag = Struct();
      Field(bag, Owns) = std::find(unowned.begin(), unowned.end(), b) == unowned.end();
      Field(bag, SlotCount) = 4;
      Field(bag, Slots) = slots;
      bags.Set(b, bag);
    }
    // Replaces the whole set of bags, so nothing carried earlier in a test is left over.
    Field(Glob(Inventory), Bags) = bags;
  }
  CInstance* Traveller() {
    // He stands well away from the hero, so a coin placed at the wrong one of the two shows up in
    // the coordinates.
    CInstance* t = Inst(Create(200, 100, "Objs_Lower", asset::oHungryGuy));
    // An ASSERT cannot be used here, since it returns without a value and this method has to
    // return one.
    EXPECT_NE(t, nullptr);
    return t;
  }
};

TEST_F(HungryTraveller, TheMealTakesTheCheapestItemHeEatsAndPaysACoinAboveTheHero) {
  constexpr double kFood = 13, kPop = 35, kPotion = 36;
  struct Case {
    const char* what;
    std::vector<Held> items;
    std::vector<int> unowned;
    std::vector<std::string> pages;  // answering Yes to a plea
    const char* taken;  // Inventory_Add's call, "" for none
    double coinSource;  // -1 no coin
  } cases[] = {
      {"only the first four potions", {{0, 0, kPotion, 0}, {0, 1, kPotion, 3}}, {}, {kBringFood}, "", -1},
      {"the fifth potion", {{0, 0, kPotion, 0}, {1, 2, kPotion, 4}}, {}, {kPlea, kThanks}, "Inventory_Add(36, 4, -1, [1, 2])", 5},
      {"the golden egg first", {{0, 0, kFood, 0}, {0, 1, kPop, 2}, {3, 1, kFood, 51}}, {}, {kPlea, kThanks},
       "Inventory_Add(13, 51, -1, [3, 1])", 8},
      {"pop before the fifth potion", {{0, 0, kPotion, 4}, {2, 3, kPop, 7}}, {}, {kPlea, kThanks},
       "Inventory_Add(35, 7, -1, [2, 3])", 5},
      {"two-heart food before pop", {{0, 0, kPop, 1}, {4, 0, kFood, 0}}, {}, {kPlea, kThanks},
       "Inventory_Add(13, 0, -1, [4, 0])", 5},
      {"equal values: the lower bag", {{1, 0, kFood, 7}, {0, 2, kPop, 3}}, {}, {kPlea, kThanks},
       "Inventory_Add(35, 3, -1, [0, 2])", 5},
      {"equal values: the lower slot", {{0, 3, kPop, 3}, {0, 1, kFood, 7}}, {}, {kPlea, kThanks},
       "Inventory_Add(13, 7, -1, [0, 1])", 5},
      {"locked, ignored and unowned slots are skipped",
       {{0, 0, kFood, 51, true}, {0, 1, kFood, 0, false, true}, {2, 0, kFood, 0}, {1, 0, kPop, 5}},
       {2},
       {kPlea, kThanks},
       "Inventory_Add(35, 5, -1, [1, 0])",
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one world, so the call record, the pause and the hero's state are put back
    // first; otherwise the counts and the state 8 of a fed case would carry over.
    Figures() = FigureRecord();
    Glob(Paused) = false;
    Var(hero_, State) = 1;
    Carry(c.items, c.unowned);
    CInstance* traveller = Traveller();
    // Answer 0 is Yes. The first case is never asked, as potions 0 and 3 lead to the request for
    // food, so there the answer goes unused.
    const Talk talk = Converse(traveller, kStep, {0});
    EXPECT_EQ(talk.pages, c.pages);
    // An empty `taken` means no meal, and the expected exit code, calls, coin and ReceivedFood all
    // follow from it.
    const bool fed = *c.taken != 0;
    EXPECT_EQ(talk.exitCode, fed ? 1 : 0);
    if (fed) {
      EXPECT_EQ(FigureCalls(c.taken), 1);
    }
    // Counts the calls by name alone, whatever their arguments. With the exact match above it
    // shows that the expected unit was taken and nothing else.
    EXPECT_EQ(FigureCalls("Inventory_Add"), fed ? 1 : 0);
    EXPECT_EQ(Var(traveller, ReceivedFood).Get().Truthy(), fed);
    // Has to be an ASSERT: the block below reads spawns[0], which does not exist when the list is
    // empty.
    ASSERT_EQ(Figures().spawns.size(), fed ? 1u : 0u);
    if (fed) {
      const std::vector<Value>& coin = Figures().spawns[0];
      EXPECT_EQ(coin[0].Real(), 40);
      EXPECT_EQ(coin[1].Real(), 128) << "above the hero, not at the traveller";
      EXPECT_EQ(coin[2].Real(), 160 - 16);
      EXPECT_EQ(coin[3].Real(), c.coinSource);
      EXPECT_EQ(coin[4].Real(), 9);
      // Only the golden egg's coin has its value fixed, at 500.
      CInstance* paid = Inst(CallScript("instance_find", {kCoin, 0}));
      // The suffix names who ran the call, so this also checks that Rupee_Init ran as the coin and
      // not as the traveller.
      EXPECT_EQ(FigureCalls("Rupee_Init(500) as " + std::to_string(kCoin)), c.coinSource == 8 ? 1 : 0);
      if (c.coinSource == 8) {
        EXPECT_FALSE(Var(paid, CoinSetup).Get().Truthy());
      }
      EXPECT_EQ(FigureCalls("sound 108"), 1);
      // State 8 is the one Meal passes to UpdateState; the case began with 1.
      EXPECT_EQ(Var(hero_, State).Get().Real(), 8);
      EXPECT_TRUE(Glob(Paused).Get().Truthy());
    }
    CallScript("instance_destroy", {double(traveller->id)});
    // Without this, instance_find(kCoin, 0) in a later case could return the coin of an earlier
    // one.
    CallScript("instance_destroy", {kCoin});
  }
}

TEST_F(HungryTraveller, FoodHeCannotTakeEndsInAPoliteRefusalAndHeStaysHungry) {
  // The test of what the hero carries sees every slot; the meal only the owned, usable ones.
  Carry({{0, 0, 13, 7, true}, {3, 2, 35, 0}}, {3});
  CInstance* traveller = Traveller();
  const Talk talk = Converse(traveller, kStep, {0});
  // The thanks still appear, because they belong to the grid's Yes path and Meal runs only after
  // the box has closed. The refusal therefore comes as a MsgBox and not as a page.
  EXPECT_EQ(talk.pages, (std::vector<std::string>{kPlea, kThanks}));
  EXPECT_EQ(FigureCalls("Inventory_Add"), 0);
  EXPECT_TRUE(Figures().spawns.empty()) << "no coin for nothing";
  EXPECT_EQ(FigureCalls("MsgBox(Oh... I can't take any of that after all. Keep it, traveller.)"), 1);
  EXPECT_FALSE(Var(traveller, ReceivedFood).Get().Truthy());
  EXPECT_EQ(Var(hero_, State).Get().Real(), 1);
}

TEST_F(HungryTraveller, NoKeepsTheFoodAndAFedTravellerOnlyThanks) {
  Carry({{0, 0, 13, 7}});
  CInstance* traveller = Traveller();
  // Answer 1 is No, which leads through row 6 to exit code 0, so Meal is never called.
  const Talk no = Converse(traveller, kStep, {1});
  EXPECT_EQ(no.pages, (std::vector<std::string>{kPlea, kBeatIt}));
  EXPECT_EQ(no.exitCode, 0);
  EXPECT_EQ(FigureCalls("Inventory_Add"), 0);
  EXPECT_EQ(Converse(traveller, kStep, {0}).exitCode, 1);
  // ReceivedFood is tested in row 0, before the bags are, so he asks no question and the answer
  // given here goes unused.
  const Talk full = Converse(traveller, kStep, {0});
  EXPECT_EQ(full.pages, std::vector<std::string>{kFull});
  EXPECT_EQ(full.exitCode, 0);
  // Counted over all three talks: only the second one took anything.
  EXPECT_EQ(FigureCalls("Inventory_Add"), 1);
}

}  // namespace bw::game::hungry_traveller_test
