// `oZedazid_MiniArcade_Game`, the controller of the invaders game on the maze shooter's small
// cabinet: its own 128 x 112 picture framed in the middle of the maze picture, the title, playing
// and game-over states, each level's cycle (banner, spawning, wind-down), the aliens' spawner, the
// score and high score (slot 2 of the arcade table) and the ship's destruction sequence. The small
// cabinet `oZedazid_MiniArcade` only draws itself into the maze picture.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::invaders_controller {

using asset::oZedazid_MiniArcade;
using asset::oZedazid_MiniArcade_Alien;
using asset::oZedazid_MiniArcade_Alien1;
using asset::oZedazid_MiniArcade_Alien2;
using asset::oZedazid_MiniArcade_Alien3;
using asset::oZedazid_MiniArcade_Alien4;
using asset::oZedazid_MiniArcade_Explosion;
using asset::oZedazid_MiniArcade_Game;
using asset::oZedazid_MiniArcade_Laser;
using asset::oZedazid_MiniArcade_Ship;

// State selects title (0), play (1) or game over (2), while the alarms hold the timing of play.
// Alarm 2 ends a banner and starts the spawner, alarm 0, and the level clock, alarm 1. When the
// clock runs out, Step waits until no alien is left, then alarm 3 raises the next banner and arms
// alarm 2 again. Alarm 4 is first armed by an alien and leads to game over. Draw 72 has to wipe
// the picture before the actors draw, and Draw 73 has to follow them to add the text and copy the
// result out.
BW_VAR(Arcade_ActiveInst);
BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeFont);
BW_VAR(ArcadeFont2);
BW_VAR(CamW);
BW_VAR(CamH);
BW_VAR(GameW);
BW_VAR(GameH);
BW_VAR(GameCentre);
BW_VAR(GameSurface);
BW_VAR(BorderW);
BW_VAR(ScreenW);
BW_VAR(ScreenH);
BW_VAR(ScreenX);
BW_VAR(ScreenY);
BW_VAR(Score);
BW_VAR(Hiscore);
BW_VAR(Level);
BW_VAR(State);
BW_VAR(ShowLevel);
BW_VAR(LevelChange);
BW_VAR(GenerateAliens);
BW_VAR(ExplodeCount);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(depth);
BW_BUILTIN_VAR(alarm);
BW_BUILTIN_VAR(sprite_index);
BW_BUILTIN_VAR(sprite_width);

BW_FUNCTION(surface_create);
BW_FUNCTION(surface_exists);
BW_FUNCTION(surface_free);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_copy);
BW_FUNCTION(draw_clear_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_text);
BW_FUNCTION(draw_text_ext);
BW_FUNCTION(string_width);
BW_FUNCTION(string);
BW_FUNCTION(instance_create_depth);
BW_FUNCTION(instance_destroy);
BW_FUNCTION(instance_exists);
BW_FUNCTION(irandom_range);
BW_FUNCTION(choose);
BW_FUNCTION(clamp);
BW_FUNCTION(floor);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(audio_stop_sound);
BW_FUNCTION(Arcade_Hiscore_Load);
BW_FUNCTION(Arcade_Hiscore_Check);

namespace {

// Colours hold blue in the top byte and red in the lowest, so 0xFF1010 is a blue.
constexpr double kWhite = 0xFFFFFF, kBlack = 0;
constexpr double kGround = 0x183300;  // a dark green
constexpr double kTitleBlue = 0xFF1010;

// Every alien (the kinds with their parent), the ship, its shots and the explosions.
void DestroyActors(RoutineFrame& f) {
  // Inside the loop the call runs as the instance being visited, so the destroy without an
  // argument removes that actor and not the controller.
  for (int32_t object : {oZedazid_MiniArcade_Alien, oZedazid_MiniArcade_Ship, oZedazid_MiniArcade_Laser,
                         oZedazid_MiniArcade_Explosion})
    for (With w(f, Value(object)); w.Next();) f.Call(instance_destroy);
}

}  // namespace

BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Create, 0) {
  Self(GameW) = 128;
  Self(GameH) = 112;
  Self(GameCentre) = Self(GameW) / 2;
  Self(GameSurface) = Call(surface_create, Self(GameW).Get(), Self(GameH).Get());
  // The frame sprite is taken as one middle pixel between two equal borders: a width of 17 would
  // give a border of 8 and a ScreenW of 144.
  Self(BorderW) = (Self(sprite_width) - 1) / 2;
  Self(ScreenW) = Self(GameW) + Self(BorderW) * 2;
  Self(ScreenH) = Self(GameH) + Self(BorderW) * 2;
  const Value cabinet = Global(Arcade_ActiveInst);
  Self(ScreenX) = (Member(cabinet, CamW) - Self(ScreenW)) / 2;
  Self(ScreenY) = (Member(cabinet, CamH) - Self(ScreenH)) / 2;
  Self(Score) = 0;
  Self(Hiscore) = Call(Arcade_Hiscore_Load, 2);
  if (Self(Hiscore) == -1) Self(Hiscore) = 200;
  Self(Level) = 0;
  Self(State) = int64_t{0};
  Self(ShowLevel) = false;
  Self(LevelChange) = false;
  Self(GenerateAliens) = false;
  Self(ExplodeCount) = 0;
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Destroy, 0) {
  Call(surface_free, Self(GameSurface).Get());
  DestroyActors(*this);
  Call(audio_stop_sound, Value::Asset(ASSET_SOUND, asset::sndZedazid_Explosion));
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Step, 1) {
  // A surface can be lost while the game runs. A new one is enough, because Draw 72 and 73 repaint
  // the whole picture each time.
  if (!Call(surface_exists, Self(GameSurface).Get()).Truthy())
    Self(GameSurface) = Call(surface_create, Self(GameW).Get(), Self(GameH).Get());
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Step, 0) {
  const Value state = Self(State);
  if (state == 0) {
    if (Call(input_check_pressed, "inventory").Truthy()) {
      Self(State) = int64_t{1};
      Self(ShowLevel) = true;
      Self(Score) = 0;
      Self(Level) = 0;
      Self(LevelChange) = false;
      Self(alarm)[2] = 100;
      // The position given here does not matter: the ship's Create moves it to GameCentre and 6
      // above the bottom.
      Call(instance_create_depth, 0, 0, Self(depth).Get(), oZedazid_MiniArcade_Ship);
    }
  } else if (state == 1) {
    // Clearing LevelChange at once arms alarm 3 a single time per level. Otherwise each step
    // without aliens would set it back to 60 and the banner would never come.
    if (Self(LevelChange).Truthy() && !Call(instance_exists, oZedazid_MiniArcade_Alien).Truthy()) {
      Self(LevelChange) = false;
      Self(alarm)[3] = 60;
    }
  } else if (state == 2) {
    if (Call(input_check_pressed, "inventory").Truthy() || Call(input_check_pressed, "sword").Truthy())
      Self(State) = int64_t{0};
  }
}

// The spawner: one alien of a random kind just above the top edge, then the next spawn sooner as
// the level rises.
BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Alarm, 0) {
  // Returning without arming the alarm again ends the chain; alarm 2 starts it afresh for the next
  // level.
  if (!Self(GenerateAliens).Truthy()) return;
  const Value kind = Call(choose, oZedazid_MiniArcade_Alien1, oZedazid_MiniArcade_Alien2, oZedazid_MiniArcade_Alien3,
                          oZedazid_MiniArcade_Alien4);
  Call(instance_create_depth, Call(irandom_range, 8, Self(GameW) - 8), -8, Self(depth).Get(), kind);
  // At Level 3, t is 10 and m is 1, so the next alien comes 10 to 34 frames later. From Level 10
  // on both limits hold and the wait stays at 5 to 25.
  Value t = 25 - Self(Level) * 5;
  if (t < 5) t = 5;
  const Value m = Call(clamp, Call(floor, Self(Level) / 2), 0, 5);
  Self(alarm)[0] = Call(irandom_range, t, t + 25 - m);
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Alarm, 1) {
  // Aliens read Level on every step, so those still in flight speed up from here, before the next
  // banner shows.
  Self(Level) = Self(Level) + 1;
  Self(LevelChange) = true;
  Self(GenerateAliens) = false;
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Alarm, 2) {
  Self(ShowLevel) = false;
  Self(GenerateAliens) = true;
  Self(alarm)[0] = 40;
  Self(alarm)[1] = 600 + Self(Level) * 50;
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Alarm, 3) {
  Self(ShowLevel) = true;
  Self(alarm)[2] = 100;
}

