// The platformer cabinet's picture: the strip's background painted into the cabinet's surface
// before the actors draw themselves onto it, then the window of the strip copied to the arcade
// screen with the texts of the title, of play (spare lives and the score) or of the game over.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"

namespace bw::game::pitfall_screen {

using asset::sPitfall_Life;
using asset::sPitfall_Strip;

BW_VAR(State);
BW_VAR(GameSurface);
BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeFont);
BW_VAR(ArcadeFont2);
BW_VAR(CamX);
BW_VAR(CamW);
BW_VAR(CamH);
BW_VAR(CamW_2);
BW_VAR(CamH_2);
BW_VAR(CamW_3);
BW_VAR(CamH_3);
BW_VAR(Hiscore);
BW_VAR(Score);
BW_VAR(ShowNewHiscore);
BW_VAR(Credits);
BW_VAR(CreditsFlash);
BW_VAR(Harry);
BW_VAR(Lives);

BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_copy_part);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_text);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(string);
BW_FUNCTION(ScoreText);

namespace {

constexpr int kIdle = 0, kTitle = 2, kPlaying = 4, kGameOver = 5;
constexpr int kLeft = 0, kCentre = 1, kRight = 2;
constexpr int kWhite = 0xFFFFFF;

// Expects the centred alignment and white colour that the Draw End event has just set. It leaves
// the text aligned to the right, which does no harm because that event sets the alignment again
// before each use.
void DrawTitle(RoutineFrame& f) {
  f.Call(draw_set_font, f.Global(ArcadeFont2));
  f.Call(draw_text, f.Self(CamW_2), f.Self(CamW_3), "PITFALL");  // a third of the width, as it always stood
  f.Call(draw_set_font, f.Global(ArcadeFont));
  f.Call(draw_text, f.Self(CamW_2), f.Self(CamH_2) + 5, "HI-SCORE");
  f.Call(draw_text, f.Self(CamW_2), f.Self(CamH_2) + 15, f.Call(string, f.Self(Hiscore)));
  f.Call(draw_set_halign, kLeft);
  f.Call(draw_text, 3, f.Self(CamH) - 10, Value("CREDITS ") + f.Call(string, f.Self(Credits)));
  f.Call(draw_set_halign, kRight);
  if (f.Self(CreditsFlash).Truthy())
    f.Call(draw_text, f.Self(CamW) - 3, f.Self(CamH) - 10, f.Self(Credits) == 0 ? "INSERT RUPEE" : "PRESS START");
}

// One life is the one being played, so Lives 3 draws two icons, at x 8 and 16, and Lives 1 or 0
// draws none.
void DrawPlay(RoutineFrame& f) {
  const int spare = f.Member(f.Self(Harry), Lives).Int() - 1;
  for (int i = 0; i < spare; ++i) f.Call(draw_sprite, sPitfall_Life, 0, 8 + 8 * i, 4);
  // Only a score above the best is marked; an equal one is not. The mark goes on both sides so the
  // digits stay centred, as in "!005100!" against a best of 5000.
  const Value mark = f.Self(Score) > f.Self(Hiscore) ? Value("!") : Value("");
  f.Call(draw_text, f.Self(CamW_2), 4, mark + f.Call(ScoreText, f.Self(Score), 6) + mark);
}

void DrawGameOver(RoutineFrame& f) {
  f.Call(draw_text, f.Self(CamW_2), f.Self(CamH_3) + 13, "GAME OVER");
  if (!f.Self(ShowNewHiscore).Truthy()) return;
  f.Call(draw_text, f.Self(CamW_2), f.Self(CamH_2) + 5, "NEW HI-SCORE");
  f.Call(draw_text, f.Self(CamW_2), f.Self(CamH_2) + 15, f.Call(string, f.Self(Hiscore)));
}

}  // namespace

BW_OBJECT_EVENT(oArcade_Pitfall, Draw, 72) {
  if (Self(State) == kIdle) return;
  Call(surface_set_target, Self(GameSurface));
  // The strip goes in during Draw Begin, ahead of the actors' own Draw events; painted any later
  // it would cover them.
  Call(draw_sprite, sPitfall_Strip, 0, 0, 0);
  Call(surface_reset_target);
}

BW_OBJECT_EVENT(oArcade_Pitfall, Draw, 73) {
  if (Self(State) == kIdle) return;
  // This copy comes before the texts, which would otherwise be painted over. They go onto the
  // arcade screen and not the strip, so they keep their place while CamX moves.
  Call(surface_copy_part, Global(ArcadeVP_Surface), 0, 0, Self(GameSurface), Self(CamX), 0, Self(CamW), Self(CamH));
  Call(surface_set_target, Global(ArcadeVP_Surface));
  Call(draw_set_font, Global(ArcadeFont));
  Call(draw_set_alpha, 1);
  Call(draw_set_colour, kWhite);
  Call(draw_set_halign, kCentre);
  // States other than these three still get the picture, but no text.
  const Value state = Self(State);
  if (state == kTitle) DrawTitle(*this);
  else if (state == kPlaying) DrawPlay(*this);
  else if (state == kGameOver) DrawGameOver(*this);
  // Each branch above comes back here, even the early return in DrawGameOver, so the target set
  // above is always released.
  Call(surface_reset_target);
}

}  // namespace bw::game::pitfall_screen
