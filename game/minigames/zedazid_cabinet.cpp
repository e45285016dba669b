// `oArcade_Zedazid`, the maze-shooter cabinet game: it owns the credits' game (state, score, high
// score, lives), the maze of the current level and the picture of the game. A child of the credit
// base `oArcade`: its Create, Step and End Step run the parents' first. The maze is drawn into
// `GameSurface` before any instance's ordinary draw (draw subtype 72), the maze objects draw onto
// it in their own draw events, and after them (subtype 73) the picture is copied into the shared
// arcade screen with the texts of the current screen over it.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "game/core/script_constants.h"
#include "game/minigames/arcade/arcade_visit.h"
#include "runner/main/asset_ids.h"

namespace bw::game::zedazid_cabinet {

using asset::oArcade_Zedazid;

BW_VAR(ArcadeVP_Surface);
BW_VAR(ArcadeFont);
BW_VAR(ArcadeFont2);
// As used here, 0 draws nothing, 1 sets up a new game, 2 is the title screen, 3 builds a level, 4
// is play, 5 is game over, 6 clears the level, and 7 is the invaders game within the maze.
BW_VAR(State);
BW_VAR(Credits);
BW_VAR(CreditsFlash);
BW_VAR(CamX);
BW_VAR(CamY);
BW_VAR(CamW);
BW_VAR(CamH);
BW_VAR(RoomW);
BW_VAR(RoomH);
BW_VAR(CamW_2);
BW_VAR(CamH_2);
BW_VAR(CamW_3);
BW_VAR(CamH_3);
BW_VAR(CamW_4);
BW_VAR(CamH_4);
BW_VAR(Hero);
BW_VAR(Level);
BW_VAR(Lives);
BW_VAR(Score);
BW_VAR(Hiscore);
BW_VAR(LevelCornersX);
BW_VAR(LevelCornersY);
BW_VAR(WallWidth);
BW_VAR(WallHeight);
// Twelve entries each: 0 is no segment, 2 a door, any other value a wall. X holds the horizontal
// segments, three to a row; Y holds the vertical ones, four to a row.
BW_VAR(WallStatusX);
BW_VAR(WallStatusY);
BW_VAR(NextDoorStart);
BW_VAR(DoorStart);
BW_VAR(DoorEnd);
BW_VAR(StartWallData);
BW_VAR(EndWallData);
BW_VAR(SpawnedArcade);
BW_VAR(SpawnArcadeScore);
BW_VAR(GameSurface);
BW_BUILTIN_VAR(id);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(event_inherited);
BW_FUNCTION(Arcade_Hiscore_Load);
BW_FUNCTION(Arcade_Hiscore_Check);
BW_FUNCTION(Zedazid_Level_Reset);
BW_FUNCTION(Zedazid_Level_Destroy);
BW_FUNCTION(Zedazid_InLevel);
BW_FUNCTION(input_check_pressed);
BW_FUNCTION(surface_set_target);
BW_FUNCTION(surface_reset_target);
BW_FUNCTION(surface_copy_part);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_text);
BW_FUNCTION(string);

namespace {

constexpr double kMazeBackground = 0x251010;
constexpr double kWhite = 0xFFFFFF;

Value Sprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }

// The walls of one status array onto the current target: a stretched wall or door per present
// segment, then the wall colour at each present segment's first corner (also over a door).
void DrawWalls(RoutineFrame& f, bool horizontal) {
  // Entry 7 of the horizontal array is column 1, row 2: corner (60, 108), width 72. Entry 7 of the
  // vertical array is column 3, row 1: corner (184, 48), height 64.
  const Value status = f.Self(horizontal ? WallStatusX : WallStatusY);
  const Value cornersX = f.Self(LevelCornersX), cornersY = f.Self(LevelCornersY);
  // Behind the title texts a door is drawn as plain wall.
  const bool attract = f.Self(State) == 2;
  const int lines = horizontal ? 3 : 4;
  for (int i = 0; i < 12; ++i) {
    const Value s = status[i];
    if (s == 0) continue;
    int32_t sprite = asset::sZedazid_Wall;
    if (s == 2 && !attract) sprite = horizontal ? asset::sZedazid_DoorH : asset::sZedazid_DoorV;
    const Value left = cornersX[i % lines], top = cornersY[i / lines];
    if (horizontal)
      f.Call(draw_sprite_stretched, Sprite(sprite), 0, left, top, f.Self(WallWidth)[i % 3].Get(), 4);
    else
      f.Call(draw_sprite_stretched, Sprite(sprite), 0, left, top, 4, f.Self(WallHeight)[i / 4].Get());
  }
  // A second pass, because neighbours overlap by the wall's 4 pixels: the segment from x 4 is 60
  // wide and ends at 64, over the corner at 60. Drawn in the first loop, a corner could be covered
  // by a later segment.
  for (int i = 0; i < 12; ++i)
    if (status[i] != 0)
      f.Call(draw_sprite, Sprite(asset::sZedazid_Wall), 0, cornersX[i % lines], cornersY[i / lines]);
}

}  // namespace

