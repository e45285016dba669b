// The chess board's picture over the darkened view: the board, the last move's marks, the
// pieces, the cursor and selection during the player's turn, and the message window above.

#include "game/core/asset_ids.h"
#include "game/core/routine.h"
#include "runner/main/asset_ids.h"

namespace bw::game::chess_board_draw {

using asset::oCamera;

BW_VAR(X);
BW_VAR(Y);
BW_VAR(FromSquare);
BW_VAR(ToSquare);
BW_VAR(Status);
BW_VAR(Chess_Player);
BW_VAR(Board);
BW_VAR(SelectionX);
BW_VAR(SelectionY);
BW_VAR(piece_selected);
BW_VAR(StockfishStr);
BW_VAR(AIWindowX);
BW_VAR(AIWindowY);
BW_VAR(AIWindowW);
BW_VAR(Font_Blue);
BW_BUILTIN_VAR(x);
BW_BUILTIN_VAR(y);

BW_FUNCTION(draw_set_alpha);
BW_FUNCTION(draw_set_colour);
BW_FUNCTION(draw_rectangle);
BW_FUNCTION(draw_self);
BW_FUNCTION(draw_sprite);
BW_FUNCTION(draw_sprite_stretched);
BW_FUNCTION(draw_set_font);
BW_FUNCTION(draw_set_halign);
BW_FUNCTION(draw_text);
BW_FUNCTION(is_array);
BW_FUNCTION(array_length);

namespace {
Value Sprite(int32_t index) { return Value::Asset(ASSET_SPRITE, index); }
}  // namespace

// Draw order is the layering here: the dark veil, then the board, the marks, the pieces, the
// cursor and last the message window. Each later call covers what lies under it.
BW_OBJECT_EVENT(oChessBoard, Draw, 0) {
  const double bx = Self(x).Real(), by = Self(y).Real();
  Call(draw_set_alpha, 0.5);
  Call(draw_set_colour, 0);
  const Value cx = Member(oCamera, X), cy = Member(oCamera, Y);
  // With the corners at +255 and +223, the veil spans a 256 by 224 view placed at the camera.
  Call(draw_rectangle, cx, cy, cx + Value(255), cy + Value(223), false);
  // Alpha and colour are drawing state that outlasts a call, so both are put back before anything
  // else is drawn. The text at the end relies on this white.
  Call(draw_set_alpha, 1);
  Call(draw_set_colour, 0xFFFFFF);
  Call(draw_self);
  const Value from = Self(FromSquare).Get(), to = Self(ToSquare).Get();
  const Value board = Global(Board).Get();
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      // j is the file and i the rank, with rank 0 at the bottom: e2 (j = 4, i = 1) lands at bx +
      // 69, by + 101.
      const double sx = bx + 5 + 16 * j, sy = by + 117 - 16 * i;
      // Before the first move both squares are {-1, -1}, which no j and i match, so no mark
      // appears.
      if (from[0] == Value(j) && from[1] == Value(i)) Call(draw_sprite, Sprite(asset::sChessLastMove), 0, sx - 1, sy - 1);
      if (to[0] == Value(j) && to[1] == Value(i)) Call(draw_sprite, Sprite(asset::sChessLastMove), 0, sx - 1, sy - 1);
      const Value code = board[j][i];
      // Piece codes run from -6 to 6, so adding 6 gives frames 0 to 12. Code 0 is an empty square
      // and is skipped.
      if (code != Value(0)) Call(draw_sprite, Sprite(asset::sChessPieces), code + Value(6), sx, sy);
    }
  }
  if (Self(Status).Get() == Value(0) && Global(Chess_Player).Get() == Value(1)) {
    Call(draw_set_colour, 0xFFFFFF);
    // SelectionY counts rows from the top, unlike the rank i above.
    Call(draw_sprite_stretched, Sprite(asset::sChessCursor), 0, bx + 4 + 16 * Self(SelectionX).Real(),
         by + 4 + 16 * Self(SelectionY).Real(), 16, 16);
    // A selected piece holds a file and a rank, so its rank is turned over with 7 - rank: rank 1
    // becomes row 6. An empty array means nothing is selected.
    const Value selected = Self(piece_selected).Get();
    if (Call(is_array, selected).Truthy() && Call(array_length, selected).Real() >= 1)
      Call(draw_sprite_stretched, Sprite(asset::sChessSelected), 0, bx + 4 + 16 * selected[0].Real(),
           by + 4 + 16 * (7 - selected[1].Real()), 16, 16);
  }
  const Value wx = Self(AIWindowX).Get(), wy = Self(AIWindowY).Get();
  Call(draw_sprite_stretched, Sprite(asset::sChessWindow), 0, wx, wy, Self(AIWindowW).Get(), 32);
  Call(draw_sprite, Sprite(asset::sChessWindowIcon), 0, wx + Value(8), wy + Value(8));
  Call(draw_set_font, Global(Font_Blue).Get());
  Call(draw_set_halign, 0);
  Call(draw_text, wx + Value(28), wy + Value(10), Self(StockfishStr).Get());
}

}  // namespace bw::game::chess_board_draw
