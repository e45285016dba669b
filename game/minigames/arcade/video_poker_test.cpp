// Video poker: every hand category and the hands next to them, the categories' names and the
// payout, the deck, and whole hands played frame by frame on a stacked deck: the deal, the hold
// cursor and marks, the draw, the payout and the key locks.

#include <gtest/gtest.h>

#include <set>

#include "tests/fixtures/game/minigames/arcade/arcade_test_world.h"

namespace bw::game::video_poker_test {

using namespace test::arcade_world;
using test::Recorder;

// Checks the poker scripts and event chain against one cabinet built afresh for each test with the
// hero in front of it. The rule tests write Hand, CurrentHand or Bet straight into the instance
// and call a script; the whole-hand tests set the pressed verbs and run Frame, then read State,
// GameState, coins and recorded sounds back. Those need one Frame first, which opens the visit,
// and put the wanted cards on the deck after the key that starts play and before the deal's frames
// run.
BW_VAR(Hand);
BW_VAR(Deck);
BW_VAR(HeldCards);
BW_VAR(HoldPos);
BW_VAR(CurrentHand);
BW_VAR(CurrentHandStr);
BW_VAR(Bet);
BW_VAR(WinAmount);
BW_VAR(GameState);
BW_VAR(GameReady);

constexpr const char* kCreates[] = {"bws_Object_oArcades_Create_0", "bws_Object_oArcade_Poker_Create_0"};
// Parent event first, as in an inherited chain: the oArcades Step turns State to activate or exit,
// and the poker Step after it can act on that in the same frame.
constexpr const char* kStep[] = {"bws_Object_oArcades_Step_0", "bws_Object_oArcade_Poker_Step_0"};

// rank 0 the two .. 12 the ace; suits 0..3
constexpr int Card(int rank, int suit) { return suit * 13 + rank; }
// Card(kK, 2) is 2 * 13 + 11 = 37; the highest card, the ace of suit 3, is 51.
constexpr int kT = 8, kJ = 9, kQ = 10, kK = 11, kA = 12;

class VideoPoker : public test::ArcadeWorld {
 protected:
  void SetUp() override {
    ArcadeWorld::SetUp();
    c_ = Cabinet(asset::oArcade_Poker, "oArcade_Poker", {kCreates[0], kCreates[1]});
    // HeroInFront accepts a y 5 to 7 below the cabinet, so 6 is the middle of its range and the
    // next Step opens the visit.
    PlaceHero(0, 6);
  }
  void SetHand(const std::vector<int>& cards) {
    for (int i = 0; i < 5; ++i) Var(c_, Hand)[i] = cards[size_t(i)];
  }
  Value HandValue(const std::vector<int>& cards) {
    SetHand(cards);
    return CallScriptAs(c_, "Poker_HandValue");
  }
  // One frame as the runner orders it: the alarms, the Step chain, the world cabinet's End Step.
  void Frame() {
    // Alarm 0 is not ticked: it turns the mini screen, which no test here looks at.
    TickAlarms(c_, "oArcade_Poker", {1, 11});
    for (const char* routine : kStep) ASSERT_EQ(RunEvent(routine, c_), "") << routine;
    ASSERT_EQ(RunEvent("bws_Object_oArcades_Step_2", c_), "");
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The deck's next cards, in dealing order.
  void Stack(const std::vector<int>& cards) {
    // Walked backwards because each call puts its card on top: for {A, B}, B goes up first and A
    // then lands above it, to be dealt first.
    for (auto c = cards.rbegin(); c != cards.rend(); ++c) CallScriptAs(c_, "Poker_MoveCardToFront", {*c});
  }
  std::vector<int> Cards() {
    std::vector<int> out;
    for (int i = 0; i < 5; ++i) out.push_back(Var(c_, Hand)[i].Get().Int());
    return out;
  }
  CInstance* c_ = nullptr;
};

// The cases lie on both sides of the category borders. An ace may start a straight as well as end
// it, but J Q K A 2 is none; a pair counts from jacks up, so tens give no category. Groups of
// equal ranks appear low, middle and high, since a check that looks at one position would miss the
// others.
TEST_F(VideoPoker, EveryHandFallsIntoItsOneCategory) {
  const struct {
    const char* what;
    std::vector<int> cards;
    int value;  // 0: no category (undefined)
  } cases[] = {
      {"royal flush", {Card(kA, 2), Card(kT, 2), Card(kK, 2), Card(kJ, 2), Card(kQ, 2)}, 9},
      {"ten to ace mixed", {Card(kA, 2), Card(kT, 1), Card(kK, 2), Card(kJ, 2), Card(kQ, 2)}, 4},
      {"ace-low straight flush", {Card(kA, 0), Card(0, 0), Card(1, 0), Card(2, 0), Card(3, 0)}, 8},
      {"ace-low straight", {Card(kA, 0), Card(0, 1), Card(1, 0), Card(2, 0), Card(3, 0)}, 4},
      {"straight flush", {Card(4, 3), Card(5, 3), Card(6, 3), Card(7, 3), Card(8, 3)}, 8},
      {"no wrap past the ace", {Card(kJ, 0), Card(kQ, 1), Card(kK, 0), Card(kA, 2), Card(0, 0)}, 0},
      {"four of a kind low", {Card(3, 0), Card(3, 1), Card(3, 2), Card(3, 3), Card(kA, 0)}, 7},
      {"four of a kind high", {Card(0, 0), Card(kA, 1), Card(kA, 2), Card(kA, 3), Card(kA, 0)}, 7},
      {"full house three low", {Card(2, 0), Card(2, 1), Card(2, 2), Card(kK, 3), Card(kK, 0)}, 6},
      {"full house pair low", {Card(2, 0), Card(2, 1), Card(kK, 2), Card(kK, 3), Card(kK, 0)}, 6},
      {"flush", {Card(0, 1), Card(3, 1), Card(5, 1), Card(7, 1), Card(kK, 1)}, 5},
      {"straight", {Card(5, 0), Card(6, 1), Card(7, 2), Card(8, 3), Card(9, 0)}, 4},
      {"three of a kind first", {Card(1, 0), Card(1, 1), Card(1, 2), Card(5, 0), Card(9, 1)}, 3},
      {"three of a kind middle", {Card(0, 0), Card(6, 1), Card(6, 2), Card(6, 3), Card(9, 1)}, 3},
      {"three of a kind last", {Card(0, 0), Card(2, 1), Card(kA, 2), Card(kA, 3), Card(kA, 1)}, 3},
      {"two low pairs", {Card(0, 0), Card(0, 1), Card(1, 2), Card(1, 3), Card(9, 1)}, 2},
      {"two pairs round a single", {Card(0, 0), Card(0, 1), Card(5, 2), Card(kQ, 3), Card(kQ, 1)}, 2},
      {"two pairs over a single", {Card(0, 0), Card(7, 1), Card(7, 2), Card(kQ, 3), Card(kQ, 1)}, 2},
      {"pair of jacks", {Card(kJ, 0), Card(kJ, 1), Card(2, 2), Card(4, 3), Card(6, 1)}, 1},
      {"pair of aces", {Card(kA, 0), Card(kA, 1), Card(2, 2), Card(4, 3), Card(6, 1)}, 1},
      {"pair of tens", {Card(kT, 0), Card(kT, 1), Card(2, 2), Card(4, 3), Card(6, 1)}, 0},
      {"nothing", {Card(0, 0), Card(3, 1), Card(5, 2), Card(7, 3), Card(kK, 1)}, 0},
  };
  for (const auto& k : cases) {
    const Value v = HandValue(k.cards);
    // A hand without a category comes back undefined, not 0, so it needs its own check; the
    // screen's Category turns it into 0.
    if (k.value == 0) {
      EXPECT_TRUE(v.IsUndefined()) << k.what;
    } else {
      EXPECT_EQ(v.Real(), k.value) << k.what;
    }
  }
}

TEST_F(VideoPoker, CategoriesHaveTheirNamesAndPayTheirMultiplierTimesTheStake) {
  const char* const names[] = {"",         "Jacks or Better", "2 Pairs",        "3 of a Kind", "Straight",
                               "Flush",    "Full House",      "Four of a Kind", "Straight Flush",
                               "Royal Flush", ""};
  for (int v = 0; v <= 10; ++v)
    EXPECT_STREQ(CallScript("Poker_HandString", {v}).Text(), names[v]) << v;
  EXPECT_STREQ(CallScript("Poker_HandString", {Value()}).Text(), "");
  const struct {
    int hand, bet, pays;
  } pays[] = {{9, 4, 2500}, {1, 4, 5}, {6, 2, 45}, {1, 0, 1}, {8, 0, 80}};
  // Bet is the stake less one: hand 6 at bet 2 pays 15 * 3 = 45, and hand 9 at bet 4 pays 500 * 5
  // = 2500.
  for (const auto& k : pays) {
    Var(c_, CurrentHand) = k.hand;
    Var(c_, Bet) = k.bet;
    EXPECT_EQ(CallScriptAs(c_, "Poker_GetWinAmount").Real(), k.pays) << k.hand << " at " << k.bet;
  }
}

TEST_F(VideoPoker, TheDeckHoldsEachCardOnceAndACardCanBePutOnTop) {
  CallScriptAs(c_, "Poker_InitDeck");
  const Value deck = Var(c_, Deck);
  ASSERT_EQ(CallScript("ds_list_size", {deck}).Real(), 52);
  std::set<int> seen;
  for (int i = 0; i < 52; ++i) seen.insert(CallScript("ds_list_find_value", {deck, i}).Int());
  // 52 distinct whole numbers with 0 the lowest and 51 the highest can only be 0 to 51, each once.
  EXPECT_EQ(seen.size(), 52u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 51);
  const int first = CallScript("ds_list_find_value", {deck, 0}).Int();
  CallScriptAs(c_, "Poker_MoveCardToFront", {first});
  EXPECT_EQ(CallScript("ds_list_size", {deck}).Real(), 52) << "the front card stays where it is";
  CallScriptAs(c_, "Poker_PickCard", {2});
  EXPECT_EQ(Var(c_, Hand)[2].Get().Real(), first);
  EXPECT_EQ(CallScript("ds_list_size", {deck}).Real(), 51);
  CallScriptAs(c_, "Poker_MoveCardToFront", {first});  // no longer in the deck: added on top
  EXPECT_EQ(CallScript("ds_list_size", {deck}).Real(), 52);
  EXPECT_EQ(CallScript("ds_list_find_value", {deck, 0}).Real(), first);
  // Value 14 is the ace, index 12, so suit 3 gives 3 * 13 + 12 = 51.
  const int card = CallScriptAs(c_, "Poker_CardIndex", {CallScriptAs(c_, "Poker_RealValueToIndex", {14}), 3}).Int();
  EXPECT_EQ(card, Card(kA, 3));
}

TEST_F(VideoPoker, AHandIsDealtHeldDrawnAndPaid) {
  Frame();
  ASSERT_EQ(Var(c_, State).Real(), 2);
  SetCoins(3);
  Var(c_, Bet) = 2;
  Verbs() = {"sword"};
  Frame();
  Verbs().clear();
  EXPECT_EQ(Var(c_, State).Real(), 4);
  EXPECT_EQ(Coins(), 0) << "the stake comes first";
  // Three kings and two low cards, then a king and a two for the draw: a full house.
  Stack({Card(kK, 0), Card(3, 1), Card(kK, 1), Card(5, 2), Card(kK, 2), Card(0, 3), Card(0, 0)});
  Recorder().calls.clear();
  Frames(49);
  EXPECT_EQ(Var(c_, GameState).Real(), 1) << "four cards by frame 49";
  EXPECT_EQ(Recorder().Of("audio_play_sound").size(), 4u);
  Frame();
  EXPECT_EQ(Var(c_, GameState).Real(), 2);
  EXPECT_EQ(Cards(), (std::vector<int>{Card(kK, 0), Card(3, 1), Card(kK, 1), Card(5, 2), Card(kK, 2)}));
  EXPECT_EQ(Var(c_, CurrentHand).Real(), 3);
  EXPECT_EQ(Recorder().Of("audio_play_sound").back(), "audio_play_sound(127, 1, 0)") << "the deal already scores";
  // The draw key is locked after the deal until the cursor moves.
  Verbs() = {"sword"};
  Frame();
  EXPECT_EQ(Var(c_, GameState).Real(), 2);
  // Hold slots 0, 2 and 4: right, right from slot 0 reaches 2; left twice from 0 reaches 3 ...
  const struct {
    std::set<std::string> verbs;
    int holdPos;
  } keys[] = {{{"action"}, 0}, {{"right"}, 1}, {{"right"}, 2}, {{"action"}, 2}, {{"left"}, 1},
              {{"left"}, 0},   {{"left"}, 4},  {{"action"}, 4}};
  // Verbs are replaced before each frame, so one frame is one press. From slot 0: mark it, go
  // right to 2 and mark, go left past 0, which wraps to 4, and mark that. These moves also unlock
  // the draw key.
  for (const auto& k : keys) {
    Verbs() = k.verbs;
    Frame();
    EXPECT_EQ(Var(c_, HoldPos).Real(), k.holdPos);
  }
  EXPECT_EQ((std::vector<bool>{Var(c_, HeldCards)[0].Truthy(), Var(c_, HeldCards)[1].Truthy(),
                               Var(c_, HeldCards)[2].Truthy(), Var(c_, HeldCards)[3].Truthy(),
                               Var(c_, HeldCards)[4].Truthy()}),
            (std::vector<bool>{true, false, true, false, true}));
  Verbs() = {"sword"};
  Frame();
  Verbs().clear();
  EXPECT_EQ(Var(c_, GameState).Real(), 3);
  // Slots without a hold mark are emptied to -1 at once and refilled over the next frames.
  EXPECT_EQ(Cards(), (std::vector<int>{Card(kK, 0), -1, Card(kK, 1), -1, Card(kK, 2)}));
  // Two cards need 20 frames: the twos go into slots 1 and 3, and with the three kings they make
  // category 6.
  Frames(20);
  EXPECT_EQ(Var(c_, GameState).Real(), 4);
  EXPECT_EQ(Var(c_, State).Real(), 5);
  EXPECT_EQ(Var(c_, CurrentHand).Real(), 6);
  EXPECT_STREQ(Var(c_, CurrentHandStr).Get().Text(), "Full House");
  EXPECT_EQ(Var(c_, WinAmount).Real(), 45);
  EXPECT_EQ(Coins(), 45);
  EXPECT_EQ(Recorder().Of("audio_play_sound").back(), "audio_play_sound(132, 1, 0)");
  EXPECT_FALSE(Var(c_, GameReady).Truthy());
  // Leaving clears the hand's category only; the cards stay.
  PlaceHero(0, 20);
  // One frame closes the visit: Step sees the hero gone and sets exit, and End Step sets idle.
  Frame();
  EXPECT_EQ(Var(c_, State).Real(), 0);
  EXPECT_EQ(Var(c_, CurrentHand).Real(), 0);
  EXPECT_EQ(Cards()[0], Card(kK, 0));
}

TEST_F(VideoPoker, HoldingAllCardsPaysAtOnceAndALosingHandPaysNothing) {
  Frame();
  const struct {
    std::vector<int> deal;
    bool holdAll;
    double coinsAfter;
  } cases[] = {
      {{Card(kA, 0), Card(kA, 1), Card(2, 2), Card(4, 3), Card(6, 1)}, true, 1},
      {{Card(0, 0), Card(3, 1), Card(5, 2), Card(7, 3), Card(kK, 1)}, true, 0},
  };
  for (const auto& k : cases) {
    SetCoins(1);
    Var(c_, Bet) = 0;
    // A finished hand leaves GameReady false, so readiness and the released state are set by hand
    // instead of waiting for them.
    Var(c_, GameReady) = true;
    Var(c_, State) = arcade::kReleased;
    Verbs() = {"sword"};
    Frame();
    Verbs().clear();
    Stack(k.deal);
    Frames(50);
    ASSERT_EQ(Var(c_, GameState).Real(), 2);
    for (int i = 0; i < 5; ++i) Var(c_, HeldCards)[i] = true;
    // The marks were written directly, but the draw key stays locked until the cursor moves, so
    // one move is still needed.
    Verbs() = {"right"};
    Frame();
    Verbs() = {"sword"};
    Frame();  // the cursor moved: the draw is no longer locked
    Verbs().clear();
    Recorder().calls.clear();
    Frames(9);
    EXPECT_EQ(Var(c_, State).Real(), 4);
    Frame();
    EXPECT_EQ(Var(c_, State).Real(), 5) << "paid 10 frames after the draw key";
    EXPECT_EQ(Cards(), k.deal);
    // The stake took the only coin, so the balance afterwards is the win itself: 1 for the aces,
    // with one sound, and 0 without a sound for the other hand.
    EXPECT_EQ(Coins(), k.coinsAfter);
    EXPECT_EQ(Recorder().Of("audio_play_sound").size(), k.coinsAfter > 0 ? 1u : 0u);
    EXPECT_EQ(Var(c_, WinAmount).Real(), k.coinsAfter);
  }
}

}  // namespace bw::game::video_poker_test
