// Making one chess move of either side: the piece, its castling rook, en passant capture and
// promotion, the clocks and rights, the move list and the turn; a move onto a king ends the game.

#include <cstdlib>

#include "game/core/routine.h"
#include "game/minigames/chess_state_values.h"

namespace bw::game::chess_move {

using chess::Position;
using chess::Square;

BW_VAR(Chess_Player);
BW_VAR(FromSquare);
BW_VAR(ToSquare);
BW_VAR(HalfMove);
BW_VAR(Status);
BW_VAR(StockfishStr);
BW_VAR(StockfishStr_Win);
BW_VAR(StockfishStr_Lose);
BW_VAR(MoveType);
BW_VAR(moved_arr);
BW_VAR(PromotePiece);
BW_VAR(AllowAIMove);
BW_BUILTIN_VAR(alarm);
BW_FUNCTION(PromoteStrToPiece);
BW_FUNCTION(array_push);

BW_SCRIPT(move) {
  const Value from = Arg(0, Array({0, 0}));
  const Value to = Arg(1, Array({0, 0}));
  Self(FromSquare) = from;
  Self(ToSquare) = to;
  const Position before = chess::LoadPosition(*this);
  const Square f = chess::SquareOf(from), t = chess::SquareOf(to);
  if (f.x < 0 || t.x < 0) return;  // only squares of the board are moves
  const int piece = before.At(f);
  Self(HalfMove) += 1;
  if (before.At(t) != 0) {
    Self(HalfMove) = 0;
    if (std::abs(before.At(t)) == 6) {
      Self(Status) = 1;
      Self(StockfishStr) = Global(Chess_Player).Get().Real() < 0 ? Self(StockfishStr_Win).Get() : Self(StockfishStr_Lose).Get();
      return;
    }
  }
  const Value letter = Self(PromotePiece).Get();
  const int promotion = letter != Value("") ? Call(PromoteStrToPiece, letter).Int() : 5;
  Position after = before;
  const chess::MoveResult r = chess::PlayMove(after, f, t, promotion);
  chess::StoreChangedSquares(before, after);
  if (r.kind == 6) chess::StoreKingPos(*this, after);
  Self(MoveType) = r.moveType;
  Call(array_push, Self(moved_arr).Get(), Array({piece, from, to}));
  chess::StoreEnPassant(*this, after);
  if (r.kind == 1) Self(HalfMove) = 0;
  Self(PromotePiece) = "";
  chess::StoreCastleRights(*this, after);
  if (Global(Chess_Player).Get() == Value(1)) {
    Self(AllowAIMove) = false;
    Self(alarm)[0] = 45;
  }
  Global(Chess_Player) = Global(Chess_Player).Get() * Value(-1);
}

}  // namespace bw::game::chess_move
