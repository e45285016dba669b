// What the betting cabinets write on their screens: the balance without a space after the colon,
// the stake 1 to 5, and by state the title, the spin or hold phase and the result lines; the
// poker pay table's columns and the highlighted stake and hand.

#include <gtest/gtest.h>

#include "tests/fixtures/game/minigames/arcade/arcade_test_world.h"

namespace bw::game::cabinet_screens_test {

using namespace test::arcade_world;
using test::Recorder;

BW_VAR(GameState);
BW_VAR(Bet);
BW_VAR(WinAmount);
BW_VAR(CurrentHand);
BW_VAR(CurrentHandStr);
BW_VAR(HeldCards);
BW_VAR(HoldPos);
BW_VAR(Font_Small);

class CabinetScreens : public test::ArcadeWorld {
 protected:
  void SetUp() override {
    ArcadeWorld::SetUp();
    // The global script must run before any drawing, since it creates the fonts and stores them in
    // ArcadeFont and ArcadeFont2.
    ASSERT_NO_FATAL_FAILURE(RunGlobalScript("__Arcade"));  // the two arcade fonts
    Glob(Font_Small) = 3;
  }
  // The texts of one Draw End, as "x,y:text".
  std::vector<std::string> Texts(CInstance* c, const char* drawEnd) {
    // Clearing first limits the recorder to this one Draw End, so callers can also check its
    // rectangles and sprites afterwards.
    Recorder().calls.clear();
    Run(c, {drawEnd});
    std::vector<std::string> texts;
    // "draw_text(" is 10 characters long and the closing bracket one more, hence 10 and size - 11.
    // What remains is the argument list as recorded, such as 5, 137, "BALANCE:35", with the quotes
    // kept.
    for (const std::string& call : Recorder().Of("draw_text")) texts.push_back(call.substr(10, call.size() - 11));
    return texts;
  }
  // The match covers position and text together but not the drawing order, which suits the poker
  // screen with its many texts.
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
};

TEST_F(CabinetScreens, TheSlotMachineWritesItsBalanceStakeAndMessageLineByState) {
  ASSERT_NO_FATAL_FAILURE(RunGlobalScript("__VespiraSlot"));
  CInstance* c = Cabinet(asset::oArcade_Vespira, "oArcade_Vespira",
                         {"bws_Object_oArcades_Create_0", "bws_Object_oArcade_Vespira_Create_0"});
  SetCoins(35);
  const char* kEnd = "bws_Object_oArcade_Vespira_Draw_73";
  // In state 5 the win amount picks the line: 500 gives the win text, 0 gives "GAME OVER". States
  // 1 and 3 write the balance and the stake but no message.
  const struct {
    int64_t state, gameState;
    double bet, win;
    const char* message;  // "" for none
  } cases[] = {{2, 0, 0, 0, "100, 36, \"VESPIRA'S MONEY\""},
               {4, 1, 4, 0, "100, 40, \"GOOD LUCK\""},
               {5, 2, 4, 500, "100, 40, \"YOU WIN 500!\""},
               {5, 2, 1, 0, "100, 40, \"GAME OVER\""},
               {1, 0, 2, 0, ""},
               {3, 1, 2, 0, ""}};
  for (const auto& k : cases) {
    Var(c, State) = k.state;
    Var(c, GameState) = k.gameState;
    Var(c, Bet) = k.bet;
    Var(c, WinAmount) = k.win;
    const std::vector<std::string> texts = Texts(c, kEnd);
    ASSERT_GE(texts.size(), 2u) << k.state;
    EXPECT_EQ(texts[0], "5, 137, \"BALANCE:35\"");
    EXPECT_EQ(texts[1], "151, 138, \"" + std::to_string(int(k.bet) + 1) + "\"") << "the stake, never 0";
    // An empty message means that only the balance and the stake are expected. The size is tested
    // again on the next line because a failed EXPECT does not stop the test, and texts[2] might
    // not exist.
    EXPECT_EQ(texts.size(), *k.message ? 3u : 2u) << k.state;
    if (*k.message && texts.size() == 3) { EXPECT_EQ(texts[2], k.message); }
  }
  Var(c, State) = arcade::kIdle;
  EXPECT_TRUE(Texts(c, kEnd).empty()) << "nothing while idle";
}

TEST_F(CabinetScreens, VideoPokerWritesItsPayTableHandAndResult) {
  CInstance* c = Cabinet(asset::oArcade_Poker, "oArcade_Poker",
                         {"bws_Object_oArcades_Create_0", "bws_Object_oArcade_Poker_Create_0"});
  SetCoins(35);
  const char* kEnd = "bws_Object_oArcade_Poker_Draw_73";
  Var(c, State) = arcade::kReady;
  // Bet 2 is a stake of 3. Evenly spaced columns from 91 to 195 are 26 apart, which puts the third
  // at 143, the right edge of the highlighted rectangle.
  Var(c, Bet) = 2;
  // With 0 as the current hand no row of the table is highlighted, so the stake column is the only
  // rectangle.
  Var(c, CurrentHand) = 0;
  std::vector<std::string> texts = Texts(c, kEnd);
  EXPECT_TRUE(Has(texts, "195, 4, \"2500\"")) << "royal flush at stake 5, top right";
  EXPECT_TRUE(Has(texts, "195, 52, \"5\""));
  EXPECT_TRUE(Has(texts, "91, 52, \"1\"")) << "jacks or better at stake 1, bottom left";
  EXPECT_TRUE(Has(texts, "6, 4, \"ROYAL FLUSH\""));
  EXPECT_TRUE(Has(texts, "6, 52, \"JACKS OR BETTER\""));
  EXPECT_TRUE(Has(texts, "5, 137, \"BALANCE:35\""));
  EXPECT_TRUE(Has(texts, "107, 138, \"3\""));
  EXPECT_TRUE(Has(texts, "100, 62, \"VIDEO POKER\""));
  EXPECT_EQ(Recorder().Of("draw_rectangle"),
            (std::vector<std::string>{"draw_rectangle(121, 2, 143, 57, 0)"})) << "only the stake column";

  Var(c, State) = arcade::kPlaying;
  Var(c, GameState) = 2;
  // Hand 1 is the lowest row of the table, written at y 52, so its highlight spans 51 to 57. It is
  // drawn after the stake column, which is why the last rectangle is checked.
  Var(c, CurrentHand) = 1;
  // The hand's name is stored in mixed case and must appear in capitals on the screen.
  Var(c, CurrentHandStr) = "Jacks or Better";
  Var(c, HeldCards)[3] = true;
  Var(c, HoldPos) = 3;
  texts = Texts(c, kEnd);
  EXPECT_TRUE(Has(texts, "100, 63, \"JACKS OR BETTER\""));
  EXPECT_TRUE(Has(texts, "130, 72, \"HELD\""));
  EXPECT_EQ(Recorder().Of("draw_rectangle").back(), "draw_rectangle(5, 51, 68, 57, 0)") << "its row highlighted";
  EXPECT_EQ(Recorder().Of("draw_sprite").back(), "draw_sprite(570, 0, 133, 126)") << "the cursor under slot 3";

  Var(c, State) = arcade::kReleased;
  Var(c, GameState) = 4;
  Var(c, CurrentHand) = 6;
  Var(c, CurrentHandStr) = "Full House";
  Var(c, WinAmount) = 45;
  texts = Texts(c, kEnd);
  EXPECT_TRUE(Has(texts, "100, 63, \"FULL HOUSE! YOU WIN 45!\""));
  // CurrentHandStr still holds "Full House" from the draw before; with no win and no hand it must
  // not show up in the result line.
  Var(c, WinAmount) = 0;
  Var(c, CurrentHand) = Value();  // a losing hand has no category
  texts = Texts(c, kEnd);
  EXPECT_TRUE(Has(texts, "100, 63, \"GAME OVER\""));
  EXPECT_EQ(Recorder().Of("draw_rectangle").size(), 1u) << "no hand row for a losing hand";
}

}  // namespace bw::game::cabinet_screens_test