// The ship's destruction sequence: 25 more explosions around the ship, 4 frames apart, then the
// screen cleared and the game over.
BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Alarm, 4) {
  // The alarm runs 26 times in all, 25 for explosions and once for the cleanup, so game over comes
  // about 104 frames after the hit.
  if (Self(ExplodeCount) < 25) {
    Self(ExplodeCount) = Self(ExplodeCount) + 1;
    const Value ship = oZedazid_MiniArcade_Ship;
    Call(instance_create_depth, Member(ship, x) + Call(irandom_range, -12, 12),
         Member(ship, y) + Call(irandom_range, -12, 0), Member(ship, depth) - 5, oZedazid_MiniArcade_Explosion);
    Self(alarm)[4] = 4;
    return;
  }
  DestroyActors(*this);
  // Starting a game does not reset this count, so it has to return to 0 here.
  Self(ExplodeCount) = 0;
  Call(Arcade_Hiscore_Check, 2);
  Self(State) = int64_t{2};
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Draw, 72) {
  Call(surface_set_target, Member(Global(Arcade_ActiveInst), GameSurface).Get());
  Call(draw_sprite_stretched, Self(sprite_index).Get(), 0, Self(ScreenX).Get(), Self(ScreenY).Get(),
       Self(ScreenW).Get(), Self(ScreenH).Get());
  Call(surface_reset_target);
  Call(surface_set_target, Self(GameSurface).Get());
  Call(draw_clear_alpha, kBlack, 1);
  Call(draw_set_colour, kGround);
  Call(draw_rectangle, 0, Self(GameH) - 6, Self(GameW).Get(), Self(GameH).Get(), false);
  Call(surface_reset_target);
}

BW_OBJECT_EVENT(oZedazid_MiniArcade_Game, Draw, 73) {
  Call(surface_set_target, Self(GameSurface).Get());
  Call(draw_set_halign, 1);
  Call(draw_set_colour, kWhite);
  const Value state = Self(State), centre = Self(GameCentre);
  if (state == 0) {
    Call(draw_set_colour, kTitleBlue);
    Call(draw_set_font, Global(ArcadeFont2).Get());
    // string_width measures in the current font, so ArcadeFont2 has to be set before this line.
    // The title wraps at that width, with 20 between lines.
    Call(draw_text_ext, centre, 22, "ZEZUZ UVOZAZIV", 20, Call(string_width, "INVADERS"));
    Call(draw_set_font, Global(ArcadeFont).Get());
    Call(draw_set_colour, kWhite);
    Call(draw_text, centre, 66, Value("HI-SCORE: ") + Call(string, Self(Hiscore).Get()));
    Call(draw_text, centre, 84, "PRESS START");
  } else if (state == 1) {
    if (Self(ShowLevel).Truthy()) {
      Call(draw_set_font, Global(ArcadeFont2).Get());
      Call(draw_text, centre, 45, Value("LEVEL ") + Call(string, Self(Level) + 1));
    }
  } else if (state == 2) {
    Call(draw_set_font, Global(ArcadeFont2).Get());
    Call(draw_text, centre, 45, "GAME OVER");
    Call(draw_set_font, Global(ArcadeFont).Get());
    Call(draw_text, centre, 66, Value("HI-SCORE: ") + Call(string, Self(Hiscore).Get()));
  }
  Call(draw_set_colour, kWhite);
  Call(draw_set_halign, 0);
  Call(draw_set_font, Global(ArcadeFont).Get());
  // The score is drawn in every state, so the last result stays on the title until a new game
  // clears it.
  Call(draw_text, 4, 4, Call(string, Self(Score).Get()));
  Call(surface_reset_target);
  // The offset by the border puts the picture in the opening of the frame from Draw 72. The copy
  // comes last, when the text is in and the target has been reset.
  Call(surface_copy, Global(ArcadeVP_Surface).Get(), Self(ScreenX) + Self(BorderW), Self(ScreenY) + Self(BorderW),
       Self(GameSurface).Get());
}

BW_OBJECT_EVENT(oZedazid_MiniArcade, Draw, 0) {
  Call(surface_set_target, Member(Global(Arcade_ActiveInst), GameSurface).Get());
  Call(draw_self);
  Call(surface_reset_target);
}

}  // namespace bw::game::invaders_controller
