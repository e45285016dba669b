// What the video poker cabinet draws: the cabinet in the dungeon; while a visit is on, the blue
// background and the five empty card slots into its own surface, and over their copy in the
// arcade viewport the pay table with its highlights, the balance, the stake panel, the cards and,
// by state, the title, the hand's name, the hold markers and cursor, or the result line.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/minigames/arcade/arcade_coins.h"
#include "game/minigames/arcade/arcade_states.h"

namespace bw::game::video_poker_screen {

// Draws in two passes and keeps no state of its own. Draw Begin (72) repaints GameSurface, then
// Draw End (73) copies it to the shared ArcadeVP_Surface and lays everything that changes over the
// copy, so the first pass must have run in the same frame for the copy to be current. Both passes
// stop while State is idle; the plain Draw event between them draws the cabinet in the room at any
// time. Font, colour and alignment are global draw settings, so they are set again before the text
// that depends on them.
BW_VAR(State);
BW_VAR(GameState);
BW_VAR(Bet);
BW_VAR(WinMul);
BW_VAR(WinAmount);
BW_VAR(CurrentHand);
BW_VAR(CurrentHandStr);
BW_VAR(Hand);
BW_VAR(HeldCards);
BW_VAR(HoldPos);
BW_VAR(CamW);
BW_VAR(CamH);
BW_VAR(CamW_2);
BW_VAR(CamH_2);
BW_VAR(GameSurface);
BW_VAR(MiniScreen_Sprite);
BW_VAR(MiniScreen_SpriteIndex);
BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeFont);
BW_VAR(ArcadeFont2);
BW_VAR(Font_Small);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_text);
BW_FUNCTION(shader_reset);
BW_FUNCTION(string);
BW_FUNCTION(string_upper);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_copy_part);
BW_FUNCTION(Poker_HandString);

constexpr int kSlots = 5;
// Colours hold red in the lowest byte: 0xCC311C is red 28, green 49, blue 204, and 0x0000B0 is a
// plain dark red.
constexpr int kBackground = 0xCC311C;
constexpr int kHighlight = 0x0000B0;
constexpr int fa_left = 0, fa_center = 1, fa_right = 2;
constexpr int kHoldCursor = 570, kStakePanel = 571, kPanel2 = 572, kPanel3 = 574, kEmptySlot = 576, kCards = 577;
constexpr int kCategories = 9;

// Slot left edges run 10, 47, 84, 121, 158. The HELD labels and the hold cursor repeat the 37
// pixel step with their own offsets, so a change of spacing must reach them too.
int SlotX(int i) { return 10 + 37 * i; }

BW_OBJECT_EVENT(oArcade_Poker, Draw, 0) {
  Call(PixelRender, true, true, false, -4, 0, false, Array({}));
  Call(draw_self);
  // The frame index is advanced by the oArcades alarm, so the small screen keeps moving with no
  // visit on.
  Call(draw_sprite, Self(MiniScreen_Sprite).Get(), Self(MiniScreen_SpriteIndex).Get(), Self(x) - Value(6),
       Self(y) - Value(31));
  Call(shader_reset);
}

BW_OBJECT_EVENT(oArcade_Poker, Draw, 72) {
  // Idle must return before the target is set: GameSurface starts as kNoSurface and is freed when
  // a visit closes.
  if (Self(State) == arcade::kIdle) return;
  Call(surface_set_target, Self(GameSurface).Get());
  Call(draw_set_colour, kBackground);
  Call(draw_rectangle, 0, 0, Self(CamW).Get(), Self(CamH).Get(), false);
  for (int i = 0; i < kSlots; ++i) Call(draw_sprite, kEmptySlot, 0, SlotX(i), 80);
  Call(draw_set_colour, c_white);
  Call(surface_reset_target);
}

// A hand of no category is undefined, which counts as 0.
int Category(const Value& hand) { return hand.IsUndefined() ? 0 : hand.Int(); }

