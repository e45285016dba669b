// The chess position as FEN text for the engine and back, and the promotion letter's piece.

#include "game/core/routine.h"
#include "game/minigames/chess_fen_text.h"
#include "game/minigames/chess_state_values.h"

namespace bw::game::chess_fen {

BW_VAR(Chess_Player);
BW_VAR(HalfMove);
BW_VAR(moved_arr);
BW_FUNCTION(string);
BW_FUNCTION(real);
BW_FUNCTION(string_lower);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);

BW_SCRIPT(BoardToFen) {
  const chess::Position p = chess::LoadPosition(*this);
  // The full-move number counts from 1 and goes up after each Black move of the game.
  const Value moves = Self(moved_arr).Get();
  const int played = Call(is_array, moves).Truthy() ? Call(array_length, moves).Int() : 0;
  int blackMoves = 0;
  for (int i = 0; i < played; ++i) blackMoves += moves[i][0].Real() < 0;
  const Value halfMove = Call(string, Self(HalfMove).Get());
  Return(Value(chess::WriteFen(p, halfMove.Text() ? halfMove.Text() : "0", 1 + blackMoves).c_str()));
}

BW_SCRIPT(FenToBoard) {
  const Value fen = Arg(0);
  chess::FenFields fields;
  if (fen.Text() == nullptr || !chess::SplitFen(fen.Text(), &fields)) return;
  if (fields.hasHalfMove) Self(HalfMove) = Call(real, Value(fields.halfMove.c_str()));
  chess::Position p = chess::LoadPosition(*this);
  const chess::Position before = p;
  chess::ApplyFen(fields, &p);
  chess::StoreChangedSquares(before, p);
  Global(Chess_Player) = int64_t{p.side};
  chess::StoreCastleRights(*this, p);
  chess::StoreEnPassant(*this, p);
}

BW_SCRIPT(PromoteStrToPiece) {
  const Value letter = Call(string_lower, Arg(0));
  if (letter == Value("n"))
    Return(3);
  else if (letter == Value("b"))
    Return(4);
  else if (letter == Value("r"))
    Return(2);
  else
    Return(5);
}

}  // namespace bw::game::chess_fen