BW_OBJECT_EVENT(oArcade_Zedazid, Create, 0) {
  Call(event_inherited);
  Self(CamW) = 192;
  Self(CamH) = 168;
  Self(CamX) = 0;
  Self(CamY) = 0;
  Self(RoomW) = Self(CamW).Get();
  Self(RoomH) = Self(CamH).Get();
  Self(CamW_2) = Self(CamW) / 2;
  Self(CamH_2) = Self(CamH) / 2;
  Self(CamW_3) = Self(CamW) / 3;
  Self(CamH_3) = Self(CamH) / 3;
  Self(CamW_4) = Self(CamW) / 4;
  Self(CamH_4) = Self(CamH) / 4;
  Self(Hero) = noone;
  Self(Level) = 0;
  // Lives in reserve, not counting the one being played: with 2, the third death ends the game.
  Self(Lives) = 2;
  Self(Score) = 0;
  // The load answers -1 when no score is stored.
  Self(Hiscore) = Call(Arcade_Hiscore_Load, 1);
  if (Self(Hiscore) == -1) Self(Hiscore) = 3000;
  Self(LevelCornersX) = Array({4, 60, 128, 184});
  Self(LevelCornersY) = Array({4, 48, 108, 152});
  // Each length is the gap between two corners plus the 4 pixels of wall thickness, so a segment
  // covers both its corners: 128 - 60 + 4 = 72. Change the corners and these together.
  Self(WallWidth) = Array({60, 72, 60});
  Self(WallHeight) = Array({48, 64, 48});
  Self(NextDoorStart) = 6;
  Self(DoorStart) = 0;
  Self(DoorEnd) = 0;
  Self(StartWallData) = 0;
  Self(EndWallData) = 0;
  Self(SpawnedArcade) = false;
  Self(SpawnArcadeScore) = 2000;
}

BW_OBJECT_EVENT(oArcade_Zedazid, Step, 0) {
  Call(event_inherited);
  // Read once, after the parents' step, so a state they set is acted on at once, while one set
  // below waits for the next step.
  const Value state = Self(State);
  if (state == 1) {
    arcade::OpenVisit(*this);
    Self(Level) = 0;
    Self(Lives) = 2;
    Self(Score) = 0;
    Self(SpawnedArcade) = false;
    // Set before the reset, which therefore runs with state 2 and not 1.
    Self(State) = int64_t{2};
    Call(Zedazid_Level_Reset);
  } else if (state == 3) {
    Call(Zedazid_Level_Reset);
  } else if (state == 4) {
    // State 4 needs `Hero` to name a live instance, since its position is read unchecked. State 7
    // has no branch, so the level cannot change during the invaders game.
    const Value hero = Self(Hero);
    if (!Call(Zedazid_InLevel, Member(hero, x).Get(), Member(hero, y).Get()).Truthy()) Call(Zedazid_Level_Reset);
  } else if (state == 5) {
    if (Call(input_check_pressed, "inventory").Truthy() || Call(input_check_pressed, "sword").Truthy())
      Self(State) = int64_t{1};
  } else if (state == 6) {
    // Runs on every step spent in state 6. It also cancels a pending alarm 2, so a death just
    // before leaving cannot start a new level.
    Call(Zedazid_Level_Destroy);
  }
}

