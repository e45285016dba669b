// `oArcade_Poker`: jacks-or-better five-card draw poker played with the hero's own coins. The hero
// picks a stake of 1 to 5 coins and deals; five cards come one after another, he moves a cursor
// over them, marks the ones to keep and draws; the others are replaced one by one and the final
// hand pays its category's multiplier times the stake. Each hand comes from a fresh deck.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/minigames/arcade/arcade_coins.h"
#include "game/minigames/arcade/arcade_states.h"
#include "game/minigames/arcade/arcade_visit.h"
#include "runner/main/asset_ids.h"

namespace bw::game::video_poker {

using arcade::Coins;

BW_VAR(CamW);
BW_VAR(CamH);
BW_VAR(RoomW);
BW_VAR(RoomH);
BW_VAR(CamW_2);
BW_VAR(CamH_2);
BW_VAR(MiniScreen_Sprite);
BW_VAR(GameState);
BW_VAR(GameReady);
BW_VAR(GameReadyDelay);
BW_VAR(Bet);
BW_VAR(HoldPos);
BW_VAR(HeldCards);
BW_VAR(WinMul);
BW_VAR(WinAmount);
BW_VAR(WinSound);
BW_VAR(Deck);
BW_VAR(Hand);
BW_VAR(DealDelay);
BW_VAR(CurrentHand);
BW_VAR(CurrentHandStr);
BW_VAR(State);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(alarm);

BW_FUNCTION(event_inherited);
BW_FUNCTION(array_create);
BW_FUNCTION(ds_list_create);
BW_FUNCTION(audio_play_sound);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(Arcade_Slot_KeyCheck_Start);
BW_FUNCTION(Poker_InitDeck);
BW_FUNCTION(Poker_PickCard);
BW_FUNCTION(Poker_HandValue);
BW_FUNCTION(Poker_HandString);
BW_FUNCTION(Poker_GetWinAmount);

constexpr int kSlots = 5;
constexpr int kMiniScreen = 20;
constexpr int kDealSound = 128;
constexpr int kScoresSound = 127;

// Phases of a hand (GameState).
constexpr int kNoHandYet = 0;
constexpr int kDealing = 1;
constexpr int kHolding = 2;
constexpr int kDrawing = 3;
constexpr int kPaid = 4;

Value Sound(int index) { return Value::Asset(ASSET_SOUND, index); }
bool Pressed(RoutineFrame& f, const char* verb) { return f.Call(input_check_pressed, verb, Value(), Value()).Truthy(); }

BW_OBJECT_EVENT(oArcade_Poker, Create, 0) {
  Call(event_inherited);
  Self(CamW) = 200;
  Self(CamH) = 150;
  Self(RoomW) = Self(CamW).Get();
  Self(RoomH) = Self(CamH).Get();
  Self(CamW_2) = Self(CamW) / Value(2);
  Self(CamH_2) = Self(CamH) / Value(2);
  Self(MiniScreen_Sprite) = kMiniScreen;
  Self(GameState) = int64_t{kNoHandYet};
  Self(GameReady) = true;
  Self(GameReadyDelay) = 10;
  Self(Bet) = 0;
  Self(HoldPos) = 0;
  Self(HeldCards) = Call(array_create, kSlots, false);
  Self(WinMul) = Array({0, 1, 2, 3, 5, 8, 15, 30, 80, 500});
  Self(WinAmount) = 0;
  Self(WinSound) = noone;
  // The cabinet shows a hand under its title from the start.
  Self(Deck) = Call(ds_list_create);
  Self(Hand) = Call(array_create, kSlots, -1);
  Call(Poker_InitDeck);
  for (int i = 0; i < kSlots; ++i) Call(Poker_PickCard, i);
  Self(DealDelay) = 10;
  Self(CurrentHand) = 0;
  Self(CurrentHandStr) = "";
}

void NewHand(RoutineFrame& f) {
  f.Call(audio_stop_sound, f.Self(WinSound).Get());
  Coins(f) -= f.Self(Bet) + Value(1);
  f.Call(Poker_InitDeck);
  for (int i = 0; i < kSlots; ++i) {
    f.Self(Hand)[i] = -1;
    f.Self(HeldCards)[i] = false;
  }
  f.Self(HoldPos) = 0;
  f.Self(CurrentHand) = 0;
  f.Self(CurrentHandStr) = "";
  f.Self(WinAmount) = 0;
  f.Self(GameState) = int64_t{kDealing};
  f.Self(alarm)[11] = f.Self(DealDelay).Get();
}

// Moving the cursor ends the key lock after the deal at once.
void HoldAndDraw(RoutineFrame& f) {
  if (Pressed(f, "right")) {
    f.Self(GameReady) = true;
    f.Self(alarm)[1] = -1;
    f.Self(HoldPos) = (f.Self(HoldPos) + Value(1)) % Value(kSlots);
  }
  if (Pressed(f, "left")) {
    f.Self(GameReady) = true;
    f.Self(alarm)[1] = -1;
    f.Self(HoldPos) -= 1;
    if (f.Self(HoldPos) < 0) f.Self(HoldPos) = kSlots - 1;
  }
  if (Pressed(f, "action")) {
    const int at = f.Self(HoldPos).Int();
    f.Self(HeldCards)[at] = !f.Self(HeldCards)[at].Truthy();
  }
  if (f.Self(GameReady).Truthy() && Pressed(f, "sword")) {
    for (int i = 0; i < kSlots; ++i)
      if (!f.Self(HeldCards)[i].Truthy()) f.Self(Hand)[i] = -1;
    f.Self(CurrentHand) = 0;
    f.Self(CurrentHandStr) = "";
    f.Self(GameState) = int64_t{kDrawing};
    f.Self(alarm)[11] = f.Self(DealDelay).Get();
  }
}

BW_OBJECT_EVENT(oArcade_Poker, Step, 0) {
  Call(event_inherited);
  if (Self(GameReady).Truthy() && (Self(State) == arcade::kReady || Self(State) == arcade::kReleased))
    Call(Arcade_Slot_KeyCheck_Start);
  const Value state = Self(State);
  if (state == arcade::kActivate) {
    arcade::OpenVisit(*this);
    Self(State) = arcade::kReady;
  } else if (state == arcade::kStart) {
    NewHand(*this);
  } else if (state == arcade::kPlaying) {
    if (Self(GameState) == kHolding) HoldAndDraw(*this);
  } else if (state == arcade::kExit) {
    Self(CurrentHand) = 0;
    Self(CurrentHandStr) = "";
  }
}

// The jingle of a winning category.
int WinJingle(double hand) {
  if (hand <= 2) return 129;
  if (hand <= 3) return 130;
  if (hand <= 4) return 131;
  if (hand <= 8) return 132;
  return 133;
}

// Deals one card into the first empty slot; once all five hold cards the hand is evaluated: after
// the deal the hold phase begins, after the draw the hand is paid.
BW_OBJECT_EVENT(oArcade_Poker, Alarm, 11) {
  for (int i = 0; i < kSlots; ++i) {
    if (Self(Hand)[i] == -1) {
      Call(Poker_PickCard, i);
      Call(audio_play_sound, Sound(kDealSound), 1, false);
      break;
    }
  }
  for (int i = 0; i < kSlots; ++i) {
    if (Self(Hand)[i] == -1) {
      Self(alarm)[11] = Self(DealDelay).Get();
      return;
    }
  }
  Self(CurrentHand) = Call(Poker_HandValue);
  Self(CurrentHandStr) = Call(Poker_HandString, Self(CurrentHand).Get());
  Self(GameState) += 1;
  // A hand of no category is undefined, which scores like 0.
  const Value hand = Self(CurrentHand);
  const bool scores = !hand.IsUndefined() && hand > 0;
  if (Self(GameState) == kHolding) {
    if (scores) Call(audio_play_sound, Sound(kScoresSound), 1, false);
    Self(GameReady) = false;
    Self(alarm)[1] = Self(GameReadyDelay).Get();
  } else if (Self(GameState) == kPaid) {
    if (scores) {
      Self(WinSound) = Sound(WinJingle(hand.Real()));
      Call(audio_play_sound, Self(WinSound).Get(), 1, false);
      Self(WinAmount) = Call(Poker_GetWinAmount);
      Coins(*this) += Self(WinAmount).Get();
    }
    Self(State) = arcade::kReleased;
    Self(GameReady) = false;
    Self(alarm)[1] = Self(GameReadyDelay).Get();
  }
}

BW_OBJECT_EVENT(oArcade_Poker, Alarm, 1) { Self(GameReady) = true; }

}  // namespace bw::game::video_poker
