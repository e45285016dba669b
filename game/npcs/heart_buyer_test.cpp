// The heart and magic buyer: who hears the offer and who the refusal, what a sale takes and when,
// the coin it leaves where he floated, and a No that keeps him for the next talk.

#include "tests/fixtures/game/npcs/lone_figures_test_world.h"

namespace bw::game::heart_buyer_test {

using namespace test;

BW_VAR(Type);
BW_VAR(z);
BW_VAR(Disappeared);
BW_VAR(State);
BW_VAR(Paused);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(image_speed);
BW_BUILTIN_VAR(visible);

constexpr int kHealth = 17, kMagic = 26;
constexpr const char* kStep = "bws_Object_oHeartGuy_Step_0";
constexpr const char* kHealthOffer =
    "Hi, I'm fealing weak, can you spare me 3/4 of your health? I'll give you all of my rupees in exchange.";
constexpr const char* kMagicOffer =
    "Hi, I'm fealing weak, can you spare me all of your magic? I'll give you all of my rupees in exchange.";
constexpr const char* kHealthRefusal =
    "Hi, I'm looking to buy health from someone. Looks like you don't have enough to spare. Come back when you have "
    "more.";
constexpr const char* kMagicRefusal =
    "Hi, I'm looking to buy magic from someone. Looks like you don't have enough to spare. Come back when you have "
    "more.";
constexpr const char* kThanks = "Haha, thanks sucker!";
constexpr const char* kBeatIt = "Fine, beat it kid";

class HeartBuyer : public LoneFiguresWorld {
 protected:
  CInstance* Buyer(int type) {
    Figures().sprites = {{"sHeartGuy1", asset::sHeartGuy1}, {"sHeartGuy2", asset::sHeartGuy2}};
    Value init = Struct();
    Field(init, Type) = type;
    CInstance* b = Inst(CallScript("instance_create_layer", {160, 96, "Objs_Lower", asset::oHeartGuy, init}));
    EXPECT_NE(b, nullptr);
    return b;
  }
};

TEST_F(HeartBuyer, TheBuyerTradesACoinForThreeQuartersOfTheHealthOrAllTheMagic) {
  struct Case {
    int type;
    double health, magic;
    int answer;  // 0 Yes, 1 No
    std::vector<std::string> pages;
    double healthAtSale;  // the health when the sale is made, 30 steps after the talk
    double healthLeft, magicLeft;
  } cases[] = {
      {1, 2.9, 50, 0, {kHealthRefusal}, 2.9, 2.9, 50},
      {1, 3, 50, 0, {kHealthOffer, kThanks}, 3, 0.75, 50},
      {1, 3.5, 50, 0, {kHealthOffer, kThanks}, 3.5, 0.875, 50},
      {1, 3, 50, 0, {kHealthOffer, kThanks}, 4, 1, 50},  // counted at the sale, not at the talk
      {1, 4, 50, 1, {kHealthOffer, kBeatIt}, 4, 4, 50},
      {2, 10, 33, 0, {kMagicRefusal}, 10, 10, 33},
      {2, 10, 34, 0, {kMagicOffer, kThanks}, 10, 10, 0},
      {2, 10, 80, 1, {kMagicOffer, kBeatIt}, 10, 10, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " health " << c.health << " magic " << c.magic
                                    << " answer " << c.answer);
    Figures() = FigureRecord();
    Glob(Paused) = false;
    Var(hero_, State) = 1;
    SetItemAmount(kHealth, c.health);
    SetItemAmount(18, 16);
    SetItemAmount(kMagic, c.magic);
    CInstance* buyer = Buyer(c.type);
    EXPECT_FALSE(Var(buyer, visible).Get().Truthy()) << "the depth-sorted drawing draws him";
    EXPECT_EQ(Var(buyer, sprite_index).Get().Real(), c.type == 1 ? asset::sHeartGuy1 : asset::sHeartGuy2);
    EXPECT_EQ(Var(buyer, image_speed).Get().Real(), c.type == 1 ? 1 : 0.5);
    const Talk talk = Converse(buyer, kStep, {c.answer});
    EXPECT_EQ(talk.pages, c.pages);
    const bool sold = c.pages.size() == 2 && c.answer == 0;
    EXPECT_EQ(talk.exitCode, sold ? 1 : 0);
    EXPECT_EQ(Var(buyer, Disappeared).Get().Truthy(), sold);
    const double id = buyer->id;
    if (!sold) {
      EXPECT_TRUE(Exists(id)) << "he stays to be asked again";
      EXPECT_EQ(Count(asset::oPoofLarge), 0);
      CallScript("instance_destroy", {id});
      continue;
    }
    // He vanishes in a puff; the hero waits and the game stays paused.
    const double height = Var(buyer, z).Get().Real();
    EXPECT_GT(height, 4.5);
    EXPECT_LT(height, 11.5);
    ASSERT_EQ(Count(asset::oPoofLarge), 1);
    CInstance* poof = Inst(CallScript("instance_find", {asset::oPoofLarge, 0}));
    EXPECT_NEAR(Var(poof, y).Get().Real(), 96 - height - 8, 1e-4) << "an instance keeps its place in single precision";
    EXPECT_EQ(Var(hero_, State).Get().Real(), 8);
    EXPECT_TRUE(Glob(Paused).Get().Truthy());
    SetItemAmount(kHealth, c.healthAtSale);
    for (int s = 0; s < 29; ++s) Frame(buyer, "oHeartGuy");
    ASSERT_TRUE(Exists(id));
    EXPECT_EQ(Var(buyer, z).Get().Real(), height) << "no hovering once vanished";
    EXPECT_EQ(Figures().spawns.size(), 0u);
    Frame(buyer, "oHeartGuy");
    EXPECT_FALSE(Exists(id));
    EXPECT_DOUBLE_EQ(ItemAmount(kHealth), c.healthLeft);
    EXPECT_DOUBLE_EQ(ItemAmount(kMagic), c.magicLeft);
    ASSERT_EQ(Figures().spawns.size(), 1u);
    const std::vector<Value>& coin = Figures().spawns[0];
    EXPECT_EQ(coin[0].Real(), 40);
    EXPECT_EQ(coin[1].Real(), 160);
    EXPECT_DOUBLE_EQ(coin[2].Real(), 96 - 2 - height);
    EXPECT_EQ(coin[3].Real(), 2);
    EXPECT_EQ(coin[4].Real(), 9);
    EXPECT_EQ(FigureCalls("sound 108"), 1);
    CallScript("instance_destroy", {asset::oPoofLarge});
    CallScript("instance_destroy", {kCoin});
  }
}

TEST_F(HeartBuyer, NoKeepsHimAndTheNextTalkTestsAnew) {
  SetItemAmount(kHealth, 5);
  CInstance* buyer = Buyer(1);
  EXPECT_EQ(Converse(buyer, kStep, {1}).pages, (std::vector<std::string>{kHealthOffer, kBeatIt}));
  SetItemAmount(kHealth, 2);
  const Talk again = Converse(buyer, kStep, {0});
  EXPECT_EQ(again.pages, std::vector<std::string>{kHealthRefusal});
  EXPECT_EQ(again.exitCode, 0);
}

}  // namespace bw::game::heart_buyer_test