BW_OBJECT_EVENT(oArcade_Zedazid, Alarm, 2) {
  // Tested before the decrement, so `Lives` never goes below 0 here: 2, 1, 0, then game over.
  if (Self(Lives) == 0) {
    Self(State) = int64_t{5};
    Call(Arcade_Hiscore_Check, 1);
  } else {
    Self(Lives) = Self(Lives) - 1;
    Call(Zedazid_Level_Reset);
  }
}

BW_OBJECT_EVENT(oArcade_Zedazid, Step, 2) { Call(event_inherited); }

BW_OBJECT_EVENT(oArcade_Zedazid, Draw, 72) {
  if (Self(State) == 0) return;
  Call(surface_set_target, Self(GameSurface).Get());
  Call(draw_set_colour, kMazeBackground);
  // The filled rectangle wipes the previous frame's picture, so it must come before the walls.
  Call(draw_rectangle, 0, 0, Self(CamW).Get(), Self(CamH).Get(), false);
  DrawWalls(*this, true);
  DrawWalls(*this, false);
  Call(surface_reset_target);
}

BW_OBJECT_EVENT(oArcade_Zedazid, Draw, 73) {
  const Value state = Self(State);
  if (state == 0) return;
  // The copy replaces the picture in the shared screen, so the texts must follow it.
  Call(surface_copy_part, Global(ArcadeVP_Surface).Get(), 0, 0, Self(GameSurface).Get(), Self(CamX).Get(), 0,
       Self(CamW).Get(), Self(CamH).Get());
  Call(surface_set_target, Global(ArcadeVP_Surface).Get());
  Call(draw_set_font, Global(ArcadeFont).Get());
  // Alpha, colour and alignment are global drawing state, so they are set here rather than taken
  // from whatever drew last. Alignment 0 is left, 1 centre, 2 right.
  Call(draw_set_alpha, 1);
  Call(draw_set_colour, kWhite);
  Call(draw_set_halign, 1);
  const Value centre = Self(CamW_2), bottom = Self(CamH);
  if (state == 2) {
    Call(draw_set_font, Global(ArcadeFont2).Get());
    Call(draw_text, centre, 56, "ZEDAZID");
    Call(draw_set_font, Global(ArcadeFont).Get());
    Call(draw_text, centre, 76, "HI-SCORE");
    Call(draw_text, centre, 86, Call(string, Self(Hiscore).Get()));
    Call(draw_set_halign, 0);
    Call(draw_text, 3, bottom - 10, Value("CREDITS ") + Call(string, Self(Credits).Get()));
    Call(draw_set_halign, 2);
    if (Self(CreditsFlash).Truthy())
      Call(draw_text, Self(CamW) - 3, bottom - 10, Self(Credits) == 0 ? "INSERT RUPEE" : "PRESS START");
  } else if (state == 4 || state == 7) {
    Call(draw_set_font, Global(ArcadeFont).Get());
    Call(draw_set_halign, 0);
    Call(draw_text, 3, bottom - 11, Call(string, Self(Score).Get()));
    const Value lives = Self(Lives);
    // Seven pixels a life, growing leftwards from a fixed right edge: 2 lives start at 192 - 6 -
    // 14 = 172 and end at 186.
    if (lives > 0)
      Call(draw_sprite_stretched, Sprite(asset::sZedazid_Life), 0, Self(CamW) - 6 - lives * 7, bottom - 11, lives * 7,
           8);
  } else if (state == 5) {
    Call(draw_set_font, Global(ArcadeFont2).Get());
    Call(draw_text, centre, 56, "GAME OVER");
    Call(draw_set_font, Global(ArcadeFont).Get());
    Call(draw_text, centre, 76, "HI-SCORE");
    Call(draw_text, centre, 86, Call(string, Self(Hiscore).Get()));
    Call(draw_set_halign, 0);
    Call(draw_text, 3, bottom - 11, Call(string, Self(Score).Get()));
  }
  // Reached from every state drawn, even those without texts; a return added above would leave
  // later drawing on the arcade screen.
  Call(surface_reset_target);
}

}  // namespace bw::game::zedazid_cabinet
