/*
 * Converts the chess state that scripts keep in loosely typed values to and from a plain Position.
 * LoadPosition takes a full snapshot; the Store functions each write one part back, so a caller
 * stores just what its step changed. SquareOf and SquareValue are the two directions for a square,
 * and the loader and the writers both rely on them for king and en passant squares.
 */
#include "game/minigames/chess_state_values.h"

namespace bw::game::chess {

namespace {
BW_VAR(Board);
BW_VAR(Chess_Player);
BW_VAR(check_castle_king);
BW_VAR(enpassent);
BW_VAR(King_pos);
BW_VAR(check_king);
BW_FUNCTION(array_length);
BW_FUNCTION(is_array);

// Gives 0 for a value that is not an array, so array_length is called on arrays only.
int ArrayLength(RoutineFrame& f, const Value& v) {
  return f.Call(is_array, v).Truthy() ? f.Call(array_length, v).Int() : 0;
}
}  // namespace

Position LoadPosition(const RoutineFrame& frame) {
  // ArrayLength takes a mutable frame, hence the cast.
  RoutineFrame& f = const_cast<RoutineFrame&>(frame);
  Position p;
  const Value board = RoutineFrame::Global(Board).Get();
  for (int x = 0; x < 8; ++x) {
    const Value column = board[x];
    for (int y = 0; y < 8; ++y) p.board[x][y] = static_cast<int8_t>(column[y].Int());
  }
  // Zero counts as the negative side, so side is never 0.
  p.side = RoutineFrame::Global(Chess_Player).Get().Real() > 0 ? 1 : -1;
  const Value castle = f.Self(check_castle_king).Get();
  for (int i = 0; i < 6; ++i) p.castle[i] = castle[i].Truthy();
  const Value ep = f.Self(enpassent).Get();
  p.hasEnPassant = ArrayLength(f, ep) > 0;
  if (p.hasEnPassant) p.enPassant = SquareOf(ep);
  const Value kings = f.Self(King_pos).Get();
  // Index 0 is Black and 1 is White, the order FlagPair writes.
  for (int s = 0; s < 2; ++s) p.kingPos[s] = SquareOf(kings[s]);
  const Value checks = f.Self(check_king).Get();
  for (int s = 0; s < 2; ++s) p.checkKing[s] = checks[s].Truthy();
  return p;
}

void StoreChangedSquares(const Position& before, const Position& after) {
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y)
      if (before.board[x][y] != after.board[x][y]) RoutineFrame::Global(Board)[x][y] = Value(int(after.board[x][y]));
}

void StoreKingPos(const RoutineFrame& f, const Position& p) {
  f.Self(King_pos) = RoutineFrame::Array({SquareValue(p.kingPos[0]), SquareValue(p.kingPos[1])});
}

void StoreCheckKing(const RoutineFrame& f, const Position& p) { f.Self(check_king) = FlagPair(p.checkKing[0], p.checkKing[1]); }

void StoreCastleRights(const RoutineFrame& f, const Position& p) {
  f.Self(check_castle_king) = RoutineFrame::Array({Value(p.castle[0]), Value(p.castle[1]), Value(p.castle[2]),
                                                   Value(p.castle[3]), Value(p.castle[4]), Value(p.castle[5])});
}

void StoreEnPassant(const RoutineFrame& f, const Position& p) {
  // The empty array is what LoadPosition reads back as no en passant square.
  f.Self(enpassent) = p.hasEnPassant ? SquareValue(p.enPassant) : RoutineFrame::Array({});
}

Value SquareValue(Square s) { return RoutineFrame::Array({Value(int(s.x)), Value(int(s.y))}); }

Square SquareOf(const Value& v) {
  if (v.Kind() != KIND_ARRAY) return {};
  const double x = v[0].Real(), y = v[1].Real();
  // The sign tests catch fractions: -0.5 truncates to 0 and would otherwise pass as column 0.
  if (!IsOnBoard(int(x), int(y)) || x < 0 || y < 0) return {};
  return {static_cast<int8_t>(x), static_cast<int8_t>(y)};
}

Value MoveListsValue(const MoveLists& lists) {
  Value moves = RoutineFrame::Array({});
  for (int i = 0; i < lists.moveCount; ++i) moves.Set(i, SquareValue(lists.moves[i]));
  Value captures = RoutineFrame::Array({});
  for (int i = 0; i < lists.captureCount; ++i) captures.Set(i, SquareValue(lists.captures[i]));
  return RoutineFrame::Array({moves, captures});
}

Value FlagPair(bool black, bool white) { return RoutineFrame::Array({Value(black), Value(white)}); }

}  // namespace bw::game::chess