BW_OBJECT_EVENT(oArcade_Poker, Draw, 73) {
  if (Self(State) == arcade::kIdle) return;
  Call(surface_copy_part, Global(ArcadeVP_Surface).Get(), 0, 0, Self(GameSurface).Get(), 0, 0, Self(CamW).Get(),
       Self(CamH).Get());
  Call(surface_set_target, Global(ArcadeVP_Surface).Get());
  Call(draw_set_font, Global(ArcadeFont).Get());
  Call(draw_set_alpha, 1);
  Call(draw_set_colour, kHighlight);
  const int bet = Self(Bet).Int();
  // Bet counts from 0, so the column of stake 1 spans x 69 to 91 and that of stake 5 spans 173 to
  // 195. The highlights come before the text, which they would otherwise cover.
  Call(draw_rectangle, 69 + 26 * bet, 2, 91 + 26 * bet, 57, false);
  const int hand = Category(Self(CurrentHand));
  // Category 1 is the bottom row and 9 the top: hand 1 gives y 51 to 57, hand 9 gives 3 to 9.
  if (hand > 0) Call(draw_rectangle, 5, 51 - 6 * (hand - 1), 68, 57 - 6 * (hand - 1), false);
  Call(draw_set_colour, c_white);
  Call(draw_set_font, Global(Font_Small).Get());
  Call(draw_set_halign, fa_right);
  // Rows run downwards from category 9, hence kCategories - j; a cell is the multiplier times the
  // stake i + 1.
  for (int i = 0; i < kSlots; ++i)
    for (int j = 0; j < kCategories; ++j)
      Call(draw_text, 91 + 26 * i, 4 + 6 * j, Call(string, Self(WinMul)[kCategories - j] * Value(i + 1)));
  Call(draw_set_halign, fa_left);
  for (int j = 0; j < kCategories; ++j)
    Call(draw_text, 6, 4 + 6 * j, Call(string_upper, Call(Poker_HandString, kCategories - j)));
  Call(draw_set_font, Global(ArcadeFont).Get());
  Call(draw_set_halign, fa_left);
  Call(draw_text, 5, Self(CamH) - Value(13), Value("BALANCE:") + Call(string, arcade::Coins(*this).Get()));
  Call(draw_sprite, kStakePanel, 0, 88, 135);
  Call(draw_set_font, Global(Font_Small).Get());
  Call(draw_set_colour, c_black);
  Call(draw_text, 107, 138, Call(string, Self(Bet) + Value(1)));
  Call(draw_set_colour, c_white);
  Call(draw_sprite, kPanel2, 0, 125, 135);
  Call(draw_sprite, kPanel3, 0, 162, 135);
  // A slot holding -1 has no card, and the empty slot from the copied background shows through.
  for (int i = 0; i < kSlots; ++i)
    if (Self(Hand)[i] > -1) Call(draw_sprite, kCards, Self(Hand)[i].Get(), SlotX(i), 80);
  const Value state = Self(State);
  if (state == arcade::kReady) {
    Call(draw_set_font, Global(ArcadeFont2).Get());
    Call(draw_set_halign, fa_center);
    Call(draw_text, Self(CamW_2).Get(), Self(CamH_2) - Value(13), "VIDEO POKER");
  } else if (state == arcade::kPlaying && Self(GameState) == 2) {
    if (hand > 0) {
      Call(draw_set_font, Global(ArcadeFont).Get());
      Call(draw_set_halign, fa_center);
      Call(draw_text, Self(CamW_2).Get(), 63, Call(string_upper, Self(CurrentHandStr).Get()));
    }
    Call(draw_set_font, Global(Font_Small).Get());
    Call(draw_set_halign, fa_left);
    for (int i = 0; i < kSlots; ++i)
      if (Self(HeldCards)[i].Truthy()) Call(draw_text, 19 + 37 * i, 72, "HELD");
    Call(draw_sprite, kHoldCursor, 0, 22 + 37 * Self(HoldPos).Int(), 126);
  } else if (state == arcade::kReleased && Self(GameState) == 4) {
    Call(draw_set_font, Global(ArcadeFont).Get());
    Call(draw_set_halign, fa_center);
    // With a full house worth 45 this reads FULL HOUSE! YOU WIN 45!
    const Value text = Self(WinAmount) > 0 ? Call(string_upper, Self(CurrentHandStr).Get()) + Value("! YOU WIN ") +
                                                 Call(string, Self(WinAmount).Get()) + Value("!")
                                           : Value("GAME OVER");
    Call(draw_text, Self(CamW_2).Get(), 63, text);
  }
  Call(surface_reset_target);
}

}  // namespace bw::game::video_poker_screen
