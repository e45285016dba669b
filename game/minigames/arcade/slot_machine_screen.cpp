// What the slot machine draws: the cabinet in the dungeon; while a visit is on, the static picture
// (blue background, pay table, reel frames, pay-line markers) into its own surface, and over its
// copy in the arcade viewport the coin balance, the stake panel, the message line, the three reels
// and their shades.

#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/minigames/arcade/arcade_coins.h"
#include "game/minigames/arcade/arcade_states.h"

namespace bw::game::slot_machine_screen {

// Paints the slot machine in three passes that read the game's variables and assign none of them.
// Draw 0 shows the cabinet in every state, while Draw 72 and Draw 73 return at once when State is
// kIdle. Draw 72 has to come first in a frame: it fills GameSurface, which Draw 73 copies to the
// viewport before adding what changes. Font, colour and alignment persist from one pass to the
// next, so both set their own before writing text.
BW_VAR(State);
BW_VAR(GameState);
BW_VAR(Bet);
BW_VAR(WinMul);
BW_VAR(WinAmount);
BW_VAR(CamW);
BW_VAR(CamH);
BW_VAR(CamW_2);
BW_VAR(ReelPosX);
BW_VAR(ReelPosX_Symbols);
BW_VAR(ReelPosY_Symbols);
BW_VAR(ReelPos);
BW_VAR(GameSurface);
BW_VAR(MiniScreen_Sprite);
BW_VAR(MiniScreen_SpriteIndex);
BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeFont);
BW_VAR(ArcadeFont2);
BW_VAR(Font_Small);
BW_VAR(VespiraSlot_ReelSprite);
BW_VAR(VespiraSlot_ReelH);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(PixelRender);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_sprite_part);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_text);
BW_FUNCTION(shader_reset);
BW_FUNCTION(string);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_copy_part);

constexpr int kReels = 3;
// Colours are packed blue, green, red from the high byte down: 0xB5 is the blue part.
constexpr int kBackground = 0xB56A06;
constexpr int fa_left = 0;
constexpr int fa_center = 1;
constexpr int kReelFrame = 10, kPayLineMarker = 11, kBottomShade = 12, kTopShade = 13;
constexpr int kStakePanel = 571, kStakePanel2 = 575;

// The pay table: three columns of two winning lines, outcome k's picture and its multiplier.
constexpr struct {
  // Row k - 1 belongs to outcome k, as outcome 0 loses and has no line. x, y, w and h box the
  // stretched picture; textX and textY place the multiplier.
  int sprite, x, y, w, h, textX, textY;
} kPayTable[6] = {{6, 16, 7, 33, 9, 50, 8},    {9, 16, 20, 33, 9, 50, 21},   {8, 75, 7, 30, 9, 107, 8},
                  {5, 74, 20, 33, 9, 107, 21}, {4, 134, 7, 33, 9, 170, 8}, {7, 131, 19, 39, 11, 170, 21}};

BW_OBJECT_EVENT(oArcade_Vespira, Draw, 0) {
  Call(PixelRender, true, true, false, -4, 0, false, Array({}));
  Call(draw_self);
  Call(draw_sprite, Self(MiniScreen_Sprite).Get(), Self(MiniScreen_SpriteIndex).Get(), Self(x) - Value(6),
       Self(y) - Value(31));
  Call(shader_reset);
}

BW_OBJECT_EVENT(oArcade_Vespira, Draw, 72) {
  if (Self(State) == arcade::kIdle) return;
  Call(surface_set_target, Self(GameSurface).Get());
  Call(draw_set_colour, kBackground);
  Call(draw_rectangle, 0, 0, Self(CamW).Get(), Self(CamH).Get(), false);
  Call(draw_set_font, Global(ArcadeFont).Get());
  // The rectangle left the background colour set, in which the text would not show. Alignment is
  // set too because Draw 73 can end a frame centred.
  Call(draw_set_colour, c_white);
  Call(draw_set_halign, fa_left);
  for (int k = 1; k <= 6; ++k) {
    const auto& row = kPayTable[k - 1];
    Call(draw_sprite_stretched, row.sprite, 0, row.x, row.y, row.w, row.h);
    Call(draw_text, row.textX, row.textY, Call(string, Self(WinMul)[k].Get()) + Value("x"));
  }
  for (int i = 0; i < kReels; ++i) Call(draw_sprite_stretched, kReelFrame, 0, Self(ReelPosX)[i].Get(), 56, 56, 72);
  Call(draw_sprite, kPayLineMarker, 0, 68, 88);
  Call(draw_sprite, kPayLineMarker, 0, 128, 88);
  Call(surface_reset_target);
}

