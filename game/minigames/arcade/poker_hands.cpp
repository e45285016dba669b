// `__Poker`: the card logic of the video poker cabinet, run on the cabinet: a 52-card deck in a
// list dealt from its front, the evaluation of five cards into the nine paying categories of
// jacks-or-better draw poker, their names and the payout. A card is suit x 13 + rank, rank 0 the
// two up to 12 the ace; -1 is an empty slot.

#include "game/core/routine.h"

namespace bw::game::poker_hands {

BW_VAR(Deck);
BW_VAR(Hand);
BW_VAR(HeldCards);
BW_VAR(CardValues);
BW_VAR(CardSuits);
BW_VAR(CardValuesList);
BW_VAR(CardSuitsList);
BW_VAR(CurrentHand);
BW_VAR(Bet);
BW_VAR(WinMul);

BW_FUNCTION(ds_list_clear);
BW_FUNCTION(ds_list_add);
BW_FUNCTION(ds_list_shuffle);
BW_FUNCTION(ds_list_find_value);
BW_FUNCTION(ds_list_find_index);
BW_FUNCTION(ds_list_delete);
BW_FUNCTION(ds_list_insert);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(ds_list_sort);
BW_FUNCTION(ds_list_destroy);

constexpr int kCards = 52;
constexpr int kRanks = 13;
constexpr int kSlots = 5;

// Hand categories; no category is no value at all.
constexpr int kJacksOrBetter = 1, kTwoPairs = 2, kThreeOfAKind = 3, kStraight = 4, kFlush = 5, kFullHouse = 6,
              kFourOfAKind = 7, kStraightFlush = 8, kRoyalFlush = 9;
constexpr int kJack = 9, kTen = 8, kAce = 12;

BW_SCRIPT(Poker_InitDeck) {
  const Value deck = Self(Deck);
  Call(ds_list_clear, deck);
  for (int card = 0; card < kCards; ++card) Call(ds_list_add, deck, card);
  Call(ds_list_shuffle, deck);
}

// (slot): the deck's first card into the slot.
BW_SCRIPT(Poker_PickCard) {
  Self(Hand)[Arg(0).Int()] = Call(ds_list_find_value, Self(Deck).Get(), 0);
  Call(ds_list_delete, Self(Deck).Get(), 0);
}

BW_SCRIPT(Poker_ResetHeldCards) {
  for (int i = 0; i < kSlots; ++i) Self(HeldCards)[i] = false;
}

// The category of the five cards in Hand. Ranks and suits are sorted apart: the only test on
// suits is whether all five are equal.
BW_SCRIPT(Poker_HandValue) {
  Self(CardValuesList) = Call(ds_list_create);
  Self(CardSuitsList) = Call(ds_list_create);
  const Value values = Self(CardValuesList), suits = Self(CardSuitsList);
  for (int i = 0; i < kSlots; ++i) {
    const int card = Self(Hand)[i].Get().Int();
    Call(ds_list_add, values, card % kRanks);
    Call(ds_list_add, suits, card / kRanks);
  }
  Call(ds_list_sort, values, true);
  Call(ds_list_sort, suits, true);
  Self(CardValues) = Array({0, 0, 0, 0, 0});
  Self(CardSuits) = Array({0, 0, 0, 0, 0});
  int r[kSlots], s[kSlots];
  for (int i = 0; i < kSlots; ++i) {
    Self(CardValues)[i] = Call(ds_list_find_value, values, i);
    Self(CardSuits)[i] = Call(ds_list_find_value, suits, i);
    r[i] = Self(CardValues)[i].Get().Int();
    s[i] = Self(CardSuits)[i].Get().Int();
  }
  Call(ds_list_destroy, values);
  Call(ds_list_destroy, suits);

  const bool straight = (r[0] + 1 == r[1] && r[1] + 1 == r[2] && r[2] + 1 == r[3] && r[3] + 1 == r[4]) ||
                        (r[0] == 0 && r[1] == 1 && r[2] == 2 && r[3] == 3 && r[4] == kAce);
  const bool flush = s[0] == s[1] && s[1] == s[2] && s[2] == s[3] && s[3] == s[4];
  if (straight) {
    if (!flush) return Return(kStraight);
    const bool tenToAce = r[0] == kTen && r[1] == kTen + 1 && r[2] == kTen + 2 && r[3] == kTen + 3 && r[4] == kAce;
    return Return(tenToAce ? kRoyalFlush : kStraightFlush);
  }
  if ((r[0] == r[1] && r[1] == r[2] && r[2] == r[3]) || (r[1] == r[2] && r[2] == r[3] && r[3] == r[4]))
    return Return(kFourOfAKind);
  if ((r[0] == r[1] && r[1] == r[2] && r[3] == r[4] && r[3] != r[0] && r[4] != r[0]) ||
      (r[0] == r[1] && r[2] == r[3] && r[3] == r[4] && r[0] != r[2] && r[1] != r[2]))
    return Return(kFullHouse);
  if (flush) return Return(kFlush);
  if ((r[0] == r[1] && r[1] == r[2] && r[3] != r[0] && r[3] != r[4]) ||
      (r[1] == r[2] && r[2] == r[3] && r[0] != r[1] && r[0] != r[4]) ||
      (r[2] == r[3] && r[3] == r[4] && r[0] != r[2] && r[0] != r[1]))
    return Return(kThreeOfAKind);
  if ((r[0] == r[1] && r[2] == r[3] && r[4] != r[0] && r[4] != r[2]) ||
      (r[0] == r[1] && r[3] == r[4] && r[2] != r[0] && r[2] != r[3]) ||
      (r[1] == r[2] && r[3] == r[4] && r[0] != r[1] && r[0] != r[3]))
    return Return(kTwoPairs);
  for (int k = 0; k < 4; ++k)
    if (r[k] == r[k + 1] && r[k] >= kJack) return Return(kJacksOrBetter);
}

// (value): the category's name; "" for anything that is none.
BW_SCRIPT(Poker_HandString) {
  static const char* const kNames[] = {"",         "Jacks or Better", "2 Pairs",        "3 of a Kind",
                                       "Straight", "Flush",           "Full House",     "Four of a Kind",
                                       "Straight Flush", "Royal Flush"};
  const Value v = Arg(0);
  for (int k = kJacksOrBetter; k <= kRoyalFlush; ++k)
    if (v == k) return Return(kNames[k]);
  Return("");
}

BW_SCRIPT(Poker_GetWinAmount) { Return(Self(WinMul)[Self(CurrentHand).Get().Int()] * (Self(Bet) + Value(1))); }

// (rank, suit)
BW_SCRIPT(Poker_CardIndex) { Return(Arg(1) * Value(kRanks) + Arg(0)); }

// (card): the card on top of the deck, taken from where it was (a card not in the deck is added).
BW_SCRIPT(Poker_MoveCardToFront) {
  const Value deck = Self(Deck);
  const Value at = Call(ds_list_find_index, deck, Arg(0));
  Call(ds_list_delete, deck, at);
  Call(ds_list_insert, deck, 0, Arg(0));
}

// (value 2..14)
BW_SCRIPT(Poker_RealValueToIndex) { Return(Arg(0) - Value(2)); }

}  // namespace bw::game::poker_hands
