// The name entry's letter grid: cells of 13 x 18 pixels placed inside the options window
// (instance 100005), conversions between cells and screen positions, the character under the
// cross-hair, and the cross-hair's two half-transparent lines, one dot per pixel. Every routine
// runs with the user menu as self.

#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::letter_grid {

constexpr int kOptionsWin = 100005;
constexpr int kDotSprite = 569;

BW_VAR(NewUserChrMap);
BW_VAR(LetterGridSpacingW);
BW_VAR(LetterGridSpacingH);
BW_VAR(LetterGridColumns);
BW_VAR(LetterGridX);
BW_VAR(LetterGridY);
BW_VAR(NameEntryCross_GridX);
BW_VAR(NameEntryCross_GridY);
BW_VAR(NameEntryCross_X);
BW_VAR(NameEntryCross_Y);
BW_VAR(NameEntryCross_MoveEndX);
BW_VAR(NameEntryCross_MoveEndY);
BW_VAR(NameEntry_Name);
BW_VAR(W);
BW_VAR(H);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);
BW_FUNCTION(LetterGrid_GetX);
BW_FUNCTION(LetterGrid_GetY);
BW_FUNCTION(floor);
BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_sprite);

// After the options window has its final x (Win_Options_Activate), so the grid stays put while
// the main window slides.
BW_SCRIPT(LetterGrid_Init) {
  Self(LetterGridX) = Value(Member(kOptionsWin, x)) + Value(14);
  Self(LetterGridY) = Value(Member(kOptionsWin, y)) + Value(20);
  Self(NameEntryCross_GridX) = 0;
  Self(NameEntryCross_GridY) = 0;
  Self(NameEntryCross_X) = Call(LetterGrid_GetX, Self(NameEntryCross_GridX));
  Self(NameEntryCross_Y) = Call(LetterGrid_GetY, Self(NameEntryCross_GridY));
  Self(NameEntryCross_MoveEndX) = Self(NameEntryCross_X);
  Self(NameEntryCross_MoveEndY) = Self(NameEntryCross_Y);
  Self(NameEntry_Name) = "";
}

BW_SCRIPT(LetterGrid_GetX) { Return(Value(Self(LetterGridX)) + Arg(0) * Global(LetterGridSpacingW)); }
BW_SCRIPT(LetterGrid_GetY) { Return(Value(Self(LetterGridY)) + Arg(0) * Global(LetterGridSpacingH)); }
// Left of or above the grid gives a negative cell.
BW_SCRIPT(LetterGrid_GetGridX) {
  Return(Call(floor, (Arg(0) - Self(LetterGridX)) / Global(LetterGridSpacingW)));
}
BW_SCRIPT(LetterGrid_GetGridY) {
  Return(Call(floor, (Arg(0) - Self(LetterGridY)) / Global(LetterGridSpacingH)));
}

// The menu keeps the cross-hair inside the grid, so no bound is checked here.
BW_SCRIPT(LetterGrid_GetLetter) {
  const Value cell =
      Value(Self(NameEntryCross_GridY)) * Global(LetterGridColumns) + Value(Self(NameEntryCross_GridX));
  Return(Global(NewUserChrMap)[cell.Int()]);
}

// The loop bounds are read again on every pass, as the window may be resized meanwhile.
BW_SCRIPT(LetterGrid_DrawCrossHair_H) {
  Call(draw_set_alpha, 0.5);
  for (Value px = Value(Member(kOptionsWin, x)) + Value(6);
       px < Value(Member(kOptionsWin, x)) + Value(Member(kOptionsWin, W)) - Value(6); px += 1)
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, kDotSprite), 0, px, Value(Self(NameEntryCross_Y)) + Value(8));
  Call(draw_set_alpha, 1);
}

BW_SCRIPT(LetterGrid_DrawCrossHair_V) {
  Call(draw_set_alpha, 0.5);
  for (Value py = Value(Member(kOptionsWin, y)) + Value(6);
       py < Value(Member(kOptionsWin, y)) + Value(Member(kOptionsWin, H)) - Value(6); py += 1)
    Call(draw_sprite, Value::Asset(ASSET_SPRITE, kDotSprite), 0, Value(Self(NameEntryCross_X)) + Value(3), py);
  Call(draw_set_alpha, 1);
}

}  // namespace bw::game::letter_grid