// Reel i's 64-row window of the strip; past the strip's end the strip's start continues below.
void DrawReel(RoutineFrame& f, int i) {
  const Value sprite = f.Global(VespiraSlot_ReelSprite);
  const Value left = f.Self(ReelPosX_Symbols)[i], top = f.Self(ReelPosY_Symbols);
  const double pos = f.Self(ReelPos)[i].Get().Real();
  f.Call(draw_sprite_part, sprite, 0, 0, pos, 48, 64, left, top);
  // Counts the window's rows that lie past the strip's end. With a strip of 832 rows, pos 768
  // gives 0 and one part is enough; pos 800 gives 32, so rows 0 to 31 of the strip go 64 - 32 = 32
  // rows below top. This holds for pos from 0 up to, but not including, 832.
  const double over = pos - f.Global(VespiraSlot_ReelH).Real() + 64;
  if (over > 0) f.Call(draw_sprite_part, sprite, 0, 0, 0, 48, over, left, top + Value(64 - over));
}

BW_OBJECT_EVENT(oArcade_Vespira, Draw, 73) {
  if (Self(State) == arcade::kIdle) return;
  // The copy wipes the last frame's reels and texts, so it must precede everything drawn below.
  Call(surface_copy_part, Global(ArcadeVP_Surface).Get(), 0, 0, Self(GameSurface).Get(), 0, 0, Self(CamW).Get(),
       Self(CamH).Get());
  Call(surface_set_target, Global(ArcadeVP_Surface).Get());
  Call(draw_set_font, Global(ArcadeFont).Get());
  Call(draw_set_alpha, 1);
  Call(draw_set_colour, c_white);
  Call(draw_set_halign, fa_left);
  Call(draw_text, 5, Self(CamH) - Value(13), Value("BALANCE:") + Call(string, arcade::Coins(*this).Get()));
  Call(draw_sprite, kStakePanel, 0, 132, 135);
  Call(draw_set_font, Global(Font_Small).Get());
  Call(draw_set_colour, c_black);
  // Bet counts from 0: a Bet of 4 is a stake of 5 coins and shows "5".
  Call(draw_text, 151, 138, Call(string, Self(Bet) + Value(1)));
  Call(draw_set_colour, c_white);
  Call(draw_sprite, kStakePanel2, 0, 162, 135);
  // Playing and released need a matching GameState as well; in any other combination the message
  // line stays empty.
  const Value state = Self(State);
  if (state == arcade::kReady) {
    Call(draw_set_font, Global(ArcadeFont2).Get());
    Call(draw_set_halign, fa_center);
    Call(draw_set_colour, c_white);
    Call(draw_text, Self(CamW_2).Get(), 36, "VESPIRA'S MONEY");
  } else if (state == arcade::kPlaying && Self(GameState) == 1) {
    Call(draw_set_font, Global(ArcadeFont).Get());
    Call(draw_set_halign, fa_center);
    Call(draw_text, Self(CamW_2).Get(), 40, "GOOD LUCK");
  } else if (state == arcade::kReleased && Self(GameState) == 2) {
    Call(draw_set_font, Global(ArcadeFont).Get());
    Call(draw_set_halign, fa_center);
    const Value text = Self(WinAmount) > 0
                           ? Value("YOU WIN ") + Call(string, Self(WinAmount).Get()) + Value("!")
                           : Value("GAME OVER");
    Call(draw_text, Self(CamW_2).Get(), 40, text);
  }
  for (int i = 0; i < kReels; ++i) DrawReel(*this, i);
  // The shades come after the reels, which would otherwise cover them.
  for (int i = 0; i < kReels; ++i)
    Call(draw_sprite_stretched, kTopShade, 0, Self(ReelPosX_Symbols)[i].Get(), Self(ReelPosY_Symbols).Get(), 48, 12);
  // Row 112 is fixed, unlike the top shade's. It meets the window's last 12 rows only when
  // ReelPosY_Symbols is 60: 60 + 64 - 12 = 112.
  for (int i = 0; i < kReels; ++i)
    Call(draw_sprite_stretched, kBottomShade, 0, Self(ReelPosX_Symbols)[i].Get(), 112, 48, 12);
  Call(surface_reset_target);
}

}  // namespace bw::game::slot_machine_screen
